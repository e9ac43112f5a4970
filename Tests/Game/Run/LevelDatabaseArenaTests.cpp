// The level database and the table loader in the game's own main scene, on
// the built Data folder: every table of the content loads for difficulties
// 0, 1 and 2 and with the alternate set, in the shapes the run reads; the
// resource counters keep their caps, popups, sounds and statistics; a
// prefab name that failed to load is not asked for again.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Passes itself to its base as template argument, so the base can take kBundleName from it at
// compile time, without a virtual call.
class LevelDatabaseArenaTest : public GameContentArenaTest<LevelDatabaseArenaTest>
{
public:
    static constexpr const char* kBundleName = "level-database-main";
};

// Returns a copy, so the text outlives the temporary that StringToUtf8 gives back and can be
// joined into trace lines.
std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// An empty list gives 0. Checking the sum as well as the count catches a table that has all its
// rows but nothing except zeros in them.
int32_t Sum(LevelDatabase::IntList* weights)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < weights->GetCount(); ++i)
        sum += (*weights)[i];
    return sum;
}

// A template because the tables are lists of different row types. Count and width must match
// exactly, and a list that was never filled answers false, so the caller reports a failed check
// instead of crashing on null.
template <class RowList>
bool RowsOfWidth(RowList* rows, int32_t count, int32_t width)
{
    if (rows == nullptr || rows->GetCount() != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if ((*rows)[i]->GetLength() != width)
            return false;
    return true;
}

// What the run reads of the tables, checked after each load.
void ExpectShapes(GameArena& arena, LevelDatabase* data)
{
    // Map rows number 7 while floor levels number 6, so the two counts are not interchangeable.
    arena.Expect(RowsOfWidth(data->RoomCountRangeByRow, 7, 2), "a range per map row");
    arena.Expect(RowsOfWidth(data->ExtraCountRangeByFloor, 6, 2), "a room range per floor level");
    arena.Expect(RowsOfWidth(data->BaseCountByFloor, 6, 1), "a side-room count per floor level");
    // Kind 16 is used as an index, so at least 17 entries are needed. More are allowed, and the
    // positive sum makes sure that at least one kind has weight.
    arena.Expect(data->SpecialKindWeights->GetCount() >= 17 && Sum(data->SpecialKindWeights) > 0, "special kinds");
    arena.Expect(data->SpecialVariantWeights->GetCount() >= 20, "twenty variants of kind 16");
    arena.Expect(data->EntryWeightsA->GetCount() == 6 && data->ExtraWeightsA->GetCount() >= 7, "planner weights");
    // Kinds count from 0 and levels from 1, which makes 18 lists. None may be empty, since the
    // level builder raises when it has to pick a layout from an empty list.
    for (int32_t kind = 0; kind < 3; ++kind)
        for (int32_t level = 1; level <= 6; ++level)
            arena.Expect(data->GetChunkNames(kind, level)->GetCount() > 0, "a layout per tier and level");
    arena.Expect(RowsOfWidth(data->PromotionChanceRows, 3, 4), "promotion rows per tier");
    arena.Expect(RowsOfWidth(data->PickupFloatRowsA, 4, 5) && RowsOfWidth(data->PickupFloatRowsB, 4, 5),
                 "pickup rows per tier");
    arena.Expect(RowsOfWidth(data->PickupObjectA, 7, 2) && RowsOfWidth(data->PickupObjectB, 7, 2),
                 "item table weights");
    // Asks for row 0 of each of the 5 kinds, so only that row's width of 3 is covered here.
    for (int32_t kind = 0; kind < 5; ++kind)
        arena.Expect(data->GetDropKindRow(kind, 0)->GetLength() == 3, "drop-kind rows");
    // The outer array is indexed by character, 0 and 1, and each entry is a full table of 7 ranges
    // with 2 numbers each.
    arena.Expect(RowsOfWidth(data->PriceRowsByCharacter->GetData()[0], 7, 2) &&
                     RowsOfWidth(data->PriceRowsByCharacter->GetData()[1], 7, 2),
                 "a price range per rarity for both characters");
    arena.Expect(data->UpgradeSlotWeights->GetLength() > 0 && data->CardObject->GetLength() > 0, "slot and card weights");
    arena.Expect(data->LastRowValues->GetLength() == 6, "an exit row per floor level");
}

// A table fault inside the child is a failed check with its message, not
// an escaped exception.
template <class Call>
void Guarded(GameArena& arena, Call call)
{
    try
    {
        // Only managed exceptions are caught. Anything else leaves the helper and ends the
        // scenario in its own way.
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        // Recorded before the failed check, so the table's own message stands in the trace that
        // the test prints when the run fails. The scenario then continues with the next load.
        GetGameTrace().Record("raised " + Utf8(raised.GetException()->GetMessage()));
        arena.Expect(false, "no table fault");
    }
}

void LoadEveryDifficulty(GameArena& arena)
{
    // One frame lets the scene's objects wake before their instances are asked for. It also
    // explains the leading 1 on the trace lines of this suite.
    arena.StepFrames(1);
    DataTableLoader* loader = DataTableLoader::get_Instance();
    LevelDatabase* data = LevelDatabase::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    arena.Expect(loader != nullptr && data != nullptr && flow != nullptr, "the loader and the database woke up");
    // A failed Expect does not leave the function, so this return is needed to keep the code below
    // from using a null instance.
    if (loader == nullptr || data == nullptr || flow == nullptr)
        return;
    // The label the loader has from the scene's own start, before this scenario loads anything:
    // D1.
    GetGameTrace().Record("awake " + Utf8(loader->DifficultyLabel));
    // Difficulty 0 is what the controller answers outside game mode 0.
    const int32_t savedMode = flow->gameMode;
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
    {
        // For difficulty 0 the mode is set to 1, since the controller then answers 0 by itself; 1
        // and 2 need mode 0 for the difficulty field to count.
        flow->gameMode = difficulty == 0 ? 1 : 0;
        flow->difficulty = difficulty;
        Guarded(arena, [&] { loader->LoadAll(); });
        // The first promotion chance is 10, 20 and 30 for the three difficulties. Because the
        // values differ, the trace shows that each load replaced the rows and did not merely
        // change the label.
        GetGameTrace().Record("loaded " + Utf8(loader->DifficultyLabel) + " promotion " +
                              std::to_string((*(*data->PromotionChanceRows)[0])[0]));
        ExpectShapes(arena, data);
    }
    // Put back only after the loop, because each LoadAll call reads the difficulty through the
    // controller.
    flow->gameMode = savedMode;
    // The set is a data object below Resources that the scene's field names.
    arena.Expect(loader->AlternateTables != nullptr, "the scene's alternate set reached the loader");
    Guarded(arena, [&] { loader->ApplyAlternateTables(); });
    // The same cell is read after each swap: 4 from the alternate set and 5 once the standard
    // tables are back. A swap that did nothing would leave two equal numbers.
    GetGameTrace().Record("alternate " + std::to_string((*(*data->PickupObjectA)[0])[0]));
    Guarded(arena, [&] { loader->RestoreStandardTables(); });
    GetGameTrace().Record("standard " + std::to_string((*(*data->PickupObjectA)[0])[0]));
    // The shapes are checked once more after the restore, so going to the alternate set and back
    // must leave every table whole and not just the one cell traced above.
    ExpectShapes(arena, data);
}

TEST_F(LevelDatabaseArenaTest, EveryTableOfTheContentLoadsForEachDifficultyAndTheAlternateSetWithoutAnError)
{
    const ArenaRun run = Run(&LoadEveryDifficulty);
    // Prints log and trace together, because a table fault leaves its message in the trace while
    // the engine's errors stand in the log.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log) << ::testing::PrintToString(run.m_Trace);
    // Start-up lists the engine's known class gaps; nothing else is an error.
    for (const std::string& entry : run.m_Log)
        EXPECT_NE(entry.rfind("-1 error Unable to find ", 0), std::string::npos) << entry;
    const std::vector<std::string> expected = {
        "1 awake D1",         "1 loaded D0 promotion 10", "1 loaded D1 promotion 20", "1 loaded D2 promotion 30",
        "1 alternate 4",      "1 standard 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The neighbours the counters reach, recorded as "<call> <arguments>".
struct RecordingNeighbours : ResourceNeighbours
{
    // Switched by the scenario in the middle of its run, so one object serves both the limited and
    // the unlimited case.
    bool IsUnlimitedKeysActive() override { return m_UnlimitedKeys; }
    // The expected trace has no such line, so a call made by any of the scenario's changes would
    // fail the test.
    void TriggerChargeCharacterDamageUpgrade() override { GetGameTrace().Record("damage upgrade"); }
    void ShowResourceChange(int32_t style, int32_t amount, NuvraEngine::Vector3 at) override
    {
        // Only x and y are recorded, cut to whole numbers. They are the last two arguments of
        // AddResource, so 3, 4 there reads "at 3,4" here.
        GetGameTrace().Record("popup " + std::to_string(style) + " " + std::to_string(amount) + " at " +
                              std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    }
    int32_t GetMetaCurrency() override { return m_Meta; }
    // Keeps a plain running sum without a floor. That is why the loss of 3 from 0 is expected as
    // resourceValue4 = -3; the second argument plays no part.
    void AddMetaCurrency(int32_t amount, bool) override { m_Meta += amount; }
    void AddToStat(System::String* statistic, int32_t amount) override
    {
        // Written with "+=" for an added amount, whereas SetStat writes "=", so the trace tells a
        // gain or loss from the new total. A loss keeps its sign: "+= -5".
        GetGameTrace().Record("stat " + Utf8(statistic) + " += " + std::to_string(amount));
    }
    void SetStat(System::String* statistic, int32_t value) override
    {
        GetGameTrace().Record("stat " + Utf8(statistic) + " = " + std::to_string(value));
    }
    void PlaySound(System::String* name) override { GetGameTrace().Record("sound " + Utf8(name)); }
    bool m_UnlimitedKeys = false;
    int32_t m_Meta = 0;
};

// Lives as long as the program, because its address is handed to SetResourceNeighbours and has to
// stay valid until the previous neighbours are put back.
RecordingNeighbours s_Neighbours;

// The dashes set the scenario's own remarks apart from the calls the counters make, so each
// expected call can be matched to the step that caused it.
void Note(const std::string& line)
{
    GetGameTrace().Record("-- " + line);
}

void CountResources(GameArena& arena)
{
    arena.StepFrames(1);
    // The previous neighbours are kept and put back at the end. From here on popups, sounds and
    // statistics go to the recorder.
    ResourceNeighbours* previous = SetResourceNeighbours(&s_Neighbours);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry->GetPlayer();

    Note("keys cap at 99");
    // 97 + 5 would be 102. The stored total stops at 99, while the gain statistic still adds the
    // full 5 that was asked for.
    player->resource0 = 97;
    LevelDatabase::AddResource(LevelDatabase::kKeys, 5, true, 3, 4);
    Note("keys " + std::to_string(LevelDatabase::GetResourceAmount(LevelDatabase::kKeys)));
    Note("keys floor at 0 and show the asked amount");
    // 3 - 5 would be -2, so the keys stop at 0. Popup and loss statistic both say -5, the amount
    // asked and not the 3 that were really taken.
    player->resource0 = 3;
    LevelDatabase::AddResource(LevelDatabase::kKeys, -5, false, 3, 4);
    Note("keys " + std::to_string(player->resource0));

    Note("unlimited keys");
    s_Neighbours.m_UnlimitedKeys = true;
    // The field is 0 at this point, so the 99 comes from the unlimited state and not from the
    // counter.
    Note("keys read " + std::to_string(LevelDatabase::GetResourceAmount(LevelDatabase::kKeys)));
    LevelDatabase::AddResource(LevelDatabase::kKeys, 4, true, 0, 0);
    // Reads the field directly, because GetResourceAmount would answer 99 whatever is stored. The
    // 0 shows that the 4 keys were not added, and no statistic is recorded for them either.
    Note("keys " + std::to_string(player->resource0));
    s_Neighbours.m_UnlimitedKeys = false;

    Note("score");
    // Leaves only the gain statistic: no total, popup or sound is expected for the score.
    LevelDatabase::AddResource(LevelDatabase::kScore, 10, true, 0, 0);

    Note("health without feedback");
    // Taken before the loss so that the check is a difference of 2 and does not depend on the
    // health the scene gives the player.
    const int32_t health = player->get_Health();
    LevelDatabase::AddResource(LevelDatabase::kHealth, -2, false, 0, 0);
    Note("health lost " + std::to_string(health - player->get_Health()));

    Note("money with feedback caps at 9999");
    // 9990 + 20 would be 10010, so the money stops at 9999, while popup and gain statistic show
    // the full 20.
    player->resource3 = 9990;
    LevelDatabase::AddResource(LevelDatabase::kMoney, 20, true, 1, 2);
    Note("money " + std::to_string(player->resource3));

    Note("character 3");
    const int32_t selected = registry->get_SelectedCharacter();
    // For this character money can still be read, 9999 as before, but a change is refused: it
    // leaves an error in the log and no line in the trace.
    registry->set_SelectedCharacter(LevelDatabase::kChargeCharacter);
    Note("money read " + std::to_string(LevelDatabase::GetResourceAmount(LevelDatabase::kMoney)));
    LevelDatabase::AddResource(LevelDatabase::kMoney, 5, true, 0, 0);
    // Must come before the next step, which needs a character other than 3 to show that the
    // charge, kind 7, is refused for anyone else.
    registry->set_SelectedCharacter(selected);
    Note("charge for another character");
    LevelDatabase::AddResource(LevelDatabase::kCharacterCharge, 1, false, 0, 0);

    Note("meta-currency loss");
    LevelDatabase::AddResource(LevelDatabase::kMetaCurrency, -3, false, 0, 0);
    SetResourceNeighbours(previous);
}

TEST_F(LevelDatabaseArenaTest, ResourceChangesKeepTheirCapsAndShowTheAskedAmount)
{
    const ArenaRun run = Run(&CountResources);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 -- keys cap at 99",
        "1 stat resourceValue0 = 99",
        "1 stat resourceGain0 += 5",
        "1 -- keys 99",
        "1 -- keys floor at 0 and show the asked amount",
        "1 stat resourceValue0 = 0",
        "1 popup 0 -5 at 3,4",
        "1 stat resourceLoss0 += -5",
        "1 -- keys 0",
        "1 -- unlimited keys",
        "1 -- keys read 99",
        "1 -- keys 0",
        "1 -- score",
        "1 stat resourceGain5 += 10",
        "1 -- health without feedback",
        "1 sound HealthLoss",
        "1 stat resourceLoss1 += -2",
        "1 -- health lost 2",
        "1 -- money with feedback caps at 9999",
        "1 stat resourceValue3 = 9999",
        "1 popup 3 20 at 1,2",
        "1 sound Money",
        "1 stat resourceGain3 += 20",
        "1 -- money 9999",
        "1 -- character 3",
        "1 -- money read 9999",
        "1 -- charge for another character",
        "1 -- meta-currency loss",
        "1 stat resourceValue4 = -3",
        "1 popup 4 -3 at 0,0",
        "1 sound MetaCurrencyLoss",
        "1 stat resourceLoss4 += -3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The two refused changes are errors of the log; nothing else is.
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Asserted first because the two lines below index the list. The order is that of the
    // scenario: the money of character 3, then the charge.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("LevelDatabase: character 3's money does not change"), std::string::npos);
    EXPECT_NE(errors[1].find("LevelDatabase: resource kind 7 belongs to character 3"), std::string::npos);
}

void LoadMissingPrefab(GameArena& arena)
{
    arena.StepFrames(1);
    LevelDatabase* data = LevelDatabase::get_Instance();
    // The names the main scene asked for while it started (the UI manager's panels).
    const int32_t before = data->PrefabNames->GetCount();
    System::String* name = NewString("NoSuchEnemy");
    // Serves only as the asker: its name must appear in the error, so that a missing prefab can be
    // traced to the object that wanted it.
    NuvraEngine::GameObject* asker = NuvraEngine::GameObject::New(NewString("Spawn Group 3"));
    arena.Expect(data->LoadPrefab(name, false, asker) == nullptr, "a missing prefab is null");
    arena.Expect(data->PrefabNames->GetCount() == before + 1, "and its name is recorded");
    // From here on the name is known to have failed. Neither value of returnExisting nor either
    // getter may report it again, and the count below must not grow.
    arena.Expect(data->LoadPrefab(name, false) == nullptr, "asked again it is null");
    arena.Expect(data->LoadPrefab(name, true) == nullptr, "and with returnExisting too");
    arena.Expect(data->GetPrefab(name) == nullptr && data->GetPrefabComponent(name) == nullptr, "through GetPrefab");
    arena.Expect(data->PrefabNames->GetCount() == before + 1, "the name is recorded once");
    data->PreloadLevelPrefabs(2);
    // The 12 is the one missing name from above plus the 11 names of level 2.
    arena.Expect(data->PrefabNames->GetCount() == before + 12, "the level's eleven names join it");
    data->PreloadLevelPrefabs(7);
    arena.Expect(data->PrefabNames->GetCount() == before + 12, "a level past six preloads nothing");
    arena.Expect(data->GetUiPrefab(NewString("NoPanel")) == nullptr, "a missing UI prefab is null");
    // A name not asked for before and without an asker: it is still reported, with "an unnamed
    // caller" in the asker's place.
    arena.Expect(data->LoadPrefab(NewString("Enemies/NoSuchBoss"), true) == nullptr, "a miss without an asker is null too");
    // A new name that is missing as well, but asked through GetPrefab. No fourth error is
    // expected, so this call can be used to find out whether a prefab is there.
    arena.Expect(data->GetPrefab(NewString("Panel_NoSuchProbe")) == nullptr, "a probe by object name misses quietly");
}

void LoadPrefabByPath(GameArena& arena)
{
    arena.StepFrames(1);
    LevelDatabase* data = LevelDatabase::get_Instance();
    System::String* path = NewString("Rooms/HealthShopRoom");
    // The result is kept to compare pointers below: the cache must answer this very object and not
    // load a second one.
    NuvraEngine::GameObject* loaded = data->LoadPrefab(path, false);
    arena.Expect(loaded != nullptr, "the prefab below its folder loads");
    // Asked again by the same path, the cache answers what it loaded.
    arena.Expect(data->LoadPrefab(path, true) == loaded, "the second request by path answers the cached prefab");
    arena.Expect(data->GetPrefab(path) == loaded, "and so does GetPrefab");
    // Null has two meanings in LoadPrefab: the prefab is missing, or its name was asked for before
    // and returnExisting is false. A caller that needs the object on a repeated request has to
    // pass true.
    arena.Expect(data->LoadPrefab(path, false) == nullptr, "without returnExisting it is still null");
}

TEST_F(LevelDatabaseArenaTest, APrefabAskedForByItsPathIsFoundInTheCacheBySamePath)
{
    const ArenaRun run = Run(&LoadPrefabByPath);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The last request answers null without an error, so a repeat of a loaded path is not treated
    // as a missing prefab.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// A missing prefab is one error naming it and its asker, however often it
// is asked again; the level warm-up's names are no content's promise and
// stay quiet.
TEST_F(LevelDatabaseArenaTest, APrefabNameThatFailedIsRecordedOnceAndSaidOnceWithItsAsker)
{
    const ArenaRun run = Run(&LoadMissingPrefab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly three, although the scenario misses far more often: repeated requests, the names
    // preloaded for level 2 and the probe by object name must add nothing. The size is asserted
    // before the entries are indexed.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("No prefab \"NoSuchEnemy\" in the content, asked by Spawn Group 3"), std::string::npos);
    EXPECT_NE(errors[1].find("LevelDatabase: no UI prefab named NoPanel"), std::string::npos);
    EXPECT_NE(errors[2].find("No prefab \"Enemies/NoSuchBoss\" in the content, asked by an unnamed caller"),
              std::string::npos);
}
} // namespace
} // namespace Game::Testing
