// The engine's physics (game objects with colliders and bodies, the
// physics manager) against the rigid-body library used directly, and the
// raycast service's segment batch against separate casts. Pairs:
//   FixedStep1000/Engine     vs FixedStep1000/Bullet    one fixed step of 1,000
//                                                       bodies in a pile, contact
//                                                       reports on, no-op handlers
//   ManagerRaycast1000/Engine vs ManagerRaycast1000/Bullet  closest hits with the
//                                                       layer mask, 10,000 static
//                                                       boxes and 1,000 spheres
//   SegmentBatch1000/Batch   vs SegmentBatch1000/Raycasts   1,000 particle segments
//                                                       in one batch, or one
//                                                       closest cast each
// The kit has one foundation at a time, so each engine case starts the
// physics manager and stops it again.

#include "bench/physics/BulletWorld.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

namespace Nuvra
{
// Tells its game object that scripts handle the collision messages (the
// row of MeshFilter stands in for a script component).
class CollisionReceiver : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(CollisionReceiver, ClassIDs::MeshFilter, Component)
public:
    CollisionReceiver(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    // OnCollisionStay, and OnCollisionEnter or Exit.
    uint32_t GetSupportedMessages() override { return 3; }
};

template <class TransferFunction>
void CollisionReceiver::Transfer(TransferFunction& transfer)
{
    // The receiver has no data of its own, so only the base class's fields are transferred.
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CollisionReceiver)
} // namespace Nuvra

