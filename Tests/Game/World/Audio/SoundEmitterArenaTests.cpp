// The arena's sound emitters on the test banks: each trigger number plays
// on its own notification only (and not over itself unless retriggering is
// allowed), the emitter behind the north wall glides its occlusion
// parameter and back, the once-routine alone makes an emitter finish, a
// destroyed emitter stops and frees its event except during quit, and an
// emitter without an event logs and never plays. The last scenario is the
// arena as a player hears it: the banner armed and shown by an analytics
// event beside three emitters, one behind the wall, mixed into a WAV.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Analytics/Client/AnalyticsValue.h"
#include "Game/World/Analytics/AdBannerManager.h"
#include "Game/World/Audio/SoundEmitter.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/WavLoudness.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using EventAudio::EventInstance;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class SoundEmitterArenaTest : public CoreArenaTest
{
protected:
    // The kit's events advance only while the mix is pumped: every run here
    // mixes into a WAV beside the test output.
    static ArenaRun RunMixed(GameArena::Scenario scenario, const std::string& wav)
    {
        std::filesystem::remove(wav);
        GameArena::SetAudioWav(wav);
        ArenaRun run = Run(scenario);
        GameArena::SetAudioWav("");
        return run;
    }
    static std::string WavPath(const char* name) { return (std::filesystem::current_path() / name).string(); }
};

// Kept where the collector sees them across frames.
EventInstance* s_Kept;

// The arena's emitters wait under an inactive holder, so no other arena
// scenario hears them.
GameObject* EmitterHolder()
{
    // The search makes an array of the searched class's own element type,
    // so it is read through the array base.
    System::Array* all = NuvraEngine::Resources::FindObjectsOfTypeAll(NuvraEngine::TypeOf<GameObject>());
    for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
    {
        auto* object = *static_cast<GameObject**>(all->GetElementAddress(i, sizeof(GameObject*)));
        if (Utf8(object->get_name()) == "Sound Emitters")
            return object;
    }
    return nullptr;
}

SoundEmitter* Emitter(GameObject* holder, const char* name)
{
    NuvraEngine::Transform* child = ChildNamed(holder, name);
    return child != nullptr ? child->get_gameObject()->GetComponent<SoundEmitter>() : nullptr;
}

constexpr const char* kNames[] = {"Emitter Behind Wall", "Emitter On Enable", "Emitter On Disable",
                                  "Emitter On Enter",    "Emitter On Focus",  "Emitter On Focus Lost"};

void TracePlaying(const char* when, GameObject* holder)
{
    std::string line = when;
    for (const char* name : kNames)
        line += std::string(" ") + (Emitter(holder, name)->IsPlaying() ? "1" : "0");
    Trace("%s", line.c_str());
}

int Position(SoundEmitter* emitter)
{
    int32_t position = -1;
    emitter->instance->getTimelinePosition(position);
    return position;
}

void PlaysOnItsNotification(GameArena& arena)
{
    GameObject* holder = EmitterHolder();
    arena.Expect(holder != nullptr, "the arena holds its sound emitters");
    if (holder == nullptr)
        return;
    TracePlaying("asleep", holder);
    holder->SetActive(true);
    arena.StepFrames(2);
    TracePlaying("enabled", holder);
    // Every other notification, each to every emitter: only the matching one starts.
    for (const char* name : kNames)
    {
        SoundEmitter* emitter = Emitter(holder, name);
        emitter->OnTriggerEnter(nullptr);
        emitter->OnApplicationFocus(true);
        emitter->OnApplicationFocus(false);
    }
    arena.StepFrames(2);
    TracePlaying("entered and focus", holder);

    // A playing chime is not started over unless its emitter allows it.
    SoundEmitter* enter = Emitter(holder, "Emitter On Enter");
    SoundEmitter* focus = Emitter(holder, "Emitter On Focus");
    arena.StepFrames(8);
    const int enterBefore = Position(enter), focusBefore = Position(focus);
    enter->OnTriggerEnter(nullptr);
    focus->OnApplicationFocus(true);
    arena.StepFrames(1);
    Trace("replayed: enter went on %d, focus started over %d", Position(enter) > enterBefore,
          Position(focus) < focusBefore);

    // The chimes end; disabling plays the disable emitter.
    arena.StepFrames(30);
    holder->SetActive(false);
    arena.StepFrames(2);
    TracePlaying("disabled", holder);
}

