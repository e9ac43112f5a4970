// Character controllers: the kit's against the rigid-body library's own
// kinematic character controller, side by side in the same room.
//   Controllers100/Kit  vs Controllers100/Bullet
// One iteration is one frame: each of 100 capsules (radius 0.4, cylinder 1,
// step 0.3, slope limit 45 degrees) moves once along its own straight path,
// turning back every 150 frames, through a 100 x 100 room of 1,000 static
// boxes and ramps on a floor. Both run the same 300 frames.

#include "Platform/PhysicsKit/Controller/KitController.h"
#include "Runtime/Physics/PhysicsKitServices.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace Nuvra;
using namespace Nuvra::PhysicsKit;

constexpr int kObstacles = 1000;
constexpr int kControllers = 100;
constexpr int kTurnFrames = 150;
constexpr float kRadius = 0.4f;
constexpr float kCylinder = 1.0f;
constexpr float kStep = 0.3f;
constexpr float kSkin = 0.05f;
// At 60 frames a second this is 4.8 units per second.
constexpr float kSpeed = 0.08f; // per frame
constexpr float kFall = 0.05f;  // per frame, the kit's stand-in for gravity
constexpr float kFrame = 1.0f / 60.0f;

struct Obstacle
{
    Vec3 position;
    Vec3 halfExtents;
    // In radians.
    float tilt; // about z; 0 for a box, the ramp's angle otherwise
};

// The obstacles and the walkers' paths, shared by both sides. starts and directions run in
// parallel, indexed by controller.
struct Room
{
    std::vector<Obstacle> obstacles;
    std::vector<Vec3> starts;
    std::vector<Vec3> directions;
};

const Room& GetRoom()
{
    // Built once from a fixed seed, so both cases walk through the same room whichever runs first.
    static const Room room = [] {
        Room r;
        std::mt19937 random(62);
        std::uniform_real_distribution<float> field(-48.0f, 48.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.5f);
        std::uniform_real_distribution<float> height(0.1f, 1.2f);
        std::uniform_real_distribution<float> angle(0.2f, 0.9f);
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        for (int index = 0; index < kObstacles; ++index)
        {
            // Every fourth obstacle is a ramp: 250 ramps and 750 boxes.
            const bool ramp = index % 4 == 0;
            // Half the height, not the whole. A box with h = 0.5 has its centre at y = 0.5 and so
            // stands on the floor from 0 to 1. A ramp is a slab with h = 0.2 centred on the
            // floor's surface, so its tilt sinks one end and raises the other.
            const float h = ramp ? 0.2f : height(random);
            // About 11 to 52 degrees, so the ramps lie on both sides of the 45 degree slope limit
            // and some have to be refused.
            const float tilt = ramp ? angle(random) : 0.0f;
            r.obstacles.push_back({Vec3(field(random), ramp ? 0.0f : h, field(random)),
                                   Vec3(size(random) * (ramp ? 2.0f : 1.0f), h, size(random)), tilt});
        }
        for (int index = 0; index < kControllers; ++index)
        {
            // A 10 x 10 grid with 9 units between neighbours. Index 37 starts at x = -45 + 63 = 18
            // and z = -45 + 27 = -18.
            r.starts.emplace_back(-45.0f + 9.0f * (index % 10), 1.5f, -45.0f + 9.0f * (index / 10));
            // One random angle gives a horizontal direction of unit length, so all controllers
            // walk at the same speed.
            const float a = heading(random);
            r.directions.emplace_back(std::cos(a), 0.0f, std::sin(a));
        }
        return r;
    }();
    return room;
}

Quat TiltAboutZ(float angle)
{
    // A quaternion holds the sine and cosine of half the angle, with w last. A tilt of 0.6 gives z
    // = 0.296 and w = 0.955; a tilt of 0 gives the identity, so boxes need no special case.
    return Quat(0.0f, 0.0f, std::sin(0.5f * angle), std::cos(0.5f * angle));
}

