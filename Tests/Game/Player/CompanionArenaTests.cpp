// The companion character in the running arena: one shot per press with
// the late-release buffer, god mode's held fire, the companion turning to
// the shot and its delayed follow-up, the shield charge that absorbs one
// hit with its statistics, sound, effect or relic by flow state, and the
// companion jumping ahead to the dash target.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Enemies/CompanionVisual.h"
#include "Game/Player/Characters/Companion/CompanionCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Items/CompanionWeapon.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/Shot/DeflectUpgrade.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Projectiles/ProjectileReflector.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

GameObject* Child(GameObject* parent, const char* name, bool active)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    child->SetActive(active);
    return child;
}

// A shot every 0.5 s (30 frames); the companion with its head, weapon and
// visual, a shield indicator and a break effect. Woken only once its fields
// are set, as a loaded prefab is.
PlayerCharacter* AddCompanion(GameObject* body, int32_t)
{
    body->SetActive(false);
    auto* player = body->AddComponent<CompanionCharacter>();
    player->timeScaleEaseRate = 10.0f;
    player->companionWeaponSet = Nuvra::Vorpex::New<WeaponSet>();
    player->companionWeaponSet->fireInterval = 0.5f;
    player->shieldInvulnerability = 1.0f;
    player->shieldIndicator = Child(body, "Shield Indicator", false);
    player->shieldBreakEffect = GameObject::New(NewString("Shield Break"));
    player->shieldBreakEffect->SetActive(false);
    player->dashVisual = Child(body, "Dash Visual", false);
    GameObject* companion = Child(body, "Companion", true);
    player->companion = companion;
    player->companionHead = Child(companion, "Companion Head", true);
    player->companionWeapon = Child(companion, "Companion Weapon", true)->AddComponent<CompanionWeapon>();
    CompanionVisual* visual = companion->AddComponent<CompanionVisual>();
    visual->poseObject = Child(companion, "Companion Pose", false);
    visual->effectAnchor = player->companionHead->get_transform();
    visual->normalValueA = 0.5f;
    visual->strongValueA = 1.0f;
    player->companionVisual = visual;
    body->SetActive(true);
    return player;
}

CompanionCharacter* MakeCompanion(FakeServices& fakes, GameArena& arena)
{
    fakes.m_Progression.m_AddCharacter = &AddCompanion;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    return static_cast<CompanionCharacter*>(course.m_Player);
}

int32_t Yaw(Transform* transform)
{
    const Vector3 f = transform->get_forward();
    return static_cast<int32_t>(std::lround(std::atan2(f.x, f.z) * 57.29578f));
}

