#pragma once
// One planned shot of a volley: where it points relative to the enemy's
// yaw and how long after the volley fires it leaves the muzzle. A plain
// value owned by the volley's coroutine.

namespace Game
{
struct ShotSpec
{
    // Degrees added to the enemy's yaw.
    float yawOffset = 0.0f;
    // Seconds of the owner's time after the volley fired.
    float delay = 0.0f;
};
} // namespace Game
