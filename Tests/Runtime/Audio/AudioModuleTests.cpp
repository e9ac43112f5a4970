/*
 * Tests the audio module interface with and without a running AudioManager. The fixture registers
 * the module's callbacks in its own registry and publishes the module by invoking initialize; the
 * tests then call it through GetAudioModule and read the effect on the manager. Starting the
 * manager is left to the single test, so the neutral answers can be checked without one. Teardown
 * invokes cleanup unless the test has already done so.
 */
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Player/PlayerPauseServicesImpl.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
class AudioModuleTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        RegisterAudioModule(m_Registry);
        m_Registry.m_Initialize.Invoke();
        ASSERT_NE(nullptr, GetAudioModule());
    }
    void TearDown() override
    {
        // CleanupUnpublishesTheModule runs the cleanup itself and leaves no module, so this check
        // keeps the callback from running a second time.
        if (GetAudioModule())
            m_Registry.m_Cleanup.Invoke();
        AudioManagerTest::TearDown();
    }
    ModuleCallbackRegistry m_Registry;
};

TEST_F(AudioModuleTest, WithoutAnAudioManagerEveryOperationAnswersNeutrally)
{
    IAudio* module = GetAudioModule();
    EXPECT_TRUE(module->IsAudioDisabled());
    EXPECT_EQ(0, module->GetNumOutputDrivers());
    EXPECT_FALSE(module->SetOutputDevice(nullptr));
    module->SetApplicationPause(true);
    module->Update();
    module->FixedUpdate();
    module->ApplySettings(0);
    EXPECT_EQ(nullptr, AudioManager::GetRunning());
}

TEST_F(AudioModuleTest, OperationsReachTheRunningManager)
{
    AudioManager& manager = Start();
    ASSERT_NE(nullptr, manager.GetFMODSystem());
    IAudio* module = GetAudioModule();
    EXPECT_FALSE(module->IsAudioDisabled());
    EXPECT_EQ(1, module->GetNumOutputDrivers()); // the WAV writer
    EXPECT_TRUE(module->SetOutputDevice(nullptr));

    module->SetApplicationPause(true);
    EXPECT_TRUE(manager.IsAudioPaused(true));
    module->SetListenerPause(true);
    module->SetApplicationPause(false);
    // The listener pause is still set, so the argument decides: true leaves that pause out of the
    // answer, false counts it.
    EXPECT_FALSE(manager.IsAudioPaused(true));
    EXPECT_TRUE(manager.IsAudioPaused(false));

    GetAudioEffectSharedState().m_Flags = 0;
    // Both pauses are now in force, the listener's from above and the application's from here;
    // Update must raise both low bits.
    module->SetApplicationPause(true);
    module->Update();
    EXPECT_EQ(3u, GetAudioEffectSharedState().m_Flags & 3u);

    Guid preferred;
    preferred.data1 = 7;
    module->SetPreferredOutputDevice(&preferred);
    EXPECT_EQ(7u, manager.GetPreferredOutputDevice().data1);
    module->SetPreferredOutputDevice(nullptr);
    EXPECT_EQ(0u, manager.GetPreferredOutputDevice().data1);

    g_ConfigurationCalls = 0;
    manager.GetSettings().m_RealVoiceCount = 8;
    module->ApplySettings(0);
    EXPECT_EQ(1, g_ConfigurationCalls);
}

TEST_F(AudioModuleTest, ThePlayerPauseStateReachesTheManager)
{
    AudioManager& manager = Start();
    // The pause state's setter hands its audio pause to the installed
    // services, which pass it to the module.
    InstallPlayerPauseServices();
    GetPlayerPauseServices().SetAudioPaused(true);
    EXPECT_TRUE(manager.IsAudioPaused(true));
    GetPlayerPauseServices().SetAudioPaused(false);
    EXPECT_FALSE(manager.IsAudioPaused(true));
    // The services are reached through free functions and not owned by the fixture, so the test
    // takes them out itself.
    RemovePlayerPauseServices();
}

TEST_F(AudioModuleTest, CleanupUnpublishesTheModule)
{
    m_Registry.m_Cleanup.Invoke();
    EXPECT_EQ(nullptr, GetAudioModule());
}
} // namespace
} // namespace Nuvra
