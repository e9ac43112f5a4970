// The dash in the running arena: a tap across the floor dashes the body to
// the point and back on a free charge, then a paid one, then none; a point
// off the floor is refused with its sound and marker; the hold-to-aim
// button fires on release; the dash end's missiles fan out or take their
// targets; the leap lands and slams; the decoy lures, drops bounded
// pickups, and expires.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/DashEffectUpgrades.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void Dashes(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    arena.StepFrames(2);
    fakes.m_Run.m_Resources[2] = 1;

    // Across the floor and back: a free charge, then a paid one.
    const auto dashTo = [&](const char* what, Vector3 point) {
        const size_t sounds = fakes.m_Presentation.m_Calls.size();
        PointAt(input, point);
        input->TriggerSecondaryAction();
        std::string path;
        for (int32_t frame = 0; frame < 40 && player->isBusy; ++frame)
        {
            if (frame % 4 == 0)
                path += (path.empty() ? "" : " | ") + Where(player);
            arena.StepFrames(1);
        }
        Trace("%s: at %s, busy %d, path %s; charges %d, resource %d, power pending %d; %s", what,
              Where(player).c_str(), player->isBusy, path.empty() ? "none" : path.c_str(), player->dashCharges,
              fakes.m_Run.m_Resources[2], player->powerDashPending, Joined(fakes.m_Presentation.m_Calls, sounds).c_str());
        arena.StepFrames(5);
    };
    dashTo("free dash", Vector3(0.0f, 0.0f, 10.0f));
    dashTo("paid dash", Vector3(0.0f, 0.0f, 0.0f));
    dashTo("nothing left", Vector3(0.0f, 0.0f, 10.0f));
    course.m_Room->IsCleared = true;
    dashTo("cleared room", Vector3(4.0f, 0.0f, 0.0f));
    course.m_Room->IsCleared = false;

    // Off the floor: refused, the player stays idle.
    player->bonusDashCharges = 5;
    player->RecomputeCharges();
    const size_t ui = fakes.m_Ui.m_Calls.size();
    dashTo("off the floor", Vector3(0.0f, 0.0f, 30.0f));
    std::vector<std::string> marks;
    std::copy_if(fakes.m_Ui.m_Calls.begin() + static_cast<std::ptrdiff_t>(ui), fakes.m_Ui.m_Calls.end(),
                 std::back_inserter(marks), [](const std::string& call) { return call.rfind("refusal", 0) == 0; });
    Trace("refusal markers %d, charges kept %d", static_cast<int32_t>(marks.size()), player->dashCharges);

    // Hold to aim: the press aims, the release dashes.
    input->holdToAimButtons = true;
    PointAt(input, Vector3(0.0f, 0.0f, 4.0f));
    input->OnSecondaryButton(true);
    Trace("held: busy %d, aim mode %d", player->isBusy, input->secondaryAimMode);
    input->OnSecondaryButton(false);
    Trace("released: busy %d", player->isBusy);
    arena.StepFrames(20);
    input->holdToAimButtons = false;
    // Blocked actions fire nothing.
    input->actionsBlocked = true;
    PointAt(input, Vector3(0.0f, 0.0f, 0.0f));
    input->TriggerSecondaryAction();
    Trace("blocked: busy %d at %s", player->isBusy, Where(player).c_str());
    input->actionsBlocked = false;
}

// Twenty charges, so that a scenario dashes without paying.
void ChargeForManyDashes(GameArena& arena, PlayerCharacter* player)
{
    arena.StepFrames(2);
    player->bonusDashCharges = 20;
    player->RecomputeCharges();
}

// A tap on the point, the frames until the dash ends, and two more.
void DashAndSettle(GameArena& arena, const DashCourse& course, Vector3 point)
{
    PointAt(course.m_Input, point);
    course.m_Input->TriggerSecondaryAction();
    for (int32_t frame = 0; frame < 120 && course.m_Player->isBusy; ++frame)
        arena.StepFrames(1);
    arena.StepFrames(2);
}

