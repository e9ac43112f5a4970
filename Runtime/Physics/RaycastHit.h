#pragma once
// RaycastHit: one hit of a ray or a sweep as scripts see it (same field
// order as the managed record), and the conversion from the kit's hit.

#include "Platform/PhysicsKit/KitGeometry.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Collider;

struct RaycastHit
{
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_FaceID = -1; // -1 for shapes that are not triangle meshes
    float m_Distance = 0.0f;
    Vector2f m_UV;
    Collider* m_Collider = nullptr;
};

// Collider, point, normal, distance and face ID of a kit hit; the UV form
// also copies the barycentric coordinates.
void FillRaycastHit(const PhysicsKit::LocationHit& hit, RaycastHit& out);
void FillRaycastHitWithUV(const PhysicsKit::RaycastHit& hit, RaycastHit& out);
} // namespace Nuvra
