#pragma once
// RandomSlotTable: the turn table an enemy hands its behaviours. A
// behaviour adds a slot of its weight under the group's key, keeps the
// start it is given and runs while start <= GetRoll(key) < start + weight;
// when it ends it calls StartRest, which also draws the next turn. A chance
// key answers a roll out of 100 for a plain percentage test.
//
//   RandomSlotTable* turns = RandomSlotTable::New();
//   float start = turns->AddSlot(key, 2.0f);
//   float roll = turns->GetRoll(key);
//   if (start <= roll && roll < start + 2.0f) ...   // this behaviour's turn
//   turns->StartRest(key, 1.5f);

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/World/Random/RandomSlot.h"

#include <cstdint>

namespace Game
{
class RandomSlotTable : public System::Object
{
    VORPEX_CLASS(RandomSlotTable, System::Object)
public:
    using SlotMap = OrderedMap<System::String*, RandomSlot*>;

    void ManagedConstructor() override;
    static RandomSlotTable* New();

    // 0 for a new key; else the key's previous total.
    float AddSlot(System::String* key, float width);
    // A new key only: a slot whose roll is already the value.
    void Register(System::String* key, float value);
    // A key not in the table logs an error and answers 0.
    float GetRoll(System::String* key);
    void StartRest(System::String* key, float seconds);
    void SetRoll(System::String* key, float value);
    // A fresh key over 0..100 whose test passes while GetRoll(key) <= percent.
    System::String* CreateChanceKey(float percent);
    int32_t NextId();

    SlotMap* slots;
    int32_t nextId;

private:
    RandomSlot* Find(System::String* key);
};
} // namespace Game
