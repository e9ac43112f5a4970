/*
 * Shows a target object by playing a tween forward and hides it by playing the same tween
 * backward. Hiding takes two calls: Show(false) starts the reverse tween and sets pendingHide, and
 * OnTweenFinished then deactivates the target.
 */
#include "Game/UI/Panels/Popups/OverlayToggle.h"

#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void OverlayToggle::Show(bool show)
{
    if (!Live(target))
        return;
    if (show)
    {
        target->SetActive(true);
        // Forward once so the tween's direction is forward, then from its
        // beginning: a show during a hide starts over.
        if (Live(tween))
        {
            tween->PlayForward();
            tween->ResetToBeginning();
            tween->PlayForward();
        }
        return;
    }
    // The hierarchy state is tested, so a target under an inactive parent counts as hidden and no
    // hide is left pending.
    if (!target->get_activeInHierarchy())
        return;
    pendingHide = true;
    if (Live(tween))
    {
        tween->PlayReverse();
        tween->ResetToBeginning();
        tween->PlayReverse();
    }
}

void OverlayToggle::OnTweenFinished()
{
    if (!pendingHide)
        return;
    // Cleared first, so a repeated notification deactivates nothing.
    pendingHide = false;
    if (Live(target))
        target->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OverlayToggle, "Game", "OverlayToggle", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(tween, kFieldPublic)
    VORPEX_FIELD(pendingHide, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(OnTweenFinished)
VORPEX_END_CLASS()
