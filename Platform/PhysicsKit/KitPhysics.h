#pragma once
// The physics object and what it creates: materials, static and dynamic
// rigid actors and their shapes.
//
//   Material* steel = physics->createMaterial(0.6f, 0.6f, 0.1f);
//   RigidDynamic* body = physics->createRigidDynamic(Transform(Vec3(0, 5, 0)));
//   Shape* shape = body->createShape(BoxGeometry(0.5f, 0.5f, 0.5f), *steel);
//   RigidBodyExt::setMassAndUpdateInertia(*body, 10.0f);
//   scene->addActor(*body);
//
// An actor's shapes belong to it alone; detaching a shape releases it.
// Non-finite poses, dimensions, masses and velocities are refused with an
// invalid-parameter report and the previous value is kept.

#include "Platform/PhysicsKit/KitGeometry.h"

namespace Nuvra::PhysicsKit
{
class Scene;
struct SceneDesc;
struct SceneState;
struct ActorState;

// Four words the host writes to a shape for the simulation filter and for
// the query filter; the kit only hands them on.
struct FilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};

enum ShapeFlag : uint8_t
{
    kShapeSimulation = 1,
    kShapeSceneQuery = 2,
    kShapeTrigger = 4,
    kShapeVisualization = 8,
    kShapeDefault = kShapeSimulation | kShapeSceneQuery | kShapeVisualization,
};

enum CombineMode : int32_t
{
    kCombineAverage = 0,
    kCombineMin = 1,
    kCombineMultiply = 2,
    kCombineMax = 3,
};

enum ForceMode : int32_t
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kAcceleration = 3,
};

enum RigidBodyFlag : uint8_t
{
    kRigidBodyKinematic = 1,
    kRigidBodyCCD = 4,
};

enum ActorFlag : uint8_t
{
    kActorVisualization = 1,
    kActorDisableGravity = 2,
};

enum class ActorType : int32_t
{
    RigidStatic = 0,
    RigidDynamic = 1,
};

class Physics;
class ConvexMesh;
class TriangleMesh;
class InputStream;

class Material
{
public:
    void release();
    void setStaticFriction(float value);
    void setDynamicFriction(float value);
    void setRestitution(float value);
    float getStaticFriction() const { return m_StaticFriction; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getRestitution() const { return m_Restitution; }
    void setFrictionCombineMode(CombineMode mode);
    void setRestitutionCombineMode(CombineMode mode);
    CombineMode getFrictionCombineMode() const { return m_FrictionCombine; }
    CombineMode getRestitutionCombineMode() const { return m_RestitutionCombine; }
    void* userData = nullptr;

private:
    friend class Physics;
    Material(Physics& physics) : m_Physics(physics) {}
    ~Material() = default;
    Physics& m_Physics;
    float m_StaticFriction = 0.0f;
    float m_DynamicFriction = 0.0f;
    float m_Restitution = 0.0f;
    CombineMode m_FrictionCombine = kCombineAverage;
    CombineMode m_RestitutionCombine = kCombineAverage;
};

// The one value a contact uses for two materials' coefficients: by the
// higher-priority mode of the two (average < min < multiply < max).
float combineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB);

struct ShapeState;

class Shape
{
public:
    ObjectId getId() const { return m_Id; }
    RigidActor* getActor() const { return m_Actor; }

    GeometryType getGeometryType() const { return m_Geometry.getType(); }
    const GeometryHolder& getGeometry() const { return m_Geometry; }
    bool getBoxGeometry(BoxGeometry& out) const;
    bool getSphereGeometry(SphereGeometry& out) const;
    bool getCapsuleGeometry(CapsuleGeometry& out) const;
    bool getConvexMeshGeometry(ConvexMeshGeometry& out) const;
    bool getTriangleMeshGeometry(TriangleMeshGeometry& out) const;
    // Refused (invalid parameter) for another type or invalid dimensions.
    void setGeometry(const GeometryHolder& geometry);

    Transform getLocalPose() const { return m_LocalPose; }
    void setLocalPose(const Transform& pose);

    uint8_t getFlags() const { return m_Flags; }
    void setFlags(uint8_t flags);
    void setFlag(ShapeFlag flag, bool value);

    FilterData getSimulationFilterData() const { return m_SimulationFilter; }
    void setSimulationFilterData(const FilterData& data);
    FilterData getQueryFilterData() const { return m_QueryFilter; }
    void setQueryFilterData(const FilterData& data) { m_QueryFilter = data; }

    void setMaterials(Material* const* materials, uint16_t count);
    Material* getMaterial() const { return m_Material; }

    void setContactOffset(float offset);
    float getContactOffset() const { return m_ContactOffset; }
    void setRestOffset(float offset);
    float getRestOffset() const { return m_RestOffset; }

    void* userData = nullptr;

    ShapeState* state() const { return m_State; }

private:
    friend class RigidActor;
    friend struct ActorState;
    Shape() = default;
    ~Shape() = default;

    ObjectId m_Id = 0;
    RigidActor* m_Actor = nullptr;
    GeometryHolder m_Geometry;
    Transform m_LocalPose;
    uint8_t m_Flags = kShapeDefault;
    FilterData m_SimulationFilter;
    FilterData m_QueryFilter;
    Material* m_Material = nullptr;
    float m_ContactOffset = 0.02f;
    float m_RestOffset = 0.0f;
    ShapeState* m_State = nullptr;
};

