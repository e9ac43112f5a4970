// Cooking meshes into the kit's byte format and reading them back into
// library shapes: hulls through the library's hull computer, triangle
// meshes as bounding-volume-tree shapes.

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace Nuvra::PhysicsKit
{
// Turns loose points and indexed triangles into a byte stream, reads such a stream back into
// Bullet shapes, and answers ray, bounds and overlap queries on them. Cooking writes a header
// followed by plain arrays, and the two Physics functions read them in the same order, so writer
// and reader have to change together. A mesh owns its arrays and one unscaled Bullet shape; scale
// and rotation belong to the geometry that uses it. A mesh point therefore reaches the world by
// scale, then the scale's rotation, then the pose, and ray queries undo these in reverse. Scaled
// triangle shapes point back into the mesh, which has to outlive them.
struct ConvexMeshState
{
    KitVector<Vec3> vertices;
    // The hull's face planes (normal, offset: n.p + d <= 0 inside), for rays.
    btAlignedObjectArray<btVector3> planes;
    btConvexHullShape* shape = nullptr;
};

struct TriangleMeshState
{
    // The Bullet array and tree below point straight into vertices and triangles, so neither
    // vector may be resized or replaced once the shape is built.
    KitVector<Vec3> vertices;
    KitVector<uint16_t> triangles;
    // One entry for each kept triangle: its index in the input given to cooking.
    KitVector<uint32_t> remap;
    btTriangleIndexVertexArray* array = nullptr;
    btBvhTriangleMeshShape* shape = nullptr;
};

namespace
{
constexpr char kMagic[4] = {'N', 'V', 'C', 'M'};
// readHeader refuses any other number, so a change to the header or to the order of the arrays
// needs a new one.
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kKindConvex = 1;
constexpr uint32_t kKindTriangles = 2;
// Cooking clamps to this and readHeader refuses more; both must use the same value or cooked hulls
// could not be loaded.
constexpr uint32_t kMaxHullVertices = 256;
// 16-bit indices reach this many vertices.
constexpr uint32_t kMaxMeshVertices = 65536;
// Keeps three indices per triangle countable in 32 bits.
constexpr uint32_t kMaxMeshTriangles = 0x10000000;
// Arrays are read in blocks, so a header that claims more than the bytes
// hold never costs more memory than the bytes that are really there.
constexpr uint32_t kReadBlockElements = 4096;

// Written and read as raw memory, so the bytes carry the byte order of the machine that cooked
// them.
struct CookedHeader
{
    char magic[4];
    uint32_t version;
    uint32_t kind;
    uint32_t flags;
    uint32_t vertexCount;
    uint32_t triangleCount;
};
// Four characters and five 32-bit numbers: 4 + 5 * 4 = 24, so there is no padding in the stream.
static_assert(sizeof(CookedHeader) == 24);

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vec3 pointAt(const BoundedData& points, uint32_t index)
{
    Vec3 p;
    // Copied bytewise because a caller's stride may leave points unaligned. The index is widened
    // first: point 200,000,000 at stride 24 lies 4.8 billion bytes in, beyond 32 bits. The caller
    // checks the data pointer, the stride and the index.
    std::memcpy(&p, static_cast<const uint8_t*>(points.data) + size_t(index) * points.stride, sizeof(Vec3));
    return p;
}

bool writeAll(OutputStream& stream, const void* data, size_t size)
{
    // An empty array succeeds without touching the stream; a short write counts as failure.
    return size == 0 || stream.write(data, static_cast<uint32_t>(size)) == size;
}

template <class T>
bool readArray(InputStream& stream, uint32_t count, KitVector<T>& out)
{
    out.clear();
    // Grows by one block at a time and stops at the first short read. A count of 10,000 is read as
    // 4096, 4096 and 1808 elements. After a failure out holds partly read data, which the callers
    // throw away.
    while (out.size() < count)
    {
        uint32_t block = std::min<uint32_t>(kReadBlockElements, count - static_cast<uint32_t>(out.size()));
        size_t start = out.size();
        out.resize(start + block);
        uint32_t bytes = block * sizeof(T);
        if (stream.read(out.data() + start, bytes) != bytes)
            return false;
    }
    return true;
}

bool readHeader(InputStream& stream, uint32_t kind, CookedHeader& header, const char* operation)
{
    // The size test comes first, so the magic and version are looked at only when all 24 bytes
    // have arrived.
    if (stream.read(&header, sizeof(header)) != sizeof(header) || std::memcmp(header.magic, kMagic, 4) != 0 ||
        header.version != kFormatVersion)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "%s: the bytes are not a cooked mesh", operation);
        return false;
    }
    // A solid hull needs at least 4 vertices and carries no triangles; a triangle mesh needs 3
    // vertices and 1 triangle. The code after this relies on the counts, for example when it takes
    // the address of vertices[0].
    bool countsValid = kind == kKindConvex
                           ? header.vertexCount >= 4 && header.vertexCount <= kMaxHullVertices &&
                                 header.triangleCount == 0
                           : header.vertexCount >= 3 && header.vertexCount <= kMaxMeshVertices &&
                                 header.triangleCount >= 1 && header.triangleCount <= kMaxMeshTriangles;
    if (header.kind != kind || !countsValid)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "%s: the cooked mesh is of another kind or has invalid counts",
                        operation);
        return false;
    }
    return true;
}

