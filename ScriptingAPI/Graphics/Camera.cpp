/*
 * Forwards the camera's members to native internal calls and runs the script callbacks around a
 * pass. Scalars, enums and object pointers travel directly as arguments and return values, while
 * Rect, Color, Matrix4x4, Vector3 and Ray go by reference through the INTERNAL_ wrappers, with the
 * public method owning the storage that is read or filled. No camera setting is cached here; the
 * three static delegates are the only data defined. The registration block near the end lists the
 * methods published under a managed name, among them the three entries the engine calls around its
 * passes.
 */
#include "ScriptingAPI/Graphics/Camera.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// An exception of one callback is the invoker's to log; the callbacks
// combined after it do not run for that pass.
void Fire(Camera::CameraCallback* callback, Camera* camera)
{
    // Without a subscriber the static delegate is null, so the pass goes on with no invocation at
    // all.
    if (callback == nullptr)
        return;
    // The slot holds the address of the local pointer, not the object address itself: arguments
    // are handed over by the address of their storage. That storage is this function's parameter,
    // so it outlives the synchronous call.
    void* arguments[] = {&camera};
    callback->DynamicInvoke(arguments);
}
} // namespace

// Null stands for no subscriber. One field can stand for several callbacks, since combining
// delegates yields a single multicast delegate.
Camera::CameraCallback* Camera::onPreCull = nullptr;
Camera::CameraCallback* Camera::onPreRender = nullptr;
Camera::CameraCallback* Camera::onPostRender = nullptr;

// Name is both stringised and joined to the class prefix, so the argument's spelling is the lookup
// key: get_depth becomes "NuvraEngine.Camera::get_depth". The signature must list Camera* first
// because this is passed ahead of the other arguments. __VA_OPT__ drops the comma for getters,
// giving Invoke(this), while set_depth gives Invoke(this, value). Commas inside a signature do no
// harm, as its parentheses keep it one macro argument.
#define NUVRA_CAMERA_CALL(Name, Signature, ...)                                                                 \
    InstanceInternalCall<"NuvraEngine.Camera::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)
// The static form adds no receiver. Calls that concern one camera must pass it themselves, as the
// INTERNAL_CALL_ wrappers do with self.
#define NUVRA_CAMERA_STATIC(Name, Signature, ...)                                                               \
    InternalCall<"NuvraEngine.Camera::" #Name, Signature>::Invoke(__VA_ARGS__)

