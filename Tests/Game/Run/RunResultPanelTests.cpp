// The run result panel in the running arena: what it shows for the goal's
// two conditions, the flight with its arrival trigger in unscaled time,
// the replay, and the offset by the screen's aspect ratio.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/RunResultPanel.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Runs result panels through scripted scenarios and compares their traces with exact expected
// lines. A scenario sets up fake services, puts the goal counter, flags or aspect in place, starts
// or calls a panel, steps the arena frame by frame and traces what it sees. Its test passes the
// function to Run, then checks the exit code before the trace, since a failed run has no trace
// worth comparing. Each expected line opens with the number of frames stepped so far, so adding or
// removing a StepFrames call shifts every later line of that scenario.
const Color kMet(0.0f, 1.0f, 0.0f, 1.0f);
const Color kUnmet(1.0f, 0.0f, 0.0f, 1.0f);

// The child is created active and keeps its own active flag even under an inactive parent, so the
// scenarios can read that flag to see what the panel switched.
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// The object is parented before the label is added, so under MakePanel's inactive root the label
// never sits on an active object during set-up.
UILabel* Label(GameObject* parent, const char* name)
{
    return Child(parent, name)->AddComponent<UILabel>();
}

// A panel as the prefab lays it out, inactive so that its Start waits for
// the test's set-up; its flight from the origin to (10, 0, 0) over 0.5 s.
RunResultPanel* MakePanel()
{
    GameObject* root = GameObject::New(NewString("Results"));
    root->SetActive(false);
    RunResultPanel* panel = root->AddComponent<RunResultPanel>();
    panel->goalLabel = Label(root, "Goal");
    panel->goalConditionLabel = Label(root, "Goal Condition");
    panel->rebuildConditionLabel = Label(root, "Rebuild Condition");
    panel->countLabel = Label(root, "Count");
    panel->resourceLabel = Label(root, "Resource");
    panel->layoutGroup = Label(root, "Layout");
    // Both colours differ from a label's initial one, which lets a trace tell a label the panel
    // coloured from one it left alone.
    panel->metColour = kMet;
    panel->unmetColour = kUnmet;
    panel->rebuildMarkA = Child(root, "Mark A");
    panel->rebuildMarkB = Child(root, "Mark B");
    panel->rewardObject = Child(root, "Reward");
    panel->conditionsObject = Child(root, "Conditions");
    panel->animator = Child(root, "Animated")->AddComponent<NuvraEngine::Animator>();
    panel->flyingObject = Child(root, "Flying");
    // The start point is never moved, so it stays at the origin and the object's x reads directly
    // as progress: x 5 is half of the flight.
    panel->flightStart = Child(root, "Start")->get_transform();
    GameObject* end = Child(root, "End");
    end->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    panel->flightEnd = end->get_transform();
    panel->flightDuration = 0.5f;
    // Offsets in order for wide, medium and narrow screens. Three distinct values make the chosen
    // entry readable from the panel's x.
    panel->aspectOffsets = {-120, 0, 80};
    return panel;
}

// Any colour that is neither of the two constants comes out as "plain", which the reward case
// relies on to show untouched labels.
const char* ColourName(Color colour)
{
    if (colour == kMet)
        return "met";
    if (colour == kUnmet)
        return "unmet";
    return "plain";
}

// One state of the goal: progress, the amount needed, and whether a room was rebuilt. The reward
// needs m_Count to reach m_Target and m_Rebuilt to be false.
struct GoalCase
{
    int32_t m_Count;
    int32_t m_Target;
    bool m_Rebuilt;
};

