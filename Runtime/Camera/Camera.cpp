/*
 * Turns a camera's settings and transform into view and projection matrices, pixel rectangles and
 * conversions between world, screen and viewport points. Setters mostly just store a value and
 * raise dirty flags; the const getters rebuild a matrix when it is next asked for, with
 * world-to-clip pulling in the other two. A matrix set by hand turns its implicit flag off and
 * then holds until it is reset. The pixel rectangle follows the render target's size, and an
 * implicit aspect follows the rectangle, so target and viewport changes go through ResetAspect.
 * Changes of depth or target texture also re-enter the camera in the render manager.
 */
#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CameraShadowMapCache.h"
#include "Runtime/Camera/CameraVRSource.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace Nuvra
{
namespace
{
const ColorRGBA kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
constexpr float kPi = 3.1415927f;

// The keyword ids stay -1 until InitializeClass has run.
int s_HDRKeyword = -1;
int s_GammaKeyword = -1;
int s_SoftParticlesKeyword = -1;

// The viewport rectangle's stored form.
struct CameraViewportRect
{
    static constexpr const char* kTypeName = "Rectf";
    // Points at the camera's own field, so loading through this helper writes straight into the
    // camera.
    Rectf* m_Rect;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Rect->x, "x");
        transfer.Transfer(m_Rect->y, "y");
        transfer.Transfer(m_Rect->width, "width");
        transfer.Transfer(m_Rect->height, "height");
    }
};

struct CameraCullingMask
{
    static constexpr const char* kTypeName = "BitField";
    uint32_t* m_Bits;
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*m_Bits, "m_Bits", 0x400001);
    }
};

void HandleTransformChanged(Object& receiver, int32_t, const MessageData&)
{
    // The cast relies on InitializeClass registering this handler for the Camera class.
    static_cast<Camera&>(receiver).TransformChanged();
}

bool IsObliqueProjection(const Matrix4x4f& m)
{
    // These are the x and y terms of the depth row. An ordinary or off-centre frustum has zeros
    // here; a tilted near plane does not.
    return m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f;
}

// Near and far from the rows of a projection: row3 + row2 is the near plane, row3 - row2 the far plane.
float PlaneDistanceFromRows(const Matrix4x4f& m, bool nearPlane)
{
    // Example with near 1 and far 3, where the depth row is (0, 0, -2, -3) and the last row (0, 0,
    // -1, 0): the near normal is -3 long in z and gives -(0 - 3) / 3 = 1, the far normal is 1 and
    // gives (0 + 3) / 1 = 3.
    const float sign = nearPlane ? 1.0f : -1.0f;
    const Vector3f normal(m.Get(3, 0) + sign * m.Get(2, 0), m.Get(3, 1) + sign * m.Get(2, 1),
                          m.Get(3, 2) + sign * m.Get(2, 2));
    const float length = Magnitude(normal);
    // A zero normal describes no plane; returning 0 avoids the division.
    if (length == 0.0f)
        return 0.0f;
    return nearPlane ? -(m.Get(3, 3) + m.Get(2, 3)) / length : (m.Get(3, 3) - m.Get(2, 3)) / length;
}

bool HasOffDiagonal3x3(const Matrix4x4f& m)
{
    // Any hit here, including the shift of an off-centre frustum, makes the near and far getters
    // fall back on the clip fields.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r != c && m.Get(r, c) != 0.0f)
                return true;
    return false;
}

Vector4f MultiplyPoint4(const Matrix4x4f& m, const Vector3f& p)
{
    // w is kept rather than divided out, so callers can test it for zero first.
    return Vector4f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3),
                    m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3));
}

