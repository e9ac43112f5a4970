// The summoned ally in the running arena, over a small course of floor and
// gap far from the arena's own ground: whom it picks (never itself, never
// one over a gap), when it looks again, a target out of range, its pace
// under the player's time factor, and its strike.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/SummonedAlly.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/SummonedAllyUpgrade.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The settings, movement and health written below must exist as soon as AddComponent returns,
// since no frame runs in between. The enemy starts with 30 health, and groundBound goes no further
// than the movement's Marked flag.
EnemyCharacter* AddEnemy(const char* name, Vector3 at, bool groundBound)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.5f;
    enemy->movement->set_Marked(groundBound);
    enemy->health->current = 30.0f;
    // Registered last, when position, radius and health are already set. Both scenarios call
    // MakeCore before their first AddEnemy, so the registry has to be up by then.
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

// The creature: its enemy body (in the registry like any enemy), its main
// and attack behaviours, and the ally component over them.
SummonedAlly* MakeAlly(Vector3 at, int32_t level)
{
    // The body lies at distance zero from the ally in the same registry it searches, so a search
    // that did not leave it out would find it first.
    EnemyCharacter* body = AddEnemy("Ally", at, true);
    body->movement->set_Speed(4.0f);
    body->timeFactor = 1.0f;
    GameObject* object = body->get_gameObject();
    // The order of the two behaviours matters: the trace reads 5 through primaryBehaviour, which
    // nothing here assigns, so it has to resolve to this one and not to the attack.
    object->AddComponent<EnemyBehaviour>()->baseDamage = 5;
    EnemyBehaviour* attack = object->AddComponent<EnemyBehaviour>();
    // A strike sets the attack counter back to this 3, which the second scenario reads after
    // forcing the counter to 0.
    attack->initialAttackCounter = 3;
    SummonedAlly* ally = object->AddComponent<SummonedAlly>();
    ally->attackBehaviour = attack;
    ally->levelDamage1 = 10;
    ally->levelDamage2 = 14;
    ally->levelDamage3 = 20;
    auto* upgrade = Nuvra::Vorpex::New<SummonedAllyUpgrade>();
    upgrade->level = level;
    // Called once both behaviours and the three damages are in place. The upgrade's level selects
    // the damage: level 2 gives 14, seen later in the attack behaviour and in the ally's own hit.
    ally->Configure(upgrade);
    return ally;
}

// The object test comes before any call on the enemy, so a missing target reads "none" in the
// trace. The returned string owns its characters, because the converted text is a temporary.
std::string NameOf(EnemyCharacter* enemy)
{
    if (!NuvraEngine::Object::op_Implicit(enemy))
        return "none";
    return Nuvra::Vorpex::StringToUtf8(enemy->get_gameObject()->get_name()).c_str();
}

// The same for plain objects: forced and assigned targets are GameObjects, not enemies.
std::string ObjectName(GameObject* object)
{
    if (!NuvraEngine::Object::op_Implicit(object))
        return "none";
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}

