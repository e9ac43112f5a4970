#pragma once
// TargetFollower: follows the player's body, its parent or a given
// transform at an offset, spinning about its own up axis, circling the
// target and facing the camera, optionally in the player's time. Objects
// spawned into a container object can climb out of it first, so they keep
// following while the container moves on. Runs in the late update.
//
//   follower->targetIsPlayer = true; follower->reacquirePlayer = true;   // follows whichever player lives

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PlayerCharacter;

class TargetFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TargetFollower, NuvraEngine::ScriptBehaviour)
public:
    // Parents whose names start with one of these are containers the
    // object climbs out of.
    static constexpr const char* kContainerPrefixes[] = {"Container", "Pool"};

    void Start();
    void LateUpdate();
    // The set-up runs again on the next frame.
    void Reset() { initialised = false; }
    // offset = own position - (target, or the parent without one) position.
    void CaptureOffset();

    PlayerCharacter* player;
    NuvraEngine::Transform* target;
    bool climbOutOfContainers;
    bool followTarget;
    bool targetIsPlayer;
    // When the player is lost: look it up again instead of going.
    bool reacquirePlayer;
    bool keepOwnHeight;
    bool faceCameraDirection;
    // Scale by the player's time factor (and depend on a living player).
    bool scaleByPlayerTime;
    bool captureOffset;
    NuvraEngine::Vector3 offset;
    // Degrees per second about the local up axis, and about the target.
    float spinSpeed;
    float circleSpeed;
    bool initialised;

private:
    void Initialise();
    void ClimbOutOfContainers();
};
} // namespace Game