// The 64 bytes of two matrices compared as four 16-byte blocks: asked at
// every screen projection, where a call to memcmp costs more than the test.
bool SameBytes(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The comparison below reads exactly four blocks of 16 bytes.
    static_assert(sizeof(a.m_Data) == 64);
    const auto* x = reinterpret_cast<const __m128i*>(a.m_Data);
    const auto* y = reinterpret_cast<const __m128i*>(b.m_Data);
    // Unaligned loads, since nothing here guarantees a 16-byte boundary. Comparing bytes also
    // means a matrix holding NaN equals its own copy, while 0 and -0 count as different.
    __m128i equal = _mm_cmpeq_epi8(_mm_loadu_si128(x), _mm_loadu_si128(y));
    for (int block = 1; block < 4; ++block)
        equal = _mm_and_si128(equal, _mm_cmpeq_epi8(_mm_loadu_si128(x + block), _mm_loadu_si128(y + block)));
    // The mask has one bit per byte position, set only if that byte matched in all four blocks.
    return _mm_movemask_epi8(equal) == 0xFFFF;
}

// The normalised rect on a target of this size, cut to the target.
Rectf PixelRectOf(const Rectf& n, float width, float height)
{
    Rectf rect(n.x * width, n.y * height, n.width * width, n.height * height);
    // Cut to (0, 0, width, height): the far edges first, then the origin.
    const float xMax = std::min(rect.x + rect.width, width);
    const float yMax = std::min(rect.y + rect.height, height);
    // The far edge was taken from the uncut x. A rectangle at x = -200 and 800 wide on an
    // 800-pixel target ends at 600, so it becomes x = 0, width 600; moving x first would have left
    // it 800 wide.
    rect.x = std::max(rect.x, 0.0f);
    rect.y = std::max(rect.y, 0.0f);
    // A rectangle wholly outside the target ends up with size 0, not a negative one.
    rect.width = std::max(xMax - rect.x, 0.0f);
    rect.height = std::max(yMax - rect.y, 0.0f);
    return rect;
}

Rectf RoundedRect(const Rectf& rect)
{
    const RectInt r = RoundRectToPixels(rect);
    return Rectf(float(r.x), float(r.y), float(r.width), float(r.height));
}
} // namespace

uint32_t ClearBitsOfClearFlags(uint32_t clearFlags)
{
    // Clearing the depth takes the stencil with it. Any value without a case of its own, the
    // skybox included, clears everything.
    switch (clearFlags)
    {
    case kCameraClearDepthOnly:
        return kGfxClearDepth | kGfxClearStencil;
    case kCameraClearNothing:
        return 0;
    default:
        return kGfxClearAll;
    }
}

