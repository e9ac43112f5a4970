// The aim's character assists in the running arena, with one enemy 30
// degrees right of the aim: character 1's cone assist turning and settling,
// restarting when the stick did not aim, off without its settings and in
// touch mode unless a debug switch is on; character 3's lock-on only with
// a full charge, never through a wall unless the sight upgrade is active.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Characters/AutoAimSettings.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Leveling/LevelingWeaponSet.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Items/StageWeapon.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Builds a small arena with one enemy, feeds aim points straight to the input controller and
// traces the angle of the aim it stores. MakeCourse spawns the characters through the AddCharacter
// hook and records the geometry, Select brings one character to the common spot, and the scenarios
// then change one condition at a time. State carries over from one step to the next, so the order
// of the steps matters. The tests run a scenario through Run and compare its trace line by line
// with the expected strings, then require an empty scenario log.
AutoAimSettings* MakeAutoAim()
{
    auto* settings = Nuvra::Vorpex::New<AutoAimSettings>();
    settings->enabled = true;
    // The course's enemy, at 30 degrees and 5 units, lies well inside both this angle and the
    // reach below.
    settings->maxAngle = 60.0f;
    settings->maxDistance = 10.0f;
    settings->angleWeight = 0.1f;
    return settings;
}

StageWeapon* MakeStageWeapon(const char* name)
{
    StageWeapon* weapon = Nuvra::Vorpex::New<StageWeapon>();
    weapon->gameObject = GameObject::New(NewString(name));
    // An empty list, not null, since this weapon has no materials to show.
    weapon->materials = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Material*>>();
    return weapon;
}

// Characters 1 and 3 of their own classes, each with auto-aim settings;
// the others plain. Woken only once their fields are set.
PlayerCharacter* AddCharacter(GameObject* body, int32_t index)
{
    body->SetActive(false);
    PlayerCharacter* player = nullptr;
    if (index == 1)
    {
        auto* overcharge = body->AddComponent<OverchargeCharacter>();
        overcharge->stageWeaponSet = Nuvra::Vorpex::New<OverchargeWeaponSet>();
        overcharge->stageWeaponSet->fireInterval = 0.25f;
        overcharge->stageWeaponSet->stage1Weapon = MakeStageWeapon("Stage 1");
        overcharge->stageWeaponSet->stage2Weapon = MakeStageWeapon("Stage 2");
        overcharge->stageWeaponSet->autoAim = MakeAutoAim();
        overcharge->overchargeObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
        player = overcharge;
    }
    else if (index == 3)
    {
        auto* leveling = body->AddComponent<LevelingCharacter>();
        leveling->bodyTransform = body->get_transform();
        leveling->streamWeaponSet = Nuvra::Vorpex::New<LevelingWeaponSet>();
        // Only the stream set is handed auto-aim settings here; the charged set below gets none.
        leveling->streamWeaponSet->fireInterval = 0.1f;
        leveling->streamWeaponSet->autoAim = MakeAutoAim();
        leveling->chargedWeaponSet = Nuvra::Vorpex::New<WeaponSet>();
        // With this charge time, LockOn's charge of 0.5 is half and 1.0 is full.
        leveling->chargeTime = 1.0f;
        player = leveling;
    }
    else
        player = body->AddComponent<PlayerCharacter>();
    body->SetActive(true);
    return player;
}

// What a scenario keeps from the set-up. The positions are taken once, from the player selected at
// that time, and reused for whichever character is tried later.
struct AssistCourse
{
    InputController* m_Input;
    EntityRegistry* m_Registry;
    // Select puts each character's body here, so the enemy stays 30 degrees to the right whoever
    // is selected.
    Vector3 m_Body;
    // Straight ahead of the player, 5 units out.
    Vector3 m_Point;
    EnemyCharacter* m_Enemy;
};

