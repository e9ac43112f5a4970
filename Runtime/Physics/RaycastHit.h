#pragma once
// RaycastHit: one hit of a ray or a sweep as scripts see it (same field
// order as the managed record), and the conversion from the kit's hit.

#include "Platform/PhysicsKit/KitGeometry.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace Nuvra
{
// RaycastHit itself lives with the raycast interface, for the modules that
// cast rays without linking physics.

// Collider, point, normal, distance and face ID of a kit hit; the UV form
// also copies the barycentric coordinates.
void FillRaycastHit(const PhysicsKit::LocationHit& hit, RaycastHit& out);
void FillRaycastHitWithUV(const PhysicsKit::RaycastHit& hit, RaycastHit& out);
} // namespace Nuvra
