#pragma once
// Shape geometries and the queries against one geometry at a pose.
//
//   Bounds3 bounds = GeometryQuery::getWorldBounds(BoxGeometry(1, 2, 3), pose, 1.0f);
//   RaycastHit hit;
//   uint32_t n = GeometryQuery::raycast(origin, unitDir, SphereGeometry(0.5f), pose, 100.0f,
//                                      kHitPosition | kHitNormal | kHitDistance, 1, &hit);

#include "Platform/PhysicsKit/KitFoundation.h"

namespace Nuvra::PhysicsKit
{
enum class GeometryType : int32_t
{
    Sphere = 0,
    Capsule = 2,
    Box = 3,
    ConvexMesh = 4,
    TriangleMesh = 5,
    Invalid = -1,
};

struct SphereGeometry
{
    float radius = 0.0f;
    SphereGeometry() = default;
    explicit SphereGeometry(float r) : radius(r) {}
    bool isValid() const;
};

// A capsule along the local X axis: a segment of 2 x halfHeight swept by radius.
struct CapsuleGeometry
{
    float radius = 0.0f;
    float halfHeight = 0.0f;
    CapsuleGeometry() = default;
    CapsuleGeometry(float r, float h) : radius(r), halfHeight(h) {}
    bool isValid() const;
};

struct BoxGeometry
{
    Vec3 halfExtents;
    BoxGeometry() = default;
    BoxGeometry(float hx, float hy, float hz) : halfExtents(hx, hy, hz) {}
    explicit BoxGeometry(const Vec3& h) : halfExtents(h) {}
    bool isValid() const;
};

class ConvexMesh;
class TriangleMesh;

// A scale applied to a mesh in its own axes.
struct MeshScale
{
    Vec3 scale{1.0f, 1.0f, 1.0f};
    Quat rotation;
    MeshScale() = default;
    explicit MeshScale(const Vec3& s) : scale(s) {}
};

// A cooked hull (KitMeshes.h) under a mesh scale.
struct ConvexMeshGeometry
{
    MeshScale scale;
    ConvexMesh* convexMesh = nullptr;
    ConvexMeshGeometry() = default;
    ConvexMeshGeometry(ConvexMesh* mesh, const MeshScale& s = MeshScale()) : scale(s), convexMesh(mesh) {}
    bool isValid() const;
};

// A cooked triangle mesh (KitMeshes.h) under a mesh scale. Its shapes
// collide with convex shapes only; on a dynamic actor they take part in
// queries and triggers but give the actor no mass.
struct TriangleMeshGeometry
{
    MeshScale scale;
    uint8_t meshFlags = 0;
    TriangleMesh* triangleMesh = nullptr;
    TriangleMeshGeometry() = default;
    TriangleMeshGeometry(TriangleMesh* mesh, const MeshScale& s = MeshScale()) : scale(s), triangleMesh(mesh) {}
    bool isValid() const;
};

// Any one of the geometries above. A mesh geometry does not own its mesh:
// the mesh must outlive every shape made with it.
class GeometryHolder
{
public:
    GeometryHolder() = default;
    GeometryHolder(const SphereGeometry& g) : m_Type(GeometryType::Sphere), m_Sphere(g) {}
    GeometryHolder(const CapsuleGeometry& g) : m_Type(GeometryType::Capsule), m_Capsule(g) {}
    GeometryHolder(const BoxGeometry& g) : m_Type(GeometryType::Box), m_Box(g) {}
    GeometryHolder(const ConvexMeshGeometry& g) : m_Type(GeometryType::ConvexMesh), m_Convex(g) {}
    GeometryHolder(const TriangleMeshGeometry& g) : m_Type(GeometryType::TriangleMesh), m_Triangles(g) {}

    GeometryType getType() const { return m_Type; }
    const SphereGeometry& sphere() const { return m_Sphere; }
    const CapsuleGeometry& capsule() const { return m_Capsule; }
    const BoxGeometry& box() const { return m_Box; }
    const ConvexMeshGeometry& convexMesh() const { return m_Convex; }
    const TriangleMeshGeometry& triangleMesh() const { return m_Triangles; }
    // Positive, finite dimensions of a known type.
    bool isValid() const;

private:
    GeometryType m_Type = GeometryType::Invalid;
    SphereGeometry m_Sphere;
    CapsuleGeometry m_Capsule;
    BoxGeometry m_Box;
    ConvexMeshGeometry m_Convex;
    TriangleMeshGeometry m_Triangles;
};

// Hit flags: what a query fills in.
enum HitFlag : uint16_t
{
    kHitPosition = 1,
    kHitNormal = 2,
    kHitDistance = 4,
    kHitUV = 8,
    kHitMeshBothSides = 128,
    kHitDefault = kHitPosition | kHitNormal | kHitDistance,
};

class Shape;
class RigidActor;

// One hit. Position, normal and distance are valid where flags say so;
// faceIndex is -1 for the primitive geometries, whose u, v are 0.
struct LocationHit
{
    RigidActor* actor = nullptr;
    Shape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
    uint16_t flags = 0;
    Vec3 position;
    Vec3 normal;
    float distance = 0.0f;
};
struct RaycastHit : LocationHit
{
    float u = 0.0f, v = 0.0f;
};
struct SweepHit : LocationHit
{
};
struct OverlapHit
{
    RigidActor* actor = nullptr;
    Shape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
};

namespace GeometryQuery
{
// The world-space box around the geometry at the pose, its half size scaled
// by inflation about the centre; an empty box at the pose's position for an
// invalid geometry, pose or inflation (reported as an invalid parameter).
Bounds3 getWorldBounds(const GeometryHolder& geometry, const Transform& pose, float inflation = 1.01f);

// The ray (origin, unit direction, length maxDistance) against the geometry
// at the pose: the number of hits written (0 or 1 for these geometries). A
// ray that starts inside reports distance 0 at its origin, normal opposite
// to the direction.
uint32_t raycast(const Vec3& origin, const Vec3& unitDir, const GeometryHolder& geometry, const Transform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, RaycastHit* hits);
} // namespace GeometryQuery
} // namespace Nuvra::PhysicsKit