// Every read and write in this group is a fresh native call, so a loop that needs the same value
// repeatedly does better to keep it in a local.
float Camera::get_fieldOfView() { return NUVRA_CAMERA_CALL(get_fieldOfView, float(Camera*)); }
void Camera::set_fieldOfView(float value) { NUVRA_CAMERA_CALL(set_fieldOfView, void(Camera*, float), value); }
float Camera::get_nearClipPlane() { return NUVRA_CAMERA_CALL(get_nearClipPlane, float(Camera*)); }
// The value is forwarded without clamping or comparison with the far plane; any limit is the
// native side's to apply.
void Camera::set_nearClipPlane(float value) { NUVRA_CAMERA_CALL(set_nearClipPlane, void(Camera*, float), value); }
float Camera::get_farClipPlane() { return NUVRA_CAMERA_CALL(get_farClipPlane, float(Camera*)); }
void Camera::set_farClipPlane(float value) { NUVRA_CAMERA_CALL(set_farClipPlane, void(Camera*, float), value); }
bool Camera::get_hdr() { return NUVRA_CAMERA_CALL(get_hdr, bool(Camera*)); }
float Camera::get_orthographicSize() { return NUVRA_CAMERA_CALL(get_orthographicSize, float(Camera*)); }
void Camera::set_orthographicSize(float value)
{
    NUVRA_CAMERA_CALL(set_orthographicSize, void(Camera*, float), value);
}
bool Camera::get_orthographic() { return NUVRA_CAMERA_CALL(get_orthographic, bool(Camera*)); }
void Camera::set_orthographic(bool value) { NUVRA_CAMERA_CALL(set_orthographic, void(Camera*, bool), value); }
// The enum crosses with its int32_t representation. A number outside the named enumerators would
// come back unchanged, so a switch on the result needs a default case.
TransparencySortMode Camera::get_transparencySortMode()
{
    return NUVRA_CAMERA_CALL(get_transparencySortMode, TransparencySortMode(Camera*));
}
void Camera::set_transparencySortMode(TransparencySortMode value)
{
    NUVRA_CAMERA_CALL(set_transparencySortMode, void(Camera*, TransparencySortMode), value);
}
float Camera::get_depth() { return NUVRA_CAMERA_CALL(get_depth, float(Camera*)); }
void Camera::set_depth(float value) { NUVRA_CAMERA_CALL(set_depth, void(Camera*, float), value); }
float Camera::get_aspect() { return NUVRA_CAMERA_CALL(get_aspect, float(Camera*)); }
// The mask is a signed integer used as 32 bits: with all bits set it reads as -1, so test single
// bits with & and not with a greater-than comparison.
int32_t Camera::get_cullingMask() { return NUVRA_CAMERA_CALL(get_cullingMask, int32_t(Camera*)); }
void Camera::set_cullingMask(int32_t value) { NUVRA_CAMERA_CALL(set_cullingMask, void(Camera*, int32_t), value); }
int32_t Camera::get_eventMask() { return NUVRA_CAMERA_CALL(get_eventMask, int32_t(Camera*)); }
void Camera::set_eventMask(int32_t value) { NUVRA_CAMERA_CALL(set_eventMask, void(Camera*, int32_t), value); }
// The by-value parameter is a named local copy, which lets it bind to the Color& of the wrapper.
// Nothing written through that reference can reach the caller's colour.
void Camera::set_backgroundColor(Color value) { INTERNAL_set_backgroundColor(value); }
// Struct results come back through a reference: the local is filled by the call and then returned
// by value, so changing the returned Rect does not move the viewport. Pass the changed copy to
// set_rect for that.
Rect Camera::get_rect()
{
    Rect value;
    INTERNAL_get_rect(value);
    return value;
}
void Camera::set_rect(Rect value) { INTERNAL_set_rect(value); }
Rect Camera::get_pixelRect()
{
    Rect value;
    INTERNAL_get_pixelRect(value);
    return value;
}
RenderTexture* Camera::get_targetTexture()
{
    return NUVRA_CAMERA_CALL(get_targetTexture, RenderTexture*(Camera*));
}
// The pointer is passed on as given, null included; no check or ownership change happens at this
// level.
void Camera::set_targetTexture(RenderTexture* value)
{
    NUVRA_CAMERA_CALL(set_targetTexture, void(Camera*, RenderTexture*), value);
}
int32_t Camera::get_pixelWidth() { return NUVRA_CAMERA_CALL(get_pixelWidth, int32_t(Camera*)); }
// The braces value-initialise the matrix before its address goes to the native call. The caller
// gets a snapshot, which does not follow later camera movement.
Matrix4x4 Camera::get_cameraToWorldMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_cameraToWorldMatrix(value);
    return value;
}
Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_worldToCameraMatrix(value);
    return value;
}
Matrix4x4 Camera::get_projectionMatrix()
{
    Matrix4x4 value{};
    INTERNAL_get_projectionMatrix(value);
    return value;
}
CameraClearFlags Camera::get_clearFlags() { return NUVRA_CAMERA_CALL(get_clearFlags, CameraClearFlags(Camera*)); }
// SolidColor, for example, is sent as 2; the value is not checked against the enumerators first.
void Camera::set_clearFlags(CameraClearFlags value)
{
    NUVRA_CAMERA_CALL(set_clearFlags, void(Camera*, CameraClearFlags), value);
}
DepthTextureMode Camera::get_depthTextureMode()
{
    return NUVRA_CAMERA_CALL(get_depthTextureMode, DepthTextureMode(Camera*));
}
void Camera::set_depthTextureMode(DepthTextureMode value)
{
    NUVRA_CAMERA_CALL(set_depthTextureMode, void(Camera*, DepthTextureMode), value);
}

