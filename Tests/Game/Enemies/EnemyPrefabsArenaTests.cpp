// The enemy prefabs of the test content set themselves up from what they
// carry: capsules scaled by the root, the graph's constraint, the drawn
// start delay, the animator bool names. The one whose hurt slot names no
// event finishes its set-up all the same, with that slot silent and one
// error naming it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyPrefabs.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Object;

// Spawns four prefabs one after another and traces what each one's set-up left in its fields, then
// which sound instances it asked for. The fakes record the sound calls, and that record is emptied
// after each prefab so that a count belongs to one enemy alone. The Skitter goes on to play and
// stop sounds around its empty slot. The test below runs this function and compares the whole
// trace and error log, so the order of the prefabs and of the Trace calls is part of what it
// expects.
void SetUpFromPrefabs(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // A fixed seed makes the start delays drawn during set-up repeat from run to run. The trace
    // prints only whether a delay is in range, so the expected text does not depend on the numbers
    // drawn.
    NuvraEngine::Random::set_seed(7);
    for (const char* prefab : {"Grunt", "Warden", "Crate", "Skitter"})
    {
        EnemyCharacter* enemy = SpawnEnemyPrefab(prefab);
        arena.Expect(enemy != nullptr, "the prefab loads with its enemy component");
        // The enemy is dereferenced from here on, so a missing prefab ends the scenario, and the
        // prefabs after it leave no trace lines.
        if (enemy == nullptr)
            return;
        std::string renderers;
        // Names are joined in list order, so the Warden must list its model before its two armour
        // pieces.
        for (int32_t at = 0; at < enemy->renderers->GetCount(); ++at)
            renderers += (at == 0 ? "" : "+") + Utf8((*enemy->renderers)[at]->get_gameObject()->get_name());
        const float delay = enemy->settings->get_StartDelay();
        // A drawn delay has to lie strictly between 0 and the maximum, so either bound itself
        // counts as out of range; without drawing it must be exactly 0.
        const bool delayInRange = enemy->settings->randomStartDelay
                                      ? delay > 0.0f && delay < enemy->settings->maxStartDelay
                                      : delay == 0.0f;
        const int32_t names = enemy->animatorBoolNames != nullptr ? enemy->animatorBoolNames->GetCount() : 0;
        // The strings made by Utf8 in this call live until the whole statement ends, which keeps
        // their c_str pointers valid while Trace formats them.
        Trace("%s: set up %d, kind %d, radius %.2f, body %.2f, hit %s, mask %d, rigidbody %d, renderers %s, own root %d, "
              "start delay %s, last bool %s",
              prefab, enemy->isSetUp, enemy->settings->effectiveKind, enemy->get_Radius(), enemy->get_BodyRadius(),
              Object::op_Implicit(enemy->hitCollider) ? Utf8(enemy->hitCollider->get_gameObject()->get_name()).c_str()
                                                       : "none",
              enemy->pathConstraint->graphMask, Object::op_Implicit(enemy->rigidbody), renderers.c_str(),
              enemy->settings->root == enemy->get_gameObject(), delayInRange ? "in range" : "out of range",
              names > 0 ? Utf8((*enemy->animatorBoolNames)[names - 1]).c_str() : "none");
        // One character per recorded call: "+" if it starts with "instance ", "?" for anything
        // else. The size is therefore the total number of calls, and a stray call shows up as a
        // "?" in the line.
        std::string created;
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            created += call.rfind("instance ", 0) == 0 ? "+" : "?";
        Trace("%s: %zu instances %s", prefab, created.size(), created.c_str());
        fakes.m_Presentation.m_Calls.clear();

        if (std::string(prefab) == "Skitter")
        {
            // The empty hurt slot stays quiet both ways; its neighbours play.
            for (const int32_t kind : {2, 9, 3})
                enemy->PlaySound(kind);
            // Stopping kind 2 leaves no record, while kind 9 gives the "end" entry. The five calls
            // on this enemy thus leave three records: two events and one end.
            enemy->StopSound(2);
            enemy->StopSound(9);
            std::string calls;
            for (const std::string& call : fakes.m_Presentation.m_Calls)
                calls += (calls.empty() ? "" : ", ") + call;
            Trace("%s: %s", prefab, calls.c_str());
        }
    }
    // One frame runs with all four enemies still in the scene; an error logged during it would
    // break the exact log comparison in the test.
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, EnemyPrefabsSetThemselvesUpAndAnEmptySoundSlotOnlySilencesThatSlot)
{
    const ArenaRun run = Run(&SetUpFromPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading 0 is the count of frames stepped so far. In each row the body radius is 0.8 of
    // the radius, as 0.75 gives 0.60 and 0.40 gives 0.32. The Skitter has 12 instances against the
    // Grunt's 13 because one slot is empty.
    const std::vector<std::string> expected = {
        "0 Grunt: set up 1, kind 0, radius 0.75, body 0.60, hit Hit, mask 1, rigidbody 1, renderers Model, own root 1, "
        "start delay in range, last bool Incapacitated",
        "0 Grunt: 13 instances +++++++++++++",
        "0 Warden: set up 1, kind 3, radius 1.00, body 0.80, hit Hit, mask 1, rigidbody 1, "
        "renderers Model+Armour Left+Armour Right, own root 1, start delay in range, last bool Incapacitated",
        "0 Warden: 13 instances +++++++++++++",
        // A voiceless enemy asks for nothing and reports nothing missing.
        "0 Crate: set up 1, kind 4, radius 0.50, body 0.40, hit Hit, mask 1, rigidbody 0, renderers Model, own root 1, "
        "start delay in range, last bool Incapacitated",
        "0 Crate: 0 instances ",
        // Graph 1 and a drawn start delay: the set-up went on past the empty slot.
        "0 Skitter: set up 1, kind 1, radius 0.40, body 0.32, hit Hit, mask 2, rigidbody 1, renderers Model, own root 1, "
        "start delay in range, last bool Incapacitated",
        "0 Skitter: 12 instances ++++++++++++",
        "0 Skitter: event event:/Enemies/Special, event event:/Enemies/Death, end event:/Enemies/Special",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Exactly one error is allowed, from set-up; playing and stopping kind 2 later must not add
    // another. The message counts slots from one and carries the instance's name, hence "(Clone)".
    EXPECT_EQ(ScenarioLog(run),
              std::vector<std::string>{"0 error Skitter(Clone): sound slot 4 (kind 2) is empty and stays silent"});
}
} // namespace
} // namespace Game::Testing
