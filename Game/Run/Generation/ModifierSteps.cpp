// The steps after the combat rooms: the floor's event room, its extra
// rooms, and the run modifiers on combat rooms (or the one special
// modifier room). A redraw that can find nothing eligible gives up after
// a bound and ends the attempt, so a table set that cannot give a floor
// is reported instead of holding the frame.

#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Run/Generation/GeneratorNeighbours.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using namespace GeneratorNeighbours;
using NuvraEngine::Random;
using Nuvra::Vorpex::NewString;

// One past the largest kind PlaceModifiers can draw (0 to 10), so this kind comes only from
// MakeSpecialModifierRoom or the console. PlacingSteps.cpp holds its own constant of the same
// value, and the two must stay equal.
constexpr int32_t kSpecialModifierKind = 11;
constexpr const char* kSpecialModifierPrefab = "SpecialModifierRoom";
constexpr const char* kSpecialModifierPath = "Levels/Special/SpecialModifierRoom";

// The category the event code looks for: 1 special, 2 side A, 3 side B.
int32_t CategoryOfEventCode(int32_t code)
{
    // For example, code 2 gives category 1, which PlaceSideRoomsA sets, and code 3 gives 2, which
    // PlaceSideRoomsB sets. Any other code gives -1, which the caller skips.
    return code == 1 ? 3 : code == 2 ? 1 : code == 3 ? 2 : -1;
}

// Returns the first match in list order, so the caller judges a whole category by that one room.
RoomData* FirstOfCategory(RunGenerator::List<RoomData*>* rooms, int32_t category)
{
    for (int32_t i = 0; i < rooms->GetCount(); ++i)
        if ((*rooms)[i]->Category == category)
            return (*rooms)[i];
    return nullptr;
}

System::ArrayOf<int32_t>* ToArray(const std::vector<int32_t>& values)
{
    System::ArrayOf<int32_t>* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}

bool SpecialModifierCandidate(RoomData* room, int32_t tier)
{
    // Index 3 is the first position of the third row, so the top three positions never qualify.
    return room->Tier == tier && !room->IsMarked && !room->ExtraContent && !room->CardFlag && room->Index >= 3 &&
           !room->IsPending;
}
} // namespace

// Draws event codes until one names a room without a CardFlag, passing the codes already tried
// back to the schedule. A floor with nothing scheduled counts as success.
bool RunGenerator::PlaceEventRoom()
{
    SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
    if (schedule == nullptr || !schedule->HasSpecialRoom(Level))
        return true;
    std::vector<int32_t> tried;
    for (int32_t draw = 0; draw < kMaxRedraws; ++draw)
    {
        const int32_t code = schedule->PickSpecialKind(AlternateToggle, ToArray(tried));
        // Stored before the checks, so EventCode holds the last draw even when the step fails.
        EventCode = code;
        // A tried code comes back only when no weight is left.
        if (std::find(tried.begin(), tried.end(), code) != tried.end())
            break;
        tried.push_back(code);
        const int32_t category = CategoryOfEventCode(code);
        if (category < 0)
        {
            NuvraEngine::Debug::Log(
                NewString(("Floor generator: event code " + std::to_string(code) + " marks no room").c_str()));
            continue;
        }
        RoomData* room = FirstOfCategory(Rooms, category);
        // The code is already in tried, so moving on excludes it from the next pick.
        if (room == nullptr || room->CardFlag)
            continue;
        if (code == 1)
            schedule->MarkEnemyGroupRoom(room);
        else if (code == 2)
            schedule->MarkSpecialRoom(room);
        else
            schedule->MarkPrefabRoom(room);
        return true;
    }
    NuvraEngine::Debug::LogError(NewString("Floor generator: no event code has a room to mark on this floor"));
    return false;
}

bool RunGenerator::PlaceExtraRooms()
{
    // The planner's checks answer false without a planner, so MakeExtraRoomA and MakeExtraRoomB
    // run only when one exists. Each room taken leaves UnassignedPositions, so A and B can't share
    // one.
    if (HasExtraRoomA(Level))
    {
        RoomData* room = TakeRandomRoom();
        if (room == nullptr)
            return false;
        MakeExtraRoomA(room);
    }
    if (HasExtraRoomB(Level))
    {
        RoomData* room = TakeRandomRoom();
        if (room == nullptr)
            return false;
        MakeExtraRoomB(room);
    }
    return true;
}

