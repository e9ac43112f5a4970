#pragma once
// PedestalScreenTrigger: a one-shot option that sets off its target's own
// routine: on a shop's stock station (its target) it is the restock device,
// standing on the station's panel. Pressed (its button or a click) it asks
// its check, plays the interaction sound, starts the shop's restock on the
// shop (so the restock outlives the device) and is done: it hides and stays
// hidden. Its touch marker shows while the input controller is in pointer
// mode.
//
//   trigger->target = stock;   trigger->Interact();
//
// A target that is not a live shop station does nothing.

#include "Game/World/Stations/OptionButton.h"

namespace NuvraEngine
{
class Component;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class PedestalScreenTrigger : public OptionButton
{
    VORPEX_CLASS(PedestalScreenTrigger, OptionButton)
public:
    // The game audio manager's interaction sound.
    static constexpr const char* kInteractSound = "UiConfirm";

    void ManagedConstructor() override;
    void Press(bool fromController) override;
    void Refresh() override;
    void Interact();
    void Finish();
    bool get_Active() { return active; }

    NuvraEngine::Component* target;
    bool active;
    NuvraEngine::GameObject* touchMarker;
};
} // namespace Game
