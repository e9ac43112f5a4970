#pragma once
// UpgradeSlotWidget: one slot of an upgrade screen. Its slot definition
// names the pool key the slot shows and holds the upgrade id bound to it;
// Refresh draws the slot again (with its reveal when asked). This is the
// least the widget group needs: the slot's drawing is its screen's.
//
//   widget->slot->poolKey = 3;
//   widget->Refresh(false);

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class UpgradeSlotDefinition : public System::Object
{
    VORPEX_CLASS(UpgradeSlotDefinition, System::Object)
public:
    int32_t poolKey;
    System::String* upgradeId;
};

class UpgradeSlotWidget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UpgradeSlotWidget, NuvraEngine::ScriptBehaviour)
public:
    virtual void Refresh(bool reveal);

    // Serialized.
    UpgradeSlotDefinition* slot;
    // Run time: the refreshes so far and whether the last one revealed.
    int32_t refreshCount;
    bool revealed;
};
} // namespace Game
