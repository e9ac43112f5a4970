// The client's runtime monitors in the running engine: the log capture's
// filter, limit and cleaning, the low-rate and average frame-rate events,
// a second behaviour removed, a frame-rate monitor in a scene without the
// behaviour; the feedback form's sending, and the GUI lines' clipping.
#include "Game/Analytics/Client/AnalyticsMonitors.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Analytics/Client/FeedbackWindow.h"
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

void Feedback(GameArena&)
{
    AnalyticsTestPlatform platform;
    platform.playing = false;
    NuvraEngine::GameObject* host = NuvraEngine::GameObject::New(S("Analytics"));
    FeedbackWindow* window = host->AddComponent<FeedbackWindow>();
    AnalyticsBehaviour* behaviour = host->AddComponent<AnalyticsBehaviour>();
    behaviour->sendStartContext = false;
    behaviour->captureErrors = false;
    behaviour->showFeedbackButton = true;
    behaviour->allowScreenshot = true;
    behaviour->Start();
    window->Start();
    // The arena's screen is 1334 x 750.
    Trace("switches: button %d screenshot %d; form at %.0f,%.0f %.0fx%.0f, chooser at %.0f,%.0f",
          window->showButton, window->allowScreenshot, window->firstFormRect.m_XMin, window->firstFormRect.m_YMin,
          window->firstFormRect.m_Width, window->firstFormRect.m_Height, window->chooserRect.m_XMin,
          window->chooserRect.m_YMin);
    Queued(AnalyticsCategory::Error);

    // An empty subject sends nothing and keeps the form.
    window->state = 2;
    window->description = S("the door\t \"sticks\"");
    bool refused = window->Send();
    Trace("empty subject: sent %d, state %d,%s", refused, window->state, Queued(AnalyticsCategory::Error).c_str());
    window->subject = S("Door");
    window->description = S("");
    refused = window->Send();
    Trace("empty description: sent %d, state %d,%s", refused, window->state,
          Queued(AnalyticsCategory::Error).c_str());
    // Both given: one Info event with the texts as typed, and the form
    // cleared and closed.
    window->description = S("it sticks\tat \"night\"");
    const bool sent = window->Send();
    Trace("sent %d, state %d, subject '%s',%s", sent, window->state,
          Nuvra::Vorpex::StringToUtf8(window->subject).c_str(), Queued(AnalyticsCategory::Error).c_str());

    // The game's request: the second form, its own prefix, a screenshot
    // asked for; cancelling clears the request.
    window->OpenSecondForm();
    window->takeScreenshot = false;
    window->subject = S("Pace");
    window->description = S("fine");
    Trace("requested: state %d, message %s", window->state, window->Message().c_str());
    window->ClearAndClose();
    window->state = 3;
    Trace("asked by the player: message %s", window->Message().c_str());
}

class AnalyticsMonitorTests : public CoreArenaTest
{
};

TEST_F(AnalyticsMonitorTests, TheFeedbackFormSendsOnlyWithBothTextsAndClosesAfterwards)
{
    const ArenaRun run = Run(&Feedback);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 switches: button 1 screenshot 1; form at 467,205 400x340, chooser at 467,300",
        "0 empty subject: sent 0, state 2,",
        "0 empty description: sent 0, state 2,",
        "0 sent 1, state 0, subject '', [Info Problem report: Door -- it sticks\tat \"night\"]",
        "0 requested: state 3, message Requested feedback: Pace -- fine",
        "0 asked by the player: message Suggestion:  -- ",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Lines clipped to a 100 x 50 group: outside, inside, crossing one or two
// borders, along a border, and a point.
TEST(GuiLinesClip, SegmentsAreCutAtTheGroupBorderOrRejected)
{
    struct Case
    {
        float x1, y1, x2, y2;
        bool kept;
        float cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {120, 10, 150, 40, false, 0, 0, 0, 0},   // right of it
        {-20, -5, -1, 60, false, 0, 0, 0, 0},    // left of it, spanning its height
        {10, 10, 90, 40, true, 10, 10, 90, 40},  // inside
        {50, 25, 150, 25, true, 50, 25, 100, 25}, // out through the right
        {-50, 25, 150, 25, true, 0, 25, 100, 25}, // across both sides
        {50, -25, 50, 75, true, 50, 0, 50, 50},  // across top and bottom
        {0, 0, 100, 0, true, 0, 0, 100, 0},      // along the top border
        {30, 30, 30, 30, true, 30, 30, 30, 30},  // a point inside
        {30, 60, 30, 60, false, 0, 0, 0, 0},     // a point below
    };
    const NuvraEngine::Rect group(0, 0, 100, 50);
    for (const Case& c : cases)
    {
        NuvraEngine::Vector2 from(c.x1, c.y1);
        NuvraEngine::Vector2 to(c.x2, c.y2);
        const bool kept = GuiLines::ClipSegment(from, to, group);
        EXPECT_EQ(kept, c.kept) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        if (kept && c.kept)
        {
            EXPECT_FLOAT_EQ(from.x, c.cx1);
            EXPECT_FLOAT_EQ(from.y, c.cy1);
            EXPECT_FLOAT_EQ(to.x, c.cx2);
            EXPECT_FLOAT_EQ(to.y, c.cy2);
        }
    }
}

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
