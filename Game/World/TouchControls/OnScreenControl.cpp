#include "Game/World/TouchControls/OnScreenControl.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
OnScreenControlServices s_NoTouchControls;
constinit Nuvra::ServiceSlot<OnScreenControlServices> s_TouchControls(s_NoTouchControls);
} // namespace

OnScreenControlServices& GetOnScreenControlServices() { return s_TouchControls.Get(); }
OnScreenControlServices* SetOnScreenControlServices(OnScreenControlServices* services)
{
    return s_TouchControls.Install(services);
}

void OnScreenControl::Hide(bool remember)
{
    if (remember)
        hiddenByRequest = true;
    get_gameObject()->SetActive(false);
}

void OnScreenControl::Disable()
{
    locked = true;
    Hide(false);
}

void OnScreenControl::Enable()
{
    locked = false;
    if (!hiddenByRequest)
        get_gameObject()->SetActive(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OnScreenControl, "Game", "OnScreenControl", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(margin, kFieldPublic)
    VORPEX_FIELD(hiddenByRequest, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(locked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(Disable)
    VORPEX_METHOD(Enable)
VORPEX_END_CLASS()
