// The leveled skill base in the running arena: the aiming step of each aim
// mode against the input controller's real aim-point collection, the
// charge a cast spends, the per-level charges, the localised texts with the
// character's own key first, and the table's compact ids.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/MineDropSkill.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Toolkit/Localization.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <cstring>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Where the scenario presses, in course coordinates.
const Vector3 kPress(2.0f, 0.0f, 3.0f);

std::string Point(Vector3 p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", std::fabs(p.x - kCourseX) < 0.005f ? 0.0f : p.x - kCourseX,
                  std::fabs(p.z) < 0.005f ? 0.0f : p.z);
    return text;
}

// A fresh skill as the table's current one, and a fresh aim-point
// collection with a press waiting at kPress, as the player's cast start
// leaves them.
LeveledUpgrade* Prepare(DashCourse& course, int32_t aimMode)
{
    LeveledUpgrade* skill = New<LeveledUpgrade>();
    skill->id = NewString("probe");
    skill->targetingKind = aimMode;
    course.m_Player->get_UpgradeSlots()->current = skill;
    course.m_Player->isCasting = false;
    course.m_Player->abilityCharges = 5;
    course.m_Input->BeginDashTargeting(1, false, 0);
    // The pause a used press leaves for the next frame is over.
    course.m_Input->set_TargetPicked(false);
    PointAt(course.m_Input, kPress);
    course.m_Input->pointerPressPending = true;
    skill->BeginCast();
    return skill;
}

void Casts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    InputController* input = course.m_Input;
    arena.StepFrames(2);

    // Aim modes 0 and 1 in one step each: whether the press was collected,
    // where the skill fires, and whether it fired (a charge spent).
    for (int32_t aimMode = 0; aimMode <= 1; ++aimMode)
    {
        LeveledUpgrade* skill = Prepare(course, aimMode);
        skill->UpdateCast();
        const Vector3 target = skill->get_TargetPoint();
        const bool zero = target.x == 0.0f && target.y == 0.0f && target.z == 0.0f;
        Trace("aim mode %d, one step: aim points %d, target %s, at body height %d, casting %d, charges %d", aimMode,
              input->get_TargetPoints()->GetCount(), zero ? "zero" : Point(target).c_str(),
              target.y == player->get_BodyTransform()->get_position().y, player->isCasting, player->abilityCharges);
        input->pointerPressPending = false;
    }

    // Aim mode 2: the press makes the first point, its release the line of
    // two around it; the skill fires at their midpoint at the body's height.
    {
        LeveledUpgrade* skill = Prepare(course, 2);
        int32_t steps = 0;
        while (player->abilityCharges == 5 && steps < 10)
        {
            skill->UpdateCast();
            input->pointerPressPending = false;
            ++steps;
            arena.StepFrames(1);
        }
        const auto* points = input->get_TargetPoints();
        const Vector3 target = skill->get_TargetPoint();
        Trace("aim mode 2 after %d steps: points %s and %s, target %s, at body height %d, charges %d", steps,
              Point((*points)[0]).c_str(), Point((*points)[1]).c_str(), Point(target).c_str(),
              target.y == player->get_BodyTransform()->get_position().y, player->abilityCharges);
    }

    // A cast with a charge spends the charge; without one, in game mode 0,
    // one unit of the run's charge resource.
    for (const int32_t charges : {1, 0})
    {
        LeveledUpgrade* skill = Prepare(course, 0);
        player->abilityCharges = charges;
        fakes.m_Run.m_Resources[2] = 3;
        skill->UpdateCast();
        Trace("cast with %d charges: charges %d, resource %d", charges, player->abilityCharges,
              fakes.m_Run.m_Resources[2]);
    }

    // The casting state lasts the table's cast duration; the mine-dropping
    // kind ends it itself. (A frame first, for the earlier casts' own ends.)
    arena.StepFrames(1);
    player->get_UpgradeSlots()->castDuration = 0.25f;
    for (const bool mineDrop : {false, true})
    {
        LeveledUpgrade* skill = Prepare(course, 0);
        if (mineDrop)
        {
            MineDropSkill* mines = New<MineDropSkill>();
            // A cast drops a charge now: the prefab must carry one.
            mines->minePrefab = NuvraEngine::GameObject::New(NewString("Mine"));
            mines->minePrefab->AddComponent<LineBlast>();
            // Its own hold, longer than the table's cast duration, ends it.
            mines->holdTime = mines->holdTimeAlt = 1.0f;
            skill = mines;
            skill->targetingKind = 0;
            player->get_UpgradeSlots()->current = skill;
            skill->BeginCast();
        }
        skill->UpdateCast();
        arena.StepFrames(14);
        const bool casting = player->isCasting;
        arena.StepFrames(2);
        Trace("%s: casting after 14 frames %d, after 16 %d", mineDrop ? "mine drop" : "plain skill", casting,
              player->isCasting);
    }
}

