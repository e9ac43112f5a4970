#pragma once
// RewardTable: what a room card of the run map holds. Each card kind has a
// price and a weighted list of rewards; the room card panel draws one of
// them inside the room's seeded section, so a card shows the same reward
// each time it is opened, and the player pays the price in the run's coins
// (resource kind 3) to take it.
//
//   const RoomSeededSection section(room);
//   RewardRecord* reward = RewardTable::PickRandom(cardKind);   // null: nothing
//   const int32_t price = RewardTable::GetPrice(cardKind);      // 0: a free card

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
// One reward: its kind (0 coins, 1 keys, 2 hearts, 3 power, 4 gems,
// 5 an upgrade) and the amount of a resource reward.
class RewardRecord : public System::Object
{
    VORPEX_CLASS(RewardRecord, System::Object)
public:
    static RewardRecord* New(int32_t kind, int32_t amount);

    int32_t kind;
    int32_t amount;
};

class RewardTable
{
public:
    static constexpr int32_t kCardKindCount = 12;
    static constexpr int32_t kRewardKindCount = 6;
    static constexpr int32_t kUpgradeReward = 5;
    // The resource a priced card is paid in: the run's coins, which the
    // shop also takes (the gems kept across runs have no live counter here).
    static constexpr int32_t kPriceResource = 3;

    // The fixed names of the card kinds and reward kinds ("Unknown" outside).
    static const char* CardKindName(int32_t cardKind);
    static const char* RewardKindName(int32_t rewardKind);

    // 0 for a free card and for a kind outside the table.
    static int32_t GetPrice(int32_t cardKind);
    // A weighted draw from the kind's list with the engine's generator; null
    // for a kind that holds nothing.
    static RewardRecord* PickRandom(int32_t cardKind);
    // The entry at a position of all rewards in table order (null outside).
    static RewardRecord* GetByIndex(int32_t index);
    static int32_t get_RewardCount();

    // The upgrade a card revealed last, and the two upgrade levels a card
    // reward draws from (the first in scene variant 1, the second otherwise).
    static int32_t get_LastUpgradeId() { return s_LastUpgradeId; }
    static void set_LastUpgradeId(int32_t id) { s_LastUpgradeId = id; }
    static int32_t UpgradeLevelFor(int32_t sceneVariant) { return sceneVariant == 1 ? kFirstLevel : kSecondLevel; }
    static constexpr int32_t kFirstLevel = 1;
    static constexpr int32_t kSecondLevel = 2;

private:
    static inline int32_t s_LastUpgradeId = 0;
};
} // namespace Game
