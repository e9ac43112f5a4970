// The ad banner manager in the running arena: arming by call only with the defaults,
// by the second launch with launch arming, a launch counted once per
// process, a second manager removing itself, a trigger of the second event
// class answering only that class, the client's hook put back when the
// manager goes, play time that arms across a restart, and, with the
// arena's local ad service filling, a shown banner that blocks further shows for its ten
// seconds.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/World/Analytics/AdBannerManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/DeviceServices.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"


#include <memory>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class AdBannerManagerTest : public CoreArenaTest
{
};

std::string Text(System::String* text) { return text == nullptr ? "<none>" : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// A fresh process as far as the manager can tell: no manager, no launch counted.
AdBannerManager* Launch(const std::shared_ptr<AnalyticsSettings>& settings)
{
    AnalyticsSdk::set_Settings(settings);
    AdBannerManager::launchCounted = false;
    GameObject* object = GameObject::New(NewString("Ad Banners"));
    return object->AddComponent<AdBannerManager>();
}

void Quit(GameArena& arena, AdBannerManager* manager)
{
    NuvraEngine::Object::Destroy(manager->get_gameObject());
    arena.StepFrames(1);
}

void TraceState(const char* what, AdBannerManager* manager)
{
    Trace("%s: armed %d, launches %d, reason %s, saved %d", what, manager->armed, manager->launchCount,
          Text(manager->reason).c_str(),
          NuvraEngine::PlayerPrefs::GetInt(NewString(AdBannerManager::kLaunchCountKey), -1));
}

void ArmsByCallAndByLaunches(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::PlayerPrefs::DeleteAll();
    // The defaults: only a call arms, and arming shows nothing.
    AdBannerManager* manager = Launch(std::make_shared<AnalyticsSettings>());
    arena.StepFrames(1);
    TraceState("defaults started", manager);
    AdBannerManager::ArmIfAllowed();
    TraceState("defaults called", manager);
    Quit(arena, manager);

    auto settings = std::make_shared<AnalyticsSettings>();
    settings->bannerArmByLaunches = true;
    // Banners off: every request records its reason and none shows, so no
    // shown banner blocks the later ones.
    settings->bannersEnabled = false;
    settings->bannerEventTriggers = {{1, "shop:open"}, {0, "run:won"}};
    manager = Launch(settings);
    TraceState("first launch", manager);
    Quit(arena, manager);

    manager = Launch(settings);
    TraceState("second launch woke", manager);
    arena.StepFrames(1);
    TraceState("second launch started", manager);
    manager->OnApplicationFocus(true);
    TraceState("focus again", manager);

    // A second manager gives way to the first.
    GameObject* second = GameObject::New(NewString("Second Ad Banners"));
    second->AddComponent<AdBannerManager>();
    arena.StepFrames(1);
    Trace("second manager: %s, instance kept %d", NuvraEngine::Object::op_Implicit(second) ? "kept" : "removed",
          AdBannerManager::instance == manager);

    // Through the client's hook: class 1's trigger ignores a design event
    // of the same name and answers the second class.
    AnalyticsSdk::NotifyEvent(2, 0, "shop:open");
    TraceState("design shop:open", manager);
    AnalyticsSdk::NotifyEvent(2, 1, "shop:open");
    TraceState("second class shop:open", manager);
    AdBannerManager::Notify(2, 0, NewString("run:won"));
    TraceState("design run:won", manager);
    Quit(arena, manager);
    Trace("hook after quit: %s", AnalyticsSdk::SetEventHook(nullptr) == nullptr ? "none" : "left installed");
}

TEST_F(AdBannerManagerTest, ArmsByCallOrBySecondLaunchAndTriggersAnswerTheirEventClassOnly)
{
    const ArenaRun run = Run(&ArmsByCallAndByLaunches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "defaults started: armed 0, launches 0, reason <none>, saved -1",
        "defaults called: armed 1, launches 0, reason <none>, saved -1",
        "first launch: armed 0, launches 1, reason <none>, saved 1",
        "second launch woke: armed 1, launches 2, reason <none>, saved 2",
        "second launch started: armed 1, launches 2, reason start, saved 2",
        "focus again: armed 1, launches 2, reason start, saved 2",
        "second manager: removed, instance kept 1",
        "design shop:open: armed 1, launches 2, reason start, saved 2",
        "second class shop:open: armed 1, launches 2, reason event:shop:open, saved 2",
        "design run:won: armed 1, launches 2, reason event:run:won, saved 2",
        "hook after quit: none",
    };
    std::vector<std::string> trace;
    for (const std::string& line : run.m_Trace)
        trace.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

void ArmsByPlayTimeAcrossARestart(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::PlayerPrefs::DeleteAll();
    auto settings = std::make_shared<AnalyticsSettings>();
    settings->bannerArmByPlayTime = true;
    AdBannerManager* manager = Launch(settings);
    // 200 s of frames of 0.1 s, saved when the application comes back.
    arena.StepFramesOf(2000, 0.1);
    manager->OnApplicationFocus(true);
    Trace("first run: armed %d, saved %.0f", manager->armed,
          NuvraEngine::PlayerPrefs::GetFloat(NewString(AdBannerManager::kPlayTimeKey), -1.0f));
    Quit(arena, manager);

    manager = Launch(settings);
    arena.StepFramesOf(990, 0.1);
    Trace("second run at 299 s: armed %d", manager->armed);
    arena.StepFramesOf(20, 0.1);
    Trace("second run past 300 s: armed %d", manager->armed);
}

TEST_F(AdBannerManagerTest, PlayTimeArmsAtThreeHundredSecondsAcrossARestart)
{
    const ArenaRun run = Run(&ArmsByPlayTimeAcrossARestart);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> trace;
    for (const std::string& line : run.m_Trace)
        trace.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "first run: armed 0, saved 200",
        "second run at 299 s: armed 0",
        "second run past 300 s: armed 1",
    };
    EXPECT_EQ(trace, expected);
}

void ShowsForTenSeconds(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::PlayerPrefs::DeleteAll();
    auto settings = std::make_shared<AnalyticsSettings>();
    settings->bannerEventTriggers = {{0, "boss:down"}, {0, "boss:fled"}};
    AdBannerManager* manager = Launch(settings);
    // The arena's local ad service fills: it answers the banner's request
    // with an ad on a later turn.
    arena.StepFrames(5);
    Trace("before arming: loaded %d", manager->banner != nullptr && manager->banner->get_loaded());
    AdBannerManager::Notify(2, 0, NewString("boss:down"));
    Trace("unarmed trigger: showing %d", manager->showing);
    AdBannerManager::Arm();
    AnalyticsSdk::NotifyEvent(2, 0, "boss:down");
    Trace("trigger: showing %d, reason %s", manager->showing, Text(manager->reason).c_str());
    // Two more triggers during the show: neither is even asked for.
    AnalyticsSdk::NotifyEvent(2, 0, "boss:fled");
    AdBannerManager::Notify(2, 0, NewString("boss:fled"));
    arena.StepFrames(9 * 60);
    Trace("after 9 s: showing %d, reason %s", manager->showing, Text(manager->reason).c_str());
    arena.StepFrames(2 * 60);
    Trace("after 11 s: showing %d", manager->showing);
    AdBannerManager::Notify(2, 0, NewString("boss:fled"));
    Trace("trigger again: showing %d, reason %s", manager->showing, Text(manager->reason).c_str());
}

TEST_F(AdBannerManagerTest, AShownBannerBlocksFurtherShowsForItsTenSeconds)
{
    const ArenaRun run = Run(&ShowsForTenSeconds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> trace;
    for (const std::string& line : run.m_Trace)
        trace.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "before arming: loaded 1",
        "unarmed trigger: showing 0",
        "trigger: showing 1, reason event:boss:down",
        "after 9 s: showing 1, reason event:boss:down",
        "after 11 s: showing 0",
        "trigger again: showing 1, reason event:boss:fled",
    };
    EXPECT_EQ(trace, expected);
}
} // namespace
} // namespace Game::Testing
