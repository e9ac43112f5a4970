/*
 * Finds the boss panel's component and switches its title on or off. Open gets the panel object
 * first and then searches it for the component; the setter works on that component.
 */
#include "Game/World/Display/BossPanel.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
BossPanel* BossPanel::Open()
{
    NuvraEngine::GameObject* panel = GetUiServices().GetOrCreatePanelObject(Nuvra::Vorpex::NewString(Names::kBossPanel));
    if (!NuvraEngine::Object::op_Implicit(panel))
        return nullptr;
    // The true includes inactive children in the search, so a component on a hidden child is found
    // too.
    BossPanel* component = panel->GetComponentInChildren<BossPanel>(true);
    return NuvraEngine::Object::op_Implicit(component) ? component : nullptr;
}

void BossPanel::set_BossShown(bool value)
{
    // The flag is stored before the title is tested, so get_BossShown follows the last call even
    // on a panel without a title.
    bossShown = value;
    if (NuvraEngine::Object::op_Implicit(title))
        title->get_gameObject()->SetActive(value);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(value ? "Boss panel: shown" : "Boss panel: hidden"));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BossPanel, "Game", "BossPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(title, kFieldPublic)
    VORPEX_FIELD(bossShown, kFieldPublic)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(get_BossShown)
    VORPEX_METHOD(set_BossShown)
VORPEX_END_CLASS()
