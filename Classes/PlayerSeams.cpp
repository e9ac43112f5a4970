#include "Classes/PlayerSeams.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Network/NetworkObservedStates.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"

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

// Shutdown's services that nothing else takes down: while the memory
// manager is still there, since their threads free memory as they end.
void ShutDownDownloadServices()
{
    DestroyCachingManager();
    WebConnectionShutdown();
}

PlayerColorSpaceSource s_ColorSpace;
PlayerGfxDeviceEventSink s_DeviceEvents;
PlayerNetworkObservedStates s_ObservedStates;
} // namespace

void InstallPlayerSeams()
{
    SetColorSpaceSource(&s_ColorSpace);
    SetGfxDeviceEventSink(&s_DeviceEvents);
    SetNetworkObservedStates(&s_ObservedStates);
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
    GetGlobalCallbacks().m_PlayerShutdown.Unregister(&ShutDownDownloadServices);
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