void TapFire(GameArena& arena)
{
    FakeServices fakes;
    CompanionCharacter* player = MakeCompanion(fakes, arena);
    InputController* input = InputController::get_Instance();
    Trace("after start: companion under the body %d, active %d, parked at the body %d",
          player->companion->get_transform()->get_parent() == player->get_BodyTransform(),
          player->companion->get_activeSelf(),
          (player->companion->get_transform()->get_position() - player->get_BodyTransform()->get_position())
                  .get_magnitude() < 1e-4f);

    // Each case holds (true) or releases the stick for a number of frames in
    // turn; the frames in which a shot left are counted from its start.
    struct Segment
    {
        bool m_Held;
        int m_Frames;
    };
    struct Case
    {
        const char* m_Name;
        bool m_GodMode;
        std::vector<Segment> m_Segments;
    };
    const Case cases[] = {
        {"held for three cooldowns", false, {{true, 90}}},
        // Released with 0.1 s of the cooldown left, pressed at once.
        {"late release", false, {{true, 25}, {false, 1}, {true, 40}}},
        // Released with 0.3 s left: the press only counts after a release
        // once the cooldown is over.
        {"early release", false, {{true, 13}, {false, 1}, {true, 47}, {false, 1}, {true, 10}}},
        {"press after the cooldown", false, {{true, 1}, {false, 35}, {true, 1}}},
        // God mode: a third of the cooldown, a shot at each end while held.
        {"god mode held", true, {{true, 31}}},
    };
    for (const Case& c : cases)
    {
        DevConsole::get_Instance()->set_GodMode(c.m_GodMode);
        const int weaponBefore = fakes.m_Progression.m_CompanionWeaponFires;
        const size_t soundsBefore = fakes.m_Presentation.m_Calls.size();
        std::string frames;
        int frame = 0;
        for (const Segment& segment : c.m_Segments)
        {
            for (int step = 0; step < segment.m_Frames; ++step, ++frame)
            {
                input->AimDirection = segment.m_Held ? Vector3(1.0f, 0.0f, 0.0f) : Vector3();
                const int seen = fakes.m_Progression.m_Shots;
                arena.StepFrames(1);
                if (fakes.m_Progression.m_Shots != seen)
                    frames += " " + std::to_string(frame);
            }
        }
        input->AimDirection = Vector3();
        arena.StepFrames(60);
        Trace("%s: shots at%s; weapon fired %d, fire sounds %d", c.m_Name, frames.c_str(),
              fakes.m_Progression.m_CompanionWeaponFires - weaponBefore,
              Count(fakes.m_Presentation.m_Calls, soundsBefore, "sound companion_fire"));
    }
    DevConsole::get_Instance()->set_GodMode(false);

    // A shot to the left: the companion and its head face it, the visual
    // takes the fire pose; the follow-up, called by name 0.15 s later,
    // spawns the visual's effect.
    Transform* effects = EffectSpawner::get_Instance()->get_transform();
    player->companionVisual->effectPrefab = GameObject::New(NewString("Companion Spark"));
    player->followUpEnabled = true;
    input->AimDirection = Vector3(-1.0f, 0.0f, 0.0f);
    arena.StepFrames(1);
    Trace("shot left: companion yaw %d, head yaw %d, body yaw kept %d, visual state %d value %.1f, effects %d",
          Yaw(player->companion->get_transform()), Yaw(player->companionHead->get_transform()),
          Yaw(player->get_BodyTransform()), player->companionVisual->get_VisualState(),
          player->companionVisual->get_ValueA(), effects->get_childCount());
    int32_t waited = 0;
    while (effects->get_childCount() == 0 && waited < 30)
    {
        arena.StepFrames(1);
        ++waited;
    }
    Trace("follow-up: the effect after %d frames", waited);
    arena.StepFrames(9 - waited);
    input->AimDirection = Vector3();
    // Released, the companion keeps the shot's aim for 0.1 s past the
    // cooldown, then turns back smoothly toward the body's facing.
    arena.StepFrames(24);
    Trace("cooldown over by 0.05 s: companion yaw %d", Yaw(player->companion->get_transform()));
    arena.StepFrames(4);
    Trace("by 0.117 s: companion yaw %d", Yaw(player->companion->get_transform()));
    arena.StepFrames(60);
    Trace("a second later: companion yaw %d", Yaw(player->companion->get_transform()));
}

