// The player's aim and fire in the running arena: the cooldown's rhythm in
// player time and under the console's god mode, no fire when the world is
// nearly stopped, the carried overshoot of a restarted cooldown, facing the
// cursor for a moment after the aim is released; the numbered animation
// state and the cast swing as animator calls, the swing's speed; the aim
// vector and the snap onto the best enemy.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Combat/MineDropSkill.h"
#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"
#include "Game/Combat/Skills/Launched/SplittingShotSkill.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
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

PlayerCharacter* MakeArmedPlayer(FakeServices& fakes, float fireInterval)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->weaponSet = Nuvra::Vorpex::New<WeaponSet>();
    player->weaponSet->fireInterval = fireInterval;
    // The debug overlay, hidden: the facing after a release asks it.
    GameObject::Find(NewString(Names::kGameManagerObject))->AddComponent<DebugOverlay>();
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    // The preparation's 0.99 reaches the time scale of 1 in one frame.
    player->timeScaleEaseRate = 10.0f;
    return player;
}

// The frames (counted from the first held one) on which a shot went off.
std::string ShotFrames(GameArena& arena, FakeServices& fakes, int frames)
{
    std::string list;
    for (int frame = 1; frame <= frames; ++frame)
    {
        const int before = fakes.m_Progression.m_Shots;
        arena.StepFrames(1);
        if (fakes.m_Progression.m_Shots != before)
            list += " " + std::to_string(frame);
    }
    return list.empty() ? " none" : list;
}

void FireRhythm(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    InputController* input = InputController::get_Instance();
    arena.StepFrames(2);
    input->AimDirection = Vector3(0.0f, 0.5f, 2.0f);
    Trace("held:%s", ShotFrames(arena, fakes, 60).c_str());
    Trace("aiming %d, aim flat %d, facing it %d", player->get_IsAiming(), player->get_AimDirection().y == 0.0f,
          (player->get_BodyTransform()->get_forward() - Vector3(0.0f, 0.0f, 1.0f)).get_magnitude() < 1e-4f);
    DevConsole::get_Instance()->set_GodMode(true);
    input->AimDirection = Vector3();
    arena.StepFrames(30);
    input->AimDirection = Vector3(1.0f, 0.0f, 0.0f);
    Trace("god mode:%s", ShotFrames(arena, fakes, 16).c_str());
    DevConsole::get_Instance()->set_GodMode(false);
    // The world nearly stopped while the player's factor stays 1.
    NuvraEngine::Time::set_timeScale(0.04f);
    const std::string nearlyStopped = ShotFrames(arena, fakes, 30);
    Trace("at 0.04:%s, aiming %d", nearlyStopped.c_str(), player->get_IsAiming());
    NuvraEngine::Time::set_timeScale(1.0f);
    // The channelled ability in the slot table's blocking slot holds the
    // weapon back while its flag is set; abilities in other slots do not.
    // The blocking slot is the table's slot 10, the twin emitters; its
    // neighbours hold the cast point and the splitting shots.
    UpgradeSlotTable* slots = player->get_UpgradeSlots();
    slots->castPointShotSkill = Nuvra::Vorpex::New<CastPointShotSkill>();
    slots->splittingShotSkill = Nuvra::Vorpex::New<SplittingShotSkill>();
    slots->twinEmitterSkill = Nuvra::Vorpex::New<TwinEmitterSkill>();
    slots->GetSlot(UpgradeSlotTable::kBlockingSlot - 1)->blocking = true;
    slots->GetSlot(UpgradeSlotTable::kBlockingSlot + 1)->blocking = true;
    Trace("other slots blocking:%s", ShotFrames(arena, fakes, 20).c_str());
    slots->GetSlot(UpgradeSlotTable::kBlockingSlot)->blocking = true;
    const std::string blocked = ShotFrames(arena, fakes, 30);
    Trace("blocking slot set:%s, aiming %d", blocked.c_str(), player->get_IsAiming());
    slots->GetSlot(UpgradeSlotTable::kBlockingSlot)->blocking = false;
    Trace("cleared again:%s", ShotFrames(arena, fakes, 1).c_str());
    arena.StepFrames(1);
    // The overshoot carried into a restarted cooldown is at most a frame.
    for (float overshoot : {-0.01f, -0.1f})
    {
        player->fireCooldown = overshoot;
        player->RestartFireCooldown(0.5f);
        Trace("restart after %.2f: %.4f", overshoot, player->get_FireCooldown());
    }
    Trace("base shots counted by the UI in game mode 0: %d", fakes.m_Ui.m_ShotsCounted);
}