void Records(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    arena.StepFrames(2);
    course.m_Player->characterIndex = 2;

    // Charges by level: 0 and 4 read the level-1 value.
    LeveledUpgrade* skill = New<LeveledUpgrade>();
    course.m_Player->get_UpgradeSlots()->current = skill;
    skill->chargesLevel1 = 1;
    skill->chargesLevel2 = 2;
    skill->chargesLevel3 = 3;
    std::string charges;
    for (int32_t level = 0; level <= 4; ++level)
    {
        skill->level = level;
        charges += (level == 0 ? "" : " ") + std::to_string(skill->GetCharges());
    }
    Trace("charges at levels 0 to 4: %s", charges.c_str());

    // Texts: the character's own key where the table has it, else the
    // generic one; the level adds its digit from level 2 on.
    Localization::Reset();
    const std::string table = "KEY,en\n"
                              "bomb_title,Bomb\n"
                              "bomb_title_char2,Blast of the second\n"
                              "bomb_title_char3,Blast of the third\n"
                              "bomb_desc,Throws a bomb\n"
                              "bomb_desc2,Throws a bigger bomb\n"
                              "bomb_desc3_char2,The second's biggest bomb\n"
                              "bomb_desc3,Throws the biggest bomb\n"
                              "bomb_details,Damage 10\n"
                              "bomb2_details,Damage 20\n"
                              "bomb2_details_char1,Damage 25\n";
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(table.size()));
    std::memcpy(bytes->GetData(), table.data(), table.size());
    Localization::LoadTable(bytes);
    Localization::SetLanguage(NewString("en"));
    Localization::loaded = true;
    skill->id = NewString("bomb");
    Trace("texts: title '%s', descriptions '%s' '%s' '%s' '%s', details '%s' '%s'", Utf8(skill->GetTitle()).c_str(),
          Utf8(skill->GetDescription(0)).c_str(), Utf8(skill->GetDescription(1)).c_str(),
          Utf8(skill->GetDescription(2)).c_str(), Utf8(skill->GetDescription(3)).c_str(),
          Utf8(skill->GetDetails(1)).c_str(), Utf8(skill->GetDetails(2)).c_str());
    skill->id = NewString("mine");
    Trace("texts without entries: title '%s', description '%s', details '%s'", Utf8(skill->GetTitle()).c_str(),
          Utf8(skill->GetDescription(2)).c_str(), Utf8(skill->GetDetails(1)).c_str());

    // Compact ids through the upgrade manager's table.
    UpgradeSlotTable* slots = course.m_Player->get_UpgradeSlots();
    slots->entries = New<UpgradeSlotTable::EntryList>();
    for (int32_t index = 0; index < 3; ++index)
        slots->entries->Add(New<LeveledUpgrade>());
    UpgradeManager::get_Instance()->slotTable = slots;
    (*slots->entries)[2]->level = 3;
    skill->level = 2;
    Trace("ids: third at its level %d, second at level 3 %d, outside the list %d, outside at level 1 %d, none %d",
          LeveledUpgrade::EncodeId((*slots->entries)[2]), LeveledUpgrade::EncodeIdAtLevel((*slots->entries)[1], 3),
          LeveledUpgrade::EncodeId(skill), LeveledUpgrade::EncodeIdAtLevel(skill, 1), LeveledUpgrade::EncodeId(nullptr));
}

TEST_F(CoreArenaTest, EachAimModeFiresAtItsPointAndACastSpendsAChargeOrTheRunsResource)
{
    const ArenaRun run = Run(&Casts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Mode 0 never reads the waiting press.
        "2 aim mode 0, one step: aim points 0, target zero, at body height 0, casting 1, charges 4",
        "2 aim mode 1, one step: aim points 1, target 2.00 3.00, at body height 1, casting 1, charges 4",
        // Press, the pause after it, release: a line of 8 units through the
        // press, whose midpoint the skill fires at.
        "5 aim mode 2 after 3 steps: points -1.33 5.22 and 5.33 0.78, target 2.00 3.00, at body height 1, charges 4",
        "5 cast with 1 charges: charges 0, resource 3",
        "5 cast with 0 charges: charges 0, resource 2",
        // 0.25 s of frames of 0.0165 s.
        "22 plain skill: casting after 14 frames 1, after 16 0",
        "38 mine drop: casting after 14 frames 1, after 16 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, LevelsPickChargesTextsPreferTheCharactersKeyAndIdsCountFromTheTablesList)
{
    const ArenaRun run = Run(&Records);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 charges at levels 0 to 4: 1 1 2 3 1",
        "2 texts: title 'Blast of the second', descriptions 'Throws a bomb' 'Throws a bomb' 'Throws a bigger bomb' "
        "'The second's biggest bomb', details 'Damage 10' 'Damage 20'",
        // A miss answers the generic key itself.
        "2 texts without entries: title 'mine_title', description 'mine_desc2', details 'mine_details'",
        "2 ids: third at its level 23, second at level 3 13, outside the list -8, outside at level 1 -9, none -10",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
