// Generate: the floor's counts, its positions row by row, the roles in
// their fixed order, the exit room, the extra-content room and the run
// modifiers. The draws happen in exactly this order, so a seed state and
// a table set give one floor; any change here changes every floor.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/Generation/GeneratorNeighbours.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <vector>

namespace Game
{
namespace
{
using namespace GeneratorNeighbours;
using NuvraEngine::Random;

constexpr int32_t kMaxRows = 7;
// Attempts of the extra-content draw after which a room of variant 0 is
// taken too (its variant raised to 1).
constexpr int32_t kPlainVariantAttempt = 11;

void LogGenerationError(const char* line)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line));
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The combat rooms at row `row` or deeper, lowering the row until one
// qualifies (row 1 takes every room).
std::vector<int32_t> ExitPositions(RunGenerator::List<RoomData*>* combatRooms, int32_t row)
{
    std::vector<int32_t> positions;
    for (;;)
    {
        const int32_t first = row * (row - 1) / 2;
        for (int32_t i = 0; i < combatRooms->GetCount(); ++i)
            if ((*combatRooms)[i]->Index >= first)
                positions.push_back((*combatRooms)[i]->Index);
        if (!positions.empty() || row <= 1)
            return positions;
        --row;
    }
}
} // namespace

bool RunGenerator::Generate()
{
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->get_AlternateGeneration())
        return GenerateTestLayout();
    if (TestFloors)
        return GenerateTestFloors();
    if (console != nullptr)
        console->LargeTestMap = false;

    LevelDatabase* tables = Tables();
    const int32_t difficulty = Difficulty();
    Rooms = Nuvra::Vorpex::New<List<RoomData*>>();
    UnassignedPositions = Nuvra::Vorpex::New<List<int32_t>>();

    // Counts: every side family gets one room, the rest goes to random ones.
    const int32_t sideRooms = tables->GetBaseCount(Level);
    int32_t familyCounts[3] = {1, 1, 1};
    for (int32_t i = 3; i < sideRooms; ++i)
        ++familyCounts[Random::Range(0, 3)];
    const int32_t modifierCount = ChanceUtil::PickWeightedIndex(tables->GetModifierCountWeights(Level));
    const int32_t combatCount = tables->RollExtraCount(Level);
    const int32_t extraRooms = CountExtraRooms(Level);
    int32_t toPlace = extraRooms + (difficulty != 0 ? 1 : 0) + sideRooms + combatCount;

    // Positions, row by row: a room leads to the two below it.
    std::vector<int32_t> open = {0};
    std::vector<int32_t> next;
    for (int32_t row = 1; row <= kMaxRows && toPlace > 0; ++row)
    {
        RowCount = row;
        const int32_t roomsInRow = tables->RollRowRoomCount(row);
        for (int32_t k = 0; k < roomsInRow && toPlace > 0 && !open.empty(); ++k)
        {
            const int32_t at = Random::Range(0, static_cast<int32_t>(open.size()));
            const int32_t position = open[static_cast<size_t>(at)];
            UnassignedPositions->Add(position);
            open.erase(open.begin() + at);
            if (!Contains(next, position + row))
                next.push_back(position + row);
            --toPlace;
            if (!Contains(next, position + row + 1))
                next.push_back(position + row + 1);
        }
        open = next;
        next.clear();
    }
    for (int32_t i = 0; i < UnassignedPositions->GetCount(); ++i)
        Rooms->Add(RoomData::New((*UnassignedPositions)[i]));

    if (HasMarkedRoom(Level))
        MarkedGroup = PickMarkedGroup(AlternateToggle);

    // Roles, in their fixed order.
    auto* combatRooms = Nuvra::Vorpex::New<List<RoomData*>>();
    if (!PlaceStartRoom())
        return false;
    combatRooms->Add(FindRoomAt(0));
    if (!PlaceSideRoomsB(familyCounts[1]) || !PlaceSpecialRooms(familyCounts[2]) || !PlaceSideRoomsA(familyCounts[0]))
        return false;
    if (difficulty != 0 && !(AlternateToggle ? PlaceAlternateRoom(1) : PlacePendingRoom(1)))
        return false;
    if (!PlaceCombatRooms(combatCount, combatRooms) || !PlaceEventRoom() || !PlaceExtraRooms())
        return false;

    if (Level >= 1 && Level <= 6)
        for (int32_t i = 0; i < Rooms->GetCount(); ++i)
            (*Rooms)[i]->SetFloorLevel(Level);

    if (PlaceExitRoom(combatRooms) == nullptr)
        return false;

    // One combat room with extra content: preferably one of a raised variant.
    if (difficulty != 0)
    {
        RoomData* taken = nullptr;
        for (int32_t attempt = 0; attempt < kMaxRedraws && taken == nullptr; ++attempt)
        {
            RoomData* room = (*combatRooms)[Random::Range(0, combatRooms->GetCount())];
            if (room->IsMarked)
                continue;
            if (room->Variant != 0)
                taken = room;
            else if (attempt >= kPlainVariantAttempt)
            {
                room->Variant = 1;
                taken = room;
            }
        }
        if (taken == nullptr)
        {
            LogGenerationError("Floor generator: every combat room is marked; no room can take the extra content");
            return false;
        }
        taken->ExtraContent = true;
    }

    if (Level == 3 && StoredDifficulty() == 2 && PlayerAtFullHealth())
    {
        PlaceSpecialModifierRoom(combatRooms);
        return true;
    }
    return PlaceModifiers(modifierCount, combatRooms);
}

RoomData* RunGenerator::PlaceExitRoom(List<RoomData*>* combatRooms)
{
    const std::vector<int32_t> exitPositions =
        ExitPositions(combatRooms, std::max(Tables()->GetLastRowValue(Level), 3));
    std::vector<RoomData*> candidates;
    for (int32_t i = 0; i < Rooms->GetCount(); ++i)
    {
        RoomData* room = (*Rooms)[i];
        if (Contains(exitPositions, room->Index) && !room->CardFlag && IsReachable(room))
            candidates.push_back(room);
    }
    if (candidates.empty())
        return nullptr;
    const int32_t exitTier = Level == 6 ? 0 : 1;
    std::vector<RoomData*> preferred;
    for (RoomData* room : candidates)
        if (room->Tier == exitTier)
            preferred.push_back(room);
    const std::vector<RoomData*>& exits = preferred.empty() ? candidates : preferred;
    RoomData* exit = exits[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(exits.size())))];
    exit->Tier = exitTier;
    exit->SetMarked(true);
    if (Level == Names::kBossArenaLevel)
        exit->PrefabName = Nuvra::Vorpex::NewString(Names::kBossArenaLayout);
    return exit;
}
} // namespace Game
