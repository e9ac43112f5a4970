#pragma once
// The 2D physics world and the module object that drives it.
//
// Physics2DState holds the one Box2D world of the process, its static
// ground body (carrier of every collider without a Rigidbody2D above it),
// the contact listener and the contact filter. The settings class builds it
// (Physics2DSettings::InitializeClass) and destroys it.
//
// Physics2DManager is the module object behind IPhysics2D: the player loop
// calls FixedUpdate once per fixed step (world step, pose write-back parents
// first, end of kinematic moves, contact messages) and DynamicUpdate once
// per frame (interpolation and extrapolation for display). Bodies sit in 64
// depth lists by hierarchy depth, so the write-back walks parents before
// children without sorting.
//
//   RegisterPhysics2DModule(registry);       // the manager is built by the module start-up
//   GetPhysics2DManager()->FixedUpdate();    // what the fixed-step hook does
//
// Main thread only.

#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Player/ModuleInterfaces.h"

class b2Body;
class b2World;

namespace Nuvra
{
class CollisionListener2D;
class ContactFilter2D;
class Collider2D;
class GameObject;
class Physics2DManager;
class Rigidbody2D;
struct ModuleCallbackRegistry;
struct RaycastHit2D;
struct PlayerLoopHooks;

struct Physics2DState
{
    Physics2DManager* m_Manager = nullptr;
    b2World* m_World = nullptr;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D* m_Listener = nullptr;
    ContactFilter2D* m_Filter = nullptr;
};

// Null before the settings class built the world and after its clean-up.
Physics2DState* GetPhysics2DState();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
CollisionListener2D* GetCollisionListener2D();
// Builds the world (gravity (0, -9.81)), the ground body, listener and
// filter, and sets the two player-loop hooks.
void CreatePhysics2DState();
void DestroyPhysics2DState();
// After a scene unload: a world holding nothing but an empty ground body is
// built again with the settings' gravity.
void RecreatePhysics2DWorldIfEmpty();
void InstallPhysics2DLoopHooks(PlayerLoopHooks& hooks);

constexpr int kPhysics2DDepthListCount = 64;

class Physics2DManager : public IPhysics2D
{
public:
    Physics2DManager();
    ~Physics2DManager() override;

    void FixedUpdate() override;
    void DynamicUpdate() override;
    int CircleCastBatch(const dynamic_array<CircleCastRequest2D>& requests, dynamic_array<CircleCastResult2D>& results,
                        uint32_t layerMask, int limit) const override;
    // True when the 3D ray meets a 2D collider; the nearest in the ray's depth order.
    bool GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D& hit,
                            float distance) const;
    // The game object of the collider's attached Rigidbody2D, else the
    // collider's own; null without a collider.
    GameObject* GetHitGameObject(Collider2D* collider) const;
    // The camera's pointer pick: the ray intersection's hit game object.
    GameObject* RaycastPick(const Vector3f& origin, const Vector3f& direction, float distance,
                            uint32_t layerMask) const override;

    // The body joins the list of its current hierarchy depth (63 for deeper ones).
    void AddToDepthList(Rigidbody2D& body);
    void RemoveFromLists(Rigidbody2D& body);
    // While off, the collider classes and Rigidbody2D ignore "OnTransformChanged".
    void SetTransformCallbacksEnabled(bool enabled) { m_TransformCallbacksEnabled = enabled; }
    bool GetTransformCallbacksEnabled() const { return m_TransformCallbacksEnabled; }
    // Off while DynamicUpdate writes interpolated poses.
    bool GetBodyTransformCallbacksEnabled() const { return m_BodyTransformCallbacksEnabled; }

    IntrusiveList<Rigidbody2D>& GetDepthList(int depth) { return m_DepthLists[depth]; }
    IntrusiveList<Rigidbody2D>& GetInterpolationList() { return m_InterpolationList; }
    bool GetListsDirty() const { return m_ListsDirty; }
    const dynamic_array<int32_t>& GetColliderClasses() const { return m_ColliderClasses; }

    // The step and the interpolation with explicit times (the hooks read the
    // time manager): elapsed = currentTime - fixedTime, in double.
    void FixedUpdate(float dt);
    void DynamicUpdate(double currentTime, double fixedTime, float fixedDeltaTime);

private:
    IntrusiveList<Rigidbody2D> m_DepthLists[kPhysics2DDepthListCount];
    IntrusiveList<Rigidbody2D> m_InterpolationList;
    dynamic_array<int32_t> m_ColliderClasses;
    bool m_TransformCallbacksEnabled = true;
    bool m_BodyTransformCallbacksEnabled = true;
    bool m_ListsDirty = true;
};

// The published module as the manager; null when the module is not running.
Physics2DManager* GetPhysics2DManager();
// Puts the manager's creation and clean-up into the module registry.
void RegisterPhysics2DModule(ModuleCallbackRegistry& registry);
} // namespace Nuvra
