// The database's table accessors: rows by floor level or index, weight
// lists as copies, chunk names by level prefix and the weighted row picks.

#include "Game/Run/LevelDatabase.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase/TableAccess.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Orchestration/Debug/DevConsole.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>

namespace Game
{
using namespace TableAccess;

namespace
{
// Rolls a whole number from a two-element row, low end first. The integer Range leaves out its
// upper end, hence the added 1: a row of 2 and 4 gives 2, 3 or 4. A row with fewer than two
// elements raises the index error from At.
int32_t RollBetween(LevelDatabase::IntArray* range)
{
    // Both ends possible.
    return NuvraEngine::Random::Range(At(range, 0), At(range, 1) + 1);
}

// Kind 1 reads the B names and kind 2 the C names; 0 and every other value fall back to A.
// WeightsOfKind has to map kinds the same way, because DrawChunkCount finds an index in one table
// and uses it in the other.
LevelDatabase::NameList* NamesOfKind(LevelDatabase* data, int32_t kind)
{
    return kind == 1 ? data->ChunkNamesB : kind == 2 ? data->ChunkNamesC : data->ChunkNamesA;
}

LevelDatabase::RowList* WeightsOfKind(LevelDatabase* data, int32_t kind)
{
    return kind == 1 ? data->ChunkWeightsB : kind == 2 ? data->ChunkWeightsC : data->ChunkWeightsA;
}

bool StartsWith(System::String* text, const std::u16string& prefix)
{
    // The length test keeps the loop below inside the text. A null name counts as no match instead
    // of raising.
    if (text == nullptr || text->GetLength() < static_cast<int32_t>(prefix.size()))
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (text->GetChars()[i] != prefix[i])
            return false;
    return true;
}

} // namespace

LevelDatabase::IntArray* LevelDatabase::GetRowForRoomCount(int32_t count)
{
    // Row 0 belongs to a count of 4, so a count of 6 reads row 2 and anything below 4 ends in the
    // list's index error. The caller gets a copy and can change it without touching the table.
    return Copy(Row(RowsByRoomCount, count - 4));
}

int32_t LevelDatabase::RollRowRoomCount(int32_t mapRow)
{
    // Map rows count from 1 while the table counts from 0.
    return RollBetween(Row(RoomCountRangeByRow, mapRow - 1));
}

int32_t LevelDatabase::GetBaseCount(int32_t level)
{
    return At(Row(BaseCountByFloor, level - 1), 0);
}

int32_t LevelDatabase::RollExtraCount(int32_t level)
{
    return RollBetween(Row(ExtraCountRangeByFloor, level - 1));
}

// These getters build a new list on each call, so a caller can zero or lower weights while drawing
// and the loaded table stays as it was. A missing table raises instead of giving an empty list.
LevelDatabase::IntList* LevelDatabase::GetSpecialKindWeights() { return Copy(SpecialKindWeights); }
LevelDatabase::IntList* LevelDatabase::GetSpecialVariantWeights() { return Copy(SpecialVariantWeights); }
LevelDatabase::IntList* LevelDatabase::GetSpareWeights() { return Copy(SpareWeights); }
LevelDatabase::IntList* LevelDatabase::GetSpecialParamWeights() { return Copy(SpecialParamWeights); }
LevelDatabase::IntList* LevelDatabase::GetCountWeightsA() { return Copy(CountWeightsA); }
LevelDatabase::IntList* LevelDatabase::GetEntryWeightsA() { return Copy(EntryWeightsA); }
LevelDatabase::IntList* LevelDatabase::GetExtraWeightsA() { return Copy(ExtraWeightsA); }
LevelDatabase::IntList* LevelDatabase::GetCountWeightsB() { return Copy(CountWeightsB); }
LevelDatabase::IntList* LevelDatabase::GetEntryWeightsB() { return Copy(EntryWeightsB); }
LevelDatabase::IntList* LevelDatabase::GetExtraWeightsB() { return Copy(ExtraWeightsB); }
LevelDatabase::IntList* LevelDatabase::GetCountWeightsC() { return Copy(CountWeightsC); }
LevelDatabase::IntList* LevelDatabase::GetEntryWeightsC() { return Copy(EntryWeightsC); }

LevelDatabase::NameList* LevelDatabase::GetChunkNames(int32_t kind, int32_t number)
{
    NameList* names = Required(NamesOfKind(this, kind));
    const std::string digits = std::to_string(number);
    // Decimal digits and a minus sign have the same codes in both character types, so widening
    // them one by one is enough.
    const std::u16string prefix(digits.begin(), digits.end());
    // The result is a new list in table order, empty when no name matches.
    auto* chosen = Nuvra::Vorpex::New<NameList>();
    for (int32_t i = 0; i < names->GetCount(); ++i)
        if (StartsWith((*names)[i], prefix))
            chosen->Add((*names)[i]);
    return chosen;
}

int32_t LevelDatabase::DrawChunkCount(int32_t kind, System::String* name)
{
    NameList* names = Required(NamesOfKind(this, kind));
    int32_t index = -1;
    // The search stops at the first equal name, so of duplicate names only the earliest one's
    // weight row is used.
    for (int32_t i = 0; i < names->GetCount() && index < 0; ++i)
        if (TextEquals((*names)[i], name))
            index = i;
    // An absent name reads row -1: the list's own index error.
    return PickWeighted(Row(WeightsOfKind(this, kind), index));
}

LevelDatabase::IntArray* LevelDatabase::GetModifierCountWeights(int32_t level)
{
    // This hands out the table's own row, not a copy: a caller that writes to it changes the
    // weights for all later reads.
    return Row(ModifierCountWeightsByFloor, level - 1);
}

int32_t LevelDatabase::PickFromRow(int32_t index)
{
    return ChanceUtil::PickWeightedIndex(Row(PickWeightRows, index));
}

bool LevelDatabase::RollDropChance(int32_t index)
{
    // The row's first element is a percentage: 25 passes when the random value is below 0.25. The
    // comparison is strict, so a chance of 0 fails even on a draw of exactly 0.
    return NuvraEngine::Random::get_value() * 100.0f < static_cast<float>(At(Row(DropChanceRows, index), 0));
}

LevelDatabase::IntArray* LevelDatabase::GetDropCountRow(int32_t index)
{
    return Row(DropCountRows, index);
}

LevelDatabase::IntArray* LevelDatabase::GetDropKindRow(int32_t kind, int32_t index)
{
    RowList* const tables[] = {DropKindRows0, DropKindRows1, DropKindRows2, DropKindRows3, DropKindRows4};
    // The kind has to be checked before it indexes the local array, which has no bounds check of
    // its own. An unknown kind gives null, while a known kind with a missing table raises.
    if (kind < 0 || kind > 4)
        return nullptr;
    RowList* rows = Required(tables[kind]);
    if (index >= rows->GetCount())
    {
        // An index past the last row gives a new one-element row holding -1, so callers must
        // expect that value as well as null. A negative index does not come here; it goes on to
        // the list's own index check.
        IntArray* none = Nuvra::Vorpex::NewArray<int32_t>(1);
        (*none)[0] = -1;
        return none;
    }
    return (*rows)[index];
}

LevelDatabase::FloatArray* LevelDatabase::GetPickupFloatRow(bool flag, int32_t index)
{
    // Only rows 0 to 3 can be asked for, and other indices give null. Within that range a missing
    // table or a row it lacks still raises.
    if (index < 0 || index > 3)
        return nullptr;
    return Row(flag ? PickupFloatRowsB : PickupFloatRowsA, index);
}

LevelDatabase::RowList* LevelDatabase::GetPickupObject(bool flag)
{
    // No Required here: a missing table comes back as null for the caller to handle.
    return flag ? PickupObjectA : PickupObjectB;
}

// The row getters from here on return the table's own rows, so callers should treat them as
// read-only.
LevelDatabase::IntArray* LevelDatabase::GetCardRow(int32_t index) { return Row(CardRows, index); }
LevelDatabase::IntArray* LevelDatabase::GetScreenWeights() { return Row(ScreenWeightRows, 0); }
LevelDatabase::IntArray* LevelDatabase::GetModifierWeights() { return Row(ModifierWeightRows, 0); }
LevelDatabase::RowList* LevelDatabase::GetScreenJaggedA(int32_t index) { return At(ScreenJaggedA, index); }
LevelDatabase::RowList* LevelDatabase::GetScreenJaggedB(int32_t index) { return At(ScreenJaggedB, index); }
LevelDatabase::IntArray* LevelDatabase::GetRangeRow(int32_t index) { return Row(RangeRowsByIndex, index); }
LevelDatabase::IntArray* LevelDatabase::GetUpgradeWeightRow(int32_t index) { return Row(UpgradeWeightRowsByLevel, index); }
int32_t LevelDatabase::GetLastRowValue(int32_t level) { return At(LastRowValues, level - 1); }

// Row element 0 is the percent chance, and elements 1 to 3 weigh the counts 1 to 3. With a row of
// 30, 5, 3, 2 a roll of 12 promotes, and the pick among 5, 3, 2 landing on index 1 returns 2. A
// record that has a modifier or is pending returns 0 before anything is rolled.
int32_t LevelDatabase::RollPromotionCount(RoomData* record)
{
    if (record->HasModifier || record->IsPending)
        return 0;
    IntArray* row = Row(PromotionChanceRows, record->Tier);
    const int32_t roll = NuvraEngine::Random::Range(0, 100);
    DevConsole* console = DevConsole::get_Instance();
    // A roll of -1 is below even a chance of 0, so the console switch promotes whatever the row
    // says. The real roll is drawn either way.
    const int32_t chance = console != nullptr && console->AlwaysPromote ? -1 : roll;
    if (chance >= At(row, 0))
        return 0;
    // The override applies only after the chance has passed; on its own it does not force a
    // promotion.
    if (console != nullptr && console->PromotionOverride)
        return 1000;
    IntArray* weights = Nuvra::Vorpex::NewArray<int32_t>(3);
    for (int32_t index = 0; index < 3; ++index)
        (*weights)[index] = At(row, index + 1);
    return 1 + ChanceUtil::PickWeightedIndex(weights);
}

LevelDatabase::RowList* LevelDatabase::GetCharacterRow()
{
    return At(CharacterRows, SelectedCharacterIndex() == kChargeCharacter ? 1 : 0);
}

LevelDatabase::IntArray* LevelDatabase::GetPriceRow(int32_t rarity)
{
    // A rarity above 6 is only logged. The read below still runs and raises if the table has no
    // such row.
    if (rarity > 6)
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            ("LevelDatabase: price rarity " + std::to_string(rarity) + " is above 6").c_str()));
    return Row(At(PriceRowsByCharacter, SelectedCharacterIndex() == kChargeCharacter ? 1 : 0), rarity);
}

