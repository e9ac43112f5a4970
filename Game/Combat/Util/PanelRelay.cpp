/*
 * Forwards parameterless calls to two panels held in public fields: one call resets the first, the
 * others switch the second's companion object or play its tween.
 */
#include "Game/Combat/Util/PanelRelay.h"

#include "Game/Core/Support/Checked.h"
#include "Game/UI/Panels/RelayedPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The panel must exist, but its companion may be missing.
void SetCompanionActive(RelayedPanel* panel, bool active)
{
    NuvraEngine::GameObject* companion = Checked(panel)->companion;
    // The engine's own object test is used here in place of Checked, so a missing companion is
    // skipped without an error.
    if (NuvraEngine::Object::op_Implicit(companion))
        companion->SetActive(active);
}
} // namespace

void PanelRelay::ResetFirst()
{
    Checked(firstPanel)->ResetStep();
}

void PanelRelay::HideSecondObject()
{
    SetCompanionActive(secondPanel, false);
}

void PanelRelay::ShowSecondObject()
{
    SetCompanionActive(secondPanel, true);
}

void PanelRelay::PlaySecondTween()
{
    // Both the panel and its tween are required; either one missing raises.
    Checked(Checked(secondPanel)->tween)->PlayForward();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PanelRelay, "Game", "PanelRelay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(firstPanel, kFieldPublic)
    VORPEX_FIELD(secondPanel, kFieldPublic)
    VORPEX_METHOD(ResetFirst)
    VORPEX_METHOD(HideSecondObject)
    VORPEX_METHOD(ShowSecondObject)
    VORPEX_METHOD(PlaySecondTween)
VORPEX_END_CLASS()
