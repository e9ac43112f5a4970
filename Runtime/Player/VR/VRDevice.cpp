/*
 * Supplies the behaviour shared by VR devices and the null, two-eye and side-by-side variants.
 * SetupCamera remembers a camera and derives its eye matrices, SetStereoTarget points rendering at
 * one eye, and FinishCameraForEyes follows once the camera has rendered. The split device reuses
 * the stereo device's matrices and culling but sends each eye to a pooled texture, which
 * OnEndOfFrame draws to the screen and gives back. Tracked poses wait in an optional input object
 * and are used up when they are applied.
 */
#include "Runtime/Player/VR/VRDevice.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/VR/VRModule.h"

#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Indexed by VRDeviceKind, so the order must follow the enum. The names must be lower case,
// because GetVRDeviceKindFromName lowers its input before an exact comparison.
constexpr const char* kKindNames[kVRDeviceKindCount] = {"none", "stereo", "split", "oculus", "morpheus", "hololens"};

Matrix4x4f IdentityMatrix()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    return matrix;
}

// A pose may be keyed by the ID of a Transform or of a GameObject; both lead to the transform to
// move, and other objects give null.
Transform* TransformOf(Object* object)
{
    if (Transform* transform = dynamic_pptr_cast<Transform>(object))
        return transform;
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        return gameObject->QueryComponent<Transform>();
    return nullptr;
}
} // namespace

const char* GetVRDeviceKindName(int32_t kind)
{
    return kind >= 0 && kind < kVRDeviceKindCount ? kKindNames[kind] : "unknown";
}

int32_t GetVRDeviceKindFromName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return kVRDeviceNone;
    std::string lower(name);
    // Only A to Z are changed, independent of the locale: "Split" becomes "split" and matches kind
    // 2.
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (int32_t kind = 0; kind < kVRDeviceKindCount; ++kind)
        if (lower == kKindNames[kind])
            return kind;
    return kVRDeviceNone;
}

VRDevice::VRDevice() = default;
VRDevice::~VRDevice() = default;

void VRDevice::OnLateUpdate()
{
    // Without a graphics device the request is dropped rather than kept for a later frame.
    if (m_ClearRequested && HasGfxDevice())
        GetGfxDevice().Clear(kGfxClearAll, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    m_ClearRequested = false;
}

void VRDevice::Reload()
{
    // Forced, because the kind equals the current one and would otherwise be ignored. The request
    // is only recorded, so this device is not deleted while its own method runs.
    VRDeviceFactory::RequestDeviceChange(GetDeviceKind(), true);
}

void VRDevice::OnQualityChanged()
{
    RequestVRRenderTargetRefresh();
}

void VRDevice::SetupCamera(Camera& camera)
{
    // The pointer is borrowed and stays set after the call; SetStereoTarget and
    // FinishCameraForEyes use it later, so the camera must live until they have run.
    m_Camera = &camera;
    SetupCameraForEyes();
}

void VRDevice::ShowSplashScreen()
{
    if (m_SplashScreen != nullptr)
        return;
    // VRFrameBegin advances this object and destroys it once Advance returns false.
    m_SplashScreen = std::make_unique<VRSplashScreen>();
    Start();
}

bool VRDevice::ShouldShowSplashScreen()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && !settings->m_VirtualRealitySplashScreen.IsNull() &&
           ResolveInstanceId(settings->m_VirtualRealitySplashScreen.GetInstanceID()) != nullptr;
}

void VRDevice::WaitForPauseOverride()
{
    Thread::Sleep(0.1);
}

void VRDevice::ClearDevicePause()
{
    if (!m_Enabled)
        ApplyTrackedPoses();
    // The flag and the camera manager's pause are lifted together, as VRFrameBegin does when the
    // player runs in the background.
    if (m_PausedByDevice)
    {
        m_PausedByDevice = false;
        GetCameraRenderManager().SetVRPaused(0);
    }
}

void VRDevice::RequestClear()
{
    if (!m_Started)
        m_ClearRequested = true;
}

void VRDevice::StartDevice()
{
    // StopDevice leaves this flag set; m_Running is the one that follows both start and stop.
    m_Started = true;
    m_RenderScale = 1.0f;
    ApplyTrackedPoses();
    m_Running = true;
}

void VRDevice::StopDevice()
{
    // Uses up the poses still waiting, so that none of them moves an object after a later start.
    ApplyTrackedPoses();
    m_Running = false;
}