// Walks the running sum until it exceeds the draw. Weights 2, 0, 3 sum to 5: draws 0 and 1 give
// index 0, draws 2 to 4 give index 2, and the zero weight is never chosen. SumRow runs first and
// raises for a missing row before the loop reads it.
int32_t LevelDatabase::PickWeighted(IntArray* row)
{
    const int32_t draw = NuvraEngine::Random::Range(0, SumRow(row));
    int32_t running = 0;
    for (int32_t i = 0; i < row->GetLength(); ++i)
    {
        running += (*row)[i];
        if (draw - running < 0)
            return i;
    }
    // Reached when no running sum exceeds the draw, as with an empty row or one of zeros only.
    return 0;
}

// The floor event planner reaches its tables through the run services, so
// a test's fake can stand in for the loaded data.
std::vector<int32_t> LevelDatabase::GetEventCountWeights()
{
    // When the run data answers, this is a copy of CountWeightsA, and a missing database or list
    // gives an empty vector where the Copy getters above would raise.
    return GetRunServices().GetPlannerWeights(kEventCountWeights);
}

std::vector<int32_t> LevelDatabase::GetEventFloorWeights()
{
    return GetRunServices().GetPlannerWeights(kEventFloorWeights);
}

std::vector<int32_t> LevelDatabase::GetExtraCountWeights()
{
    return GetRunServices().GetPlannerWeights(kExtraCountWeights);
}

std::vector<int32_t> LevelDatabase::GetExtraFloorWeights()
{
    return GetRunServices().GetPlannerWeights(kExtraFloorWeights);
}

std::vector<int32_t> LevelDatabase::GetEventKindWeights()
{
    return GetRunServices().GetPlannerWeights(kEventKindWeights);
}

int32_t LevelDatabase::SumRow(IntArray* row)
{
    int32_t sum = 0;
    // Required sits in the loop condition, so a missing row raises before the first element is
    // read; an empty row sums to 0.
    for (int32_t i = 0; i < Required(row)->GetLength(); ++i)
        sum += (*row)[i];
    return sum;
}
} // namespace Game
