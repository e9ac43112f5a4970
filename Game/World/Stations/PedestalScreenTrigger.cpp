/*
 * Turns a press into a single restock of the target shop. Press and Interact share one path,
 * guarded by the active flag, which Finish clears and Refresh turns into the object's visibility.
 */
#include "Game/World/Stations/PedestalScreenTrigger.h"

#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Screens/World/ShopStock.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void PedestalScreenTrigger::ManagedConstructor()
{
    // Refresh hides the object whenever active is false, so the flag has to be true before the
    // first one.
    active = true;
    OptionButton::ManagedConstructor();
}

void PedestalScreenTrigger::Press(bool /*fromController*/) { Interact(); }

void PedestalScreenTrigger::Interact()
{
    if (!active || !CanAfford())
        return;
    // A target of another type gives null. Returning here leaves active true, so the device stays
    // visible and can be pressed again.
    auto* shop = dynamic_cast<ShopStock*>(target);
    if (!Obj<ShopStock>(shop))
        return;
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kInteractSound));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Shop: the restock device restocks the shop"));
    // The restock runs on the shop: it destroys the panel this device
    // stands on.
    shop->StartCoroutine(shop->RestockRoutine(0));
    Finish();
}

void PedestalScreenTrigger::Finish()
{
    // Must precede Complete, which calls Refresh: that is where the cleared flag hides the object.
    active = false;
    Complete();
}

void PedestalScreenTrigger::Refresh()
{
    OptionButton::Refresh();
    if (Obj<NuvraEngine::GameObject>(touchMarker))
    {
        InputController* input = InputController::get_Instance();
        touchMarker->SetActive(Obj<InputController>(input) && input->pointerMode);
    }
    // The comparison also ends the recursion: activating the object can run OnEnable, which
    // refreshes again and then finds both values equal.
    if (get_gameObject()->get_activeSelf() != active)
        get_gameObject()->SetActive(active);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PedestalScreenTrigger, "Game", "PedestalScreenTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(active, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(touchMarker, kFieldPublic)
    VORPEX_METHOD(Press)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(Interact)
    VORPEX_METHOD(Finish)
VORPEX_END_CLASS()
