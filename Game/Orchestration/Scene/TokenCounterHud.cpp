/*
 * Polls the player's token count and turns it into a label, a show or hide tween and a single card
 * hint. Changes are noted in the pending flags, which Update and ShowCounter use up. Prepare has
 * to run before ArmHint, since it sets hasTokens and its hiding call clears a pending hint.
 */
#include "Game/Orchestration/Scene/TokenCounterHud.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::Obj;

int32_t TokenCounterHud::CarriedTokens()
{
    return Obj<PlayerCharacter>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer())->carriedTokens;
}

bool TokenCounterHud::CardOnShow()
{
    NuvraEngine::GameObject* companion = GetUiServices().FindPanelCompanion(Nuvra::Vorpex::NewString(kCardPanelName));
    // The existence test comes first because the two later tests use the companion.
    return NuvraEngine::Object::op_Implicit(companion) && companion->get_activeInHierarchy() &&
           !GetRunServices().IsCardLocked(companion);
}

void TokenCounterHud::Prepare()
{
    ShowCounter(false);
    refreshPending = true;
    hasTokens = CarriedTokens() > 0;
}

void TokenCounterHud::ArmHint()
{
    if (hasTokens)
        hintPending = true;
}

void TokenCounterHud::Update()
{
    const int32_t count = CarriedTokens();
    // A fall in the count counts as a change too. Going from 2 to 3 writes "x3"; going from 3 to 0
    // writes "x0", and refreshPending then lets the hide through below.
    if (count != lastTokenCount)
    {
        refreshPending = hintPending = true;
        lastTokenCount = count;
        hasTokens = count > 0;
        Obj<UILabel>(tokenLabel)->SetText(Nuvra::Vorpex::NewString((kCountPrefix + std::to_string(count)).c_str()));
    }
    const bool show = hasTokens && CardOnShow();
    // If the card goes while the count stays the same, neither condition holds and the counter is
    // not hidden here; that is left to Hide.
    if (refreshPending || show)
        ShowCounter(show);
    refreshPending = false;
}

void TokenCounterHud::ShowCounter(bool show)
{
    Obj<Kite::KiteTweener>(showTween)->Play(show);
    if (show && hintPending)
        GetRunServices().ShowCurrentCardHint();
    // Cleared even when hiding, so a hint armed while the card is away is dropped and does not
    // appear later with the card.
    hintPending = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TokenCounterHud, "Game", "TokenCounterHud", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tokenLabel, kFieldPublic)
    VORPEX_FIELD(showTween, kFieldPublic)
    VORPEX_FIELD(refreshPending, kFieldPublic)
    VORPEX_FIELD(hintPending, kFieldPublic)
    VORPEX_FIELD(hasTokens, kFieldPublic)
    VORPEX_FIELD(lastTokenCount, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Prepare)
    VORPEX_METHOD(ArmHint)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ShowCounter)
    VORPEX_METHOD(Hide)
VORPEX_END_CLASS()
