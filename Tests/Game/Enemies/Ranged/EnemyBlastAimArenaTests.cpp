// The charged blast and the aimed throw on the game's main scene, driven
// by the calls their clips make: a blast busy until it is ended, held at
// its muzzle and gone with the behaviour's end; a throw at a target that
// vanished, and a second throw event.

#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"

#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"
#include "Game/Enemies/Behaviours/Ranged/EnemyChargedBlastBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Projectiles/HookProjectile.h"

#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

int Hooks(GameObject* owner)
{
    int count = 0;
    System::ArrayOf<HookProjectile*>* all = NuvraEngine::Object::FindObjectsOfType<HookProjectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        count += (*all)[at]->get_Owner() == owner;
    return count;
}

void BlastAndAim(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 8.0f));

    // A blast whose countdown never starts stays busy; fired, it hangs at
    // the muzzle; the end takes it away.
    EnemyChargedBlastBehaviour* blaster = SpawnRanged<EnemyChargedBlastBehaviour>("Blaster", kRangedCentre);
    arena.StepFrames(1);
    blaster->Begin();
    int busy = 0;
    for (int frame = 0; frame < 120; ++frame)
    {
        busy += blaster->UpdateBehaviour() == EnemyBehaviour::kBusy;
        arena.StepFrames(1);
    }
    Trace("blast without a countdown: busy %d of 120 updates, fired %d", busy, blaster->fired);
    blaster->FireFromMuzzle();
    GameObject* blast = blaster->blast;
    Trace("fired: blast under the muzzle %d", NuvraEngine::Object::op_Implicit(blast) &&
                                                   blast->get_transform()->get_parent() ==
                                                       blaster->movement->muzzle->get_transform());
    blaster->EndBlast();
    Trace("blast ended: state %d", blaster->state);
    blaster->End(true);
    arena.StepFrames(1);
    Trace("behaviour ended: blast left %d", NuvraEngine::Object::op_Implicit(blast));

    // A throw at a target that vanished: nothing thrown, counted as fired,
    // no more facing; a second throw event throws again.
    static GameObject* aimedAt;
    aimedAt = Marker("Aim", kRangedCentre + Vector3(10.0f, 1.0f, 10.0f));
    EnemyAimedShotBehaviour* thrower = SpawnRanged<EnemyAimedShotBehaviour>(
        "Thrower", kRangedCentre + Vector3(-10.0f, 0.0f, 0.0f),
        [](EnemyAimedShotBehaviour* s, EnemyCharacter* enemy)
        {
            s->movement->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyHook");
            s->target->kind = 8;
            enemy->assignedTarget = aimedAt;
        });
    arena.StepFrames(1);
    thrower->Begin();
    Trace("aiming: answers %d", thrower->UpdateBehaviour());
    NuvraEngine::Object::Destroy(aimedAt);
    arena.StepFrames(1);
    const float yaw = thrower->get_transform()->get_eulerAngles().y;
    thrower->Fire();
    const int32_t answer = thrower->UpdateBehaviour();
    Trace("target gone: hooks %d, fired %d, answers %d, turned %d", Hooks(thrower->get_gameObject()), thrower->fired,
          answer, thrower->get_transform()->get_eulerAngles().y != yaw);
    aimedAt = Marker("Aim Again", kRangedCentre + Vector3(-10.0f, 1.0f, 10.0f));
    thrower->get_Owner()->assignedTarget = aimedAt;
    thrower->Fire();
    thrower->Fire();
    Trace("two throw events: hooks %d", Hooks(thrower->get_gameObject()));
}

TEST_F(RangedArenaTest, ABlastIsBusyUntilEndedAndAThrowAtAVanishedTargetCountsAsFired)
{
    const ArenaRun run = Run(&BlastAndAim);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "blast without a countdown: busy 120 of 120 updates, fired 0",
        "fired: blast under the muzzle 1",
        "blast ended: state 3",
        "behaviour ended: blast left 0",
        "aiming: answers 2",
        "target gone: hooks 0, fired 1, answers 1, turned 0",
        "two throw events: hooks 2",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
