// A combat room's encounter in the running arena, on the test layouts of
// Levels/Combat9: the layout becomes spawn groups (the extra entries on
// the spots, the short line skipped with its place named, the exit from
// the exit line or at the last group), a group's encounter spawns its
// entries and clears once when its last enemy dies, the wave counter
// follows, and the room completes with its exit open once every group has
// finished; a layout without groups completes once armed, a missing one at
// once; a cleared room arms without loading. The delay indexes of special
// and ordinary entries, and the bonus variants a group draws once per room
// record (one per family) and finds again on the record's next visit. The
// encounter's sounds and music, the boss's variant and bonus-count draws,
// a stored placeholder boss, the clear's flags, the guided runs' gates, and
// a room holding an arena, won only with its core.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/Run/Rooms/SpawnGroupRecord.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/World/Rooms/SpawnGroup.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

std::string Text(System::String* text) { return text == nullptr ? "(none)" : Utf8(text); }

GameObject* Template(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    return object;
}

// The level data with a group prefab (markers included), an exit prefab and
// the one enemy prefab the layouts name, "Grunt".
LevelDatabase* LayoutLevelData()
{
    LevelDatabase* data = MakeLevelData();
    GameObject* group = GameObject::New(NewString("Group Template"));
    SpawnGroup* spawn = group->AddComponent<SpawnGroup>();
    spawn->markerPrefab = Template("Marker");
    spawn->bossMarkerPrefab = Template("Boss Marker");
    // The template stays inactive: only its clones run.
    group->SetActive(false);
    data->SpawnPrefabA = group;
    GameObject* exit = Template("Exit Template");
    exit->AddComponent<RoomExit>();
    data->SpawnPrefabB = exit;
    EnemyCharacter* grunt = PlaceInactive("Grunt", Vector3(0.0f, -50.0f, 0.0f), 0.5f);
    data->Prefabs->Add(grunt->get_gameObject());
    data->PrefabNames->Add(NewString("Grunt"));
    return data;
}

Room* LayoutRoom(const char* name, int32_t variant)
{
    Room* room = MakeRoomObject({.m_Name = name, .m_Barrier = false});
    room->data->Category = 0;
    room->data->PrefabName = NewString("9Encounter");
    room->data->PrefabPath = NewString(("Wave9Encounter_" + std::to_string(variant)).c_str());
    return room;
}

// The opened exit schedules a save of the run; the later scenarios of the
// suite start without it.
void ForgetTheRun(GameArena& arena)
{
    arena.StepFrames(10);
    SaveStore::DeleteRunSnapshot();
}

void TraceGroups(RoomEncounter* encounter)
{
    auto* groups = encounter->get_Groups();
    Trace("groups %d", groups->GetCount());
    for (int32_t g = 0; g < groups->GetCount(); ++g)
    {
        SpawnGroup* group = (*groups)[g];
        if (!Object::op_Implicit(group))
        {
            Trace("group %d gone", g);
            continue;
        }
        const Vector3 at = group->get_transform()->get_position();
        Trace("group %d at %g %g seed set %d", group->groupIndex, at.x, at.z, group->seed != 0 ? 1 : 0);
        for (int32_t e = 0; e < group->pendingEntries->GetCount(); ++e)
        {
            PlacementEntry* entry = (*group->pendingEntries)[e];
            const std::string name = Text(entry->id);
            // The extra entries' numbers are drawn; their prefix and flag are fixed.
            const bool extra = name.starts_with("Enemies/Extra");
            Trace("  entry %s at %g %g flag %d", extra ? "extra" : name.c_str(), entry->position.x, entry->position.z,
                  entry->atLimit ? 1 : 0);
        }
    }
    RoomExit* exit = encounter->get_ExitObject();
    if (Object::op_Implicit(exit))
    {
        const Vector3 at = exit->get_transform()->get_position();
        Trace("exit at %g %g, open %d", at.x, at.z, exit->get_Activated() ? 1 : 0);
    }
    else
        Trace("no exit");
}

