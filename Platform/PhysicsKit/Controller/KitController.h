#pragma once
// Character controllers: capsules moved by explicit displacements. A move
// sweeps the capsule through the scene and slides it along what it meets:
// an up pass lifts it by the step offset, a side pass slides it
// horizontally along walls, and a down pass undoes the lift and settles it
// on the ground, so steps up to the step offset are climbed while slopes
// steeper than the slope limit are refused.
//
//   ControllerManager* manager = createControllerManager(*scene);
//   CapsuleControllerDesc desc;
//   desc.radius = 0.5f; desc.height = 1.0f; desc.material = material;
//   CapsuleController* controller = manager->createController(desc);   // null for an invalid desc
//   ControllerFilters filters;
//   uint8_t flags = controller->move(Vec3(0.1f, -0.01f, 0), 0.001f, 0.02f, filters);
//   if (flags & kControllerCollisionDown) ...                          // standing on something
//   manager->release();                                                 // and every controller with it
//
// Each controller owns one kinematic actor in the scene with one capsule
// shape standing along the up direction (0, 1, 0); other sweeps and queries
// meet it there. The contact offset is a skin: the capsule keeps that gap to
// whatever it touches. Main thread only, never while the scene steps.

#include "Platform/PhysicsKit/KitScene.h"

namespace Nuvra::PhysicsKit
{
class CapsuleController;
class ControllerManager;

// A position kept in double precision: the controller's capsule centre.
struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
    constexpr ExtendedVec3() = default;
    constexpr ExtendedVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// What a move touched.
enum ControllerCollisionFlag : uint8_t
{
    kControllerCollisionSides = 1,
    kControllerCollisionUp = 2,
    kControllerCollisionDown = 4,
};

// What happens on a slope steeper than the slope limit.
enum class NonWalkableMode : int32_t
{
    PreventClimbing = 0,
};

// How the rounded capsule meets step edges.
enum class CapsuleClimbingMode : int32_t
{
    // Only the step offset lifts the capsule: a rounded bottom never rides
    // up over an edge higher than the step offset.
    Constrained = 1,
};

// What the moving controller touched.
struct ControllerHit
{
    CapsuleController* controller = nullptr;
    ExtendedVec3 worldPos; // the touched point
    Vec3 worldNormal;      // of the touched surface, towards the capsule
    Vec3 dir;              // unit direction of the sweep that touched
    float length = 0.0f;   // length of that sweep
};

struct ControllerShapeHit : ControllerHit
{
    Shape* shape = nullptr;
    RigidActor* actor = nullptr;
};

struct ControllersHit : ControllerHit
{
    CapsuleController* other = nullptr;
};

// Receives the blocking hits of a move, in the order the passes met them,
// once the move is done.
class UserControllerHitReport
{
public:
    virtual ~UserControllerHitReport() = default;
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit(const ControllersHit& hit) = 0;
};

// Whether two controllers block each other (false lets them pass).
class ControllerFilterCallback
{
public:
    virtual ~ControllerFilterCallback() = default;
    virtual bool filter(const CapsuleController& a, const CapsuleController& b) = 0;
};

// What a move may collide with. Shapes go through filterCallback's
// pre-filter (with filterFlags' kQueryPrefilter) and post-filter (with
// kQueryPostfilter); only blocking answers stop the capsule. Other
// controllers go through cctFilterCallback instead. Triggers never block.
struct ControllerFilters
{
    const FilterData* filterData = nullptr;
    QueryFilterCallback* filterCallback = nullptr;
    uint16_t filterFlags = kQueryStatic | kQueryDynamic | kQueryPrefilter;
    ControllerFilterCallback* cctFilterCallback = nullptr;
};

struct CapsuleControllerDesc
{
    ExtendedVec3 position;
    // Cosine of the steepest walkable slope; 0 makes every slope walkable.
    float slopeLimit = 0.707f;
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    // Kept for the validity rules: the actor is kinematic, so it has no use
    // for a mass, and its capsule shape is full size.
    float density = 10.0f;
    float scaleCoeff = 0.8f;
    // How much larger than a move's own sweep volume the region searched
    // for candidate shapes is (at least 1).
    float volumeGrowth = 1.5f;
    UserControllerHitReport* reportCallback = nullptr;
    NonWalkableMode nonWalkableMode = NonWalkableMode::PreventClimbing;
    CapsuleClimbingMode climbingMode = CapsuleClimbingMode::Constrained;
    Material* material = nullptr;
    void* userData = nullptr;
    float radius = 0.0f;
    // The cylinder between the two end spheres, not the full height.
    float height = 0.0f;

