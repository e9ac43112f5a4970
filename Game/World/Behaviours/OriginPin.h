#pragma once
// OriginPin: keeps its object at the world origin, whatever moves it.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class OriginPin : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OriginPin, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    NuvraEngine::Transform* cachedTransform;
};
} // namespace Game
