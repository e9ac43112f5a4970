// The dash in the running arena: a tap across the floor dashes the body to
// the point and back on a free charge, then a paid one, then none; a point
// off the floor is refused with its sound and marker; the hold-to-aim
// button fires on release; the dash end's missiles fan out or take their
// targets; the leap lands and slams; the decoy lures, drops bounded
// pickups, and expires.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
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
    course.m_Room->completed = true;
    dashTo("cleared room", Vector3(4.0f, 0.0f, 0.0f));
    course.m_Room->completed = false;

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

void DashEffects(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    Kind2UpgradeCollection* dash = course.m_Dash;
    arena.StepFrames(2);
    player->bonusDashCharges = 20;
    player->RecomputeCharges();
    const auto dashTo = [&](Vector3 point) {
        PointAt(input, point);
        input->TriggerSecondaryAction();
        for (int32_t frame = 0; frame < 120 && player->isBusy; ++frame)
            arena.StepFrames(1);
        arena.StepFrames(2);
    };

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
        std::snprintf(text, sizeof(text), "health %.0f %.0f %.0f", enemies[0]->health, enemies[1]->health,
                      enemies[2]->health);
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
        enemy->health = 50.0f;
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
    Trace("plain decoy expired: target cleared %d, hits %d", EntityRegistry::get_Instance()->GetDecoyTarget() == nullptr,
          static_cast<int32_t>(fakes.m_Combat.m_Hits.size()));
    GameObject* burstObject = GameObject::New(NewString("Burst Decoy"));
    LootDropper* burst = burstObject->AddComponent<LootDropper>();
    burst->lifetime = 0.1f;
    burst->explodes = true;
    burst->burstRadius = 2.0f;
    burst->burstDamage = 5.0f;
    burst->burstKills = 7;
    arena.StepFrames(13);
    Trace("burst with no enemy: kills %d, hits %d", burst->burstKills, static_cast<int32_t>(fakes.m_Combat.m_Hits.size()));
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
        "49 plain decoy expired: target cleared 1, hits 0",
        "62 burst with no enemy: kills 0, hits 0",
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
        "dashAimLoop, sound dashEnd",
        "66 paid dash: at 0.00 0.00, busy 0, path 0.00 9.67 | 0.00 8.34 | 0.00 7.00 | 0.00 5.67 | 0.00 4.34 | 0.00 "
        "3.00 | 0.00 1.67 | 0.00 0.34; charges 0, resource 0, power pending 0; stop abilityAimLoop, stop "
        "dashAimLoop, sound dashEnd",
        "71 nothing left: at 0.00 0.00, busy 0, path none; charges 0, resource 0, power pending 0; sound "
        "actionRefused",
        "88 cleared room: at 4.00 0.00, busy 0, path 0.33 0.00 | 1.66 0.00 | 3.00 0.00; charges 0, resource 0, power "
        "pending 0; stop abilityAimLoop, stop dashAimLoop, sound dashEnd",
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
        "59 leap: at 0.00 1.00, health -32 -32 0, slam kills 2",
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