void ShowsTheGoal(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({RunResultPanel::kArrivalTrigger});
    MakeCore({.m_FlowController = true});
    fakes.m_Run.m_Resources[5] = 42;
    // The registry and its achievement manager wake in the first frame.
    arena.StepFrames(1);
    CounterRecord* counter = EntityRegistry::get_Instance()->get_AchievementManager()->get_GoalCounter();
    // The cases cover the four combinations of goal reached and room rebuilt. The count of 6
    // against 5 also shows that overshooting counts as complete and is displayed uncapped.
    const GoalCase cases[] = {{3, 5, false}, {5, 5, true}, {6, 5, false}, {2, 5, true}};
    for (const GoalCase& goal : cases)
    {
        counter->count = goal.m_Count;
        counter->target = goal.m_Target;
        GameFlowController::set_RoomRebuilt(goal.m_Rebuilt);
        // A new panel for each case keeps colours, marks and active flags of the previous case out
        // of the trace.
        RunResultPanel* panel = MakePanel();
        // Activation comes last because the panel fills itself when it starts; counter values
        // written later would miss that.
        panel->get_gameObject()->SetActive(true);
        arena.StepFrames(1);
        Trace("%d of %d%s: texts %s %s %s %s; reward %d, conditions %d; goal %s, rebuild %s; marks %d %d",
              goal.m_Count, goal.m_Target, goal.m_Rebuilt ? " rebuilt" : "", Utf8(panel->countLabel->get_text()).c_str(),
              Utf8(panel->resourceLabel->get_text()).c_str(), Utf8(panel->goalLabel->get_text()).c_str(),
              Utf8(panel->goalConditionLabel->get_text()).c_str(), panel->rewardObject->get_activeSelf(),
              panel->conditionsObject->get_activeSelf(), ColourName(panel->goalConditionLabel->get_color()),
              ColourName(panel->rebuildConditionLabel->get_color()), panel->rebuildMarkA->get_activeSelf(),
              panel->rebuildMarkB->get_activeSelf());
        NuvraEngine::Object::Destroy(panel->get_gameObject());
    }
    // The sound and music calls are gathered over the whole loop, so the expected line holds one
    // pair for each of the four panels, whatever the outcome shown.
    std::string calls;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        calls += call + "; ";
    Trace("audio: %s", calls.c_str());
    // The flag is set through a static call and the last case left it true, so it is put back for
    // whatever runs next.
    GameFlowController::set_RoomRebuilt(false);
}