TEST_F(SoundEmitterArenaTest, EachTriggerNumberPlaysOnItsOwnNotificationOnly)
{
    const ArenaRun run = RunMixed(&PlaysOnItsNotification, WavPath("SoundEmitterTriggers.wav"));
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Columns: behind wall (4), enable (2), disable (3), enter (6), focus (7), focus lost (8).
    const std::vector<std::string> expected = {
        "0 asleep 0 0 0 0 0 0",
        "2 enabled 1 1 0 0 0 0",
        "4 entered and focus 1 1 0 1 1 1",
        "13 replayed: enter went on 1, focus started over 1",
        "45 disabled 1 0 1 0 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

void GlidesBehindTheWall(GameArena& arena)
{
    GameObject* holder = EmitterHolder();
    holder->SetActive(true);
    SoundEmitter* hum = Emitter(holder, "Emitter Behind Wall");
    std::string texts;
    for (int32_t i = 0; hum->parameterTexts != nullptr && i < hum->parameterTexts->GetLength(); ++i)
        texts += Utf8((*hum->parameterTexts)[i]);
    Trace("parameters: %s, occlusion %d", texts.c_str(), hum->occlusionEnabled);
    arena.StepFrames(60);
    float kept = -1.0f;
    hum->occlusionParameter->getValue(kept);
    Trace("behind the wall: %.4f (event %.4f)", static_cast<double>(hum->occlusionValue), static_cast<double>(kept));
    // In the open the line is clear: back toward 0.
    hum->get_transform()->set_position(Vector3(0, 1, 5));
    arena.StepFrames(30);
    Trace("in the open: %.4f", static_cast<double>(hum->occlusionValue));
}

TEST_F(SoundEmitterArenaTest, TheOccludedParameterGlidesTowardItsValueAndBack)
{
    const ArenaRun run = RunMixed(&GlidesBehindTheWall, WavPath("SoundEmitterGlide.wav"));
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.15 x (1 - (1 - 4/60)^60), then that x (1 - 4/60)^30.
    const std::vector<std::string> expected = {
        "0 parameters: Occlusion (0 to 1), occlusion 1",
        "60 behind the wall: 0.1476 (event 0.1476)",
        "90 in the open: 0.0186",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void FinishesDestroysAndFails(GameArena& arena)
{
    GameObject* holder = EmitterHolder();
    holder->SetActive(true);
    arena.StepFrames(40);
    // The enable chime ended, but only the once-routine makes an emitter finish.
    SoundEmitter* chime = Emitter(holder, "Emitter On Enable");
    Trace("ended chime: state %d, finished %d", chime->GetPlaybackState(), chime->IsFinished());
    SoundEmitter* delayed = Emitter(holder, "Emitter On Focus Lost");
    delayed->PlayDelayedOnce();
    arena.StepFrames(20);
    Trace("once, within its 0.5 s delay: playing %d, finished %d", delayed->IsPlaying(), delayed->IsFinished());
    arena.StepFrames(20);
    Trace("once, sounding: playing %d, finished %d", delayed->IsPlaying(), delayed->IsFinished());
    arena.StepFrames(30);
    Trace("once, ended: finished %d", delayed->IsFinished());

    // Destroyed while playing: stopped at once and freed.
    SoundEmitter* hum = Emitter(holder, "Emitter Behind Wall");
    s_Kept = hum->instance;
    NuvraEngine::Object::Destroy(hum->get_gameObject());
    arena.StepFrames(2);
    Trace("destroyed: instance valid %d", s_Kept->isValid());
    // During quit the kit's shutdown has the instance: it plays on.
    SoundEmitter* focus = Emitter(holder, "Emitter On Focus");
    focus->Play();
    arena.StepFrames(2);
    s_Kept = focus->instance;
    SoundEmitter::quitting = true;
    NuvraEngine::Object::Destroy(focus->get_gameObject());
    arena.StepFrames(2);
    int32_t state = -1;
    s_Kept->getPlaybackState(state);
    Trace("destroyed during quit: instance valid %d, state %d", s_Kept->isValid(), state);
    SoundEmitter::quitting = false;

    // No event at all: the wake-up logs and stops; every later play finds nothing.
    Nuvra::LogCapture log;
    GameObject* bare = GameObject::New(NewString("Bare Emitter"));
    SoundEmitter* none = bare->AddComponent<SoundEmitter>();
    none->Play();
    none->PlayDelayed();
    arena.StepFrames(2);
    int lines = 0, nullReferences = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
    {
        lines += entry.m_Message.find("neither an event asset nor an event path") != std::string::npos;
        nullReferences += entry.m_Message.find("NullReferenceException") != std::string::npos;
    }
    Trace("bare: %d error lines, %d null references, instance %d, state %d", lines, nullReferences,
          none->instance != nullptr, none->GetPlaybackState());
}

TEST_F(SoundEmitterArenaTest, OnlyTheOnceRoutineFinishesAndADestroyedEmitterStopsItsEvent)
{
    const ArenaRun run = RunMixed(&FinishesDestroysAndFails, WavPath("SoundEmitterFinish.wav"));
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "40 ended chime: state 2, finished 0",
        "60 once, within its 0.5 s delay: playing 0, finished 0",
        "80 once, sounding: playing 1, finished 0",
        "110 once, ended: finished 1",
        "112 destroyed: instance valid 0",
        "116 destroyed during quit: instance valid 1, state 0",
        // The wake-up's line, then one for each of the two plays.
        "118 bare: 3 error lines, 1 null references, instance 0, state 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The design events the client holds, in the order given.
std::string DesignEvents()
{
    std::string ids;
    const AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
    for (const ItemList* list : {&queue.retryList, &queue.sendList, &queue.holdList})
        for (const Item& item : *list)
            if (item.category == AnalyticsCategory::Design && item.Parameters != nullptr)
                if (const AnalyticsValue* id = item.Parameters->Find(AnalyticsParameterKeys::Get(AnalyticsParameterKeys::kEventId)))
                    ids += (ids.empty() ? "" : ", ") + id->ToText();
    return ids.empty() ? "none" : ids;
}

void ArenaWithBannerAndEmitters(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::PlayerPrefs::DeleteAll();
    auto settings = std::make_shared<AnalyticsSettings>();
    settings->bannerEventTriggers = {{0, "boss:down"}};
    AnalyticsSdk::set_Settings(settings);
    AdBannerManager::launchCounted = false;
    AdBannerManager* banners = GameObject::New(NewString("Ad Banners"))->AddComponent<AdBannerManager>();
    GameObject* holder = EmitterHolder();
    holder->SetActive(true);
    SoundEmitter* hum = Emitter(holder, "Emitter Behind Wall");
    SoundEmitter* focus = Emitter(holder, "Emitter On Focus");
    // The local ad service answers the banner's request a few frames on.
    arena.StepFrames(5);
    AdBannerManager::Arm();
    AnalyticsSdk::NotifyEvent(2, 0, "boss:down");
    Trace("boss:down: banner showing %d, reason %s; design events: %s", banners->showing,
          Utf8(banners->reason).c_str(), DesignEvents().c_str());
    arena.StepFrames(115);
    Trace("hum behind the wall: occlusion %.3f", static_cast<double>(hum->occlusionValue));
    hum->get_transform()->set_position(Vector3(0, 1, 5));
    arena.StepFrames(60);
    Trace("hum in the open: occlusion %.3f", static_cast<double>(hum->occlusionValue));
    focus->OnApplicationFocus(true);
    arena.StepFrames(60);
    hum->Stop();
    arena.StepFrames(400);
    Trace("banner showing %d", banners->showing);
}

TEST_F(SoundEmitterArenaTest, TheArenaShowsTheBannerOnAnEventWhileItsEmittersSound)
{
    const std::string wav = WavPath("SoundEmitterArena.wav");
    const ArenaRun run = RunMixed(&ArenaWithBannerAndEmitters, wav);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "5 boss:down: banner showing 1, reason event:boss:down; design events: ads:banner:shown:event:boss:down",
        "120 hum behind the wall: occlusion 0.150",
        "180 hum in the open: occlusion 0.002",
        "640 banner showing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);

    // The enable chime and the hum open the mix; the hum behind the wall
    // sinks to a quarter, rises again in the open, the focus chime sounds
    // over it, and after the hum's stop the arena is quiet.
    const float chimeAndHum = Loudness(wav, 0.05, 0.25).m_Peak;
    const float occluded = Loudness(wav, 1.4, 1.9).m_Peak;
    const float open = Loudness(wav, 2.7, 2.95).m_Peak;
    const float focusChime = Loudness(wav, 3.05, 3.25).m_Peak;
    const WavLoudness quiet = Loudness(wav, 4.5, 10.0);
    EXPECT_GT(open, 0.2f);
    EXPECT_LT(occluded, 0.4f * open) << "occluded " << occluded << ", open " << open;
    EXPECT_GT(occluded, 0.1f * open);
    EXPECT_GT(chimeAndHum, 1.4f * open);
    EXPECT_GT(focusChime, 1.4f * open);
    EXPECT_EQ(quiet.m_Peak, 0.0f);
    EXPECT_NEAR(quiet.m_Seconds, 640.0 / 60.0, 0.2);
}
} // namespace
} // namespace Game::Testing