void VRDevice::ApplyTrackedPoses()
{
    // m_Input starts out null, and a device without tracked objects can leave it so.
    if (m_Input == nullptr)
        return;
    for (const auto& [instanceID, pose] : m_Input->m_Poses)
    {
        // An ID that no longer leads to a transform is skipped, and its pose is discarded with the
        // rest below.
        if (Transform* transform = TransformOf(ResolveInstanceId(instanceID)))
        {
            // Poses are relative to the parent, so a tracked object still follows whatever it is
            // attached to.
            transform->SetLocalPosition(pose.m_Position);
            transform->SetLocalRotation(pose.m_Rotation);
        }
    }
    // Each pose is applied once; an object without a new pose keeps its last placement. The fixed
    // poses are only reset here, not applied to a transform.
    m_Input->m_Poses.clear();
    for (VRPose& pose : m_Input->m_FixedPoses)
        pose = VRPose();
}

Matrix4x4f VRDeviceNull::GetEyeViewMatrix(int32_t)
{
    return IdentityMatrix();
}

Matrix4x4f VRDeviceNull::GetEyeProjectionMatrix(int32_t)
{
    return IdentityMatrix();
}

float VRDeviceStereo::SeparationFor(const Camera& camera)
{
    // The camera's own setting counts unless a device overrides it.
    return OverridesStereoSeparation() ? GetStereoSeparation() : camera.GetStereoSeparation();
}

void VRDeviceStereo::SetupCameraForEyes()
{
    if (m_Camera == nullptr)
        return;
    const float separation = SeparationFor(*m_Camera);
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        // Both eyes share the camera's projection, so their view axes stay parallel and only the
        // view matrices differ.
        m_EyeProjection[eye] = m_Camera->GetProjectionMatrix();
        m_EyeView[eye] = m_Camera->GetWorldToCameraMatrix();
        // Eye 0 (left) sits half the separation to the left: the world moves right.
        m_EyeView[eye].Get(0, 3) += separation * static_cast<float>(eye * 2 - 1) * -0.5f;
    }
}

void VRDeviceStereo::FinishCameraForEyes()
{
    if (m_Camera != nullptr && m_Camera->GetStereoMirrorMode())
        WarningString("StereoMirrorMode not yet supported with Stereo renderer.");
}

void VRDeviceStereo::SetStereoTarget(int32_t eye)
{
    if (HasGfxDevice())
        GetGfxDevice().SetStereoTarget(eye);
}

Matrix4x4f VRDeviceStereo::GetEyeViewMatrix(int32_t eye)
{
    // Any index but 0 means the right eye, which keeps the array access in range.
    return m_EyeView[eye == 0 ? 0 : 1];
}

Matrix4x4f VRDeviceStereo::GetEyeProjectionMatrix(int32_t eye)
{
    return m_EyeProjection[eye == 0 ? 0 : 1];
}

bool VRDeviceStereo::GetCullingParameters(Camera& camera, VRCullingParameters& parameters)
{
    const float separation = SeparationFor(camera);
    const float halfAngle = camera.GetFieldOfView() * 0.5f * 3.14159265358979f / 180.0f;
    const float tangent = std::tan(halfAngle);
    // Written as a negated comparison so that NaN is rejected too. A tangent near zero would push
    // the culling camera extremely far back; on false the parameters are left untouched.
    if (!(std::fabs(tangent) > 1e-6f))
        return false;
    // At this distance a frustum of the same half angle has opened by half the separation. For a
    // 90 degree field of view and a separation of 0.064, the tangent is 1 and the distance 0.032.
    const float back = separation * 0.5f / tangent;
    parameters.m_WorldToCamera = camera.GetWorldToCameraMatrix();
    parameters.m_WorldToCamera.Get(2, 3) -= back;
    // Both planes grow by the distance moved back, so they stay where they were in the world: a
    // near plane of 0.3 becomes 0.332 in the example above.
    parameters.m_Projection.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), camera.GetNear() + back,
                                           camera.GetFar() + back);
    return true;
}

bool VRDeviceStereo::GetEnabled()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // m_Enabled plays no part here; the split device returns to it.
    return screen != nullptr && screen->IsStereoscopic();
}
} // namespace Nuvra

