#pragma once
// TetherBeam: a beam stretched from its own object to a target. Its
// spawner sets the source (the beam lives while it does) and the target
// holder with its target; each frame the beam faces the target and scales
// its length to reach it, and once any of the three is gone it destroys
// its own object.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class TetherBeam : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TetherBeam, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    NuvraEngine::GameObject* get_Source() { return source; }
    void set_Source(NuvraEngine::GameObject* value) { source = value; }
    NuvraEngine::Component* get_TargetHolder() { return targetHolder; }
    // The holder and the target it holds.
    void set_TargetHolder(NuvraEngine::Component* holder, NuvraEngine::GameObject* heldTarget)
    {
        targetHolder = holder;
        target = heldTarget;
    }
    NuvraEngine::Transform* get_Transform() { return ownTransform; }
    void set_Transform(NuvraEngine::Transform* value) { ownTransform = value; }

    // Serialized.
    float heightOffset;
    // State.
    float baseScaleX;
    float baseScaleY;
    float lengthScale;
    NuvraEngine::GameObject* source;
    NuvraEngine::Component* targetHolder;
    NuvraEngine::GameObject* target;
    NuvraEngine::Transform* ownTransform;
};
} // namespace Game
