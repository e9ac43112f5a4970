/*
 * Grows a prompt from nothing to full size and then notifies a receiver. Setup stores the
 * references and picks the path: without animation the prompt counts as shown at once, with it
 * ShowRoutine scales the prompt frame by frame and sets shown at the end. Setup has to run before
 * the run-time fields are read, since the constructor here only sets showSeconds.
 */
#include "Game/UI/Station/OfferPrompt.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void OfferPrompt::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    showSeconds = 0.5f;
}

void OfferPrompt::Setup(NuvraEngine::GameObject* prefab, NuvraEngine::Component* buttonComponent,
                        NuvraEngine::Component* toggleComponent, bool animated, NuvraEngine::GameObject* messageReceiver,
                        System::String* messageName)
{
    source = prefab;
    button = buttonComponent;
    toggle = toggleComponent;
    receiver = messageReceiver;
    message = messageName;
    // Without animation the scale is left alone and no message is sent.
    shown = !animated;
    if (animated)
    {
        // Collapsed before the coroutine starts; z stays 1 because only x and y are animated.
        get_transform()->set_localScale(NuvraEngine::Vector3(0.0f, 0.0f, 1.0f));
        StartCoroutine(ShowRoutine());
    }
}

Nuvra::Vorpex::ManagedEnumerator OfferPrompt::ShowRoutine()
{
    float elapsed = 0.0f;
    while (elapsed < showSeconds)
    {
        // With showSeconds 0.5 and 0.1 elapsed, t is 0.2 and the scale (0.2, 0.2, 1).
        const float t = showSeconds > 0.0f ? elapsed / showSeconds : 1.0f;
        get_transform()->set_localScale(NuvraEngine::Vector3(t, t, 1.0f));
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
    }
    // The loop ends without drawing t = 1, so full size is set here; a showSeconds of 0 comes
    // straight to this line.
    get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    shown = true;
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(receiver) && message != nullptr)
        receiver->SendMessage(message);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OfferPrompt, "Game", "OfferPrompt", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(showSeconds, kFieldPublic)
    VORPEX_FIELD(source, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(button, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(toggle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(receiver, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(message, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
