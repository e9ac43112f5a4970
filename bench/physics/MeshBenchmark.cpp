// Collision meshes: the kit's cooking and mesh rays against the library
// used directly on the same data.
//   CookTriangles10k/Kit vs CookTriangles10k/Bullet   cook and read back vs
//                                                     building the tree shape
//   CookConvex10k/Kit    vs CookConvex10k/Bullet      cook and read back vs
//                                                     the hull computer alone
//   MeshRaycast1000/Kit  vs MeshRaycast1000/Bullet    closest hits on the
//                                                     triangle mesh vs rayTest
//   MeshRaycast1000/KitScene                          the same rays through a
//                                                     scene holding the mesh as
//                                                     a shape (the mesh collider's
//                                                     path), against the same rayTest
// The mesh is a 71 x 71 vertex height field (10,000 triangles) of gentle waves.

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Physics/PhysicsKitServices.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::PhysicsKit;

// Times cooking and ray casts on one shared wave-shaped mesh, through the kit and through Bullet
// directly. GetField builds the vertices, indices and ray origins on first use and hands the same
// data to the benchmarks. On the kit side CookField sends it through a Bytes stream that the
// cooker writes and the physics object reads back, while the Bullet side reads existing arrays in
// place. The ray benchmarks cook once, before the timed loop, and report a hits counter that lets
// the variants be compared for equal work.
constexpr int kGrid = 71; // 70 x 70 quads, two triangles each: 9,800 + a strip
constexpr int kRays = 1000;

struct Field
{
    std::vector<Vec3> points;
    std::vector<uint16_t> indices;
    std::vector<Vec3> rayOrigins;
};

// The function-local static runs the lambda once and keeps the result until exit, so callers may
// hold the reference and the pointers into its vectors. The fixed seed below gives the variants in
// one run identical rays.
const Field& GetField()
{
    static const Field field = [] {
        // Vertices are stored row by row along x, so vertex (x, z) sits at z * kGrid + x. The
        // index loop depends on this order.
        Field f;
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x)
                f.points.emplace_back(float(x), 0.5f * std::sin(x * 0.3f) * std::cos(z * 0.2f), float(z));
        // The 70 x 70 quads give 9,800 triangles, or 29,400 indices. The top-up loop then adds 200
        // triangles to reach 30,000 indices, going through its 70 distinct triangles more than
        // once.
        for (int z = 0; z + 1 < kGrid; ++z)
            for (int x = 0; x + 1 < kGrid; ++x)
            {
                // For x = 2, z = 1 the corners are a = 73, b = 74, c = 144 and d = 145. The
                // largest index is 5,040, well inside 16 bits; a grid side above 256 would wrap
                // here.
                const uint16_t a = uint16_t(z * kGrid + x), b = uint16_t(a + 1), c = uint16_t(a + kGrid),
                               d = uint16_t(c + 1);
                // The order a, c, b goes first along +z and then along +x, which turns the face
                // normal up, towards the rays coming from above.
                f.indices.insert(f.indices.end(), {a, c, b, b, c, d});
            }
        // Top up to 10,000 triangles with a fan over the first row.
        for (int t = 0; f.indices.size() < 30000; ++t)
            f.indices.insert(f.indices.end(), {0, uint16_t(t % (kGrid - 1) + 1), uint16_t(kGrid + t % (kGrid - 1))});
        std::mt19937 random(63);
        std::uniform_real_distribution<float> across(0.0f, float(kGrid - 1));
        // Origins lie over the grid at height 5, while the waves stay within 0.5 of zero. A
        // downward ray of length 20 ends at -15, so it passes the whole height of the surface.
        for (int i = 0; i < kRays; ++i)
            f.rayOrigins.emplace_back(across(random), 5.0f, across(random));
        return f;
    }();
    return field;
}