// The vertices after a valid header: all there and all finite.
bool readVertices(InputStream& stream, uint32_t count, KitVector<Vec3>& vertices, const char* operation)
{
    if (!readArray(stream, count, vertices))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "%s: the cooked mesh is truncated", operation);
        return false;
    }
    for (const Vec3& v : vertices)
        if (!finite(v))
        {
            NUVRA_KIT_ERROR(kErrorInvalidParameter, "%s: non-finite vertex", operation);
            return false;
        }
    return true;
}

// At most limit of the hull's vertices, picked farthest-first so that the
// reduced hull keeps the extent of the full one.
KitVector<Vec3> reduceHull(const btAlignedObjectArray<btVector3>& hull, uint32_t limit)
{
    // The caller comes here with more hull points than limit, so count is above zero for the
    // division below.
    const int count = hull.size();
    btVector3 centre(0, 0, 0);
    for (int i = 0; i < count; ++i)
        centre += hull[i];
    centre /= btScalar(count);
    KitVector<float> nearest(count, 0.0f);
    int next = 0;
    for (int i = 0; i < count; ++i)
    {
        // Seeds each score with the squared distance to the centre. The score is later lowered but
        // not raised, so the centre acts like a point already picked and points close to it stay
        // unattractive.
        nearest[i] = hull[i].distance2(centre);
        if (nearest[i] > nearest[next])
            next = i;
    }
    KitVector<Vec3> picked;
    // Each round takes the point whose nearest picked neighbour is farthest away. On a line with
    // points 0, 1, 9, 10 and centre 5, it takes 0 first (the earlier of two equals), then 10,
    // whose score is still 25 against 16 for 9, then 1.
    for (uint32_t n = 0; n < limit; ++n)
    {
        picked.push_back(fromBt(hull[next]));
        const btVector3 chosen = hull[next];
        int farthest = 0;
        for (int i = 0; i < count; ++i)
        {
            // A picked point gets distance 0 to itself and so loses to any point that still has a
            // positive score.
            nearest[i] = std::min(nearest[i], hull[i].distance2(chosen));
            if (nearest[i] > nearest[farthest])
                farthest = i;
        }
        next = farthest;
    }
    return picked;
}

// The outward face planes of the hull of the points (n.p + w <= 0 inside).
void computeHullPlanes(const KitVector<Vec3>& vertices, btAlignedObjectArray<btVector3>& planes)
{
    // Reads vertices[0], so the list must not be empty; readHeader's minimum of 4 sees to that.
    btConvexHullComputer hull;
    hull.compute(&vertices[0].x, sizeof(Vec3), static_cast<int>(vertices.size()), 0.0f, 0.0f);
    btVector3 centre(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i)
        centre += hull.vertices[i];
    // The average of the corners lies inside the hull and serves below to tell inside from
    // outside. The maximum with 1 avoids a division by zero if no corner came back.
    centre /= btScalar(std::max(1, hull.vertices.size()));
    for (int face = 0; face < hull.faces.size(); ++face)
    {
        // Three successive corners of the face are enough to fix its plane.
        const btConvexHullComputer::Edge* edge = &hull.edges[hull.faces[face]];
        const btVector3 a = hull.vertices[edge->getSourceVertex()];
        const btConvexHullComputer::Edge* next = edge->getNextEdgeOfFace();
        const btVector3 b = hull.vertices[next->getSourceVertex()];
        const btVector3 c = hull.vertices[next->getNextEdgeOfFace()->getSourceVertex()];
        btVector3 normal = (b - a).cross(c - a);
        // Corners in a line give no direction, and normalizing a zero vector would divide by zero.
        if (normal.length2() <= 0.0f)
            continue;
        normal.normalize();
        // Makes the normal point away from the inside, whatever the winding of the library's
        // faces.
        if (normal.dot(centre - a) > 0.0f)
            normal = -normal;
        btVector3 plane = normal;
        // Chosen so that n.p + w is 0 on the face. For a face at x = 2 with normal (1,0,0), w is
        // -2 and the origin gives -2, which is inside.
        plane.setW(-normal.dot(a));
        planes.push_back(plane);
    }
}

