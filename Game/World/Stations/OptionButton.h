#pragma once
// OptionButton: one choice on an interaction station's panel. Its index
// (0..3) picks the controller button that selects it and the button prompt
// it shows; without a controller it is pressed by a click. Either way the
// overridable Press runs, which the base leaves empty. Subclasses (the
// stands of a shop) decide what affordable means and what a press buys;
// Flash is the refusal feedback they start on a press they refuse.
//
//   button->SetStation(station);  button->set_Index(1);
//
// An index outside 0..3 reads no controller button and shows no prompt;
// a click still presses it.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class Behaviour;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class InteractionStation;

class OptionButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kFlashPhaseSeconds = 0.1f;
    // The frame sprite the base refresh sets.
    static constexpr const char* kFrameSprite = "OptionFrame";
    // The input kit's actions of indexes 0..3.
    static constexpr const char* kOptionActions[4] = {"Option0", "Option1", "Option2", "Option3"};

    void ManagedConstructor() override;
    virtual void Start();
    virtual void Update();
    virtual void Press(bool /*fromController*/) {}
    virtual void OnEnable();
    virtual bool CanAfford() { return true; }
    virtual void Refresh();
    // The option has done its work: its look follows at once.
    virtual void Complete() { Refresh(); }
    // Presses the option when its controller button went down this frame.
    void ReadControllerButton();
    // The toolkit's click message; ignored in controller mode.
    void OnClick();
    // The input controller's controller mode (a gamepad drives the game).
    static bool InControllerMode();
    // The prompt of the option's index; null for an index outside 0..3.
    NuvraEngine::GameObject* GetPromptObject();
    // The prompt turns red and back to white over two phases of 0.1 s of
    // unscaled time.
    Nuvra::Vorpex::ManagedEnumerator Flash();

    void SetStation(InteractionStation* value) { station = value; }
    int32_t get_Index() { return index; }
    void set_Index(int32_t value) { index = value; }

    InteractionStation* station;
    Kite::KiteSprite* frameSprite;
    NuvraEngine::Color colourA;
    NuvraEngine::Color colourB;
    NuvraEngine::GameObject* prompt0;
    NuvraEngine::GameObject* prompt1;
    NuvraEngine::GameObject* prompt2;
    NuvraEngine::GameObject* prompt3;
    NuvraEngine::GameObject* controllerFrame;
    NuvraEngine::Behaviour* clickTarget;
    bool started;
    int32_t index;
};
} // namespace Game
