/*
 * Swaps the gauge between its two looks and registers its parts by name with the scripting
 * platform.
 */
#include "Game/UI/Panels/Gauge/OverchargeGaugePanel.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void OverchargeGaugePanel::SetStage2Look(bool stage2)
{
    // The current state is read from secondLook alone, so a missing secondLook counts as the first
    // look being shown. SetStage2Look(false) then returns without touching firstLook, while
    // SetStage2Look(true) still hides it.
    const bool shownIsSecond = Obj<GameObject>(secondLook) && secondLook->get_activeSelf();
    if (shownIsSecond == stage2)
        return;
    if (Obj<GameObject>(firstLook))
        firstLook->SetActive(!stage2);
    if (Obj<GameObject>(secondLook))
        secondLook->SetActive(stage2);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OverchargeGaugePanel, "Game", "OverchargeGaugePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(stage2Marker, kFieldPublic)
    VORPEX_FIELD(overchargeMarker, kFieldPublic)
    VORPEX_FIELD(firstFill, kFieldPublic)
    VORPEX_FIELD(secondFill, kFieldPublic)
    VORPEX_FIELD(firstLook, kFieldPublic)
    VORPEX_FIELD(secondLook, kFieldPublic)
VORPEX_END_CLASS()
