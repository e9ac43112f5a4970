#pragma once
// HudLeveledUpgradeDisplay: the HUD's view of the slot table's current
// leveled upgrade, drawn as the icon of its ability slot. The slot table
// refreshes it when an override of the current upgrade ends, so the slot
// shows the upgrade that is current again.
//
//   display->Refresh();

#include "ScriptingAPI/Component.h"

namespace Game
{
class AbilitySlotWidget;

class HudLeveledUpgradeDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudLeveledUpgradeDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The slot shows the current entry's icon at its level; without a
    // current entry (or a slot table) the slot is emptied.
    void Refresh();

    AbilitySlotWidget* slot;
};
} // namespace Game