// The frame's walk of controller index.
Vec3 WalkOf(int index, int frame)
{
    const Vec3& d = GetRoom().directions[index];
    // Frames 0 to 149 walk forward and 150 to 299 back. An unhindered controller gets 12 units
    // away and ends where it began.
    const float sign = (frame / kTurnFrames) % 2 == 0 ? 1.0f : -1.0f;
    return Vec3(d.x * kSpeed * sign, 0.0f, d.z * kSpeed * sign);
}

uint16_t SolidShader(uint32_t, FilterData, uint32_t, FilterData, uint32_t& pairFlags, const void*, uint32_t)
{
    // Asks for solved contacts for every pair, whatever its filter data.
    pairFlags = kPairSolveContact;
    return kFilterDefault;
}

void Controllers100_Kit(benchmark::State& state)
{
    Foundation* foundation = Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    Physics* physics = createPhysics(*foundation);
    SceneDesc desc(physics->getTolerancesScale());
    // The shader has to be in the description before the scene is created from it.
    desc.filterShader = SolidShader;
    Scene* scene = physics->createScene(desc);
    Material* material = physics->createMaterial(0.5f, 0.5f, 0.0f);
    std::vector<RigidActor*> actors;
    auto add = [&](const GeometryHolder& geometry, const Transform& pose) {
        // The shape is attached before the actor enters the scene. The actor is also kept in a
        // list, for release at the end.
        RigidStatic* actor = physics->createRigidStatic(pose);
        actor->createShape(geometry, *material);
        scene->addActor(*actor);
        actors.push_back(actor);
    };
    // Centred half a unit down, so that the floor's surface lies at y = 0, where the boxes stand.
    add(BoxGeometry(50.0f, 0.5f, 50.0f), Transform(Vec3(0, -0.5f, 0)));
    for (const Obstacle& o : GetRoom().obstacles)
        add(BoxGeometry(o.halfExtents), Transform(o.position, TiltAboutZ(o.tilt)));

    ControllerManager* manager = createControllerManager(*scene);
    std::vector<CapsuleController*> controllers;
    for (const Vec3& start : GetRoom().starts)
    {
        CapsuleControllerDesc c;
        c.position = ExtendedVec3(start.x, start.y, start.z);
        c.radius = kRadius;
        c.height = kCylinder;
        c.contactOffset = kSkin;
        c.stepOffset = kStep;
        // The kit takes the cosine of the steepest slope: cos 45 degrees = 0.7071. The other
        // library's controller takes the angle itself.
        c.slopeLimit = 0.70710677f;
        c.material = material;
        controllers.push_back(manager->createController(c));
    }
    const ControllerFilters filters;
    int frame = 0;
    uint64_t grounded = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kControllers; ++index)
        {
            Vec3 walk = WalkOf(index, frame);
            // WalkOf gives a purely horizontal step. The downward part is added each frame so that
            // the controller keeps meeting the ground and reports it in its flags.
            walk.y = -kFall;
            grounded += (controllers[index]->move(walk, 0.001f, kFrame, filters) & kControllerCollisionDown) != 0;
        }
        ++frame;
    }
    double travelled = 0.0;
    for (int index = 0; index < kControllers; ++index)
    {
        const ExtendedVec3& p = controllers[index]->getPosition();
        // Horizontal distance from the start, leaving out height. A free path ends near 0, so this
        // mostly shows how far obstacles pushed the controllers off their way, and lets the two
        // sides be compared.
        travelled += std::hypot(p.x - GetRoom().starts[index].x, p.z - GetRoom().starts[index].z);
    }
    // The share of moves that ended with contact below: 1 means all controllers touched ground in
    // every frame.
    state.counters["grounded"] = static_cast<double>(grounded) / (static_cast<double>(frame) * kControllers);
    state.counters["distance"] = travelled / kControllers;
    // Taken down in the reverse order of creation: the manager before the scene it was made for,
    // and the foundation last.
    manager->release();
    for (RigidActor* actor : actors)
        actor->release();
    scene->release();
    physics->release();
    foundation->release();
}

