// The encounter's set-up: what a room spawns for its kind, once per record.
// A modified room (the record's flag) takes its counts from the floor event
// planner; the draws run inside the record's seeded section, so a room
// entered again or restored from a save spawns the same contents.

#include "Game/World/Rooms/RoomEncounter.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomSeededSection.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// The planner's counts a modified room reads.
struct ModifiedCounts
{
    int32_t m_BonusItem;
    int32_t m_RingCount;
    int32_t m_DropAmount;
    int32_t m_TripleCount;
    int32_t m_RewardBundles;
    int32_t m_RewardMultiplier;
};

ModifiedCounts ReadCounts(FloorEventPlanner* planner)
{
    return {planner->eventAmountA, planner->eventAmountB, planner->eventAmountC,
            planner->pairCount,    planner->rangeLow,     planner->copiedValue};
}

// Kinds that complete on their own once set up: 15, 16, and those up to 14
// that neither wait for a group nor leave the completion to what they spawn.
bool CompletesByItself(int32_t kind)
{
    if (kind == 15 || kind == 16)
        return true;
    return kind >= 0 && kind <= 14 && kind != 1 && kind != 2 && kind != 6 && kind != 7 && kind != 14;
}

// The kinds whose modified contents depend on the planner's counts.
bool ReadsCounts(int32_t kind)
{
    return (kind >= 3 && kind <= 5) || (kind >= 8 && kind <= 10) || kind == 12 || kind == 13 || kind == 16;
}

bool MarksContentsSpawned(int32_t kind)
{
    return (kind >= 3 && kind <= 5) || (kind >= 8 && kind <= 16);
}

void ItemOrBonus(bool modified, const ModifiedCounts& counts, int32_t item)
{
    if (modified)
        RoomEncounter::SpawnItemWithBonusDrop(counts.m_BonusItem);
    else
        RoomEncounter::SpawnItemAtDropPoint(item);
}

void DropOrRing(bool modified, const ModifiedCounts& counts, int32_t kind)
{
    if (modified)
        RoomEncounter::SpawnDropRing(kind, counts.m_RingCount, false);
    else
        RoomEncounter::SpawnDropAtDropPoint(kind, false);
}
} // namespace

void RoomEncounter::Setup(Room* owner)
{
    StartCoroutine(WatchContentsRoutine());
    RoomData* data = Checked(owner)->get_Data();
    room = owner;
    roomNumber = owner->get_RoomIndex();
    roomKind = Checked(data)->Kind;
    if (data->RewardGiven)
    {
        StartCoroutine(CompleteRoomRoutine(false));
        return;
    }
    const int32_t kind = data->Kind;
    bool modified = data->CardFlag;
    ModifiedCounts counts{};
    FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
    if (modified && NuvraEngine::Obj<FloorEventPlanner>(planner))
        counts = ReadCounts(planner);
    else if (modified && ReadsCounts(kind))
    {
        // Without the planner there are no counts to read: the room gets
        // its plain contents rather than none.
        NuvraEngine::Debug::LogError(NewString("Room encounter: a modified room without a floor event planner"));
        modified = false;
    }
    const RoomSeededSection section(data);
    if (CompletesByItself(kind))
        StartCoroutine(CompleteRoomRoutine(false));
    switch (kind)
    {
    case 0:
    case 6:
        SpawnPrefabAtDropPoint(NewString(kPropResource));
        break;
    case 1:
    case 2:
        SpawnPrefabAtMarkers(NewString(kMarkerPropResource));
        break;
    case 3:
    case 4:
    case 5:
        ItemOrBonus(modified, counts, kind - 3);
        break;
    case 7:
        SpawnPrefabAtDropPoint(NewString(kPortalResource));
        break;
    case 8:
        DropOrRing(modified, counts, 19);
        break;
    case 9:
        if (modified && data->Category == 3)
            SpawnDropRing(5, counts.m_RingCount, false);
        else if (!modified)
            SpawnDropAtDropPoint(5, false);
        else
            SpawnDropAmount(5, counts.m_DropAmount, false);
        break;
    case 10:
        DropOrRing(modified, counts, 10);
        break;
    case 11:
        SpawnDropAtDropPoint(15, false);
        break;
    case 12:
    {
        const int32_t n = modified ? 2 * counts.m_TripleCount : 2;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t dropKind : {0, 2, 1})
                SpawnDropAtDropPoint(dropKind, true);
        break;
    }
    case 13:
        if (modified)
            SpawnRewardDrops(counts.m_RewardBundles, counts.m_RewardMultiplier);
        else
            SpawnRewardDrops(0, 1);
        break;
    case 14:
        SpawnEnemyGroup(Checked(LevelDatabase::get_Instance())
                            ->GetPrefab(Checked(SpecialRoomSchedule::get_Instance())->GetEnemyGroupName()));
        waitingForClear = true;
        break;
    case 15:
        break;
    case 16:
        if (modified)
            SpawnItemWithBonusDrop(counts.m_BonusItem);
        else
            SpawnDropAtDropPoint(data->KindVariant, false);
        break;
    default:
        NuvraEngine::Debug::Log(NewString(("Room set-up: no contents for kind " + std::to_string(kind)).c_str()));
        break;
    }
    if (MarksContentsSpawned(kind))
        data->RewardGiven = true;
}
} // namespace Game