    // Non-negative scale coefficient, density, slope limit and step offset;
    // volume growth at least 1; positive contact offset, radius and height;
    // a material; step offset at most height + 2 x radius.
    bool isValid() const;
};

class CapsuleController
{
public:
    // Releases the controller and its actor.
    void release();

    // Moves by disp; answers the collision flags. A displacement shorter than
    // minDist, or one that is not finite, moves nothing and answers 0; a
    // minDist that is not a number sets no minimum.
    // elapsedTime is the caller's time since its last move; the sweep is
    // purely geometric and does not depend on it.
    uint8_t move(const Vec3& disp, float minDist, float elapsedTime, const ControllerFilters& filters);

    const ExtendedVec3& getPosition() const { return m_Position; }
    // Teleports the capsule centre without sweeping; false for a position
    // that is not finite.
    bool setPosition(const ExtendedVec3& position);
    // The ground level under a capsule resting on it: the centre minus half
    // the cylinder, the radius and the contact offset.
    ExtendedVec3 getFootPosition() const;

    float getRadius() const { return m_Radius; }
    // False (nothing changed) for a value that is not positive and finite.
    bool setRadius(float radius);
    float getHeight() const { return m_Height; }
    bool setHeight(float height);
    float getSlopeLimit() const { return m_SlopeLimit; }
    float getStepOffset() const { return m_StepOffset; }
    float getContactOffset() const { return m_ContactOffset; }

    RigidDynamic* getActor() const { return m_Actor; }
    ControllerManager& getManager() const { return m_Manager; }
    void* getUserData() const { return m_UserData; }
    void setUserData(void* userData) { m_UserData = userData; }

private:
    friend class ControllerManager;
    friend struct ControllerMove;
    CapsuleController(ControllerManager& manager) : m_Manager(manager) {}
    ~CapsuleController() = default;
    void placeActor();
    bool resize(float radius, float height, const char* operation);

    ControllerManager& m_Manager;
    RigidDynamic* m_Actor = nullptr;
    Shape* m_Shape = nullptr;
    ExtendedVec3 m_Position;
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    float m_SlopeLimit = 0.0f;
    float m_StepOffset = 0.0f;
    float m_ContactOffset = 0.0f;
    float m_VolumeGrowth = 1.5f;
    UserControllerHitReport* m_Report = nullptr;
    void* m_UserData = nullptr;
};

class ControllerManager
{
public:
    // Releases every controller and then the manager.
    void release();
    Scene& getScene() const { return m_Scene; }

    // Null, with an invalid-parameter report, for an invalid descriptor.
    CapsuleController* createController(const CapsuleControllerDesc& desc);
    uint32_t getNbControllers() const { return m_Count; }
    CapsuleController* getController(uint32_t index) const { return index < m_Count ? m_Controllers[index] : nullptr; }

private:
    friend ControllerManager* createControllerManager(Scene& scene);
    friend class CapsuleController;
    explicit ControllerManager(Scene& scene) : m_Scene(scene) {}
    ~ControllerManager() = default;
    void remove(CapsuleController* controller);

    Scene& m_Scene;
    CapsuleController** m_Controllers = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
};

// Null when there is no memory.
ControllerManager* createControllerManager(Scene& scene);
} // namespace Nuvra::PhysicsKit
