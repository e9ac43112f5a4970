// The leap, the decoy and the kind-4 charge upgrades in the running arena:
// the leap hides the body behind its own object, pans the camera ahead,
// sweeps the triggers on its path and slams with a real hit record; the
// decoy makes every enemy roll again, answers blows on its guard, gives
// character 3 only its chance drops and bursts with its own hit record;
// the extra charges raise both counts and the out-of-charges bonus makes a
// paid action stronger.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/DecoyGuard.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/Dash/SweepableTrigger.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Every hit it takes into the trace: its damage, its five flag bytes in
// constructor order and the name of its hit effect.
class HitRecorder : public EnemyCharacter
{
    VORPEX_CLASS(HitRecorder, EnemyCharacter)
public:
    bool TakeHit(HitData hit) override
    {
        auto* effect = static_cast<NuvraEngine::Object*>(hit.pushback);
        Trace("%s takes %.1f, flags %d%d%d%d%d, effect %s", Utf8(get_gameObject()->get_name()).c_str(), hit.damage,
              hit.bigShake, hit.knockback, hit.heavy, hit.guardBreak, hit.areaHit,
              effect != nullptr ? Utf8(effect->get_name()).c_str() : "none");
        return EnemyCharacter::TakeHit(hit);
    }
};

// "<label> shown" whenever its object becomes active (a spawned effect),
// with whether it sits under the player body's parent when asked.
class ShownTracer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ShownTracer, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable()
    {
        // Without a label it is the prefab itself, still being set up.
        if (label == nullptr)
            return;
        if (!withParent)
        {
            Trace("%s shown", Utf8(label).c_str());
            return;
        }
        NuvraEngine::Transform* body = EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform();
        Trace("%s shown, beside the body %d", Utf8(label).c_str(), get_transform()->get_parent() == body->get_parent());
    }

    System::String* label;
    bool withParent;
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

void RegisterLeapScripts()
{
    RegisterArenaScripts();
    HitRecorder::VorpexClass();
    ShownTracer::VorpexClass();
}

GameObject* Marker(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    return object;
}

HitRecorder* AddRecorder(const char* name, Vector3 offset, float health)
{
    auto* enemy = GameObject::New(NewString(name))->AddComponent<HitRecorder>();
    PlaceEnemy(enemy, offset);
    enemy->health->current = health;
    return enemy;
}

// A unit box trigger at a course point at the body's height, sweepable.
SweepableTrigger* AddSweepable(const char* name, Vector3 offset, float height, bool trigger, bool enabled)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(Vector3(kCourseX + offset.x, height, offset.z));
    object->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(trigger);
    SweepableTrigger* sweepable = object->AddComponent<SweepableTrigger>();
    sweepable->set_enabled(enabled);
    return sweepable;
}

// A managed exception out of the scenario's own calls ends it with a trace
// line naming it, rather than escaping the arena's child process.
template <void (*Scenario)(GameArena&)>
void Guarded(GameArena& arena)
{
    try
    {
        Scenario(arena);
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        System::String* message = raised.GetException()->GetMessage();
        Trace("exception %s: %s", Nuvra::ScriptingClassName(raised.GetException()->GetScriptingClass()),
              message != nullptr ? Utf8(message).c_str() : "");
    }
}

