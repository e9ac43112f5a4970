// What every player program starts: the static module list and the seams
// only the player fills. A module or seam dropped from the player program
// body fails here.

#include "Classes/PlayerModules.h"
#include "Classes/PlayerSeams.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Network/NetworkObservedStates.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Nuvra::Testing
{
TEST(PlayerModules, TheStaticListHoldsEveryLinkedModuleAndRegistersEach)
{
    size_t count = 0;
    const PlayerModule* modules = GetPlayerModules(count);
    std::set<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.insert(modules[i].m_Name);
    const std::set<std::string> expected = {"Assets", "Lighting", "Physics", "Physics2D", "Audio", "Particles", "IMGUI", "VR", "TextRendering", "Video", "Animation", "ProceduralKit"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), count) << "a module is listed twice";

    // Every module puts its start-up and clean-up into the registry it is given.
    ModuleCallbackRegistry registry;
    RegisterPlayerModules(registry);
    EXPECT_EQ(registry.m_Initialize.GetCount(), count);
    EXPECT_EQ(registry.m_Cleanup.GetCount(), count);

    // The animation module's start-up publishes its interface for the renderers.
    ASSERT_TRUE(registry.m_Initialize.Contains(&AnimationModule::Initialize));
    ASSERT_TRUE(registry.m_Cleanup.Contains(&AnimationModule::Cleanup));
    AnimationModule::Initialize();
    EXPECT_NE(GetMotivoAnimation(), nullptr);
    EXPECT_NE(GetSkinnedMeshPoseHook(), nullptr);
    AnimationModule::Cleanup();
    EXPECT_EQ(GetMotivoAnimation(), nullptr);
}

TEST(PlayerModules, TheSeamsAreInstalledAndTakenOutAgain)
{
    CallbackArray<void()>& shutdown = GetGlobalCallbacks().m_PlayerShutdown;
    const uint32_t shutdownSteps = shutdown.GetCount();
    InstallPlayerSeams();

    // Each slot answers the player's implementation when the next one goes in.
    const ColorSpaceSource* colorSpace = SetColorSpaceSource(nullptr);
    EXPECT_EQ(colorSpace, &GetPlayerColorSpaceSource());
    SetColorSpaceSource(colorSpace);
    GfxDeviceEventSink* deviceEvents = SetGfxDeviceEventSink(nullptr);
    EXPECT_EQ(deviceEvents, &GetPlayerGfxDeviceEventSink());
    SetGfxDeviceEventSink(deviceEvents);
    EXPECT_EQ(&GetNetworkObservedStates(), &GetPlayerNetworkObservedStates());
    PlayerDisplayList* displays = SetPlayerDisplayList(nullptr);
    EXPECT_EQ(displays, &GetPlayerDisplayList());
    SetPlayerDisplayList(displays);
    // The download cache and web connections go down with the player, and so
    // does the local social service.
    EXPECT_EQ(shutdown.GetCount(), shutdownSteps + 2);
    PendingSocialCallback* socialPump = SetPendingSocialCallback(nullptr);
    EXPECT_NE(socialPump, nullptr);
    SetPendingSocialCallback(socialPump);

    // A device's report reaches the module interfaces: the current device type follows it.
    constexpr int32_t kReportedType = 17;
    DispatchGfxDeviceEventFromDevice(kReportedType, kGfxDeviceEventInitialized);
    EXPECT_EQ(GetCurrentGfxDeviceType(), kReportedType);

    // Installing twice adds no second shutdown step.
    InstallPlayerSeams();
    EXPECT_EQ(shutdown.GetCount(), shutdownSteps + 2);

    RemovePlayerSeams();
    EXPECT_EQ(SetColorSpaceSource(nullptr), nullptr);
    EXPECT_EQ(SetGfxDeviceEventSink(nullptr), nullptr);
    EXPECT_NE(&GetNetworkObservedStates(), &GetPlayerNetworkObservedStates());
    EXPECT_EQ(SetPlayerDisplayList(nullptr), nullptr);
    EXPECT_EQ(SetPendingSocialCallback(nullptr), nullptr);
    EXPECT_EQ(shutdown.GetCount(), shutdownSteps);
}
} // namespace Nuvra::Testing