class RigidActor
{
public:
    void release();
    ActorType getType() const { return m_Type; }
    ObjectId getId() const { return m_Id; }
    Scene* getScene() const;

    Transform getGlobalPose() const;
    // The position of getGlobalPose(), cheaper where the rotation is not wanted.
    Vec3 getGlobalPosition() const;
    void setGlobalPose(const Transform& pose, bool autowake = true);

    // A new shape with this geometry and material, attached to this actor.
    // Null (with an invalid-parameter report) for an invalid geometry.
    Shape* createShape(const GeometryHolder& geometry, Material& material, uint8_t flags = kShapeDefault);
    // Detaches and releases the shape; contacts and trigger overlaps it had
    // end with lost reports flagged as removed at the next fetch.
    void detachShape(Shape& shape);
    uint32_t getNbShapes() const;
    uint32_t getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    uint8_t getActorFlags() const { return m_ActorFlags; }
    void setActorFlag(ActorFlag flag, bool value);

    void* userData = nullptr;
    ActorState* state() const { return m_State; }

protected:
    friend class Physics;
    friend class Scene;
    RigidActor(ActorType type) : m_Type(type) {}
    ~RigidActor() = default;

    ActorType m_Type;
    ObjectId m_Id = 0;
    uint8_t m_ActorFlags = kActorVisualization;
    ActorState* m_State = nullptr;
};

class RigidStatic : public RigidActor
{
private:
    friend class Physics;
    RigidStatic() : RigidActor(ActorType::RigidStatic) {}
};

class RigidDynamic : public RigidActor
{
public:
    float getMass() const;
    void setMass(float mass);
    Vec3 getMassSpaceInertiaTensor() const;
    void setMassSpaceInertiaTensor(const Vec3& inertia);
    // The centre of mass and inertia frame relative to the actor.
    Transform getCMassLocalPose() const;
    void setCMassLocalPose(const Transform& pose);

    Vec3 getLinearVelocity() const;
    void setLinearVelocity(const Vec3& velocity, bool autowake = true);
    Vec3 getAngularVelocity() const;
    void setAngularVelocity(const Vec3& velocity, bool autowake = true);
    void setLinearDamping(float damping);
    float getLinearDamping() const;
    void setAngularDamping(float damping);
    float getAngularDamping() const;

    void addForce(const Vec3& force, ForceMode mode = kForce, bool autowake = true);
    void addTorque(const Vec3& torque, ForceMode mode = kForce, bool autowake = true);

    // Kinematic actors move to the target in the next step, pushing what
    // is in the way; refused for a non-kinematic actor.
    void setKinematicTarget(const Transform& target);
    bool getKinematicTarget(Transform& target) const;

    void setRigidBodyFlag(RigidBodyFlag flag, bool value);
    uint8_t getRigidBodyFlags() const;

    void wakeUp();
    void putToSleep();
    bool isSleeping() const;
    // The mass-normalised kinetic energy below which the actor may sleep.
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const;
    // Stored; the scene solves with its own iteration count.
    void setSolverIterationCounts(uint32_t position, uint32_t velocity = 1);
    void getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const;

private:
    friend class Physics;
    RigidDynamic() : RigidActor(ActorType::RigidDynamic) {}
};

namespace RigidBodyExt
{
// Mass, centre of mass and inertia from the actor's simulation shapes (not
// triggers) at uniform density; false (nothing changed) without such shapes
// or for a mass that is not positive and finite.
bool setMassAndUpdateInertia(RigidDynamic& body, float mass);
void addForceAtPos(RigidDynamic& body, const Vec3& force, const Vec3& position, ForceMode mode = kForce,
                   bool autowake = true);
} // namespace RigidBodyExt

// Speed and length units that set the kit's default thresholds.
struct TolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

class Physics
{
public:
    static constexpr uint32_t kMaxMaterials = 65535;

    void release();
    Foundation& getFoundation() const { return m_Foundation; }
    const TolerancesScale& getTolerancesScale() const { return m_Scale; }

    Scene* createScene(const SceneDesc& desc);
    // Null (with a report) for invalid values or beyond kMaxMaterials.
    Material* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    uint32_t getNbMaterials() const { return m_MaterialCount; }
    // Materials in creation order.
    uint32_t getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;
    RigidStatic* createRigidStatic(const Transform& pose);
    RigidDynamic* createRigidDynamic(const Transform& pose);
    // Meshes read from cooked bytes (KitMeshes.h); null (with a report) for
    // bytes that are foreign, truncated or of the other kind.
    ConvexMesh* createConvexMesh(InputStream& stream);
    TriangleMesh* createTriangleMesh(InputStream& stream);

private:
    friend Physics* createPhysics(Foundation&, const TolerancesScale&);
    friend class Material;
    Physics(Foundation& foundation, const TolerancesScale& scale) : m_Foundation(foundation), m_Scale(scale) {}
    ~Physics() = default;
    void removeMaterial(Material* material);

    Foundation& m_Foundation;
    TolerancesScale m_Scale;
    Material** m_Materials = nullptr;
    uint32_t m_MaterialCount = 0;
    uint32_t m_MaterialCapacity = 0;
};

Physics* createPhysics(Foundation& foundation, const TolerancesScale& scale = TolerancesScale());
} // namespace Nuvra::PhysicsKit
