#pragma once
// CubicPathMover: flies its object along a cubic Bezier curve between two
// transforms read every frame (both ends may move), starting at once; on
// arrival it removes itself, or the whole object.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class CubicPathMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CubicPathMover, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    NuvraEngine::Transform* startTarget;
    NuvraEngine::Vector3 control1;
    NuvraEngine::Vector3 control2;
    NuvraEngine::Transform* endTarget;
    float duration;
    float startTime;
    float rate;
    // On arrival: destroy the whole object instead of only this component.
    bool destroyObject;
};
} // namespace Game