// A growing memory buffer that serves as both ends of the cooking round trip. Writes append and
// reads advance a separate cursor, so data can be read from its start straight after writing,
// without a rewind.
class Bytes : public OutputStream, public InputStream
{
public:
    uint32_t write(const void* source, uint32_t count) override
    {
        const uint8_t* b = static_cast<const uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), b, b + count);
        return count;
    }
    uint32_t read(void* destination, uint32_t count) override
    {
        // A request past the end is cut to what is left, so m_Read never exceeds the size and the
        // subtraction cannot wrap. At the end of the data the result is 0.
        count = std::min<uint32_t>(count, uint32_t(m_Bytes.size() - m_Read));
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (count > 0)
            std::memcpy(destination, m_Bytes.data() + m_Read, count);
        m_Read += count;
        return count;
    }
    std::vector<uint8_t> m_Bytes;
    size_t m_Read = 0;
};

struct Kit
{
    Kit()
    {
        foundation = Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
        physics = createPhysics(*foundation);
        cooking = createCooking(*foundation, CookingParams());
    }
    ~Kit()
    {
        // Released in reverse order of creation, with the foundation last because the other two
        // were created from it.
        cooking->release();
        physics->release();
        foundation->release();
    }
    Foundation* foundation;
    Physics* physics;
    Cooking* cooking;
};

// Returns a mesh the caller must release before its Kit goes away. The stream is local, so it
// lives just long enough for the mesh to be created from it.
TriangleMesh* CookField(Kit& kit)
{
    const Field& f = GetField();
    TriangleMeshDesc desc;
    desc.points = {uint32_t(f.points.size()), sizeof(Vec3), f.points.data()};
    // One triangle is three uint16_t indices, hence the stride of 6 bytes and the 16-bit flag. The
    // three must change together.
    desc.triangles = {uint32_t(f.indices.size() / 3), 6, f.indices.data()};
    desc.flags = kMesh16BitIndices;
    Bytes bytes;
    kit.cooking->cookTriangleMesh(desc, bytes);
    return kit.physics->createTriangleMesh(bytes);
}

void CookTriangles10k_Kit(benchmark::State& state)
{
    Kit kit;
    for (auto _ : state)
    {
        TriangleMesh* mesh = CookField(kit);
        benchmark::DoNotOptimize(mesh);
        // Released inside the loop so that meshes do not pile up over the iterations; the timing
        // therefore covers the release too.
        mesh->release();
    }
}