TEST_F(CoreArenaTest, CompanionFiresOncePerPressAndBuffersOnlyAPressAfterALateRelease)
{
    const ArenaRun run = Run(&TapFire);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 after start: companion under the body 0, active 1, parked at the body 1",
        "152 held for three cooldowns: shots at 0; weapon fired 1, fire sounds 1",
        "278 late release: shots at 0 30; weapon fired 2, fire sounds 2",
        "410 early release: shots at 0 62; weapon fired 2, fire sounds 2",
        "507 press after the cooldown: shots at 0 36; weapon fired 2, fire sounds 2",
        "598 god mode held: shots at 0 10 20 30; weapon fired 4, fire sounds 4",
        // The body keeps its own facing: only the companion turns to aim.
        "599 shot left: companion yaw -90, head yaw -90, body yaw kept 0, visual state 0 value 0.5, effects 0",
        // The delay counts from the last fixed step, a little before the frame.
        "607 follow-up: the effect after 8 frames",
        "632 cooldown over by 0.05 s: companion yaw -90",
        "636 by 0.117 s: companion yaw -76",
        "696 a second later: companion yaw 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void Shield(GameArena& arena)
{
    FakeServices fakes;
    CompanionCharacter* player = MakeCompanion(fakes, arena);
    ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition("shieldBreaks", kRun));
    tracker->definitions->Add(Definition("shieldStreak", kRun));
    tracker->ResetCategory(1);
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    upgrades->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    GameObject* attacker = GameObject::New(NewString("Attacker"));
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();

    // Each case prepares the character (one charge), hits it twice with the
    // hit invulnerability run out in between, in a flow state of that kind
    // with or without the shield relic.
    struct Case
    {
        const char* m_Name;
        int32_t m_StateKind;
        bool m_Relic;
        GameObject* m_Attacker;
    };
    const Case cases[] = {
        {"outside a run", 4, false, attacker},
        {"in the run", 0, false, attacker},
        {"in the run, no attacker", 0, false, nullptr},
        {"in the run with the relic", 0, true, attacker},
    };
    for (const Case& c : cases)
    {
        state->kind = c.m_StateKind;
        upgrades->kind4Upgrades->shieldRelic = c.m_Relic ? Owned<ShieldRelicUpgrade>() : nullptr;
        attacker->get_transform()->set_position(player->get_BodyTransform()->get_position() + Vector3(0.0f, 0.0f, -3.0f));
        player->PrepareForPlay();
        player->health = player->maxHealth = 3;
        ProgressTracker::AddToStat(S("shieldStreak"), 4);
        arena.StepFrames(1);
        const bool indicatorBefore = player->shieldIndicator->get_activeSelf();
        const size_t soundsBefore = fakes.m_Presentation.m_Calls.size();
        const int relicBefore = fakes.m_Progression.m_ShieldRelicTriggers;
        const int32_t breaksBefore = ProgressTracker::ReadStatValue(S("shieldBreaks"), 1, -1);
        const int32_t childrenBefore = player->get_BodyTransform()->get_childCount();

        const bool first = player->TakeHit(1, S("spit"), c.m_Attacker);
        arena.StepFrames(1);
        const int32_t healthAfterFirst = player->health;
        const bool invulnerable = player->get_IsInvulnerable();
        std::string effect = "none";
        if (player->get_BodyTransform()->get_childCount() > childrenBefore)
        {
            Transform* placed = player->get_BodyTransform()->GetChild(player->get_BodyTransform()->get_childCount() - 1);
            // Tilted down, the forward axis has no yaw to speak of.
            effect = std::fabs(placed->get_eulerAngles().x - 90.0f) < 0.5f ? "tilted down"
                                                                            : "yaw " + std::to_string(Yaw(placed));
        }
        arena.StepFrames(70);
        player->TakeHit(1, S("spit"), c.m_Attacker);
        Trace("%s: first hit taken %d health %d invulnerable %d charges %d indicator %d->%d; second hit health %d; "
              "breaks +%d streak %d; %s; relic triggers %d; effect %s",
              c.m_Name, first, healthAfterFirst, invulnerable, player->get_ShieldCharges(), indicatorBefore,
              player->shieldIndicator->get_activeSelf(), player->health,
              ProgressTracker::ReadStatValue(S("shieldBreaks"), 1, -1) - breaksBefore,
              ProgressTracker::ReadStatValue(S("shieldStreak"), 1, -1),
              Joined(fakes.m_Presentation.m_Calls, soundsBefore).c_str(),
              fakes.m_Progression.m_ShieldRelicTriggers - relicBefore, effect.c_str());
        arena.StepFrames(70);
    }
}

