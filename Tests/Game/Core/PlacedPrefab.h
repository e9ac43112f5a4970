#pragma once
// A prefab of the test content placed in the running arena: a copy of the
// Resources document at the point, keeping the prefab's own rotation.
//
//   GameObject* route = PlacePrefab("Scene/PatrolRoute", Vector3(0, 0, 0));

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game::Testing
{
NuvraEngine::GameObject* PlacePrefab(const char* prefab, NuvraEngine::Vector3 at);
} // namespace Game::Testing
