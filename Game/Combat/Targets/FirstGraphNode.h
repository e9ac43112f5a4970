#pragma once
// The nearest walkable node of the first navigation graph (graph mask 1)
// to a position, as target points and remains ask for it: none while no
// path-finding core is active or no node qualifies.
//
//   Vector3 node;
//   if (FindFirstGraphNode(root->get_position(), node, nullptr)) ...

#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
// The node's position and, when asked, the position clamped onto its cell.
bool FindFirstGraphNode(NuvraEngine::Vector3 position, NuvraEngine::Vector3& node, NuvraEngine::Vector3* clamped);
} // namespace Game
