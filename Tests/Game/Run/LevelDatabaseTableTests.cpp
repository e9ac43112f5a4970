// The level database's table accessors: chunk names by level prefix, a
// name outside the list, the drop-kind row past the end, weight lists as
// copies, the pickup rows' bounds, the weighted row pick and the room
// promotion roll.

#include "Game/Run/LevelDatabase.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Tables/TableReaders.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Math/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
std::vector<std::string> Texts(LevelDatabase::NameList* names)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < names->GetCount(); ++i)
        texts.emplace_back(Nuvra::Vorpex::StringToUtf8((*names)[i]).c_str());
    return texts;
}

std::vector<int32_t> Values(LevelDatabase::IntArray* row)
{
    return std::vector<int32_t>(row->GetData(), row->GetData() + row->GetLength());
}

Nuvra::Vorpex::ScriptingClass* RaisedClass(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

LevelDatabase::IntArray* Row(std::initializer_list<int32_t> values)
{
    LevelDatabase::IntArray* row = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    int32_t at = 0;
    for (int32_t value : values)
        (*row)[at++] = value;
    return row;
}

TEST(LevelDatabaseTables, ChunkNamesAreChosenByLevelPrefixAndAnAbsentNameIsTheIndexError)
{
    LevelDatabase* data = Nuvra::Vorpex::New<LevelDatabase>();
    data->ChunkNamesA = TableReaders::ReadLabels("1Cave 1\n12Hall 1\n2Pit 1\n19Maze 1\n21Dome 1");
    data->ChunkWeightsA = TableReaders::ReadRows("1Cave 0 0 5\n12Hall 1\n2Pit 1\n19Maze 1\n21Dome 1");
    data->ChunkNamesB = TableReaders::ReadLabels("1Bee 1");
    data->ChunkNamesC = TableReaders::ReadLabels("3Sea 1");
    // Number 1 takes the names of levels 10 to 19 too; kinds past 2 use A.
    EXPECT_EQ(Texts(data->GetChunkNames(0, 1)), (std::vector<std::string>{"1Cave", "12Hall", "19Maze"}));
    EXPECT_EQ(Texts(data->GetChunkNames(7, 2)), (std::vector<std::string>{"2Pit", "21Dome"}));
    EXPECT_EQ(Texts(data->GetChunkNames(1, 1)), (std::vector<std::string>{"1Bee"}));
    EXPECT_EQ(Texts(data->GetChunkNames(2, 1)), (std::vector<std::string>{}));

    // The only non-zero weight of 1Cave's row is index 2.
    NuvraEngine::Random::set_seed(7);
    EXPECT_EQ(data->DrawChunkCount(0, Nuvra::Vorpex::NewString("1Cave")), 2);
    EXPECT_EQ(RaisedClass([&] { data->DrawChunkCount(0, Nuvra::Vorpex::NewString("4Nowhere")); }),
              System::ArgumentOutOfRangeException::VorpexClass());
    // A kind whose names were never loaded is the null-reference error.
    data->ChunkNamesC = nullptr;
    EXPECT_EQ(RaisedClass([&] { data->GetChunkNames(2, 1); }), System::NullReferenceException::VorpexClass());
}

TEST(LevelDatabaseTables, RowsPastTheirEndFollowEachAccessorsRule)
{
    LevelDatabase* data = Nuvra::Vorpex::New<LevelDatabase>();
    data->DropKindRows0 = TableReaders::ReadRows("a 5 1 2\nb 3 1 1");
    data->DropKindRows4 = TableReaders::ReadRows("a 9 9 9");
    data->PickupFloatRowsA = TableReaders::ReadSectionFloatRows("#D1\na 1\nb 2\nc 3\nd 4", "D1");
    data->BaseCountByFloor = TableReaders::ReadRows("l1 2\nl2 3");
    // A drop-kind row at the row count is a new row holding -1; a kind
    // outside 0..4 gives null.
    EXPECT_EQ(Values(data->GetDropKindRow(0, 1)), (std::vector<int32_t>{3, 1, 1}));
    EXPECT_EQ(Values(data->GetDropKindRow(0, 2)), (std::vector<int32_t>{-1}));
    EXPECT_NE(data->GetDropKindRow(0, 2), data->GetDropKindRow(0, 2));
    EXPECT_EQ(Values(data->GetDropKindRow(4, 0)), (std::vector<int32_t>{9, 9, 9}));
    EXPECT_EQ(data->GetDropKindRow(5, 0), nullptr);
    EXPECT_EQ(data->GetDropKindRow(-1, 0), nullptr);
    // Pickup rows outside 0..3 give null, inside they index the list.
    EXPECT_EQ(data->GetPickupFloatRow(false, 4), nullptr);
    EXPECT_EQ(data->GetPickupFloatRow(false, -1), nullptr);
    EXPECT_EQ((*data->GetPickupFloatRow(false, 3))[0], 4.0f);
    // Other rows out of range raise the list's index error.
    EXPECT_EQ(data->GetBaseCount(2), 3);
    EXPECT_EQ(RaisedClass([&] { data->GetBaseCount(3); }), System::ArgumentOutOfRangeException::VorpexClass());
    EXPECT_EQ(RaisedClass([&] { data->GetBaseCount(0); }), System::ArgumentOutOfRangeException::VorpexClass());
}

TEST(LevelDatabaseTables, WeightListsAreFreshCopiesAndRangesRollBothEnds)
{
    LevelDatabase* data = Nuvra::Vorpex::New<LevelDatabase>();
    data->SpecialKindWeights = TableReaders::FirstColumn(TableReaders::ReadRows("k 4\nk 6"));
    LevelDatabase::IntList* copy = data->GetSpecialKindWeights();
    (*copy)[0] = 0;
    EXPECT_EQ((*data->SpecialKindWeights)[0], 4);
    EXPECT_NE(data->GetSpecialKindWeights(), data->GetSpecialKindWeights());

    data->ExtraCountRangeByFloor = TableReaders::ReadRows("l1 3 5");
    std::map<int32_t, int> seen;
    NuvraEngine::Random::set_seed(11);
    for (int i = 0; i < 200; ++i)
        ++seen[data->RollExtraCount(1)];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 3);
    EXPECT_EQ(seen.rbegin()->first, 5);
    // A range row with one entry is the array's index error.
    data->RoomCountRangeByRow = TableReaders::ReadRows("d1 2");
    EXPECT_EQ(RaisedClass([&] { data->RollRowRoomCount(1); }), System::IndexOutOfRangeException::VorpexClass());
}