void Leaps(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    Kind2UpgradeCollection* dash = course.m_Dash;
    GameCamera* rig = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    // Parked, so the course camera stays where the taps are aimed from;
    // the follow flag and target still tell what the leap asks of it.
    rig->cameraMode = 2;
    rig->followPlayer = true;
    rig->stateOverlayA = Marker("Overlay A");
    rig->stateOverlayVariantFirst = rig->stateOverlayVariantSecond = Marker("Overlay B");
    rig->disableShake = true;
    arena.StepFrames(2);
    player->bonusDashCharges = 5;
    player->RecomputeCharges();

    LeapUpgrade* leap = dash->leap = Owned<LeapUpgrade>();
    leap->slamDamage = 10;
    leap->slamRadius = 2.0f;
    leap->leapHeight = 6.0f;
    leap->sweepRadius = 0.4f;
    leap->sweepValue = 7.0f;
    leap->slamFlagB = true;
    leap->slamHitEffect = Marker("Slam Hit");
    dash->slamShock = Owned<SlamExtraUpgrade>();
    dash->slamShock->extraDamage = 4;
    dash->slamShock->hitEffect = Marker("Shock Hit");
    dash->slamScatter = Owned<SlamExtraUpgrade>();
    dash->slamScatter->extraDamage = 2;
    // An active prefab far off, so its copies show themselves.
    GameObject* scatter = GameObject::New(NewString("Scatter"));
    scatter->get_transform()->set_position(Vector3(0.0f, -80.0f, 0.0f));
    ShownTracer* scatterTracer = scatter->AddComponent<ShownTracer>();
    scatterTracer->label = NewString("scatter");
    scatterTracer->withParent = true;
    dash->slamScatter->effectPrefab = scatter;
    player->leapObject = Marker("Leap Shadow");
    player->leapHidesHoverVisuals = true;
    player->hoverVisualA = GameObject::New(NewString("Hover"));
    player->hoverUpgrade = Owned<UpgradeEffect>();

    const float bodyHeight = player->get_BodyTransform()->get_position().y;
    SweepableTrigger* onPath = AddSweepable("On Path", Vector3(0.0f, 0.0f, 3.0f), bodyHeight, true, true);
    SweepableTrigger* beside = AddSweepable("Beside", Vector3(3.0f, 0.0f, 3.0f), bodyHeight, true, true);
    SweepableTrigger* solid = AddSweepable("Solid", Vector3(0.0f, 0.0f, 2.0f), bodyHeight + 2.0f, false, true);
    SweepableTrigger* disabled = AddSweepable("Disabled", Vector3(0.0f, 0.0f, 4.0f), bodyHeight, true, false);
    AddRecorder("Near", Vector3(1.0f, 0.0f, 6.0f), 100.0f);
    AddRecorder("Far", Vector3(0.0f, 0.0f, 12.0f), 100.0f);

    // Out along z and back: with the shock (falling at a negative speed),
    // then without it (at the same positive speed).
    struct Row
    {
        const char* m_What;
        bool m_Shock;
        float m_FallSpeed;
        Vector3 m_Target;
    };
    const Row rows[] = {
        {"shock", true, -30.0f, Vector3(0.0f, 0.0f, 6.0f)},
        {"plain", false, 30.0f, Vector3(1.0f, 0.0f, 5.0f)},
    };
    for (const Row& row : rows)
    {
        dash->slamShock->set_State(row.m_Shock ? 3 : 0);
        leap->fallSpeed = row.m_FallSpeed;
        PointAt(input, row.m_Target);
        input->TriggerSecondaryAction();
        Trace("%s vanished: control %d, shadow %d, hover %d, follow %d", row.m_What,
              PlayerCharacter::get_ControlEnabled(), player->leapObject->get_activeSelf(),
              player->hoverVisualA->get_activeSelf(), rig->get_FollowPlayer());
        std::string pan;
        int32_t frames = 0;
        for (; frames < 60 && player->isBusy; ++frames)
        {
            arena.StepFrames(1);
            if (frames % 4 == 1)
                pan += (pan.empty() ? "" : " ") + std::to_string(static_cast<int32_t>(rig->get_FollowTarget().z * 100.0f));
        }
        Trace("%s landed after %d frames at %s: control %d, shadow %d, hover %d, follow %d; pan z x100 %s", row.m_What,
              frames, Where(player).c_str(), PlayerCharacter::get_ControlEnabled(),
              player->leapObject->get_activeSelf(), player->hoverVisualA->get_activeSelf(), rig->get_FollowPlayer(),
              pan.c_str());
        arena.StepFrames(3);
    }
    Trace("swept: on the path %d (value %.0f), beside %d, solid %d, disabled %d", onPath->sweepCount,
          onPath->sweptValue, beside->sweepCount, solid->sweepCount, disabled->sweepCount);
    Trace("scatter sounds %d", Count(fakes.m_Presentation.m_Calls, 0, "sound slamScatter"));
}