TEST_F(CoreArenaTest, RunResultPanelShowsTheRewardOnlyWhenTheGoalIsCompleteWithoutARebuild)
{
    const ArenaRun run = Run(&ShowsTheGoal);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 3 of 5: texts 3 42 5 5; reward 0, conditions 1; goal unmet, rebuild met; marks 1 1",
        // Complete, but a room was rebuilt: the conditions show, one met.
        "3 5 of 5 rebuilt: texts 5 42 5 5; reward 0, conditions 1; goal met, rebuild unmet; marks 0 0",
        // The reward leaves the conditions' colours and marks alone.
        "4 6 of 5: texts 6 42 5 5; reward 1, conditions 0; goal plain, rebuild plain; marks 1 1",
        "5 2 of 5 rebuilt: texts 2 42 5 5; reward 0, conditions 1; goal unmet, rebuild unmet; marks 0 0",
        "5 audio: result sound 0; music 11; result sound 0; music 11; result sound 0; music 11; result sound 0; "
        "music 11; ",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// One timing of the flight. m_TriggerLead is how many seconds before landing the arrival trigger
// is due, and m_TimeScale is the engine's time scale while flying.
struct FlightCase
{
    const char* m_Name;
    float m_TriggerLead;
    float m_TimeScale;
};

// Each frame of a flight: where the object is and the triggers so far.
void Flies(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({RunResultPanel::kArrivalTrigger, RunResultPanel::kReplayTrigger});
    MakeCore({.m_FlowController = true});
    const FlightCase cases[] = {
        {"lead 0", 0.0f, 1.0f},
        {"lead equal to the duration", 0.5f, 1.0f},
        {"lead 0.1, paused", 0.1f, 0.0f},
    };
    for (const FlightCase& flight : cases)
    {
        // Clearing the recorder restarts its list of calls, which is why seen can begin at 0 again
        // for each flight.
        recorded.Clear();
        NuvraEngine::Time::set_timeScale(flight.m_TimeScale);
        RunResultPanel* panel = MakePanel();
        // The lead has to be in place before activation, as the flight starts with the panel.
        panel->triggerLead = flight.m_TriggerLead;
        panel->get_gameObject()->SetActive(true);
        size_t seen = 0;
        std::string arrivals;
        float x = -1.0f;
        // One frame to parent the object and 30 to move it make 31. The three spare frames would
        // expose a second trigger or a drift past the end point.
        for (int frame = 1; frame <= 34; ++frame)
        {
            arena.StepFrames(1);
            x = panel->flyingObject->get_transform()->get_position().x;
            const std::vector<std::string> calls = recorded.Calls();
            // Only calls added since the previous frame are read, so each trigger is stamped with
            // the frame in which it first appeared.
            for (; seen < calls.size(); ++seen)
                arrivals += " " + calls[seen] + " at frame " + std::to_string(frame);
        }
        Trace("%s: parent %s, x %g,%s", flight.m_Name,
              Utf8(panel->flyingObject->get_transform()->get_parent()->get_gameObject()->get_name()).c_str(),
              static_cast<double>(x), arrivals.c_str());
        NuvraEngine::Object::Destroy(panel->get_gameObject());
    }

    // A replay mid-flight starts over from the start point with its own
    // trigger; the stopped flight never arrives.
    NuvraEngine::Time::set_timeScale(1.0f);
    // The paused flight's triggers are dropped here, and the time scale was restored just above,
    // so the replay begins from a normal state.
    recorded.Clear();
    RunResultPanel* panel = MakePanel();
    panel->get_gameObject()->SetActive(true);
    // The first of the 16 frames places the object and the other 15 move it, 15/30 of the way,
    // giving x 5.
    arena.StepFrames(16);
    Trace("half way: x %g", static_cast<double>(panel->flyingObject->get_transform()->get_position().x));
    // The request is a flag the panel picks up in its next frame. That frame clears it and puts
    // the object back at x 0, just like the first frame of a flight.
    panel->replayRequested = true;
    arena.StepFrames(1);
    Trace("replayed: x %g, requested %d", static_cast<double>(panel->flyingObject->get_transform()->get_position().x),
          panel->replayRequested);
    // The restart frame has already passed, so 30 of these frames complete the flight and three
    // are spare. A leftover first flight would show up as a second arrival trigger.
    arena.StepFrames(33);
    std::string calls;
    for (const std::string& call : recorded.Calls())
        calls += " " + call;
    Trace("replay landed: x %g,%s", static_cast<double>(panel->flyingObject->get_transform()->get_position().x),
          calls.c_str());
}

TEST_F(CoreArenaTest, RunResultPanelFlightArrivesInUnscaledTimeWithOneArrivalTrigger)
{
    const ArenaRun run = Run(&Flies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The first frame parents the object to the start point; each
        // further one moves it 1/30 of the way.
        "34 lead 0: parent Start, x 10, trigger ResultArrive at frame 31",
        "68 lead equal to the duration: parent Start, x 10, trigger ResultArrive at frame 2",
        // At a time scale of 0: the trigger at 0.8 of the way, the landing
        // as without the pause.
        "102 lead 0.1, paused: parent Start, x 10, trigger ResultArrive at frame 26",
        "118 half way: x 5",
        "119 replayed: x 0, requested 0",
        "152 replay landed: x 10, trigger ResultReplay trigger ResultArrive",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The panel stays inactive and the method is called directly, so the offset is tested without a
// start or a flight. No frame is stepped before the traces, hence their frame number 0.
void PlacesByAspect(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({});
    MakeCore({.m_FlowController = true});
    RunResultPanel* panel = MakePanel();
    // The nearest floats beyond each bound leave the medium range.
    for (const float aspect : {1.8f, std::nextafter(1.7f, 2.0f), 1.7f, 1.5f, 1.4f, std::nextafter(1.4f, 0.0f), 1.0f})
    {
        fakes.m_Ui.m_LayoutAspect = aspect;
        // The offset replaces the x position instead of adding to it: two wide aspects in a row
        // both give -120, not -240.
        panel->ApplyAspectOffset();
        const Vector3 place = panel->get_transform()->get_localPosition();
        // Seven decimals are needed to tell 1.7000002 from 1.7000000; with fewer, the neighbouring
        // floats would print alike.
        Trace("aspect %.7f: %g %g %g", static_cast<double>(aspect), static_cast<double>(place.x),
              static_cast<double>(place.y), static_cast<double>(place.z));
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RunResultPanelAspectBoundsBothTakeTheMediumOffset)
{
    const ArenaRun run = Run(&PlacesByAspect);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 aspect 1.8000000: -120 0 0", "0 aspect 1.7000002: -120 0 0", "0 aspect 1.7000000: 0 0 0",
        "0 aspect 1.5000000: 0 0 0",    "0 aspect 1.4000000: 0 0 0",    "0 aspect 1.3999999: 80 0 0",
        "0 aspect 1.0000000: 80 0 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// The game's results panel prefab, opened in the game's main scene.
class RunResultPanelContentTest : public GameContentArenaTest<RunResultPanelContentTest>
{
public:
    static constexpr const char* kBundleName = "results-main";
};

// Does the same checks on the real prefab, whose references and numbers come from the content and
// not from MakePanel. The rebuilt flag is not set here, so the expected reward depends on it being
// false.
void OpensThePrefab(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Run.m_Resources[5] = 7;
    arena.StepFrames(1);
    CounterRecord* counter = EntityRegistry::get_Instance()->get_AchievementManager()->get_GoalCounter();
    counter->count = 4;
    counter->target = 4;
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Prefabs/Panel_Results"));
    // A failed load leaves a readable trace line that fails the comparison, in place of a crash on
    // a null prefab.
    if (prefab == nullptr)
    {
        Trace("no prefab");
        return;
    }
    auto* made = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    RunResultPanel* panel = made->GetComponent<RunResultPanel>();
    arena.StepFrames(1);
    Trace("texts %s %s %s; reward %d, conditions %d", Utf8(panel->countLabel->get_text()).c_str(),
          Utf8(panel->resourceLabel->get_text()).c_str(), Utf8(panel->goalLabel->get_text()).c_str(),
          panel->rewardObject->get_activeSelf(), panel->conditionsObject->get_activeSelf());
    // The prefab's 0.6 s flight ends within 40 frames, at the end point.
    arena.StepFrames(40);
    // Both positions are read from the scene after landing, so the check holds wherever the prefab
    // puts its end point.
    const Vector3 landed = panel->flyingObject->get_transform()->get_position();
    const Vector3 end = panel->flightEnd->get_transform()->get_position();
    Trace("landed %d; audio %zu calls", landed == end, fakes.m_Presentation.m_Calls.size());
    // Sent by name, so this also needs the method to be reachable under that exact name. The first
    // call uses the fake's initial aspect; only the result of the second, at the lower bound of
    // the medium range, is traced.
    made->SendMessage(NewString("ApplyAspectOffset"));
    fakes.m_Ui.m_LayoutAspect = 1.4f;
    made->SendMessage(NewString("ApplyAspectOffset"));
    Trace("medium offset %g", static_cast<double>(made->get_transform()->get_localPosition().x));
}

TEST_F(RunResultPanelContentTest, TheGamesResultsPanelFillsAndFliesWithoutErrors)
{
    const ArenaRun run = Run(&OpensThePrefab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 texts 4 7 4; reward 1, conditions 0",
        "42 landed 1; audio 3 calls",
        "42 medium offset -40",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
