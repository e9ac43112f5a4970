/*
 * Runs a card through a show and hide cycle in which `closing` decides what may still change. Show
 * only fills in the content, Play activates the root and runs the tween forward, and Hide runs it
 * back but leaves the root active. ResetCard then deactivates the objects, and only after a Hide.
 */
#include "Game/UI/Panels/Results/RewardCard.h"

#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void RewardCard::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    secondIn = 0.3f;
    secondHold = 1.2f;
    secondOut = 0.3f;
    // Stands until Init replaces it; with the defaults and a 0.5 tween, Init gives 0.3 + 1.2 + 0.3
    // + 0.5 = 2.3.
    displayDuration = 2.0f;
}

void RewardCard::Init()
{
    ResetCard();
    const float tween = Obj<Kite::KiteTweener>(showTween) ? showTween->duration : 0.0f;
    displayDuration = secondIn + secondHold + secondOut + tween;
}

void RewardCard::ResetCard()
{
    // A card that is not closing is left alone, so a late reset cannot switch off one that Play
    // has just reopened.
    if (!closing)
        return;
    MenuSupport::SetActiveIfAny(root, false);
    MenuSupport::SetActiveIfAny(secondElement, false);
    closing = false;
}

void RewardCard::ShowSecondElement()
{
    // A call that arrives after Hide must not bring the second element back while the card plays
    // out.
    if (!closing)
        MenuSupport::SetActiveIfAny(secondElement, true);
}

void RewardCard::Show(System::Object* reference, System::String* title, System::String* caption,
                      Kite::KiteAtlas* atlas, System::String* spriteName)
{
    (void)reference;
    if (Obj<UILabel>(captionLabel))
        captionLabel->SetText(caption);
    if (Obj<UILabel>(titleLabel))
        titleLabel->SetText(title);
    if (Obj<Kite::KiteSprite>(icon))
    {
        // A null atlas keeps the icon's current one; the sprite name is set after it, and the
        // sizing comes last because it depends on the sprite.
        if (atlas != nullptr)
            icon->set_Atlas(atlas);
        icon->set_SpriteName(spriteName);
        icon->MakePixelPerfect();
    }
}

void RewardCard::Play()
{
    closing = false;
    MenuSupport::SetActiveIfAny(root, true);
    if (Obj<Kite::KiteTweener>(showTween))
        showTween->PlayForward();
}

void RewardCard::Hide()
{
    closing = true;
    if (Obj<Kite::KiteTweener>(showTween))
        showTween->PlayReverse();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RewardCard, "Game", "RewardCard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(captionLabel, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(showTween, kFieldPublic)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(secondElement, kFieldPublic)
    VORPEX_FIELD(secondIn, kFieldPublic)
    VORPEX_FIELD(secondHold, kFieldPublic)
    VORPEX_FIELD(secondOut, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ShowSecondElement)
    VORPEX_METHOD(ResetCard)
VORPEX_END_CLASS()