bool computeHull(const Vec3* points, uint32_t count, btConvexHullComputer& computer)
{
    computer.compute(&points[0].x, sizeof(Vec3), static_cast<int>(count), 0.0f, 0.0f);
    // A tetrahedron has 4 corners and 4 faces, the least a solid can have; anything below that has
    // no volume.
    return computer.vertices.size() >= 4 && computer.faces.size() >= 4;
}
} // namespace

// ---- cooking -------------------------------------------------------------------

Cooking* createCooking(Foundation&, const CookingParams& params)
{
    void* memory = kitAllocate(sizeof(Cooking), "Cooking");
    return memory ? new (memory) Cooking(params) : nullptr;
}

void Cooking::release()
{
    // The memory came from kitAllocate through placement new, so the destructor is called by hand
    // and the memory goes back the same way.
    this->~Cooking();
    kitDeallocate(this);
}

bool Cooking::cookConvexMesh(const ConvexMeshDesc& desc, OutputStream& stream) const
{
    if ((desc.flags & kConvexComputeConvex) == 0 || desc.points.data == nullptr || desc.points.stride < sizeof(Vec3))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Cooking::cookConvexMesh: invalid description");
        return false;
    }
    // A requested limit of 0 becomes 4 and one of 1000 becomes 256, so any hull written here fits
    // the counts readHeader accepts.
    const uint32_t limit = std::min<uint32_t>(std::max<uint32_t>(desc.vertexLimit, 4), kMaxHullVertices);
    KitVector<Vec3> points;
    points.reserve(desc.points.count);
    // Non-finite points are dropped, not refused, so the minimum of 4 is tested on what remains.
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        Vec3 p = pointAt(desc.points, i);
        if (finite(p))
            points.push_back(p);
    }
    btConvexHullComputer computer;
    if (points.size() < 4 || !computeHull(points.data(), static_cast<uint32_t>(points.size()), computer))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Cooking::cookConvexMesh: the points span no volume");
        return false;
    }
    KitVector<Vec3> hull;
    if (static_cast<uint32_t>(computer.vertices.size()) > limit)
    {
        // The picked points go through the hull computer again, which confirms that they still
        // enclose a volume and leaves out any that are no longer corners. A failure is reported as
        // internal because the input itself was good.
        KitVector<Vec3> reduced = reduceHull(computer.vertices, limit);
        btConvexHullComputer again;
        if (!computeHull(reduced.data(), static_cast<uint32_t>(reduced.size()), again))
        {
            NUVRA_KIT_ERROR(kErrorInternal, "Cooking::cookConvexMesh: hull reduction failed");
            return false;
        }
        for (int i = 0; i < again.vertices.size(); ++i)
            hull.push_back(fromBt(again.vertices[i]));
    }
    else
    {
        for (int i = 0; i < computer.vertices.size(); ++i)
            hull.push_back(fromBt(computer.vertices[i]));
    }
    // The triangle count must be 0 here, since readHeader refuses a convex mesh with any other.
    CookedHeader header{{kMagic[0], kMagic[1], kMagic[2], kMagic[3]}, kFormatVersion, kKindConvex, desc.flags,
                        static_cast<uint32_t>(hull.size()), 0};
    // If a later write fails, the bytes already written stay in the stream; the caller has to
    // discard them when this returns false.
    return writeAll(stream, &header, sizeof(header)) && writeAll(stream, hull.data(), hull.size() * sizeof(Vec3));
}

