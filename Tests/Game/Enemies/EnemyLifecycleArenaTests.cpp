// The enemy's set-up, enabling and disabling in the running arena: what it
// finds on its object, whom the registry counts, the health and shield it
// takes up, its decision group, its speed factors and its own sounds.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <functional>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using FloatList = System::Collections::Generic::List<float>;

// Spawns enemies with different settings and traces what each looks like right after its set-up,
// then disables and enables one and revives another. No frame is stepped until the end, so every
// line belongs to frame 0 and shows what happens during activation.
void SetUpAndEnable(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Difficulty 1 picks the second entry of the difficulty lists, so {10, 20, 30} gives 20 health
    // and {5, 6, 7} a shield of 6.
    GameFlowController::get_Instance()->set_Difficulty(1);

    EnemyCharacter* grunt = Spawn("Grunt", [](EnemyCharacter* enemy) {
        GameObject* object = enemy->get_gameObject();
        // The scale of 1.5 shows that the radii are taken in world size: the trigger capsule of
        // 0.4 gives a radius of 0.60 and the solid one of 0.6 a body radius of 0.90.
        object->get_transform()->set_localScale(NuvraEngine::Vector3(1.5f, 1.0f, 1.0f));
        for (const auto& [name, trigger, radius] : {std::tuple{"Hit", true, 0.4f}, std::tuple{"Body", false, 0.6f}})
        {
            auto* capsule = Child(object, name)->AddComponent<NuvraEngine::CapsuleCollider>();
            capsule->set_isTrigger(trigger);
            capsule->set_radius(radius);
        }
        Child(object, "Skin")->AddComponent<NuvraEngine::MeshRenderer>();
        // Neither a disabled renderer nor an excluded one may end up in the enemy's list, which
        // leaves "Skin". The names are joined without a separator, so an extra renderer would show
        // as "SkinOff" or the like.
        Child(object, "Off")->AddComponent<NuvraEngine::MeshRenderer>()->set_enabled(false);
        enemy->excludedRenderers->Add(Child(object, "Glow")->AddComponent<NuvraEngine::MeshRenderer>());
        // The path mask is the bit of the graph index: index 1 gives 1 << 1 = 2, and the Ground
        // enemy with index 0 gives 1.
        enemy->movement->graphIndex = 1;
        enemy->health->healthByDifficulty = Floats({10, 20, 30});
    });
    std::string kept;
    for (int32_t at = 0; at < grunt->renderers->GetCount(); ++at)
        kept += Utf8((*grunt->renderers)[at]->get_gameObject()->get_name());
    Trace("set up %d: radius %.2f, body %.2f, mask %d, renderers %s, own root %d, health %.0f of %.0f",
          grunt->isSetUp, grunt->get_Radius(), grunt->get_BodyRadius(), grunt->pathConstraint->graphMask, kept.c_str(),
          grunt->settings->root == grunt->get_gameObject(), grunt->health->current, grunt->maxHealth);
    EnemyCharacter* ground = Spawn("Ground", [](EnemyCharacter* enemy) { enemy->movement->graphIndex = 0; });
    Trace("graph 0: mask %d; registered %d", ground->pathConstraint->graphMask, EnemyCount());
    // A missing name list has to be survived. The test expects exactly one line in the scenario's
    // log, and it ends with this enemy's name.
    ground->animatorBoolNames = nullptr;
    ground->SetAnimatorBools(true);

    struct Case
    {
        const char* name;
        // Runs inside Spawn before the enemy is enabled, so registration, indicator, health and
        // shield all follow the tuned settings.
        std::function<void(EnemyCharacter*)> tune;
    };
    const Case cases[] = {
        {"Inert", [](EnemyCharacter* enemy) { enemy->settings->kind = 4; }},
        {"Boss", [](EnemyCharacter* enemy) { enemy->settings->kind = 3; }},
        {"Marked",
         [](EnemyCharacter* enemy) {
             enemy->settings->kind = 3;
             // Same kind as the boss above, but the special indicator changes the reported number
             // from 10 to 14.
             enemy->specialIndicator = true;
         }},
        {"Quiet", [](EnemyCharacter* enemy) { enemy->settings->noIndicator = true; }},
        {"Unlisted", [](EnemyCharacter* enemy) { enemy->settings->unregistered = true; }},
        {"Shielded",
         [](EnemyCharacter* enemy) {
             enemy->health->healthByDifficulty = Floats({10, 20, 30});
             enemy->health->hasShield = true;
             enemy->health->shieldByDifficulty = Floats({5, 6, 7});
         }},
        {"Roomed",
         [](EnemyCharacter* enemy) {
             // An enemy spawned by a room keeps the health it was given, here 3, and its maximum
             // stays 0 because the health list is not applied. The shield is still taken from its
             // list, 6 of 6.
             enemy->spawnedByRoom = true;
             enemy->health->current = 3;
             enemy->health->healthByDifficulty = Floats({10, 20, 30});
             enemy->health->hasShield = true;
             enemy->health->shieldByDifficulty = Floats({5, 6, 7});
         }},
        {"Fragile",
         [](EnemyCharacter* enemy) {
             // One-hit enemies get 1 health and 1 shield whatever the difficulty. Their lists are
             // overwritten with ones too, so the original values cannot be read back from the
             // enemy later.
             enemy->health->oneHit = true;
             enemy->health->healthByDifficulty = Floats({10, 20, 30});
             enemy->health->hasShield = true;
             enemy->health->shieldByDifficulty = Floats({5, 6, 7});
         }},
    };
    for (const Case& entry : cases)
    {
        const int32_t before = EnemyCount();
        // Cleared for every case, so that the first recorded call belongs to the enemy spawned
        // next. An empty list means that no indicator was asked for.
        fakes.m_Ui.m_Calls.clear();
        EnemyCharacter* enemy = Spawn(entry.name, entry.tune);
        Trace("%s: joins %d, %s, health %.0f of %.0f, shield %.0f of %.0f, lists %s / %s", entry.name,
              EnemyCount() - before, fakes.m_Ui.m_Calls.empty() ? "no indicator" : fakes.m_Ui.m_Calls[0].c_str(), enemy->health->current, enemy->maxHealth, enemy->health->shield,
              enemy->maxShield, Listed(enemy->health->healthByDifficulty).c_str(),
              Listed(enemy->health->shieldByDifficulty).c_str());
    }
    // Eight are registered here: Grunt, Ground and six of the eight cases. The inert enemy and the
    // unlisted one did not join.
    const int32_t before = EnemyCount();
    fakes.m_Ui.m_Calls.clear();
    grunt->get_gameObject()->SetActive(false);
    Trace("disabled: registered %d -> %d, enabled %d, %s", before, EnemyCount(), grunt->isEnabled,
          fakes.m_Ui.m_Calls.empty() ? "no indicator" : fakes.m_Ui.m_Calls[0].c_str());
    grunt->get_gameObject()->SetActive(true);
    Trace("enabled again: registered %d", EnemyCount());

    EnemyCharacter* fallen = Spawn("Fallen", [](EnemyCharacter* enemy) {
        GameObject* object = enemy->get_gameObject();
        enemy->death->ragdoll = true;
        EnemyRemains* remains = object->AddComponent<EnemyRemains>();
        enemy->death->ragdollControl = remains;
        enemy->behaviours->Add(object->AddComponent<EnemyBehaviour>());
        object->AddComponent<NuvraEngine::Rigidbody>();
        Child(object, "Body")->AddComponent<NuvraEngine::CapsuleCollider>();
        // The ragdoll's own limb: the remains move it, never the enemy's
        // body and colliders.
        GameObject* limb = Child(object, "Limb");
        remains->bodies = Nuvra::Vorpex::NewArray<NuvraEngine::Rigidbody*>(1);
        (*remains->bodies)[0] = limb->AddComponent<NuvraEngine::Rigidbody>();
        remains->colliders = Nuvra::Vorpex::NewArray<NuvraEngine::Collider*>(1);
        (*remains->colliders)[0] = limb->AddComponent<NuvraEngine::BoxCollider>();
    });
    // What the death and ragdoll leave behind.
    GameObject* body = fallen->get_gameObject();
    // The state after a death is written by hand instead of killing the enemy, so each value that
    // enabling has to put back is known to be wrong beforehand.
    fallen->isDead = true;
    fallen->stunned = true;
    body->set_layer(9);
    body->set_tag(NewString("Untagged"));
    (*fallen->colliders)[0]->set_enabled(false);
    fallen->rigidbody->set_isKinematic(true);
    (*fallen->behaviours)[0]->set_enabled(false);
    fallen->death->ragdollControl->SetPhysics(true);
    // Reviving hangs on enabling, so the object is switched off and on. Layer, tag, collider,
    // body, behaviour and remains must all be restored by that one step.
    body->SetActive(false);
    body->SetActive(true);
    // The last value is the negated kinematic flag of the limb. The expected 0 means that the limb
    // is kinematic again and no longer simulated, while the enemy's own body has become
    // non-kinematic.
    Trace("revived: dead %d, layer %d, tag %s, stunned %d, collider %d, kinematic %d, behaviour %d, remains %d/%d",
          fallen->get_IsDead(), body->get_layer(), Utf8(body->get_tag()).c_str(), fallen->stunned,
          (*fallen->colliders)[0]->get_enabled(), fallen->rigidbody->get_isKinematic(),
          (*fallen->behaviours)[0]->get_enabled(), fallen->death->ragdollControl->get_enabled(),
          !(*fallen->death->ragdollControl->bodies)[0]->get_isKinematic());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, AnEnemySetsItselfUpOnceAndJoinsTheRegistryWithItsDifficultysHealthEachTimeItIsEnabled)
{
    const ArenaRun run = Run(&SetUpAndEnable);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 set up 1: radius 0.60, body 0.90, mask 2, renderers Skin, own root 1, health 20 of 20",
        "0 graph 0: mask 1; registered 2",
        "0 Inert: joins 0, indicator 0 on Inert, health 0 of 0, shield 0 of 0, lists  / ",
        "0 Boss: joins 1, indicator 10 on Boss, health 0 of 0, shield 0 of 0, lists  / ",
        "0 Marked: joins 1, indicator 14 on Marked, health 0 of 0, shield 0 of 0, lists  / ",
        "0 Quiet: joins 1, no indicator, health 0 of 0, shield 0 of 0, lists  / ",
        "0 Unlisted: joins 0, indicator 0 on Unlisted, health 0 of 0, shield 0 of 0, lists  / ",
        "0 Shielded: joins 1, indicator 0 on Shielded, health 20 of 20, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Roomed: joins 1, indicator 0 on Roomed, health 3 of 0, shield 6 of 6, lists 10,20,30 / 5,6,7",
        "0 Fragile: joins 1, indicator 0 on Fragile, health 1 of 1, shield 1 of 1, lists 1,1,1 / 1,1,1",
        "0 disabled: registered 8 -> 7, enabled 0, indicator 0 off Grunt",
        "0 enabled again: registered 8",
        "0 revived: dead 0, layer 0, tag Enemy, stunned 0, collider 1, kinematic 0, behaviour 1, remains 0/0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Checked apart from the trace, because the log line comes from the enemy code and not from
    // the scenario.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_TRUE(log[0].ends_with("Ground")) << log[0];
}

