// The physics kit against the rigid-body library it stands on, side by
// side on the same scenes. Pairs:
//   Raycast1000/Kit  vs Raycast1000/Bullet   closest hits, layer-mask filter
//   Raycast1000/BulletEngineAlloc            the library alone, its memory from
//                                            the engine allocator as the kit's is:
//                                            the share of the node layout
//   Overlap1000/Kit  vs Overlap1000/Bullet   every shape a sphere touches
//   Step1000/Kit     vs Step1000/Bullet      one step of 1,000 falling boxes
// The query scene has 10,000 static boxes and 1,000 dynamic spheres; the
// kit filters with a pre-filter callback that tests the shape's layer, the
// library with a result callback that tests the same mask. Both step on the
// calling thread.

#include "bench/Support/RatioReporter.h"
#include "bench/physics/BulletWorld.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Physics/PhysicsKitServices.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::PhysicsKit;

// Measures ray casts, sphere overlaps and simulation steps for the kit and for Bullet on matching
// scenes. GetQueryScene generates the positions once, and Kit and Library each turn them into
// bodies whose layer comes from LayerOf. Their query filters test that layer against the same
// kLayerMask, so the hits counters of a pair can be compared. The step benchmarks build their own
// block of boxes instead and carry its state from one iteration to the next. The main function
// starts the runtime before the benchmarks run and cleans it up afterwards.
constexpr int kStaticBoxes = 10000;
constexpr int kDynamicSpheres = 1000;
constexpr int kQueries = 1000;
constexpr int kStepBodies = 1000;
// Bit n stands for layer n. With 32 layers handed out in turn, 28 of every 32 bodies can be hit.
constexpr uint32_t kLayerMask = ~0x0000000Fu; // layers 0-3 ignored

struct QueryScene
{
    std::vector<Vec3> boxes;
    std::vector<Vec3> spheres;
    std::vector<Vec3> rayOrigins;
    std::vector<Vec3> rayDirections;
    std::vector<Vec3> overlapCentres;
};

// Built on the first call and kept until exit. Both sides read these positions, and the fixed seed
// keeps them the same from one benchmark to the next, so a change in the order of the random calls
// changes the scene for both.
const QueryScene& GetQueryScene()
{
    static const QueryScene scene = [] {
        QueryScene s;
        std::mt19937 random(59);
        std::uniform_real_distribution<float> field(0.0f, 200.0f);
        std::uniform_real_distribution<float> height(1.0f, 6.0f);
        std::uniform_real_distribution<float> slope(-0.5f, 0.5f);
        // Boxes form rows of 100 with a spacing of 2: index 257 lands at x = 114, z = 4. The grid
        // spans 0 to 198, which matches the 0 to 200 range of the random positions.
        for (int index = 0; index < kStaticBoxes; ++index)
            s.boxes.emplace_back(2.0f * (index % 100), 0.0f, 2.0f * (index / 100));
        for (int index = 0; index < kDynamicSpheres; ++index)
            s.spheres.emplace_back(field(random), height(random), field(random));
        for (int index = 0; index < kQueries; ++index)
        {
            s.rayOrigins.emplace_back(field(random), 10.0f, field(random));
            // The downward part is fixed at -1 before normalizing, so the vector can never be zero
            // and no ray runs level. At the steepest slopes of 0.5 on both axes y is still about
            // -0.82, so a ray of length 50 drops some 40 units from height 10 and passes the box
            // layer.
            btVector3 dir(slope(random), -1.0f, slope(random));
            dir.normalize();
            s.rayDirections.emplace_back(dir.x(), dir.y(), dir.z());
            s.overlapCentres.emplace_back(field(random), height(random), field(random));
        }
        return s;
    }();
    return scene;
}

// Spreads bodies evenly over layers 0 to 31, so index 34 gets layer 2, which the mask drops, and
// index 36 gets layer 4, which it keeps.
uint32_t LayerOf(int index) { return static_cast<uint32_t>(index % 32); }

// ---- the kit -----------------------------------------------------------------------
class LayerFilter : public QueryFilterCallback
{
public:
    QueryHitType preFilter(const FilterData& data, const Shape* shape, const RigidActor*, uint16_t&) override
    {
        // The query's word0 is a bit mask, but the shape's word0 is a layer number. For layer 5
        // the mask is shifted right by 5 and its lowest bit is 1, giving Block; for layer 2 that
        // bit is 0, giving None. The & 31 keeps the shift below the width of the type.
        return (data.word0 >> (shape->getQueryFilterData().word0 & 31)) & 1u ? QueryHitType::Block
                                                                              : QueryHitType::None;
    }
    // The query flags in the benchmarks ask for the pre-filter alone; this override answers Block
    // without looking at the hit.
    QueryHitType postFilter(const FilterData&, const LocationHit&) override { return QueryHitType::Block; }
};

