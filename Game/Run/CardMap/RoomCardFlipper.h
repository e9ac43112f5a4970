#pragma once
// CardFlipper: the flip controller of a room card. The flip animation is
// started through an animator bool; the animation calls OnFlipEvent by
// name when the card has turned, which ends the flip and records the face-up
// state. The two parameter names are the animator's data.
//
//   flipper->StartFlip();          // IsFlipping, animation runs
//   flipper->OnFlipEvent();        // from the animation: IsFaceUp

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Animator;
}

namespace Game
{
class CardFlipper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CardFlipper, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kFlipParameter = "Flip";
    static constexpr const char* kFaceUpParameter = "FaceUp";

    void StartFlip();
    void FinishFlip();
    void OnFlipEvent();

    NuvraEngine::Animator* get_Animator() { return Animator; }
    void set_Animator(NuvraEngine::Animator* value) { Animator = value; }
    bool get_IsFlipping() { return IsFlipping; }
    void set_IsFlipping(bool value) { IsFlipping = value; }
    bool get_IsFaceUp() { return IsFaceUp; }
    void set_IsFaceUp(bool value) { IsFaceUp = value; }

    NuvraEngine::Animator* Animator;
    bool IsFlipping;
    bool IsFaceUp;
};
} // namespace Game
