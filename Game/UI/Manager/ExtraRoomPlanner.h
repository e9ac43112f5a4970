#pragma once
// ExtraRoomPlanner: the per-run plan of the two extra rooms a floor may
// hold (room A: category 8, kind 15; room B: category 6, kind 6). The
// floor generator counts them into the floor's rooms and makes them out of
// taken records. Only what the generator asks is here so far. One live
// instance, set when it wakes.
//
//   ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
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

class ExtraRoomPlanner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRoomPlanner, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kLevelCount = 6;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static ExtraRoomPlanner* get_Instance() { return Instance; }

    // False while the planner is off or the room's switch is off; true with
    // the room's every-level switch; else the level's flag (1..6).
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
    System::ArrayOf<bool>* levelsB;
    // The health shop's settings: what it puts up (a kind and base price per
    // entry) and the rarity of its upgrades per level 1..6.
    System::Collections::Generic::List<ShopStockDefinition*>* shopStock;
    System::Collections::Generic::List<ShopRarityRow*>* shopRarities;

    static inline ExtraRoomPlanner* Instance = nullptr;
};
} // namespace Game
