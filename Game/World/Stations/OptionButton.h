#pragma once
// OptionButton: one choice on an interaction station's panel. Its index
// (0..3) is its place among the station's options; pressing it (a click)
// calls the overridable Press, which the base leaves empty. Subclasses
// (the stands of a shop) decide what affordable means and what a press
// buys; Flash is the refusal feedback they start on a press they refuse.
//
//   button->SetStation(station);  button->set_Index(1);

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class InteractionStation;

class OptionButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kFlashPhaseSeconds = 0.1f;

    void ManagedConstructor() override;
    virtual void Start();
    virtual void Press(bool /*fromController*/) {}
    virtual void OnEnable();
    virtual bool CanAfford() { return true; }
    virtual void Refresh() {}
    // The toolkit's click message.
    void OnClick();
    // The prompt of the option's index; null for an index outside 0..3.
    NuvraEngine::GameObject* GetPromptObject();
    // The prompt turns red and back to white over two phases of 0.1 s of
    // unscaled time.
    Nuvra::Vorpex::ManagedEnumerator Flash();

    void SetStation(InteractionStation* value) { station = value; }
    int32_t get_Index() { return index; }
    void set_Index(int32_t value) { index = value; }

    InteractionStation* station;
    NuvraEngine::Color colourA;
    NuvraEngine::Color colourB;
    NuvraEngine::GameObject* prompt0;
    NuvraEngine::GameObject* prompt1;
    NuvraEngine::GameObject* prompt2;
    NuvraEngine::GameObject* prompt3;
    bool started;
    int32_t index;
};
} // namespace Game
