#pragma once
// The kit's side of its objects over the rigid-body library: included only
// by the kit's own sources, never by a public header.

#include "Platform/PhysicsKit/KitScene.h"

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Nuvra::PhysicsKit
{
// ---- memory: everything through the foundation's allocator -------------------
void* kitAllocate(size_t size, const char* typeName);
void kitDeallocate(void* pointer);

template <class T, class... Args>
T* kitNew(Args&&... args)
{
    void* memory = kitAllocate(sizeof(T), "kit object");
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}
template <class T>
void kitDelete(T* object)
{
    if (object)
    {
        object->~T();
        kitDeallocate(object);
    }
}

template <class T>
struct KitStlAllocator
{
    using value_type = T;
    KitStlAllocator() = default;
    template <class U>
    KitStlAllocator(const KitStlAllocator<U>&) {}
    T* allocate(size_t count)
    {
        void* memory = kitAllocate(count * sizeof(T), "kit container");
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { kitDeallocate(pointer); }
    template <class U>
    bool operator==(const KitStlAllocator<U>&) const { return true; }
};
template <class T>
using KitVector = std::vector<T, KitStlAllocator<T>>;

#define NUVRA_KIT_ERROR(code, ...)                                                                              \
    do                                                                                                         \
    {                                                                                                          \
        if (::Nuvra::PhysicsKit::Foundation* kitFoundation_ = ::Nuvra::PhysicsKit::getFoundation())            \
            kitFoundation_->error((code), __FILE__, __LINE__, __VA_ARGS__);                                    \
    } while (false)

// ---- conversions -----------------------------------------------------------
inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }
inline btTransform toBt(const Transform& t) { return btTransform(toBt(t.q), toBt(t.p)); }
inline Transform fromBt(const btTransform& t) { return Transform(fromBt(t.getOrigin()), fromBt(t.getRotation())); }

// A new library shape for a valid geometry (its user pointer unset): a
// convex shape for every geometry but the triangle mesh.
btCollisionShape* createBulletShape(const GeometryHolder& geometry);
// The mesh geometries' part of it (KitMeshes.cpp).
btCollisionShape* createMeshBulletShape(const GeometryHolder& geometry);
// The shape as a convex one; null for a triangle mesh.
inline btConvexShape* asConvex(btCollisionShape* shape)
{
    return shape != nullptr && shape->isConvex() ? static_cast<btConvexShape*>(shape) : nullptr;
}

// Mesh geometries in the queries (KitMeshes.cpp). The ray answers the entry
// distance, the normal and, for a triangle mesh, the kit triangle.
bool rayMeshGeometry(const btVector3& origin, const btVector3& dir, const GeometryHolder& geometry,
                     const btTransform& pose, float maxDistance, float& t, btVector3& normal, uint32_t& faceIndex);
void meshGeometryAabb(const GeometryHolder& geometry, const btTransform& pose, btVector3& minimum,
                      btVector3& maximum);
// Calls visit(triangle shape in world space) for each triangle of the
// scaled mesh at the pose whose box meets the world box; false from visit stops.
bool forEachTriangleInBox(const TriangleMeshGeometry& geometry, const btTransform& pose, const btVector3& minimum,
                          const btVector3& maximum, const std::function<bool(const btConvexShape&)>& visit);
// The half extents of the box around the scaled hull in its own frame.
Vec3 convexMeshHalfExtents(const ConvexMeshGeometry& geometry, Vec3& centre);

// What a collision object's user index says it is.
enum CollisionObjectKind : int
{
    kObjectForeign = 0,
    kObjectActorBody = 1,   // user pointer: ActorState
    kObjectTriggerGhost = 2 // user pointer: Shape
};

struct ShapeState
{
    Shape* shape = nullptr;
    btCollisionShape* bulletShape = nullptr;
    // The trigger's own collision object, following its actor's pose.
    btCollisionObject* ghost = nullptr;
    bool inCompound = false;
};

struct PairKey
{
    ObjectId low = 0, high = 0;
    bool operator==(const PairKey& other) const { return low == other.low && high == other.high; }
};
inline PairKey makePairKey(ObjectId a, ObjectId b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
struct PairKeyHash
{
    size_t operator()(const PairKey& key) const
    {
        return std::hash<uint64_t>()(key.low * 0x9E3779B97F4A7C15ull ^ key.high);
    }
};

// The filter shader's answer for one pair of shapes.
struct PairFilter
{
    uint16_t filterFlags = 0;
    uint32_t pairFlags = 0;
};

// One pair of shapes that touched in the last delivered step.
struct TouchRecord
{
    Shape* shapes[2] = {nullptr, nullptr};
    ObjectId shapeIds[2] = {0, 0};
    RigidActor* actors[2] = {nullptr, nullptr};
    uint32_t pairFlags = 0;
    bool trigger = false;
    uint16_t removedShapes = 0; // kContactPairRemovedShape0/1
    uint16_t removedActors = 0; // kContactHeaderRemovedActor0/1
    // The step that last saw the pair touch.
    uint64_t lastStep = 0;
};

// A pair touching after this step, with its points in the scene's buffer.
struct CurrentTouch
{
    PairKey key;
    TouchRecord* record;
    bool found;
    uint32_t firstPoint;
    uint32_t pointCount;
};

template <class K, class V>
using KitPairMap =
    std::unordered_map<K, V, PairKeyHash, std::equal_to<K>, KitStlAllocator<std::pair<const K, V>>>;

class CapsuleController;
class D6Joint;

Transform multiply(const Transform& a, const Transform& b);
Transform inverse(const Transform& t);

struct ActorState
{
    RigidActor* actor = nullptr;
    // The character controller this actor carries, if any.
    CapsuleController* controller = nullptr;
    // The joints that name this actor.
    KitVector<D6Joint*> joints;
    Physics* physics = nullptr;
    Scene* scene = nullptr;
    btCompoundShape* compound = nullptr;
    btRigidBody* body = nullptr;
    bool bodyInWorld = false;
    KitVector<Shape*> shapes;
    // How many of the shapes are triggers with a ghost of their own.
    uint32_t ghostCount = 0;
    // Actor frame: the body's transform is pose * cmassLocal. The centre's
    // inverse is kept beside it, as every read of the actor's pose and every
    // re-placing of the shapes takes it; set both through setCMassLocal.
    Transform pose;
    Transform cmassLocal;
    Transform cmassInverse = inverse(Transform());
    float mass = 1.0f;
    Vec3 inertia{1.0f, 1.0f, 1.0f};
    uint8_t bodyFlags = 0;
    bool hasTarget = false;
    Transform target;
    float sleepThreshold = 0.05f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint32_t positionIterations = 4;
    uint32_t velocityIterations = 1;

    void setCMassLocal(const Transform& centre)
    {
        cmassLocal = centre;
        cmassInverse = inverse(centre);
    }
    bool isDynamic() const { return actor->getType() == ActorType::RigidDynamic; }
    bool isKinematic() const { return (bodyFlags & kRigidBodyKinematic) != 0; }
    // Writes mass, inertia and flags to the body (and a static actor's pose).
    void applyBodyProperties();
    // Puts the body where the actor at this pose has its centre of mass.
    void placeBody(const Transform& actorPose);
    void applyChildPoses();
    // A body with one solid shape at its centre of mass collides with that
    // shape itself, not through a compound of one.
    void chooseCollisionShape();
    bool usesCompound() const { return body->getCollisionShape() == compound; }
    // Puts a shape into the compound (solid) or into a ghost (trigger), and back out.
    void placeShape(Shape& shape);
    void unplaceShape(Shape& shape);
    void updateWorldMembership();
    // Counted rather than looked for: every step asks each actor, and most have no trigger.
    bool hasGhosts() const { return ghostCount != 0; }
    void updateGhostPoses();
    // Places the triggers about a pose known to be the actor's current one.
    void updateGhostPoses(const Transform& actorPose);
    Transform currentPose() const;
    // The actor's position alone, without turning the body's basis into a quaternion where it can.
    Vec3 currentPosition() const;
    // True, with an invalid-operation report, while the actor's scene steps.
    bool refuseWhileSimulating(const char* operation) const;
};

class StepTask : public LightCpuTask
{
public:
    void run() override;
    const char* getName() const override { return "Simulation Step"; }
    void release() override;
    SceneState* m_State = nullptr;
    float m_Dt = 0.0f;
};

class FilterCallback;

struct SceneState
{
    Scene* scene = nullptr;
    SceneDesc desc;
    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    FilterCallback* overlapFilter = nullptr;
    TaskManager* taskManager = nullptr;
    StepTask stepTask;
    std::atomic<bool> stepDone{true};
    bool simulating = false;
    KitVector<RigidActor*> actors;
    KitPairMap<PairKey, PairFilter> filters;
    // Pairs touching after the last delivered step; kept from step to step
    // so that only pairs that begin cost an insertion.
    KitPairMap<PairKey, TouchRecord> touching;
    uint64_t stepCount = 0;
    KitVector<CurrentTouch> current;
    KitVector<ContactPairPoint> points;
    KitVector<TriggerPair> triggerReports;

    explicit SceneState(const SceneDesc& d) : desc(d) {}
    // Shapes whose filter answers are to be asked again, and shapes released
    // or removed since the last fetch; both applied in one pass when due.
    KitVector<ObjectId> staleFilters;
    KitVector<std::pair<ObjectId, bool>> removedShapes;

    PairFilter filterPair(Shape& shape0, Shape& shape1);
    // True, with an invalid-operation report, while a step runs.
    bool refuseWhileSimulating(const char* operation) const;
    void forgetFilters(ObjectId shapeId) { staleFilters.push_back(shapeId); }
    void purgeStaleFilters();
    // The touching pairs that involve the shape end as removed at the next fetch.
    void markShapeRemoved(Shape& shape, bool actorRemoved)
    {
        removedShapes.emplace_back(shape.getId(), actorRemoved);
    }
    void deliverReports();
};

// Joints in the step (KitJoints.cpp): before it, each joint of the
// scene's actors gets its library constraint built or brought up to date;
// after it, joints past their break force or torque are marked broken and
// handed to the event callback.
void prepareJoints(SceneState& scene, float dt);
void reportBrokenJoints(SceneState& scene);
// An actor leaving its scene takes its joints' constraints out of the
// world; an actor released leaves its joints tied to the world.
void removeJointsFromWorld(ActorState& actor);
void detachJointsFromActor(ActorState& actor);

Vec3 rotate(const Quat& q, const Vec3& v);

// The library's global hooks into the kit (contact materials, per-shape
// filtering inside actors), installed with the foundation.
void installBulletHooks();
void removeBulletHooks();
} // namespace Nuvra::PhysicsKit
