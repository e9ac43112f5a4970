#pragma once
// LookAtNamedObject: keeps its transform turned towards the scene's game
// camera object ("Main Camera"), found by name once on waking; without it
// the transform stays as it is.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class LookAtNamedObject : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LookAtNamedObject, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kTargetName = "Main Camera";

    void Awake();
    void Update();

    NuvraEngine::Transform* ownTransform;
    NuvraEngine::GameObject* target;
};
} // namespace Game
