#pragma once
// StrikeZone: the damaging part of a strike object (a falling rock's
// impact, an eruption). Its collider is what hurts; arming switches the
// collider on and plays the zone's sound, disarming switches it off, so a
// strike can fall harmless and arm a moment later.
//
//   zone->SetArmed(false);   // placed, harmless
//   zone->SetArmed(true);    // collider on, sound

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
class SoundEvent;

class StrikeZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StrikeZone, NuvraEngine::ScriptBehaviour)
public:
    void SetArmed(bool armed);
    bool get_IsArmed() { return armed; }

    // The zone's sound on arming; none plays nothing.
    SoundEvent* armSound;
    // Run-time: the collider found on first use, and the last state set.
    NuvraEngine::Collider* zoneCollider;
    bool armed;
};
} // namespace Game