// The five point conversions share one shape: position is a private copy bound to a reference,
// result starts value-initialised, and the native call writes it. No arithmetic is done here, so
// the mapping depends on the camera's state at the moment of the call.
Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_WorldToScreenPoint(this, position, result);
    return result;
}
Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_WorldToViewportPoint(this, position, result);
    return result;
}
Vector3 Camera::ViewportToWorldPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ViewportToWorldPoint(this, position, result);
    return result;
}
Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ScreenToWorldPoint(this, position, result);
    return result;
}
Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    Vector3 result{};
    INTERNAL_CALL_ScreenToViewportPoint(this, position, result);
    return result;
}
// Same pattern as the point conversions, but the output is a whole Ray, so the wrapper's last
// parameter is Ray& and not Vector3&.
Ray Camera::ScreenPointToRay(Vector3 position)
{
    Ray result{};
    INTERNAL_CALL_ScreenPointToRay(this, position, result);
    return result;
}

Camera* Camera::get_main() { return NUVRA_CAMERA_STATIC(get_main, Camera*()); }
int32_t Camera::get_allCamerasCount() { return NUVRA_CAMERA_STATIC(get_allCamerasCount, int32_t()); }
// The caller allocates the array, with get_allCamerasCount as the guide to its length. The native
// call's integer result is returned untouched.
int32_t Camera::GetAllCameras(System::ArrayOf<Camera*>* cameras)
{
    return NUVRA_CAMERA_STATIC(GetAllCameras, int32_t(System::ArrayOf<Camera*>*), cameras);
}

void Camera::RenderWithShader(Shader* shader, System::String* replacementTag)
{
    NUVRA_CAMERA_CALL(RenderWithShader, void(Camera*, Shader*, System::String*), shader, replacementTag);
}
void Camera::CopyFrom(Camera* other) { NUVRA_CAMERA_CALL(CopyFrom, void(Camera*, Camera*), other); }

// Trigger handling is fixed to UseGlobalSetting, so callers of this overload cannot choose it;
// only the INTERNAL_CALL_ wrapper takes it as a parameter.
GameObject* Camera::RaycastTry(Ray ray, float distance, int32_t layerMask)
{
    return INTERNAL_CALL_RaycastTry(this, ray, distance, layerMask, QueryTriggerInteraction::UseGlobalSetting);
}
// The 2D call has no trigger parameter, so its native signature is one argument shorter than that
// of RaycastTry.
GameObject* Camera::RaycastTry2D(Ray ray, float distance, int32_t layerMask)
{
    return INTERNAL_CALL_RaycastTry2D(this, ray, distance, layerMask);
}

// The field is read once, when the entry is called. A callback that replaces the field during the
// pass therefore affects the next firing, not the delegate already running.
void Camera::FireOnPreCull(Camera* camera) { Fire(onPreCull, camera); }
void Camera::FireOnPreRender(Camera* camera) { Fire(onPreRender, camera); }
void Camera::FireOnPostRender(Camera* camera) { Fire(onPostRender, camera); }

