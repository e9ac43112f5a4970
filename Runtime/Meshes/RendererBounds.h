#pragma once
// Bounds of a game object's renderer (its first renderer component), for
// code that fits shapes or views to what a game object draws.
//
//   AABB world;
//   if (GetRendererWorldAABB(gameObject, world)) ...   // false and zeros without a renderer

#include "Runtime/Core/Math/AABB.h"

namespace Nuvra
{
class GameObject;

// The renderer's refreshed world bounds; false with zeros when there is no
// renderer or the box has no extent.
bool GetRendererWorldAABB(const GameObject& gameObject, AABB& out);
AABB GetRendererWorldAABB(const GameObject& gameObject);
// The renderer's local bounds carried into the space of the transform that
// places it (its game object's, or the static-batch root's); false with
// zeros without a renderer or without extent.
bool GetRendererLocalSpaceAABB(const GameObject& gameObject, AABB& out);
} // namespace Nuvra