std::string Counts()
{
    const EnemyClassState& state = EnemyClassState::Get();
    return std::to_string(state.groupCounts[0]) + "," + std::to_string(state.groupCounts[1]) + "," +
           std::to_string(state.groupCounts[2]);
}

// Shows first how enemies are spread over the three groups, then how a gap is filled when one
// leaves. The second half writes the shared class state directly in order to start from an uneven
// spread.
void DecisionGroups(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    const auto grouped = [](EnemyCharacter* enemy) { enemy->settings->groupedThinking = true; };
    std::string joined;
    // Each newcomer takes the next group in turn: 0, 1, 2 and then 0 again, which makes the counts
    // 2,1,1.
    for (const char* name : {"A", "B", "C", "D"})
        joined += " " + std::to_string(Spawn(name, grouped)->thinkGroup);
    Trace("joined%s; counts %s", joined.c_str(), Counts().c_str());
    EnemyCharacter* ticking = Spawn("Ticking", [](EnemyCharacter* enemy) {
        enemy->settings->groupedThinking = true;
        enemy->settings->everyNthTick = true;
        enemy->settings->thinkInterval = 2;
        // With a fixed tick interval the enemy keeps the group it was given and is not counted, so
        // the counts still read 2,1,1.
        enemy->thinkGroup = 2;
    });
    Trace("every 2nd tick: group %d, counts %s", ticking->thinkGroup, Counts().c_str());

    // Three in group 0, one in each of the others: the one of group 1 leaves.
    EnemyClassState::ResetForTests();
    EnemyCharacter* members[5];
    const int32_t groups[5] = {0, 0, 1, 0, 2};
    for (int at = 0; at < 5; ++at)
    {
        members[at] = Spawn(("M" + std::to_string(at)).c_str());
        members[at]->thinkGroup = groups[at];
        // These enemies were spawned without grouped thinking, so the member list, the count and
        // the enemy's own field are filled in here. The three have to agree, since leaving a group
        // works on all of them.
        EnemyClassState::Get().groupMembers.emplace_back(members[at], groups[at]);
        ++EnemyClassState::Get().groupCounts[groups[at]];
    }
    // Leaving takes the counts from 3,1,1 to 3,0,1. The first joined member of the fullest group,
    // M0, then moves from group 0 to group 1, which gives 2,1,1; M1 and M3 stay.
    members[2]->LeaveDecisionGroup();
    Trace("after leaving: counts %s, M0 in %d, M1 in %d, M3 in %d", Counts().c_str(), members[0]->thinkGroup,
          members[1]->thinkGroup, members[3]->thinkGroup);
    // A second call finds the enemy no longer listed and must change nothing, or a count would
    // drop for a member that had already left.
    members[2]->LeaveDecisionGroup();
    Trace("leaving again: counts %s", Counts().c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, DecisionGroupsFillInTurnAndRebalanceTheFirstJoinedWhenOneLeaves)
{
    const ArenaRun run = Run(&DecisionGroups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 joined 0 1 2 0; counts 2,1,1",
        "0 every 2nd tick: group 2, counts 2,1,1",
        "0 after leaving: counts 2,1,1, M0 in 1, M1 in 0, M3 in 0",
        "0 leaving again: counts 2,1,1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void SpeedAndSounds(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    EnemyCharacter* enemy = Spawn("Runner", [](EnemyCharacter* runner) {
        runner->externalBody = true;
        runner->movement->set_Speed(4.0f);
        const char* slots[] = {"moving", "contact", "special"};
        // Pointers to members let one loop fill three separate fields. The field numbers match the
        // kinds used below: kind 1 is "contact", 3 is "death" and 9 is "special".
        SoundEvent* EnemySounds::* const fields[] = {&EnemySounds::sound0, &EnemySounds::sound1, &EnemySounds::sound9};
        for (int at = 0; at < 3; ++at)
        {
            SoundEvent* sound = New<SoundEvent>();
            sound->path = NewString(slots[at]);
            runner->sounds->*fields[at] = sound;
        }
        runner->sounds->sound3 = New<SoundEvent>();
        runner->sounds->sound3->path = NewString("death");
    });
    const auto state = [enemy](const char* step) {
        Trace("%s: speed %.3f, time %.3f, slowed %d", step, enemy->movement->get_Speed(), enemy->get_TimeFactor(),
              enemy->slowed);
    };
    // Factors do not multiply; the smallest one applies to the base speed of 4. With 0.5 and 0.8
    // that is 2.0, and after 0.5 is removed it is 3.2.
    enemy->AddSpeedFactor(0.5f);
    enemy->AddSpeedFactor(0.8f);
    state("0.5 and 0.8");
    enemy->RemoveSpeedFactor(0.5f);
    state("0.8 left");
    enemy->RemoveSpeedFactor(0.8f);
    state("none left");
    enemy->AddSpeedFactor(0.5f);
    // Resetting while a factor of 0.5 is still in force has to bring back the full speed of 4 and
    // a time factor of 1.
    enemy->ResetSpeed();
    state("reset");

    EnemyBehaviour* behaviour = enemy->get_gameObject()->AddComponent<EnemyBehaviour>();
    behaviour->running = true;
    enemy->currentBehaviour = behaviour;
    // Freezing stops the running behaviour and clears the current one, which is why the behaviour
    // has to be assigned again before the muting check below.
    enemy->SetFrozen(true);
    Trace("frozen: behaviour running %d, current %d, slowed %d", behaviour->running, enemy->currentBehaviour != nullptr,
          enemy->slowed);

    fakes.m_Presentation.m_Calls.clear();
    // Only kind 9 has a sound to play; kinds 13 and -1 are expected to pass without a call.
    for (const int32_t kind : {9, 13, -1})
        enemy->PlaySound(kind);
    behaviour->muted = true;
    enemy->currentBehaviour = behaviour;
    // A muted current behaviour silences the enemy: kind 0 has a sound, yet no event for "moving"
    // is recorded.
    enemy->PlaySound(0);
    // Of the three stops only kind 1 ends a sound. Kind 4 has none assigned, and the death sound
    // of kind 3 is left to play on.
    for (const int32_t kind : {3, 4, 1})
        enemy->StopSound(kind);
    std::string calls;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("sounds: %s", calls.c_str());
    // Emptied again so that the next line holds just what disabling the enemy causes.
    fakes.m_Presentation.m_Calls.clear();
    enemy->get_gameObject()->SetActive(false);
    calls.clear();
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("disabled: %s", calls.c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SpeedFactorsApplyTheSmallestAndUndoItAndTheEnemysSoundsFollowTheirKinds)
{
    const ArenaRun run = Run(&SpeedAndSounds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 0.5 and 0.8: speed 2.000, time 0.500, slowed 1",
        "0 0.8 left: speed 3.200, time 0.800, slowed 0",
        "0 none left: speed 4.000, time 1.000, slowed 0",
        "0 reset: speed 4.000, time 1.000, slowed 0",
        "0 frozen: behaviour running 0, current 0, slowed 1",
        "0 sounds: event special, end contact",
        // Every sound of the set at disable, then the live enemy's kinds
        // 0 to 11 but the death sounds.
        "0 disabled: end moving, end contact, end death, end special, end moving, end contact, end special",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
