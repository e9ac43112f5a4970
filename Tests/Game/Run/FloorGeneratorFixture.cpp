/*
 * Sets up a floor for the generator and turns what comes out into text that the tests compare. The
 * difficulty and the tables are shared by the whole game, while a made floor holds its own level
 * and room lists. UseDifficulty goes before a test's own table rows, because it loads the tables
 * again. StatAnswers stands in as the progression service from its construction to its
 * destruction.
 */
#include "Tests/Game/Run/FloorGeneratorFixture.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game::Testing
{
void UseDifficulty(int32_t difficulty)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // Difficulty 0 also sets game mode 1, while 1 and 2 set mode 0. Both fields are written before
    // LoadAll, so the tables load for the new values.
    flow->gameMode = difficulty == 0 ? 1 : 0;
    flow->difficulty = difficulty;
    DataTableLoader::get_Instance()->LoadAll();
}

RunGenerator* MakeFloor(int32_t level)
{
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->Level = level;
    return floor;
}

LevelDatabase::RowList* Rows(const std::vector<std::vector<int32_t>>& rows)
{
    auto* list = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    for (const std::vector<int32_t>& row : rows)
    {
        LevelDatabase::IntArray* values = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(row.size()));
        for (size_t i = 0; i < row.size(); ++i)
            (*values)[static_cast<int32_t>(i)] = row[i];
        list->Add(values);
    }
    return list;
}

void LayOut(RunGenerator* floor, const std::vector<int32_t>& positions)
{
    // Fresh lists replace those of an earlier layout. Rooms follows the order given, so an index
    // isn't a position: {0, 1, 2, 4} puts position 4 at index 3.
    floor->Rooms = Nuvra::Vorpex::New<RunGenerator::List<RoomData*>>();
    floor->UnassignedPositions = Nuvra::Vorpex::New<RunGenerator::List<int32_t>>();
    for (const int32_t position : positions)
    {
        floor->Rooms->Add(RoomData::New(position));
        floor->UnassignedPositions->Add(position);
    }
}

std::string DescribeRoom(RoomData* room)
{
    std::string text = "p" + std::to_string(room->Index) + " c" + std::to_string(room->Category) + " k" +
                       std::to_string(room->Kind) + " t" + std::to_string(room->Tier) + " v" +
                       std::to_string(room->Variant);
    // The optional numbers depend on their flag, not on the value, so a parameter of 0 still
    // prints as kp0.
    if (room->HasKindParam)
        text += " kp" + std::to_string(room->KindParam);
    if (room->IsPending)
        text += " pk" + std::to_string(room->PendingKind);
    if (room->HasModifier)
        text += " m" + std::to_string(room->ModifierKind);
    text += " l" + std::to_string(room->FloorLevel);
    std::string flags;
    flags += room->IsMarked ? "M" : "";
    flags += room->ExtraContent ? "X" : "";
    flags += room->KindFlag ? "F" : "";
    flags += room->SpecialFlag ? "S" : "";
    flags += room->CardFlag ? "C" : "";
    flags += room->CardStateD ? "D" : "";
    flags += room->CardStateE ? "E" : "";
    flags += room->PrefabPath != nullptr ? "R" : "";
    return flags.empty() ? text : text + " " + flags;
}

std::string DescribeFloor(RunGenerator* floor)
{
    std::string text = "rows " + std::to_string(floor->RowCount) + ":";
    for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
        text += (i == 0 ? " " : " | ") + DescribeRoom((*floor->Rooms)[i]);
    return text;
}

std::string FloorsCompletedKey(int32_t level)
{
    return Utf8(JoinStatKey(Nuvra::Vorpex::NewString("floorsCompleted"), std::to_string(level).c_str()));
}

// m_Values is declared before m_Previous, so the map already exists when this object is installed
// as the service.
StatAnswers::StatAnswers() : m_Previous(SetProgressionServices(this)) {}

StatAnswers::~StatAnswers()
{
    SetProgressionServices(m_Previous);
}

int32_t StatAnswers::GetStatValue(System::String* id, int32_t, int32_t)
{
    // find leaves the map unchanged for an unknown id. The category and the character play no part
    // in the answer.
    const auto found = m_Values.find(Utf8(id));
    return found != m_Values.end() ? found->second : 0;
}

} // namespace Game::Testing
