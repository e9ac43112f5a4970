#pragma once
// OrbitingDrone: the component of an orbiter that circles the player's
// body and fires at enemies. This is the part the orbiter upgrade relies
// on (its angle, its fire timer, the cap the others' shots put on it) with
// a plain step that circles and counts down; target picking by raycasts
// grows here with the drone's own work.
//
//   drone->Step(Time::get_deltaTime());   // circles; fires when its timer runs out

#include "ScriptingAPI/Component.h"

namespace Game
{
class DroneUpgrade;
class PlayerCharacter;

class OrbitingDrone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OrbitingDrone, NuvraEngine::ScriptBehaviour)
public:
    // The timer never grows past the cap.
    void LimitFireTimer(float cap);
    // The angle grows by the upgrade's orbit speed in the player's time,
    // the drone stands at the orbit radius around the player's body, and
    // the timer counts down; at zero it fires and restarts at the
    // upgrade's interval. Whether it fired.
    bool Step(float seconds);
    // One shot from the upgrade's prefab set up by the upgrade, then the
    // other drones staggered.
    void Fire();

    DroneUpgrade* upgrade;
    PlayerCharacter* player;
    // Radians around the player's body.
    float orbitAngle;
    float fireTimer;
};
} // namespace Game
