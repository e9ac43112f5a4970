#include "Tests/Game/World/Rooms/RoomSetupTable.h"

#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

struct Context
{
    RoomEncounter* m_Encounter;
    RoomData* m_Data;
    // The record's modifier flag.
    bool m_Modified;
    const RoomSetupValues& m_Values;
};

void Item(const Context& c, int32_t item)
{
    if (c.m_Modified)
        RoomEncounter::SpawnItemWithBonusDrop(c.m_Values.m_BonusItem);
    else
        RoomEncounter::SpawnItemAtDropPoint(item);
}

void DropOrRing(const Context& c, int32_t kind)
{
    if (c.m_Modified)
        RoomEncounter::SpawnDropRing(kind, c.m_Values.m_RingCount, false);
    else
        RoomEncounter::SpawnDropAtDropPoint(kind, false);
}

struct KindSetup
{
    int32_t m_Kind;
    // Whether the room completes on its own, two seconds after set-up.
    bool m_CompletesByItself;
    // Whether the record remembers that its contents were spawned.
    bool m_MarksSpawned;
    void (*m_Spawn)(const Context&);
};

const KindSetup kKinds[] = {
    {0, true, false, [](const Context&) { RoomEncounter::SpawnPrefabAtDropPoint(NewString(kRoomPropResource)); }},
    {1, false, false, [](const Context&) { RoomEncounter::SpawnPrefabAtMarkers(NewString(kRoomMarkerPropResource)); }},
    {2, false, false, [](const Context&) { RoomEncounter::SpawnPrefabAtMarkers(NewString(kRoomMarkerPropResource)); }},
    {3, true, true, [](const Context& c) { Item(c, 0); }},
    {4, true, true, [](const Context& c) { Item(c, 1); }},
    {5, true, true, [](const Context& c) { Item(c, 2); }},
    {6, false, false, [](const Context&) { RoomEncounter::SpawnPrefabAtDropPoint(NewString(kRoomPropResource)); }},
    {7, false, false, [](const Context&) { RoomEncounter::SpawnPrefabAtDropPoint(NewString(kRoomPortalResource)); }},
    {8, true, true, [](const Context& c) { DropOrRing(c, 19); }},
    {9, true, true,
     [](const Context& c) {
         if (c.m_Modified && c.m_Data->Category == 3)
             RoomEncounter::SpawnDropRing(5, c.m_Values.m_RingCount, false);
         else if (!c.m_Modified)
             RoomEncounter::SpawnDropAtDropPoint(5, false);
         else
             RoomEncounter::SpawnDropAmount(5, c.m_Values.m_DropAmount, false);
     }},
    {10, true, true, [](const Context& c) { DropOrRing(c, 10); }},
    {11, true, true, [](const Context&) { RoomEncounter::SpawnDropAtDropPoint(15, false); }},
    {12, true, true,
     [](const Context& c) {
         const int32_t n = c.m_Modified ? 2 * c.m_Values.m_TripleCount : 2;
         for (int32_t i = 0; i < n; ++i)
             for (int32_t kind : {0, 2, 1})
                 RoomEncounter::SpawnDropAtDropPoint(kind, true);
     }},
    {13, true, true,
     [](const Context& c) {
         if (c.m_Modified)
             RoomEncounter::SpawnRewardDrops(c.m_Values.m_RewardBundles, c.m_Values.m_RewardMultiplier);
         else
             RoomEncounter::SpawnRewardDrops(0, 1);
     }},
    {14, false, true,
     [](const Context& c) {
         SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
         c.m_Encounter->SpawnEnemyGroup(LevelDatabase::get_Instance()->GetPrefab(schedule->GetEnemyGroupName()));
         c.m_Encounter->waitingForClear = true;
     }},
    {15, true, true, [](const Context&) {}},
    {16, true, true,
     [](const Context& c) {
         if (c.m_Modified)
             RoomEncounter::SpawnItemWithBonusDrop(c.m_Values.m_BonusItem);
         else
             RoomEncounter::SpawnDropAtDropPoint(c.m_Data->KindVariant, false);
     }},
};
} // namespace

void SetUpEncounter(RoomEncounter* encounter, Room* room, const RoomSetupValues& values)
{
    encounter->StartCoroutine(encounter->WatchContentsRoutine());
    RoomData* data = room->get_Data();
    encounter->set_OwnerRoom(room);
    encounter->set_RoomNumber(room->get_RoomIndex());
    encounter->set_RoomKind(data->Kind);
    if (data->RewardGiven)
    {
        encounter->StartCoroutine(encounter->CompleteRoomRoutine(false));
        return;
    }
    const Context context{encounter, data, data->CardFlag, values};
    data->BeginSeededRandom();
    const KindSetup* setup = nullptr;
    for (const KindSetup& kind : kKinds)
        if (kind.m_Kind == data->Kind)
            setup = &kind;
    if (setup == nullptr)
    {
        NuvraEngine::Debug::Log(NewString(("Room set-up: no contents for kind " + std::to_string(data->Kind)).c_str()));
    }
    else
    {
        if (setup->m_CompletesByItself)
            encounter->StartCoroutine(encounter->CompleteRoomRoutine(false));
        setup->m_Spawn(context);
        if (setup->m_MarksSpawned)
            data->RewardGiven = true;
    }
    data->EndSeededRandom();
}
} // namespace Game::Testing