TEST(LevelDatabaseTables, PickWeightedTakesTheFirstIndexThatPassesTheDrawAndZeroWhenNoneCan)
{
    std::map<int32_t, int> wins;
    NuvraEngine::Random::set_seed(3);
    for (int i = 0; i < 300; ++i)
        ++wins[LevelDatabase::PickWeighted(Row({0, 1, 0, 2}))];
    EXPECT_EQ(wins.size(), 2u);
    EXPECT_GT(wins[1], 60);
    EXPECT_GT(wins[3], 140);
    EXPECT_EQ(LevelDatabase::PickWeighted(Row({0, 0, 0})), 0);
    EXPECT_EQ(LevelDatabase::PickWeighted(Row({})), 0);
    EXPECT_EQ(LevelDatabase::SumRow(Row({2, -1, 5})), 6);
}
TEST(LevelDatabaseTables, PromotionRollsTheTiersChanceOnceAndHonoursTheConsoleSwitches)
{
    LevelDatabase* data = Nuvra::Vorpex::New<LevelDatabase>();
    data->PromotionChanceRows = TableReaders::ReadRows("t0 0 1 1 1\nt1 100 0 5 0");
    RoomData* record = RoomData::New(0);
    DevConsole* console = Nuvra::Vorpex::New<DevConsole>();
    DevConsole* savedConsole = DevConsole::Instance;
    DevConsole::Instance = console;

    // The chance roll is drawn even when it cannot pass: the sequence moves
    // on by exactly one draw.
    record->Tier = 0;
    NuvraEngine::Random::set_seed(5);
    EXPECT_EQ(data->RollPromotionCount(record), 0);
    const int32_t afterRoll = NuvraEngine::Random::Range(0, 1000000);
    NuvraEngine::Random::set_seed(5);
    NuvraEngine::Random::Range(0, 100);
    EXPECT_EQ(NuvraEngine::Random::Range(0, 1000000), afterRoll);

    // A sure chance picks among the three weights: only the second has one.
    record->Tier = 1;
    EXPECT_EQ(data->RollPromotionCount(record), 2);
    // Always-promote passes a chance of 0; the override then promotes all.
    record->Tier = 0;
    console->AlwaysPromote = true;
    EXPECT_GE(data->RollPromotionCount(record), 1);
    console->PromotionOverride = true;
    EXPECT_EQ(data->RollPromotionCount(record), 1000);
    // A modified or pending room is never promoted.
    record->HasModifier = true;
    EXPECT_EQ(data->RollPromotionCount(record), 0);
    record->HasModifier = false;
    record->IsPending = true;
    EXPECT_EQ(data->RollPromotionCount(record), 0);
    // A tier past the table is the list's index error.
    record->IsPending = false;
    record->Tier = 2;
    EXPECT_EQ(RaisedClass([&] { data->RollPromotionCount(record); }), System::ArgumentOutOfRangeException::VorpexClass());
    DevConsole::Instance = savedConsole;
}
} // namespace
} // namespace Game::Testing
