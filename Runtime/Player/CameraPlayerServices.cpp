/*
 * Connects the camera code to the rest of the player through small adapter objects with static
 * lifetime. InstallCameraPlayerServices registers them; after that the cameras' questions about
 * displays, settings, VR and flare occlusion are answered by looking up the manager or device
 * concerned at the time of each call, with a fixed or base-class answer when it is missing.
 * CameraLoopNeighbours passes steps of the player loop on to the renderer scene, the skinning and
 * the camera render manager. Script module requests go through a wrapper around the modules
 * installed earlier. RemoveCameraPlayerServices undoes the registration, mostly only where the
 * adapter is still the one installed.
 */
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/CameraVRSource.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySeams.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/VR/VRDevice.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"

namespace Nuvra
{
namespace
{
// Flare occlusion through the physics module's ray casts; while physics is
// not running no flare is occluded.
class PhysicsFlareOcclusion final : public FlareOcclusionSource
{
public:
    bool IsBlocked(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask) override
    {
        const IRaycast* raycast = GetPhysXRaycast();
        // Needed by the call but not read afterwards: only whether the ray met something within
        // the distance counts.
        RaycastHit hit;
        return raycast != nullptr && raycast->Raycast(origin, direction, layerMask, 0, hit, distance);
    }
};
PhysicsFlareOcclusion s_FlareOcclusion;

// Borrowed, not owned: whoever sets a list has to take it back through SetPlayerDisplayList before
// destroying it. Null means no list, and then only display 0 has a size.
PlayerDisplayList* s_DisplayList = nullptr;

// Answers for the displays by number: 0 is the screen manager's screen, the others belong to the
// display list.
class ScreenDisplaySource final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        // Display 0 is left out of the list's questions, so its size is known without any list.
        // For another display without a list the answer is false, and width and height stay as the
        // caller set them.
        if (display != 0)
            return s_DisplayList != nullptr && s_DisplayList->GetDisplaySize(display, width, height);
        ScreenManager* screen = GetScreenManagerPtr();
        if (screen == nullptr)
            return false;
        width = screen->GetWidth();
        height = screen->GetHeight();
        return true;
    }
    // Asked through the installed loop neighbours and not s_DisplayList directly, so a host that
    // keeps neighbours of its own also decides which displays are active.
    bool IsDisplayActive(int32_t display) override { return GetPlayerLoopNeighbours().IsDisplayActive(display); }
};

