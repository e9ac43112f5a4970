// The client's runtime monitors in the running engine: the log capture's
// filter, limit and cleaning, the low-rate and average frame-rate events,
// a second behaviour removed, and a frame-rate monitor in a scene without
// the behaviour.
#include "Game/Analytics/Client/AnalyticsMonitors.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Keys = AnalyticsParameterKeys;

System::String* S(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}

// The queued events of one category since the last call, as "id=value" or
// "severity message", taken off the queue.
std::string Queued(AnalyticsCategory category)
{
    std::string line;
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
    for (ItemList* list : {&queue.holdList, &queue.sendList})
    {
        ItemList kept;
        for (const Item& item : *list)
        {
            if (item.category != category)
            {
                kept.push_back(item);
                continue;
            }
            auto text = [&](int key)
            {
                const AnalyticsValue* value = item.Parameters->Find(Keys::Get(key));
                return value != nullptr ? value->ToText() : std::string("-");
            };
            line += category == AnalyticsCategory::Design
                        ? " " + text(Keys::kEventId) + "=" + text(Keys::kValue)
                        : " [" + text(Keys::kSeverity) + " " + text(Keys::kMessage) + "]";
        }
        *list = kept;
    }
    return line;
}

void Monitors(GameArena&)
{
    AnalyticsTestPlatform platform;
    platform.playing = false;

    // Without a behaviour the frame-rate monitor reports nothing, warning once.
    FrameRateMonitor* lonely = NuvraEngine::GameObject::New(S("Lonely"))->AddComponent<FrameRateMonitor>();
    lonely->ReportLevelTime();
    lonely->CheckLowRate(5.0f);
    Trace("no behaviour:%s", Queued(AnalyticsCategory::Design).c_str());

    NuvraEngine::GameObject* host = NuvraEngine::GameObject::New(S("Analytics"));
    AnalyticsBehaviour* behaviour = host->AddComponent<AnalyticsBehaviour>();
    behaviour->includeStackTrace = false;
    behaviour->sendContextWithErrors = false;
    behaviour->sendStartContext = false;
    behaviour->Start();
    Trace("instance %d", AnalyticsBehaviour::get_Instance() == behaviour ? 1 : 0);
    NuvraEngine::GameObject* second = NuvraEngine::GameObject::New(S("Second"));
    second->AddComponent<AnalyticsBehaviour>();
    // The second one's warning is the first message the capture reports.
    Trace("second: instance still %d,%s", AnalyticsBehaviour::get_Instance() == behaviour ? 1 : 0,
          Queued(AnalyticsCategory::Error).c_str());

    // A plain log is not reported; a warning with a line break and a quote is
    // cleaned (the batch writer escapes the rest); from the eleventh
    // captured message on nothing is.
    NuvraEngine::Debug::Log(S("plain"));
    NuvraEngine::Debug::LogWarning(S("line\nbreak \"quoted\" back\\slash\ttab"));
    Trace("captured:%s", Queued(AnalyticsCategory::Error).c_str());
    for (int i = 2; i <= 11; ++i)
        NuvraEngine::Debug::LogError(S(("error " + std::to_string(i)).c_str()));
    const std::string errors = Queued(AnalyticsCategory::Error);
    Trace("errors 2 to 11: %zu reported, last %s", std::count(errors.begin(), errors.end(), '['),
          errors.substr(errors.rfind('[')).c_str());

    // 25 frames over 1.25 s: a rate of 20, at the threshold.
    FrameRateMonitor* monitor = host->AddComponent<FrameRateMonitor>();
    Queued(AnalyticsCategory::Design);
    monitor->lastCheck = 1.0f;
    monitor->frames = 25;
    monitor->CheckLowRate(2.25f);
    monitor->frames = 26;
    monitor->CheckLowRate(3.5f);
    monitor->frames = 3;
    monitor->CheckLowRate(4.0f);
    Trace("low rate:%s", Queued(AnalyticsCategory::Design).c_str());
    // The average: once per flush, nothing within a second.
    FrameRateMonitor::ResetAverage(10.0f);
    FrameRateMonitor::averageFrames = 120;
    FrameRateMonitor::ReportAverage(12.0f);
    FrameRateMonitor::averageFrames = 5;
    FrameRateMonitor::ReportAverage(12.5f);
    Trace("average:%s", Queued(AnalyticsCategory::Design).c_str());
}

class AnalyticsMonitorTests : public CoreArenaTest
{
};

TEST_F(AnalyticsMonitorTests, CaptureFrameRateAndTheOneBehaviourFollowTheirSwitches)
{
    const ArenaRun run = Run(&Monitors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no behaviour:",
        "0 instance 1",
        "0 second: instance still 1, [Warning Analytics: a second AnalyticsBehaviour in the scene; its "
        "object is "
        "removed.]",
        "0 captured: [Warning line break 'quoted' back\\slash\ttab]",
        "0 errors 2 to 11: 8 reported, last [Error error 9]",
        "0 low rate: client:lowFrameRate=20",
        "0 average: client:averageFrameRate=60",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