TEST_F(CoreArenaTest, CompanionShieldChargeAbsorbsOneHitAndBreaksByFlowState)
{
    const ArenaRun run = Run(&Shield);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Outside a run only the statistics hear of the break.
        "74 outside a run: first hit taken 1 health 3 invulnerable 1 charges 0 indicator 1->0; second hit health 2; "
        "breaks +1 streak 0; sound playerHurt; relic triggers 0; effect none",
        "216 in the run: first hit taken 1 health 3 invulnerable 1 charges 0 indicator 1->0; second hit health 2; "
        "breaks +1 streak 0; sound companion_shield_break, sound playerHurt; relic triggers 0; effect yaw 180",
        "358 in the run, no attacker: first hit taken 1 health 3 invulnerable 1 charges 0 indicator 1->0; second hit "
        "health 2; breaks +1 streak 0; sound companion_shield_break, sound playerHurt; relic triggers 0; effect tilted "
        "down",
        "500 in the run with the relic: first hit taken 1 health 3 invulnerable 1 charges 0 indicator 1->0; second "
        "hit health 2; breaks +1 streak 0; sound companion_shield_break_relic, sound playerHurt; relic triggers 1; "
        "effect none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void DashAhead(GameArena& arena)
{
    FakeServices fakes;
    CompanionCharacter* player = MakeCompanion(fakes, arena);
    InputController* input = InputController::get_Instance();
    player->bonusDashCharges = 5;
    player->RecomputeCharges();
    const Vector3 start = player->get_BodyTransform()->get_position();
    PointAt(input, Vector3(0.0f, 0.0f, 6.0f));
    input->TriggerSecondaryAction();
    const Vector3 at = player->companion->get_transform()->get_position();
    Trace("dash started: busy %d, companion at %.2f %.2f facing the start %d, dash visual %d, pose %d shown %d",
          player->isBusy, at.x - kCourseX, at.z,
          Yaw(player->companion->get_transform()) == 180, player->dashVisual->get_activeSelf(),
          player->companionVisual->get_VisualState(), player->companionVisual->poseObject->get_activeSelf());
    int32_t frames = 0;
    for (; frames < 60 && player->isBusy; ++frames)
    {
        arena.StepFrames(1);
        // The companion waits at the target while the body dashes.
        const Vector3 waiting = player->companion->get_transform()->get_position();
        if (player->isBusy && std::fabs(waiting.z - at.z) > 1e-4f)
            Trace("companion moved during the dash");
    }
    arena.StepFrames(2);
    Trace("arrived after %d frames at %s from %.2f; companion with the body %d, dash visual %d", frames,
          Where(player).c_str(), start.z,
          (player->companion->get_transform()->get_position() - player->get_BodyTransform()->get_position())
                  .get_magnitude() < 1e-3f,
          player->dashVisual->get_activeSelf());

    // Casts: the visual's cast pose (strong for kind 2); the reset by name
    // puts it back to idle with its pose object hidden.
    player->StartCast(2, 1.0f);
    Trace("strong cast: visual state %d value %.1f", player->companionVisual->get_VisualState(),
          player->companionVisual->get_ValueA());
    player->EndCast();
    player->StartCast(0, 1.0f);
    Trace("normal cast: visual state %d value %.1f", player->companionVisual->get_VisualState(),
          player->companionVisual->get_ValueA());
    player->EndCast();
    player->ResetCompanion();
    Trace("reset: pose shown %d value %.1f", player->companionVisual->poseObject->get_activeSelf(),
          player->companionVisual->get_ValueA());
}

TEST_F(CoreArenaTest, CompanionJumpsAheadToTheDashTargetAndPosesOnCasts)
{
    const ArenaRun run = Run(&DashAhead);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 6 units at 20 per second: 18 frames.
    const std::vector<std::string> expected = {
        "2 dash started: busy 1, companion at 0.00 6.00 facing the start 1, dash visual 1, pose 2 shown 1",
        "21 arrived after 17 frames at 0.00 6.00 from 0.00; companion with the body 1, dash visual 0",
        "21 strong cast: visual state 1 value 1.0",
        "21 normal cast: visual state 1 value 0.5",
        "21 reset: pose shown 0 value 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
// The shield's reflector: an enemy
// shot flying at the character bounces back off the shield only while the
// shield holds its charge and the deflect upgrade is active, as the
// player's own shot with the upgrade's damage; otherwise it flies on
// through, still the enemy's.
void ShieldReflects(GameArena& arena)
{
    FakeServices fakes;
    CompanionCharacter* player = MakeCompanion(fakes, arena);
    // The reflector as the character's prefab holds it: a guard-tagged
    // trigger round the body on the character's layer, carrying the
    // reflector in its mirror mode, under the shield indicator.
    GameObject* reflector = Child(player->shieldIndicator, "Shield Reflector", false);
    reflector->set_tag(S("Guard"));
    reflector->set_layer(player->get_gameObject()->get_layer());
    reflector->get_transform()->set_localPosition(Vector3(0.0f, 1.0f, 0.0f));
    auto* sphere = reflector->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(1.1f);
    sphere->set_isTrigger(true);
    reflector->AddComponent<ProjectileReflector>();
    player->shieldReflector = reflector;
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    upgrades->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    DeflectUpgrade* deflect = Nuvra::Vorpex::New<DeflectUpgrade>();
    deflect->LevelValues = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    deflect->LevelValues->Add(7.0f);
    deflect->HardLevelValues = deflect->LevelValues;
    upgrades->kind4Upgrades->Deflect = deflect;
    auto* shotPrefab = NuvraEngine::Resources::Load<GameObject>(S("Projectiles/EnemyShot"));

    const struct
    {
        const char* m_Name;
        bool m_Active;
        bool m_Charged;
    } cases[] = {
        {"deflect active, shield charged", true, true},
        {"deflect not held active", false, true},
        {"deflect active, shield broken", true, false},
    };
    for (const auto& c : cases)
    {
        deflect->set_State(c.m_Active ? 3 : 1);
        player->PrepareForPlay();
        player->shieldCharges = c.m_Charged ? 1 : 0;
        arena.StepFrames(2);
        const Vector3 body = player->get_BodyTransform()->get_position();
        const Vector3 from = body + Vector3(0.0f, 1.0f, -5.0f);
        auto* copy = NuvraEngine::CheckedCast<GameObject>(NuvraEngine::Object::Instantiate(
            shotPrefab, from, NuvraEngine::Quaternion::LookRotation(Vector3(0.0f, 0.0f, 1.0f))));
        Projectile* shot = copy->GetComponent<Projectile>();
        shot->side = 1;
        // Not a shot that already hurts enemies: the mirror gives it the
        // upgrade's damage.
        shot->hitsEnemies = false;
        bool reflected = false, turnedBack = false, pastHostile = false;
        int32_t damage = -1, side = -1;
        for (int frame = 0; frame < 60; ++frame)
        {
            arena.StepFrames(1);
            if (!NuvraEngine::Object::op_Implicit(shot) || shot->get_IsFinished())
                break;
            if (shot->get_Reflected() && !reflected)
            {
                reflected = true;
                side = shot->side;
                damage = shot->data.GetDamage();
                turnedBack = shot->get_transform()->get_forward().z < -0.99f;
            }
            pastHostile = pastHostile || (shot->side == 1 && shot->get_transform()->get_position().z > body.z + 1.5f);
        }
        Trace("%s: reflector up %d, reflected %d as side %d, turned back %d, damage %d, flew on past it hostile %d",
              c.m_Name, reflector->get_activeSelf(), reflected, side, turnedBack, damage, pastHostile);
        if (NuvraEngine::Object::op_Implicit(copy))
            NuvraEngine::Object::Destroy(copy);
        arena.StepFrames(70);
    }
}

TEST_F(CoreArenaTest, CompanionShieldReflectsEnemyShotsOnlyWithTheDeflectUpgrade)
{
    const ArenaRun run = Run(&ShieldReflects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "deflect active, shield charged: reflector up 1, reflected 1 as side 0, turned back 1, damage 7, flew on past it "
        "hostile 0",
        "deflect not held active: reflector up 0, reflected 0 as side -1, turned back 0, damage -1, flew on past it "
        "hostile 1",
        "deflect active, shield broken: reflector up 0, reflected 0 as side -1, turned back 0, damage -1, flew on past "
        "it hostile 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