// Looks up the settings managers anew at each question, as they may be missing; every answer
// therefore has a value for the null case. Two things are kept between calls: the path given on
// the command line and the materials made for custom shaders.
class PlayerCameraSettings final : public CameraSettingsSource
{
public:
    int32_t GetPlayerRenderingPath() override
    {
        // Path 0 is a valid override, so "none" is -1 and the test is for 0 or more. Without an
        // override or player settings the path is 1.
        if (m_PathOverride >= 0)
            return m_PathOverride;
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetMobileRenderingPath() : 1;
    }
    // "-renderingpath <0-3>" overrides the settings' path for a run, to show
    // and compare the loops; read once at start-up, when the command line
    // is the program's. Any other value is refused with a warning.
    void ReadRenderingPathOption()
    {
        // Reset first, so that a later call without the option drops the override of an earlier
        // one.
        m_PathOverride = -1;
        if (!HasCommandLineOption("renderingpath"))
            return;
        const auto value = GetCommandLineOptionValue("renderingpath");
        // The length is tested first, so an empty value is refused before its first character is
        // read. "2" gives 2; "4", "02" and "-1" are refused and leave the override at -1.
        if (value.size() == 1 && value[0] >= '0' && value[0] <= '3')
            m_PathOverride = value[0] - '0';
        else
            WarningString(FormatString("-renderingpath takes 0, 1, 2 or 3, not '%s': the player settings' path is used.",
                                       value.c_str())
                              .c_str());
    }
    // Picks the material for one of three deferred shader types. Mode 0 gives null, mode 2 with a
    // shader set gives the project's own shader if it passes validation, and everything else gives
    // the base class's material.
    Material* GetDeferredMaterial(int32_t type) override
    {
        GraphicsSettings* graphics = GetGraphicsSettingsPtr();
        // The range test also protects kMinimumPasses and m_CustomDeferred below, which have three
        // elements each.
        if (graphics == nullptr || type < 0 || type > 2)
            return CameraSettingsSource::GetDeferredMaterial(type);
        const BuiltinShaderSettings& setting = graphics->GetBuiltinShaderSettings(type);
        // Mode 0: the project has no shader for this loop.
        if (setting.m_Mode == 0)
            return nullptr;
        if (setting.m_Mode == 2 && !setting.m_Shader.IsNull())
        {
            // The fewest passes a custom shader must have, by type: two for types 0 and 2, one for
            // type 1.
            static constexpr int32_t kMinimumPasses[3] = {2, 1, 2};
            // A reference to the type's slot, so a material stored through it is still there at
            // the next call and need not be made again.
            Material*& cached = m_CustomDeferred[type];
            graphics->ValidateCustomRenderShader(setting, cached, kMinimumPasses[type]);
            // A shader that failed validation leaves no usable material.
            if (cached == nullptr || cached->GetShader() == nullptr ||
                cached->GetShader()->GetInstanceID() != setting.m_Shader.GetInstanceID())
                return nullptr;
            return cached;
        }
        return CameraSettingsSource::GetDeferredMaterial(type);
    }
    int32_t GetQualityAntiAliasing() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        // Without quality settings there is no anti-aliasing.
        return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    }
    void UpdateShaderTimeValues() override { SetShaderTimeValues(-1.0f); }
    bool GetDynamicBatching() override
    {
        const BuildSettings* build = GetBuildSettingsPtr();
        // Batching is on when the build settings are missing, unlike GPU skinning below, which is
        // off without player settings.
        return build == nullptr || build->enableDynamicBatching;
    }
    bool GetBillboardsFaceCameraPosition() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition;
    }
    bool GetGPUSkinning() override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr && settings->gpuSkinning;
    }
    int32_t GetQualityBlendWeights() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        // Four weights per vertex when no quality settings say otherwise.
        return quality != nullptr ? quality->GetCurrent().blendWeights : 4;
    }

private:
    // 0 to 3 when the command line chose a path, else -1.
    int32_t m_PathOverride = -1;
    // Indexed by the shader type given to GetDeferredMaterial; null until a custom shader of that
    // type has been validated.
    Material* m_CustomDeferred[3] = {};
};

// Cameras ask the current VR device (the null device answers no stereo).
class PlayerCameraVR final : public CameraVRSource
{
public:
    bool HasDevice() override { return GetCurrentVRDevice() != nullptr; }
    bool IsStereoRendering() override
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr && device->IsStereoRendering();
    }
    void SetupCamera(Camera& camera) override
    {
        // The device is looked up at each call and not stored, so a change of device takes effect
        // with the next call. Without one, this hook and the three after it do nothing.
        if (VRDevice* device = GetCurrentVRDevice())
            device->SetupCamera(camera);
    }
    void OnCameraRendered() override
    {
        if (VRDevice* device = GetCurrentVRDevice())
            device->OnCameraRendered();
    }
    void SetStereoTarget(int32_t eye) override
    {
        if (VRDevice* device = GetCurrentVRDevice())
            device->SetStereoTarget(eye);
    }
    void AfterEyeRender() override
    {
        if (VRDevice* device = GetCurrentVRDevice())
            device->AfterCameraRender();
    }
    Matrix4x4f GetEyeViewMatrix(int32_t eye) override
    {
        VRDevice* device = GetCurrentVRDevice();
        // Without a device the base class answers, here and in the other getters that return a
        // matrix or a number, so cameras get a usable value and need no test of their own.
        return device != nullptr ? device->GetEyeViewMatrix(eye) : CameraVRSource::GetEyeViewMatrix(eye);
    }
    Matrix4x4f GetEyeProjectionMatrix(int32_t eye) override
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr ? device->GetEyeProjectionMatrix(eye) : CameraVRSource::GetEyeProjectionMatrix(eye);
    }
    bool GetCullingParameters(Camera& camera, Matrix4x4f& view, Matrix4x4f& projection) override
    {
        VRDevice* device = GetCurrentVRDevice();
        VRCullingParameters parameters;
        // The device fills a local structure, and view and projection are written only when it
        // succeeds. On false the caller's matrices are unchanged.
        if (device == nullptr || !device->GetCullingParameters(camera, parameters))
            return false;
        view = parameters.m_WorldToCamera;
        projection = parameters.m_Projection;
        return true;
    }
    bool OverridesFieldOfView() override { return Ask(&VRDevice::OverridesFieldOfView); }
    float GetFieldOfView() override
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr ? device->GetFieldOfView() : CameraVRSource::GetFieldOfView();
    }
    bool OverridesAspect() override { return Ask(&VRDevice::OverridesAspect); }
    float GetAspect() override
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr ? device->GetAspect() : CameraVRSource::GetAspect();
    }
    bool OverridesStereoSeparation() override { return Ask(&VRDevice::OverridesStereoSeparation); }
    float GetStereoSeparation() override
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr ? device->GetStereoSeparation() : CameraVRSource::GetStereoSeparation();
    }

