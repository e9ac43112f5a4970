#pragma once
// The simulation scene: actors, the host's simulation filter, the step
// handed to the host's CPU dispatcher, contact and trigger reports, and the
// scene queries (raycast, sweep, overlap).
//
//   SceneDesc desc(physics->getTolerancesScale());
//   desc.filterShader = MyShader;
//   desc.cpuDispatcher = &dispatcher;
//   Scene* scene = physics->createScene(desc);
//   scene->simulate(0.02f, &completion);   // the step runs as one dispatcher task
//   ... wait until completion has run ...
//   scene->fetchResults(true);             // reports are delivered here, on this thread

#include "Platform/PhysicsKit/KitPhysics.h"

namespace Nuvra::PhysicsKit
{
// Filter-object attributes handed to the filter shader.
enum FilterObjectAttribute : uint32_t
{
    kFilterObjectRigidStatic = 0,
    kFilterObjectRigidDynamic = 1,
    kFilterObjectKinematic = 16,
    kFilterObjectTrigger = 32,
};

// What the filter shader answers for a pair of shapes.
enum FilterFlag : uint16_t
{
    kFilterDefault = 0,
    kFilterKill = 1,
    kFilterSuppress = 2,
};

// What the scene does and reports for a kept pair.
enum PairFlag : uint32_t
{
    kPairSolveContact = 1,
    kPairModifyContacts = 2,
    kPairNotifyTouchFound = 4,
    kPairNotifyTouchPersists = 8,
    kPairNotifyTouchLost = 16,
    kPairNotifyContactPoints = 0x400,
    kPairDetectCcdContact = 0x800,
};

using SimulationFilterShader = uint16_t (*)(uint32_t attributes0, FilterData filterData0, uint32_t attributes1,
                                            FilterData filterData1, uint32_t& pairFlags,
                                            const void* constantBlock, uint32_t constantBlockSize);

// Flags of a reported contact pair.
enum ContactPairFlag : uint16_t
{
    kContactPairRemovedShape0 = 1,
    kContactPairRemovedShape1 = 2,
    kContactPairHasImpulses = 8,
};
enum ContactPairHeaderFlag : uint16_t
{
    kContactHeaderRemovedActor0 = 1,
    kContactHeaderRemovedActor1 = 2,
};
enum TriggerPairFlag : uint8_t
{
    kTriggerRemovedTriggerShape = 1,
    kTriggerRemovedOtherShape = 2,
};

struct ContactPairPoint
{
    Vec3 position;
    float separation = 0.0f;
    // From shape 1 towards shape 0.
    Vec3 normal;
    uint32_t internalFaceIndex0 = 0xFFFFFFFFu;
    Vec3 impulse;
    uint32_t internalFaceIndex1 = 0xFFFFFFFFu;
};

struct ContactPairHeader
{
    // Null for an actor released or removed since the pair began.
    RigidActor* actors[2] = {nullptr, nullptr};
    uint16_t flags = 0;
};

// A pair of shapes whose touch began, persists or ended. A removed shape is
// null and named only by its identity.
struct ContactPair
{
    Shape* shapes[2] = {nullptr, nullptr};
    ObjectId shapeIds[2] = {0, 0};
    uint16_t flags = 0;
    uint32_t events = 0; // kPairNotifyTouchFound, Persists or Lost
    uint32_t contactCount = 0;
    const ContactPairPoint* contactPoints = nullptr;
    // Copies up to bufferSize points; the number copied.
    uint32_t extractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const;
};

struct TriggerPair
{
    Shape* triggerShape = nullptr;
    RigidActor* triggerActor = nullptr;
    Shape* otherShape = nullptr;
    RigidActor* otherActor = nullptr;
    ObjectId triggerShapeId = 0;
    ObjectId otherShapeId = 0;
    uint32_t status = 0; // kPairNotifyTouchFound or kPairNotifyTouchLost
    uint8_t flags = 0;
};

struct ConstraintInfo;

// Called inside fetchResults on the fetching thread.
class SimulationEventCallback
{
public:
    virtual ~SimulationEventCallback() = default;
    virtual void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(TriggerPair* pairs, uint32_t count) = 0;
    // Joints (KitJoints.h) that broke in the step, after the contacts and
    // triggers. A broken joint stays broken until it is released.
    virtual void onConstraintBreak(ConstraintInfo* constraints, uint32_t count) {}
};

enum SceneFlag : uint32_t
{
    kSceneEnableCCD = 4,
    kSceneAdaptiveForce = 16,
};

struct SceneDesc
{
    explicit SceneDesc(const TolerancesScale& scale) : bounceThresholdVelocity(0.2f * scale.speed) {}
    Vec3 gravity;
    SimulationFilterShader filterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
    SimulationEventCallback* simulationEventCallback = nullptr;
    CpuDispatcher* cpuDispatcher = nullptr;
    float bounceThresholdVelocity;
    uint32_t flags = 0;
    // Fewer than 10 lets tall stacks of boxes jitter apart.
    uint32_t solverIterationCount = 10;
};

// ---- queries ---------------------------------------------------------------

enum QueryFlag : uint16_t
{
    kQueryStatic = 1,
    kQueryDynamic = 2,
    kQueryPrefilter = 4,
    kQueryPostfilter = 8,
    kQueryAnyHit = 16,
    kQueryNoBlock = 32,
};

enum class QueryHitType : int32_t
{
    None = 0,
    Touch = 1,
    Block = 2,
};

struct QueryFilterData
{
    FilterData data;
    uint16_t flags = kQueryStatic | kQueryDynamic;
};

class QueryFilterCallback
{
public:
    virtual ~QueryFilterCallback() = default;
    virtual QueryHitType preFilter(const FilterData& filterData, const Shape* shape, const RigidActor* actor,
                                   uint16_t& hitFlags) = 0;
    virtual QueryHitType postFilter(const FilterData& filterData, const LocationHit& hit) = 0;
};

// Receives a query's hits: the closest blocking hit in block, touching hits
// through processTouches in batches of at most maxNbTouches. The query goes
// on while processTouches answers true; nbTouches is the last batch's size.
template <class Hit>
class HitCallback
{
public:
    HitCallback(Hit* touches, uint32_t maxTouches) : touches(touches), maxNbTouches(maxTouches) {}
    virtual ~HitCallback() = default;
    virtual bool processTouches(const Hit* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}
    bool hasAnyHits() const { return hasBlock || nbTouches > 0; }

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};

// A callback that keeps the closest block and drops touches.
template <class Hit>
class HitBuffer : public HitCallback<Hit>
{
public:
    HitBuffer() : HitCallback<Hit>(nullptr, 0) {}
    bool processTouches(const Hit*, uint32_t) override { return true; }
};

using RaycastCallback = HitCallback<RaycastHit>;
using SweepCallback = HitCallback<SweepHit>;
using OverlapCallback = HitCallback<OverlapHit>;

class Scene
{
public:
    void release();
    Physics& getPhysics() const { return m_Physics; }