TEST_F(CoreArenaTest, AHeldAimFiresOnItsCooldownInPlayerTimeAndNotWhileTheWorldIsNearlyStopped)
{
    const ArenaRun run = Run(&FireRhythm);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Every 15 frames (0.25 s), a third of that in god mode; the overshoot
    // of 0.01 is carried whole, that of 0.1 only for one frame: 0.5 - 1/60.
    const std::vector<std::string> expected = {
        "62 held: 1 16 31 46",
        "62 aiming 1, aim flat 1, facing it 1",
        "108 god mode: 1 6 11 16",
        "138 at 0.04: none, aiming 0",
        "158 other slots blocking: 4 19",
        "188 blocking slot set: none, aiming 0",
        "189 cleared again: 1",
        "190 restart after -0.01: 0.4900",
        "190 restart after -0.10: 0.4833",
        "190 base shots counted by the UI in game mode 0: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void FacingAfterRelease(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    InputController* input = InputController::get_Instance();
    player->moveSpeed = 2.0f;

    arena.StepFrames(2);
    input->AimDirection = Vector3(1.0f, 0.0f, 0.0f);
    arena.StepFrames(3);
    // Released while walking along +z, the pointer somewhere off that line.
    input->AimDirection = Vector3();
    input->cursorPosition = NuvraEngine::Vector2(100.0f, 100.0f);
    input->set_MoveDirection(Vector3(0.0f, 0.0f, 1.0f));
    int towardCursor = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        arena.StepFrames(1);
        Transform* body = player->get_BodyTransform();
        Vector3 toCursor = input->CursorToGround(true) - body->get_position();
        toCursor.y = 0.0f;
        const bool facesCursor = (body->get_forward() - toCursor.get_normalized()).get_magnitude() < 1e-3f;
        const bool facesMove = (body->get_forward() - Vector3(0.0f, 0.0f, 1.0f)).get_magnitude() < 1e-3f;
        if (facesCursor && !facesMove && towardCursor == frame)
            ++towardCursor;
        else if (!facesMove)
        {
            const Vector3 f = body->get_forward();
            const Vector3 c = toCursor.get_normalized();
            Trace("frame %d faces neither (%.3f %.3f %.3f) vs (%.3f %.3f %.3f)", frame, f.x, f.y, f.z, c.x, c.y, c.z);
        }
    }
    Trace("frames toward the cursor %d, then the movement", towardCursor);
}

TEST_F(CoreArenaTest, AfterReleasingTheAimTheBodyFacesTheCursorForAFifthOfASecondThenItsMovement)
{
    const ArenaRun run = Run(&FacingAfterRelease);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.2 s after the last aimed frame: that frame's 1/60 s counts, so the
    // 11 frames after it.
    const std::vector<std::string> expected = {"35 frames toward the cursor 11, then the movement"};
    EXPECT_EQ(run.m_Trace, expected);
}

// The player's animator parameters and the states it plays, as the
// character content's controller names them.
const std::initializer_list<const char*> kPlayerAnimatorNames = {
    "Idle",    "Aim",   "Move",   "MoveA", "MoveB",     "MoveC",        "MoveD",  "Special", "SpecialHover",
    "Burst",   "Death", "Cast0",  "Cast1", "Cast2",     "FloorExit",    "Hold",   "Recoil",  "Channel",
    "Hover",   "ChargeA", "ChargeB", "FloorArrival"};