// The reference types in these signatures are part of the native contract: dropping the & would
// pass the struct by value to a function that expects an address.
void Camera::INTERNAL_set_backgroundColor(Color& value)
{
    NUVRA_CAMERA_CALL(INTERNAL_set_backgroundColor, void(Camera*, Color&), value);
}
void Camera::INTERNAL_get_rect(Rect& value) { NUVRA_CAMERA_CALL(INTERNAL_get_rect, void(Camera*, Rect&), value); }
void Camera::INTERNAL_set_rect(Rect& value) { NUVRA_CAMERA_CALL(INTERNAL_set_rect, void(Camera*, Rect&), value); }
void Camera::INTERNAL_get_pixelRect(Rect& value)
{
    NUVRA_CAMERA_CALL(INTERNAL_get_pixelRect, void(Camera*, Rect&), value);
}
void Camera::INTERNAL_get_cameraToWorldMatrix(Matrix4x4& value)
{
    NUVRA_CAMERA_CALL(INTERNAL_get_cameraToWorldMatrix, void(Camera*, Matrix4x4&), value);
}
void Camera::INTERNAL_get_worldToCameraMatrix(Matrix4x4& value)
{
    NUVRA_CAMERA_CALL(INTERNAL_get_worldToCameraMatrix, void(Camera*, Matrix4x4&), value);
}
void Camera::INTERNAL_get_projectionMatrix(Matrix4x4& value)
{
    NUVRA_CAMERA_CALL(INTERNAL_get_projectionMatrix, void(Camera*, Matrix4x4&), value);
}
// From here on the receiver is an ordinary first argument named self, because these calls use the
// static form; the signature still has to begin with Camera*.
void Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position, Vector3& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_WorldToScreenPoint, void(Camera*, Vector3&, Vector3&), self, position, result);
}
void Camera::INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position, Vector3& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_WorldToViewportPoint, void(Camera*, Vector3&, Vector3&), self, position,
                        result);
}
void Camera::INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position, Vector3& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_ViewportToWorldPoint, void(Camera*, Vector3&, Vector3&), self, position,
                        result);
}
void Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position, Vector3& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_ScreenToWorldPoint, void(Camera*, Vector3&, Vector3&), self, position, result);
}
void Camera::INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position, Vector3& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_ScreenToViewportPoint, void(Camera*, Vector3&, Vector3&), self, position,
                        result);
}
void Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position, Ray& result)
{
    NUVRA_CAMERA_STATIC(INTERNAL_CALL_ScreenPointToRay, void(Camera*, Vector3&, Ray&), self, position, result);
}
// The ray goes by reference, while distance, mask and trigger mode go by value. Their order must
// match the signature given to the macro.
GameObject* Camera::INTERNAL_CALL_RaycastTry(Camera* self, Ray& ray, float distance, int32_t layerMask,
                                             QueryTriggerInteraction queryTriggerInteraction)
{
    return NUVRA_CAMERA_STATIC(INTERNAL_CALL_RaycastTry,
                               GameObject*(Camera*, Ray&, float, int32_t, QueryTriggerInteraction), self, ray,
                               distance, layerMask, queryTriggerInteraction);
}
GameObject* Camera::INTERNAL_CALL_RaycastTry2D(Camera* self, Ray& ray, float distance, int32_t layerMask)
{
    return NUVRA_CAMERA_STATIC(INTERNAL_CALL_RaycastTry2D, GameObject*(Camera*, Ray&, float, int32_t), self, ray,
                               distance, layerMask);
}
#undef NUVRA_CAMERA_CALL
#undef NUVRA_CAMERA_STATIC

// The callback type is nested, so it is tied to Camera as its declaring class, matching the
// managed name "NuvraEngine.Camera/CameraCallback".
VORPEX_BEGIN_CLASS(Camera::CameraCallback, "", "CameraCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(Camera)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Camera, "NuvraEngine", "Camera", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_main", &Self::get_main, kMethodPublic)
    VORPEX_METHOD_EX("get_allCamerasCount", &Self::get_allCamerasCount, kMethodPublic)
    VORPEX_METHOD(WorldToScreenPoint)
    VORPEX_METHOD(ScreenPointToRay)
    VORPEX_METHOD_EX("FireOnPreCull", &Self::FireOnPreCull, kMethodPrivate)
    VORPEX_METHOD_EX("FireOnPreRender", &Self::FireOnPreRender, kMethodPrivate)
    VORPEX_METHOD_EX("FireOnPostRender", &Self::FireOnPostRender, kMethodPrivate)
VORPEX_END_CLASS()

void RegisterCameraApiClasses()
{
    // Both classes supply a static VorpexClass, so they are reached directly.
    Camera::VorpexClass();
    Camera::CameraCallback::VorpexClass();
    // An enum cannot have a static member function, so its class is obtained through the ClassOf
    // template.
    Nuvra::Vorpex::ClassOf<CameraClearFlags>();
    Nuvra::Vorpex::ClassOf<DepthTextureMode>();
    Nuvra::Vorpex::ClassOf<TransparencySortMode>();
}
} // namespace NuvraEngine