namespace
{
using namespace Nuvra;

constexpr int kPileBodies = 1000;
constexpr int kStaticBoxes = 10000;
constexpr int kSpheres = 1000;
constexpr int kRays = 1000;
constexpr int kSegments = 1000;
constexpr float kStepTime = 1.0f / 60.0f;
// Equals 0xFFFFFFF0, so layers 4 to 31 are hit. With layers dealt out as index % 32, rays pass
// through 1,252 of the 10,000 boxes and 128 of the 1,000 spheres.
constexpr uint32_t kLayerMask = ~0x0000000Fu; // layers 0-3 ignored
uint64_t g_Messages = 0;

// Does next to nothing, so the step's time is that of producing and delivering the messages; the
// count shows that they did arrive.
void CountMessage(Object&, int32_t, const MessageData&)
{
    ++g_Messages;
}

// The physics manager running over a fresh kit, and the game objects made
// for one case.
class EngineWorld
{
public:
    // Brings up the classes, the message table and the manager in the order they depend on each
    // other. A case makes its EngineWorld before its timed loop, so none of this is measured.
    EngineWorld()
    {
        // Class registration belongs to the whole process and happens once, however many worlds
        // are made. The steps after it run for every world.
        static const bool registered = [] {
            RegisterEngineClasses();
            RegisterPhysicsClasses();
            GetClassRegistry().SetClassRegistrationCallback(CollisionReceiver::kClassID, &CollisionReceiver::RegisterClass,
                                                            nullptr, nullptr, nullptr);
            GetClassRegistry().InitializeClasses();
            InitializeManagerTableClassIDs();
            return true;
        }();
        (void)registered;
        GameObject::InitializeClass();
        CreateMessageHandler();
        Collider::InitializeClass();
        Rigidbody::InitializeClass();
        CharacterController::InitializeClass();
        // One handler counts all three kinds of collision message. The message handler must exist
        // by now, and the table is built only after these registrations.
        for (const MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
            RegisterMessageHandler(CollisionReceiver::kClassID, *message, &CountMessage, kMessageParameterCollision);
        BuildMessageTable();
        PhysicMaterial::InitializeClass();
        PhysicsManager::InitializeClass();
        m_Manager = static_cast<PhysicsManager*>(
            ProduceObject(ClassIDs::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
        // The manager goes into the table before it awakes, so code that looks it up by index can
        // already find it.
        SetManagerInTable(kPhysicsManagerIndex, m_Manager);
        m_Manager->AwakeAfterLoad(kAwakeDefault);
    }
    ~EngineWorld()
    {
        // Game objects go first, while the manager their colliders and bodies depend on is still
        // alive. Then the table entry is cleared, so nothing finds the manager through it during
        // or after its destruction.
        for (GameObject* root : m_Roots)
            DestroyObjectChecked(root, true);
        SetManagerInTable(kPhysicsManagerIndex, nullptr);
        DestroySingleObject(m_Manager);
        PhysicsManager::CleanupClass();
        GameObject::CleanupClass();
    }

    GameObject& Add(const char* component, const Vector3f& position, int layer)
    {
        // The component names form a list that ends with the null pointer; leaving it out would
        // make the call read past its arguments.
        GameObject* gameObject = CreateGameObject("Body", "Transform", component, nullptr);
        gameObject->GetTransform().SetPosition(position);
        gameObject->SetLayer(static_cast<uint32_t>(layer));
        // Remembered for the destructor, so callers get a reference and must not destroy the
        // object themselves.
        m_Roots.push_back(gameObject);
        return *gameObject;
    }
    GameObject& AddBox(const Vector3f& position, const Vector3f& size, int layer = 0)
    {
        GameObject& gameObject = Add("BoxCollider", position, layer);
        // The result is used without a check, which holds because Add has just created the object
        // with a BoxCollider.
        static_cast<BoxCollider*>(gameObject.QueryComponentExactClass(ClassIDs::BoxCollider))->SetSize(size);
        return gameObject;
    }

    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Roots;
};

// ---- the scenes ------------------------------------------------------------------------
Vector3f PilePosition(int index)
{
    // Ten layers of 10 x 10 unit boxes, 1.2 apart, so they start with gaps of 0.2 and fall onto
    // each other. Index 345 lies at (6, 4.2, 4.8). The lowest layer starts 0.1 above the ground.
    return Vector3f(1.2f * (index % 10), 0.6f + 1.2f * (index / 100), 1.2f * ((index / 10) % 10));
}

// Input for the raycast and segment cases. Both sides of a pair read the same instance, so their
// hit counters can be compared.
struct QueryScene
{
    std::vector<Vector3f> boxes, spheres, rayOrigins, rayDirections;
    std::vector<RaycastSegment> segments;
};

const QueryScene& GetQueryScene()
{
    static const QueryScene scene = [] {
        QueryScene s;
        std::mt19937 random(61);
        std::uniform_real_distribution<float> field(0.0f, 200.0f);
        std::uniform_real_distribution<float> height(1.0f, 6.0f);
        std::uniform_real_distribution<float> slope(-0.5f, 0.5f);
        std::uniform_real_distribution<float> cloud(-5.0f, 5.0f);
        // A 100 x 100 grid with a spacing of 2, covering 0 to 198 on both axes; index 250 lies at
        // (100, 0, 4). The boxes are 1 wide, so gaps of 1 remain, and with no floor beneath a ray
        // can miss everything.
        for (int index = 0; index < kStaticBoxes; ++index)
            s.boxes.emplace_back(2.0f * (index % 100), 0.0f, 2.0f * (index / 100));
        for (int index = 0; index < kSpheres; ++index)
            s.spheres.emplace_back(field(random), height(random), field(random));
        for (int index = 0; index < kRays; ++index)
        {
            s.rayOrigins.emplace_back(field(random), 10.0f, field(random));
            // Mostly downward. Even the steepest sideways slant leaves a drop of over 80 units
            // along a ray of length 100, so from y = 10 each ray crosses the whole field.
            Vector3f dir(slope(random), -1.0f, slope(random));
            // Unit length, so that the ray length of 100 is a true distance.
            s.rayDirections.push_back(dir / std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z));
        }
        // A burst of particles over one corner of the field, each falling a
        // little in one frame.
        for (int index = 0; index < kSegments; ++index)
        {
            RaycastSegment segment;
            // Starts between y = 0.3 and 1.3, around the box tops at 0.5, and ends 0.6 lower. With
            // cloud values of 0 a segment runs from 0.8 down to 0.2, and so crosses the height of
            // a box top.
            segment.m_Start = Vector3f(100.0f + cloud(random), 0.3f + 0.1f * cloud(random) + 0.5f, 100.0f + cloud(random));
            segment.m_End = segment.m_Start + Vector3f(0.05f * cloud(random), -0.6f, 0.05f * cloud(random));
            s.segments.push_back(segment);
        }
        return s;
    }();
    return scene;
}

void BuildEngineQueryScene(EngineWorld& world)
{
    const QueryScene& s = GetQueryScene();
    // Boxes and spheres get layers 0 to 31 in turn, by the same rule as in the library's scene, so
    // the mask leaves out the same objects on both sides.
    for (size_t index = 0; index < s.boxes.size(); ++index)
        world.AddBox(s.boxes[index], Vector3f(1, 1, 1), static_cast<int>(index % 32));
    for (size_t index = 0; index < s.spheres.size(); ++index)
    {
        GameObject& sphere = world.Add("SphereCollider", s.spheres[index], static_cast<int>(index % 32));
        EngineString error;
        // The body makes the sphere a moving object; the boxes get none and stay static.
        sphere.AddComponentByName("Rigidbody", &error);
    }
    // Queries are asked of a scene that has stepped, as in a game.
    FixedStepPhysics(kStepTime);
}

// ---- the library directly ------------------------------------------------------------------
// What the engine gives its bodies: friction 0.6 from the default material
// (the library multiplies the two bodies' values), its sleep threshold and
// angular damping.
constexpr Bench::BodySettings kEngineBodies{0.77459667f, 0.05f, 0.1f};

// Gives the library's world the engine's body settings and takes the engine's vector type. Its Add
// hides the one of the base class, which is therefore called by its full name.
struct Library : Bench::BulletWorld
{
    Library() : BulletWorld(kEngineBodies) {}
    void Add(btCollisionShape* shape, const Vector3f& position, float mass, int layer)
    {
        BulletWorld::Add(shape, position.x, position.y, position.z, mass, static_cast<uint32_t>(layer));
    }
};

struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Replaces the base class's test of collision groups with the engine's layer test, reading the
    // layer that Add stored in the user index. Layer 3 gives 0 and is skipped, layer 4 gives 1 and
    // is tested. The & 31 keeps the shift within the width of the mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (kLayerMask >> (object->getUserIndex() & 31)) & 1u;
    }
};

// ---- cases -----------------------------------------------------------------------------------
void FixedStep1000_Engine(benchmark::State& state)
{
    // The ground is a collider without a body, its surface at y = 0. The boxes above it each get a
    // Rigidbody and the receiver, which is what makes the engine report their contacts.
    EngineWorld world;
    world.AddBox(Vector3f(0, -0.5f, 0), Vector3f(100, 1, 100));
    for (int index = 0; index < kPileBodies; ++index)
    {
        GameObject& body = world.AddBox(PilePosition(index), Vector3f(1, 1, 1));
        EngineString error;
        body.AddComponentByName("Rigidbody", &error);
        // Creates a CollisionReceiver, which is registered under this name's class.
        body.AddComponentByName("MeshFilter", &error);
    }
    // The counter is global, so a previous run's messages have to be cleared before the loop.
    g_Messages = 0;
    for (auto _ : state)
        FixedStepPhysics(kStepTime);
    // Average number of messages per step.
    state.counters["messages"] = static_cast<double>(g_Messages) / static_cast<double>(state.iterations());
}

void FixedStep1000_Bullet(benchmark::State& state)
{
    Library library;
    // Mass 0 makes it static. The shape's half extents of (50, 0.5, 50) equal the engine's ground
    // of 100 x 1 x 100.
    library.Add(&library.ground, Vector3f(0, -0.5f, 0), 0.0f, 0);
    for (int index = 0; index < kPileBodies; ++index)
        library.Add(&library.box, PilePosition(index), 1.0f, 0);
    for (auto _ : state)
        library.world.stepSimulation(kStepTime, 0);
}

void ManagerRaycast1000_Engine(benchmark::State& state)
{
    EngineWorld world;
    BuildEngineQueryScene(world);
    const QueryScene& s = GetQueryScene();
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kRays; ++index)
        {
            RaycastHit hit;
            // Raycast's result adds 1 for a hit, so the counter can be held against that of the
            // library's case.
            hits += world.m_Manager->Raycast(s.rayOrigins[index], s.rayDirections[index], 100.0f, kLayerMask, 0, hit);
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void ManagerRaycast1000_Bullet(benchmark::State& state)
{
    Library library;
    const QueryScene& s = GetQueryScene();
    for (size_t index = 0; index < s.boxes.size(); ++index)
        library.Add(&library.box, s.boxes[index], 0.0f, static_cast<int>(index % 32));
    for (size_t index = 0; index < s.spheres.size(); ++index)
        library.Add(&library.sphere, s.spheres[index], 1.0f, static_cast<int>(index % 32));
    // One step first, as in BuildEngineQueryScene, so that both sides are asked about spheres that
    // have moved for one step.
    library.world.stepSimulation(kStepTime, 0);
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kRays; ++index)
        {
            const Vector3f& o = s.rayOrigins[index];
            // The library takes the two end points of a ray, while the manager takes direction and
            // length; 100 is the same reach.
            const Vector3f to = o + s.rayDirections[index] * 100.0f;
            // A new callback for each ray, because it keeps the closest hit so far, and an old one
            // would cut the next ray short.
            MaskedClosestRay callback(btVector3(o.x, o.y, o.z), btVector3(to.x, to.y, to.z));
            library.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
            hits += callback.hasHit();
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void SegmentBatch1000_Batch(benchmark::State& state)
{
    EngineWorld world;
    BuildEngineQueryScene(world);
    const QueryScene& s = GetQueryScene();
    // The batch call takes the engine's own array type, so the segments are copied over once,
    // before timing starts.
    dynamic_array<RaycastSegment> segments(kMemTempAlloc);
    for (const RaycastSegment& segment : s.segments)
        segments.push_back(segment);
    // Room for one hit per segment. Each iteration writes from the start again, while written adds
    // up the returned counts.
    std::vector<SegmentHit> hits(kSegments);
    uint64_t written = 0;
    for (auto _ : state)
        written += GetPhysicsRaycast()->IntersectSegmentBatch(segments, hits.data(), hits.size(), kLayerMask, true,
                                                              256, 0, false);
    state.counters["hits"] = static_cast<double>(written) / static_cast<double>(state.iterations());
}

void SegmentBatch1000_Raycasts(benchmark::State& state)
{
    EngineWorld world;
    BuildEngineQueryScene(world);
    const QueryScene& s = GetQueryScene();
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (const RaycastSegment& segment : s.segments)
        {
            // Turns the segment into a unit direction and a length, so the cast ends where the
            // segment ends. The division is well defined, since every segment drops by 0.6 and so
            // has a length above 0.
            const Vector3f delta = segment.m_End - segment.m_Start;
            const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
            RaycastHit hit;
            hits += world.m_Manager->Raycast(segment.m_Start, delta / length, length, kLayerMask, 1, hit);
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
} // namespace

// A fixed number of steps, so both run the same stretch of the fall.
BENCHMARK(FixedStep1000_Bullet)->Name("FixedStep1000/Bullet")->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(FixedStep1000_Engine)->Name("FixedStep1000/Engine")->Unit(benchmark::kMicrosecond)->Iterations(300);
// Queries leave the scene unchanged, so the iteration count is free and the benchmark library
// picks it, unlike for the falling pile.
BENCHMARK(ManagerRaycast1000_Bullet)->Name("ManagerRaycast1000/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(ManagerRaycast1000_Engine)->Name("ManagerRaycast1000/Engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(SegmentBatch1000_Raycasts)->Name("SegmentBatch1000/Raycasts")->Unit(benchmark::kMicrosecond);
BENCHMARK(SegmentBatch1000_Batch)->Name("SegmentBatch1000/Batch")->Unit(benchmark::kMicrosecond);