void CookTriangles10k_Bullet(benchmark::State& state)
{
    const Field& f = GetField();
    for (auto _ : state)
    {
        btIndexedMesh part;
        part.m_numTriangles = int(f.indices.size() / 3);
        // The library keeps these pointers and does not copy the data, so the field's vectors must
        // outlive the shape.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(f.indices.data());
        part.m_triangleIndexStride = 6;
        part.m_numVertices = int(f.points.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(f.points.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_SHORT;
        btTriangleIndexVertexArray array;
        // The index type has to be passed here as well: addIndexedMesh overwrites the part's own
        // m_indexType with this argument, whose default is 32-bit integers.
        array.addIndexedMesh(part, PHY_SHORT);
        // The constructor builds the bounding volume tree, which is the work being timed; true
        // selects quantized bounds. The array is declared first, so it outlives the shape that
        // points to it.
        btBvhTriangleMeshShape shape(&array, true);
        benchmark::DoNotOptimize(&shape);
    }
}

void CookConvex10k_Kit(benchmark::State& state)
{
    Kit kit;
    const Field& f = GetField();
    for (auto _ : state)
    {
        ConvexMeshDesc desc;
        desc.points = {uint32_t(f.points.size()), sizeof(Vec3), f.points.data()};
        desc.flags = kConvexComputeConvex;
        // A new stream for each iteration, since a reused one would keep the earlier bytes and
        // grow.
        Bytes bytes;
        kit.cooking->cookConvexMesh(desc, bytes);
        ConvexMesh* mesh = kit.physics->createConvexMesh(bytes);
        benchmark::DoNotOptimize(mesh);
        mesh->release();
    }
}

void CookConvex10k_Bullet(benchmark::State& state)
{
    const Field& f = GetField();
    for (auto _ : state)
    {
        btConvexHullComputer computer;
        // Reads three consecutive floats at each stride, starting from x. The two zeros turn off
        // shrinking of the hull.
        computer.compute(&f.points[0].x, sizeof(Vec3), int(f.points.size()), 0.0f, 0.0f);
        benchmark::DoNotOptimize(computer.vertices.size());
    }
}

void MeshRaycast1000_Kit(benchmark::State& state)
{
    Kit kit;
    TriangleMesh* mesh = CookField(kit);
    const Field& f = GetField();
    const TriangleMeshGeometry geometry(mesh);
    int hits = 0;
    for (auto _ : state)
        for (const Vec3& origin : f.rayOrigins)
        {
            RaycastHit hit;
            hits += int(GeometryQuery::raycast(origin, Vec3(0, -1, 0), geometry, Transform(), 20.0f, kHitDefault, hit));
        }
    // Dividing by the iterations gives hits per pass over the 1,000 rays, a figure that does not
    // depend on how long the benchmark ran.
    state.counters["hits"] = double(hits) / double(state.iterations());
    mesh->release();
}

void MeshRaycast1000_KitScene(benchmark::State& state)
{
    Kit kit;
    TriangleMesh* mesh = CookField(kit);
    const Field& f = GetField();
    SceneDesc desc(kit.physics->getTolerancesScale());
    Scene* scene = kit.physics->createScene(desc);
    Material* material = kit.physics->createMaterial(0.5f, 0.5f, 0.0f);
    RigidStatic* actor = kit.physics->createRigidStatic(Transform());
    actor->createShape(TriangleMeshGeometry(mesh), *material);
    scene->addActor(*actor);
    int hits = 0;
    for (auto _ : state)
        for (const Vec3& origin : f.rayOrigins)
        {
            HitBuffer<RaycastHit> hit;
            hits += scene->raycast(origin, Vec3(0, -1, 0), 20.0f, hit) ? 1 : 0;
        }
    state.counters["hits"] = double(hits) / double(state.iterations());
    // The actor goes before the scene that holds it, and the mesh last, after the shape that was
    // made from it.
    actor->release();
    material->release();
    scene->release();
    mesh->release();
}

void MeshRaycast1000_Bullet(benchmark::State& state)
{
    Kit kit;
    TriangleMesh* mesh = CookField(kit);
    const Field& f = GetField();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    // The same library shape the kit mesh holds.
    btIndexedMesh part;
    // Counts and pointers both come from the cooked mesh, so they agree with each other even where
    // cooking changed the field's data. The mesh must stay alive while rays are cast.
    part.m_numTriangles = int(mesh->getNbTriangles());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->getTriangles());
    part.m_triangleIndexStride = 6;
    part.m_numVertices = int(mesh->getNbVertices());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->getVertices());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_SHORT;
    btTriangleIndexVertexArray array;
    array.addIndexedMesh(part, PHY_SHORT);
    btBvhTriangleMeshShape shape(&array, true);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    world.addCollisionObject(&object);
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state)
        for (const Vec3& origin : f.rayOrigins)
        {
            // The library takes two end points where the kit takes a direction and a length;
            // lowering y by 20 gives the same segment.
            const btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 20.0f, origin.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    state.counters["hits"] = double(hits) / double(state.iterations());
    // The object is declared after the world and so is destroyed before it. Without this removal
    // the world's destructor would reach a dead object.
    world.removeCollisionObject(&object);
    mesh->release();
}
} // namespace

BENCHMARK(CookTriangles10k_Bullet)->Name("CookTriangles10k/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(CookTriangles10k_Kit)->Name("CookTriangles10k/Kit")->Unit(benchmark::kMicrosecond);
BENCHMARK(CookConvex10k_Bullet)->Name("CookConvex10k/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(CookConvex10k_Kit)->Name("CookConvex10k/Kit")->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshRaycast1000_Bullet)->Name("MeshRaycast1000/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshRaycast1000_Kit)->Name("MeshRaycast1000/Kit")->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshRaycast1000_KitScene)->Name("MeshRaycast1000/KitScene")->Unit(benchmark::kMicrosecond);
