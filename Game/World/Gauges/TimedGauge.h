#pragma once
// TimedGauge: the room's timed gauge that the HUD's prompt set holds. The
// HUD reads its two class-wide switches, runs one frame of it while both
// are on and resets it when the gauge is put away. The filling itself
// belongs to the world behaviours; until they arrive a frame of it does
// nothing and the switches stay off.
//
//   if (TimedGauge::get_FirstSwitch() && TimedGauge::get_SecondSwitch()) gauge->Tick();

#include "ScriptingAPI/Component.h"

namespace Game
{
class TimedGauge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedGauge, NuvraEngine::ScriptBehaviour)
public:
    static bool get_FirstSwitch() { return FirstSwitch; }
    static void set_FirstSwitch(bool value) { FirstSwitch = value; }
    static bool get_SecondSwitch() { return SecondSwitch; }
    static void set_SecondSwitch(bool value) { SecondSwitch = value; }

    // One frame of filling.
    void Tick() {}
    // Elapsed time back to 0.
    void ResetGauge() { elapsed = 0.0f; }

    float elapsed;

    static inline bool FirstSwitch = false;
    static inline bool SecondSwitch = false;
};
} // namespace Game
