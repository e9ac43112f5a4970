#pragma once
// OverchargeGaugePanel: the meter the overcharge character carries over its
// head: two fills (stage 1 and stage 2), the marker shown a quarter into
// stage 2, the marker of the overcharge, and two looks, the second worn
// once stage 2 has begun. The character drives it; the panel only holds
// its parts and swaps its looks.
//
//   gauge->firstFill->set_FillAmount(0.5f);
//   gauge->SetStage2Look(true);

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class OverchargeGaugePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OverchargeGaugePanel, NuvraEngine::ScriptBehaviour)
public:
    // Shows the second look and hides the first (or back), only when the
    // shown look is not already the asked one.
    void SetStage2Look(bool stage2);

    NuvraEngine::GameObject* stage2Marker;
    NuvraEngine::GameObject* overchargeMarker;
    Kite::KiteSprite* firstFill;
    Kite::KiteSprite* secondFill;
    NuvraEngine::GameObject* firstLook;
    NuvraEngine::GameObject* secondLook;
};
} // namespace Game