private:
    // Shared by the three Overrides questions: the device's own answer, or false without a device.
    // The query has to be a non-const member of VRDevice that takes nothing and returns bool, or
    // its address does not fit the parameter.
    static bool Ask(bool (VRDevice::*query)())
    {
        VRDevice* device = GetCurrentVRDevice();
        return device != nullptr && (device->*query)();
    }
};

// Lets the screen code reset camera aspects and the cameras that draw to given surfaces, by
// passing both requests to the camera functions.
class CameraAspects final : public ScreenCameraServices
{
public:
    void ResetOnScreenCameraAspects() override { ResetCameraAspects(); }
    void ResetCamerasTargeting(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        ResetCamerasTargetingSurfaces(color, depth);
    }
};

// The filter call of a script component's OnRenderImage.
void CallOnRenderImage(Behaviour& owner, RenderTexture* source, RenderTexture* destination)
{
    // The cast is unchecked. It holds because in this file the function is registered only by
    // CameraScriptModules::AddImageFilter, together with the ScriptBehaviour given there;
    // registering it for another kind of behaviour would break it.
    static_cast<ScriptBehaviour&>(owner).RenderImageFilter(source, destination);
}

// Script components with "OnRenderObject" join the camera render manager's
// list and those with "OnRenderImage" their camera's filter list; every
// other module request goes to the modules installed before.
class CameraScriptModules final : public ScriptComponentModules
{
public:
    // Where requests are passed on. It is used without a null test, so it must be set before this
    // object is installed.
    ScriptComponentModules* m_Next = nullptr;
    // What SetScriptComponentModules returned at installation, to be given back on removal. It is
    // kept apart from m_Next, which comes from the getter.
    ScriptComponentModules* m_Replaced = nullptr;

    void AddRenderObjectCallback(BehaviourListNode& node) override
    {
        // Handled here in full: unlike the image filter requests, this one is not passed on to
        // m_Next.
        GetCameraRenderManager().AddRenderObjectScript(node);
    }
    void AddImageFilter(Component& camera, ScriptBehaviour& behaviour, bool transformsToLDR, bool opaque) override
    {
        // The camera arrives as a plain Component, so its type is checked. If it is not a Camera
        // nothing is added here, but the next modules still get the request.
        if (auto* owner = dynamic_cast<Camera*>(&camera))
            owner->AddImageFilter(ImageFilter{&behaviour, &CallOnRenderImage, transformsToLDR, opaque});
        m_Next->AddImageFilter(camera, behaviour, transformsToLDR, opaque);
    }
    void RemoveImageFilter(Component& camera, ScriptBehaviour& behaviour) override
    {
        if (auto* owner = dynamic_cast<Camera*>(&camera))
            owner->RemoveImageFilter(&behaviour, &CallOnRenderImage);
        m_Next->RemoveImageFilter(camera, behaviour);
    }
    // From here to the end of the class the requests are only handed on. A new request in
    // ScriptComponentModules needs a forward here too, or the wrapper hides the answer of the
    // modules behind it.
    bool HasAudioModule() override { return m_Next->HasAudioModule(); }
    void* CreateAudioFilter(ScriptBehaviour& behaviour) override { return m_Next->CreateAudioFilter(behaviour); }
    void DeleteAudioFilter(void* filter) override { m_Next->DeleteAudioFilter(filter); }
    void* GetAudioFilterDSP(void* filter) override { return m_Next->GetAudioFilterDSP(filter); }
    void SetDSPBypass(void* dsp, bool bypass) override { m_Next->SetDSPBypass(dsp, bypass); }
    bool HasAnimationModule() override { return m_Next->HasAnimationModule(); }
    void RegisterPropertyBinding(int32_t classID, ScriptBehaviourPropertyBinding* binding, int32_t kind) override
    {
        m_Next->RegisterPropertyBinding(classID, binding, kind);
    }
    void UnregisterPropertyBinding(int32_t classID) override { m_Next->UnregisterPropertyBinding(classID); }
    ScriptingObjectPtr ConvertCollision(const MessageData& data) override { return m_Next->ConvertCollision(data); }
    ScriptingObjectPtr ConvertCollision2D(const MessageData& data) override
    {
        return m_Next->ConvertCollision2D(data);
    }
};

