#pragma once
// StretchLineLink: the main scene's connector between two moving objects.
// At start it lets its stretch line grow from the first object to the
// second; every late update it stands the line on the first object, turns
// it toward the second and, once grown, keeps its length to it.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class StretchLine;

class StretchLineLink : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StretchLineLink, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void LateUpdate();

    StretchLine* line;
    NuvraEngine::Transform* from;
    NuvraEngine::Transform* to;
};
} // namespace Game