bool Cooking::cookTriangleMesh(const TriangleMeshDesc& desc, OutputStream& stream) const
{
    if ((desc.flags & kMesh16BitIndices) == 0 || desc.points.data == nullptr || desc.points.stride < sizeof(Vec3) ||
        desc.points.count == 0 || desc.points.count > kMaxMeshVertices || desc.triangles.data == nullptr ||
        desc.triangles.stride < 3 * sizeof(uint16_t))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Cooking::cookTriangleMesh: invalid description");
        return false;
    }
    // The points are copied tightly packed, whatever the caller's stride, and keep their order so
    // the triangle indices stay valid.
    KitVector<Vec3> points(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i)
        points[i] = pointAt(desc.points, i);

    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    KitVector<uint16_t> triangles;
    KitVector<uint32_t> remap;
    triangles.reserve(size_t(desc.triangles.count) * 3);
    remap.reserve(desc.triangles.count);
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        uint16_t index[3];
        std::memcpy(index, static_cast<const uint8_t*>(desc.triangles.data) + size_t(t) * desc.triangles.stride,
                    sizeof(index));
        // An index out of range refuses the whole mesh, unlike a triangle without area, which is
        // just dropped. Nothing has been written at this point.
        if (index[0] >= desc.points.count || index[1] >= desc.points.count || index[2] >= desc.points.count)
        {
            NUVRA_KIT_ERROR(kErrorInvalidParameter, "Cooking::cookTriangleMesh: triangle %u indexes past the points",
                            t);
            return false;
        }
        // Triangles without area or with non-finite corners give the
        // tree nothing to hit and the contacts no normal: dropped here, and
        // the remap table keeps the input order of those that stay.
        btVector3 a = toBt(points[index[0]]), b = toBt(points[index[1]]), c = toBt(points[index[2]]);
        // The negated comparison drops NaN areas along with zero ones. Corners (0,0,0), (1,0,0),
        // (2,0,0) lie on a line, the cross product is zero, and the triangle goes.
        if (!finite(points[index[0]]) || !finite(points[index[1]]) || !finite(points[index[2]]) ||
            !((b - a).cross(c - a).length2() > 0.0f))
            continue;
        // Exchanging two corners reverses the winding and with it the normal: 0, 1, 2 becomes 0,
        // 2, 1.
        if (flip)
            std::swap(index[1], index[2]);
        triangles.insert(triangles.end(), index, index + 3);
        // Grows in step with the three indices above. If triangle 1 of 0 to 3 is dropped, the
        // table reads 0, 2, 3.
        remap.push_back(t);
    }
    // No triangle uses a non-finite point any more; the bytes hold only finite values.
    for (Vec3& p : points)
        if (!finite(p))
            p = Vec3();
    // A mesh without triangles would also be refused on loading. Once one triangle is kept it has
    // three distinct corners, so the vertex count reaches the reader's minimum of 3 as well.
    if (remap.empty())
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Cooking::cookTriangleMesh: no triangle with an area");
        return false;
    }
    CookedHeader header{{kMagic[0], kMagic[1], kMagic[2], kMagic[3]},
                        kFormatVersion,
                        kKindTriangles,
                        desc.flags,
                        desc.points.count,
                        static_cast<uint32_t>(remap.size())};
    // Points, then indices, then remap: createTriangleMesh reads them back in exactly this order.
    return writeAll(stream, &header, sizeof(header)) &&
           writeAll(stream, points.data(), points.size() * sizeof(Vec3)) &&
           writeAll(stream, triangles.data(), triangles.size() * sizeof(uint16_t)) &&
           writeAll(stream, remap.data(), remap.size() * sizeof(uint32_t));
}

// ---- meshes read back ----------------------------------------------------------

ConvexMesh* Physics::createConvexMesh(InputStream& stream)
{
    CookedHeader header;
    // All bytes are read and checked before anything is allocated for the mesh, so bad input
    // leaves nothing to undo.
    if (!readHeader(stream, kKindConvex, header, "Physics::createConvexMesh"))
        return nullptr;
    KitVector<Vec3> vertices;
    if (!readVertices(stream, header.vertexCount, vertices, "Physics::createConvexMesh"))
        return nullptr;
    void* memory = kitAllocate(sizeof(ConvexMesh), "ConvexMesh");
    ConvexMeshState* state = kitNew<ConvexMeshState>();
    if (memory == nullptr || state == nullptr)
    {
        kitDeallocate(memory);
        kitDelete(state);
        return nullptr;
    }
    ConvexMesh* mesh = new (memory) ConvexMesh();
    mesh->m_State = state;
    mesh->m_State->vertices = std::move(vertices);
    // Bullet's hull shape copies the points it is given, so it does not depend on the vector
    // afterwards.
    mesh->m_State->shape = new btConvexHullShape(&mesh->m_State->vertices[0].x,
                                                 static_cast<int>(mesh->m_State->vertices.size()), sizeof(Vec3));
    // Bullet adds the margin around a hull; zero keeps this shape to its vertices.
    mesh->m_State->shape->setMargin(0.0f);
    // Worked out once on loading, in the unscaled frame, so each ray against the hull just runs
    // through the list.
    computeHullPlanes(mesh->m_State->vertices, mesh->m_State->planes);
    return mesh;
}

