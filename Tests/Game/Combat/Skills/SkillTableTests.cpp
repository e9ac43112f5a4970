// The skill table of the game's own upgrade manager: the slot order of its
// list of all skills, the two random picks, a run's set-up (levels back to
// 1, the starting skill, a special skill granted earlier, a character
// index outside 0..3), and the smoke of a whole set-up: each character's
// starting skill cast once in the arena without an error entry.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Math/Random.h"

#include <map>
#include <set>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Looks the manager up on each call and does not test for null, so a scenario must step at least
// one frame before it first asks for the table.
UpgradeSlotTable* Table() { return UpgradeManager::get_Instance()->slotTable; }

// An empty slot reads as "-", which keeps the places of the others countable in a list and makes a
// pick that gives nothing visible in the trace.
std::string Name(LeveledUpgrade* skill) { return skill != nullptr ? Utf8(skill->id) : "-"; }

std::string Names(UpgradeSlotTable::EntryList* list)
{
    std::string text;
    for (int32_t index = 0; index < list->GetCount(); ++index)
        text += (index > 0 ? " " : "") + Name((*list)[index]);
    return text;
}

// Traces the count before the names: sixteen slots and three extra ones make the 19. Counting from
// zero, lobbedShot is slot 0, twinEmitter slot 10 and detonation slot 13, the three the pick test
// is about.
void SlotOrder(GameArena& arena)
{
    arena.StepFrames(1);
    UpgradeSlotTable::EntryList* all = Table()->GetAll();
    Trace("%d: %s", all->GetCount(), Names(all).c_str());
}