void AnimationStates(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    arena.StepFrames(2);
    // Locked, the frame's own facing leaves the states to the calls here.
    player->SetControlsLocked(true, true);
    RecordedAnimator recorded(kPlayerAnimatorNames);
    player->animator = player->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    const auto report = [&](const char* what) {
        std::string text;
        for (const std::string& call : recorded.Calls())
        {
            // The clearing writes 15 flags to false: shown as one word.
            if (call == "set Idle 0")
                text += " [cleared]";
            else if (call.size() < 2 || call.compare(call.size() - 2, 2, " 0") != 0)
                text += " " + call;
        }
        Trace("%s:%s (state %d)", what, text.empty() ? " nothing" : text.c_str(), player->get_AnimState());
        recorded.Clear();
    };
    player->SetAnimState(3, false);
    report("run");
    player->SetAnimState(3, false);
    report("run again");
    player->SetAnimState(3, true);
    report("run forced");
    player->SetAnimState(2, false);
    report("aim");
    // A pending cast pose: state 1 keeps it (and, forced, applies without
    // clearing); any other state clears it and applies even unforced.
    player->castAnimPending = true;
    player->SetAnimState(1, true);
    report("idle forced, pending");
    player->SetAnimState(2, true);
    report("aim forced, pending");
    Trace("pending after %d", player->castAnimPending);
    player->SetAnimState(7, false);
    report("death");
    player->SetAnimState(9, false);
    report("nothing state");

    // The cast swing: a speed below 0.005 counts as 1; a second cast is ignored.
    GameObject* trail = GameObject::New(NewString("Trail Prefab"));
    GameObject* handA = GameObject::New(NewString("Hand A"));
    GameObject* handB = GameObject::New(NewString("Hand B"));
    player->castTrailPrefab = trail;
    player->handSocketA = handA->get_transform();
    player->handSocketB = handB->get_transform();
    recorded.Speed() = 1.5f;
    player->StartCast(2, 0.004f);
    report("cast 2 at 0.004");
    Trace("factor %.2f, trails %d %d", player->castSpeedFactor, player->castTrailA != nullptr,
          player->castTrailB != nullptr);
    player->StartCast(0, 3.0f);
    report("second cast");
    GameObject* trailA = player->castTrailA;
    player->EndCast();
    report("end");
    arena.StepFrames(6);
    Trace("0.1 s later trails %d", NuvraEngine::Object::op_Implicit(trailA));
    arena.StepFrames(12);
    Trace("0.3 s later trails %d", NuvraEngine::Object::op_Implicit(trailA));

    // The reset pose now; the hold flag is cleared by name a moment later.
    player->EnterStateThenInvoke(0.1f);
    report("reset pose");
    const auto holdCleared = [&] {
        const std::vector<std::string> calls = recorded.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("set Hold 0")));
    };
    arena.StepFrames(5);
    Trace("hold cleared after 5 frames %d", holdCleared());
    arena.StepFrames(2);
    Trace("hold cleared after 7 frames %d", holdCleared());
}

