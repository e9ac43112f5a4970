/*
 * Answers bounds queries for a game object through its renderer, in world space or in the space of
 * its rendering transform, with a default AABB when there is no renderer or no extent.
 */
#include "Runtime/Meshes/RendererBounds.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
namespace
{
// One non-zero axis is enough, so a flat box such as (1, 0, 1) counts.
bool HasExtent(const AABB& box)
{
    return box.m_Extent.x != 0.0f || box.m_Extent.y != 0.0f || box.m_Extent.z != 0.0f;
}
} // namespace

bool GetRendererWorldAABB(const GameObject& gameObject, AABB& out)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    out = AABB();
    if (renderer == nullptr)
        return false;
    AABB bounds;
    renderer->GetUpdatedBounds(bounds);
    if (!HasExtent(bounds))
        return false;
    out = bounds;
    return true;
}

AABB GetRendererWorldAABB(const GameObject& gameObject)
{
    AABB bounds;
    GetRendererWorldAABB(gameObject, bounds);
    return bounds;
}

bool GetRendererLocalSpaceAABB(const GameObject& gameObject, AABB& out)
{
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    out = AABB();
    if (renderer == nullptr)
        return false;
    AABB world;
    // Runs before GetLocalAABB is read; the world box itself goes unused.
    renderer->GetUpdatedBounds(world);
    if (!HasExtent(renderer->GetLocalAABB()))
        return false;
    // Applied right to left: renderer to world, then world to the rendering transform, which for a
    // statically batched renderer isn't its own.
    const Matrix4x4f toLocal = renderer->GetRenderingTransform().GetWorldToLocalMatrix() * renderer->GetWorldMatrix();
    TransformAABB(renderer->GetLocalAABB(), toLocal, out);
    return true;
}
} // namespace Nuvra