// Adds up touches batch by batch and keeps none of them, so a query can report more than the 128
// entries the buffer holds.
class OverlapCounter : public OverlapCallback
{
public:
    // The base is constructed before m_Buffer, which is fine because just the array's address is
    // passed on. The 128 must equal the array's size, or the kit would be told a wrong capacity.
    OverlapCounter() : OverlapCallback(m_Buffer, 128) {}
    bool processTouches(const OverlapHit*, uint32_t count) override
    {
        m_Count += count;
        return true;
    }
    OverlapHit m_Buffer[128];
    uint64_t m_Count = 0;
};

uint16_t StepShader(uint32_t, FilterData, uint32_t, FilterData, uint32_t& pairFlags, const void*, uint32_t)
{
    // Gives the same flags to each pair whatever its filter data: solve the contact and report
    // when a touch begins and ends. Those reports feed the counter in NoEvents, so their cost is
    // part of the step.
    pairFlags = kPairSolveContact | kPairNotifyTouchFound | kPairNotifyTouchLost;
    return kFilterDefault;
}

// Despite the name it does receive events: it sums the reported counts, which Step1000_Kit
// publishes as "reports".
class NoEvents : public SimulationEventCallback
{
public:
    void onContact(const ContactPairHeader&, const ContactPair*, uint32_t count) override { m_Count += count; }
    void onTrigger(TriggerPair*, uint32_t count) override { m_Count += count; }
    uint64_t m_Count = 0;
};

// Owns a whole kit setup with one scene, plus the actors made through Add. It must stay where it
// was constructed, because the scene is given the address of its events member.
struct Kit
{
    Kit()
    {
        foundation = Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
        physics = createPhysics(*foundation);
        SceneDesc desc(physics->getTolerancesScale());
        desc.gravity = Vec3(0, -9.81f, 0);
        desc.filterShader = StepShader;
        desc.simulationEventCallback = &events;
        scene = physics->createScene(desc);
        material = physics->createMaterial(0.5f, 0.5f, 0.0f);
    }
    ~Kit()
    {
        // Actors are released while their scene still exists, then the scene, the physics object
        // and the foundation, each before what it was created from. The events member is destroyed
        // after this body, so it outlives the scene that points to it.
        for (RigidActor* actor : actors)
            actor->release();
        scene->release();
        physics->release();
        foundation->release();
    }
    // Gives the actor one shape and takes over its ownership: the destructor releases it, so
    // callers must not. The template returns the concrete type, which lets a caller go on to set
    // the mass of a dynamic actor.
    template <class Actor>
    Actor* Add(Actor* actor, const GeometryHolder& geometry, uint32_t layer)
    {
        Shape* shape = actor->createShape(geometry, *material);
        // word0 carries the layer number that LayerFilter::preFilter reads back.
        shape->setQueryFilterData(FilterData{layer, 0, 0, 0});
        scene->addActor(*actor);
        actors.push_back(actor);
        return actor;
    }
    void BuildQueryScene()
    {
        const QueryScene& s = GetQueryScene();
        for (size_t index = 0; index < s.boxes.size(); ++index)
            Add(physics->createRigidStatic(Transform(s.boxes[index])), BoxGeometry(0.5f, 0.5f, 0.5f),
                LayerOf(static_cast<int>(index)));
        for (size_t index = 0; index < s.spheres.size(); ++index)
        {
            RigidDynamic* sphere = Add(physics->createRigidDynamic(Transform(s.spheres[index])), SphereGeometry(0.5f),
                                       LayerOf(static_cast<int>(index)));
            // Called after Add because the inertia is worked out from the shape, which Add
            // attaches.
            RigidBodyExt::setMassAndUpdateInertia(*sphere, 1.0f);
        }
        // Queries are asked of a scene that has stepped, as in a game.
        scene->simulate(1.0f / 60.0f);
        // Passing true waits for the step to finish, so queries do not start while it is running.
        scene->fetchResults(true);
    }

    NoEvents events;
    Foundation* foundation;
    Physics* physics;
    Scene* scene;
    Material* material;
    std::vector<RigidActor*> actors;
};

void Raycast1000_Kit(benchmark::State& state)
{
    Kit kit;
    kit.BuildQueryScene();
    const QueryScene& s = GetQueryScene();
    LayerFilter filter;
    QueryFilterData filterData;
    filterData.data.word0 = kLayerMask;
    // Without the prefilter flag the callback would not be asked, and the four masked layers would
    // be hit as well.
    filterData.flags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kQueries; ++index)
        {
            // A new buffer for each ray, so that a miss cannot show the block of the ray before.
            HitBuffer<RaycastHit> hit;
            kit.scene->raycast(s.rayOrigins[index], s.rayDirections[index], 50.0f, hit, kHitDefault, filterData,
                               &filter);
            hits += hit.hasBlock;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}

