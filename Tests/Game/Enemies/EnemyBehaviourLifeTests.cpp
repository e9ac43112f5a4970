// A behaviour's own life in the running arena: its start test (conditions
// by mode, the time budget), what Begin and End switch on the owner, on
// the other behaviours and on the linked one. The owner's own loop is
// paused throughout, so only the behaviours' calls act.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Conditions/TimerCondition.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Random/RandomTextList.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

CountingCondition* Answering(bool answer)
{
    CountingCondition* condition = NuvraEngine::ScriptableObject::CreateInstance<CountingCondition>();
    condition->answer = answer;
    return condition;
}

std::string Evaluations(ProbeBehaviour* behaviour)
{
    std::string text;
    for (int32_t at = 0; at < behaviour->conditions->GetCount(); ++at)
    {
        auto* counted = static_cast<CountingCondition*>((*behaviour->conditions)[at]);
        text += (at == 0 ? "" : " ") + std::to_string(counted->evaluations);
    }
    return text.empty() ? "none" : text;
}

void StartTest(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();

    struct Case
    {
        int32_t mode;
        std::vector<bool> answers;
    };
    // Each mode with no conditions, with a deciding one in the middle and
    // with none deciding; an unknown mode combines as "all".
    const Case cases[] = {
        {0, {}}, {0, {true, false, true}}, {0, {true, true}},
        {1, {}}, {1, {false, true, false}}, {1, {false, false}},
        {2, {}}, {2, {false, true, false}}, {2, {false, false}},
        {7, {true, false}},
    };
    for (const Case& entry : cases)
    {
        ProbeBehaviour* behaviour = nullptr;
        std::vector<CountingCondition*> assets;
        Spawn("Gated", [&](EnemyCharacter* enemy) {
            behaviour = AddProbe(enemy, "Gated");
            behaviour->conditionMode = entry.mode;
            for (const bool answer : entry.answers)
            {
                assets.push_back(Answering(answer));
                behaviour->conditions->Add(assets.back());
            }
        });
        behaviour->Start();
        bool cloned = true;
        for (size_t at = 0; at < assets.size(); ++at)
        {
            auto* clone = static_cast<CountingCondition*>((*behaviour->conditions)[static_cast<int32_t>(at)]);
            cloned = cloned && clone != assets[at] && clone->inits == 1 && assets[at]->inits == 0;
        }
        std::string answers;
        for (const bool answer : entry.answers)
            answers += answer ? "T" : "F";
        const bool starts = behaviour->CanStart();
        Trace("mode %d [%s]: starts %d, evaluated %s, own clones %d", entry.mode, answers.c_str(), starts,
              Evaluations(behaviour).c_str(), cloned);
    }

    // Before its start-up, and once disabled, nothing is asked at all.
    ProbeBehaviour* early = nullptr;
    Spawn("Early", [&](EnemyCharacter* enemy) {
        early = AddProbe(enemy, "Early");
        early->conditions->Add(Answering(true));
    });
    Trace("before start-up: starts %d, evaluated %d", early->CanStart(),
          static_cast<CountingCondition*>((*early->conditions)[0])->evaluations);
    early->Start();
    early->set_BehaviourEnabled(false);
    Trace("disabled: starts %d, evaluated %s", early->CanStart(), Evaluations(early).c_str());

    // An empty entry in the condition list is left out with a warning
    // rather than cloned.
    ProbeBehaviour* gapped = nullptr;
    Spawn("Gapped", [&](EnemyCharacter* enemy) {
        gapped = AddProbe(enemy, "Gapped");
        gapped->conditions->Add(nullptr);
        gapped->conditions->Add(Answering(true));
    });
    {
        Nuvra::LogCapture log;
        gapped->Start();
        int warnings = 0;
        for (const Nuvra::LogCapture::Entry& entry : log.Entries())
            warnings += entry.m_LogType == Nuvra::kLogTypeWarning ? 1 : 0;
        Trace("empty entry: conditions %d, warnings %d, starts %d", gapped->conditions->GetCount(), warnings,
              gapped->CanStart());
    }

    // A budget: the first start test arms it and fails; then it passes.
    // Without any budget set, nothing is armed.
    ProbeBehaviour* budgeted = nullptr;
    ProbeBehaviour* unset = nullptr;
    Spawn("Budgeted", [&](EnemyCharacter* enemy) {
        budgeted = AddProbe(enemy, "Budgeted");
        budgeted->useTimeLimit = true;
        budgeted->timeLimit = 3.0f;
        unset = AddProbe(enemy, "Unset");
        unset->useTimeLimit = true;
    });
    budgeted->Start();
    unset->Start();
    const bool first = budgeted->CanStart();
    Trace("budget 3: first %d (left %g), then %d", first, static_cast<double>(budgeted->get_TimeLeft()),
          budgeted->CanStart());
    Trace("budget unset: starts %d, left %g", unset->CanStart(), static_cast<double>(unset->get_TimeLeft()));
    // A drawn budget lands in its range.
    budgeted->randomTimeLimit = true;
    budgeted->timeLimitMin = 1.0f;
    budgeted->timeLimitMax = 2.0f;
    budgeted->RestartTimeLimit();
    Trace("drawn budget in [1, 2]: %d", budgeted->get_TimeLeft() >= 1.0f && budgeted->get_TimeLeft() <= 2.0f);
}