namespace Nuvra
{
VRDeviceSplit::~VRDeviceSplit()
{
    // The device can be destroyed between camera setup and the end of the frame, while it still
    // holds textures.
    ReleaseEyeTextures();
}

void VRDeviceSplit::ReleaseEyeTextures()
{
    for (RenderTexture*& texture : m_EyeTextures)
    {
        RenderTextureTempPool::ReleaseTempBuffer(texture);
        // A null slot lets the next SetupCameraForEyes take a new pair, and keeps a second release
        // from returning the same buffer twice.
        texture = nullptr;
    }
}

void VRDeviceSplit::SetupCameraForEyes()
{
    // Runs for each camera, even when the textures exist, because the matrices belong to the
    // camera.
    VRDeviceStereo::SetupCameraForEyes();
    // Slot 0 stands for the pair, as both are taken and released together. A later camera in the
    // frame shares the textures, whatever its own HDR setting.
    if (m_Camera == nullptr || m_EyeTextures[0] != nullptr)
        return;
    // The first camera of the frame takes both eye textures.
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    const int32_t format = m_Camera->CalculateUsesHDR() ? kRTFormatDefaultHDR : kRTFormatDefault;
    // The pool's default read-write setting reads and writes sRGB in linear colour space.
    const int32_t readWrite = 0;
    // Each eye gets the full screen size although it is shown at half the width: on a 1920 pixel
    // wide screen, 1920 pixels are squeezed into 960.
    for (RenderTexture*& texture : m_EyeTextures)
        texture = RenderTextureTempPool::GetTempBuffer(screen->GetWidth(), screen->GetHeight(), kDepthFormat24,
                                                       format, 0, readWrite, 1);
}

void VRDeviceSplit::SetStereoTarget(int32_t eye)
{
    RenderTexture* texture = m_EyeTextures[eye == 0 ? 0 : 1];
    if (m_Camera == nullptr || texture == nullptr)
        return;
    texture->Create();
    m_Camera->SetTargetTexture(texture);
}

void VRDeviceSplit::FinishCameraForEyes()
{
    if (m_Camera != nullptr && m_Camera->GetStereoMirrorMode() && m_EyeTextures[0] != nullptr &&
        m_EyeTextures[1] != nullptr)
        Blit(m_EyeTextures[0], m_EyeTextures[1]);
}

void VRDeviceSplit::OnEndOfFrame()
{
    // No textures means that no camera was set up this frame. Without a graphics device nothing
    // can be drawn, but the textures still go back.
    if (m_EyeTextures[0] == nullptr || !HasGfxDevice())
    {
        ReleaseEyeTextures();
        return;
    }
    GfxDevice& device = GetGfxDevice();
    Material* copy = GetBlitCopyMaterial();
    if (copy != nullptr)
    {
        // Saved and restored around the copy, so later drawing finds the write mode it had before.
        const bool sRGBWrite = device.GetSRGBWrite();
        device.SetSRGBWrite(false);
        RenderTexture::SetActive(nullptr);
        DeviceMatricesScope keep(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        const int32_t mainTex = GetShaderPropertyId("_MainTex");
        for (int32_t eye = 0; eye < 2; ++eye)
        {
            copy->SetTexture(mainTex, m_EyeTextures[eye]);
            // Eye 0 covers x from 0 to 0.5 and eye 1 from 0.5 to 1, while the texture coordinates
            // run from 0 to 1 in both.
            const float left = eye == 0 ? 0.0f : 0.5f;
            for (int32_t pass = 0; pass < copy->GetPassCount(); ++pass)
            {
                // Without a usable pass the quad would be drawn with whatever state was set
                // before.
                if (copy->SetPass(pass, GlobalShaderState::Get(), 0) == nullptr)
                    continue;
                // A texture coordinate applies to the vertex that follows it, so each pair must
                // stay in this order. The depth of 0.1 lies inside the -1 to 100 range set above.
                device.ImmediateBegin(kPrimitiveQuads, nullptr);
                device.ImmediateTexCoordAll(0, 0, 0);
                device.ImmediateVertex(left, 0, 0.1f);
                device.ImmediateTexCoordAll(0, 1, 0);
                device.ImmediateVertex(left, 1, 0.1f);
                device.ImmediateTexCoordAll(1, 1, 0);
                device.ImmediateVertex(left + 0.5f, 1, 0.1f);
                device.ImmediateTexCoordAll(1, 0, 0);
                device.ImmediateVertex(left + 0.5f, 0, 0.1f);
                device.ImmediateEnd();
            }
        }
        // Keeps the copy material from referring to a texture that is about to return to the pool.
        copy->SetTexture(mainTex, nullptr);
        device.SetSRGBWrite(sRGBWrite);
    }
    ReleaseEyeTextures();
}
} // namespace Nuvra
