#pragma once
// ItemDefinition: one drawable item of the item pool, a data asset with
// its category (a character kind), its id and the cut-scene it plays. The
// run-time fields remember what unlocked it once the pool marks it used.
//
//   item->category = 2;                  // drawn by ItemPool::PickRandom(2)
//   item->get_Source();                  // null until marked used with a source

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ItemSource;
class AchievementGoal;

class ItemDefinition : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(ItemDefinition, NuvraEngine::ScriptableObject)
public:
    void ManagedConstructor() override;

    System::String* get_StatKey() { return statKey; }
    void set_StatKey(System::String* value) { statKey = value; }
    int32_t get_Amount() { return amount; }
    void set_Amount(int32_t value) { amount = value; }
    ItemSource* get_Source() { return source; }
    void set_Source(ItemSource* value) { source = value; }

    // Serialized, in this order.
    int32_t category;
    System::String* id;
    int32_t cutsceneIndex;
    // A header entry names the list (the character's own video), no cell.
    bool isHeader;
    bool markWatched;
    // The achievement that unlocks the item in the character menu; none: no progress.
    AchievementGoal* achievement;

    // Run time: the record that unlocked the item, its first statistic's
    // key and its amount.
    System::String* statKey;
    int32_t amount;
    ItemSource* source;
};
} // namespace Game