TEST_F(CoreArenaTest, TheLeapHidesBehindItsObjectPansAheadSweepsItsPathAndSlamsWithItsHitRecord)
{
    const ArenaRun run = Run(&Guarded<Leaps>, &RegisterLeapScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 shock vanished: control 0, shadow 1, hover 0, follow 0",
        // The scatter's copy lies beside the body; the shock's extra counts
        // before scaling and once more after it: 10 + 4 + 2, then + 4; its
        // flag and its effect replace the slam's.
        "17 scatter shown, beside the body 1",
        "17 Near takes 20.0, flags 01101, effect Shock Hit",
        // 4 frames of pan lead (0.06 s) and 12 of fall (6 / 30 s); the pan
        // eases out, 1 - (1 - t)^2 of the way at t = 2, 6, 10, 14 frames of
        // 0.26 s.
        "18 shock landed after 16 frames at 0.00 6.00: control 1, shadow 0, hover 1, follow 1; pan z x100 "
        "143 372 522 593",
        "21 plain vanished: control 0, shadow 1, hover 0, follow 0",
        "36 scatter shown, beside the body 1",
        "36 Near takes 12.0, flags 00101, effect Slam Hit",
        "37 plain landed after 16 frames at 1.00 5.00: control 1, shadow 0, hover 1, follow 1; pan z x100 "
        "576 537 512 501",
        "40 swept: on the path 1 (value 7), beside 0, solid 0, disabled 0",
        "40 scatter sounds 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Decoys(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    Kind2UpgradeCollection* dash = course.m_Dash;
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    arena.StepFrames(2);
    player->bonusDashCharges = 10;
    player->RecomputeCharges();

    // The prefab, a live object far below (so it must not expire itself),
    // with a guard child carrying its guard component.
    GameObject* prefab = GameObject::New(NewString("Decoy Prefab"));
    prefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    LootDropper* template_ = prefab->AddComponent<LootDropper>();
    template_->dropCap = 5;
    template_->lifetime = 1.0e6f;
    GameObject* guard = GameObject::New(NewString("Guard"));
    guard->get_transform()->set_parent(prefab->get_transform());
    guard->AddComponent<DecoyGuard>();
    guard->SetActive(false);
    template_->guardObject = guard;
    dash->dashDecoy = Owned<DashDecoyUpgrade>();
    dash->dashDecoy->decoyPrefab = prefab;
    dash->dashDecoy->lifetime = 1000.0f;
    dash->decoyGuard = Owned<UpgradeEffect>();
    dash->decoyAura = Owned<DecoyAuraUpgrade>();
    dash->decoyAura->perHit = 2;

    EnemyCharacter* const enemies[] = {AddEnemy("A", Vector3(5.0f, 0.0f, 5.0f)), AddEnemy("B", Vector3(-5.0f, 0.0f, 5.0f)),
                                       AddEnemy("C", Vector3(5.0f, 0.0f, -5.0f))};
    const auto takers = [&] {
        int32_t count = 0;
        for (EnemyCharacter* enemy : enemies)
            count += enemy->targetsDecoy ? 1 : 0;
        return count;
    };
    GameObject* projectile = GameObject::New(NewString("Shot"));
    projectile->set_tag(NewString("Projectile"));
    projectile->set_layer(GameUtil::get_Layer14());
    NuvraEngine::Collider* shot = projectile->AddComponent<NuvraEngine::SphereCollider>();

    // Each dash's decoy makes every enemy roll again; a blow on the guard
    // drops loot only while the aura is owned.
    struct Row
    {
        const char* m_What;
        float m_Threshold;
        bool m_Aura;
        Vector3 m_Target;
    };
    const Row rows[] = {
        {"nothing beats 1", 1.0f, true, Vector3(0.0f, 0.0f, 4.0f)},
        {"everything beats -1", -1.0f, true, Vector3(0.0f, 0.0f, 0.0f)},
        {"without the aura", 1.0f, false, Vector3(0.0f, 0.0f, 4.0f)},
    };
    for (const Row& row : rows)
    {
        balance->EnemyFlagChance = row.m_Threshold;
        dash->decoyAura->set_State(row.m_Aura ? 3 : 0);
        PointAt(input, row.m_Target);
        input->TriggerSecondaryAction();
        arena.StepFrames(30);
        GameObject* decoy = EntityRegistry::get_Instance()->GetDecoyTarget();
        DecoyGuard* placed = decoy != nullptr ? decoy->GetComponentInChildren<DecoyGuard>() : nullptr;
        const size_t spawns = fakes.m_Combat.m_Spawns.size();
        if (placed != nullptr)
            placed->OnTriggerEnter(shot);
        Trace("%s: %d of 3 go for the decoy; guard shown %d, a blow on it drops %s", row.m_What, takers(),
              placed != nullptr && placed->get_gameObject()->get_activeSelf(), Joined(fakes.m_Combat.m_Spawns, spawns).c_str());
    }
    // The registry's decoy mode takes the decoy whatever the roll.
    EntityRegistry::get_Instance()->set_SelectedCharacter(1);
    enemies[0]->RollDecoyTargeting();
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
    Trace("decoy mode, threshold 1: goes for the decoy %d", enemies[0]->targetsDecoy);
    dash->dashDecoy = nullptr;
    arena.StepFrames(1);

    // Character 3: a sure chance drop of kind 24 until its cap, never the
    // per-hit drops of kind 3.
    player->characterIndex = 3;
    GameObject* chanceObject = GameObject::New(NewString("Chance Decoy"));
    LootDropper* chance = chanceObject->AddComponent<LootDropper>();
    chance->lifetime = 1000.0f;
    chance->dropsPerHit = 3;
    chance->dropCap = 5;
    chance->bonusDropChance = 1.0f;
    chance->bonusDropCap = 1;
    size_t spawns = fakes.m_Combat.m_Spawns.size();
    for (int32_t hit = 0; hit < 3; ++hit)
        chance->DropLoot();
    Trace("character 3, three hits: %s", Joined(fakes.m_Combat.m_Spawns, spawns).c_str());
    player->characterIndex = 0;
    NuvraEngine::Object::Destroy(chanceObject);

    // A bursting decoy takes the upgrade's look for the selected character
    // on every renderer below it; without an entry for it, it keeps its own.
    const auto material = [](const char* name) {
        NuvraEngine::Material* made = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
        made->set_name(NewString(name));
        return made;
    };
    GameObject* shell = GameObject::New(NewString("Shell"));
    shell->get_transform()->set_parent(prefab->get_transform());
    shell->AddComponent<NuvraEngine::MeshRenderer>()->set_material(material("Own"));
    DecoyBurstUpgrade* burst = Owned<DecoyBurstUpgrade>();
    for (int32_t looks : {2, 0})
    {
        burst->materials = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Material*>>();
        for (int32_t index = 0; index < looks; ++index)
            burst->materials->Add(material(index == 0 ? "Burst 0" : "Burst 1"));
        auto* object = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(prefab, Vector3(kCourseX, 0.0f, 20.0f), NuvraEngine::Quaternion::get_identity()));
        object->GetComponent<LootDropper>()->ConfigureBurst(burst);
        auto* renderer = object->GetComponentInChildren<NuvraEngine::MeshRenderer>();
        Trace("burst looks %d: the shell wears %s", looks, Utf8(renderer->get_sharedMaterial()->get_name()).c_str());
        NuvraEngine::Object::Destroy(object);
    }
    NuvraEngine::Object::Destroy(shell);
    arena.StepFrames(1);

    // A plain decoy's end shows its appear effect again and hits nobody;
    // a burst hits with its own record and counts only the kills it made.
    GameObject* appear = Marker("Appear");
    appear->AddComponent<ShownTracer>()->label = NewString("appear effect");
    template_->appearEffect = appear;
    AddRecorder("Close", Vector3(0.5f, 0.0f, 0.0f), 4.0f);
    AddRecorder("Sturdy", Vector3(-0.5f, 0.0f, 0.0f), 40.0f);
    AddRecorder("Dead", Vector3(0.0f, 0.0f, 0.5f), -1.0f)->isDead = true;
    AddRecorder("Away", Vector3(0.0f, 0.0f, 9.0f), 4.0f);
    struct Ending
    {
        const char* m_What;
        bool m_Explodes;
    };
    for (const Ending& ending : {Ending{"plain", false}, Ending{"burst", true}})
    {
        auto* object = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(prefab, Vector3(kCourseX, 0.0f, 0.0f), NuvraEngine::Quaternion::get_identity()));
        LootDropper* dropper = object->GetComponent<LootDropper>();
        dropper->lifetime = 0.05f;
        dropper->explodes = ending.m_Explodes;
        dropper->burstDamage = 5.0f;
        dropper->burstRadius = 1.5f;
        dropper->burstFlagA = true;
        dropper->burstFlagC = true;
        dropper->burstRef = Marker("Burst Hit");
        dropper->burstKills = -1;
        arena.StepFrames(6);
        Trace("%s decoy ended: kills %d, registry target cleared %d", ending.m_What, dropper->burstKills,
              EntityRegistry::get_Instance()->GetDecoyTarget() == nullptr);
    }
}