    // Refused while a step runs and for an actor already in a scene.
    void addActor(RigidActor& actor);
    // Pairs the actor took part in end with lost reports at the next fetch.
    void removeActor(RigidActor& actor);
    uint32_t getNbActors(uint32_t typeMask) const; // bit 1 << ActorType
    uint32_t getActors(uint32_t typeMask, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const;
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const;
    void setSimulationEventCallback(SimulationEventCallback* callback);
    SimulationEventCallback* getSimulationEventCallback() const;
    uint32_t getFlags() const;
    // Between simulate and fetchResults the step owns the scene: writes to
    // it, its actors and shapes, and queries, are refused (invalid operation).

    // Asks the filter shader again for every pair of the actor's shapes.
    void resetFiltering(RigidActor& actor);

    TaskManager* getTaskManager() const;
    // Hands one step of dt to the CPU dispatcher as one task; when it is done
    // it drops the reference it took on completionTask. False (nothing
    // started) for a dt that is not positive and finite or while a step runs.
    bool simulate(float dt, BaseTask* completionTask = nullptr);
    // With block, waits for the step and then delivers its reports through
    // the event callback on this thread; without, false while it runs.
    bool fetchResults(bool block);
    bool checkResults(bool block) const;

    bool raycast(const Vec3& origin, const Vec3& unitDir, float distance, RaycastCallback& hits,
                 uint16_t hitFlags = kHitDefault, const QueryFilterData& filterData = QueryFilterData(),
                 QueryFilterCallback* filterCall = nullptr) const;
    // Shapes that overlap the geometry at its start pose are hit at
    // distance 0.
    bool sweep(const GeometryHolder& geometry, const Transform& pose, const Vec3& unitDir, float distance,
               SweepCallback& hits, uint16_t hitFlags = kHitDefault,
               const QueryFilterData& filterData = QueryFilterData(), QueryFilterCallback* filterCall = nullptr,
               float inflation = 0.0f) const;
    bool overlap(const GeometryHolder& geometry, const Transform& pose, OverlapCallback& hits,
                 const QueryFilterData& filterData = QueryFilterData(),
                 QueryFilterCallback* filterCall = nullptr) const;

    SceneState* state() const { return m_State; }

private:
    friend class Physics;
    Scene(Physics& physics) : m_Physics(physics) {}
    ~Scene() = default;
    Physics& m_Physics;
    SceneState* m_State = nullptr;
};
} // namespace Nuvra::PhysicsKit
