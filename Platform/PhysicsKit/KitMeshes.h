#pragma once
// Collision meshes: the cooker turns points and triangles into bytes of the
// kit's own format, and the physics object reads those bytes back into a
// convex mesh (a hull of at most 256 vertices) or a triangle mesh (with a
// bounding-volume tree for queries).
//
//   Cooking* cooking = createCooking(*foundation, CookingParams());
//   MyOutput out;                                  // any OutputStream
//   cooking->cookTriangleMesh(desc, out);
//   MyInput in(out.bytes());                       // any InputStream
//   TriangleMesh* mesh = physics->createTriangleMesh(in);
//   ...
//   mesh->release();
//
// The byte format: a header (magic "NVCM", version, kind, flags, vertex and
// triangle counts), the points (3 floats each), the triangles (3 uint16
// each, triangle meshes only) and the remap table (one uint32 per triangle:
// the cooker's input index of each kit triangle). Reading validates the
// header, the counts and every index before anything is allocated.

#include "Platform/PhysicsKit/KitPhysics.h"

namespace Nuvra::PhysicsKit
{
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    // Writes count bytes; answers the count written.
    virtual uint32_t write(const void* source, uint32_t count) = 0;
};

class InputStream
{
public:
    virtual ~InputStream() = default;
    // Reads up to count bytes; answers the count read.
    virtual uint32_t read(void* destination, uint32_t count) = 0;
};

struct BoundedData
{
    uint32_t count = 0;
    uint32_t stride = 0;
    const void* data = nullptr;
};

enum ConvexFlag : uint16_t
{
    kConvexComputeConvex = 4,
};

enum MeshFlag : uint16_t
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2,
};

struct ConvexMeshDesc
{
    BoundedData points;
    BoundedData polygons;
    BoundedData indices;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256;
};

struct TriangleMeshDesc
{
    BoundedData points;
    BoundedData triangles;
    uint16_t flags = 0;
    BoundedData materialIndices;
    float convexEdgeThreshold = 0.001f;
};

struct CookingParams
{
    TolerancesScale scale;
    // The platform the cooked bytes are meant for; the format is the same
    // on every platform, so the value is only carried.
    int32_t targetPlatform = 0;
};

class Cooking
{
public:
    void release();
    const CookingParams& getParams() const { return m_Params; }
    void setParams(const CookingParams& params) { m_Params = params; }
    // The hull of the points (at most vertexLimit vertices) into the stream;
    // false (with a report) for fewer than four points not all in one plane,
    // non-finite points or a description without kConvexComputeConvex.
    bool cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const;
    // The triangles (16-bit indices required) into the stream, zero-area
    // triangles dropped; false (with a report) for indices out of range or
    // nothing left to cook.
    bool cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const;

private:
    friend Cooking* createCooking(Foundation&, const CookingParams&);
    explicit Cooking(const CookingParams& params) : m_Params(params) {}
    ~Cooking() = default;
    CookingParams m_Params;
};

Cooking* createCooking(Foundation& foundation, const CookingParams& params);

struct ConvexMeshState;
struct TriangleMeshState;

class ConvexMesh
{
public:
    void release();
    uint32_t getNbVertices() const;
    const Vec3* getVertices() const;
    ConvexMeshState* state() const { return m_State; }

private:
    friend class Physics;
    ConvexMesh() = default;
    ~ConvexMesh() = default;
    ConvexMeshState* m_State = nullptr;
};

class TriangleMesh
{
public:
    void release();
    uint32_t getNbVertices() const;
    const Vec3* getVertices() const;
    uint32_t getNbTriangles() const;
    // Three indices per triangle, in the kit's triangle order.
    const uint16_t* getTriangles() const;
    // For each kit triangle, its index in the cooker's input.
    const uint32_t* getTrianglesRemap() const;
    TriangleMeshState* state() const { return m_State; }

private:
    friend class Physics;
    TriangleMesh() = default;
    ~TriangleMesh() = default;
    TriangleMeshState* m_State = nullptr;
};

namespace GeometryQuery
{
// The ray against the scaled triangle mesh at the pose: 0 or 1 hit, the
// closest, whose faceIndex is the kit triangle (map it through
// getTrianglesRemap for the cooker's input order). Both faces are hit.
uint32_t raycast(const Vec3& origin, const Vec3& unitDir, const TriangleMeshGeometry& geometry,
                 const Transform& pose, float maxDistance, uint16_t hitFlags, RaycastHit& hit);
} // namespace GeometryQuery
} // namespace Nuvra::PhysicsKit