void Overlap1000_Kit(benchmark::State& state)
{
    Kit kit;
    kit.BuildQueryScene();
    const QueryScene& s = GetQueryScene();
    LayerFilter filter;
    QueryFilterData filterData;
    filterData.data.word0 = kLayerMask;
    // LayerFilter answers Block for a layer that passes, while this benchmark counts touches.
    // kQueryNoBlock makes those shapes arrive as touches, which is what OverlapCounter sums.
    filterData.flags = kQueryStatic | kQueryDynamic | kQueryPrefilter | kQueryNoBlock;
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kQueries; ++index)
        {
            OverlapCounter counter;
            kit.scene->overlap(SphereGeometry(1.5f), Transform(s.overlapCentres[index]), counter, filterData,
                               &filter);
            hits += counter.m_Count;
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}

void Step1000_Kit(benchmark::State& state)
{
    Kit kit;
    kit.Add(kit.physics->createRigidStatic(Transform(Vec3(0, -0.5f, 0))), BoxGeometry(50, 0.5f, 50), 0);
    for (int index = 0; index < kStepBodies; ++index)
    {
        // Stacks the boxes 10 x 10 x 10 at a spacing of 1.2. Index 347 gives x = 7 * 1.2 = 8.4, y
        // = 0.6 + 3 * 1.2 = 4.2 and z = 4 * 1.2 = 4.8. Step1000_Bullet repeats this formula, and
        // the two must stay equal.
        const Vec3 position(1.2f * (index % 10), 0.6f + 1.2f * (index / 100), 1.2f * ((index / 10) % 10));
        RigidDynamic* box = kit.Add(kit.physics->createRigidDynamic(Transform(position)),
                                    BoxGeometry(0.5f, 0.5f, 0.5f), 0);
        RigidBodyExt::setMassAndUpdateInertia(*box, 1.0f);
    }
    // The scene is not reset between iterations, so each one times the next moment of the same
    // fall. The average depends on the number of iterations.
    for (auto _ : state)
    {
        kit.scene->simulate(1.0f / 60.0f);
        kit.scene->fetchResults(true);
    }
    state.counters["reports"] = static_cast<double>(kit.events.m_Count);
    int awake = 0;
    // The ground is in the actor list too, so the type is tested before the cast to RigidDynamic.
    for (RigidActor* actor : kit.actors)
        awake += actor->getType() == ActorType::RigidDynamic && !static_cast<RigidDynamic*>(actor)->isSleeping();
    state.counters["awake"] = awake;
}

// ---- the library directly ----------------------------------------------------------
// The physical settings the kit gives its bodies: its default sleep
// threshold and angular damping, and a friction whose product with itself
// is the kit's average of two 0.5 materials.
constexpr Bench::BodySettings kKitBodies{0.70710678f, 0.05f, 0.31622777f};

// The Bullet counterpart of Kit, with the same scene data and layers. The shapes are members of
// the world object and are shared by the bodies, unlike the kit side, which creates a shape for
// each actor.
struct Library : Bench::BulletWorld
{
    Library() : BulletWorld(kKitBodies) {}
    btRigidBody* Add(btCollisionShape* shape, const Vec3& position, float mass, uint32_t layer)
    {
        // The qualified name is needed because this Add hides the base's version. A mass of 0
        // makes a body static.
        return BulletWorld::Add(shape, position.x, position.y, position.z, mass, layer);
    }
    void BuildQueryScene()
    {
        const QueryScene& s = GetQueryScene();
        for (size_t index = 0; index < s.boxes.size(); ++index)
            Add(&box, s.boxes[index], 0.0f, LayerOf(static_cast<int>(index)));
        for (size_t index = 0; index < s.spheres.size(); ++index)
            Add(&sphere, s.spheres[index], 1.0f, LayerOf(static_cast<int>(index)));
        // Queries are asked of a world that has stepped, as in a game.
        world.stepSimulation(1.0f / 60.0f, 0);
    }
};

// The same test as LayerFilter::preFilter, with the layer taken from the object's user index. In a
// collision world a proxy's client object is the collision object itself, which makes the cast
// valid.
bool InMask(const btBroadphaseProxy* proxy)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (kLayerMask >> (object->getUserIndex() & 31)) & 1u;
}

// Replaces the library's own group and mask test with the layer mask; keeping the nearest hit is
// left to the base class.
struct MaskedClosestRay : btCollisionWorld::ClosestRayResultCallback
{
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy); }
};