// The encounter's calls on the sound and music, in order.
std::string EncounterSounds(FakeServices& fakes)
{
    std::string calls;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.starts_with("level sound") || call.starts_with("announce") || call.starts_with("boss music") ||
            call.starts_with("music") || call == "stop music")
            calls += (calls.empty() ? "" : ", ") + call;
    fakes.m_Presentation.m_Calls.clear();
    return calls;
}

void StepUntilArmed(GameArena& arena, RoomEncounter* encounter, FakeServices& fakes)
{
    for (int frame = 0; frame < 200 && !encounter->get_Armed() && !encounter->get_Cleared(); ++frame)
    {
        arena.StepFrames(1);
        for (const std::string& line : TakeCompletions(fakes))
            Trace("%s", line.c_str());
    }
}

void PlaysTheLayoutToTheExit(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LayoutLevelData();
    SpawnGroup::SetTickSeed(7);
    Room* room = LayoutRoom("Layout Room", 1);
    room->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
    RoomEncounter* encounter = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(room));
    // The two extra entries (two spots, difficulty 1) join the first group
    // and are dropped in its first frame: they have no prefab here.
    for (int frame = 0; frame < 60 && encounter->get_GroupCount() == 0; ++frame)
        arena.StepFrames(1);
    TraceGroups(encounter);
    StepUntilArmed(arena, encounter, fakes);
    Trace("armed, entries %d", (*encounter->get_Groups())[0]->pendingEntries->GetCount());

    auto* groups = encounter->get_Groups();
    NuvraEngine::Obj<SpawnGroup> first = (*groups)[0];
    NuvraEngine::Obj<SpawnGroup> second = (*groups)[1];
    first->StartCoroutine(first->RunEncounter());
    arena.StepFrames(2);
    Trace("first started, active %d, second ready %d", SpawnGroup::ActiveCount, second->ready ? 1 : 0);
    // The second group's encounter waits for the first to end.
    arena.StepFrames(150);
    Trace("first brought %d, pending %d", first->spawnedObjects->GetCount(), first->pendingEntries->GetCount());
    std::vector<EnemyCharacter*> enemies;
    for (int32_t i = 0; i < first->spawnedObjects->GetCount(); ++i)
        enemies.push_back((*first->spawnedObjects)[i]->GetComponent<EnemyCharacter>());
    for (EnemyCharacter* enemy : enemies)
    {
        enemy->Die(false, HitData{});
        Trace("a grunt dies; finished %d, active %d", encounter->get_FinishedGroups(), SpawnGroup::ActiveCount);
    }
    arena.StepFrames(2);
    Trace("after the frame: finished %d, active %d, first gone %d, second ready %d",
          encounter->get_FinishedGroups(), SpawnGroup::ActiveCount, first ? 0 : 1, second->ready ? 1 : 0);

    second->StartCoroutine(second->RunEncounter());
    arena.StepFrames(150);
    EnemyCharacter* last = (*second->spawnedObjects)[0]->GetComponent<EnemyCharacter>();
    last->Die(false, HitData{});
    for (int frame = 0; frame < 5; ++frame)
    {
        arena.StepFrames(1);
        for (const std::string& line : TakeCompletions(fakes))
            Trace("%s", line.c_str());
    }
    Trace("finished %d, cleared %d, armed %d, record done %d", encounter->get_FinishedGroups(),
          encounter->get_Cleared() ? 1 : 0, encounter->get_Armed() ? 1 : 0, room->data->IsCleared ? 1 : 0);
    TraceGroups(encounter);
    Trace("sounds: %s", EncounterSounds(fakes).c_str());
    ForgetTheRun(arena);
}

