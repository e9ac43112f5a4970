#pragma once
// PlayerFollower: keeps its object at a flat offset from the player's
// body, optionally circling it at a speed in the player's time, and goes
// with the player unless told to survive it. It runs in the late update,
// so it reads the player's pose of the same frame.
//
//   spark: useOffset, circle, circleSpeed 90   // circles the player once every 4 s

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class PlayerFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerFollower, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void LateUpdate();

    bool frozen;
    // Clear: the object destroys itself once the player is missing or dead.
    bool survivePlayerLoss;
    bool keepOwnHeight;
    bool faceCameraDirection;
    bool useOffset;
    // Flat: y is always 0.
    NuvraEngine::Vector3 offset;
    bool circle;
    // Degrees per second of the player's time.
    float circleSpeed;
};
} // namespace Game