bool RunGenerator::PlaceModifiers(int32_t count, List<RoomData*>* combatRooms)
{
    // Run modifiers appear only after the selected character has completed this level at least
    // once.
    if (count == 0 || FloorsCompleted(Level) <= 0)
        return true;
    RunTuning* tuning = RunTuning::get_Instance();
    // Retrying could not supply the tuning, so the floor is accepted without modifiers.
    if (tuning == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Floor generator: no run tuning in the scene; the floor gets no run modifiers"));
        return true;
    }
    // The rooms after the start, by tier.
    std::vector<RoomData*> groups[3];
    // Element 0 is the start room, as PlaceCombatRooms also assumes.
    for (int32_t i = 1; i < combatRooms->GetCount(); ++i)
    {
        RoomData* room = (*combatRooms)[i];
        if (room->IsMarked && !tuning->allowOnMarkedRoom)
            continue;
        // Tier indexes groups, so a room outside 0 to 2 is left out.
        if (room->Tier >= 0 && room->Tier <= 2)
            groups[room->Tier].push_back(room);
    }
    // The upper bound is exclusive: difficulty 2 draws kinds 0 to 10, the others 0 to 5.
    const int32_t kinds = Difficulty() == 2 ? 11 : 6;
    int32_t placed = 0;
    // Every pass counts towards the bound, placed or not. With count 3 and only two grouped rooms,
    // two are placed at most and the attempt fails after 1000 draws.
    for (int32_t draw = 0; placed < count; ++draw)
    {
        if (draw >= kMaxRedraws)
        {
            NuvraEngine::Debug::LogError(NewString("Floor generator: no combat room is left for a run modifier"));
            return false;
        }
        const int32_t kind = Random::Range(0, kinds);
        // The returned value is used as the tier whose rooms may carry this kind.
        const int32_t group = tuning->GetTierCount(kind);
        if (group < 0 || group > 2 || groups[group].empty())
            continue;
        std::vector<RoomData*>& rooms = groups[group];
        const int32_t at = Random::Range(0, static_cast<int32_t>(rooms.size()));
        RoomData* room = rooms[static_cast<size_t>(at)];
        // Removing the room keeps it from getting a second modifier.
        rooms.erase(rooms.begin() + at);
        room->HasModifier = true;
        room->ModifierKind = kind;
        room->ModifierObject = tuning->PickTierReward(kind);
        ++placed;
    }
    return true;
}

void RunGenerator::PlaceSpecialModifierRoom(List<RoomData*>* combatRooms)
{
    std::vector<RoomData*> candidates;
    // Tier 1 rooms are considered only when no tier 2 room qualifies.
    for (const int32_t tier : {2, 1})
    {
        for (int32_t i = 0; i < combatRooms->GetCount(); ++i)
            if (SpecialModifierCandidate((*combatRooms)[i], tier))
                candidates.push_back((*combatRooms)[i]);
        if (!candidates.empty())
            break;
    }
    // Without a candidate the floor simply has no such room, and the attempt goes on.
    if (!candidates.empty())
        MakeSpecialModifierRoom(candidates[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(candidates.size())))]);
}

void RunGenerator::MakeSpecialModifierRoom(RoomData* room)
{
    // Runs before the prefab fields are written, so the special prefab stands whatever SetCombat
    // stores. A tier 1 candidate is also set up as tier 2.
    room->SetCombat(2);
    room->PrefabName = NewString(kSpecialModifierPrefab);
    room->PrefabPath = NewString(kSpecialModifierPath);
    room->HasModifier = true;
    room->ModifierKind = kSpecialModifierKind;
    RunTuning* tuning = RunTuning::get_Instance();
    // Without tuning the room keeps its kind and prefab but carries no object.
    room->ModifierObject = tuning != nullptr ? tuning->PickTierReward(kSpecialModifierKind) : nullptr;
}
} // namespace Game
