// The game's event audio over the engine's audio module: instances made
// from event paths and assets, the result check, the manager's per-frame
// update into the WAV sink, the 3D conversion against the engine's
// listener, banks that are missing from the Data folder, and the silent
// system when audio is disabled.

#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/IntegrationRuntime.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Kits/EventAudio/Integration/IntegrationTestSupport.h"
#include "Tools/BankBuilder/BankDescription.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Nuvra::EventAudioIntegrationTests
{
namespace
{
using ::EventAudio::EventInstance;
using ::EventAudio::RuntimeManager;
using ::EventAudio::RuntimeUtils;

constexpr int32_t kStopped = 2;
constexpr int32_t kPlaying = 0;

int32_t StateOf(EventInstance* instance)
{
    int32_t state = -1;
    EXPECT_EQ(AudioKit::kResultOK, instance->getPlaybackState(state));
    return state;
}

TEST_F(EventAudioIntegrationTest, CreateInstanceAnswersANewInstanceOrNullWithOneLoggedLine)
{
    // A path naming an event: a valid instance that has not started.
    {
        LogCapture log;
        EventInstance* tone = Create("event:/Test/Tone");
        ASSERT_NE(tone, nullptr);
        EXPECT_TRUE(tone->isValid());
        EXPECT_EQ(StateOf(tone), kStopped);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Empty, unknown and null paths: null, each with one line of the integration's log.
    const struct
    {
        const char* m_Path;
    } cases[] = {{""}, {"event:/Test/Missing"}, {"event:/test/tone"}, {nullptr}};
    for (const auto& c : cases)
    {
        LogCapture log;
        EventInstance* none = c.m_Path != nullptr ? Create(c.m_Path)
                                                  : RuntimeManager::CreateInstance(nullptr);
        EXPECT_EQ(none, nullptr) << (c.m_Path ? c.m_Path : "null");
        EXPECT_EQ(CountLogContaining(log, "[EventAudio] "), 1) << (c.m_Path ? c.m_Path : "null");
        EXPECT_EQ(log.Entries().size(), 1u) << (c.m_Path ? c.m_Path : "null");
    }
}

TEST_F(EventAudioIntegrationTest, AnEventAssetGivesItsPathsInstanceAndNullOnceDestroyed)
{
    auto* asset = NuvraEngine::ScriptableObject::CreateInstance<::EventAudio::EventAsset>();
    ASSERT_NE(asset, nullptr);
    asset->eventPath = Vorpex::NewString("event:/Test/Loop");
    EventInstance* loop = RuntimeManager::CreateInstanceOf(asset);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isValid());

    NuvraEngine::Object::DestroyImmediate(asset);
    LogCapture log;
    EXPECT_EQ(RuntimeManager::CreateInstanceOf(asset), nullptr);
    EXPECT_EQ(RuntimeManager::CreateInstanceOf(nullptr), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "a missing asset is the caller's case, not a kit failure";
}

TEST_F(EventAudioIntegrationTest, ResultCheckLogsAFailureOnceWithTheKitsText)
{
    const struct
    {
        int32_t m_Result;
        bool m_Answer;
        const char* m_Text; // null: nothing logged
    } cases[] = {
        {AudioKit::kResultOK, true, nullptr},
        {AudioKit::kResultEventNotFound, false, "The event, bus or VCA was not found in the loaded banks."},
        {AudioKit::kResultInvalidHandle, false,
         "The handle is not valid (the object was released or its channel ended)."},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(RuntimeUtils::CheckResult(c.m_Result), c.m_Answer) << c.m_Result;
        if (c.m_Text == nullptr)
        {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        ASSERT_EQ(log.Entries().size(), 1u) << c.m_Result;
        EXPECT_NE(log.Entries()[0].m_Message.find(c.m_Text), std::string::npos) << log.Entries()[0].m_Message;
        EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
    }
}

TEST_F(EventAudioIntegrationTest, AOneShotStartedInAFrameIsMixedInThatFrameAndFreedAfterItsEnd)
{
    EventInstance* tone = Create("event:/Test/Tone");
    ASSERT_NE(tone, nullptr);
    ASSERT_TRUE(RuntimeUtils::CheckResult(tone->start()));
    ASSERT_TRUE(RuntimeUtils::CheckResult(tone->release()));
    // Until the manager's update the start waits in the kit's queue.
    const size_t before = Mix(1).Frames();
    EXPECT_EQ(Energy(Mix(0), 0, 0, before), 0.0);

    RunFrame();
    const AudioKit::Test::MixedAudio mixed = Mix(4);
    EXPECT_GT(Energy(mixed, 0, before, mixed.Frames()), 1.0) << "the start is applied in the frame's late update";
    EXPECT_TRUE(tone->isValid()) << "released, but still playing";

    // 0.1 s of tone is 4800 frames at 48 kHz: past its end the next update frees it.
    Mix(4800 / Block() + 4);
    RunFrame();
    EXPECT_FALSE(tone->isValid());
    int32_t state = -1;
    EXPECT_EQ(tone->getPlaybackState(state), AudioKit::kResultInvalidHandle);
}

TEST_F(EventAudioIntegrationTest, BanksBuiltFromTheDescriptionPlayThroughTheirBusesVCAsAndParameters)
{
    ::EventAudio::StudioSystem* studio = RuntimeManager::get_StudioSystem();
    ASSERT_NE(studio, nullptr);
    ::EventAudio::ID musicID{}, sfxID{};
    ASSERT_TRUE(RuntimeUtils::CheckResult(RuntimeUtils::ParseID(Vorpex::NewString(kMusicVCA), musicID)));
    ASSERT_TRUE(RuntimeUtils::CheckResult(RuntimeUtils::ParseID(Vorpex::NewString(kSfxVCA), sfxID)));
    ::EventAudio::VCA* music = nullptr;
    ::EventAudio::VCA* sfx = nullptr;
    ASSERT_EQ(studio->getVCAByID(musicID, music), AudioKit::kResultOK);
    ASSERT_EQ(studio->getVCAByID(sfxID, sfx), AudioKit::kResultOK);
    ::EventAudio::Bus* bus = nullptr;
    EXPECT_EQ(studio->getBus(Vorpex::NewString("bus:/SFX"), bus), AudioKit::kResultOK);
    EXPECT_NE(bus, nullptr);

    // The loop's "Level" parameter carries the description's range.
    EventInstance* loop = Create("event:/Test/Loop");
    ASSERT_NE(loop, nullptr);
    ::EventAudio::ParameterInstance* level = nullptr;
    ASSERT_EQ(loop->getParameter(Vorpex::NewString("Level"), level), AudioKit::kResultOK);
    ::EventAudio::ParameterDescription description{};
    ASSERT_EQ(level->getDescription(description), AudioKit::kResultOK);
    EXPECT_EQ(Vorpex::StringToUtf8(description.name), "Level");
    EXPECT_EQ(description.minimum, 0.0f);
    EXPECT_EQ(description.maximum, 1.0f);
    ::EventAudio::ParameterInstance* none = nullptr;
    EXPECT_EQ(loop->getParameter(Vorpex::NewString("Missing"), none), AudioKit::kResultEventNotFound);
    EXPECT_EQ(none, nullptr);

    // The music VCA at 0 silences the loop on its bus; the loop plays again
    // at level 1 and falls silent with its parameter at 0.
    ASSERT_EQ(loop->start(), AudioKit::kResultOK);
    ASSERT_EQ(music->setFaderLevel(0.0f), AudioKit::kResultOK);
    RunFrame();
    size_t from = Mix(0).Frames();
    AudioKit::Test::MixedAudio mixed = Mix(8);
    EXPECT_EQ(Energy(mixed, 0, from + Block(), mixed.Frames()), 0.0);
    ASSERT_EQ(music->setFaderLevel(1.0f), AudioKit::kResultOK);
    RunFrame();
    from = mixed.Frames();
    mixed = Mix(8);
    EXPECT_GT(Energy(mixed, 0, from + Block(), mixed.Frames()), 1.0);
    ASSERT_EQ(level->setValue(0.0f), AudioKit::kResultOK);
    RunFrame();
    from = mixed.Frames();
    mixed = Mix(8);
    EXPECT_EQ(Energy(mixed, 0, from + Block(), mixed.Frames()), 0.0);
    float fader = -1.0f;
    EXPECT_EQ(sfx->getFaderLevel(fader), AudioKit::kResultOK);
    EXPECT_EQ(fader, 1.0f);

    // Handles of a system that shut down answer invalid instead of reaching freed memory.
    StopManager();
    EXPECT_FALSE(studio->isValid());
    EXPECT_EQ(music->setFaderLevel(0.5f), AudioKit::kResultInvalidHandle);
    EXPECT_EQ(bus->getFaderLevel(fader), AudioKit::kResultInvalidHandle);
    EXPECT_FALSE(loop->isValid());
}

TEST_F(EventAudioIntegrationTest, TheEmitterAndListenerPlacementsReachTheKitEachFrame)
{
    // The engine's listener at the origin, facing +z; the emitter ahead and to the right.
    GameObject& listenerObject = *CreateGameObject("Listener", "Transform", "AudioListener", nullptr);
    GameObject& emitterObject = *CreateGameObject("Emitter", "Transform", nullptr);
    auto* emitter = static_cast<NuvraEngine::GameObject*>(GetOrCreateScriptingWrapper(&emitterObject));
    auto* listener = static_cast<NuvraEngine::GameObject*>(GetOrCreateScriptingWrapper(&listenerObject));
    emitter->get_transform()->set_position(NuvraEngine::Vector3(3.0f, 0.0f, 3.0f));

    EventInstance* spot = Create("event:/Test/Spot");
    ASSERT_NE(spot, nullptr);
    ASSERT_EQ(spot->start(), AudioKit::kResultOK);
    // Each frame: the emitter's placement, the manager's update, a stretch of mix.
    auto frame = [&] {
        EXPECT_EQ(spot->set3DAttributes(RuntimeUtils::To3DAttributes(emitter)), AudioKit::kResultOK);
        RunFrame();
        const size_t from = Mix(0).Frames();
        const AudioKit::Test::MixedAudio mixed = Mix(8);
        // Left over right, past the block in which the new placement ramps in.
        return Energy(mixed, 0, from + 2 * Block(), mixed.Frames()) /
               Energy(mixed, 1, from + 2 * Block(), mixed.Frames());
    };
    frame();
    EXPECT_LT(frame(), 0.5) << "ahead and to the right is heard on the right";

    // Turned 90 degrees to the right, the listener has the emitter on its left.
    listener->get_transform()->set_eulerAngles(NuvraEngine::Vector3(0.0f, 90.0f, 0.0f));
    frame();
    EXPECT_GT(frame(), 2.0);

    // The emitter moved to the listener's right again: its new position is carried.
    emitter->get_transform()->set_position(NuvraEngine::Vector3(3.0f, 0.0f, -3.0f));
    frame();
    EXPECT_LT(frame(), 0.5);
    DestroyGameObjectHierarchy(emitterObject);
    DestroyGameObjectHierarchy(listenerObject);
}

TEST_F(EventAudioIntegrationTest, MissingBanksAreLoggedOnceAndTheirEventsAnswerNull)
{
    // The effects bank is missing from the Data folder: the master bank still loads.
    std::filesystem::remove(m_BankFolder + "/Effects.bank");
    {
        LogCapture log;
        EXPECT_NE(RuntimeManager::get_Instance(), nullptr);
        EXPECT_TRUE(RuntimeManager::get_IsInitialized());
        EXPECT_EQ(CountLogContaining(log, "Effects.bank"), 1);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(EventAudio::GetGameEventRuntime().GetLoadedBankCount(), 1u);
    }
    LogCapture log;
    EXPECT_EQ(Create("event:/Test/Tone"), nullptr);
    ::EventAudio::ID sfxID{};
    ASSERT_EQ(RuntimeUtils::ParseID(Vorpex::NewString(kSfxVCA), sfxID), AudioKit::kResultOK);
    ::EventAudio::VCA* sfx = nullptr;
    EXPECT_EQ(RuntimeManager::get_StudioSystem()->getVCAByID(sfxID, sfx), AudioKit::kResultOK);
    RunFrames(2);
    EXPECT_EQ(log.Entries().size(), 1u) << "the missing bank is not reported again";

    // No bank list at all: the system runs with nothing loaded.
    StopManager();
    std::filesystem::remove(m_BankFolder + "/" + EventAudio::kBankListName);
    LogCapture noList;
    EXPECT_TRUE(RuntimeManager::get_IsInitialized() || RuntimeManager::get_Instance() != nullptr);
    EXPECT_TRUE(RuntimeManager::get_IsInitialized());
    EXPECT_EQ(CountLogContaining(noList, "no bank list"), 1);
    EXPECT_EQ(Create("event:/Test/Loop"), nullptr);
}

TEST_F(EventAudioIntegrationTest, ABankListNamingAPathOutsideItsFolderIsRefused)
{
    // A bank list is outside input: a name climbing out of the folder is not read.
    {
        std::ofstream list(m_BankFolder + "/" + EventAudio::kBankListName, std::ios::trunc);
        list << "../Effects.bank\n/etc/passwd\nMaster.bank\r\n\n";
    }
    std::filesystem::copy_file(m_BankFolder + "/Effects.bank", m_BankFolder + "/../Effects.bank",
                               std::filesystem::copy_options::overwrite_existing);
    LogCapture log;
    RuntimeManager::get_Instance();
    std::filesystem::remove(m_BankFolder + "/../Effects.bank");
    EXPECT_EQ(CountLogContaining(log, "not a plain relative path"), 2);
    EXPECT_EQ(EventAudio::GetGameEventRuntime().GetLoadedBankCount(), 1u);
    EXPECT_EQ(Create("event:/Test/Tone"), nullptr);
}

TEST(EventAudioIntegrationRuntime, WithAudioDisabledEventsStillRunOnTheSilentOutput)
{
    // One folder per process: the collector's stress variant runs beside this one.
    const std::string folder = testing::TempDir() + "nuvra-eventaudio-silent-" + std::to_string(getpid());
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(BankTools::BuildBanks(kTestDescription, folder, files, error)) << error;

    EventAudio::IntegrationRuntime runtime;
    ASSERT_TRUE(runtime.Start(nullptr, folder.c_str()));
    EXPECT_EQ(runtime.GetLoadedBankCount(), 2u);
    EventAudio::EventInstance loop;
    ASSERT_EQ(runtime.CreateInstance("event:/Test/Loop", &loop), AudioKit::kResultOK);
    ASSERT_EQ(loop.start(), AudioKit::kResultOK);
    EXPECT_EQ(runtime.Update(nullptr), AudioKit::kResultOK);
    EventAudio::PlaybackState state = EventAudio::kPlaybackStateStopped;
    EXPECT_EQ(loop.getPlaybackState(&state), AudioKit::kResultOK);
    EXPECT_EQ(state, EventAudio::kPlaybackStatePlaying);
    EXPECT_EQ(runtime.CreateInstance("", &loop), AudioKit::kResultInvalidParam);
    runtime.Stop();
    std::filesystem::remove_all(folder);
}
} // namespace
} // namespace Nuvra::EventAudioIntegrationTests
