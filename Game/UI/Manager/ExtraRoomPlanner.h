#pragma once
// ExtraRoomPlanner: the per-run plan of the two extra rooms a floor may
// hold (room A: category 8, kind 15; room B: category 6, kind 6). The
// floor generator counts them into the floor's rooms and makes them out of
// taken records. A run's start draws the plan (Schedule): how many floors
// get room A and which, from the level database's two extra-room tables;
// room B's floors are the content's own entries. One live instance, set
// when it wakes.
//
//   ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
//   planner->Schedule();                                  // at a run's start
//   int32_t extra = planner->CountExtraRooms(level);      // 0, 1 or 2
//   if (planner->HasExtraRoomA(level)) planner->MakeExtraRoomA(room);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RoomData;
class ShopRarityRow;
class ShopStockDefinition;

// One floor's room-B entry: whether the floor holds room B, and the least
// upgrade level a random upgrade code of the floor's room contents gets
// (the second on the hard difficulty).
class ExtraFloorEntry : public System::Object
{
    VORPEX_CLASS(ExtraFloorEntry, System::Object)
public:
    bool hasExtra;
    int32_t upgradeLevel;
    int32_t upgradeLevelHard;
};

class ExtraRoomPlanner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRoomPlanner, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kLevelCount = 6;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static ExtraRoomPlanner* get_Instance() { return Instance; }

    // The run's plan: room A's count and floors drawn, then room B's
    // entries counted. Nothing on difficulty 0, while the planner is off or
    // the room's switch is off. Draws come from the shared generator.
    void Schedule();
    void ScheduleExtraA();
    void CountExtraB();
    // Rooms A planned plus entries with room B.
    int32_t TotalExtras() { return extraACount + extraBCount; }

    // False while the planner is off or the room's switch is off; true with
    // the room's every-level switch; else the level's flag (1..6). Room B
    // reads the level's entry: a list shorter than the level raises the
    // managed ArgumentOutOfRangeException (content that lost an entry).
    bool HasExtraRoomA(int32_t level);
    bool HasExtraRoomB(int32_t level);
    // How many of the two the level holds.
    int32_t CountExtraRooms(int32_t level);
    // While on: CardStateE, category 8, kind 15 (with the optional line).
    void MakeExtraRoomA(RoomData* room);
    // While on: KindFlag, category 6, kind 6.
    void MakeExtraRoomB(RoomData* room);

    // Serialized, in this order.
    bool plannerEnabled;
    bool logRooms;
    bool roomAEnabled;
    bool everyLevelA;
    System::ArrayOf<bool>* levelsA;
    bool roomBEnabled;
    bool everyLevelB;
    System::Collections::Generic::List<ExtraFloorEntry*>* levelsB;
    // The health shop's settings: what it puts up (a kind and base price per
    // entry) and the rarity of its upgrades per level 1..6.
    System::Collections::Generic::List<ShopStockDefinition*>* shopStock;
    System::Collections::Generic::List<ShopRarityRow*>* shopRarities;
    // The run's plan: floors with room A, entries with room B.
    int32_t extraACount;
    int32_t extraBCount;

    static inline ExtraRoomPlanner* Instance = nullptr;
};
} // namespace Game