TriangleMesh* Physics::createTriangleMesh(InputStream& stream)
{
    CookedHeader header;
    if (!readHeader(stream, kKindTriangles, header, "Physics::createTriangleMesh"))
        return nullptr;
    KitVector<Vec3> vertices;
    KitVector<uint16_t> triangles;
    KitVector<uint32_t> remap;
    if (!readVertices(stream, header.vertexCount, vertices, "Physics::createTriangleMesh"))
        return nullptr;
    // Cannot overflow: readHeader has already capped the triangle count.
    if (!readArray(stream, header.triangleCount * 3u, triangles) || !readArray(stream, header.triangleCount, remap))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Physics::createTriangleMesh: the cooked mesh is truncated");
        return nullptr;
    }
    // Bullet follows the indices without a bounds check, so one past the vertices would make it
    // read outside the array.
    for (uint16_t index : triangles)
        if (index >= header.vertexCount)
        {
            NUVRA_KIT_ERROR(kErrorInvalidParameter, "Physics::createTriangleMesh: index past the vertices");
            return nullptr;
        }
    void* memory = kitAllocate(sizeof(TriangleMesh), "TriangleMesh");
    TriangleMeshState* state = kitNew<TriangleMeshState>();
    if (memory == nullptr || state == nullptr)
    {
        kitDeallocate(memory);
        kitDelete(state);
        return nullptr;
    }
    TriangleMesh* mesh = new (memory) TriangleMesh();
    mesh->m_State = state;
    // The vectors move into the state before their data pointers are taken below, so that the
    // pointers refer to the storage that lasts as long as the mesh.
    state->vertices = std::move(vertices);
    state->triangles = std::move(triangles);
    state->remap = std::move(remap);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(header.triangleCount);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(state->triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = static_cast<int>(header.vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(state->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    state->array = new btTriangleIndexVertexArray();
    // The index type has to be passed here too: the argument replaces the one in the part, and its
    // default means 32-bit indices. Bullet reads short indices as unsigned, so vertices up to
    // 65535 can be reached.
    state->array->addIndexedMesh(part, PHY_SHORT);
    // The constructor builds the tree over all triangles at once; true selects the quantized,
    // smaller form of it.
    state->shape = new btBvhTriangleMeshShape(state->array, true);
    return mesh;
}

void ConvexMesh::release()
{
    // The state has no destructor for its raw shape pointer, so the shape is deleted before the
    // state goes.
    delete m_State->shape;
    kitDelete(m_State);
    this->~ConvexMesh();
    kitDeallocate(this);
}
uint32_t ConvexMesh::getNbVertices() const { return static_cast<uint32_t>(m_State->vertices.size()); }
const Vec3* ConvexMesh::getVertices() const { return m_State->vertices.data(); }

void TriangleMesh::release()
{
    // Deleted from the outside in: the shape refers to the array, and the array to the vectors in
    // the state. Shapes from createMeshBulletShape refer to this one and must be gone already.
    delete m_State->shape;
    delete m_State->array;
    kitDelete(m_State);
    this->~TriangleMesh();
    kitDeallocate(this);
}
uint32_t TriangleMesh::getNbVertices() const { return static_cast<uint32_t>(m_State->vertices.size()); }
const Vec3* TriangleMesh::getVertices() const { return m_State->vertices.data(); }
// Counts the remap entries, one for each triangle; getTriangles holds three indices for each of
// them.
uint32_t TriangleMesh::getNbTriangles() const { return static_cast<uint32_t>(m_State->remap.size()); }
const uint16_t* TriangleMesh::getTriangles() const { return m_State->triangles.data(); }
const uint32_t* TriangleMesh::getTrianglesRemap() const { return m_State->remap.data(); }

namespace
{
bool validScale(const MeshScale& s)
{
    // The queries divide by each scale factor, so zero is refused. Negative factors pass and
    // mirror the mesh.
    return finite(s.scale) && s.scale.x != 0.0f && s.scale.y != 0.0f && s.scale.z != 0.0f && isFinite(s.rotation);
}
} // namespace

bool ConvexMeshGeometry::isValid() const { return convexMesh != nullptr && validScale(scale); }
bool TriangleMeshGeometry::isValid() const { return triangleMesh != nullptr && validScale(scale); }

// ---- queries -------------------------------------------------------------------

namespace
{
class ClosestTriangle : public btTriangleRaycastCallback
{
public:
    ClosestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // Bullet takes the returned value as the new limit for the rest of the walk. After hits at 0.6
    // and 0.3 a triangle at 0.5 no longer counts, and the one at 0.3 stays.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int triangleIndex) override
    {
        if (fraction < m_hitFraction)
        {
            m_Normal = normal;
            m_Triangle = triangleIndex;
            m_Hit = true;
            return fraction;
        }
        return m_hitFraction;
    }
    btVector3 m_Normal{0, 0, 0};
    int m_Triangle = -1;
    // Tells a miss from a hit, since the fraction starts at 1, the end of the ray.
    bool m_Hit = false;
};
} // namespace

uint32_t GeometryQuery::raycast(const Vec3& origin, const Vec3& unitDir, const TriangleMeshGeometry& geometry,
                                const Transform& pose, float maxDistance, uint16_t hitFlags, RaycastHit& hit)
{
    // Written as a negation so that a NaN distance is refused too.
    if (!geometry.isValid() || !isValid(pose) || !finite(origin) || !finite(unitDir) || !(maxDistance >= 0.0f))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "GeometryQuery::raycast: invalid geometry, pose or ray");
        return 0;
    }
    // Into the mesh's own unscaled frame; fractions along the ray are the
    // same in every affine frame, so the closest hit there is the closest here.
    const btTransform meshPose = toBt(pose) * btTransform(toBt(geometry.scale.rotation));
    const btVector3 scale = toBt(geometry.scale.scale);
    const btTransform toLocal = meshPose.inverse();
    const btVector3 worldTo = toBt(origin) + toBt(unitDir) * maxDistance;
    // Undoes pose and rotation first and the scale last. With scale 2 and an identity pose, a ray
    // origin at (4,0,0) becomes (2,0,0).
    const btVector3 from = toLocal(toBt(origin)) / scale;
    const btVector3 to = toLocal(worldTo) / scale;
    ClosestTriangle callback(from, to);
    geometry.triangleMesh->state()->shape->performRaycast(&callback, from, to);
    // On a miss the caller's hit is left as it was.
    if (!callback.m_Hit)
        return 0;
    // Normals take the inverse scale, then the mesh's rotation.
    btVector3 normal = meshPose.getBasis() * (callback.m_Normal / scale);
    // Dividing by the scale changes the length, so the normal has to be made unit again.
    normal.normalize();
    hit = RaycastHit();
    // The index counts cooked triangles; getTrianglesRemap leads from it to the input triangle.
    hit.faceIndex = static_cast<uint32_t>(callback.m_Triangle);
    // A fraction of 0.25 on a ray of length 20 gives 5. This is a true distance as long as unitDir
    // has length 1.
    hit.distance = callback.m_hitFraction * maxDistance;
    hit.position = fromBt(toBt(origin) + toBt(unitDir) * hit.distance);
    hit.normal = fromBt(normal);
    // The fields are filled whatever was asked for; the flags tell which of the requested ones are
    // supplied.
    hit.flags = hitFlags & (kHitPosition | kHitNormal | kHitDistance);
    return 1;
}