void CallOnRenderObject(Behaviour& behaviour)
{
    // Only script components join the list.
    if (auto* script = dynamic_cast<ScriptBehaviour*>(&behaviour))
        script->CallOnRenderObject();
}

// A quality level's LOD bias and maximum level reach the engine's manager.
class LODManagerQualityServices final : public QualityLODServices
{
public:
    // Always true, because GetLODManager returns a reference and not a pointer that could be null.
    bool HasLODManager() override { return true; }
    void SetLODBias(float bias) override { GetLODManager().SetLODBias(bias); }
    void SetMaximumLODLevel(int32_t level) override { GetLODManager().SetMaximumLODLevel(level); }
};

// These objects are registered by address and recognised by address on removal. Their static
// lifetime keeps the registered pointers valid between the two.
LODManagerQualityServices s_LODServices;
CameraScriptModules s_ScriptModules;
ScreenDisplaySource s_Displays;
PlayerCameraSettings s_Settings;
CameraAspects s_Aspects;
PlayerCameraVR s_VR;
CameraLoopNeighbours s_Neighbours;

// The callback used while no other is installed. It does nothing, so DeliverPendingSocialCallback
// can call the slot's object without a test.
class NoPendingSocialCallback : public PendingSocialCallback
{
public:
    void DeliverOne() override {}
};
NoPendingSocialCallback s_NoSocialCallback;
// constinit makes the compiler insist on constant initialisation, so the slot is ready before any
// dynamic initialiser runs, even one in another source file that installs a callback.
constinit ServiceSlot<PendingSocialCallback> s_SocialCallback(s_NoSocialCallback);
} // namespace

PendingSocialCallback* SetPendingSocialCallback(PendingSocialCallback* callback)
{
    return s_SocialCallback.Install(callback);
}

void CameraLoopNeighbours::DeliverPendingSocialCallback()
{
    s_SocialCallback.Get().DeliverOne();
}

PlayerDisplayList* SetPlayerDisplayList(PlayerDisplayList* displays)
{
    // The earlier list is returned so that the caller can put it back later. The pointer is
    // swapped without a lock, so the change must not overlap with code on another thread that
    // reads the displays.
    PlayerDisplayList* previous = s_DisplayList;
    s_DisplayList = displays;
    return previous;
}

int32_t CameraLoopNeighbours::GetDisplayCount()
{
    // The display questions go to the list when there is one and to the base class otherwise, so a
    // player without a list keeps the base class's behaviour.
    return s_DisplayList != nullptr ? s_DisplayList->GetDisplayCount() : PlayerLoopNeighbours::GetDisplayCount();
}

bool CameraLoopNeighbours::IsDisplayActive(int32_t display)
{
    return s_DisplayList != nullptr ? s_DisplayList->IsDisplayActive(display)
                                    : PlayerLoopNeighbours::IsDisplayActive(display);
}

void CameraLoopNeighbours::NotifyRendererVisibilityChanges()
{
    GetRendererScene().UpdateVisibilityAtFrameStart();
}

void CameraLoopNeighbours::RendererSceneEndOfFrame()
{
    // Renderers queued for every camera of this frame were drawn by all of them.
    GetRendererScene().ClearIntermediateRenderers();
}

void CameraLoopNeighbours::UpdateSkinning()
{
    SkinVisibleRenderers();
}

void CameraLoopNeighbours::ClearCameraIntermediateRenderers()
{
    GetCameraRenderManager().ClearCameraIntermediateRenderers();
}