void Targets(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // This frame passes before the ally exists, so the frame number in front of a trace line runs
    // one ahead of the ally's update count: frame 2 is update 1.
    arena.StepFrames(1);
    // Floor from x 203 to 215; nothing below x 200..203.
    GameObject* floor = GameObject::New(NewString("Floor"));
    // The box is one unit high around y -0.5, so its top lies at y 0, the height at which the
    // enemies are placed.
    floor->get_transform()->set_position(Vector3(209.0f, -0.5f, 0.0f));
    floor->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(12.0f, 1.0f, 20.0f));
    floor->set_layer(GameUtil::get_Layer7());
    SummonedAlly* ally = MakeAlly(Vector3(200.0f, 0.0f, 0.0f), 1);
    // At 1.5 units this is the closest candidate, but there is no floor under x 201.5, so Near
    // wins at 4 units. Next and Spare follow at 6 and 7.
    EnemyCharacter* overGap = AddEnemy("OverGap", Vector3(201.5f, 0.0f, 0.0f), true);
    EnemyCharacter* nearOne = AddEnemy("Near", Vector3(204.0f, 0.0f, 0.0f), true);
    EnemyCharacter* next = AddEnemy("Next", Vector3(206.0f, 0.0f, 0.0f), true);
    EnemyCharacter* spare = AddEnemy("Spare", Vector3(207.0f, 0.0f, 0.0f), true);
    arena.StepFrames(1);
    Trace("update %d: target %s, engaged %d, its forced target %s, assigned %s, over the gap forced %s",
          ally->updateCount, NameOf(ally->target).c_str(), ally->engaged,
          ObjectName(nearOne->get_ForcedTarget()).c_str(), ObjectName(ally->body->get_AssignedTarget()).c_str(),
          ObjectName(overGap->get_ForcedTarget()).c_str());

    // Near steps over the gap: it is seen only when the target is looked at again.
    nearOne->get_transform()->set_position(Vector3(201.0f, 0.0f, 1.0f));
    std::string changes;
    for (int32_t frame = 0; frame < 6; ++frame)
    {
        // Taken before the step, so a change is logged with the update that made it. The six
        // frames cover updates 2 to 7; the single entry, at update 4, also shows that the target
        // holds through 5, 6 and 7.
        const std::string before = NameOf(ally->target);
        arena.StepFrames(1);
        if (NameOf(ally->target) != before)
            changes += "update " + std::to_string(ally->updateCount) + " " + NameOf(ally->target) + "; ";
    }
    // Near's forced target was the ally; it must be cleared when the ally turns to Next.
    Trace("%sNear's forced target %s", changes.c_str(), ObjectName(nearOne->get_ForcedTarget()).c_str());
    // A dead target is replaced at the next update, whatever its count.
    next->isDead = true;
    arena.StepFrames(1);
    Trace("next dead, update %d: target %s, engaged %d", ally->updateCount, NameOf(ally->target).c_str(), ally->engaged);

    // Only an enemy out of range is left: it is the target, but not engaged.
    spare->isDead = true;
    // Fifteen units away. OverGap and Near still live and are much closer, but both hang over the
    // gap, so neither may be chosen instead.
    EnemyCharacter* far = AddEnemy("Far", Vector3(215.0f, 0.0f, 0.0f), false);
    // This is update 9, between two regular looks, yet the dead Spare gives way at once. Far is
    // assigned to the body, but without engagement its own forced target stays empty.
    arena.StepFrames(1);
    Trace("only far: target %s, engaged %d, assigned %s, its forced target %s", NameOf(ally->target).c_str(),
          ally->engaged, ObjectName(ally->body->get_AssignedTarget()).c_str(),
          ObjectName(far->get_ForcedTarget()).c_str());
}

