// The composites with scripted children: a variant drawn per enemy under
// the seed with the others' objects hidden, what it forwards, rerolls to a
// different variant (and the one-variant reroll that has none to change
// to), and the parallel composite's refresh, locked children and end.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Game/Enemies/Behaviours/CompositeBehaviours.h"
#include "Game/Enemies/Character/EnemyClassState.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using BehaviourList = System::Collections::Generic::List<EnemyBehaviour*>;

// A scripted child on the enemy's object, out of the owner's own list,
// with one object of its own named "<label> part".
ScriptedBehaviour* Child(EnemyCharacter* enemy, const char* label, bool startable, int32_t answer)
{
    auto* child = enemy->get_gameObject()->AddComponent<ScriptedBehaviour>();
    child->label = Nuvra::Vorpex::NewString(label);
    child->startable = startable;
    child->answer = answer;
    GameObject* part = GameObject::New(Nuvra::Vorpex::NewString((std::string(label) + " part").c_str()));
    child->activeObjects->Add(part);
    return child;
}

std::string Shown(BehaviourList* list)
{
    std::string text;
    for (int32_t at = 0; at < list->GetCount(); ++at)
        text += (*(*list)[at]->activeObjects)[0]->get_activeSelf() ? "1" : "0";
    return text;
}

EnemyRandomVariantBehaviour* VariantEnemy(const char* name, std::initializer_list<const char*> labels)
{
    static EnemyRandomVariantBehaviour* made;
    EnemyCharacter* enemy = Spawn(name,
                                  [&](EnemyCharacter* spawned)
                                  {
                                      made = spawned->get_gameObject()->AddComponent<EnemyRandomVariantBehaviour>();
                                      for (const char* label : labels)
                                          made->variants->Add(Child(spawned, label, true, 1));
                                      spawned->behaviours->Add(made);
                                  });
    enemy->behavioursPaused = true;
    return made;
}

void Variants(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(2024);
    // Two enemies of one make: each draws at wake-up, and only its drawn
    // variant's part is shown.
    EnemyRandomVariantBehaviour* first = VariantEnemy("First", {"A", "B", "C"});
    EnemyRandomVariantBehaviour* second = VariantEnemy("Second", {"A", "B", "C"});
    arena.StepFrames(1);
    Trace("first drew %d, parts %s; second drew %d, parts %s", first->selected, Shown(first->variants).c_str(),
          second->selected, Shown(second->variants).c_str());

    // Every operation reaches the drawn variant only.
    ScriptedBehaviour::TakeCalls();
    const bool canStart = first->CanStart();
    first->Begin();
    const int32_t answer = first->UpdateBehaviour();
    first->OnHoldMovementStart();
    const bool held = (*first->variants)[first->selected]->holdMovement;
    first->OnHoldMovementEnd();
    first->End(true);
    Trace("forwarded: can start %d, answer %d, held %d then %d, calls %s", canStart, answer, held,
          (*first->variants)[first->selected]->holdMovement, ScriptedBehaviour::TakeCalls().c_str());

    // A reroll ends every variant and settles on a different one.
    const int32_t before = first->selected;
    first->Reroll();
    const std::string ended = ScriptedBehaviour::TakeCalls();
    arena.StepFrames(5);
    Trace("reroll: %s; changed %d, parts %s", ended.c_str(), first->selected != before, Shown(first->variants).c_str());

    // With one variant there is none to change to: ended, and it stays.
    EnemyRandomVariantBehaviour* single = VariantEnemy("Single", {"S"});
    arena.StepFrames(1);
    ScriptedBehaviour::TakeCalls();
    single->Reroll();
    arena.StepFrames(3);
    Trace("single reroll: %s; selected %d, parts %s", ScriptedBehaviour::TakeCalls().c_str(), single->selected,
          Shown(single->variants).c_str());
}

TEST_F(CoreArenaTest, AVariantIsDrawnPerEnemyStandsInForItAndRerollsToAnother)
{
    const ArenaRun run = Run(&Variants, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    // The draws follow the seed; whatever they are, one part shows per enemy.
    const std::string& drawn = run.m_Trace[0];
    EXPECT_NE(drawn.find("first drew"), std::string::npos);
    const std::vector<std::string> rest(run.m_Trace.begin() + 1, run.m_Trace.end());
    const std::vector<std::string> tail = {rest[0].substr(rest[0].find(' ') + 1), rest[1].substr(rest[1].find(' ') + 1),
                                           rest[2].substr(rest[2].find(' ') + 1)};
    EXPECT_EQ(tail[0].substr(0, tail[0].find("calls")),
              "forwarded: can start 1, answer 1, held 1 then 0, ");
    EXPECT_EQ(tail[1].substr(0, tail[1].find(';')), "reroll: A end, B end, C end");
    EXPECT_NE(tail[1].find("changed 1"), std::string::npos) << tail[1];
    EXPECT_EQ(tail[2], "single reroll: S end; selected 0, parts 1");
    // Exactly one part shown per enemy, the drawn one.
    for (const std::string& line : {run.m_Trace[0], run.m_Trace[2]})
    {
        const size_t parts = line.find("parts ");
        ASSERT_NE(parts, std::string::npos) << line;
        const std::string shown = line.substr(parts + 6, 3);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '1'), 1) << line;
    }
}

void Parallel(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyParallelBehaviour* parallel;
    static ScriptedBehaviour* done;
    static ScriptedBehaviour* locked;
    EnemyCharacter* enemy = Spawn("Many",
                                  [](EnemyCharacter* spawned)
                                  {
                                      parallel = spawned->get_gameObject()->AddComponent<EnemyParallelBehaviour>();
                                      done = Child(spawned, "P", true, 3);
                                      locked = Child(spawned, "Q", true, 1);
                                      parallel->children->Add(done);
                                      parallel->children->Add(locked);
                                      parallel->children->Add(Child(spawned, "R", false, 1));
                                      spawned->behaviours->Add(parallel);
                                  });
    enemy->behavioursPaused = true;
    arena.StepFrames(1);
    ScriptedBehaviour::TakeCalls();
    parallel->Begin();
    const int32_t answer = parallel->UpdateBehaviour();
    Trace("first update answers %d: %s", answer, ScriptedBehaviour::TakeCalls().c_str());
    // P answered 3: ended, out, and in again at once since it can start,
    // now after Q in the running set's order.
    Trace("second update: %s", (parallel->UpdateBehaviour(), ScriptedBehaviour::TakeCalls()).c_str());
    locked->locked = true;
    Trace("Q locked: %s; running %d", (parallel->UpdateBehaviour(), ScriptedBehaviour::TakeCalls()).c_str(),
          parallel->get_RunningSet()->GetCount());
    parallel->End(true);
    Trace("ended: %s", ScriptedBehaviour::TakeCalls().c_str());
}

TEST_F(CoreArenaTest, AParallelCompositeRestartsDoneChildrenSkipsLockedOnesAndEndsThemAll)
{
    const ArenaRun run = Run(&Parallel, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "first update answers 1: P begin, Q begin, P update, Q update",
        "second update: P end, P begin, Q update, P update",
        "Q locked: P end, P begin, P update; running 2",
        "ended: P end, Q end, R end",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
