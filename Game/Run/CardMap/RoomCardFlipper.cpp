/*
 * Runs a card's flip as two animator bools mirrored in two flags: StartFlip raises the flip bool,
 * and the animation's event later leads to FinishFlip, which clears it and records the card as
 * face-up.
 */
#include "Game/Run/CardMap/RoomCardFlipper.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
void CardFlipper::StartFlip()
{
    NuvraEngine::Obj<NuvraEngine::Animator>(Animator)->SetBool(Nuvra::Vorpex::NewString(kFlipParameter), true);
    IsFlipping = true;
}

void CardFlipper::FinishFlip()
{
    NuvraEngine::Obj<NuvraEngine::Animator> animator(Animator);
    animator->SetBool(Nuvra::Vorpex::NewString(kFlipParameter), false);
    IsFlipping = false;
    animator->SetBool(Nuvra::Vorpex::NewString(kFaceUpParameter), true);
    IsFaceUp = true;
}

void CardFlipper::OnFlipEvent()
{
    // An event that arrives before any flip is ignored; on a card already face-up, finishing again
    // just sets the same values.
    if (IsFlipping || IsFaceUp)
        FinishFlip();
}
} // namespace Game