TEST_F(CoreArenaTest, TheAllyPicksTheNearestEnemyOnFirmGroundAndLooksAgainEveryFourUpdates)
{
    const ArenaRun run = Run(&Targets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each entry begins with the frame in which it was traced. The whole list is compared, so an
    // extra, missing or reordered line fails as well.
    const std::vector<std::string> expected = {
        "2 update 1: target Near, engaged 1, its forced target Ally, assigned Near, over the gap forced none",
        "8 update 4 Next; Near's forced target none",
        "9 next dead, update 8: target Spare, engaged 1",
        "10 only far: target Far, engaged 0, assigned Far, its forced target none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PaceAndStrike(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    // The kill statistic needs its definition in the tracker before the first strike, because the
    // kills are read back by this name.
    tracker->definitions->Add(Definition(SummonedAlly::kKillStatistic, kRun));
    tracker->ResetCategory(1);
    player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
    player->upgradeSlots->levelScaling = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    // Level 7 reads the sixth entry.
    for (float scaling : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f})
        player->upgradeSlots->levelScaling->Add(scaling);
    // Level 0 gives a multiplier of 1.0, so the ally is configured with unscaled damage. The level
    // changes only after that, which separates a multiplier read at the strike from one stored at
    // configuration.
    GameFlowController::set_CurrentLevel(0);

    SummonedAlly* ally = MakeAlly(Vector3(300.0f, 0.0f, 0.0f), 2);
    EnemyCharacter* foe = AddEnemy("Foe", Vector3(303.0f, 0.0f, 0.0f), false);
    // Twenty lies between the plain damage of 14, which would leave 6, and the scaled damage, so
    // the first strike kills only if the multiplier is applied.
    foe->health->current = 20.0f;
    arena.StepFrames(1);
    Trace("configured at multiplier %.1f: attack damage %d, main hit %.0f, ally hit %.0f, target %s",
          player->GetAttackMultiplier(), ally->attackBehaviour->difficultyDamage,
          ally->primaryBehaviour->hit.damage, ally->hit.damage, NameOf(ally->target).c_str());

    // The player's own time-scale step would set its factor back.
    player->set_enabled(false);
    player->timeFactor = 0.5f;
    // Two frames, so a factor multiplied into the current speed each time would show: 4 would fall
    // to 2 and then to 1. The expected 2.0 means it is taken from the original speed.
    arena.StepFrames(2);
    Trace("factor 0.5: speed %.1f, clock %.2f", ally->body->movement->get_Speed(), ally->body->get_TimeFactor());
    player->timeFactor = 1.0f;
    arena.StepFrames(1);
    Trace("factor 1.0: speed %.1f, clock %.2f", ally->body->movement->get_Speed(), ally->body->get_TimeFactor());
    player->set_enabled(true);

    // Zero differs from the refill value of 3, so an idle call that touched the counter would be
    // seen. No frame is stepped from here on, which keeps all remaining trace lines at frame 5.
    ally->attackBehaviour->attackCounter = 0;
    ally->AttackHit();
    Trace("idle attack: foe health %.0f, sounds %zu, counter %d", foe->health->current, fakes.m_Presentation.m_Calls.size(),
          ally->attackBehaviour->attackCounter);
    // With the attack running, the same call now does damage, plays its sound and refills the
    // counter; while idle it did none of these.
    ally->attackBehaviour->running = true;
    GameFlowController::set_CurrentLevel(7);
    ally->AttackHit();
    // The empty check guards back(), which must not be called on an empty list.
    Trace("strike at multiplier %.1f: foe health %.0f, %s, counter %d, kills %d", player->GetAttackMultiplier(),
          foe->health->current, fakes.m_Presentation.m_Calls.empty() ? "silent" : fakes.m_Presentation.m_Calls.back().c_str(),
          ally->attackBehaviour->attackCounter, ProgressTracker::ReadStatValue(NewString(SummonedAlly::kKillStatistic), 1, -1));
    // The foe is already dead, so this strike must not count it again: the kills stay at 1.
    ally->AttackHit();
    Trace("second strike: foe dead %d, kills %d", foe->get_IsDead(),
          ProgressTracker::ReadStatValue(NewString(SummonedAlly::kKillStatistic), 1, -1));
}

TEST_F(CoreArenaTest, TheAllysPaceFollowsTheTimeFactorAndItsStrikeTheMultiplierOfTheMoment)
{
    const ArenaRun run = Run(&PaceAndStrike);
    // A failed run stops the test here and prints its log, before its trace is compared.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 configured at multiplier 1.0: attack damage 14, main hit 5, ally hit 14, target Foe",
        "4 factor 0.5: speed 2.0, clock 0.50",
        "5 factor 1.0: speed 4.0, clock 1.00",
        "5 idle attack: foe health 20, sounds 0, counter 0",
        // 14 × 1.5 = 21 at the strike's multiplier: the foe dies.
        "5 strike at multiplier 1.5: foe health 0, sound allyAttack, counter 3, kills 1",
        "5 second strike: foe dead 1, kills 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
