#pragma once
// The player's upgrade slot table and upgrade collection as the game core
// reaches them: the copy of the stored debug option that the flow
// controller hands both when it applies the stored settings (strict aiming
// of abilities and dashes reads it). The upgrade systems grow these
// classes.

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
// One entry of the slot table as progress statistics read it: its id and
// its level (1-3).
class LeveledUpgrade : public System::Object
{
    VORPEX_CLASS(LeveledUpgrade, System::Object)
public:
    System::String* id;
    int32_t level;
};

class UpgradeSlotTable : public System::Object
{
    VORPEX_CLASS(UpgradeSlotTable, System::Object)
public:
    using EntryList = System::Collections::Generic::List<LeveledUpgrade*>;
    // A new list of the table's entries in slot order.
    EntryList* GetAll();
    LeveledUpgrade* get_Current() { return current; }

    bool debugOption;
    EntryList* entries;
    LeveledUpgrade* current;
};

class UpgradeCollection : public System::Object
{
    VORPEX_CLASS(UpgradeCollection, System::Object)
public:
    bool debugOption;
};
} // namespace Game