void DashEffects(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    Kind2UpgradeCollection* dash = course.m_Dash;
    ChargeForManyDashes(arena, player);
    const auto dashTo = [&](Vector3 point) { DashAndSettle(arena, course, point); };

    // Five missiles, no enemy in range: all fly, fanned around the facing.
    dash->dashMissiles = Owned<DashMissilesUpgrade>();
    dash->dashMissiles->searchRange = 8.0f;
    dash->extraMissiles = Owned<ExtraMissilesUpgrade>();
    dash->extraMissiles->count = 4;
    dash->extraMissiles->spacing = 10.0f;
    dashTo(Vector3(0.0f, 0.0f, 6.0f));
    Trace("no enemy: %s", Joined(fakes.m_Combat.m_Spawns, 0).c_str());
    // Three enemies in range for five missiles: three, one each.
    EnemyCharacter* const enemies[] = {AddEnemy("A", Vector3(2.0f, 0.0f, 0.0f)), AddEnemy("B", Vector3(-2.0f, 0.0f, 0.0f)),
                                       AddEnemy("C", Vector3(0.0f, 0.0f, -3.0f))};
    const auto healths = [&] {
        char text[64];
        std::snprintf(text, sizeof(text), "health %.0f %.0f %.0f", enemies[0]->health->current, enemies[1]->health->current,
                      enemies[2]->health->current);
        return std::string(text);
    };
    size_t spawns = fakes.m_Combat.m_Spawns.size();
    dashTo(Vector3(0.0f, 0.0f, 0.0f));
    Trace("three enemies: %s", Joined(fakes.m_Combat.m_Spawns, spawns).c_str());
    dash->dashMissiles = nullptr;

    // The leap falls onto the target and slams: the shock's extra counts
    // before the hard difficulty's factor and once more after it.
    GameFlowController::get_Instance()->difficulty = 2;
    dash->hardDamageFactor = 2.0f;
    dash->leap = Owned<LeapUpgrade>();
    dash->leap->slamDamage = 10;
    dash->leap->slamRadius = 3.0f;
    dash->leap->leapHeight = 6.0f;
    dash->leap->fallSpeed = -30.0f;
    dash->slamShock = Owned<SlamExtraUpgrade>();
    dash->slamShock->extraDamage = 4;
    dashTo(Vector3(0.0f, 0.0f, 1.0f));
    Trace("leap: at %s, %s, slam kills %d", Where(player).c_str(), healths().c_str(), player->slamKills);
    // Cancelled during the fall: on the target, no slam.
    for (EnemyCharacter* enemy : enemies)
        enemy->health->current = 50.0f;
    PointAt(input, Vector3(0.0f, 0.0f, -1.0f));
    input->TriggerSecondaryAction();
    arena.StepFrames(6);
    player->isBusy = false;
    arena.StepFrames(20);
    Trace("cancelled leap: at %s, %s", Where(player).c_str(), healths().c_str());
    dash->leap = nullptr;
    dash->slamShock = nullptr;

    // The decoy: left at the dash start, the registry's target, three
    // drops per hit under a cap of five, and gone after its lifetime.
    GameObject* decoyPrefab = GameObject::New(NewString("Decoy Prefab"));
    decoyPrefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    LootDropper* template_ = decoyPrefab->AddComponent<LootDropper>();
    template_->dropCap = 5;
    template_->lifetime = 1000.0f;
    dash->dashDecoy = Owned<DashDecoyUpgrade>();
    dash->dashDecoy->decoyPrefab = decoyPrefab;
    dash->dashDecoy->lifetime = 0.5f;
    dash->decoyAura = Owned<DecoyAuraUpgrade>();
    dash->decoyAura->perHit = 3;
    const Vector3 start = player->get_BodyTransform()->get_position();
    dashTo(Vector3(3.0f, 0.0f, 0.0f));
    GameObject* target = EntityRegistry::get_Instance()->GetDecoyTarget();
    LootDropper* decoy = target != nullptr ? target->GetComponent<LootDropper>() : nullptr;
    // The mover's first step comes before the decoy is placed.
    Trace("decoy: %s, %.2f from the start",
          target != nullptr ? Nuvra::Vorpex::StringToUtf8(target->get_name()).c_str() : "none",
          target != nullptr ? (target->get_transform()->get_position() - start).get_magnitude() : -1.0f);
    spawns = fakes.m_Combat.m_Spawns.size();
    for (int32_t hit = 0; hit < 3 && decoy != nullptr; ++hit)
        decoy->DropLoot();
    Trace("three hits: %d drops", static_cast<int32_t>(fakes.m_Combat.m_Spawns.size() - spawns));
    arena.StepFrames(40);
    Trace("after its lifetime: decoy target %s",
          EntityRegistry::get_Instance()->GetDecoyTarget() != nullptr ? "kept" : "cleared");
}