void CompletesLayoutsWithoutGroups(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LayoutLevelData();
    // No group line: the room completes once armed.
    RoomEncounter* none = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(LayoutRoom("No Groups", 2)));
    StepUntilArmed(arena, none, fakes);
    TraceGroups(none);
    arena.StepFrames(2);
    for (const std::string& line : TakeCompletions(fakes))
        Trace("%s", line.c_str());
    // No exit line: the exit stands at the last group; its empty group clears at once.
    RoomEncounter* last = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(LayoutRoom("Last Group", 3)));
    StepUntilArmed(arena, last, fakes);
    arena.StepFrames(1);
    Trace("finished %d of %d", last->get_FinishedGroups(), last->get_GroupCount());
    TraceGroups(last);
    // A layout that is not there completes the room at once.
    RoomEncounter* missing = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(LayoutRoom("Missing", 9)));
    arena.StepFrames(30);
    for (const std::string& line : TakeCompletions(fakes))
        Trace("%s", line.c_str());
    Trace("missing: groups %d", missing->get_GroupCount());
    // A cleared room arms two seconds later without loading.
    Room* again = LayoutRoom("Cleared Before", 1);
    again->data->IsCleared = true;
    RoomEncounter* cleared = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(again));
    for (int frame = 0; frame < 200 && !cleared->get_Armed(); ++frame)
        arena.StepFrames(1);
    Trace("armed");
    Trace("cleared room: groups %d, exit %d", cleared->get_GroupCount(), Object::op_Implicit(cleared->get_ExitObject()) ? 1 : 0);
    arena.StepFrames(2);
    for (const std::string& line : TakeCompletions(fakes))
        Trace("%s", line.c_str());
    ForgetTheRun(arena);
}

// An arena's layout spawns no group: the room holding the arena's core is
// not won on arming but once the core is destroyed.
void CompletesAnArenaWithItsCore(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LayoutLevelData();
    Room* room = LayoutRoom("Arena Room", 2);
    GameObject* holder = GameObject::New(NewString("Arena Core"));
    holder->get_transform()->set_parent(room->get_transform());
    ArenaCore* core = holder->AddComponent<ArenaCore>();
    RoomEncounter* encounter = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(room));
    StepUntilArmed(arena, encounter, fakes);
    arena.StepFrames(60);
    for (const std::string& line : TakeCompletions(fakes))
        Trace("%s", line.c_str());
    Trace("fighting: cleared %d, record done %d", encounter->get_Cleared() ? 1 : 0, room->data->IsCleared ? 1 : 0);
    core->isDead = true;
    arena.StepFrames(2);
    for (const std::string& line : TakeCompletions(fakes))
        Trace("%s", line.c_str());
    Trace("core destroyed: cleared %d, record done %d", encounter->get_Cleared() ? 1 : 0,
          room->data->IsCleared ? 1 : 0);
    ForgetTheRun(arena);
}

// The console's clear, on a room still fighting and on one its layout has
// already completed: the room completes once a visit, and a frame after the
// clear (which leaves the encounter armed) reports nothing more.
void CompletesOnceWhenTheConsoleClears(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LayoutLevelData();
    struct Case
    {
        const char* m_Label;
        int32_t m_Variant;
        bool m_CompleteFirst;
    };
    for (const Case& row : {Case{"Fighting", 1, false}, Case{"Done Before", 2, true}})
    {
        RoomEncounter* encounter =
            static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(LayoutRoom(row.m_Label, row.m_Variant)));
        for (int frame = 0; frame < 200 && !encounter->get_Armed(); ++frame)
            arena.StepFrames(1);
        if (row.m_CompleteFirst)
            arena.StepFrames(2);
        encounter->ClearRoom();
        arena.StepFrames(5);
        encounter->ClearRoom();
        arena.StepFrames(5);
        Trace("%s: %s", row.m_Label, ::testing::PrintToString(TakeCompletions(fakes)).c_str());
    }
    ForgetTheRun(arena);
}