// ---- mesh geometries on shapes and in the scene queries ---------------------------

namespace
{
// Contacts against a hull use a thin skin: without one the library's
// closest-point search loses touching hulls between steps.
constexpr float kHullShapeMargin = 0.01f;

// A ray against the convex polytope given by planes, in the hull's own frame.
bool rayPlanes(const btAlignedObjectArray<btVector3>& planes, const btVector3& origin, const btVector3& dir,
               float& enter, btVector3& enterNormal, float& leave)
{
    // Starts with the whole line and lets each plane cut the stretch that is inside. For a cube
    // from -1 to 1, a ray from (-3,0,0) along +x enters at 2 through the left face and leaves at 4
    // through the right one.
    enter = -FLT_MAX;
    leave = FLT_MAX;
    for (int i = 0; i < planes.size(); ++i)
    {
        const btVector3 normal(planes[i].x(), planes[i].y(), planes[i].z());
        const float offset = planes[i].w();
        const float distance = normal.dot(origin) + offset;
        const float rate = normal.dot(dir);
        // The ray runs along this plane: outside it, the hull cannot be hit; inside it, the plane
        // sets no bound, and the division below is avoided.
        if (std::fabs(rate) < 1e-12f)
        {
            if (distance > 0.0f)
                return false;
            continue;
        }
        const float at = -distance / rate;
        // A falling distance means the ray comes in through this plane, so the latest entry
        // counts; otherwise it goes out, and the earliest exit counts.
        if (rate < 0.0f)
        {
            if (at > enter)
            {
                enter = at;
                enterNormal = normal;
            }
        }
        else
            leave = std::min(leave, at);
        // The ray has left through one plane before entering through another, so it passes the
        // hull by.
        if (enter > leave)
            return false;
    }
    // A negative exit puts the whole hull behind the origin. A negative entry with an exit ahead
    // means the origin is inside, which the caller handles.
    return leave >= 0.0f;
}

btVector3 scaleOf(const MeshScale& s) { return toBt(s.scale); }
} // namespace

