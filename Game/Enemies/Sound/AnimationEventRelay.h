#pragma once
// Forwards three animation events of an animated child to another
// component's game object, each as its own message that must be received.
// Without a target the call raises the managed null-reference error.

#include "ScriptingAPI/Component.h"

namespace Game
{
class AnimationEventRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnimationEventRelay, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFirstMessage = "OnAnimationEventFirst";
    // The second and third are the ones the player's glow controller
    // relays too.
    static constexpr const char* kSecondMessage = "OnAnimationEventSecond";
    static constexpr const char* kThirdMessage = "OnAnimationEventThird";

    void RelayFirst() { Relay(kFirstMessage); }
    void RelaySecond() { Relay(kSecondMessage); }
    void RelayThird() { Relay(kThirdMessage); }

    NuvraEngine::Component* target;

private:
    void Relay(const char* message);
};
} // namespace Game
