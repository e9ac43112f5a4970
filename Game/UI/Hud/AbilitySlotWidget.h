#pragma once
// AbilitySlotWidget: one ability slot of the HUD: its pressed look, which
// follows the input, and the icon of the leveled upgrade the slot holds,
// spawned from the prefab registered for the upgrade's id under the
// slot's icon parent.
//
//   slot->SetPressed(true);                    // refreshes only on a change
//   slot->ShowUpgrade(NewString("blink"), 2);  // the old icon goes first

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
// One registered icon: the prefab shown for an upgrade id.
class SlotUpgradeIcon : public System::Object
{
    VORPEX_CLASS(SlotUpgradeIcon, System::Object)
public:
    System::String* upgradeId;
    NuvraEngine::GameObject* prefab;
};

class AbilitySlotWidget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AbilitySlotWidget, NuvraEngine::ScriptBehaviour)
public:
    using IconList = System::Collections::Generic::List<SlotUpgradeIcon*>;

    void ManagedConstructor() override;

    // Stores a changed value and refreshes; the same value does nothing.
    void SetPressed(bool value);
    bool get_Pressed() { return pressed; }
    // The pressed look shown while pressed.
    void Refresh();
    // Destroys the shown icon, then spawns the icon of the id (of
    // specialIconId while the player's special state holds) at the icon
    // parent; an id without an icon leaves the slot empty.
    void ShowUpgrade(System::String* upgradeId, int32_t level);
    NuvraEngine::GameObject* get_ShownIcon() { return shownIcon; }

    // Serialized, in this order.
    NuvraEngine::GameObject* pressedLook;
    NuvraEngine::Transform* iconParent;
    IconList* icons;
    System::String* specialIconId;

    // Run time.
    bool pressed;
    NuvraEngine::GameObject* shownIcon;

private:
    NuvraEngine::GameObject* IconPrefabFor(System::String* upgradeId);
};
} // namespace Game