// Prefabs with bonus families: Grunt and Runner share "GruntGold", Brute has
// "BruteRed"; Boss (kind 3) has two boss variants.
void AddFamilyPrefabs(LevelDatabase* data)
{
    auto add = [data](const char* name, const char* family) {
        EnemyCharacter* enemy = PlaceInactive(name, Vector3(0.0f, -50.0f, 0.0f), 0.5f);
        if (family != nullptr)
            enemy->variantName = NewString(family);
        data->Prefabs->Add(enemy->get_gameObject());
        data->PrefabNames->Add(NewString(name));
        return enemy;
    };
    add("Runner", "GruntGold");
    add("Brute", "BruteRed");
    EnemyCharacter* boss = add("Boss", nullptr);
    boss->settings->kind = SpawnGroup::kBossKind;
    boss->bossVariantNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    boss->bossVariantNames->Add(NewString("BossA"));
    boss->bossVariantNames->Add(NewString("BossB"));
    for (int32_t i = 0; i < data->PrefabNames->GetCount(); ++i)
        if (Text((*data->PrefabNames)[i]) == "Grunt")
            (*data->Prefabs)[i]->GetComponent<EnemyCharacter>()->variantName = NewString("GruntGold");
}

SpawnGroup* FamilyGroup(std::initializer_list<const char*> names, int32_t bonusCount, int32_t seed, int32_t index)
{
    GameObject* object = GameObject::New(NewString("Family Group"));
    object->SetActive(false);
    SpawnGroup* group = object->AddComponent<SpawnGroup>();
    for (const char* name : names)
    {
        PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
        entry->id = NewString(name);
        // The boss entry may take a variant.
        entry->atLimit = true;
        group->pendingEntries->Add(entry);
    }
    group->BonusCount = bonusCount;
    group->seed = seed;
    group->groupIndex = index;
    group->BuildEntries();
    return group;
}

std::string EntryNames(SpawnGroup* group)
{
    std::string names;
    for (int32_t i = 0; i < group->pendingEntries->GetCount(); ++i)
        names += (i > 0 ? " " : "") + Text((*group->pendingEntries)[i]->id);
    return names;
}

void DrawsBonusesOncePerRecord(GameArena&)
{
    MakeCore({.m_FlowController = true});
    AddFamilyPrefabs(LayoutLevelData());
    Room* room = LayoutRoom("Bonus Room", 1);
    // One family among two candidates gives one variant, however many are asked.
    Trace("one family: %s", EntryNames(FamilyGroup({"Grunt", "Runner"}, 2, 11, 0)).c_str());
    // More asked than there are families: one variant per family.
    SpawnGroup* first = FamilyGroup({"Grunt", "Brute", "Runner", "Boss"}, 5, 12, 1);
    const std::string drawn = EntryNames(first);
    Trace("two families: %s", drawn.c_str());
    // The second visit of the record restores the boss and bonus names on any seed.
    for (int32_t seed : {12, 99, 4321})
    {
        SpawnGroup* again = FamilyGroup({"Grunt", "Brute", "Runner", "Boss"}, 5, seed, 1);
        Trace("again on seed %d: same %d", seed, EntryNames(again) == drawn ? 1 : 0);
    }
    // A second boss entry finds no stored name: it keeps the layout's name.
    Trace("two bosses: %s", EntryNames(FamilyGroup({"Boss", "Boss"}, 0, 13, 2)).c_str());
    Trace("stored boss names %d", room->data->StoredBossNames->GetCount());
}

void CountsWaves(GameArena&)
{
    GameObject* object = GameObject::New(NewString("Counter"));
    WaveCounter* counter = object->AddComponent<WaveCounter>();
    GameObject* labelObject = GameObject::New(NewString("Label"));
    labelObject->get_transform()->set_parent(object->get_transform());
    counter->label = labelObject->AddComponent<UILabel>();
    counter->Show(3);
    Trace("%s shown %d", Utf8(counter->label->get_text()).c_str(), labelObject->get_activeSelf() ? 1 : 0);
    counter->Hide();
    Trace("hidden: shown %d", labelObject->get_activeSelf() ? 1 : 0);
    counter->Advance();
    Trace("%s shown %d", Utf8(counter->label->get_text()).c_str(), labelObject->get_activeSelf() ? 1 : 0);
}