TEST_F(CoreArenaTest, TheStartTestStopsAtTheDecidingConditionInEachModeAndAFirstBudgetArmsAndFails)
{
    const ArenaRun run = Run(&StartTest, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 mode 0 []: starts 1, evaluated none, own clones 1",
        "0 mode 0 [TFT]: starts 0, evaluated 1 1 0, own clones 1",
        "0 mode 0 [TT]: starts 1, evaluated 1 1, own clones 1",
        "0 mode 1 []: starts 1, evaluated none, own clones 1",
        "0 mode 1 [FTF]: starts 1, evaluated 1 1 0, own clones 1",
        "0 mode 1 [FF]: starts 0, evaluated 1 1, own clones 1",
        "0 mode 2 []: starts 1, evaluated none, own clones 1",
        "0 mode 2 [FTF]: starts 0, evaluated 1 1 0, own clones 1",
        "0 mode 2 [FF]: starts 1, evaluated 1 1, own clones 1",
        "0 mode 7 [TF]: starts 0, evaluated 1 1, own clones 1",
        "0 before start-up: starts 0, evaluated 0",
        "0 disabled: starts 0, evaluated 0",
        "0 empty entry: conditions 1, warnings 1, starts 1",
        "0 budget 3: first 0 (left 3), then 1",
        "0 budget unset: starts 1, left 0",
        "0 drawn budget in [1, 2]: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// The budget counts down in owner time while the behaviour is current: the
// probe plays the owner, ticking the current behaviour each frame and
// taking the first of the list that can start.
NuvraEngine::Obj<ProbeBehaviour> s_Budgeted;
NuvraEngine::Obj<ProbeBehaviour> s_Fallback;
NuvraEngine::Obj<ProbeBehaviour> s_Current;

void SelectEachFrame()
{

    ProbeBehaviour* picked = s_Budgeted->CanStart() ? s_Budgeted.Get() : s_Fallback.Get();
    if (picked != s_Current.Get())
        Trace("%s current", Utf8(picked->label).c_str());
    s_Current = picked;
    picked->TickTimeLimit();
}

void BudgetOverTime(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    for (const float factor : {1.0f, 0.5f})
    {
        EnemyCharacter* enemy = Spawn("Timed", [](EnemyCharacter* spawned) {
            s_Budgeted = AddProbe(spawned, "budgeted");
            s_Budgeted->useTimeLimit = true;
            s_Budgeted->timeLimit = 3.0f;
            s_Fallback = AddProbe(spawned, "fallback");
        });
        enemy->timeFactor = factor;
        enemy->behavioursPaused = true;
        arena.StepFrames(1);
        Trace("factor %g", static_cast<double>(factor));
        s_Current = nullptr;
        FrameProbe::s_OnUpdate = &SelectEachFrame;
        arena.StepFrames(factor == 1.0f ? 200 : 380);
        FrameProbe::s_OnUpdate = nullptr;
        enemy->get_gameObject()->SetActive(false);
    }
}

TEST_F(CoreArenaTest, ABudgetedBehaviourGivesWayAfterItsBudgetInOwnerTimeAndComesBackWithAFreshOne)
{
    const ArenaRun run = Run(&BudgetOverTime, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The first test arms the budget (the fallback runs one frame), then the
    // budget lasts 3 s of game time: the players hold the time scale at
    // 0.99, so a frame is 0.0165 s and 3 s take 182 frames, 6 s at half
    // speed 364.
    const std::vector<std::string> expected = {
        "1 factor 1",
        "1 fallback current",
        "2 budgeted current",
        "184 fallback current",
        "185 budgeted current",
        "202 factor 0.5",
        "202 fallback current",
        "203 budgeted current",
        "567 fallback current",
        "568 budgeted current",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The animator calls recorded since the last take, comma-separated
// ("nothing" without any).
std::string TakeCalls(RecordedAnimator* recorded)
{
    std::string text;
    for (const std::string& call : recorded->Calls())
        text += (text.empty() ? "" : ", ") + call;
    recorded->Clear();
    return text.empty() ? "nothing" : text;
}

void BeginAndEnd(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static RecordedAnimator* recorded = nullptr;
    recorded = new RecordedAnimator({"Walk", "Strike"});
    const auto calls = [] { return TakeCalls(recorded); };

    ProbeBehaviour* chase = nullptr;
    ProbeBehaviour* strike = nullptr;
    ProbeBehaviour* strikeToo = nullptr;
    ProbeBehaviour* roam = nullptr;
    ProbeBehaviour* ender = nullptr;
    GameObject* chaseObject = nullptr;
    GameObject* enderObject = nullptr;
    EnemyCharacter* enemy = Spawn("Brain", [&](EnemyCharacter* spawned) {
        GameObject* model = Child(spawned->get_gameObject(), "Model");
        model->AddComponent<NuvraEngine::Animator>();
        chase = AddProbe(spawned, "chase", "Chase");
        strike = AddProbe(spawned, "strike", "Strike");
        strikeToo = AddProbe(spawned, "strike too", "Strike");
        roam = AddProbe(spawned, "roam", "Roam");
        ender = AddProbe(spawned, "ender", "Ender");
        chaseObject = Child(spawned->get_gameObject(), "Chase trail");
        enderObject = Child(spawned->get_gameObject(), "Ender glow");
        chase->activeObjects->Add(chaseObject);
        ender->activeObjects->Add(enderObject);
        ender->animatorBool->texts->Clear();
        ender->animatorBool->texts->Add(NewString("Strike"));
    });
    enemy->behavioursPaused = true;
    for (ProbeBehaviour* behaviour : {chase, strike, strikeToo, roam, ender})
        behaviour->Start();
    recorded->Clear();

    // Begin: the animator bool up, locked as set, the objects of the others
    // off and its own on.
    ender->lockUntilReleased = true;
    ender->Begin();
    Trace("begin: %s, running %d, locked %d, chase trail %d, ender glow %d", calls().c_str(), ender->get_Running(),
          ender->locked, chaseObject->get_activeSelf(), enderObject->get_activeSelf());
    chase->Begin();
    Trace("chase begins: %s, chase trail %d, ender glow %d", calls().c_str(), chaseObject->get_activeSelf(),
          enderObject->get_activeSelf());

    // End clears the bool it raised; the others keep their flags.
    const auto enabled = [&] {
        std::string text;
        for (ProbeBehaviour* behaviour : {chase, strike, strikeToo, roam, ender})
            text += std::to_string(behaviour->behaviourEnabled);
        return text;
    };
    struct EndCase
    {
        const char* what;
        bool enableOthers;
        int32_t mode;
        bool disableSelf;
    };
    const EndCase endings[] = {
        {"names", true, 0, false},
        {"all", true, 1, false},
        {"mode 2", true, 2, false},
        {"not asked", false, 1, false},
        {"itself off", false, 0, true},
    };
    ender->endActions->behavioursToEnable = Nuvra::Vorpex::NewArray<System::String*>(3);
    (*ender->endActions->behavioursToEnable)[0] = NewString("Strike");
    (*ender->endActions->behavioursToEnable)[1] = NewString("Roam");
    (*ender->endActions->behavioursToEnable)[2] = NewString("Strike");
    for (const EndCase& ending : endings)
    {
        for (ProbeBehaviour* behaviour : {chase, strike, strikeToo, roam})
            behaviour->set_BehaviourEnabled(false);
        ender->set_BehaviourEnabled(true);
        ender->endActions->enableOthers = ending.enableOthers;
        ender->endActions->enableMode = ending.mode;
        ender->endActions->disableSelf = ending.disableSelf;
        ender->Begin();
        recorded->Clear();
        ender->End(true);
        Trace("end, %s: %s, running %d, enabled %s", ending.what, calls().c_str(), ender->get_Running(),
              enabled().c_str());
    }

    // An empty animator name calls nothing.
    ender->animatorBool->texts->Clear();
    ender->animatorBool->texts->Add(NewString(""));
    ender->Begin();
    ender->End(false);
    Trace("empty name: %s", calls().c_str());

    // Conditions hear of the end only when the selection ends it.
    CountingCondition* counted = Answering(true);
    roam->conditions->Add(counted);
    roam->Start();
    counted = static_cast<CountingCondition*>((*roam->conditions)[0]);
    roam->Begin();
    roam->End(false);
    const int32_t afterInterrupt = counted->ended;
    roam->Begin();
    roam->End(true);
    Trace("conditions told: after End(false) %d, after End(true) %d", afterInterrupt, counted->ended);

    // A pause after the end pauses the owner.
    enemy->behavioursPaused = false;
    roam->pauseAfterEnd = true;
    roam->pauseSeconds = 2.0f;
    roam->Begin();
    roam->End(true);
    Trace("pause after end: owner paused %d", enemy->behavioursPaused);

    // A behaviour placed on an object without an enemy runs its own steps
    // and leaves out the owner's.
    GameObject* loose = GameObject::New(NewString("Loose"));
    ProbeBehaviour* ownerless = loose->AddComponent<ProbeBehaviour>();
    ownerless->toggleBodyWhileActive = true;
    ownerless->pauseAfterEnd = true;
    ownerless->endActions->enableOthers = true;
    ownerless->endActions->enableMode = 1;
    ownerless->Begin();
    const bool began = ownerless->get_Running();
    ownerless->End(true);
    Trace("without an enemy: began %d, ended %d, %s", began, !ownerless->get_Running(), calls().c_str());
}

// Ended (by its clip's event, say) and begun again within one frame: the
// animator sees the bool fall in that frame and rise in the next, so a clip
// that does not loop starts over.
void EndAndBeginInOneFrame(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static RecordedAnimator* recorded = nullptr;
    recorded = new RecordedAnimator({"Strike"});
    const auto calls = [] { return TakeCalls(recorded); };
    ProbeBehaviour* strike = nullptr;
    EnemyCharacter* enemy = Spawn("Striker", [&](EnemyCharacter* spawned) {
        Child(spawned->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
        strike = AddProbe(spawned, "strike", "Strike");
        strike->animatorBool->texts->Clear();
        strike->animatorBool->texts->Add(NewString("Strike"));
    });
    enemy->behavioursPaused = true;
    strike->Start();
    arena.StepFrames(1);
    recorded->Clear();
    strike->Begin();
    Trace("begin: %s", calls().c_str());
    arena.StepFrames(1);
    strike->End(true);
    strike->Begin();
    Trace("ended and begun in one frame: %s", calls().c_str());
    arena.StepFrames(1);
    Trace("the next frame: %s", calls().c_str());
    // Ended again before that frame: nothing is raised.
    strike->End(true);
    strike->Begin();
    strike->End(true);
    arena.StepFrames(1);
    Trace("ended again at once: %s", calls().c_str());
}

TEST_F(CoreArenaTest, ABehaviourEndedAndBegunInOneFrameRaisesItsAnimatorBoolOnTheNextFrame)
{
    const ArenaRun run = Run(&EndAndBeginInOneFrame, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 begin: set Strike 1",
        "2 ended and begun in one frame: set Strike 0",
        "3 the next frame: set Strike 1",
        "4 ended again at once: set Strike 0, set Strike 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, BeginAndEndSwitchTheAnimatorBoolTheObjectsAndTheEndActions)
{
    const ArenaRun run = Run(&BeginAndEnd, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 begin: set Strike 1, running 1, locked 1, chase trail 0, ender glow 1",
        "0 chase begins: nothing, chase trail 1, ender glow 0",
        // chase, strike, strike too, roam, ender: both "Strike" behaviours
        // and "Roam" by name, every one with mode 1, none with mode 2.
        "0 end, names: set Strike 0, running 0, enabled 01111",
        "0 end, all: set Strike 0, running 0, enabled 11111",
        "0 end, mode 2: set Strike 0, running 0, enabled 00001",
        "0 end, not asked: set Strike 0, running 0, enabled 00001",
        "0 end, itself off: set Strike 0, running 0, enabled 00000",
        "0 empty name: nothing",
        "0 conditions told: after End(false) 0, after End(true) 1",
        "0 pause after end: owner paused 1",
        "0 without an enemy: began 1, ended 1, nothing",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

void Links(GameArena&)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    ProbeBehaviour* first = nullptr;
    ProbeBehaviour* timed = nullptr;
    ProbeBehaviour* untimed = nullptr;
    TimerCondition* timer = NuvraEngine::ScriptableObject::CreateInstance<TimerCondition>();
    timer->readyTime = 99.0f;
    timer->lastCheckTime = 99.0f;
    Spawn("Chain", [&](EnemyCharacter* spawned) {
        first = AddProbe(spawned, "first");
        timed = AddProbe(spawned, "timed");
        timed->conditions->Add(Answering(true));
        timed->conditions->Add(timer);
        untimed = AddProbe(spawned, "Untimed label");
        untimed->conditions->Add(Answering(true));
    });
    for (ProbeBehaviour* behaviour : {first, timed, untimed})
        behaviour->Start();
    auto* clock = static_cast<TimerCondition*>((*timed->conditions)[1]);
    const auto lines = [](Nuvra::LogCapture& log) {
        std::string text;
        for (const Nuvra::LogCapture::Entry& entry : log.Entries())
            text += (text.empty() ? "" : " | ") + entry.m_Message;
        log.Clear();
        return text.empty() ? "no line" : text;
    };
    Nuvra::LogCapture log;
    const float now = NuvraEngine::Time::get_time();

    // At the end, from the selection only: the linked timer is ready now.
    first->link->enabled = true;
    first->link->next = timed;
    first->Begin();
    first->End(false);
    Trace("end link, interrupted: ready %d, %s", clock->readyTime == now, lines(log).c_str());
    first->Begin();
    first->End(true);
    Trace("end link: ready %d, last check %d, %s", clock->readyTime == now, clock->lastCheckTime == now,
          lines(log).c_str());

    // A linked behaviour without a timer: a line naming its label.
    first->link->next = untimed;
    first->Begin();
    first->End(true);
    Trace("untimed: %s", lines(log).c_str());
    // At begin instead of at the end.
    first->link->atBegin = true;
    first->Begin();
    Trace("at begin: %s", lines(log).c_str());
    first->End(true);
    Trace("at begin, then end: %s", lines(log).c_str());
    // A link left without its behaviour logs the same line, without a label.
    first->link->next = nullptr;
    first->Begin();
    Trace("no behaviour: %s", lines(log).c_str());
}

TEST_F(CoreArenaTest, ALinkReadiesTheLinkedTimerOrLogsTheLinkedLabel)
{
    const ArenaRun run = Run(&Links, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 end link, interrupted: ready 0, no line",
        "0 end link: ready 1, last check 1, no line",
        "0 untimed: Linked behaviour without a timer condition: Untimed label",
        "0 at begin: Linked behaviour without a timer condition: Untimed label",
        "0 at begin, then end: no line",
        "0 no behaviour: Linked behaviour without a timer condition: ",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// Clip events on the enemy's clock reach the behaviours by name: the two
// hold hooks switch `holdMovement`, later on a slowed enemy.
NuvraEngine::Obj<ProbeBehaviour> s_Held;
bool s_WasHeld = false;

void WatchHold()
{
    if (s_Held->holdMovement != s_WasHeld)
        Trace("hold %d", s_Held->holdMovement);
    s_WasHeld = s_Held->holdMovement;
}

void ClipEvents(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    for (const float factor : {1.0f, 0.5f})
    {
        EnemyCharacter* enemy = Spawn("Held", [](EnemyCharacter* spawned) { s_Held = AddProbe(spawned, "held"); });
        enemy->behavioursPaused = true;
        enemy->timeFactor = factor;
        s_WasHeld = false;
        Trace("factor %g", static_cast<double>(factor));
        AnimationEventTimeline* events = RecordedAnimator::Timeline(enemy->get_gameObject());
        events->At(0.1f, "OnHoldMovementStart");
        events->At(0.2f, "OnHoldMovementEnd");
        FrameProbe::s_OnUpdate = &WatchHold;
        arena.StepFrames(30);
        FrameProbe::s_OnUpdate = nullptr;
        enemy->get_gameObject()->SetActive(false);
    }
}

TEST_F(CoreArenaTest, ClipEventsOnTheEnemysClockReachTheBehavioursHoldHooks)
{
    const ArenaRun run = Run(&ClipEvents, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.1 s and 0.2 s of enemy time at 0.0165 s a frame (the players' time
    // scale of 0.99) are the 7th and 13th frames; at half speed the 13th
    // and the 25th.
    const std::vector<std::string> expected = {
        "0 factor 1", "7 hold 1", "13 hold 0", "30 factor 0.5", "43 hold 1", "55 hold 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