TEST_F(CoreArenaTest, DecoysMakeEnemiesRollAgainAnswerBlowsOnTheirGuardAndEndWithTheirOwnHitRecord)
{
    const ArenaRun run = Run(&Guarded<Decoys>, &RegisterLeapScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "32 nothing beats 1: 0 of 3 go for the decoy; guard shown 1, a blow on it drops drop 3, drop 3",
        "62 everything beats -1: 3 of 3 go for the decoy; guard shown 1, a blow on it drops drop 3, drop 3",
        "92 without the aura: 0 of 3 go for the decoy; guard shown 1, a blow on it drops none",
        "92 decoy mode, threshold 1: goes for the decoy 1",
        "93 character 3, three hits: drop 24, drop 24",
        // The selected character 0 wears the first look.
        "93 burst looks 2: the shell wears Burst 0",
        "93 burst looks 0: the shell wears Own",
        // Placed, then expired.
        "94 appear effect shown",
        "97 appear effect shown",
        "100 plain decoy ended: kills -1, registry target cleared 1",
        // Flags A, B, C, then 0 and 1; the dead one takes nothing and is no kill.
        "103 Close takes 5.0, flags 10101, effect Burst Hit",
        "103 Sturdy takes 5.0, flags 10101, effect Burst Hit",
        "103 Dead takes 5.0, flags 10101, effect Burst Hit",
        "106 burst decoy ended: kills 1, registry target cleared 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Charges(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    arena.StepFrames(2);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind4UpgradeCollection* kind4 = manager->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    kind4->extraCharges = Owned<ExtraChargesUpgrade>();
    kind4->extraCharges->charges = 2;
    kind4->powerStat = Owned<PowerStatUpgrade>();
    kind4->powerStat->factor = 1.5f;
    player->upgradeSlots->baseAbilityCharges = 1;

    // Both counts: base 1 + bonus 0 + the extra 2 while owned.
    for (int32_t state : {3, 0})
    {
        kind4->extraCharges->set_State(state);
        player->RecomputeCharges();
        Trace("extra charges in state %d: dash %d, ability %d", state, player->dashCharges, player->abilityCharges);
    }

    // The out-of-charges bonus: only without charges, where actions cost
    // and with no power action pending; the dash's damage and the
    // ability's multiplier alike.
    struct Row
    {
        const char* m_What;
        int32_t m_Charges;
        bool m_Pending;
        bool m_Cleared;
    };
    const Row rows[] = {
        {"no charges", 0, false, false},
        {"a charge left", 1, false, false},
        {"power pending", 0, true, false},
        {"cleared room", 0, false, true},
    };
    for (const Row& row : rows)
    {
        player->dashCharges = player->abilityCharges = row.m_Charges;
        player->powerDashPending = player->powerAbilityPending = row.m_Pending;
        course.m_Room->IsCleared = row.m_Cleared;
        Trace("%s: dash damage of 10 %.1f, ability multiplier %.2f", row.m_What, player->ScaleOutgoingDamage(10.0f),
              player->GetAttackMultiplier());
    }
    course.m_Room->IsCleared = false;
    player->powerDashPending = player->powerAbilityPending = false;

    // A paid dash and a paid ability under the bonus are heard; a free one is not.
    fakes.m_Run.m_Resources[2] = 5;
    for (int32_t charges : {1, 0})
    {
        player->dashCharges = player->abilityCharges = charges;
        const size_t from = fakes.m_Presentation.m_Calls.size();
        player->ConsumeDashCharge();
        player->ConsumeAbilityCharge();
        Trace("consumed with %d charges: resource %d, bonus sounds %d", charges, fakes.m_Run.m_Resources[2],
              Count(fakes.m_Presentation.m_Calls, from, "sound actionPowerBonus"));
    }
}

TEST_F(CoreArenaTest, ExtraChargesRaiseBothCountsAndTheOutOfChargesBonusStrengthensOnlyPaidActions)
{
    const ArenaRun run = Run(&Guarded<Charges>, &RegisterLeapScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 extra charges in state 3: dash 3, ability 3",
        "2 extra charges in state 0: dash 1, ability 1",
        "2 no charges: dash damage of 10 15.0, ability multiplier 1.50",
        "2 a charge left: dash damage of 10 10.0, ability multiplier 1.00",
        "2 power pending: dash damage of 10 10.0, ability multiplier 1.00",
        "2 cleared room: dash damage of 10 10.0, ability multiplier 1.00",
        "2 consumed with 1 charges: resource 5, bonus sounds 0",
        "2 consumed with 0 charges: resource 3, bonus sounds 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::HitRecorder, "Game", "LeapHitRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::ShownTracer, "Game", "LeapShownTracer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(withParent, kFieldPublic)
    VORPEX_METHOD(OnEnable)
VORPEX_END_CLASS()
