#pragma once
// OfferPrompt: the prompt an offer view attaches under its buy button. An
// owned offer's prompt is placed at once and stays; a bought offer's is
// animated in over `showSeconds` (unscaled) and then tells its receiver
// by message name that the reward was shown.
//
//   prompt->Setup(prefab, buyButton, toggle, true, station->get_gameObject(), NewString("MarkRewardShown"));

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class OfferPrompt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OfferPrompt, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Setup(NuvraEngine::GameObject* prefab, NuvraEngine::Component* button, NuvraEngine::Component* toggle,
               bool animated, NuvraEngine::GameObject* receiver, System::String* message);
    Nuvra::Vorpex::ManagedEnumerator ShowRoutine();

    // Serialized.
    float showSeconds;
    // Run time.
    NuvraEngine::GameObject* source;
    NuvraEngine::Component* button;
    NuvraEngine::Component* toggle;
    NuvraEngine::GameObject* receiver;
    System::String* message;
    bool shown;
};
} // namespace Game
