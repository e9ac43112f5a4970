#pragma once
// ItemSource: the record that grants an item (a goal reward, an unlock
// entry). The item pool copies its first statistic's key and its amount
// onto the item it marks used.
//
//   int32_t amount = source->GetAmount();   // fixed amount, else the first statistic's target

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class StatReference;

class ItemSource : public System::Object
{
    VORPEX_CLASS(ItemSource, System::Object)
public:
    using StatList = System::Collections::Generic::List<StatReference*>;

    void ManagedConstructor() override;
    // |fixedAmount| with useFixedAmount; else |target| of the first
    // statistic; else an error naming the record, and 0.
    int32_t GetAmount();
    StatList* get_Stats() { return stats; }

    // Serialized, in this order.
    System::String* id;
    bool useFixedAmount;
    int32_t fixedAmount;
    StatList* stats;
};
} // namespace Game