TEST_F(ShotVariantTest, TheTablesListHoldsItsSixteenSlotsThenExtraSlotsCBAndA)
{
    const ArenaRun run = Run(&SlotOrder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 19: lobbedShot summonRow proximityMine timedZone timedDevice emitter stunField empower piercingShot castPointShot "
        "twinEmitter splittingShot strikeBarrage detonation fireLine pullZone mineDrop summonPod turretTotem",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Which slots 400 draws reach, by the slot's name, with the run tuning's
// flag off and on.
void Picks(GameArena& arena)
{
    // The fixed seed makes the draws the same in every run. Only the set of names drawn is traced,
    // not how often each came.
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(206);
    // The flag below is written through the instance, so a RunTuning is added if the scene has
    // none alive.
    if (!Alive(RunTuning::get_Instance()))
        GameObject::New(NewString("Run Tuning"))->AddComponent<RunTuning>();
    UpgradeSlotTable* table = Table();
    for (const bool flag : {false, true})
    {
        RunTuning::get_Instance()->allowOnMarkedRoom = flag;
        std::set<std::string> drawn;
        // With at most 18 slots to reach, 400 draws leave next to no chance of missing one if the
        // slots are about equally likely. The set also sorts the names, so the order of the draws
        // does not reach the trace.
        for (int draw = 0; draw < 400; ++draw)
            drawn.insert(Name(table->PickRandomTemporary()));
        std::string text;
        for (const std::string& name : drawn)
            text += " " + name;
        Trace("temporary, flag %d:%s", flag, text.c_str());
    }
    std::set<std::string> starts;
    // The flag is still on from the last pass of the loop, yet lobbedShot and detonation do not
    // appear among the starts. twinEmitter does, which the temporary pick leaves out.
    for (int draw = 0; draw < 400; ++draw)
        starts.insert(Name(table->PickRandomStart()));
    std::string text;
    for (const std::string& name : starts)
        text += " " + name;
    Trace("start:%s", text.c_str());
}

TEST_F(ShotVariantTest, TheTemporaryPickNeverGivesTheChannelledSlotAndSlotsZeroAndThirteenOnlyWithTheFlag)
{
    const ArenaRun run = Run(&Picks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Of the 19 slots the temporary pick reaches 16 with the flag off and 18 with it on; the two
    // gained are detonation and lobbedShot, and the one still missing is twinEmitter. The start
    // pick reaches 13.
    const std::vector<std::string> expected = {
        "1 temporary, flag 0: castPointShot emitter empower fireLine mineDrop piercingShot proximityMine pullZone "
        "splittingShot strikeBarrage stunField summonPod summonRow timedDevice timedZone turretTotem",
        "1 temporary, flag 1: castPointShot detonation emitter empower fireLine lobbedShot mineDrop piercingShot "
        "proximityMine pullZone splittingShot strikeBarrage stunField summonPod summonRow timedDevice timedZone "
        "turretTotem",
        "1 start: castPointShot emitter empower fireLine piercingShot splittingShot strikeBarrage stunField summonRow "
        "timedDevice timedZone turretTotem twinEmitter",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Puts the whole state of the table on one line, so that each step of SetUps can be compared with
// the one before. Without a current skill it reads "-" and level 0.
void TraceTable(const char* when)
{
    UpgradeSlotTable* table = Table();
    std::string levels;
    UpgradeSlotTable::EntryList* all = table->GetAll();
    int atOne = 0;
    int present = 0;
    // Empty slots count neither as present nor as at level 1, so "19 of 19" says both that no slot
    // is empty and that every level was put back.
    for (int32_t index = 0; index < all->GetCount(); ++index)
        if ((*all)[index] != nullptr)
        {
            ++present;
            atOne += (*all)[index]->level == 1;
        }
    Trace("%s: current %s level %d; owned %s; %d of %d at level 1; run texts %d", when, Name(table->get_Current()).c_str(),
          table->get_Current() != nullptr ? table->get_Current()->level : 0, Names(table->get_OwnedEntries()).c_str(),
          atOne, present, table->runTexts->GetCount());
}

// A chain of steps on one table, each starting from what the last one left: the special skill
// granted in the second step is what the third and fourth still show. Moving a step changes the
// lines after it.
void SetUps(GameArena& arena)
{
    arena.StepFrames(1);
    UpgradeSlotTable* table = Table();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    registry->set_SelectedCharacter(1);
    // What the last run left: every level at 3, a run text.
    UpgradeSlotTable::EntryList* all = table->GetAll();
    // Level 3 everywhere makes the set-up's work visible: without the reset the first line would
    // read "0 of 19 at level 1".
    for (int32_t index = 0; index < all->GetCount(); ++index)
        if ((*all)[index] != nullptr)
            (*all)[index]->level = 3;
    table->runTexts->Add(NewString("left over"));
    table->Setup(false);
    TraceTable("character 1");
    // Noted after the first set-up and compared at the end, to show that the later set-ups and the
    // grant do not make the list grow: 25 then 25.
    const int32_t listed = table->entries->GetCount();
    // The grant makes pullZone current at level 2 beside the starting skill, so 18 of 19 are left
    // at level 1. The next set-up keeps it current but puts it back to level 1.
    table->GrantSpecialSkill(NewString("pullZone"));
    TraceTable("granted pullZone");
    table->Setup(false);
    TraceTable("next run");
    // A name the table does not know changes nothing: the traced line equals the one before it.
    table->GrantSpecialSkill(NewString("noSuchSkill"));
    TraceTable("granted an unknown name");
    // The special skill is the starting skill itself: current once.
    LeveledUpgrade* start = table->GetDefaultSkill();
    table->set_SpecialSkill(start);
    table->Setup(false);
    // Counts by pointer, not by name, so it finds the very same skill object listed twice.
    int copies = 0;
    for (int32_t index = 0; index < table->entries->GetCount(); ++index)
        copies += (*table->entries)[index] == start;
    TraceTable("special is the default");
    Trace("the default listed %d time(s), list %d then %d", copies, listed, table->entries->GetCount());
    // The special skill is taken away first; otherwise it, and not the default for character 7,
    // would be the current one after the set-up.
    table->set_SpecialSkill(nullptr);
    // There are four characters, 0 to 3. For 7 the set-up gives timedDevice, the skill character 0
    // also starts with, and writes one log entry.
    registry->set_SelectedCharacter(7);
    table->Setup(false);
    TraceTable("character 7");
}

TEST_F(ShotVariantTest, ARunsSetUpPutsEveryLevelBackToOneAndMakesTheStartOrTheSpecialSkillCurrent)
{
    const ArenaRun run = Run(&SetUps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 character 1: current turretTotem level 1; owned turretTotem; 19 of 19 at level 1; run texts 0",
        "1 granted pullZone: current pullZone level 2; owned turretTotem pullZone; 18 of 19 at level 1; run texts 0",
        "1 next run: current pullZone level 1; owned turretTotem pullZone; 19 of 19 at level 1; run texts 0",
        "1 granted an unknown name: current pullZone level 1; owned turretTotem pullZone; 19 of 19 at level 1; run "
        "texts 0",
        "1 special is the default: current turretTotem level 1; owned turretTotem; 19 of 19 at level 1; run texts 0",
        "1 the default listed 1 time(s), list 25 then 25",
        "1 character 7: current timedDevice level 1; owned timedDevice; 19 of 19 at level 1; run texts 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The one entry allowed is the one for character 7, so the grant of an unknown name has to
    // pass without a log entry. The size is asserted first because log[0] is read next.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("no default entry for character kind 7"), std::string::npos) << log[0];
}

// Root objects made since the last look.
int NewClones()
{
    // Lives on between calls, so each call counts just the roots that are new since the last one.
    // The first call takes in the whole scene, which is why its count is thrown away.
    static std::set<int32_t> seen;
    int count = 0;
    auto* all = NuvraEngine::Object::FindObjectsOfType<NuvraEngine::Transform>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
    {
        NuvraEngine::Transform* transform = (*all)[at];
        // The parent is tested before the insert, so a child object is not marked as seen and
        // would still count if it became a root later.
        if (transform->get_parent() == nullptr && seen.insert(transform->GetInstanceID()).second)
            ++count;
    }
    return count;
}

// Each character's run set-up, then its starting skill cast once at a
// stand-in six units ahead.
void StartSkills(GameArena& arena)
{
    FakeUpgradeNeighbours neighbours;
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    const Vector3 aim = kArenaCentre + Vector3(0.0f, 0.0f, 6.0f);
    for (int32_t character = 0; character < 4; ++character)
    {
        // The character plays: its object is the active one.
        EntityRegistry* registry = EntityRegistry::get_Instance();
        // The outgoing player's object is switched off before the selection changes, and the
        // object the registry gives afterwards is switched on. The set-up has to follow, since it
        // chooses the starting skill by the selected character.
        registry->GetPlayer()->get_gameObject()->SetActive(false);
        registry->set_SelectedCharacter(character);
        registry->GetPlayer()->get_gameObject()->SetActive(true);
        PlayerCharacter* player = ArenaPlayer(kArenaCentre);
        Table()->Setup(false);
        LeveledUpgrade* skill = Table()->get_Current();
        EnemyCharacter* enemy = StandInEnemy("Target", aim + Vector3(0.0f, 1.0f, 0.0f), 500.0f);
        player->abilityCharges = 5;
        player->isCasting = false;
        NewClones();
        auto* points = New<System::Collections::Generic::List<Vector3>>();
        points->Add(aim);
        try
        {
            skill->BeginCast();
            input->set_TargetPoints(points);
            skill->Use();
        }
        catch (const Nuvra::Vorpex::ManagedException& error)
        {
            // An exception does not stop the scenario. It adds a line to the trace, which the
            // comparison with the four expected lines then rejects.
            Trace("character %d cast %s raised %s: %s", character, Name(skill).c_str(), RaisedClassName(error).c_str(),
                  Utf8(error.GetException()->GetMessage()).c_str());
        }
        // Counted right after Use, before any frame passes, so what the skill spawns during the
        // next 90 frames is not part of the number.
        Trace("character %d cast %s: %d placed", character, Name(skill).c_str(), NewClones());
        arena.StepFrames(90);
        skill->End();
        arena.StepFrames(2);
        // The enemy leaves the registry before its object is destroyed, so that the next
        // character's skill cannot find a destroyed target there.
        EntityRegistry::get_Instance()->RemoveEnemy(enemy);
        NuvraEngine::Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(ShotVariantTest, EachCharactersStartingSkillIsSetUpAndCastOnceWithoutAnErrorEntry)
{
    const ArenaRun run = Run(&StartSkills);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The tether of character 2 is not among the 19 skills that GetAll lists, so this is the one
    // test here that reaches it. Frame numbers are left out of the comparison.
    EXPECT_EQ(WithoutFrames(run), (std::vector<std::string>{
                                      "character 0 cast timedDevice: 1 placed",
                                      "character 1 cast turretTotem: 1 placed",
                                      "character 2 cast tether: 1 placed",
                                      "character 3 cast mineDrop: 1 placed",
                                  }));
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