btCollisionShape* createMeshBulletShape(const GeometryHolder& geometry)
{
    // The caller owns the returned shape. It carries the scale factors but not the scale's
    // rotation, which the queries below add to the pose; other geometry types give null.
    if (geometry.getType() == GeometryType::ConvexMesh)
    {
        const ConvexMeshGeometry& convex = geometry.convexMesh();
        const KitVector<Vec3>& vertices = convex.convexMesh->state()->vertices;
        // A new hull for each call, because scaling and margin are set on the shape itself and the
        // mesh's own one must stay unscaled.
        auto* shape = new btConvexHullShape(&vertices[0].x, static_cast<int>(vertices.size()), sizeof(Vec3));
        shape->setLocalScaling(scaleOf(convex.scale));
        shape->setMargin(kHullShapeMargin);
        return shape;
    }
    if (geometry.getType() == GeometryType::TriangleMesh)
    {
        const TriangleMeshGeometry& triangles = geometry.triangleMesh();
        // Wraps the mesh's tree without copying it, so many scaled uses share one tree, and the
        // mesh must live longer than the wrapper.
        return new btScaledBvhTriangleMeshShape(triangles.triangleMesh->state()->shape, scaleOf(triangles.scale));
    }
    return nullptr;
}

bool rayMeshGeometry(const btVector3& origin, const btVector3& dir, const GeometryHolder& geometry,
                     const btTransform& pose, float maxDistance, float& t, btVector3& normal, uint32_t& faceIndex)
{
    // Means no face; hull hits leave it so, while triangle hits overwrite it.
    faceIndex = 0xFFFFFFFFu;
    if (geometry.getType() == GeometryType::TriangleMesh)
    {
        RaycastHit hit;
        if (GeometryQuery::raycast(fromBt(origin), fromBt(dir), geometry.triangleMesh(), fromBt(pose), maxDistance,
                                   kHitDefault, hit) == 0)
            return false;
        t = hit.distance;
        normal = toBt(hit.normal);
        faceIndex = hit.faceIndex;
        return true;
    }
    if (geometry.getType() != GeometryType::ConvexMesh)
        return false;
    // In the hull's unscaled frame the ray keeps its parameter: a point at
    // t there is the point at t here.
    const ConvexMeshGeometry& convex = geometry.convexMesh();
    const btTransform meshPose = pose * btTransform(toBt(convex.scale.rotation));
    const btVector3 scale = scaleOf(convex.scale);
    const btVector3 localOrigin = meshPose.invXform(origin) / scale;
    // Left unnormalized on purpose, or t would no longer be a world distance. With scale 2, dir
    // (1,0,0) becomes (0.5,0,0), and a face 2 local units away is reached at t = 4, which is 4
    // units in the world. The transpose is the inverse of a rotation.
    const btVector3 localDir = (meshPose.getBasis().transpose() * dir) / scale;
    float enter, leave;
    btVector3 localNormal(0, 0, 0);
    if (!rayPlanes(convex.convexMesh->state()->planes, localOrigin, localDir, enter, localNormal, leave))
        return false;
    // The origin is inside the hull or on its surface: a hit at distance 0, with the normal facing
    // back along the ray since no face was crossed.
    if (enter <= 0.0f)
    {
        t = 0.0f;
        normal = -dir;
        return true;
    }
    if (enter > maxDistance)
        return false;
    t = enter;
    // Like a triangle's normal in GeometryQuery::raycast, the plane's normal takes the inverse
    // scale before the rotation.
    normal = meshPose.getBasis() * (localNormal / scale);
    normal.normalize();
    return true;
}