AssistCourse MakeCourse(FakeServices& fakes, GameArena& arena, int32_t characters)
{
    // The count and the hook have to be in place before the core is made and the frames run, or
    // the characters would not come from AddCharacter.
    fakes.m_Progression.m_CharactersToSpawn = characters;
    fakes.m_Progression.m_AddCharacter = &AddCharacter;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    // The overlay sits on the game manager's object, which can be found only once MakeCore has
    // made it.
    GameObject::Find(NewString(Names::kGameManagerObject))->AddComponent<DebugOverlay>();
    arena.StepFrames(2);
    AssistCourse course{};
    course.m_Input = InputController::get_Instance();
    course.m_Registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = course.m_Registry->GetPlayer();
    player->SetControlsLocked(true, true);
    const Vector3 origin = player->get_transform()->get_position();
    course.m_Body = player->get_BodyTransform()->get_position();
    course.m_Point = origin + Vector3(0.0f, 0.0f, 5.0f);
    GameObject* object = GameObject::New(NewString("Enemy"));
    // 0.5235988 is 30 degrees in radians, so the offset is 5 × 0.5 = 2.5 to the right and 5 ×
    // 0.866 = 4.33 ahead, as far out as the aimed point.
    object->get_transform()->set_position(
        origin + Vector3(5.0f * std::sin(0.5235988f), 0.0f, 5.0f * std::cos(0.5235988f)));
    course.m_Enemy = object->AddComponent<EnemyCharacter>();
    course.m_Enemy->settings->root = object;
    course.m_Enemy->bodyTransform = object->get_transform();
    course.m_Enemy->radius = 0.5f;
    // Registered last, with root, body and radius already set. ConeAssist later takes it out and
    // puts it back to play a lost enemy.
    course.m_Registry->AddEnemy(course.m_Enemy);
    return course;
}

void Select(AssistCourse& course, int32_t index)
{
    course.m_Registry->set_SelectedCharacter(index);
    for (int32_t other = 0; other < course.m_Registry->get_Players()->get_Count(); ++other)
    {
        PlayerCharacter* player = course.m_Registry->players->Get(other);
        player->get_transform()->set_position(Vector3());
        // The body goes last on purpose: character 3's body is its own root transform, so this
        // write replaces the zero position set just before.
        player->get_BodyTransform()->set_position(course.m_Body);
    }
}

// The characters put away while the input controller they unlock on the
// way out still lives.
void PutAway(AssistCourse& course)
{
    for (int32_t index = 0; index < course.m_Registry->get_Players()->get_Count(); ++index)
        course.m_Registry->get_Players()->Get(index)->get_gameObject()->SetActive(false);
}

// Degrees from straight ahead to the stored aim, positive to the right.
float AimDegrees(InputController* input)
{
    const Vector3 aim = input->get_AimDirection();
    // With x first and z second, +z counts as 0 degrees: an aim along (2.5, 0, 4.33) gives 30.
    return std::atan2(aim.x, aim.z) * 57.29578f;
}

void ConeAssist(GameArena& arena)
{
    FakeServices fakes;
    // Two characters, so that index 1 exists.
    AssistCourse course = MakeCourse(fakes, arena, 2);
    InputController* input = course.m_Input;
    Select(course, 1);
    // Each AimAt call moves the assist by one frame's step while the arena itself stands still, so
    // every trace here keeps frame number 2. The internal angle carries over between calls: 1
    // frame and then 29 make the half second.
    const auto aimFrames = [&](int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            input->AimAt(course.m_Point);
        return AimDegrees(input);
    };
    input->gamepadActive = true;
    input->assistEngaged = true;
    const float oneFrame = aimFrames(1);
    Trace("gamepad, one frame: %.3f, internal %.3f", oneFrame, input->assistAngle * input->assistMaxAngle);
    const float halfSecond = aimFrames(29);
    Trace("half a second: %.2f, weight %.4f", halfSecond, input->assistWeight);
    Trace("settled: %.2f", aimFrames(60));
    input->assistEngaged = false;
    // Each call starts again from zero, so both give a single step: 1.875 × 0.75 × 0.8889 = 1.25.
    const float notAiming = aimFrames(1);
    Trace("stick not aiming: %.3f twice %.3f", notAiming, aimFrames(1));
    input->assistEngaged = true;
    // Turns back to the full 30 internal degrees, the starting point for the unwinding below.
    aimFrames(60);
    course.m_Registry->RemoveEnemy(course.m_Enemy);
    // A lost enemy unwinds at half the rate, 0.9375 degrees a frame: 30 - 16 × 0.9375 = 15. The
    // weight stays at 0.8889, so the aim shows 15 × 0.75 × 0.8889 = 10.
    const float lost = aimFrames(16);
    Trace("enemy lost, 16 frames: internal %.2f, aim %.2f", input->assistAngle * input->assistMaxAngle, lost);
    course.m_Registry->AddEnemy(course.m_Enemy);
    // The enemy is back, so only this flag can hold the aim straight. It is reached through
    // weaponSet, which must by now be a set with auto-aim settings.
    course.m_Registry->GetPlayer()->weaponSet->autoAim->enabled = false;
    Trace("settings off: %.2f", aimFrames(60));
    course.m_Registry->GetPlayer()->weaponSet->autoAim->enabled = true;

    // Touch mode: the two debug switches.
    input->gamepadActive = false;
    DevConsole* console = DevConsole::get_Instance();
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    const struct
    {
        bool m_Console;
        bool m_Overlay;
    } switches[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& s : switches)
    {
        console->ForceAimCorrection = s.m_Console;
        overlay->SmallScreen = s.m_Overlay;
        // Clears what the previous row left behind; otherwise a row could start already turned.
        input->assistAngle = 0.0f;
        Trace("touch, console %d, overlay %d: %.2f", s.m_Console, s.m_Overlay, aimFrames(60));
    }
    PutAway(course);
}