struct MaskedContactCount : btCollisionWorld::ContactResultCallback
{
    bool needsCollision(btBroadphaseProxy* proxy) const override { return InMask(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override
    {
        // One hit per object that really overlaps (the library also reports
        // points a little apart), as the kit reports one per shape.
        if (point.getDistance() <= 0.0f && other->getCollisionObject() != last)
        {
            last = other->getCollisionObject();
            ++count;
        }
        return 0;
    }
    const btCollisionObject* last = nullptr;
    uint64_t count = 0;
};

void Raycast1000_Bullet(benchmark::State& state)
{
    Library library;
    library.BuildQueryScene();
    const QueryScene& s = GetQueryScene();
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kQueries; ++index)
        {
            const btVector3 from(s.rayOrigins[index].x, s.rayOrigins[index].y, s.rayOrigins[index].z);
            // The library wants an end point, so the unit direction is scaled by 50, the length
            // given to the kit.
            const btVector3 to =
                from + btVector3(s.rayDirections[index].x, s.rayDirections[index].y, s.rayDirections[index].z) * 50.0f;
            MaskedClosestRay callback(from, to);
            library.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}

void Raycast1000_BulletEngineAlloc(benchmark::State& state)
{
    // While a foundation lives the library allocates through the kit's host.
    Foundation* foundation = Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    // The library world is built and destroyed inside this call, so its memory is both taken and
    // given back while the foundation lives. Releasing the foundation earlier would split the two
    // between allocators.
    Raycast1000_Bullet(state);
    foundation->release();
}

void Overlap1000_Bullet(benchmark::State& state)
{
    Library library;
    library.BuildQueryScene();
    const QueryScene& s = GetQueryScene();
    btSphereShape probeShape(1.5f);
    // The probe is not added to the world. contactTest works out its bounds from the current
    // transform on each call, so moving the origin is enough.
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    uint64_t hits = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kQueries; ++index)
        {
            probe.getWorldTransform().setOrigin(
                btVector3(s.overlapCentres[index].x, s.overlapCentres[index].y, s.overlapCentres[index].z));
            // Must be new for each query: a kept last pointer would skip an object that ended one
            // query and starts the next.
            MaskedContactCount callback;
            library.world.contactTest(&probe, callback);
            hits += callback.count;
        }
    }
    state.counters["hits"] = static_cast<double>(hits) / state.iterations();
}

void Step1000_Bullet(benchmark::State& state)
{
    Library library;
    library.Add(&library.ground, Vec3(0, -0.5f, 0), 0.0f, 0);
    for (int index = 0; index < kStepBodies; ++index)
    {
        const Vec3 position(1.2f * (index % 10), 0.6f + 1.2f * (index / 100), 1.2f * ((index / 10) % 10));
        library.Add(&library.box, position, 1.0f, 0);
    }
    // With 0 as the maximum of substeps the library makes one step of exactly the time given,
    // without collecting or splitting time, which matches one simulate call of the kit.
    for (auto _ : state)
        library.world.stepSimulation(1.0f / 60.0f, 0);
    int awake = 0;
    // Counted after the last step, outside the timing, for comparison with the kit's "awake"
    // figure.
    for (int index = 0; index < library.world.getNumCollisionObjects(); ++index)
        awake += library.world.getCollisionObjectArray()[index]->isActive();
    state.counters["awake"] = awake;
}
} // namespace

// Registration happens during static initialization, before main. The part of the name after the
// slash tells the variants apart, and a shared unit keeps their rows comparable.
BENCHMARK(Raycast1000_Bullet)->Name("Raycast1000/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(Raycast1000_BulletEngineAlloc)->Name("Raycast1000/BulletEngineAlloc")->Unit(benchmark::kMicrosecond);
BENCHMARK(Raycast1000_Kit)->Name("Raycast1000/Kit")->Unit(benchmark::kMicrosecond);
BENCHMARK(Overlap1000_Bullet)->Name("Overlap1000/Bullet")->Unit(benchmark::kMicrosecond);
BENCHMARK(Overlap1000_Kit)->Name("Overlap1000/Kit")->Unit(benchmark::kMicrosecond);
// A fixed number of steps, so both run the same stretch of the fall.
BENCHMARK(Step1000_Bullet)->Name("Step1000/Bullet")->Unit(benchmark::kMicrosecond)->Iterations(300);
// 300 steps of 1/60 s are 5 simulated seconds. The count must equal the one for Step1000/Bullet,
// since the cost of a step changes as the boxes land and settle.
BENCHMARK(Step1000_Kit)->Name("Step1000/Kit")->Unit(benchmark::kMicrosecond)->Iterations(300);

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    // The library adds "/iterations:300" to the name of a benchmark with a fixed count, so that
    // suffix is listed next to plain "Bullet" and has to follow the value used above. The result
    // is stored so that cleanup runs before the return.
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"Bullet", "Bullet/iterations:300", "Raycasts"});
    Nuvra::RuntimeCleanup();
    return result;
}