void CameraLoopNeighbours::UpdateProceduralMaterialsAndRenderers()
{
    // Generated textures reach their materials before anything renders.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
    // The particle renderers' new bounds reach culling in this frame.
    if (IParticleSystem* particles = GetParticlesModule())
        particles->CompleteUpdates();
    // Comes last, after the generated textures and the particle updates, so that the preparation
    // works with this frame's materials and bounds.
    PrepareRendering();
}

void CameraLoopNeighbours::PrepareCameraFrame()
{
    // The hook runs after the off-screen cameras have been handled, so it can rely on what they
    // rendered for this frame.
    GetCameraRenderManager().RenderOffscreenCameras();
    RunAfterOffscreenCamerasHook();
}

void CameraLoopNeighbours::RenderDisplayCameras(int32_t display)
{
    GetCameraRenderManager().RenderDisplayCameras(display);
}

void CameraLoopNeighbours::WaitForScreenshotWriter()
{
    // The namespace has to be written out: inside this method the bare name means the method
    // itself, which would then call itself without end.
    Nuvra::WaitForScreenshotWriter();
}

void CameraLoopNeighbours::StartShaderSystem()
{
    // The managers may be missing (a data folder without them): nothing to warm.
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmupPreloadedShaders();
}

// Registers each adapter with its setter. Calling it again is allowed: the option is read afresh,
// the script modules are not wrapped twice, and the loop neighbours found in place are put back.
void InstallCameraPlayerServices()
{
    SetCameraDisplaySource(&s_Displays);
    // Read before the settings source is registered, so the first question about the rendering
    // path already gets the override.
    s_Settings.ReadRenderingPathOption();
    SetCameraSettingsSource(&s_Settings);
    SetFlareOcclusionSource(&s_FlareOcclusion);
    SetCameraVRSource(&s_VR);
    SetScreenCameraServices(&s_Aspects);
    // Without this test a second call would make m_Next point to the wrapper itself, and each
    // forwarded request would recurse without end.
    if (&GetScriptComponentModules() != &s_ScriptModules)
    {
        // Set before the wrapper is installed: afterwards the getter would return the wrapper, and
        // a request could arrive while m_Next is still null.
        s_ScriptModules.m_Next = &GetScriptComponentModules();
        s_ScriptModules.m_Replaced = SetScriptComponentModules(&s_ScriptModules);
    }
    SetRenderObjectScriptInvoker(&CallOnRenderObject);
    SetQualityLODServices(&s_LODServices);
    // A host that installed loop neighbours of its own (a tracing test, a
    // tool) keeps them.
    if (PlayerLoopNeighbours* previous = SetPlayerLoopNeighbours(&s_Neighbours); previous != nullptr)
        SetPlayerLoopNeighbours(previous);
}

// The services compared by address are reset only while the adapter here is still the installed
// one, so a service that somebody registered later stays in place.
void RemoveCameraPlayerServices()
{
    if (&GetQualityLODServices() == &s_LODServices)
        SetQualityLODServices(nullptr);
    // Cleared without a comparison, unlike the others, so an invoker set later by other code goes
    // too.
    SetRenderObjectScriptInvoker(nullptr);
    // The earlier modules come back here instead of null. If another wrapper was installed over
    // this one, the test fails and nothing changes: that wrapper may still forward to
    // s_ScriptModules, whose m_Next stays set.
    if (&GetScriptComponentModules() == &s_ScriptModules)
        SetScriptComponentModules(s_ScriptModules.m_Replaced);
    if (&GetPlayerLoopNeighbours() == &s_Neighbours)
        SetPlayerLoopNeighbours(nullptr);
    if (&GetScreenCameraServices() == &s_Aspects)
        SetScreenCameraServices(nullptr);
    if (&GetCameraSettingsSource() == &s_Settings)
        SetCameraSettingsSource(nullptr);
    if (&GetCameraVRSource() == &s_VR)
        SetCameraVRSource(nullptr);
    if (&GetCameraDisplaySource() == &s_Displays)
        SetCameraDisplaySource(nullptr);
    if (&GetFlareOcclusionSource() == &s_FlareOcclusion)
        SetFlareOcclusionSource(nullptr);
}
} // namespace Nuvra
