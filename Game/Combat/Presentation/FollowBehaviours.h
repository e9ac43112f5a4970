#pragma once
// Objects that trail their parent or turn on their own every frame:
// LaggedFollow trails the parent's position with a lag per axis,
// LaggedRotation its rotation, TurnTowardTarget turns about the world up
// axis toward a target at a limited rate, and PanWithPointer sways a few
// degrees toward the pointer (the parallax of a backdrop).

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class LaggedFollow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LaggedFollow, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    // Lands on the target at once.
    void Snap() { Follow(1000.0f); }
    void Follow(float dt);

    NuvraEngine::Vector3 speed;
    bool useUnscaledTime;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Vector3 offset;
    NuvraEngine::Vector3 current;
    bool started;

    void ManagedConstructor() override;

private:
    void Capture();
};

class LaggedRotation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LaggedRotation, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Update();
    void Snap() { Follow(1000.0f); }
    void Follow(float dt);

    float speed;
    bool useUnscaledTime;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Quaternion restRotation;
    NuvraEngine::Quaternion current;

    void ManagedConstructor() override;
};

class TurnTowardTarget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TurnTowardTarget, NuvraEngine::ScriptBehaviour)
public:
    void Update();

    NuvraEngine::Transform* target;
    // Degrees per second.
    float turnSpeed;

    void ManagedConstructor() override;
};

class PanWithPointer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanWithPointer, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    // The pointer's offset from the screen centre in half-screens, each
    // axis clamped to -1..1 after dividing by range; 0 on an axis of a
    // screen without size (a headless start before the first resize).
    static NuvraEngine::Vector2 PointerOffset(NuvraEngine::Vector3 pointer, float width, float height, float range);

    // Largest yaw (x) and pitch (y) in degrees.
    NuvraEngine::Vector2 degrees;
    float range;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Quaternion startRotation;
    NuvraEngine::Vector2 current;

    void ManagedConstructor() override;
};
} // namespace Game