void meshGeometryAabb(const GeometryHolder& geometry, const btTransform& pose, btVector3& minimum, btVector3& maximum)
{
    if (geometry.getType() == GeometryType::TriangleMesh)
    {
        const TriangleMeshGeometry& triangles = geometry.triangleMesh();
        // A short-lived wrapper on the stack, made just to ask Bullet for the scaled bounds.
        btScaledBvhTriangleMeshShape scaled(triangles.triangleMesh->state()->shape, scaleOf(triangles.scale));
        scaled.getAabb(pose * btTransform(toBt(triangles.scale.rotation)), minimum, maximum);
        return;
    }
    // Whatever is not a triangle mesh is read as a hull here, so callers must pass one of these
    // two types.
    const ConvexMeshGeometry& convex = geometry.convexMesh();
    const btTransform meshPose = pose * btTransform(toBt(convex.scale.rotation));
    const btVector3 scale = scaleOf(convex.scale);
    // An inside-out box, so that the first vertex sets both corners.
    minimum.setValue(FLT_MAX, FLT_MAX, FLT_MAX);
    maximum.setValue(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const Vec3& v : convex.convexMesh->state()->vertices)
    {
        // Moving each vertex gives the tight box for this pose, without the skin of
        // kHullShapeMargin.
        const btVector3 p = meshPose(toBt(v) * scale);
        minimum.setMin(p);
        maximum.setMax(p);
    }
}

Vec3 convexMeshHalfExtents(const ConvexMeshGeometry& geometry, Vec3& centre)
{
    btVector3 minimum, maximum;
    meshGeometryAabb(GeometryHolder(geometry), btTransform::getIdentity(), minimum, maximum);
    // Vertices need not surround the mesh's origin, so the centre is returned too. Bounds from
    // (-1,0,0) to (3,2,2) give centre (1,1,1) and half extents (2,1,1), with the scale's rotation
    // included.
    centre = fromBt((minimum + maximum) * 0.5f);
    return fromBt((maximum - minimum) * 0.5f);
}

bool forEachTriangleInBox(const TriangleMeshGeometry& geometry, const btTransform& pose, const btVector3& minimum,
                          const btVector3& maximum, const std::function<bool(const btConvexShape&)>& visit)
{
    struct Collect : btTriangleCallback
    {
        void processTriangle(btVector3* corners, int, int) override
        {
            // Bullet's walk cannot be ended from the callback, so after a stop the remaining
            // triangles are passed over here.
            if (stop)
                return;
            // The corners are moved to world space. The triangle lives on the stack for this one
            // call, so a visitor must not keep a reference to it.
            btTriangleShape triangle(meshPose(corners[0]), meshPose(corners[1]), meshPose(corners[2]));
            triangle.setMargin(0.0f);
            stop = !(*visit)(triangle);
        }
        btTransform meshPose;
        const std::function<bool(const btConvexShape&)>* visit = nullptr;
        bool stop = false;
    } collect;
    collect.meshPose = pose * btTransform(toBt(geometry.scale.rotation));
    collect.visit = &visit;
    // The world box into the mesh's scaled frame, as a box around the box.
    const btTransform toLocal = collect.meshPose.inverse();
    const btVector3 centre = toLocal((minimum + maximum) * 0.5f);
    // The absolute rotation gives the half size of a box that contains the turned one. Half
    // extents (1,1,1) turned 45 degrees about z become about (1.41, 1.41, 1), so the visitor can
    // be handed triangles outside the world box and has to test them itself.
    const btVector3 half = toLocal.getBasis().absolute() * ((maximum - minimum) * 0.5f);
    btScaledBvhTriangleMeshShape scaled(geometry.triangleMesh->state()->shape, scaleOf(geometry.scale));
    // The scaled shape hands over scaled corners in the mesh frame.
    scaled.processAllTriangles(&collect, centre - half, centre + half);
    // True when no visit asked to stop, which includes the case of no triangle near the box.
    return !collect.stop;
}
} // namespace Nuvra::PhysicsKit