// The settled 20 degrees are the enemy's 30 × 0.75 × the weight of 0.8889.
TEST_F(CoreArenaTest, TheConeAssistTurnsTowardTheEnemyAndSettlesNearTwentyDegreesOnlyWhenEnabled)
{
    const ArenaRun run = Run(&ConeAssist);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // 1.875 degrees of internal angle a frame: 112.5 a second; applied
        // × 0.75 × 0.889.
        "2 gamepad, one frame: 1.250, internal 1.875",
        "2 half a second: 20.00, weight 0.8889",
        "2 settled: 20.00",
        "2 stick not aiming: 1.250 twice 1.250",
        "2 enemy lost, 16 frames: internal 15.00, aim 10.00",
        "2 settings off: 0.00",
        "2 touch, console 0, overlay 0: 0.00",
        "2 touch, console 1, overlay 0: 20.00",
        "2 touch, console 0, overlay 1: 20.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void LockOn(GameArena& arena)
{
    FakeServices fakes;
    // Four characters, so that index 3 exists.
    AssistCourse course = MakeCourse(fakes, arena, 4);
    InputController* input = course.m_Input;
    input->gamepadActive = true;
    Select(course, 3);
    // The cast holds only because AddCharacter builds index 3 as a LevelingCharacter and Select
    // has just made it the current player.
    auto* leveling = static_cast<LevelingCharacter*>(course.m_Registry->GetPlayer());
    // The character's own frame moves its charge; each aim sets it first.
    float charge = 0.5f;
    const auto aim = [&](const char* what)
    {
        // Always written to character 3, even in the last step, where character 0 is the one
        // aiming.
        leveling->charge = charge;
        input->AimAt(course.m_Point);
        Trace("%s: %.2f", what, AimDegrees(input));
    };
    aim("half charged");
    charge = 1.0f;
    aim("charged");
    // A wall between the player and the enemy.
    GameObject* wall = GameObject::New(NewString("Wall"));
    const Vector3 enemy = course.m_Enemy->get_BodyTransform()->get_position();
    // Half the enemy's coordinates is the midpoint of the line of sight, as Select has put the
    // player at the world's origin.
    wall->get_transform()->set_position(Vector3(enemy.x * 0.5f, 0.5f, enemy.z * 0.5f));
    wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(1.0f, 2.0f, 0.3f));
    wall->set_layer(GameUtil::get_Layer9());
    // One frame passes with the wall in place before the next aim, which is why the later traces
    // begin with 3.
    arena.StepFrames(1);
    aim("behind a wall");
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (manager == nullptr)
        manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    manager->kind4Upgrades = Nuvra::Vorpex::New<Kind4UpgradeCollection>();
    manager->kind4Upgrades->clearSight = Nuvra::Vorpex::New<UpgradeEffect>();
    // Wall, enemy and full charge are unchanged, so this upgrade alone turns 0.00 into 30.00.
    manager->kind4Upgrades->clearSight->state = 3;
    aim("behind a wall with the sight upgrade");
    // The charge and the upgrade stay in place, leaving the input mode as the only reason for no
    // lock.
    input->gamepadActive = false;
    aim("touch without a switch");
    // Character 0 neither bends nor locks.
    input->gamepadActive = true;
    Select(course, 0);
    aim("character 0");
    PutAway(course);
}

// Unlike the cone assist, the lock-on reaches the whole 30 degrees in a single aim, with no
// turning rate and no weight.
TEST_F(CoreArenaTest, TheLockOnSnapsOntoTheEnemyOnlyWithAFullChargeAndThroughWallsOnlyWithTheSightUpgrade)
{
    const ArenaRun run = Run(&LockOn);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 half charged: 0.00",           "2 charged: 30.00",
        "3 behind a wall: 0.00",          "3 behind a wall with the sight upgrade: 30.00",
        "3 touch without a switch: 0.00", "3 character 0: 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