TEST_F(CoreArenaTest, TheNumberedStateAppliesOnceUnlessForcedAPendingCastYieldsAndTheCastSwingKeepsItsTrails)
{
    const ArenaRun run = Run(&AnimationStates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 run: [cleared] set Move 1 set MoveA 1 (state 3)",
        "2 run again: nothing (state 3)",
        "2 run forced: set Move 1 set MoveA 1 (state 3)",
        "2 aim: [cleared] set Aim 1 (state 2)",
        "2 idle forced, pending: set Idle 1 (state 2)",
        "2 aim forced, pending: nothing (state 2)",
        "2 pending after 0",
        "2 death: [cleared] play Death (state 7)",
        "2 nothing state: [cleared] (state 9)",
        "2 cast 2 at 0.004: [cleared] [cleared] play Cast2 set Cast2 1 speed 1.500 (state 13)",
        "2 factor 1.00, trails 1 1",
        "2 second cast: nothing (state 13)",
        "2 end: speed 1.000 (state 13)",
        "8 0.1 s later trails 1",
        "20 0.3 s later trails 0",
        "20 reset pose: [cleared] play Idle (state 14)",
        "25 hold cleared after 5 frames 0",
        "27 hold cleared after 7 frames 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void CastFacing(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    arena.StepFrames(2);
    LeveledUpgrade* ability = Nuvra::Vorpex::New<LeveledUpgrade>();
    player->get_UpgradeSlots()->current = ability;
    Transform* body = player->get_BodyTransform();
    const Vector3 start = body->get_forward();
    player->StartCast(1, 1.0f);
    // Without a target point the cast leaves the facing alone.
    arena.StepFrames(1);
    Trace("no target: unturned %d", (body->get_forward() - start).get_magnitude() < 1e-4f);
    // The point's height does not tilt the body.
    const struct
    {
        Vector3 offset;
        Vector3 facing;
    } cases[] = {{Vector3(5.0f, 2.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)},
                 {Vector3(0.0f, 0.0f, -3.0f), Vector3(0.0f, 0.0f, -1.0f)}};
    for (const auto& c : cases)
    {
        ability->targetPoint = body->get_position() + c.offset;
        arena.StepFrames(1);
        Trace("toward (%.0f %.0f %.0f): faces it %d", c.offset.x, c.offset.y, c.offset.z,
              (body->get_forward() - c.facing).get_magnitude() < 1e-4f);
    }
}

TEST_F(CoreArenaTest, DuringACastTheBodyFacesTheAbilitysTargetPointOnTheGround)
{
    const ArenaRun run = Run(&CastFacing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 no target: unturned 1",
        "4 toward (5 2 0): faces it 1",
        "5 toward (0 0 -3): faces it 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The swing's speed: the mine-dropping ability's own speed in place of the
// one handed over, unless the debug overlay is up; a time-scale update
// during a cast takes the current ability's cast speed (the mine's own for
// the mine), and an ability without a speed of its own counts as 1, where
// the raw speed of 0 would stop the animator.
void CastSpeeds(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    arena.StepFrames(2);
    player->SetControlsLocked(true, true);
    RecordedAnimator recorded(kPlayerAnimatorNames);
    player->animator = player->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    MineDropSkill* mine = Nuvra::Vorpex::New<MineDropSkill>();
    LeveledUpgrade* plain = Nuvra::Vorpex::New<LeveledUpgrade>();
    const struct
    {
        const char* what;
        LeveledUpgrade* current;
        float own;
        bool overlay;
    } cases[] = {{"plain ability", plain, 2.0f, false},
                 {"mine", mine, 2.0f, false},
                 {"mine, overlay up", mine, 2.0f, true},
                 {"mine at 0.004", mine, 0.004f, false},
                 {"no current ability", nullptr, 2.0f, false}};
    for (const auto& c : cases)
    {
        mine->ownAnimationSpeed = c.own;
        player->get_UpgradeSlots()->current = c.current;
        DevConsole::get_Instance()->ShowOverlay = c.overlay;
        recorded.Speed() = 1.0f;
        player->StartCast(0, 3.0f);
        Trace("%s: factor %.2f, animator %.2f", c.what, player->castSpeedFactor, recorded.Speed());
        player->EndCast();
    }
    DevConsole::get_Instance()->ShowOverlay = false;
    // A time-scale update of 0.5 during a cast: the current ability's cast
    // speed rides on it, whatever the cast was handed.
    const struct
    {
        const char* what;
        LeveledUpgrade* current;
        float castSpeed;
        float own;
        bool overlay;
    } updates[] = {{"plain at 2", plain, 2.0f, 0.0f, false},
                   {"plain at 0", plain, 0.0f, 0.0f, false},
                   {"mine at 3, plain value 2", mine, 2.0f, 3.0f, false},
                   {"mine at 3, overlay up", mine, 2.0f, 3.0f, true},
                   {"no current ability", nullptr, 2.0f, 3.0f, false}};
    for (const auto& c : updates)
    {
        plain->castSpeed = mine->castSpeed = c.castSpeed;
        mine->ownAnimationSpeed = c.own;
        player->get_UpgradeSlots()->current = c.current;
        player->StartCast(1, 4.0f);
        DevConsole::get_Instance()->ShowOverlay = c.overlay;
        player->SetAttackAnimatorSpeed(0.5f);
        Trace("cast, %s, time-scale update 0.5: animator %.2f", c.what, recorded.Speed());
        DevConsole::get_Instance()->ShowOverlay = false;
        player->EndCast();
    }
    plain->castSpeed = 2.0f;
    player->get_UpgradeSlots()->current = plain;
    player->SetAttackAnimatorSpeed(0.5f);
    Trace("no cast, time-scale update 0.5: animator %.2f", recorded.Speed());
}

TEST_F(CoreArenaTest, TheMineAbilitysOwnSpeedDrivesTheSwingAndATimeScaleUpdateTakesTheCurrentAbilitysCastSpeed)
{
    const ArenaRun run = Run(&CastSpeeds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 plain ability: factor 3.00, animator 3.00",
        "2 mine: factor 2.00, animator 2.00",
        "2 mine, overlay up: factor 3.00, animator 3.00",
        "2 mine at 0.004: factor 1.00, animator 1.00",
        "2 no current ability: factor 3.00, animator 3.00",
        "2 cast, plain at 2, time-scale update 0.5: animator 1.00",
        "2 cast, plain at 0, time-scale update 0.5: animator 0.50",
        "2 cast, mine at 3, plain value 2, time-scale update 0.5: animator 1.50",
        "2 cast, mine at 3, overlay up, time-scale update 0.5: animator 1.50",
        "2 cast, no current ability, time-scale update 0.5: animator 0.50",
        "2 no cast, time-scale update 0.5: animator 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void AimAndSnap(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArmedPlayer(fakes, 0.25f);
    InputController* input = InputController::get_Instance();
    arena.StepFrames(2);
    player->SetControlsLocked(true, true);
    const Vector3 body = player->get_BodyTransform()->get_position();
    input->AimAt(body + Vector3(3.0f, 0.0f, 4.0f));
    const Vector3 aim = input->get_AimDirection();
    Trace("aim (%.1f, %.1f, %.1f)", aim.x, aim.y, aim.z);
    const Vector3 origin = player->get_transform()->get_position();
    const Vector3 point = origin + Vector3(5.0f, 0.0f, 0.0f);
    const auto snap = [&](const char* what) {
        const Vector3 snapped = input->SnapToEnemy(point);
        Trace("%s: %s", what, (snapped - point).get_magnitude() < 1e-4f ? "the point" : "moved");
        return snapped;
    };
    snap("no enemy");
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // At 40 degrees off the line, and one 12 units out on it: both outside.
    const auto addEnemy = [&](const char* name, Vector3 offset) {
        GameObject* object = GameObject::New(NewString(name));
        object->get_transform()->set_position(origin + offset);
        EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
        enemy->bodyTransform = object->get_transform();
        enemy->radius = 0.5f;
        registry->AddEnemy(enemy);
        return enemy;
    };
    addEnemy("wide", Vector3(4.0f * std::cos(0.6981f), 0.0f, 4.0f * std::sin(0.6981f)));
    addEnemy("far", Vector3(12.0f, 0.0f, 0.0f));
    snap("enemies outside 30 degrees and 10 units");
    EnemyCharacter* near = addEnemy("near", Vector3(6.0f, 0.0f, 1.0f));
    const Vector3 snapped = snap("an enemy inside");
    Trace("on it %d", (snapped - near->get_BodyTransform()->get_position()).get_magnitude() < 1e-4f);
}

TEST_F(CoreArenaTest, AimAtStoresTheVectorFromTheBodyAndTheSnapFindsOnlyAnEnemyWithinItsAngleAndReach)
{
    const ArenaRun run = Run(&AimAndSnap);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 aim (3.0, 0.0, 4.0)",
        "2 no enemy: the point",
        "2 enemies outside 30 degrees and 10 units: the point",
        "2 an enemy inside: moved",
        "2 on it 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