void ButtonsAndLocks(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    arena.StepFrames(2);
    player->upgradeSlots->baseAbilityCharges = 3;
    player->upgradeSlots->current = Nuvra::Vorpex::New<LeveledUpgrade>();
    // The course's table counts as set up, so the first press keeps the
    // test's entry current instead of setting up a run's skills.
    player->upgradeSlots->setUp = true;
    player->RecomputeCharges();
    std::vector<std::string>& sounds = fakes.m_Presentation.m_Calls;

    // A primary press during the special aim is a targeting press; with
    // hold-to-aim its release fires nothing.
    input->holdToAimButtons = true;
    player->aimingAbility = true;
    size_t from = sounds.size();
    input->OnPrimaryButton(true);
    Trace("press while aiming: targeting press %d, release suppressed %d", input->pointerPressPending,
          input->releaseSuppressed);
    input->OnPrimaryButton(false);
    Trace("its release: aim requests %d", Count(sounds, from, "sound abilityAimStart"));
    player->aimingAbility = false;
    input->ResetAimModes();
    // The next gamepad frame drops the targeting press.
    input->pointerPressPending = false;
    from = sounds.size();
    input->OnPrimaryButton(true);
    input->OnPrimaryButton(false);
    Trace("a plain press and release: aim requests %d", Count(sounds, from, "sound abilityAimStart"));
    input->holdToAimButtons = false;
    arena.StepFrames(2);

    // A second dash press while the dash is aimed calls it off.
    player->aimingDash = true;
    from = sounds.size();
    input->TriggerSecondaryAction();
    Trace("second press: aiming %d, confirm %d", player->aimingDash, Count(sounds, from, "sound aimConfirm"));

    // Cancel works only for a cancellable ability.
    player->aimingDash = true;
    input->OnCancelButton(true);
    Trace("cancel, plain ability: aiming %d", player->aimingDash);
    player->upgradeSlots->current->cancellable = true;
    input->OnCancelButton(true);
    Trace("cancel, cancellable ability: aiming %d", player->aimingDash);

    // Blocks: all actions, then the ability alone.
    std::vector<std::string>& ui = fakes.m_Ui.m_Calls;
    from = ui.size();
    input->actionsBlocked = true;
    input->TriggerPrimaryAction();
    input->TriggerSecondaryAction();
    input->actionsBlocked = false;
    input->primaryActionBlocked = true;
    input->TriggerPrimaryAction();
    PointAt(input, Vector3(0.0f, 0.0f, 2.0f));
    input->TriggerSecondaryAction();
    input->primaryActionBlocked = false;
    Trace("blocked: ability feedback %d, dash feedback %d",
          Count(ui, from, "feedback ability 0") + Count(ui, from, "feedback ability 1"),
          Count(ui, from, "feedback dash 0") + Count(ui, from, "feedback dash 1"));
    arena.StepFrames(20);

    // A timed lock of 0.05 s: the dash input returns after 0.066 s and the
    // dashing flag with it, the rest of the lock being negative.
    player->upgradeSlots->lockDuration = 0.05f;
    player->BeginActionLock(true);
    int32_t inputBack = -1;
    int32_t dashingOff = -1;
    for (int32_t frame = 1; frame <= 12; ++frame)
    {
        arena.StepFrames(1);
        if (inputBack < 0 && !player->dashInputBlocked)
            inputBack = frame;
        if (dashingOff < 0 && !player->isDashing)
            dashingOff = frame;
    }
    Trace("lock of 0.05 s: input back at frame %d, dashing off at frame %d", inputBack, dashingOff);

    // The decoy: a plain one expires without damage; a bursting one with
    // no enemy near kills nothing; one destroyed by a scene change still
    // clears the registry's target.
    GameObject* decoyObject = GameObject::New(NewString("Plain Decoy"));
    LootDropper* plain = decoyObject->AddComponent<LootDropper>();
    plain->lifetime = 0.1f;
    arena.StepFrames(1);
    Trace("plain decoy: target %d", EntityRegistry::get_Instance()->GetDecoyTarget() == decoyObject);
    arena.StepFrames(12);
    Trace("plain decoy expired: target cleared %d", EntityRegistry::get_Instance()->GetDecoyTarget() == nullptr);
    GameObject* burstObject = GameObject::New(NewString("Burst Decoy"));
    LootDropper* burst = burstObject->AddComponent<LootDropper>();
    burst->lifetime = 0.1f;
    burst->explodes = true;
    burst->burstRadius = 2.0f;
    burst->burstDamage = 5.0f;
    burst->burstKills = 7;
    arena.StepFrames(13);
    Trace("burst with no enemy: kills %d", burst->burstKills);
    GameObject* doomed = GameObject::New(NewString("Doomed Decoy"));
    doomed->AddComponent<LootDropper>()->lifetime = 100.0f;
    arena.StepFrames(1);
    NuvraEngine::Object::Destroy(doomed);
    arena.StepFrames(1);
    Trace("destroyed while registered: target cleared %d", EntityRegistry::get_Instance()->GetDecoyTarget() == nullptr);
}

