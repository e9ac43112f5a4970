// Native bodies of NuvraEngine.Camera: settings, matrices, point
// conversions, the camera list and main camera, replacement renders,
// copying settings and the two picks of the mouse-event dispatch. Each
// instance call fetches the native camera first: a null or destroyed
// receiver raises NullReferenceException with an empty message.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ComponentQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <cmath>
#include <vector>

namespace Nuvra
{
namespace
{
using ManagedCamera = NuvraEngine::Camera;
using ManagedVector3 = NuvraEngine::Vector3;

// Script rectangles, colours, rays and matrices share the engine's layouts.
static_assert(sizeof(NuvraEngine::Rect) == sizeof(Rectf));
static_assert(sizeof(NuvraEngine::Color) == sizeof(ColorRGBA));
// CopyMatrix moves matrices as raw bytes, so it depends on this match. Rectangles and colours are
// rebuilt member by member below.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f));

// The built-in "Ignore Raycast" layer never takes pointer events.
constexpr uint32_t kIgnoreRaycastLayerBit = 4;
// Render flag of a script's replacement render.
constexpr uint32_t kRenderWithShaderFlags = 2;
// Shortest pick distance accepted; CameraPickRay refuses anything smaller, including zero and
// negative distances.
constexpr float kMinimumPickDistance = 1.1920929e-7f;
// A direction must be longer than this before it is normalised, which keeps the division away from
// zero lengths.
constexpr float kMinimumDirectionLength = 1e-5f;

// A null native object becomes a null script reference. The cast is unchecked, so the caller must
// name the managed type that belongs to the native object.
template <class Managed> Managed* WrapperOf(Object* native)
{
    return native != nullptr ? static_cast<Managed*>(GetOrCreateScriptingWrapper(native)) : nullptr;
}

// Every instance binding below takes its camera from here, so their bodies use the reference
// without a null test of their own.
Camera& Native(ManagedCamera* self) { return NativeReceiver<Camera>(self); }

// These two build new values instead of reinterpreting memory. A result is written only after the
// input has been copied, so script code may pass the same vector for both.
Vector3f ToVector(const ManagedVector3& value) { return Vector3f(value.x, value.y, value.z); }
ManagedVector3 ToManaged(const Vector3f& value) { return ManagedVector3(value.x, value.y, value.z); }

// The simple properties from here on forward straight to the camera. Nothing is clamped or checked
// at this level, so any limit on a value has to be kept by the camera itself.
float Camera_get_fieldOfView(ManagedCamera* self) { return Native(self).GetFieldOfView(); }
void Camera_set_fieldOfView(ManagedCamera* self, float value) { Native(self).SetFieldOfView(value); }
float Camera_get_nearClipPlane(ManagedCamera* self) { return Native(self).GetNear(); }
void Camera_set_nearClipPlane(ManagedCamera* self, float value) { Native(self).SetNear(value); }
float Camera_get_farClipPlane(ManagedCamera* self) { return Native(self).GetFar(); }
void Camera_set_farClipPlane(ManagedCamera* self, float value) { Native(self).SetFar(value); }
// Script reads the answer the camera calculates; there is no matching setter among these bindings.
bool Camera_get_hdr(ManagedCamera* self) { return Native(self).CalculateUsesHDR(); }
float Camera_get_orthographicSize(ManagedCamera* self) { return Native(self).GetOrthographicSize(); }
void Camera_set_orthographicSize(ManagedCamera* self, float value) { Native(self).SetOrthographicSize(value); }
bool Camera_get_orthographic(ManagedCamera* self) { return Native(self).GetOrthographic(); }
void Camera_set_orthographic(ManagedCamera* self, bool value) { Native(self).SetOrthographic(value); }
NuvraEngine::TransparencySortMode Camera_get_transparencySortMode(ManagedCamera* self)
{
    // Enums cross by number with no range check, so the script enum and the native values must
    // stay numerically equal.
    return static_cast<NuvraEngine::TransparencySortMode>(Native(self).GetTransparencySortMode());
}
void Camera_set_transparencySortMode(ManagedCamera* self, NuvraEngine::TransparencySortMode value)
{
    Native(self).SetTransparencySortMode(static_cast<int32_t>(value));
}
float Camera_get_depth(ManagedCamera* self) { return Native(self).GetDepth(); }
void Camera_set_depth(ManagedCamera* self, float value) { Native(self).SetDepth(value); }
float Camera_get_aspect(ManagedCamera* self) { return Native(self).GetAspect(); }
// Masks are signed in script and unsigned in the engine, and the cast keeps all 32 bits. A mask of
// 0xFFFFFFFF reads as -1 in script, and setting -1 gives 0xFFFFFFFF again.
int32_t Camera_get_cullingMask(ManagedCamera* self) { return static_cast<int32_t>(Native(self).GetCullingMask()); }
void Camera_set_cullingMask(ManagedCamera* self, int32_t value)
{
    Native(self).SetCullingMask(static_cast<uint32_t>(value));
}
int32_t Camera_get_eventMask(ManagedCamera* self) { return static_cast<int32_t>(Native(self).GetEventMask()); }
void Camera_set_eventMask(ManagedCamera* self, int32_t value) { Native(self).SetEventMask(static_cast<uint32_t>(value)); }
// Structs cross by reference: a setter reads through the reference and a getter fills it in, which
// is why the getters of this kind return void.
void Camera_INTERNAL_set_backgroundColor(ManagedCamera* self, NuvraEngine::Color& value)
{
    Native(self).SetBackgroundColor(ColorRGBA(value.r, value.g, value.b, value.a));
}
void Camera_INTERNAL_get_rect(ManagedCamera* self, NuvraEngine::Rect& value)
{
    const Rectf& rect = Native(self).GetNormalizedViewportRect();
    value = NuvraEngine::Rect(rect.x, rect.y, rect.width, rect.height);
}
void Camera_INTERNAL_set_rect(ManagedCamera* self, NuvraEngine::Rect& value)
{
    // The script rectangle stores its minimum corner plus width and height, the same form the
    // engine uses, so no maximum corner has to be converted.
    Native(self).SetNormalizedViewportRect(Rectf(value.m_XMin, value.m_YMin, value.m_Width, value.m_Height));
}
// Unlike the normalised rectangle above, this one can only be read through these bindings.
void Camera_INTERNAL_get_pixelRect(ManagedCamera* self, NuvraEngine::Rect& value)
{
    const Rectf rect = Native(self).GetPixelRect();
    value = NuvraEngine::Rect(rect.x, rect.y, rect.width, rect.height);
}
NuvraEngine::RenderTexture* Camera_get_targetTexture(ManagedCamera* self)
{
    // A camera without a target texture gives script null, through the null test in WrapperOf.
    return WrapperOf<NuvraEngine::RenderTexture>(Native(self).GetTargetTexture());
}
void Camera_set_targetTexture(ManagedCamera* self, NuvraEngine::RenderTexture* texture)
{
    // The texture is resolved more leniently than the receiver: the native pointer may be null and
    // is handed to the camera as it is.
    Native(self).SetTargetTexture(static_cast<RenderTexture*>(NativeOrNull(texture)));
}
// The cast drops the fraction instead of rounding, so a width of 1279.6 is reported as 1279.
int32_t Camera_get_pixelWidth(ManagedCamera* self) { return static_cast<int32_t>(Native(self).GetPixelRect().width); }
void CopyMatrix(const Matrix4x4f& matrix, NuvraEngine::Matrix4x4& value)
{
    // Guards the memcpy below: with different sizes it would read or write past one of the two
    // matrices.
    static_assert(sizeof(value) == sizeof(matrix));
    std::memcpy(&value, &matrix, sizeof(value));
}
// The three matrix getters hand out copies, so changing the matrix in script does not alter the
// camera.
void Camera_INTERNAL_get_cameraToWorldMatrix(ManagedCamera* self, NuvraEngine::Matrix4x4& value)
{
    CopyMatrix(Native(self).GetCameraToWorldMatrix(), value);
}
void Camera_INTERNAL_get_worldToCameraMatrix(ManagedCamera* self, NuvraEngine::Matrix4x4& value)
{
    CopyMatrix(Native(self).GetWorldToCameraMatrix(), value);
}
void Camera_INTERNAL_get_projectionMatrix(ManagedCamera* self, NuvraEngine::Matrix4x4& value)
{
    CopyMatrix(Native(self).GetProjectionMatrix(), value);
}
NuvraEngine::CameraClearFlags Camera_get_clearFlags(ManagedCamera* self)
{
    return static_cast<NuvraEngine::CameraClearFlags>(Native(self).GetClearFlags());
}
void Camera_set_clearFlags(ManagedCamera* self, NuvraEngine::CameraClearFlags value)
{
    // Each enum setter casts to the integer type its native setter takes: unsigned for the clear
    // flags, signed for the depth texture mode and the transparency sort mode.
    Native(self).SetClearFlags(static_cast<uint32_t>(value));
}
NuvraEngine::DepthTextureMode Camera_get_depthTextureMode(ManagedCamera* self)
{
    return static_cast<NuvraEngine::DepthTextureMode>(Native(self).GetDepthTextureMode());
}
void Camera_set_depthTextureMode(ManagedCamera* self, NuvraEngine::DepthTextureMode value)
{
    Native(self).SetDepthTextureMode(static_cast<int32_t>(value));
}

void Camera_WorldToScreenPoint(ManagedCamera* self, ManagedVector3& position, ManagedVector3& result)
{
    Vector3f screen;
    // When the conversion reports failure, script gets (0, 0, 0) and no exception. Setting it
    // explicitly means that nothing left in the output by the failed call can reach script.
    if (!Native(self).WorldToScreenPoint(ToVector(position), screen))
        screen = Vector3f(0.0f, 0.0f, 0.0f);
    result = ToManaged(screen);
}
void Camera_WorldToViewportPoint(ManagedCamera* self, ManagedVector3& position, ManagedVector3& result)
{
    // This conversion returns its point directly and reports no failure, so there is no zero
    // fallback as in the screen version.
    result = ToManaged(Native(self).WorldToViewportPoint(ToVector(position)));
}
void Camera_ViewportToWorldPoint(ManagedCamera* self, ManagedVector3& position, ManagedVector3& result)
{
    result = ToManaged(Native(self).ViewportToWorldPoint(ToVector(position)));
}
void Camera_ScreenToWorldPoint(ManagedCamera* self, ManagedVector3& position, ManagedVector3& result)
{
    Vector3f world;
    // Same rule as WorldToScreenPoint: a failed conversion is seen by script as the world origin,
    // which it cannot tell apart from a real result there.
    if (!Native(self).ScreenToWorldPoint(ToVector(position), world))
        world = Vector3f(0.0f, 0.0f, 0.0f);
    result = ToManaged(world);
}
void Camera_ScreenToViewportPoint(ManagedCamera* self, ManagedVector3& position, ManagedVector3& result)
{
    result = ToManaged(Native(self).ScreenToViewportPoint(ToVector(position)));
}
void Camera_ScreenPointToRay(ManagedCamera* self, ManagedVector3& position, NuvraEngine::Ray& result)
{
    // Only x and y choose the ray; z is dropped. A position of (100, 50, 7) gives the same ray as
    // (100, 50, 0).
    const Ray ray = Native(self).ScreenPointToRay(Vector2f(position.x, position.y));
    result.m_Origin = ToManaged(ray.m_Origin);
    result.m_Direction = ToManaged(ray.m_Direction);
}

// The static members need no receiver. When no main camera is found, script gets null.
ManagedCamera* Camera_get_main() { return WrapperOf<ManagedCamera>(FindMainCamera()); }
// This is the smallest array length GetAllCameras accepts, as both read the same count from the
// manager.
int32_t Camera_get_allCamerasCount() { return static_cast<int32_t>(GetCameraRenderManager().GetCameraCount()); }
int32_t Camera_GetAllCameras(System::ArrayOf<ManagedCamera*>* cameras)
{
    // A null array raises with the text "(null)", unlike a bad receiver, whose message is empty.
    // The code below relies on the raise not returning.
    if (cameras == nullptr)
        RaiseNullReferenceException("(null)");
    const CameraRenderManager& manager = GetCameraRenderManager();
    const size_t count = manager.GetCameraCount();
    const size_t length = static_cast<size_t>(cameras->GetLength());
    // The size is checked before anything is written, so an array that is too short is left as it
    // was. With three cameras, a length of 2 raises while 3 or 5 is accepted.
    if (length < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    // Sized to the script array, not to the camera count, and filled with null so that slots the
    // manager does not write stay null.
    std::vector<Camera*> natives(length, nullptr);
    manager.GetAllCameras(natives.data(), length);
    // Walks the whole array, so old entries behind the last camera are overwritten too and no
    // stale reference remains there.
    for (size_t index = 0; index < length; ++index)
        (*cameras)[static_cast<int32_t>(index)] = WrapperOf<ManagedCamera>(natives[index]);
    // Returns the number of cameras, not the array length: three cameras in an array of five give
    // 3.
    return static_cast<int32_t>(count);
}

// Renders the camera at once with a replacement shader. The receiver is resolved first, so a bad
// one raises before the tag is converted.
void Camera_RenderWithShader(ManagedCamera* self, NuvraEngine::Shader* shader, System::String* replacementTag)
{
    Camera& camera = Native(self);
    // The converted tag is kept in a local because the render call receives only a pointer into
    // it, which must stay valid until that call returns.
    const EngineString tag = ToEngineString(replacementTag);
    camera.StandaloneRender(kRenderWithShaderFlags, static_cast<Shader*>(NativeOrNull(shader)), tag.c_str());
}
// Only the receiver raises when it is missing. A missing source is logged, and the receiving
// camera keeps its settings.
void Camera_CopyFrom(ManagedCamera* self, ManagedCamera* other)
{
    Camera& camera = Native(self);
    Object* source = NativeOrNull(other);
    if (source == nullptr)
    {
        // The message carries the receiving camera's instance ID, since there is no source object
        // to attach it to.
        ErrorStringObject("Camera to copy from must not be null", camera.GetInstanceID());
        return;
    }
    camera.CopyFrom(static_cast<Camera*>(source));
}

// The 3D pick: checks the ray, asks the physics module for a hit and wraps the object that was
// hit. An unusable ray, a missing module and a miss all give null. The layer mask from script is
// not read; the mask comes from the camera through CameraPickMask.
NuvraEngine::GameObject* Camera_RaycastTry(ManagedCamera* self, NuvraEngine::Ray& ray, float distance,
                                           int32_t /*layerMask*/,
                                           NuvraEngine::QueryTriggerInteraction queryTriggerInteraction)
{
    const Camera& camera = Native(self);
    Vector3f direction;
    // The normalised direction is used for the cast, so distance is measured in world units. A
    // direction of (0, 0, 2) with distance 10 reaches 10 units, not 20.
    if (!CameraPickRay(ToVector(ray.m_Origin), ToVector(ray.m_Direction), distance, direction))
        return nullptr;
    // The physics module is reached through an interface that may be absent, in which case nothing
    // can be picked.
    IRaycast* raycast = GetPhysXRaycast();
    if (raycast == nullptr)
        return nullptr;
    RaycastHit hit;
    if (!raycast->Raycast(ToVector(ray.m_Origin), direction, CameraPickMask(camera), static_cast<int32_t>(queryTriggerInteraction), hit,
                          distance))
        return nullptr;
    return WrapperOf<NuvraEngine::GameObject>(raycast->GetHitGameObject(hit));
}
// The 2D counterpart follows the same steps but takes no trigger setting, and its module returns
// the picked object directly instead of filling in a hit record.
NuvraEngine::GameObject* Camera_RaycastTry2D(ManagedCamera* self, NuvraEngine::Ray& ray, float distance,
                                             int32_t /*layerMask*/)
{
    const Camera& camera = Native(self);
    Vector3f direction;
    if (!CameraPickRay(ToVector(ray.m_Origin), ToVector(ray.m_Direction), distance, direction))
        return nullptr;
    const IPhysics2D* physics = GetPhysics2DModule();
    if (physics == nullptr)
        return nullptr;
    return WrapperOf<NuvraEngine::GameObject>(
        physics->RaycastPick(ToVector(ray.m_Origin), direction, distance, CameraPickMask(camera)));
}
} // namespace

// Shared by both picks so that they accept the same rays. Returns false without touching
// unitDirection when the distance or direction is unusable. For a direction of (0, 3, 4) the
// length is 5 and the result is (0, 0.6, 0.8).
bool CameraPickRay(const Vector3f& origin, const Vector3f& direction, float distance, Vector3f& unitDirection)
{
    (void)origin;
    // NaN fails every comparison: "not above" keeps it out, "below" would not.
    if (!(distance >= kMinimumPickDistance))
        return false;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as a negated test for the same reason as above: a NaN component makes the length
    // NaN, and the ray is refused.
    if (!(length > kMinimumDirectionLength))
        return false;
    unitDirection = Vector3f(direction.x / length, direction.y / length, direction.z / length);
    return true;
}

// A layer can be picked only if the camera both draws it and sends it events. With a culling mask
// of 7 and an event mask of all ones, clearing bit value 4 leaves 3, the two lowest layers.
uint32_t CameraPickMask(const Camera& camera)
{
    return camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit;
}

// Pairs each managed method name with its native body. A binding added above also needs a line
// here, and its parameters must match the managed declaration.
void RegisterCameraBindings()
{
    RegisterInternalCall("NuvraEngine.Camera::get_fieldOfView", &Camera_get_fieldOfView);
    RegisterInternalCall("NuvraEngine.Camera::set_fieldOfView", &Camera_set_fieldOfView);
    RegisterInternalCall("NuvraEngine.Camera::get_nearClipPlane", &Camera_get_nearClipPlane);
    RegisterInternalCall("NuvraEngine.Camera::set_nearClipPlane", &Camera_set_nearClipPlane);
    RegisterInternalCall("NuvraEngine.Camera::get_farClipPlane", &Camera_get_farClipPlane);
    RegisterInternalCall("NuvraEngine.Camera::set_farClipPlane", &Camera_set_farClipPlane);
    RegisterInternalCall("NuvraEngine.Camera::get_hdr", &Camera_get_hdr);
    RegisterInternalCall("NuvraEngine.Camera::get_orthographicSize", &Camera_get_orthographicSize);
    RegisterInternalCall("NuvraEngine.Camera::set_orthographicSize", &Camera_set_orthographicSize);
    RegisterInternalCall("NuvraEngine.Camera::get_orthographic", &Camera_get_orthographic);
    RegisterInternalCall("NuvraEngine.Camera::set_orthographic", &Camera_set_orthographic);
    RegisterInternalCall("NuvraEngine.Camera::get_transparencySortMode", &Camera_get_transparencySortMode);
    RegisterInternalCall("NuvraEngine.Camera::set_transparencySortMode", &Camera_set_transparencySortMode);
    RegisterInternalCall("NuvraEngine.Camera::get_depth", &Camera_get_depth);
    RegisterInternalCall("NuvraEngine.Camera::set_depth", &Camera_set_depth);
    RegisterInternalCall("NuvraEngine.Camera::get_aspect", &Camera_get_aspect);
    RegisterInternalCall("NuvraEngine.Camera::get_cullingMask", &Camera_get_cullingMask);
    RegisterInternalCall("NuvraEngine.Camera::set_cullingMask", &Camera_set_cullingMask);
    RegisterInternalCall("NuvraEngine.Camera::get_eventMask", &Camera_get_eventMask);
    RegisterInternalCall("NuvraEngine.Camera::set_eventMask", &Camera_set_eventMask);
    // Names starting with INTERNAL_ belong to methods that pass structs by reference; the plain
    // names pass only numbers, booleans, enums and object references.
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_set_backgroundColor", &Camera_INTERNAL_set_backgroundColor);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_get_rect", &Camera_INTERNAL_get_rect);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_set_rect", &Camera_INTERNAL_set_rect);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_get_pixelRect", &Camera_INTERNAL_get_pixelRect);
    RegisterInternalCall("NuvraEngine.Camera::get_targetTexture", &Camera_get_targetTexture);
    RegisterInternalCall("NuvraEngine.Camera::set_targetTexture", &Camera_set_targetTexture);
    RegisterInternalCall("NuvraEngine.Camera::get_pixelWidth", &Camera_get_pixelWidth);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_get_cameraToWorldMatrix",
                         &Camera_INTERNAL_get_cameraToWorldMatrix);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_get_worldToCameraMatrix",
                         &Camera_INTERNAL_get_worldToCameraMatrix);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_get_projectionMatrix", &Camera_INTERNAL_get_projectionMatrix);
    RegisterInternalCall("NuvraEngine.Camera::get_clearFlags", &Camera_get_clearFlags);
    RegisterInternalCall("NuvraEngine.Camera::set_clearFlags", &Camera_set_clearFlags);
    RegisterInternalCall("NuvraEngine.Camera::get_depthTextureMode", &Camera_get_depthTextureMode);
    RegisterInternalCall("NuvraEngine.Camera::set_depthTextureMode", &Camera_set_depthTextureMode);
    // The same by-reference rule holds for the INTERNAL_CALL_ names, a prefix the native functions
    // here leave out.
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", &Camera_WorldToScreenPoint);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_WorldToViewportPoint", &Camera_WorldToViewportPoint);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", &Camera_ViewportToWorldPoint);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", &Camera_ScreenToWorldPoint);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint", &Camera_ScreenToViewportPoint);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &Camera_ScreenPointToRay);
    RegisterInternalCall("NuvraEngine.Camera::get_main", &Camera_get_main);
    RegisterInternalCall("NuvraEngine.Camera::get_allCamerasCount", &Camera_get_allCamerasCount);
    RegisterInternalCall("NuvraEngine.Camera::GetAllCameras", &Camera_GetAllCameras);
    RegisterInternalCall("NuvraEngine.Camera::RenderWithShader", &Camera_RenderWithShader);
    RegisterInternalCall("NuvraEngine.Camera::CopyFrom", &Camera_CopyFrom);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_RaycastTry", &Camera_RaycastTry);
    RegisterInternalCall("NuvraEngine.Camera::INTERNAL_CALL_RaycastTry2D", &Camera_RaycastTry2D);
}
} // namespace Nuvra
