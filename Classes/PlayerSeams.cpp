#include "Classes/PlayerSeams.h"

#include "Classes/GameCenter/GameCenterInstall.h"

#include "Classes/GLES/DisplayManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Network/NetworkObservedStates.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
class PlayerColorSpaceSource final : public ColorSpaceSource
{
public:
    bool HasPlayerSettings() const override { return GetPlayerSettingsPtr() != nullptr; }
    int32_t GetPlayerActiveColorSpace() const override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->m_ActiveColorSpace : kGammaColorSpace;
    }
    bool HasSRGBSupport() const override { return GetGraphicsCaps().hasSRGB; }
};

// The device reports through the graphics library; the callbacks modules
// registered (and the current device type) live in the player's module interfaces.
class PlayerGfxDeviceEventSink final : public GfxDeviceEventSink
{
public:
    void OnGfxDeviceEvent(int32_t deviceType, int32_t event) override { DispatchGfxDeviceEvent(deviceType, event); }
};

// The rigid-body half goes to the 3D physics module; animation state stays
// with the null answers until an animation module fills them.
class PlayerNetworkObservedStates final : public NetworkObservedStates
{
public:
    NetworkRigidbodyState GetRigidbodyState(Component& body) override
    {
        NetworkRigidbodyState result;
        IPhysics* physics = GetPhysicsModule();
        if (physics == nullptr)
            return result;
        RigidbodyState state;
        physics->GetRigidbodyState(body, state);
        result.position = state.m_Position;
        result.rotation = Quaternionf(state.m_Rotation[0], state.m_Rotation[1], state.m_Rotation[2], state.m_Rotation[3]);
        result.velocity = state.m_Velocity;
        result.angularVelocity = state.m_AngularVelocity;
        return result;
    }
    void SetRigidbodyState(Component& body, const NetworkRigidbodyState& received) override
    {
        IPhysics* physics = GetPhysicsModule();
        if (physics == nullptr)
            return;
        RigidbodyState state;
        state.m_Position = received.position;
        state.m_Rotation[0] = received.rotation.x;
        state.m_Rotation[1] = received.rotation.y;
        state.m_Rotation[2] = received.rotation.z;
        state.m_Rotation[3] = received.rotation.w;
        state.m_Velocity = received.velocity;
        state.m_AngularVelocity = received.angularVelocity;
        physics->SetRigidbodyState(body, state);
    }
};

// The shell's display manager: screens connected by the system (or a
// replay's "screenConnect") count as displays, which render is its answer,
// and a second display's size is its surface's. Without a manager (no
// OpenGL ES display host) the screen is the one display.
class PlayerShellDisplays final : public PlayerDisplayList
{
public:
    int32_t GetDisplayCount() override { return std::max<int32_t>(1, static_cast<int32_t>(Nuvra::GetDisplayCount())); }
    bool IsDisplayActive(int32_t display) override { return Nuvra::IsDisplayActive(display); }
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        const DisplayRenderingInfo* info = GetDisplayRenderingInfo(display);
        if (info == nullptr || info->renderingWidth <= 0 || info->renderingHeight <= 0)
            return false;
        width = info->renderingWidth;
        height = info->renderingHeight;
        return true;
    }
};

// Shutdown's services that nothing else takes down: while the memory
// manager is still there, since their threads free memory as they end.
void ShutDownDownloadServices()
{
    // Before the job system goes: it drops disposal jobs it never ran.
    FinishWWWDisposals();
    DestroyCachingManager();
    WebConnectionShutdown();
}

PlayerColorSpaceSource s_ColorSpace;
PlayerGfxDeviceEventSink s_DeviceEvents;
PlayerNetworkObservedStates s_ObservedStates;
PlayerShellDisplays s_Displays;
} // namespace

void InstallPlayerSeams()
{
    SetColorSpaceSource(&s_ColorSpace);
    SetGfxDeviceEventSink(&s_DeviceEvents);
    SetNetworkObservedStates(&s_ObservedStates);
    SetPlayerDisplayList(&s_Displays);
    InstallGameCenterPlatform();
    CallbackArray<void()>& shutdown = GetGlobalCallbacks().m_PlayerShutdown;
    if (!shutdown.Contains(&ShutDownDownloadServices))
        shutdown.Register(&ShutDownDownloadServices);
}

void RemovePlayerSeams()
{
    if (&GetNetworkObservedStates() == &s_ObservedStates)
        SetNetworkObservedStates(nullptr);
    if (GfxDeviceEventSink* previous = SetGfxDeviceEventSink(nullptr); previous != &s_DeviceEvents)
        SetGfxDeviceEventSink(previous);
    SetColorSpaceSource(nullptr);
    if (PlayerDisplayList* previous = SetPlayerDisplayList(nullptr); previous != &s_Displays)
        SetPlayerDisplayList(previous);
    GetGlobalCallbacks().m_PlayerShutdown.Unregister(&ShutDownDownloadServices);
    RemoveGameCenterPlatform();
}

PlayerDisplayList& GetPlayerDisplayList()
{
    return s_Displays;
}

const ColorSpaceSource& GetPlayerColorSpaceSource()
{
    return s_ColorSpace;
}

GfxDeviceEventSink& GetPlayerGfxDeviceEventSink()
{
    return s_DeviceEvents;
}

NetworkObservedStates& GetPlayerNetworkObservedStates()
{
    return s_ObservedStates;
}
} // namespace Nuvra