void Controllers100_Bullet(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    // Without this callback the ghost objects would not collect their overlapping pairs, and the
    // controllers rely on those to push themselves out of obstacles. It is set before any ghost is
    // added.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);

    // The world keeps plain pointers; these vectors own the shapes and objects, which therefore
    // have to stay alive while the world uses them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto add = [&](const btVector3& half, const btTransform& pose) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(shapes.back().get());
        objects.back()->setWorldTransform(pose);
        // The mask is all groups but the static one, so the static boxes form no pairs among
        // themselves.
        world.addCollisionObject(objects.back().get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    };
    add(btVector3(50.0f, 0.5f, 50.0f), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // This constructor takes the whole angle and halves it itself, unlike TiltAboutZ, so both
    // sides get the same rotation.
    for (const Obstacle& o : GetRoom().obstacles)
        add(btVector3(o.halfExtents.x, o.halfExtents.y, o.halfExtents.z),
            btTransform(btQuaternion(btVector3(0, 0, 1), o.tilt), btVector3(o.position.x, o.position.y, o.position.z)));

    // One shape serves all 100 ghosts. Its height too is the length between the caps.
    btCapsuleShape capsule(kRadius, kCylinder);
    std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> controllers;
    for (const Vec3& start : GetRoom().starts)
    {
        ghosts.push_back(std::make_unique<btPairCachingGhostObject>());
        btPairCachingGhostObject& ghost = *ghosts.back();
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z)));
        ghost.setCollisionShape(&capsule);
        ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                                 btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter |
                                     btBroadphaseProxy::CharacterFilter);
        controllers.push_back(std::make_unique<btKinematicCharacterController>(&ghost, &capsule, kStep,
                                                                               btVector3(0, 1, 0)));
        // The slope limit in radians, pi / 4 for 45 degrees.
        controllers.back()->setMaxSlope(0.78539816f);
        // This controller falls by itself, so its walk direction keeps y = 0.
        controllers.back()->setGravity(btVector3(0, -9.81f, 0));
    }
    int frame = 0;
    uint64_t grounded = 0;
    for (auto _ : state)
    {
        for (int index = 0; index < kControllers; ++index)
        {
            const Vec3 walk = WalkOf(index, frame);
            // Taken as the displacement for one update and not as a velocity, so the step per
            // frame goes in unscaled.
            controllers[index]->setWalkDirection(btVector3(walk.x, walk.y, walk.z));
            controllers[index]->updateAction(&world, kFrame);
            grounded += controllers[index]->onGround();
        }
        ++frame;
    }
    double travelled = 0.0;
    for (int index = 0; index < kControllers; ++index)
    {
        // The controller moves its ghost object, so the position is read from there.
        const btVector3& p = ghosts[index]->getWorldTransform().getOrigin();
        travelled += std::hypot(p.x() - GetRoom().starts[index].x, p.z() - GetRoom().starts[index].z);
    }
    state.counters["grounded"] = static_cast<double>(grounded) / (static_cast<double>(frame) * kControllers);
    state.counters["distance"] = travelled / kControllers;
    // Ghosts and obstacles leave the world before their owners are destroyed; the world outlives
    // them, being declared first, and would otherwise hold dangling pointers.
    for (auto& ghost : ghosts)
        world.removeCollisionObject(ghost.get());
    for (auto& object : objects)
        world.removeCollisionObject(object.get());
}
} // namespace

// 300 frames are one full way out and back, twice kTurnFrames. A fixed count also makes the
// counters of both cases cover the same walk.
BENCHMARK(Controllers100_Bullet)->Name("Controllers100/Bullet")->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(Controllers100_Kit)->Name("Controllers100/Kit")->Unit(benchmark::kMicrosecond)->Iterations(300);
