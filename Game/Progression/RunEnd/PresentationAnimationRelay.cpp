/*
 * Offers methods without arguments that act on one animator, one object and the audio manager.
 * They keep no state of their own and need no order, and a missing animator or object turns the
 * call into nothing.
 */
#include "Game/Progression/RunEnd/PresentationAnimationRelay.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void PresentationAnimationRelay::ShowObject()
{
    if (Obj<NuvraEngine::GameObject>(target))
        target->SetActive(true);
}

void PresentationAnimationRelay::HideObject()
{
    if (Obj<NuvraEngine::GameObject>(target))
        target->SetActive(false);
}

void PresentationAnimationRelay::FreezeOnState()
{
    if (!Obj<NuvraEngine::Animator>(animator))
        return;
    animator->PlayByName(NewString(kFrozenState));
    // Speed 0 holds the animator in the state requested above; no method here raises the speed
    // again.
    animator->set_speed(0.0f);
}

// The flag is only ever set to true here, so repeated calls add nothing and clearing it is left to
// others.
void PresentationAnimationRelay::SetFlag()
{
    if (Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(NewString(kFlagParameter), true);
}

void PresentationAnimationRelay::PlaySound()
{
    GameAudioManager::PlaySound(NewString(kSound));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PresentationAnimationRelay, "Game", "PresentationAnimationRelay",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(ShowObject)
    VORPEX_METHOD(HideObject)
    VORPEX_METHOD(FreezeOnState)
    VORPEX_METHOD(SetFlag)
    VORPEX_METHOD(PlaySound)
VORPEX_END_CLASS()
