/*
 * Drives two independent parts of a slot: SetPressed passes the pressed flag through Refresh to
 * pressedLook, and ShowUpgrade swaps the spawned icon. ShowUpgrade gets its prefab from
 * IconPrefabFor, which searches the icons list by id text, and keeps the copy in shownIcon so that
 * the next call can destroy it. The special state is read only during that search, so a change of
 * state shows at the next ShowUpgrade call.
 */
#include "Game/UI/Hud/AbilitySlotWidget.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// The player's special state swaps every slot to one fixed icon.
bool SpecialStateOn()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // A missing manager or collection counts as the state being off, so the slot uses the id it
    // was given.
    return manager != nullptr && manager->kind2Upgrades != nullptr && manager->kind2Upgrades->get_RunFlagB();
}
} // namespace

void AbilitySlotWidget::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    icons = Nuvra::Vorpex::New<IconList>();
}

void AbilitySlotWidget::SetPressed(bool value)
{
    if (value == pressed)
        return;
    pressed = value;
    Refresh();
}

void AbilitySlotWidget::Refresh()
{
    if (Object::op_Implicit(pressedLook))
        pressedLook->SetActive(pressed);
}

GameObject* AbilitySlotWidget::IconPrefabFor(System::String* upgradeId)
{
    System::String* wanted = SpecialStateOn() ? specialIconId : upgradeId;
    if (icons == nullptr)
        return nullptr;
    for (int32_t index = 0; index < icons->GetCount(); ++index)
    {
        SlotUpgradeIcon* icon = (*icons)[index];
        // The first match wins, even if its prefab is null; a later entry with the same id is not
        // reached.
        if (icon != nullptr && TextEquals(icon->upgradeId, wanted))
            return icon->prefab;
    }
    return nullptr;
}

void AbilitySlotWidget::ShowUpgrade(System::String* upgradeId, int32_t level)
{
    (void)level; // the slot's icon is the same at every level
    if (Object::op_Implicit(shownIcon))
        Object::Destroy(shownIcon);
    // Cleared before the early return below, so get_ShownIcon gives null and not the destroyed
    // icon when nothing new is spawned.
    shownIcon = nullptr;
    GameObject* prefab = IconPrefabFor(upgradeId);
    if (!Object::op_Implicit(prefab) || !Object::op_Implicit(iconParent))
        return;
    Object* copy = Object::Instantiate(prefab, iconParent->get_position(), iconParent->get_rotation());
    shownIcon = dynamic_cast<GameObject*>(copy);
    if (shownIcon != nullptr)
        shownIcon->get_transform()->set_parent(iconParent);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SlotUpgradeIcon, "Game", "SlotUpgradeIcon", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(upgradeId, kFieldPublic)
    VORPEX_FIELD(prefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AbilitySlotWidget, "Game", "AbilitySlotWidget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pressedLook, kFieldPublic)
    VORPEX_FIELD(iconParent, kFieldPublic)
    VORPEX_FIELD(icons, kFieldPublic)
    VORPEX_FIELD(specialIconId, kFieldPublic)
    VORPEX_FIELD(pressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownIcon, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetPressed)
    VORPEX_METHOD(get_Pressed)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(ShowUpgrade)
    VORPEX_METHOD(get_ShownIcon)
VORPEX_END_CLASS()
