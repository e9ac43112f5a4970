// The placing steps that give taken rooms their roles: the start room, the
// three side families, the pending or alternate room and the combat rooms
// with their tiers. A step whose family holds the planner's marked room
// draws the marked index before it takes any room.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Combat/StartRoomExtra.h"
#include "Game/Run/Floor/ForcedRoom.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Run/Generation/GeneratorNeighbours.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rewards/RewardTable.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <functional>
#include <string>

namespace Game
{
namespace
{
using namespace GeneratorNeighbours;
using NuvraEngine::Random;

constexpr int32_t kSpecialModifierKind = 11;
// The character whose pending rooms never take the fixed kind.
constexpr int32_t kChargeCharacter = 3;
constexpr int32_t kFixedPendingKind = 4;

// Takes `count` rooms, sets each as it is taken, and hands the one at the
// marked index to the planner right after its fields are set. The marked
// index is drawn first, then whatever the step draws before taking rooms.
bool PlaceFamily(RunGenerator* floor, int32_t count, int32_t family,
                 const std::function<void(RoomData*, int32_t)>& setUp,
                 const std::function<void()>& beforeTaking = nullptr)
{
    const int32_t markedAt = floor->MarkedGroup == family ? Random::Range(0, count) : -1;
    if (beforeTaking)
        beforeTaking();
    for (int32_t i = 0; i < count; ++i)
    {
        RoomData* room = floor->TakeRandomRoom();
        if (room == nullptr)
            return false;
        setUp(room, i);
        if (i == markedAt)
            MarkRoom(family, room);
    }
    return true;
}

void LogStartModifier(int32_t kind)
{
    RunTuning* tuning = RunTuning::get_Instance();
    const std::string line = "Floor generator: start room modifier " + std::to_string(kind) + " at level " +
                             std::to_string(tuning != nullptr ? tuning->GetModifierTier(kind) : 0);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
}
} // namespace

bool RunGenerator::PlaceStartRoom()
{
    RoomData* start = FindRoomAt(0);
    if (start == nullptr || UnassignedPositions == nullptr || !ListRemove(UnassignedPositions, 0))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("Floor generator: the floor has no start position"));
        return false;
    }
    start->Category = 0;
    const int32_t tier = Level == 1 && Difficulty() == 0 ? 0 : Random::Range(0, 2);
    start->SetCombat(tier);
    if (start->Variant == 0)
        start->Variant = 1;

    // The console's start-room switches (all off in play).
    DevConsole* console = DevConsole::get_Instance();
    if (console == nullptr)
        return true;
    if (console->OverrideFirstRoom)
    {
        start->SetPending(true);
        start->PendingKind = console->FirstRoomValueA;
        start->ModifierParam = console->FirstRoomValueB;
    }
    if (console->OverrideFirstRoomKind)
    {
        start->HasModifier = true;
        start->ModifierKind = console->FirstRoomKind;
        if (console->FirstRoomKind == kSpecialModifierKind)
            MakeSpecialModifierRoom(start);
    }
    if (console->OverrideFirstRoomContent)
    {
        auto* extra = Nuvra::Vorpex::New<StartRoomExtra>();
        extra->value = console->FirstRoomContent;
        extra->count = 1;
        start->ModifierObject = extra;
    }
    if (console->ForceRoom && console->ForcedRoomName != nullptr)
    {
        // The start room of the run's first floor takes the forced layout, in its tier.
        const std::string name = Nuvra::Vorpex::StringToUtf8(console->ForcedRoomName).c_str();
        const int tier = ForcedRoomTier(Level, name);
        if (tier >= 0)
        {
            start->SetCombat(tier);
            start->PrefabName = console->ForcedRoomName;
            console->ForceRoom = false;
        }
    }
    if (console->LogFirstRoom)
        LogStartModifier(console->FirstRoomKind);
    if (console->ApplyFirstRoomExtras)
        MarkRoom(console->OverrideFirstRoom ? kPendingFamily : kCombatFamily, start);
    return true;
}

bool RunGenerator::PlaceSideRoomsA(int32_t count)
{
    // The first room's value is drawn before any room is taken, each later
    // room's when it is taken.
    int32_t param = 0;
    return PlaceFamily(
        this, count, kSideAFamily,
        [this, &param](RoomData* room, int32_t i) {
            if (i > 0 && !ScriptedFloor && !TestFloors)
                param = RoomData::PickSpecialParam(-1);
            room->Category = 1;
            room->Kind = 0;
            room->HasKindParam = true;
            room->KindParam = ScriptedFloor ? 1 : TestFloors ? i : param;
            // The card the panel shows: the room's value names its card kind.
            room->CardKind = ((room->KindParam % RewardTable::kCardKindCount) + RewardTable::kCardKindCount) %
                             RewardTable::kCardKindCount;
        },
        [&param] { param = RoomData::PickSpecialParam(-1); });
}

bool RunGenerator::PlaceSideRoomsB(int32_t count)
{
    return PlaceFamily(this, count, kSideBFamily, [](RoomData* room, int32_t) {
        room->Category = 2;
        room->Kind = 1;
        room->KindFlag = true;
    });
}

bool RunGenerator::PlaceSpecialRooms(int32_t count)
{
    return PlaceFamily(this, count, kSpecialFamily,
                       [this](RoomData* room, int32_t i) { room->SetupSpecial(true, TestFloors ? i : -1); });
}

bool RunGenerator::PlaceAlternateRoom(int32_t count)
{
    return PlaceFamily(this, count, kAlternateFamily, [](RoomData* room, int32_t) {
        room->Category = 7;
        room->Kind = 13;
    });
}

bool RunGenerator::PlacePendingRoom(int32_t count)
{
    LevelDatabase* tables = Tables();
    return PlaceFamily(this, count, kPendingFamily, [tables](RoomData* room, int32_t) {
        const int32_t kind = DrawPendingKind();
        room->Tier = tables->PickFromRow(kind);
        room->Category = 0;
        room->SetPending(true);
        room->PendingKind = kind;
        room->ModifierParam = 0;
    });
}

int32_t RunGenerator::DrawPendingKind()
{
    const int32_t a = PendingStat(1, 1);
    const int32_t b = PendingStat(2, 0);
    const int32_t c = PendingStat(3, 0);
    const int32_t d = PendingStat(1, 0);
    const int32_t character = SelectedCharacter();
    if (character == kChargeCharacter || d > 2 || a != 0 || c != 0 || b % 2 != 1)
        return Random::Range(0, character == kChargeCharacter ? 4 : 5);
    return kFixedPendingKind;
}

bool RunGenerator::PlaceCombatRooms(int32_t count, List<RoomData*>* combatRooms)
{
    LevelDatabase::IntArray* pool = Tables()->GetRowForRoomCount(count);
    RoomData* start = (*combatRooms)[0];
    if (start->Tier >= 0 && start->Tier < pool->GetLength())
        --(*pool)[start->Tier];
    for (int32_t i = 1; i < count; ++i)
    {
        RoomData* room = TakeRandomRoom();
        if (room == nullptr)
            return false;
        combatRooms->Add(room);
        int32_t tier = -1;
        for (int32_t t = 0; t < pool->GetLength() && tier < 0; ++t)
            if ((*pool)[t] > 0)
                tier = t;
        if (tier >= 0)
            --(*pool)[tier];
        else
            tier = Random::Range(0, 3);
        room->SetCombat(tier);
    }
    if (MarkedGroup == kCombatFamily && combatRooms->GetCount() > 1)
        MarkRoom(kCombatFamily, (*combatRooms)[Random::Range(1, combatRooms->GetCount())]);
    return true;
}
} // namespace Game
