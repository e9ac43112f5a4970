// The enemy's physics step: separation from crowding enemies, the weight
// classes, smoothing, the separate body of external-body enemies and the
// push-back's end.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

// Three decimals let the tests compare traces as exact text: 1.2 / 1.44 = 0.8333 prints as 0.833.
// snprintf cuts a longer text at 63 characters instead of overrunning the buffer.
std::string Vec(Vector3 v)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return text;
}

// A moving enemy with a weightless body at the position.
EnemyCharacter* Mover(const char* name, Vector3 at, const std::function<void(EnemyCharacter*)>& tune = {})
{
    // The tuning runs inside the spawn callback, after the body has been added, so it may rely on
    // the transform and the Rigidbody. Speed is set only once Spawn has returned, so a speed
    // chosen in the tuning is overwritten by 1; a scenario that needs another speed has to set it
    // after this call.
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(at);
        made->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
        if (tune)
            tune(made);
    });
    enemy->movement->set_Speed(1.0f);
    return enemy;
}

// Asks for the separation directly instead of stepping frames, so neither enemy moves between
// placement and measurement and the traces carry frame 0.
void SeparationTable(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    struct Row
    {
        const char* name;
        // Distance along negative x from the enemy under test to the other one, so a push away
        // from it shows up as positive x.
        float apart;
        // Runs after both enemies are made and after the default weight class is set, so a row can
        // override the weight as well as the speed given by Mover. Empty for the plain distance
        // rows.
        std::function<void(EnemyCharacter* self, EnemyCharacter* other)> tune;
    };
    const Row rows[] = {
        {"at 0.6", 0.6f, {}},
        {"at 1.2", 1.2f, {}},
        {"at 1.5", 1.5f, {}},
        {"light at 0.6", 0.6f, [](EnemyCharacter* self, EnemyCharacter*) { self->settings->weightClass = 0; }},
        {"immovable at 0.6", 0.6f, [](EnemyCharacter* self, EnemyCharacter*) { self->settings->weightClass = 2; }},
        {"standing at 0.6", 0.6f, [](EnemyCharacter* self, EnemyCharacter*) { self->movement->set_Speed(0.05f); }},
        {"ignoring at 0.6", 0.6f,
         [](EnemyCharacter* self, EnemyCharacter*) { self->movement->ignoresSeparation = true; }},
        {"next to one ignoring at 0.6", 0.6f,
         [](EnemyCharacter*, EnemyCharacter* other) { other->movement->ignoresSeparation = true; }},
    };
    for (const Row& row : rows)
    {
        EnemyCharacter* self = Mover("Self", Vector3(0.0f, 0.0f, 0.0f));
        EnemyCharacter* other = Mover("Other", Vector3(-row.apart, 0.0f, 0.0f));
        // Weight class 1 is the baseline the rows are measured against: at 0.6 it gives 1.5, while
        // class 0 gives twice that and class 2 gives nothing.
        self->settings->weightClass = 1;
        if (row.tune)
            row.tune(self, other);
        Trace("%s: %s", row.name, Vec(self->GetSeparation()).c_str());
        // Every row places its pair around the same origin, so the pair is switched off before the
        // next one is spawned; otherwise it would crowd the next measurement.
        self->get_gameObject()->SetActive(false);
        other->get_gameObject()->SetActive(false);
    }
    // On one spot: a random yaw of (1, 1, 1), so up by 1 and out by sqrt 2.
    EnemyCharacter* self = Mover("Self", Vector3(0.0f, 0.0f, 0.0f));
    EnemyCharacter* other = Mover("Other", Vector3(0.0f, 0.0f, 0.0f));
    self->settings->weightClass = 1;
    // Two draws with nothing changed in between: both must have the same size, but the yaw has to
    // differ. A yaw keeps the height of (1, 1, 1) and its horizontal length, sqrt(1 + 1) = 1.414,
    // so these can be checked although the direction is random.
    const Vector3 first = self->GetSeparation();
    const Vector3 second = self->GetSeparation();
    Trace("one spot: up %.3f, out %.3f; another draw %s", first.y, std::sqrt(first.x * first.x + first.z * first.z),
          first.x == second.x && first.z == second.z ? "the same" : "another way");
    other->get_gameObject()->SetActive(false);
    self->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SeparationPushesCrowdingEnemiesApartByDistanceAndWeightClass)
{
    // The exit code is asserted first so that a scenario that fails to finish reports its log
    // instead of a confusing trace mismatch.
    const ArenaRun run = Run(&SeparationTable, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // s = 0.36: the unit direction x 1.5.
        "0 at 0.6: (1.500, 0.000, 0.000)",
        // s = 1.44: d / s.
        "0 at 1.2: (0.833, 0.000, 0.000)",
        // s = 2.25 is beyond 2.
        "0 at 1.5: (0.000, 0.000, 0.000)",
        "0 light at 0.6: (3.000, 0.000, 0.000)",
        "0 immovable at 0.6: (0.000, 0.000, 0.000)",
        "0 standing at 0.6: (0.000, 0.000, 0.000)",
        "0 ignoring at 0.6: (0.000, 0.000, 0.000)",
        "0 next to one ignoring at 0.6: (0.000, 0.000, 0.000)",
        "0 one spot: up 1.000, out 1.414; another draw another way",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Calls ApplyVelocity and FixedUpdate by hand, so each call is exactly one physics step and no
// frame passes before the last trace.
void SmoothingAndPush(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Half of each new velocity, or 2.5 % of it while sliding.
    for (const bool sliding : {false, true})
    {
        EnemyCharacter* enemy = Mover("Smooth", Vector3(0.0f, 0.0f, 0.0f));
        enemy->movement->sliding = sliding;
        std::string seen;
        // The second step shows that the blend starts from the body's current velocity. Smoothing:
        // 0 to 1, then 1 + (2 - 1) / 2 = 1.5. Sliding: 0.05, then 0.05 + 1.95 x 0.025 = 0.09875,
        // printed as 0.099.
        for (int step = 0; step < 2; ++step)
        {
            enemy->ApplyVelocity(Vector3(2.0f, 0.0f, 0.0f));
            seen += " " + Vec(enemy->rigidbody->get_velocity());
        }
        Trace("%s:%s", sliding ? "sliding" : "smoothing", seen.c_str());
        enemy->get_gameObject()->SetActive(false);
    }

    // The separate body takes half of the new and half of the last velocity,
    // never pushed by the enemy beside it.
    EnemyCharacter* neighbour = Mover("Neighbour", Vector3(-0.6f, 0.0f, 0.0f));
    NuvraEngine::GameObject* bodyObject = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Separate body"));
    auto* separate = bodyObject->AddComponent<NuvraEngine::Rigidbody>();
    separate->set_useGravity(false);
    // Spawned without Mover because this enemy is driven through the body on the other object; the
    // flag and the body are set together inside the spawn callback.
    EnemyCharacter* carried = Spawn("Carried", [&](EnemyCharacter* enemy) {
        enemy->externalBody = true;
        enemy->movement->externalRigidbody = separate;
    });
    carried->movement->set_Speed(1.0f);
    // The last velocity lies on z and the new one on x, so each half can be read separately: x = 2
    // / 2 = 1 and z = 4 / 2 = 2. The neighbour stands on the x axis, so a separation push would
    // show as a larger x. The blend is also stored back as the last velocity.
    carried->lastVelocity = Vector3(0.0f, 0.0f, 4.0f);
    carried->ApplyVelocity(Vector3(2.0f, 0.0f, 0.0f));
    Trace("separate body: %s, last %s", Vec(separate->get_velocity()).c_str(), Vec(carried->lastVelocity).c_str());
    carried->get_gameObject()->SetActive(false);
    neighbour->get_gameObject()->SetActive(false);

    // A push-back applies its own velocity unscaled until its time is up.
    EnemyCharacter* pushed = Mover("Pushed", Vector3(0.0f, 0.0f, 0.0f));
    // With a fixed step of 0.02 the 0.05 runs down to 0.03, 0.01 and then below zero, so the push
    // ends in the third step. That step still applies the unscaled 3: the velocity goes 1.5, 2.25,
    // 2.625 while the flag already reads 0.
    pushed->SetPush(true, 0.05f);
    pushed->desiredVelocity = Vector3(3.0f, 0.0f, 0.0f);
    std::string steps;
    for (int step = 0; step < 3; ++step)
    {
        pushed->FixedUpdate();
        char text[64];
        std::snprintf(text, sizeof text, " %d %.3f", pushed->pushActive, pushed->rigidbody->get_velocity().x);
        steps += text;
    }
    Trace("fixed step %.3f, push active and velocity:%s", NuvraEngine::Time::get_fixedDeltaTime(), steps.c_str());
    // Then the requested velocity is scaled by the balance's factor (5).
    pushed->FixedUpdate();
    Trace("after the push: %.4f", pushed->rigidbody->get_velocity().x);
    pushed->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, VelocitiesAreSmoothedTheSeparateBodyBlendsAndAPushBackEndsAfterItsTime)
{
    const ArenaRun run = Run(&SmoothingAndPush, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 smoothing: (1.000, 0.000, 0.000) (1.500, 0.000, 0.000)",
        "0 sliding: (0.050, 0.000, 0.000) (0.099, 0.000, 0.000)",
        "0 separate body: (1.000, 0.000, 2.000), last (1.000, 0.000, 2.000)",
        "0 fixed step 0.020, push active and velocity: 1 1.500 1 2.250 0 2.625",
        "0 after the push: 8.8125",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Unlike the scenarios above, this one lets the arena step, so the request travels from the
// behaviour through the enemy to the physics world, and the result is read from the transforms.
void ImmovableUnderRequests(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Both ask to walk along x every tick; only the movable one goes.
    std::string moved;
    // The immovable enemy is spawned first, and the test expects it first in the trace.
    // Multiplying z by the weight puts the two at 20 and 10, far beyond the reach of separation,
    // so only the requests can move them.
    for (const int32_t weight : {2, 1})
    {
        EnemyCharacter* walker = Mover(weight == 2 ? "Immovable" : "Movable", Vector3(0.0f, 0.0f, 10.0f * weight),
                                       [weight](EnemyCharacter* enemy) { enemy->settings->weightClass = weight; });
        // The physics world moves bodies that have a shape.
        walker->get_gameObject()->AddComponent<NuvraEngine::SphereCollider>();
        ScriptedBehaviour* walk = ScriptedBehaviour::AddTo(walker, "W", true, 1);
        walk->asksVelocity = true;
        walk->velocity = Vector3(1.0f, 0.0f, 0.0f);
    }
    arena.StepFrames(30);
    auto* enemies = EntityRegistry::get_Instance()->GetEnemies();
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* walker = (*enemies)[at];
        char text[64];
        std::snprintf(text, sizeof text, "%s x %.3f; ", Utf8(walker->get_gameObject()->get_name()).c_str(),
                      walker->get_transform()->get_position().x);
        moved += text;
    }
    // Both enemies go into a single trace line, which is why the test expects exactly one entry.
    Trace("after 30 frames: %s", moved.c_str());
}

TEST_F(CoreArenaTest, AnImmovableEnemyNeverMovesWhateverItsBehavioursAsk)
{
    const ArenaRun run = Run(&ImmovableUnderRequests, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 1u) << ::testing::PrintToString(run.m_Trace);
    // The immovable enemy's position is pinned to 0.000, while the distance the movable one covers
    // is left open.
    EXPECT_TRUE(run.m_Trace[0].starts_with("30 after 30 frames: Immovable x 0.000; Movable x ")) << run.m_Trace[0];
    // The search is case-sensitive, so the capital M keeps it from matching inside "Immovable x
    // 0.000", which is present by design.
    EXPECT_EQ(run.m_Trace[0].find("Movable x 0.000"), std::string::npos) << run.m_Trace[0];
}
} // namespace
} // namespace Game::Testing