TEST_F(CoreArenaTest, ButtonsAimAndCancelOnlyAsAllowedTheLockEndsWithItsInputWaitAndDecoysLeaveTheRegistry)
{
    const ArenaRun run = Run(&ButtonsAndLocks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 press while aiming: targeting press 1, release suppressed 1",
        "2 its release: aim requests 0",
        "2 a plain press and release: aim requests 1",
        "4 second press: aiming 0, confirm 1",
        "4 cancel, plain ability: aiming 1",
        "4 cancel, cancellable ability: aiming 0",
        "4 blocked: ability feedback 0, dash feedback 1",
        // 0.066 s is the fourth frame of 1/60 s.
        "36 lock of 0.05 s: input back at frame 4, dashing off at frame 4",
        "37 plain decoy: target 1",
        "49 plain decoy expired: target cleared 1",
        "62 burst with no enemy: kills 0",
        "64 destroyed while registered: target cleared 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, ATapDashesAcrossTheFloorOnAFreeThenAPaidChargeAndRefusesWithoutEitherOrOffTheFloor)
{
    const ArenaRun run = Run(&Dashes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 20 units a second at 60 frames a second: a third of a unit a frame.
    const std::vector<std::string> expected = {
        "31 free dash: at 0.00 10.00, busy 0, path 0.00 0.33 | 0.00 1.67 | 0.00 3.00 | 0.00 4.33 | 0.00 5.67 | 0.00 "
        "7.00 | 0.00 8.33 | 0.00 9.67; charges 0, resource 1, power pending 1; stop abilityAimLoop, stop "
        "dashAimLoop, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "66 paid dash: at 0.00 0.00, busy 0, path 0.00 9.67 | 0.00 8.34 | 0.00 7.00 | 0.00 5.67 | 0.00 4.34 | 0.00 "
        "3.00 | 0.00 1.67 | 0.00 0.34; charges 0, resource 0, power pending 0; stop abilityAimLoop, stop "
        "dashAimLoop, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "71 nothing left: at 0.00 0.00, busy 0, path none; charges 0, resource 0, power pending 0; sound "
        "actionRefused",
        "88 cleared room: at 4.00 0.00, busy 0, path 0.33 0.00 | 1.66 0.00 | 3.00 0.00; charges 0, resource 0, power "
        "pending 0; stop abilityAimLoop, stop dashAimLoop, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "93 off the floor: at 4.00 0.00, busy 0, path none; charges 6, resource 0, power pending 0; stop "
        "abilityAimLoop, stop dashAimLoop, sound dashRefused",
        "98 refusal markers 1, charges kept 6",
        "98 held: busy 0, aim mode 1",
        "98 released: busy 1",
        "118 blocked: busy 0 at 0.00 4.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
TEST_F(CoreArenaTest, TheDashEndFansItsMissilesTheLeapSlamsAndTheDecoyDropsBoundedLootUntilItExpires)
{
    const ArenaRun run = Run(&DashEffects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "21 no enemy: missile yaw -20.0 free, missile yaw -10.0 free, missile yaw 0.0 free, missile yaw 10.0 free, "
        "missile yaw 20.0 free",
        "41 three enemies: missile yaw -10.0 targeted, missile yaw 0.0 targeted, missile yaw 10.0 targeted",
        // (10 + 4) x 2 + 4 off the two enemies within the radius.
        "59 leap: at 0.00 1.00, health 0 0 0, slam kills 2",
        "85 cancelled leap: at 0.00 -1.00, health 50 50 50",
        "96 decoy: Dash Decoy, 0.33 from the start",
        "96 three hits: 6 drops",
        "136 after its lifetime: decoy target cleared",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // No step of the dash threw.
    EXPECT_EQ(std::count_if(run.m_Log.begin(), run.m_Log.end(),
                            [](const std::string& line) { return line.find(" exception ") != std::string::npos; }),
              0);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
using NuvraEngine::Material;

std::string Yaw(NuvraEngine::Transform* transform)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", transform->get_rotation().get_eulerAngles().y);
    return text;
}

// The kind-3 collection, for the ping and the second wind.
Kind3UpgradeCollection* AddPrimaryCollection()
{
    Kind3UpgradeCollection* primary = Nuvra::Vorpex::New<Kind3UpgradeCollection>();
    UpgradeManager::get_Instance()->kind3Upgrades = primary;
    return primary;
}

// The start effects, the missiles' sight and add-ons, and the frenzy's
// add-ons, each through real dashes across the course.
void StartAndEndEffects(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    Kind2UpgradeCollection* dash = course.m_Dash;
    Kind3UpgradeCollection* primary = AddPrimaryCollection();
    ChargeForManyDashes(arena, player);
    std::vector<std::string>& spawns = fakes.m_Combat.m_Spawns;
    std::vector<std::string>& sounds = fakes.m_Presentation.m_Calls;
    const auto dashTo = [&](Vector3 point) { DashAndSettle(arena, course, point); };
    const auto traceDash = [&](const char* what, Vector3 point) {
        const size_t spawned = spawns.size();
        const size_t heard = sounds.size();
        dashTo(point);
        Trace("%s: %s; sounds %s", what, Joined(spawns, spawned).c_str(), Joined(sounds, heard).c_str());
    };

    // The ping, the wake with its boost and trail, the launcher with two
    // add-ons (in their fixed order, D first), a missile with add-on A.
    primary->dashPing = Owned<PlacedEffectUpgrade>();
    dash->dashWake = Owned<DashWakeUpgrade>();
    dash->wakeBoost = Owned<PassiveUpgradeEffect>();
    dash->wakeTrail = Owned<WakeTrailUpgrade>();
    dash->dashLauncher = Owned<DashLauncherUpgrade>();
    dash->launcherAddOnB = Owned<PassiveUpgradeEffect>();
    dash->launcherAddOnD = Owned<PassiveUpgradeEffect>();
    dash->dashMissiles = Owned<DashMissilesUpgrade>();
    dash->dashMissiles->searchRange = 8.0f;
    dash->missileAddOnA = Owned<PassiveUpgradeEffect>();
    traceDash("all start effects", Vector3(0.0f, 0.0f, 4.0f));
    // Character 1's launcher is strong; the wake without its trail plays
    // no sound.
    player->characterIndex = 1;
    dash->wakeTrail->set_State(1);
    dash->launcherAddOnB->set_State(1);
    dash->launcherAddOnD->set_State(1);
    dash->launcherAddOnA = Owned<PassiveUpgradeEffect>();
    dash->launcherAddOnC = Owned<PassiveUpgradeEffect>();
    dash->missileAddOnB = Owned<PassiveUpgradeEffect>();
    traceDash("character 1, other add-ons", Vector3(0.0f, 0.0f, 0.0f));
    player->characterIndex = 0;
    primary->dashPing = nullptr;
    dash->dashWake = nullptr;
    dash->dashLauncher = nullptr;
    dash->missileAddOnA = nullptr;
    dash->missileAddOnB = nullptr;

    // One missile from (1, 6) facing +x: an enemy in the backward cone
    // goes first, even when one ahead is nearer; a wall hides it and the
    // nearest takes its place.
    dashTo(Vector3(1.0f, 0.0f, 6.0f));
    NuvraEngine::Transform* body = player->get_BodyTransform();
    body->set_position(Vector3(kCourseX + 1.0f, body->get_position().y, 6.0f));
    body->set_rotation(NuvraEngine::Quaternion::LookRotation(Vector3(1.0f, 0.0f, 0.0f)));
    EnemyCharacter* behind = AddEnemy("Behind", Vector3(-3.0f, 0.0f, 6.0f));
    AddEnemy("Ahead", Vector3(3.0f, 0.0f, 6.0f));
    std::vector<std::string>& targets = fakes.m_Combat.m_EffectTargets;
    player->FireDashMissiles();
    Trace("clear view: missile at %s", targets.empty() ? "none" : targets.back().c_str());
    GameObject* wall = GameObject::New(NewString("Wall"));
    wall->get_transform()->set_position(Vector3(kCourseX - 1.0f, 0.5f, 6.0f));
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(0.5f, 2.0f, 3.0f));
    wall->set_layer(GameUtil::get_Layer9());
    arena.StepFrames(1);
    body->set_position(Vector3(kCourseX + 1.0f, body->get_position().y, 6.0f));
    body->set_rotation(NuvraEngine::Quaternion::LookRotation(Vector3(1.0f, 0.0f, 0.0f)));
    player->FireDashMissiles();
    Trace("wall between: missile at %s", targets.empty() ? "none" : targets.back().c_str());
    // The cone itself: its sight test, its axis, and its range counting
    // the enemy's radius (0.5; Ahead stands 1 from the apex).
    struct ConeCase
    {
        bool m_Sight;
        float m_AxisX;
        float m_Range;
    };
    const ConeCase cones[] = {{true, -1.0f, 8.0f}, {false, -1.0f, 8.0f}, {true, 1.0f, 8.0f}, {true, 1.0f, 0.5f},
                              {true, 1.0f, 0.45f}};
    const Vector3 apex(kCourseX + 2.0f, 0.0f, 6.0f);
    for (const ConeCase& cone : cones)
    {
        std::string found;
        for (EnemyCharacter* enemy :
             LevelDatabase::FindEnemiesInCone(cone.m_Sight, apex, Vector3(cone.m_AxisX, 0.0f, 0.0f), cone.m_Range, 150.0f))
            found += (found.empty() ? "" : " ") + Utf8(enemy->get_gameObject()->get_name());
        Trace("cone sight %d axis %+.0f range %.2f: %s", cone.m_Sight, cone.m_AxisX, cone.m_Range,
              found.empty() ? "none" : found.c_str());
    }
    dash->dashMissiles = nullptr;
    EntityRegistry::get_Instance()->RemoveEnemy(behind);

    // The frenzy of 0.5 s with its echo and field: a second dash end 10
    // frames after the first keeps it on until 0.5 s after the second.
    dash->dashFrenzy = Owned<DashFrenzyUpgrade>();
    dash->dashFrenzy->baseDuration = 0.5f;
    dash->frenzyEcho = Owned<PlacedEffectUpgrade>();
    dash->frenzyField = Owned<PlacedEffectUpgrade>();
    GameObject* fieldPrefab = GameObject::New(NewString("Field"));
    fieldPrefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    dash->frenzyField->effectPrefab = fieldPrefab;
    traceDash("first frenzy end", Vector3(3.0f, 0.0f, 6.0f));
    GameObject* field = dash->frenzyField->liveEffect;
    arena.StepFrames(8);
    traceDash("second frenzy end", Vector3(4.0f, 0.0f, 6.0f));
    GameObject* renewedField = dash->frenzyField->liveEffect;
    const size_t heard = sounds.size();
    int32_t frames = 0;
    while (dash->frenzyActive && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    arena.StepFrames(1);
    Trace("frenzy off %d frames after the second dash's last step; fields replaced %d, field left %d; sounds %s",
          frames, field != renewedField, NuvraEngine::Object::op_Implicit(renewedField),
          Joined(sounds, heard).c_str());
}

// The small hooks and the first mover, called directly.
void HooksAndFirstMover(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    Kind2UpgradeCollection* dash = course.m_Dash;
    Kind3UpgradeCollection* primary = AddPrimaryCollection();
    arena.StepFrames(2);
    std::vector<std::string>& sounds = fakes.m_Presentation.m_Calls;
    Material* base = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));

    // The dash voice is silent only with the launcher in game mode 0.
    struct VoiceCase
    {
        bool m_Launcher;
        int32_t m_Mode;
    };
    for (const VoiceCase voice : {VoiceCase{false, 0}, VoiceCase{true, 0}, VoiceCase{true, 1}})
    {
        dash->dashLauncher = voice.m_Launcher ? Owned<DashLauncherUpgrade>() : nullptr;
        GameFlowController::get_Instance()->set_GameMode(voice.m_Mode);
        const size_t heard = sounds.size();
        player->PlayDashVoice();
        Trace("voice, launcher %d, mode %d: %s", voice.m_Launcher, voice.m_Mode, Joined(sounds, heard).c_str());
    }
    dash->dashLauncher = nullptr;
    GameFlowController::get_Instance()->set_GameMode(0);

    // The second wind comes on the second call only, with character 1's
    // material; once its object exists it is shown again, not made anew.
    SecondWindUpgrade* wind = Owned<SecondWindUpgrade>();
    primary->secondWind = wind;
    wind->materials = Nuvra::Vorpex::New<System::Collections::Generic::List<Material*>>();
    for (const char* name : {"Wind 0", "Wind 1"})
    {
        Material* material = Material::New(base);
        material->set_name(NewString(name));
        wind->materials->Add(material);
    }
    GameObject* windPrefab = GameObject::New(NewString("Wind"));
    windPrefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    wind->effectPrefab = windPrefab;
    player->characterIndex = 1;
    for (int32_t call = 1; call <= 3; ++call)
    {
        const size_t heard = sounds.size();
        player->TickSecondWind();
        const int32_t stacked = player->materialStack != nullptr ? player->materialStack->GetCount() : 0;
        Trace("second wind call %d: used %d, material %s, effect %s, sounds %s", call, wind->used,
              stacked > 0 ? Utf8((*player->materialStack)[stacked - 1]->get_name()).c_str()
                          : "none",
              wind->effectObject != nullptr ? ("yaw " + Yaw(wind->effectObject->get_transform())).c_str() : "none",
              Joined(sounds, heard).c_str());
    }
    GameObject* shown = wind->effectObject;
    shown->SetActive(false);
    player->secondWindCounter = 1;
    // A character past the material list gets none, and nothing breaks.
    player->characterIndex = 5;
    const int32_t before = player->materialStack->GetCount();
    player->TickSecondWind();
    Trace("again with its object: same object %d, active %d, materials added %d", wind->effectObject == shown,
          shown->get_activeSelf(), player->materialStack->GetCount() - before);
    player->characterIndex = 0;

    // The aimed entry: the body turns to the target, the dash material
    // holds, and the routine dashes there.
    Material* dashLook = Material::New(base);
    player->dashMaterial = dashLook;
    PointAt(input, Vector3(-2.0f, 0.0f, 2.0f));
    input->BeginDashTargeting(0, false, 1);
    input->AddDashTargetAtCursor(false, false, false);
    player->isBusy = true;
    player->AimedDash();
    Trace("aimed dash: yaw %s, dash material on top %d", Yaw(player->get_BodyTransform()).c_str(),
          player->priorityMaterialStack != nullptr && player->priorityMaterialStack->GetCount() > 0 &&
              (*player->priorityMaterialStack)[player->priorityMaterialStack->GetCount() - 1] == dashLook);
    for (int32_t frame = 0; frame < 60 && player->isBusy; ++frame)
        arena.StepFrames(1);
    Trace("aimed dash arrived: at %s, busy %d", Where(player).c_str(), player->isBusy);

    // The first mover: the body hides, the trail rides under it, a moved
    // target is followed from the same start, and the trail goes back at
    // the end and on a cancel.
    if (EffectSpawner::get_Instance() == nullptr)
        GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    GameObject* part = GameObject::New(NewString("Body Part"));
    player->bodyParts = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    player->bodyParts->Add(part);
    part->AddComponent<NuvraEngine::MeshRenderer>()->set_material(base);
    player->FindBodyRenderers();
    dash->leap = Owned<LeapUpgrade>();
    dash->leap->wasHidden = true;
    GameObject* trailPrefab = GameObject::New(NewString("Trail"));
    trailPrefab->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    dash->leap->dashTrail = trailPrefab;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const auto trailUnderBody = [&]() -> GameObject* {
        for (int32_t index = 0; index < body->get_childCount(); ++index)
            if (GameObject* child = body->GetChild(index)->get_gameObject(); child->get_activeSelf() &&
                Utf8(child->get_name()).rfind("Trail", 0) == 0)
                return child;
        return nullptr;
    };
    const Vector3 start = body->get_position();
    player->dashTarget = start + Vector3(4.0f, 0.0f, 0.0f);
    player->isBusy = true;
    player->StartCoroutine(player->DashMoveA());
    arena.StepFrames(3);
    GameObject* trail = trailUnderBody();
    Trace("first mover, 3 frames: at %s, hidden %d, was hidden %d, trail under the body %d", Where(player).c_str(),
          player->IsBodyHidden(), dash->leap->wasHidden, trail != nullptr);
    player->dashTarget = start + Vector3(0.0f, 0.0f, -2.0f);
    int32_t frames = 0;
    while (frames < 60 && (body->get_position() - player->dashTarget).get_magnitude() > 0.0f)
    {
        arena.StepFrames(1);
        ++frames;
    }
    arena.StepFrames(1);
    Trace("retargeted: at %s after %d frames, trail returned %d", Where(player).c_str(), frames,
          trail != nullptr && !trail->get_activeSelf());
    player->dashTarget = body->get_position() + Vector3(0.0f, 0.0f, 6.0f);
    player->isBusy = true;
    player->StartCoroutine(player->DashMoveA());
    arena.StepFrames(3);
    player->isBusy = false;
    arena.StepFrames(3);
    Trace("cancelled: at %s, trail left under the body %d", Where(player).c_str(), trailUnderBody() != nullptr);
}

TEST_F(CoreArenaTest, TheDashLeavesItsStartEffectsItsMissilesSeekInSightAndTheFrenzyAddOnsEndWithIt)
{
    const ArenaRun run = Run(&StartAndEndEffects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The first dash's 4 units at 20 units a second end on their twelfth
    // step: the camera's cursor lands a rounding error short of 4, not past it.
    const std::vector<std::string> expected = {
        "15 all start effects: ping yaw 0.0 free, wake trail yaw 0.0 free, wake +boost +trail yaw 0.0 free, launcher "
        "+D +B yaw 0.0 free, missile +A yaw 0.0 free; sounds stop abilityAimLoop, stop dashAimLoop, sound dashWake, "
        "sound dashLauncher, sound dashMissile, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "29 character 1, other add-ons: ping yaw 0.0 free, wake +boost yaw 0.0 free, launcher +A +C strong yaw 0.0 "
        "free, missile +A +B yaw 0.0 free; sounds stop abilityAimLoop, stop dashAimLoop, sound dashLauncher, sound "
        "dashMissile, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "49 clear view: missile at Behind",
        "50 wall between: missile at Ahead",
        "50 cone sight 1 axis -1 range 8.00: none",
        "50 cone sight 0 axis -1 range 8.00: Behind",
        "50 cone sight 1 axis +1 range 8.00: Ahead",
        "50 cone sight 1 axis +1 range 0.50: Ahead",
        "50 cone sight 1 axis +1 range 0.45: none",
        "58 first frenzy end: frenzy echo yaw 0.0 free, frenzy field yaw 0.0 free; sounds stop abilityAimLoop, stop "
        "dashAimLoop, sound frenzyEcho, sound frenzyStart, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        "71 second frenzy end: frenzy echo yaw 0.0 free, frenzy field yaw 0.0 free; sounds stop abilityAimLoop, stop "
        "dashAimLoop, sound frenzyEcho, sound dashEnd, stop frenzyLoop, stop frenzyEchoLoop",
        // 28 + the two frames after the dash: 0.5 s after the second end,
        // past the first end's own timeout.
        "100 frenzy off 28 frames after the second dash's last step; fields replaced 1, field left 0; sounds stop "
        "frenzyLoop, stop frenzyEchoLoop",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, TheDashVoiceTheSecondWindTheAimedEntryAndTheFirstMover)
{
    const ArenaRun run = Run(&HooksAndFirstMover);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 voice, launcher 0, mode 0: sound dashVoice",
        "2 voice, launcher 1, mode 0: none",
        "2 voice, launcher 1, mode 1: sound dashVoice",
        "2 second wind call 1: used 0, material none, effect none, sounds none",
        "2 second wind call 2: used 1, material Wind 1, effect yaw 45.0, sounds sound secondWind",
        "2 second wind call 3: used 1, material Wind 1, effect yaw 45.0, sounds none",
        "2 again with its object: same object 1, active 1, materials added 0",
        // From (0, 0) toward (-2, 2).
        "2 aimed dash: yaw 315.0, dash material on top 1",
        "10 aimed dash arrived: at -2.00 2.00, busy 0",
        "13 first mover, 3 frames: at -0.67 2.00, hidden 1, was hidden 0, trail under the body 1",
        "17 retargeted: at -2.00 0.00 after 3 frames, trail returned 1",
        "23 cancelled: at -2.00 1.33, trail left under the body 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
