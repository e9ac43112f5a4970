#pragma once
// Components that only mark: prefabs carry them so that code can find the
// marked objects by type, and the plain world object that is a destructible
// world object with nothing of its own.

#include "Game/World/WorldObject.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class EmptyMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EmptyMarker, NuvraEngine::ScriptBehaviour)
};

// The mark the test and presentation scenes put beside their set-up aids.
class TestSceneMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TestSceneMarker, NuvraEngine::ScriptBehaviour)
};

class PlainWorldObject : public WorldObject
{
    VORPEX_CLASS(PlainWorldObject, WorldObject)
};
} // namespace Game
