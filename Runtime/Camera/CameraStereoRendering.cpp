// A camera whose picture goes to a VR device: one culling for both eyes
// (or one per eye), then each eye rendered with the device's matrices.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CameraVRSource.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kLeftEyeBit = 1;
constexpr int32_t kRightEyeBit = 2;
constexpr int32_t kBothEyes = 3;

// Main thread only.
CameraVRSource s_NoVR;
CameraVRSource* s_VR = &s_NoVR;
} // namespace

Matrix4x4f CameraVRSource::GetEyeViewMatrix(int32_t)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

Matrix4x4f CameraVRSource::GetEyeProjectionMatrix(int32_t)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

CameraVRSource& GetCameraVRSource()
{
    return *s_VR;
}

CameraVRSource* SetCameraVRSource(CameraVRSource* source)
{
    CameraVRSource* previous = s_VR == &s_NoVR ? nullptr : s_VR;
    s_VR = source != nullptr ? source : &s_NoVR;
    return previous;
}

bool Camera::IsStereoEnabled() const
{
    CameraVRSource& vr = GetCameraVRSource();
    if (!vr.HasDevice() || !vr.IsStereoRendering() || m_TargetEye == 0)
        return false;
    // A camera drawing into a texture is stereo only while its stereo render runs.
    return !HasTargetTexture() || m_RenderingStereo;
}

bool Camera::UsesSingleStereoCull() const
{
    if (!IsStereoEnabled())
        return false;
    if (m_StereoMirrorMode)
        return true;
    Matrix4x4f view, projection;
    return m_TargetEye == kBothEyes &&
           GetCameraVRSource().GetCullingParameters(const_cast<Camera&>(*this), view, projection);
}

void Camera::RenderStereo(uint32_t renderFlags)
{
    CameraVRSource& vr = GetCameraVRSource();
    if (!vr.HasDevice())
        return;
    m_RenderingStereo = true;
    const CameraMatrixState saved = SaveMatrixState();
    const Rectf viewport = m_NormalizedViewPortRect;
    vr.SetupCamera(*this);

    int32_t firstEye = 0, lastEye = 0;
    if (!m_StereoMirrorMode)
    {
        firstEye = (m_TargetEye & kLeftEyeBit) != 0 ? 0 : 1;
        lastEye = (m_TargetEye & kRightEyeBit) != 0 ? 1 : 0;
    }

    CullResults shared;
    const bool singleCull = UsesSingleStereoCull();
    if (singleCull)
    {
        Matrix4x4f view, projection;
        if (!vr.GetCullingParameters(*this, view, projection))
        {
            // Mirror mode without a device-wide view culls with the first eye.
            view = vr.GetEyeViewMatrix(firstEye);
            projection = vr.GetEyeProjectionMatrix(firstEye);
        }
        SetWorldToCameraMatrix(view);
        SetProjectionMatrix(projection);
        StandardCull(shared);
    }
    else
        m_RenderingStereo = false;

    for (int32_t eye = firstEye; eye <= lastEye; ++eye)
    {
        vr.SetStereoTarget(eye);
        const Matrix4x4f view = vr.GetEyeViewMatrix(eye);
        const Matrix4x4f projection = vr.GetEyeProjectionMatrix(eye);
        SetWorldToCameraMatrix(view);
        SetProjectionMatrix(projection);
        CullResults own;
        if (!singleCull)
            StandardCull(own);
        CullResults& results = singleCull ? shared : own;
        if (singleCull && eye != firstEye)
            results.m_Culled = true; // the one culling serves this eye too
        Matrix4x4f eyeToWorld;
        InvertMatrix4x4Full(view, eyeToWorld);
        const CameraRenderingParams params{view, projection, eyeToWorld.GetPosition()};
        const uint32_t flags = renderFlags | (eye < lastEye ? kRenderFlagKeepIntermediateRenderers : 0u);
        Render(results, &params, flags);
        vr.AfterEyeRender();
        if (m_ImplicitAspect)
            ResetAspect();
    }

    vr.SetStereoTarget(0);
    // An eye texture the device made the target is not the camera's own.
    SetTargetTexture(nullptr);
    vr.OnCameraRendered();
    m_NormalizedViewPortRect = viewport;
    if (m_ImplicitAspect)
        ResetAspect();
    RestoreMatrixState(saved);
    SetDirty();
    m_RenderingStereo = false;
}
} // namespace Nuvra