Camera::Camera(MemLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BackGroundColor(kDefaultBackground), m_RenderLoop(std::make_unique<RenderLoop>(*this)),
      m_IntermediateRenderers(std::make_unique<IntermediateRenderers>()),
      m_ShadowMapCache(std::make_unique<CameraShadowMapCache>())
{
    // Identity gives the caches a defined content before the first rebuild. SaveMatrixState copies
    // the non-oblique matrix without building it, so that one can be read early.
    m_WorldToCamera.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldToClip.SetIdentity();
    m_NonObliqueProjection.SetIdentity();
}

// Defaulted here and not in the class because unique_ptr can delete only complete types, and their
// headers are included above.
Camera::~Camera() = default;

CommandBufferEventLists& Camera::GetCommandBufferLists()
{
    // Created on first use, so a camera without command buffers carries no lists.
    if (m_CommandBuffers == nullptr)
        m_CommandBuffers = std::make_unique<CommandBufferEventLists>(kCameraEventCount);
    return *m_CommandBuffers;
}

void Camera::ExecuteCommandBufferEvent(int32_t event)
{
    // Unlike GetCommandBufferLists this does not create the lists. The caller must know that they
    // exist.
    m_CommandBuffers->ExecuteEvent(event, GlobalShaderState::Get());
}

void Camera::InitializeClass()
{
    // Data stored under the old field name still loads into the field that Transfer calls
    // "orthographic".
    RegisterAllowedFieldRename("Camera", "is ortho graphic", "orthographic");
    RegisterMessageHandler(ClassIDs::Camera, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    s_SoftParticlesKeyword = ShaderKeywordMap::Create("SOFTPARTICLES_ON");
    s_HDRKeyword = ShaderKeywordMap::Create("NUVRA_HDR_ON");
    s_GammaKeyword = ShaderKeywordMap::Create("NUVRA_COLORSPACE_GAMMA");
}

int Camera::GetHDRKeyword()
{
    return s_HDRKeyword;
}

int Camera::GetGammaKeyword()
{
    return s_GammaKeyword;
}

int Camera::GetSoftParticlesKeyword()
{
    return s_SoftParticlesKeyword;
}

void Camera::SetDirty()
{
    // The flags only ask for a rebuild. The view and projection getters also test the implicit
    // flag, so a matrix set by hand is not overwritten by this.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetProjectionDirty()
{
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::ResetToDefaults()
{
    // Only the fields listed here go back to their defaults. The implicit flags are left alone, so
    // an explicit matrix stays in force.
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = kDefaultBackground;
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_OpaqueSortMode = 0;
    m_TransparencySortMode = 0;
    m_ClearStencilAfterLightingPass = false;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kCameraClearSkybox;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    SetDirty();
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 3);
    // A perspective projection breaks down at a near plane of 0, where its depth no longer varies.
    // An orthographic one may start at or behind the camera and is not limited.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Comes after the near plane has been corrected. For a perspective camera loaded with near 0
    // and far 0 the result is 0.01 and 0.02.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have changed the depth or the target texture, so a registered camera is taken
    // out and added again to be filed by its new values.
    if ((static_cast<int>(mode) & 1) == 0 && IsAddedToManager())
    {
        GetCameraRenderManager().RemoveCamera(*this);
        GetCameraRenderManager().AddCamera(*this);
    }
    SetDirty();
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::AddToManager()
{
    GetCameraRenderManager().AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Motion is counted from here with velocity 0, so a move made while the camera was out of the
    // manager does not show up as a jump.
    m_LastPosition = GetGameObject().GetTransform().GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
}

void Camera::RemoveFromManager()
{
    GetCameraRenderManager().RemoveCamera(*this);
    // SetTargetTexture also comes through here, so giving a registered camera another target drops
    // its intermediate renderers as well.
    m_IntermediateRenderers->Clear(0);
}

void Camera::CleanupBeforeDestroy()
{
    m_RenderLoop->Release();
    // Every buffer attached to the camera loses the camera's reference.
    m_CommandBuffers.reset();
    // The LOD managers know the camera by its instance id, and the base clean-up runs last, after
    // these ties are cut.
    RemoveCameraFromLODManagers(GetInstanceID());
    Super::CleanupBeforeDestroy();
}

void Camera::TransformChanged()
{
    // The projection does not depend on the transform and stays valid.
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // ResetAspect marks the projection dirty. With an explicit aspect the projection does not
    // depend on the rectangle, so nothing has to be rebuilt.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetNear(float value)
{
    // Stored as given: the limits of CheckConsistency are not applied here, but IsValidToRender
    // refuses a range that cannot be drawn.
    m_NearClip = value;
    SetProjectionDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    SetProjectionDirty();
}

float Camera::GetFieldOfView() const
{
    if (m_VRFieldOfViewOverride)
    {
        CameraVRSource& vr = GetCameraVRSource();
        // The device's value is written into the field itself, from a const getter, so it remains
        // as the field of view after the device stops overriding it.
        if (vr.HasDevice() && vr.OverridesFieldOfView() && IsStereoEnabled())
            m_FieldOfView = vr.GetFieldOfView();
    }
    return m_FieldOfView;
}

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    // A value set by hand ends the device's override from here on.
    m_VRFieldOfViewOverride = false;
    SetProjectionDirty();
}

float Camera::GetAspect() const
{
    if (m_ImplicitAspect)
    {
        CameraVRSource& vr = GetCameraVRSource();
        // Returned without being stored, unlike the device's field of view, so m_Aspect keeps the
        // value derived from the pixel rectangle.
        if (vr.HasDevice() && vr.OverridesAspect() && IsStereoEnabled())
            return vr.GetAspect();
    }
    return m_Aspect;
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (IsAddedToManager())
    {
        // The manager has to place the camera again for its new depth. Calling it directly, not
        // through RemoveFromManager, keeps the intermediate renderers and the velocity.
        GetCameraRenderManager().RemoveCamera(*this);
        GetCameraRenderManager().AddCamera(*this);
    }
}

void Camera::SetLayerCullDistances(const float distances[kCullingLayerCount])
{
    // Reads kCullingLayerCount values, so the caller's array must be at least that long.
    std::copy(distances, distances + kCullingLayerCount, m_LayerCullDistances);
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    // From now on viewport and target changes leave the aspect alone, until ResetAspect is called.
    m_ImplicitAspect = false;
    SetProjectionDirty();
}

void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    // An 800x600 rectangle gives 1.333. One without height gives 1, which avoids a division by
    // zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    // This also switches automatic aspect back on, which is why the other methods test the flag
    // before calling here: otherwise they would discard an aspect set by hand.
    m_ImplicitAspect = true;
    SetProjectionDirty();
}

bool Camera::HasTargetTexture() const
{
    // Asks for the resolved texture, so a reference that leads to none counts as no target.
    return GetTargetTexture() != nullptr;
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture.Dereference();
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    m_TargetTexture = texture;
    m_ShadowMapCache->Clear();
    // Cameras with a texture render before the display cameras: the
    // manager keeps them in their own list.
    if (IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    // AddToManager has already done this for a registered camera; here it serves one that is not
    // in the manager.
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetTargetBuffers(int32_t count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth)
{
    // The count is at least 1 even when colors is null. Slot 0 is then null, and that is what
    // GetTargetSize reads as "no buffers set".
    count = std::clamp(count, 1, kMaxColorRenderTargets);
    // Runs over every slot so that none keeps a surface from an earlier, larger set.
    for (int32_t i = 0; i < kMaxColorRenderTargets; ++i)
        m_TargetColorBuffers[i] = colors != nullptr && i < count ? colors[i] : nullptr;
    m_TargetColorCount = count;
    m_TargetDepthBuffer = depth;
    if (m_ImplicitAspect)
        ResetAspect();
}

bool Camera::ResetTargetBuffersUsing(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    const auto uses = [&](RenderSurfaceHandle surface) {
        // Unused slots and both arguments may be null, and two nulls must not count as a match.
        return surface != nullptr && (surface == color || surface == depth);
    };
    bool used = uses(m_TargetDepthBuffer);
    for (int32_t i = 0; i < m_TargetColorCount && !used; ++i)
        used = uses(m_TargetColorBuffers[i]);
    if (!used)
        return false;
    SetTargetBuffers(nullptr, nullptr);
    return true;
}

void Camera::GetTargetSize(float& width, float& height) const
{
    // Explicit colour buffers take precedence over the target texture, and the texture over the
    // display. Slot 0 speaks for the size of the whole set.
    if (m_TargetColorBuffers[0] != nullptr)
    {
        width = static_cast<float>(m_TargetColorBuffers[0]->m_Width);
        height = static_cast<float>(m_TargetColorBuffers[0]->m_Height);
        return;
    }
    if (const RenderTexture* texture = GetTargetTexture())
    {
        width = static_cast<float>(texture->GetWidth());
        height = static_cast<float>(texture->GetHeight());
        return;
    }
    int32_t w = 0, h = 0;
    CameraDisplaySource& source = GetCameraDisplaySource();
    // Display 0 is used when it is the chosen one and also when the chosen display cannot report a
    // size.
    if (!(m_TargetDisplay != 0 && source.GetDisplaySize(m_TargetDisplay, w, h)))
        source.GetDisplaySize(0, w, h);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

Rectf Camera::GetPixelRect() const
{
    float width = 0.0f, height = 0.0f;
    GetTargetSize(width, height);
    return PixelRectOf(m_NormalizedViewPortRect, width, height);
}

Rectf Camera::RoundedPixelRect() const
{
    float width = 0.0f, height = 0.0f;
    GetTargetSize(width, height);
    const Rectf& n = m_NormalizedViewPortRect;
    const float source[6] = {width, height, n.x, n.y, n.width, n.height};
    uint32_t bits[6];
    // The cached rectangle is keyed by the bits of the six inputs, so a target that changes size
    // is noticed without any dirty flag, and a NaN input still matches itself.
    std::memcpy(bits, source, sizeof(bits));
    // Starts out false before the first computation, when the stored key means nothing.
    bool same = m_HasRoundedPixelRect;
    for (int i = 0; i < 6; ++i)
        same = same && bits[i] == m_RoundedPixelRectSource[i];
    if (!same)
    {
        m_RoundedPixelRect = RoundedRect(PixelRectOf(n, width, height));
        std::memcpy(m_RoundedPixelRectSource, bits, sizeof(bits));
        m_HasRoundedPixelRect = true;
    }
    return m_RoundedPixelRect;
}

bool Camera::IsValidToRender() const
{
    const Rectf& n = m_NormalizedViewPortRect;
    if (n.width <= 1e-5f || n.height <= 1e-5f)
        return false;
    // Rejects a viewport lying fully off the target: x = 1 begins at the right edge, and x = -0.5
    // with width 0.5 ends at the left one.
    if (n.x >= 1.0f || n.x + n.width <= 0.0f || n.y >= 1.0f || n.y + n.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // A negative size passes, since only a size near 0 flattens the view.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    // The perspective divide needs a near plane in front of the camera, and a field of view near 0
    // would make the scale infinite.
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCamera && m_ImplicitWorldToCamera)
    {
        // Transforms look along +z but view space looks along -z, so z is negated: a point 5 units
        // ahead gets z = -5. The matrix without scale keeps a scaled object from stretching the
        // view.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCamera = flip * GetGameObject().GetTransform().GetWorldToLocalMatrixNoScale();
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCamera;
}

const Matrix4x4f& Camera::CameraToWorld() const
{
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    // The view matrix is written from several places, so the inverse is checked against the matrix
    // it was made from rather than by a flag that each of them would have to raise.
    if (!m_HasCameraToWorld || !SameBytes(m_CameraToWorldSource, worldToCamera))
    {
        InvertMatrix4x4Full(worldToCamera, m_CameraToWorld);
        m_CameraToWorldSource = worldToCamera;
        m_HasCameraToWorld = true;
    }
    return m_CameraToWorld;
}

Matrix4x4f Camera::BuildProjection(float nearPlane, float farPlane) const
{
    Matrix4x4f m;
    if (m_Orthographic)
    {
        // The size is half the height: size 5 with aspect 2 spans -10 to 10 across and -5 to 5 up.
        const float aspect = GetAspect();
        m.SetOrtho(-m_OrthographicSize * aspect, m_OrthographicSize * aspect, -m_OrthographicSize,
                   m_OrthographicSize, nearPlane, farPlane);
    }
    else
    {
        // Dividing by 360 takes half the angle and converts it to radians in one step. 60 degrees
        // gives 1 / tan(30 degrees) = 1.732.
        const float f = 1.0f / std::tan(GetFieldOfView() * kPi / 360.0f);
        for (float& value : m.m_Data)
            value = 0.0f;
        m.Get(0, 0) = f / GetAspect();
        m.Get(1, 1) = f;
        // Together with the -1 in the last row this maps the near plane to -1 and the far plane to
        // 1. With near 1 and far 3 the terms are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, z = -3
        // gives (6 - 3) / 3 = 1.
        m.Get(2, 2) = (nearPlane + farPlane) / (nearPlane - farPlane);
        m.Get(2, 3) = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
        m.Get(3, 2) = -1.0f;
    }
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    // Both flags are needed: a dirty explicit matrix is returned unchanged.
    if (m_DirtyProjection && m_ImplicitProjection)
    {
        m_Projection = BuildProjection(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_Projection;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // This flag covers both factors, so whatever changes the view or the projection must raise it
    // too, or points would be projected with the old product.
    if (m_DirtyWorldToClip)
    {
        m_WorldToClip = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClip;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCamera = matrix;
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClip = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // An oblique matrix does not replace the stored non-oblique one, so GetProjectionMatrixForNear
    // can still work from the last plain frustum, or from the camera's fields if none was set.
    if (!IsObliqueProjection(matrix))
    {
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    // The product is marked along with the view, since it may still contain the explicit matrix.
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = m_ImplicitNonObliqueProjection = true;
    m_DirtyProjection = m_DirtyWorldToClip = m_DirtyNonObliqueProjection = true;
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    // The fields are exact for an implicit projection. A sheared or off-centre explicit matrix
    // falls back on them too, so only a diagonal one is measured.
    if (m_ImplicitProjection || HasOffDiagonal3x3(m))
        return m_NearClip;
    return PlaneDistanceFromRows(m, true);
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || HasOffDiagonal3x3(m))
        return m_FarClip;
    return PlaneDistanceFromRows(m, false);
}

Matrix4x4f Camera::GetProjectionMatrixForNear(float nearPlane) const
{
    if (m_ImplicitNonObliqueProjection)
    {
        if (m_DirtyNonObliqueProjection)
        {
            // The result below does not use this matrix; it is refreshed because SaveMatrixState
            // copies it as it stands.
            m_NonObliqueProjection = BuildProjection(m_NearClip, m_FarClip);
            m_DirtyNonObliqueProjection = false;
        }
        return BuildProjection(nearPlane, m_FarClip);
    }
    // The explicit frustum, scaled from the camera's near plane to the new one.
    const Matrix4x4f& p = m_NonObliqueProjection;
    const float c = m_NearClip;
    // Edges at a given angle grow in proportion to distance, so moving the near plane from 1 to
    // 0.5 halves the frustum's extent there.
    const float s = nearPlane / c;
    // halfX is the share of the width right of the axis: 0.5 for a centred frustum, which with
    // p(0,0) = 1 and near 1 has width 2 and so runs from -1 to 1.
    const float halfX = (p.Get(0, 2) + 1.0f) * 0.5f, halfY = (p.Get(1, 2) + 1.0f) * 0.5f;
    const float width = 2.0f * c / p.Get(0, 0), height = 2.0f * c / p.Get(1, 1);
    Matrix4x4f m;
    m.SetFrustum(s * width * (halfX - 1.0f), s * width * halfX, s * height * halfY, s * height * (halfY - 1.0f),
                 nearPlane, m_FarClip);
    return m;
}

Matrix4x4f Camera::CalculateProjection(float nearPlane, float farPlane, float fieldOfView, float aspect) const
{
    // An orthographic camera ignores the two view arguments and uses its own size and aspect.
    if (m_Orthographic)
        return BuildProjection(nearPlane, farPlane);
    Matrix4x4f m;
    m.SetPerspective(fieldOfView, aspect, nearPlane, farPlane);
    return m;
}

CameraMatrixState Camera::SaveMatrixState() const
{
    // The first two go through their getters and are therefore up to date when saved.
    return CameraMatrixState{GetWorldToCameraMatrix(), GetProjectionMatrix(), m_NonObliqueProjection,
                             m_ImplicitWorldToCamera, m_ImplicitProjection, m_ImplicitNonObliqueProjection};
}

void Camera::RestoreMatrixState(const CameraMatrixState& state)
{
    m_WorldToCamera = state.m_WorldToCamera;
    m_Projection = state.m_Projection;
    m_NonObliqueProjection = state.m_NonObliqueProjection;
    m_ImplicitWorldToCamera = state.m_ImplicitWorldToCamera;
    m_ImplicitProjection = state.m_ImplicitProjection;
    m_ImplicitNonObliqueProjection = state.m_ImplicitNonObliqueProjection;
    // Raising every flag suits both kinds: implicit matrices are rebuilt from the current fields,
    // while the getters leave explicit ones as just restored.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = m_DirtyNonObliqueProjection = true;
}

bool Camera::WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const
{
    const Rectf rect = RoundedPixelRect();
    const Vector4f clip = MultiplyPoint4(GetWorldToClipMatrix(), world);
    // w near 0 means the point lies in the plane through the camera, where the division has no
    // usable result.
    if (std::fabs(clip.w) <= 1e-7f)
    {
        screen = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    const Matrix4x4f& cameraToWorld = CameraToWorld();
    // Clip coordinates run from -1 to 1: on a rectangle 800 wide starting at 0, a value of 0.5
    // becomes 1.5 * 800 * 0.5 = 600.
    screen.x = rect.x + (clip.x / clip.w + 1.0f) * rect.width * 0.5f;
    screen.y = rect.y + (clip.y / clip.w + 1.0f) * rect.height * 0.5f;
    // The depth is in world units along the view direction, and the minus is there because the
    // camera's z axis points backwards. A point behind the camera gives a negative depth and still
    // returns true.
    screen.z = -Dot(world - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}

bool Camera::ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const
{
    // Set first, so each failure below leaves the zero vector.
    world = Vector3f(0.0f, 0.0f, 0.0f);
    const Rectf rect = RoundedPixelRect();
    if (rect.width == 0.0f || rect.height == 0.0f)
        return false;
    Matrix4x4f clipToWorld;
    if (!InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld))
        return false;
    // The depth 0.95 only picks some point on the pixel's line; the wanted depth comes from
    // screen.z further down.
    const Vector3f normalised(2.0f * (screen.x - rect.x) / rect.width - 1.0f,
                              2.0f * (screen.y - rect.y) / rect.height - 1.0f, 0.95f);
    const Vector4f unprojected = MultiplyPoint4(clipToWorld, normalised);
    // A degenerate projection (orthographic size 0, field of view 0) inverts
    // into infinities rather than failing: nothing unprojects through it.
    if (std::fabs(unprojected.w) <= 1e-7f || !std::isfinite(unprojected.x) || !std::isfinite(unprojected.y) ||
        !std::isfinite(unprojected.z) || !std::isfinite(unprojected.w))
        return false;
    const Vector3f point(unprojected.x / unprojected.w, unprojected.y / unprojected.w, unprojected.z / unprojected.w);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = -cameraToWorld.GetAxisZ();
    const float distance = Dot(point - position, forward);
    // A last row of 0, 0, 0, 1 means no perspective divide. Testing the matrix and not
    // m_Orthographic also covers a projection set by hand.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
    {
        // Lines of sight are parallel here, so the point slides along the view direction until its
        // depth is screen.z.
        world = point + forward * (screen.z - distance);
        return true;
    }
    if (std::fabs(distance) < 1e-6f)
        return false;
    // Here the lines meet at the camera, so the offset is scaled: a point at depth 10 and a wanted
    // depth of 5 give a factor of 0.5.
    world = position + (point - position) * (screen.z / distance);
    return true;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    Vector3f screen;
    WorldToScreenPoint(world, screen);
    return ScreenToViewportPoint(screen);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf rect = GetPixelRect();
    // On a rectangle starting at 100 and 400 wide, pixel 300 gives 0.5. An empty side gives 0, and
    // the depth passes through unchanged.
    const float x = rect.width != 0.0f ? (screen.x - rect.x) / rect.width : 0.0f;
    const float y = rect.height != 0.0f ? (screen.y - rect.y) / rect.height : 0.0f;
    return Vector3f(x, y, screen.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    const Rectf rect = GetPixelRect();
    Vector3f world;
    // When this fails, world is the zero vector, and that is what the caller receives.
    ScreenToWorldPoint(Vector3f(rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z),
                       world);
    return world;
}

Ray Camera::ScreenPointToRay(const Vector2f& screen) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f origin, farPoint;
    // The same pixel is unprojected at two depths, and the line between the points is the ray. If
    // either fails, the ray starts at the camera and points along world +z.
    if (!ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_NearClip), origin) ||
        !ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_NearClip + 1000.0f), farPoint))
        return Ray(cameraToWorld.GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    // Orthographic rays differ in origin but share the view direction, so it is taken from the
    // camera directly.
    if (m_Orthographic)
        return Ray(origin, Normalize(-cameraToWorld.GetAxisZ()));
    return Ray(origin, Normalize(farPoint - origin));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& viewport) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverse);
    const Vector3f ndc(2.0f * viewport.x - 1.0f, 2.0f * viewport.y - 1.0f,
                       2.0f * ((viewport.z - m_NearClip) / m_FarClip) - 1.0f);
    const Vector4f p = MultiplyPoint4(inverse, ndc);
    if (std::fabs(p.w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, viewport.z);
    return Vector3f(p.x / p.w, p.y / p.w, viewport.z);
}

float Camera::GetFarPlaneWidthInWorld() const
{
    const Rectf rect = GetPixelRect();
    Vector3f a, b;
    // Both lower corners are unprojected at the far distance: a square 90-degree view with far
    // 1000 measures 2000. If unprojection fails, both points are zero and so is the width.
    ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip), a);
    ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip), b);
    return Magnitude(a - b);
}

void Camera::CopyFrom(const Camera* other)
{
    if (other == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    Transform& transform = GetGameObject().GetTransform();
    const Transform& source = other->GetGameObject().GetTransform();
    // The transform goes first because moving it marks this camera's matrices dirty; the flags
    // copied further down then replace those marks.
    transform.SetLocalScale(source.GetLocalScale());
    transform.SetPosition(source.GetPosition());
    transform.SetRotation(Normalize(source.GetRotation()));
    GetGameObject().SetLayer(other->GetGameObject().GetLayer());

    m_ClearFlags = other->m_ClearFlags;
    m_BackGroundColor = other->m_BackGroundColor;
    m_NormalizedViewPortRect = other->m_NormalizedViewPortRect;
    m_CullingMask = other->m_CullingMask;
    m_EventMask = other->m_EventMask;
    m_Depth = other->m_Depth;
    m_Velocity = other->m_Velocity;
    m_LastPosition = other->m_LastPosition;
    m_OrthographicSize = other->m_OrthographicSize;
    m_FieldOfView = other->m_FieldOfView;
    m_NearClip = other->m_NearClip;
    m_FarClip = other->m_FarClip;
    m_Aspect = other->m_Aspect;
    m_WorldToCamera = other->m_WorldToCamera;
    m_Projection = other->m_Projection;
    m_NonObliqueProjection = other->m_NonObliqueProjection;
    // The flags travel with the cached matrices, so one that was out of date in the other camera
    // is still rebuilt here.
    m_DirtyWorldToCamera = other->m_DirtyWorldToCamera;
    m_DirtyProjection = other->m_DirtyProjection;
    m_DirtyWorldToClip = other->m_DirtyWorldToClip;
    m_ImplicitWorldToCamera = other->m_ImplicitWorldToCamera;
    m_ImplicitAspect = other->m_ImplicitAspect;
    m_VRFieldOfViewOverride = other->m_VRFieldOfViewOverride;
    m_Orthographic = other->m_Orthographic;
    m_TargetTexture = other->m_TargetTexture;
    m_DepthTextureMode = other->m_DepthTextureMode;
    m_StereoSeparation = other->m_StereoSeparation;
    m_StereoConvergence = other->m_StereoConvergence;
    m_StereoMirrorMode = other->m_StereoMirrorMode;
    m_TargetDisplay = other->m_TargetDisplay;
    m_TargetEye = other->m_TargetEye;
    m_RenderingPath = other->m_RenderingPath;
    std::copy(std::begin(other->m_LayerCullDistances), std::end(other->m_LayerCullDistances), m_LayerCullDistances);
    m_OpaqueSortMode = other->m_OpaqueSortMode;
    m_ClearStencilAfterLightingPass = other->m_ClearStencilAfterLightingPass;
    m_TransparencySortMode = other->m_TransparencySortMode;
    m_LayerCullSpherical = other->m_LayerCullSpherical;
    m_OcclusionCulling = other->m_OcclusionCulling;
    m_ImplicitProjection = other->m_ImplicitProjection;
    // The copied transform marked the view dirty; an explicit view stays as copied.
    if (!m_ImplicitWorldToCamera)
        m_DirtyWorldToCamera = false;
    // The product itself is not copied, so it has to be rebuilt whatever the other camera's flag
    // said.
    m_DirtyWorldToClip = true;
}

template <class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The order and the quoted names, spaces included, form the stored layout, so changing either
    // affects existing data.
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 0x800);
    CameraViewportRect rect{&m_NormalizedViewPortRect};
    transfer.Transfer(rect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    // Pads after the one-byte flag so that the following float starts on an aligned position; the
    // two flags further down are treated the same way.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    CameraCullingMask mask{&m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Camera)
} // namespace Nuvra