// The trace without its frame numbers.
std::vector<std::string> TraceLines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

std::vector<std::string> Errors(const ArenaRun& run)
{
    std::vector<std::string> errors = ErrorsAfterStartUp(run);
    for (std::string& error : errors)
        error = error.substr(error.find(' ') + 1);
    return errors;
}

TEST_F(CoreArenaTest, RoomLayoutBecomesGroupsThatClearOnceAndOpenTheExit)
{
    const ArenaRun run = Run(&PlaysTheLayoutToTheExit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const ArenaRun again = Run(&PlaysTheLayoutToTheExit);
    EXPECT_EQ(run.m_Trace, again.m_Trace) << "one seed gave two encounters";
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "groups 2",
        "group 0 at 7 0 seed set 1",
        "  entry Grunt at 1 1 flag 0",
        "  entry Grunt at 2 2 flag 0",
        "group 1 at 13 0 seed set 1",
        "  entry Grunt at -1 1 flag 0",
        "exit at 10 7, open 0",
        "armed, entries 2",
        "first started, active 1, second ready 0",
        "first brought 2, pending 0",
        "a grunt dies; finished 0, active 1",
        "a grunt dies; finished 1, active 0",
        "after the frame: finished 1, active 0, first gone 1, second ready 1",
        "complete Layout Room",
        "finished 2, cleared 1, armed 0, record done 1",
        "groups 2",
        "group 0 gone",
        "group 1 gone",
        "exit at 10 7, open 1",
        "sounds: level sound encounterStart, announce 2, level sound encounterStart, announce 1, "
        "level sound roomCleared, stop music, music request 1",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> errors = Errors(run);
    // The short line is named with its layout and line; the extras have no prefab here.
    ASSERT_FALSE(errors.empty());
    bool shortLine = false;
    int droppedExtras = 0;
    for (const std::string& error : errors)
    {
        shortLine = shortLine || error.find("Levels/Combat9/Waves/Difficulty1/Wave9Encounter_1 line 6 skipped") != std::string::npos;
        droppedExtras += error.find("Spawn group: no enemy prefab named Enemies/Extra") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE(shortLine) << ::testing::PrintToString(errors);
    EXPECT_EQ(droppedExtras, 2) << ::testing::PrintToString(errors);
}

TEST_F(CoreArenaTest, RoomLayoutWithoutGroupsOrLayoutCompletesAndAClearedRoomOnlyArms)
{
    const ArenaRun run = Run(&CompletesLayoutsWithoutGroups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "groups 0",
        "exit at 0 0, open 0",
        "complete No Groups",
        "finished 1 of 2",
        "groups 2",
        "group 0 at -3 2 seed set 1",
        "  entry Grunt at 0 1 flag 0",
        "group 1 gone",
        "exit at 4 -2, open 0",
        "complete Missing",
        "missing: groups 0",
        "armed",
        "cleared room: groups 0, exit 1",
        "complete Cleared Before",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
    bool missing = false;
    for (const std::string& error : Errors(run))
        missing = missing || error.find("Room encounter: no layout text at Levels/Combat9/Waves/Difficulty1/Wave9Encounter_9") != std::string::npos;
    EXPECT_TRUE(missing) << ::testing::PrintToString(Errors(run));
}

TEST_F(CoreArenaTest, ARoomHoldingAnArenaCompletesWhenItsCoreIsDestroyedNotWhenArmed)
{
    const ArenaRun run = Run(&CompletesAnArenaWithItsCore);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "fighting: cleared 0, record done 0",
        "complete Arena Room",
        "core destroyed: cleared 1, record done 1",
    };
    EXPECT_EQ(TraceLines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, TheConsolesClearCompletesTheRoomOnceAVisit)
{
    const ArenaRun run = Run(&CompletesOnceWhenTheConsoleClears);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "Fighting: { \"complete Fighting\" }",
        "Done Before: { \"complete Done Before\" }",
    };
    EXPECT_EQ(TraceLines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, BonusVariantsTakeOnePerFamilyAndTheRecordRestoresThemOnTheNextVisit)
{
    const ArenaRun run = Run(&DrawsBonusesOncePerRecord);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(run.m_Trace);
    auto count = [](const std::string& names, const std::string& what) {
        int found = 0;
        for (size_t at = names.find(what); at != std::string::npos; at = names.find(what, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count(lines[0], "Enemies/GruntGold"), 1) << lines[0];
    EXPECT_EQ(count(lines[1], "Enemies/GruntGold"), 1) << lines[1];
    EXPECT_EQ(count(lines[1], "Enemies/BruteRed"), 1) << lines[1];
    EXPECT_EQ(count(lines[1], "Enemies/Boss"), 1) << lines[1];
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(lines[i].substr(lines[i].find(':')), ": same 1") << lines[i];
    EXPECT_EQ(lines[5], "two bosses: " + lines[1].substr(lines[1].rfind(' ') + 1) + " Boss");
    EXPECT_EQ(lines[6], "stored boss names 1");
}

TEST_F(CoreArenaTest, WaveCounterShowsTheCountAndShowsAgainWhenAdvancedAfterHiding)
{
    const ArenaRun run = Run(&CountsWaves);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {"0 / 3 shown 1", "hidden: shown 0", "1 / 3 shown 1"};
    EXPECT_EQ(lines, expected);
}
void GivesDelayIndexes(GameArena&)
{
    // Special (claimed) entries sort first; each waits as the first ordinary one does.
    for (const std::string& order : {std::string("SSOOO"), std::string("OOO"), std::string("SS"), std::string("SO"), std::string()})
    {
        auto* entries = Nuvra::Vorpex::New<SpawnGroup::EntryList>();
        for (char kind : order)
        {
            PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
            entry->claimed = kind == 'S';
            entries->Add(entry);
        }
        std::string delays;
        for (int32_t delay : SpawnGroup::DelayIndexes(entries))
            delays += std::to_string(delay);
        Trace("%s: %s", order.empty() ? "none" : order.c_str(), delays.c_str());
    }
}

TEST_F(CoreArenaTest, SpecialEntriesShareTheFirstDelayAndOrdinaryOnesCountOn)
{
    const ArenaRun run = Run(&GivesDelayIndexes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {"SSOOO: 00012", "OOO: 012", "SS: 00", "SO: 00", "none: "};
    EXPECT_EQ(lines, expected);
}

// The boss's draws on fresh room records: the variant only when the entry
// asks for one or the balance settings' draw allows it, the bonus count
// of a hard boss group from the settings' weights, kept in the record.
void DrawsBossVariantsAndBonusCounts(GameArena&)
{
    MakeCore({.m_FlowController = true});
    AddFamilyPrefabs(LayoutLevelData());
    GameObject* settingsObject = Template("Balance");
    BalanceSettings* balance = settingsObject->AddComponent<BalanceSettings>();
    auto draw = [](const char* label, bool flag) {
        Room* room = LayoutRoom(label, 1);
        GameObject* object = Template("Boss Group");
        SpawnGroup* group = object->AddComponent<SpawnGroup>();
        PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
        entry->id = NewString("Boss");
        entry->atLimit = flag;
        group->pendingEntries->Add(entry);
        group->seed = 5;
        group->BuildEntries();
        SpawnGroupRecord* kept = room->data->FindGroupRecord(0, false);
        Trace("%s: %s, bonus %d, kept %d", label, Text(entry->id).c_str(), group->get_BonusCount(),
              kept != nullptr && kept->hasCount ? kept->bonusCount : -1);
    };
    draw("no settings", false);
    draw("no settings, asked", true);
    BalanceSettings::Instance = balance;
    balance->KeepMiniBossChance = 1.0f;
    draw("always kept", false);
    balance->ForceReplacement = true;
    draw("forced", false);
    balance->ReplacementWeights = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t weight : {0, 0, 1})
        balance->ReplacementWeights->Add(weight);
    GameFlowController::get_Instance()->set_Difficulty(2);
    draw("hard", false);
    BalanceSettings::Instance = nullptr;
}

TEST_F(CoreArenaTest, BossEntriesTakeAVariantWhenAskedOrDrawnAndHardBossGroupsDrawTheirBonusCount)
{
    const ArenaRun run = Run(&DrawsBossVariantsAndBonusCounts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(lines[0], "no settings: Boss, bonus 0, kept -1");
    EXPECT_TRUE(lines[1] == "no settings, asked: Enemies/BossA, bonus 0, kept -1" ||
                lines[1] == "no settings, asked: Enemies/BossB, bonus 0, kept -1") << lines[1];
    EXPECT_EQ(lines[2], "always kept: Boss, bonus 0, kept -1");
    EXPECT_TRUE(lines[3] == "forced: Enemies/BossA, bonus 0, kept -1" || lines[3] == "forced: Enemies/BossB, bonus 0, kept -1")
        << lines[3];
    // Difficulty 2 never replaces the boss; its group draws index 2 of the weights.
    EXPECT_EQ(lines[4], "hard: Boss, bonus 2, kept 2");
}

// A boss group's encounter in the room: the start sound with the level,
// the announcer, the boss music, and a stored placeholder boss that
// becomes the reference enemy's real variant when it spawns.
void PlaysTheBossGroup(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LevelDatabase* data = LayoutLevelData();
    AddFamilyPrefabs(data);
    auto add = [data](const char* name) {
        EnemyCharacter* enemy = PlaceInactive(name, Vector3(0.0f, -50.0f, 0.0f), 0.5f);
        data->Prefabs->Add(enemy->get_gameObject());
        data->PrefabNames->Add(NewString(name));
        return enemy;
    };
    EnemyCharacter* reference = add(Names::kPlaceholderReference);
    reference->bossVariantNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    reference->bossVariantNames->Add(NewString("Placeholder"));
    reference->bossVariantNames->Add(NewString("Swarm2"));
    add("Enemies/Swarm2");
    add(Names::kPlaceholderVariant);
    Room* room = LayoutRoom("Boss Room", 4);
    room->data->StoredBossNames->Add(NewString(Names::kPlaceholderVariant));
    room->EntryLocked = true;
    RoomEncounter* encounter = static_cast<RoomEncounter*>(GetRoomNeighbours().SetUpSpawner(room));
    StepUntilArmed(arena, encounter, fakes);
    Trace("armed, entry lock %d", room->EntryLocked ? 1 : 0);
    SpawnGroup* group = (*encounter->get_Groups())[0];
    group->StartCoroutine(group->RunEncounter());
    arena.StepFrames(120);
    Trace("spawned %s", group->spawnedObjects->GetCount() > 0 ? Utf8((*group->spawnedObjects)[0]->get_name()).c_str() : "nothing");
    Trace("sounds: %s", EncounterSounds(fakes).c_str());
    // The console's clear: both clearing flags set before the lethal hits.
    EnemyCharacter* boss = (*group->spawnedObjects)[0]->GetComponent<EnemyCharacter>();
    encounter->ClearRoom();
    Trace("cleared: flags %d %d, dead %d, finished %d of %d", boss->clearedByRoom ? 1 : 0,
          boss->clearedByRoomHit ? 1 : 0, boss->get_IsDead() ? 1 : 0, encounter->get_FinishedGroups(),
          encounter->get_GroupCount());
    ForgetTheRun(arena);
}

TEST_F(CoreArenaTest, BossGroupSoundsItsStartAndMusicAndAStoredPlaceholderBecomesARealVariant)
{
    const ArenaRun run = Run(&PlaysTheBossGroup);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "armed, entry lock 0",
        "spawned Enemies/Swarm2(Clone)",
        "sounds: level sound encounterStart, announce 1, boss music 1, stop music, music 19",
        "cleared: flags 1 1, dead 1, finished 1 of 1",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
}

// The guided runs (game mode 2): a room kind the controller counts done
// arms without loading (the challenge room by the override, else by slot
// 3), and the room's finish waits for the HUD's guide.
void GatesTheGuidedRoom(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LayoutLevelData();
    GameFlowController::get_Instance()->set_GameMode(2);
    GameUiController* gameUi = Template("Game UI")->AddComponent<GameUiController>();
    GameUiController::Instance = gameUi;
    gameUi->ModeFlag = true;
    HudPresenter* hud = Template("Hud")->AddComponent<HudPresenter>();
    HudPresenter::Instance = hud;
    auto start = [](const char* label, int32_t kind) {
        Room* room = LayoutRoom(label, 1);
        room->data->Kind = kind;
        // The combat encounter's own start (the room seam starts it for kind 0 only).
        RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
        encounter->Init(room);
        Trace("%s: cleared %d", label, encounter->get_Cleared() ? 1 : 0);
        return encounter;
    };
    start("kind 0 not done", 0);
    gameUi->MarkSlotUsed(0);
    RoomEncounter* done = start("kind 0 done", 0);
    // Slot 6 is kind 7's.
    gameUi->MarkSlotUsed(6);
    start("kind 7 done, slot 3 clear", 7);
    gameUi->set_OverrideFlag(true);
    start("kind 7 done, override", 7);
    gameUi->set_OverrideFlag(false);
    gameUi->MarkSlotUsed(3);
    start("kind 7 done, slot 3 set", 7);
    gameUi->MarkSlotUsed(8);
    start("kind 13 done", 13);

    for (int frame = 0; frame < 200 && !done->get_Armed(); ++frame)
        arena.StepFrames(1);
    arena.StepFrames(2);
    auto completions = [&fakes]() {
        int count = 0;
        for (const std::string& line : TakeCompletions(fakes))
            count += line == "complete kind 0 done" ? 1 : 0;
        return count;
    };
    Trace("guide off: completed %d, armed %d", completions(), done->get_Armed() ? 1 : 0);
    hud->set_GuideActive(true);
    done->Finish();
    Trace("guide may not advance: completed %d, guide %d, steps %d", completions(), hud->get_GuideActive() ? 1 : 0,
          hud->get_GuideSteps());
    hud->set_GuideActive(true);
    hud->set_GuideAdvanceAllowed(true);
    done->Finish();
    Trace("guide may advance: completed %d, guide %d", completions(), hud->get_GuideActive() ? 1 : 0);
    GameUiController::Instance = nullptr;
    HudPresenter::Instance = nullptr;
    ForgetTheRun(arena);
}

TEST_F(CoreArenaTest, GuidedRoomsTheControllerCountsDoneOnlyArmAndTheirFinishWaitsForTheGuide)
{
    const ArenaRun run = Run(&GatesTheGuidedRoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> lines = TraceLines(run);
    const std::vector<std::string> expected = {
        "kind 0 not done: cleared 0",
        "kind 0 done: cleared 1",
        "kind 7 done, slot 3 clear: cleared 0",
        "kind 7 done, override: cleared 1",
        "kind 7 done, slot 3 set: cleared 1",
        "kind 13 done: cleared 1",
        "guide off: completed 0, armed 0",
        "guide may not advance: completed 0, guide 0, steps 1",
        "guide may advance: completed 1, guide 0",
    };
    EXPECT_EQ(lines, expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace
} // namespace Game::Testing
