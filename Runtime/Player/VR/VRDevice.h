#pragma once
// VRDevice: the device side of virtual reality. Cameras, the graphics
// device, the pause state and the quality settings ask the current device
// how to render (one or two eyes, eye matrices, culling), whether to pause
// and whether a VR splash screen is wanted. The operations keep one fixed
// order (the declaration order below); callers use the public ones, which
// forward to the protected ones.
//
// Built-in devices, by kind:
//   0 "none"   VRDeviceNull    (no VR: disabled, never stereo)
//   1 "stereo" VRDeviceStereo  (two eye matrices; enabled when the screen
//                               manager has stereo output, never on this platform)
//   2 "split"  VRDeviceSplit   (two eye images from the temporary pool,
//                               drawn side by side at the end of the frame)
//   3 "oculus", 4 "morpheus", 5 "hololens": not on this platform (the null device)
//
//   VRDevice* device = GetCurrentVRDevice();   // VRModule.h
//   device->SetupCamera(camera);
//   Matrix4x4f left = device->GetEyeViewMatrix(0);
//
// Main thread only.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/VR/VRSplashScreen.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Nuvra
{
class Camera;
class RenderTexture;

enum VRDeviceKind : int32_t
{
    kVRDeviceNone = 0,
    kVRDeviceStereo = 1,
    kVRDeviceSplit = 2,
    kVRDeviceOculus = 3,
    kVRDeviceMorpheus = 4,
    kVRDeviceHoloLens = 5,
    kVRDeviceKindCount = 6,
};

// "none", "stereo", ... for the kinds above; "unknown" for any other index.
const char* GetVRDeviceKindName(int32_t kind);
// The kind of a name, compared in lower case; 0 for an empty or unknown name.
int32_t GetVRDeviceKindFromName(const char* name);

struct VRPose
{
    Vector3f m_Position;
    Quaternionf m_Rotation;
};

// Tracked-object input: poses by object instance ID, applied to the
// objects' transforms and then forgotten, and four fixed poses.
struct VRInput
{
    std::map<int32_t, VRPose> m_Poses;
    VRPose m_FixedPoses[4];
};

// The view and projection a camera culls with while it renders both eyes.
struct VRCullingParameters
{
    Matrix4x4f m_WorldToCamera;
    Matrix4x4f m_Projection;
};

class VRDevice : public IVRDevice
{
public:
    VRDevice();
    ~VRDevice() override;
    VRDevice(const VRDevice&) = delete;
    VRDevice& operator=(const VRDevice&) = delete;

    virtual void* GetNativePointer() { return nullptr; }
    virtual void OnFixedStep() {}
    virtual void OnLateUpdate();
    virtual void OnPostLateUpdate() {}
    virtual void OnBeforeRendering() {}
    virtual void OnEndOfFrame() {}
    virtual void OnGraphicsInitialized() {}
    virtual void OnShutdown() {}
    // Asks the VR module for a forced change to this device's own kind.
    virtual void Reload();
    // Asks the VR module to refresh its render targets.
    void OnQualityChanged() override;
    // The graphics device's three events.
    virtual void OnGfxDeviceEventFirst(int32_t) {}
    virtual void OnGfxDeviceEventSecond(int32_t) {}
    virtual void OnGfxDeviceEventThird(int32_t) {}
    virtual void SetupCamera(Camera& camera);
    virtual void OnCameraRendered() {}
    virtual void Start() { StartDevice(); }
    virtual void Stop() { StopDevice(); }
    virtual void SetPaused(bool paused) { SetDevicePaused(paused); }
    virtual void UpdateTracking() { ApplyTrackedPoses(); }
    virtual void SetStereoTarget(int32_t eye) = 0;
    virtual void AfterCameraRender() { FinishCameraForEyes(); }
    virtual int32_t GetEyeTextureWidth() { return 0; }
    // Whether a render surface flagged as an eye target belongs to this device.
    virtual bool IsEyeTargetSurface(RenderSurfaceHandle) { return false; }
    virtual int32_t GetEyeTextureHeight() { return 0; }
    // Creates the splash screen (unless one exists) and starts the device;
    // the splash loads the first scene behind itself.
    virtual void ShowSplashScreen();
    virtual Matrix4x4f GetEyeViewMatrix(int32_t eye) = 0;
    virtual Matrix4x4f GetEyeProjectionMatrix(int32_t eye) = 0;
    virtual bool GetCullingParameters(Camera& camera, VRCullingParameters& parameters) = 0;
    virtual float GetFieldOfView() { return 60.0f; }
    virtual float GetAspect() { return 1.0f; }
    virtual float GetStereoSeparation() { return 0.064f; }
    // Asked at the start of a frame by the graphics device.
    virtual bool SkipsFrameStart() { return false; }
    virtual int32_t GetFrameLatency() { return 0; }
    virtual bool IsStereoRendering() { return GetEnabled() && SupportsStereo(); }
    virtual bool GetEnabled() { return m_Enabled; }
    // True when the project names a VR splash texture and it exists.
    virtual bool ShouldShowSplashScreen();
    virtual bool RendersBackgroundMonoscopic() { return true; }
    virtual bool OverridesFieldOfView() { return false; }
    virtual bool OverridesAspect() { return false; }
    virtual bool OverridesStereoSeparation() { return false; }
    // The pause-override switch the pause state asks, and its wait.
    virtual bool GetPauseOverride() { return false; }
    virtual void WaitForPauseOverride();
    virtual bool GetPausedByDevice() { return m_PausedByDevice; }
    virtual bool HasFocus() { return true; }
    virtual bool IsActive() { return IsStereoRendering(); }
    virtual std::string GetDeviceModel() { return std::string(); }
    virtual const char* GetDeviceName() { return GetVRDeviceKindName(GetDeviceKind()); }
    virtual bool PlaceSplashQuad() { return false; }
    virtual void OnSplashScreenFinished() {}
    virtual int32_t GetDeviceKind() = 0;
    virtual std::string GetDeviceVersion() { return std::string(); }
    virtual bool Initialize() { return true; }

    // Whether the device's frame hooks are between Start and Stop.
    bool IsRunning() const { return m_Running; }
    VRSplashScreen* GetSplashScreen() const { return m_SplashScreen.get(); }
    void DestroySplashScreen() { m_SplashScreen.reset(); }
    VRInput* GetInput() const { return m_Input.get(); }
    bool IsClearRequested() const { return m_ClearRequested; }
    float GetRenderScale() const { return m_RenderScale; }

protected:
    virtual void SetupCameraForEyes() {}
    virtual void FinishCameraForEyes() {}
    virtual void ClearDevicePause();
    virtual void RequestClear();
    virtual void OnBeforeStart() {}
    virtual void StartDevice();
    virtual void StopDevice();
    virtual void SetDevicePaused(bool) {}
    virtual void ApplyTrackedPoses();

public:
    virtual bool RefreshRenderTargets() { return true; }
    virtual bool SupportsStereo() { return true; }
    // Whether the device keeps the application running while it overrides a pause.
    virtual bool KeepsApplicationRunning() { return false; }
    virtual Vector3f GetPosition() { return Vector3f(0.0f, 0.0f, 0.0f); }
    virtual Quaternionf GetRotation() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
    virtual void SetPausedByDevice(bool paused) { m_PausedByDevice = paused; }
    virtual void OnAfterStop() {}
    virtual void OnAudioConfigurationChanged() {}
    virtual float GetRefreshRate() { return 0.0f; }

protected:
    std::unique_ptr<VRInput> m_Input;
    std::unique_ptr<VRSplashScreen> m_SplashScreen;
    Camera* m_Camera = nullptr;
    bool m_Enabled = true;
    bool m_PausedByDevice = false;
    bool m_Started = true;
    bool m_ClearRequested = false;
    bool m_Running = false;
    float m_RenderScale = 1.0f;
};

// No VR: disabled, never stereo, no splash.
class VRDeviceNull final : public VRDevice
{
public:
    void SetStereoTarget(int32_t) override {}
    // No eyes: the identity.
    Matrix4x4f GetEyeViewMatrix(int32_t) override;
    Matrix4x4f GetEyeProjectionMatrix(int32_t) override;
    bool GetCullingParameters(Camera&, VRCullingParameters&) override { return false; }
    bool GetEnabled() override { return false; }
    bool ShouldShowSplashScreen() override { return false; }
    bool IsActive() override { return false; }
    int32_t GetDeviceKind() override { return kVRDeviceNone; }
    bool SupportsStereo() override { return false; }
};

// Two eyes rendered through the graphics device's stereo support, each from
// the camera moved sideways by half the stereo separation.
class VRDeviceStereo : public VRDevice
{
public:
    void SetStereoTarget(int32_t eye) override;
    Matrix4x4f GetEyeViewMatrix(int32_t eye) override;
    Matrix4x4f GetEyeProjectionMatrix(int32_t eye) override;
    // A frustum moved back along the view so that it encloses both eyes.
    bool GetCullingParameters(Camera& camera, VRCullingParameters& parameters) override;
    // The screen manager's stereo output.
    bool GetEnabled() override;
    bool RendersBackgroundMonoscopic() override { return false; }
    int32_t GetDeviceKind() override { return kVRDeviceStereo; }

protected:
    void SetupCameraForEyes() override;
    void FinishCameraForEyes() override;
    float SeparationFor(const Camera& camera);

    Matrix4x4f m_EyeView[2];
    Matrix4x4f m_EyeProjection[2];
};

// Two eyes rendered into temporary textures of the screen's size, drawn
// into the left and right halves of the back buffer at the end of the frame.
class VRDeviceSplit final : public VRDeviceStereo
{
public:
    ~VRDeviceSplit() override;
    // The eye's texture becomes the camera's target.
    void SetStereoTarget(int32_t eye) override;
    bool GetEnabled() override { return m_Enabled; }
    int32_t GetDeviceKind() override { return kVRDeviceSplit; }
    // Draws both eyes side by side and returns their textures to the pool.
    void OnEndOfFrame() override;
    RenderTexture* GetEyeTexture(int32_t eye) const { return m_EyeTextures[eye == 0 ? 0 : 1]; }

protected:
    void SetupCameraForEyes() override;
    // Mirror mode: the left eye is copied into the right one.
    void FinishCameraForEyes() override;

private:
    void ReleaseEyeTextures();

    RenderTexture* m_EyeTextures[2] = {};
};
} // namespace Nuvra
