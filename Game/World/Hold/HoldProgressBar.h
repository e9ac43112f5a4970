#pragma once
// HoldProgressBar: the HUD bar of the two-button hold. While both hold
// flags are set the HUD panel ticks it: the bar fills in duration / 3
// seconds of the player's time, mirrored by the HUD's hold sprite, and when
// it is full the player's held-item action completes and the bar hides.
//
//   bar->Tick();       // every frame both buttons are held
//   bar->ResetBar();   // one button let go

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteProgressBar;
}

namespace Game
{
class HoldProgressBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HoldProgressBar, NuvraEngine::ScriptBehaviour)
public:
    // The fill runs three times the duration's rate.
    static constexpr float kRate = 3.0f;

    void ManagedConstructor() override;
    void Awake();
    void Tick();
    void ResetBar();
    // The bar's value (0 without a bar).
    float get_Value();

    // Serialized, in this order.
    Kite::KiteProgressBar* bar;
    float duration;
    // Run time. completed: the bar filled during this hold; the HUD shows
    // it again only once a button was let go, so one hold completes the
    // held action once.
    float elapsed;
    bool completed;
};
} // namespace Game
