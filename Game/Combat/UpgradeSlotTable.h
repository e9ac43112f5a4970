#pragma once
// The player's upgrade slot table and upgrade collection as the game core
// reaches them: the copy of the stored debug option that the flow
// controller hands both when it applies the stored settings (strict aiming
// of abilities and dashes reads it). The upgrade systems grow these
// classes.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class UpgradeSlotTable : public System::Object
{
    VORPEX_CLASS(UpgradeSlotTable, System::Object)
public:
    bool debugOption;
};

class UpgradeCollection : public System::Object
{
    VORPEX_CLASS(UpgradeCollection, System::Object)
public:
    bool debugOption;
};
} // namespace Game
