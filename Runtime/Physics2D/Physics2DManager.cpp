/*
 * Keeps the Box2D world with its ground body, listener and filter, and drives it from the player
 * loop. FixedUpdate saves the previous poses, steps the world, writes the results into the
 * transforms from the shallowest depth list to the deepest, and then has the listener send its
 * messages. DynamicUpdate runs after the fixed steps and gives interpolating or extrapolating
 * bodies a pose for the current time. The interpolation list is rebuilt from the depth lists in
 * the first FixedUpdate after m_ListsDirty is set. World state and manager are separate objects
 * that can be created in either order.
 */
#include "Runtime/Physics2D/Physics2DManager.h"

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kDeepestList = kPhysics2DDepthListCount - 1;
constexpr float kMinAngularSpeed = 1e-5f;
constexpr float kDegreesToRadians = 0.017453292f;
const b2Vec2 kInitialGravity(0.0f, -9.81f);

Physics2DState* s_State = nullptr;

// The listener and filter have to exist already. The ground body gets no user data, so looking up
// a rigidbody from it gives null.
void CreateWorld(Physics2DState& state, const b2Vec2& gravity)
{
    state.m_World = new b2World(gravity);
    state.m_World->SetContactListener(state.m_Listener);
    state.m_World->SetContactFilter(state.m_Filter);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    state.m_GroundBody = state.m_World->CreateBody(&ground);
}

void DestroyWorld(Physics2DState& state)
{
    if (state.m_World == nullptr)
        return;
    // Components outliving the world (a shutdown that frees classes before
    // objects) must not reach into its freed bodies and fixtures.
    for (b2Body* body = state.m_World->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // A collider with three fixtures is told three times, and ForgetWorld must leave the
        // fixture and body lists alone while they are walked.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer))
                collider->ForgetWorld();
        if (auto* rigidbody = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
            rigidbody->ForgetWorld();
    }
    state.m_World->DestroyBody(state.m_GroundBody);
    delete state.m_World;
    state.m_World = nullptr;
    state.m_GroundBody = nullptr;
}

void FixedStepHook()
{
    if (IPhysics2D* module = GetPhysics2DModule())
        module->FixedUpdate();
}

void DynamicUpdateHook()
{
    if (IPhysics2D* module = GetPhysics2DModule())
        module->DynamicUpdate();
}

void CreateManager()
{
    SetPhysics2DModule(new Physics2DManager());
}

void DestroyManager()
{
    delete static_cast<Physics2DManager*>(GetPhysics2DModule());
    SetPhysics2DModule(nullptr);
}

void ModuleHook()
{
}

bool IsFinitePose(const b2Body& body)
{
    const b2Vec2& p = body.GetPosition();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(body.GetAngle());
}

// Moves the node to the front, out of whatever list held it. The list is a ring: in an empty one
// First() is the end node and the same writes still work. first->m_Prev must be overwritten last,
// because the two writes before it read it.
void LinkAtFront(IntrusiveList<Rigidbody2D>& list, IntrusiveListNode<Rigidbody2D>& node)
{
    node.Unlink();
    IntrusiveListNode<Rigidbody2D>* first = list.First();
    node.m_Next = first;
    node.m_Prev = first->m_Prev;
    first->m_Prev->m_Next = &node;
    first->m_Prev = &node;
}

// A body can be linked while its Box2D body is missing or disabled, so each walk over the lists
// asks this first.
bool IsLive(Rigidbody2D& body)
{
    return body.GetBody() != nullptr && body.GetBody()->IsEnabled() && body.GetGameObjectPtr() != nullptr;
}
} // namespace

Physics2DState* GetPhysics2DState()
{
    return s_State;
}

b2World* GetPhysics2DWorld()
{
    return s_State != nullptr ? s_State->m_World : nullptr;
}

b2Body* GetPhysics2DGroundBody()
{
    return s_State != nullptr ? s_State->m_GroundBody : nullptr;
}

CollisionListener2D* GetCollisionListener2D()
{
    return s_State != nullptr ? s_State->m_Listener : nullptr;
}

Physics2DManager* GetPhysics2DManager()
{
    return static_cast<Physics2DManager*>(GetPhysics2DModule());
}

void InstallPhysics2DLoopHooks(PlayerLoopHooks& hooks)
{
    hooks.physics2DFixedStep = &FixedStepHook;
    hooks.physics2DAfterFixedLoop = &DynamicUpdateHook;
}

void CreatePhysics2DState()
{
    if (s_State != nullptr)
        return;
    s_State = new Physics2DState();
    s_State->m_Listener = new CollisionListener2D();
    s_State->m_Filter = new ContactFilter2D();
    // Null when no manager exists yet; its constructor then fills the field in.
    s_State->m_Manager = GetPhysics2DManager();
    CreateWorld(*s_State, kInitialGravity);
    InstallPhysics2DLoopHooks(GetPlayerLoopHooks());
}

void DestroyPhysics2DState()
{
    if (s_State == nullptr)
        return;
    // The hooks go first so that the loop no longer calls in. The world goes before the listener,
    // because DestroyBody reports the end of touching contacts to it.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.physics2DFixedStep = nullptr;
    hooks.physics2DAfterFixedLoop = nullptr;
    DestroyWorld(*s_State);
    delete s_State->m_Listener;
    delete s_State->m_Filter;
    delete s_State;
    s_State = nullptr;
}

// Replaces a world that holds nothing but the ground body, hence the body count of 1, and gives
// the new one the gravity of the settings. A world in use is left alone, since its bodies and
// fixtures would be freed under their components. After a replacement, pointers obtained earlier
// from GetPhysics2DWorld and GetPhysics2DGroundBody are stale.
void RecreatePhysics2DWorldIfEmpty()
{
    if (s_State == nullptr || s_State->m_World == nullptr)
        return;
    const b2World& world = *s_State->m_World;
    const b2Body& ground = *s_State->m_GroundBody;
    if (world.GetBodyCount() != 1 || world.GetJointCount() != 0 || ground.GetFixtureList() != nullptr ||
        ground.GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const b2Vec2 gravity = settings != nullptr ? b2Vec2(settings->GetGravity().x, settings->GetGravity().y)
                                               : kInitialGravity;
    DestroyWorld(*s_State);
    // Records still waiting for a dispatch are discarded, and no exit is sent for them.
    s_State->m_Listener->Clear();
    CreateWorld(*s_State, gravity);
}

void RegisterPhysics2DModule(ModuleCallbackRegistry& registry)
{
    registry.m_Initialize.Register(&CreateManager);
    registry.m_ModuleHook.Register(&ModuleHook);
    registry.m_Cleanup.Register(&DestroyManager);
}

// ---------------------------------------------------------------------------
// The manager

Physics2DManager::Physics2DManager() : m_ColliderClasses(kMemPhysics)
{
    GetClassRegistry().FindAllDerivedClasses(ClassIDs::Collider2D, m_ColliderClasses, true);
    if (s_State != nullptr)
        s_State->m_Manager = this;
}

Physics2DManager::~Physics2DManager()
{
    // The nodes sit inside the bodies, so the lists are emptied before their heads go away.
    for (IntrusiveList<Rigidbody2D>& list : m_DepthLists)
        list.Clear();
    m_InterpolationList.Clear();
    if (s_State != nullptr && s_State->m_Manager == this)
        s_State->m_Manager = nullptr;
}

void Physics2DManager::AddToDepthList(Rigidbody2D& body)
{
    GameObject* gameObject = body.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // Depth decides the write order: a parent's new pose also moves its children, so the parent
    // has to be written first. Bodies deeper than the last list share it; with 4 lists, one with 9
    // ancestors would go into list 3.
    const int depth = std::min(gameObject->GetTransform().GetAncestorCount(), kDeepestList);
    m_DepthLists[depth].PushBack(body.GetDepthNode());
    m_ListsDirty = true;
}

void Physics2DManager::RemoveFromLists(Rigidbody2D& body)
{
    body.GetDepthNode().Unlink();
    body.GetInterpolationNode().Unlink();
    m_ListsDirty = true;
}

bool Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                                          RaycastHit2D& hit, float distance) const
{
    return Nuvra::GetRayIntersection(origin, direction, layerMask, &hit, 1, distance) == 1;
}

GameObject* Physics2DManager::RaycastPick(const Vector3f& origin, const Vector3f& direction, float distance,
                                          uint32_t layerMask) const
{
    RaycastHit2D hit;
    return GetRayIntersection(origin, direction, layerMask, hit, distance) ? GetHitGameObject(hit.m_Collider) : nullptr;
}

// A hit on a child's collider names the object that carries the rigidbody; a collider on the
// ground body names its own.
GameObject* Physics2DManager::GetHitGameObject(Collider2D* collider) const
{
    if (collider == nullptr)
        return nullptr;
    Rigidbody2D* body = collider->GetAttachedBody();
    return body != nullptr ? body->GetGameObjectPtr() : collider->GetGameObjectPtr();
}

void Physics2DManager::FixedUpdate()
{
    FixedUpdate(GetTimeManagerInterface().GetFixedDeltaTime());
}

void Physics2DManager::DynamicUpdate()
{
    const TimeManagerInterface& clock = GetTimeManagerInterface();
    DynamicUpdate(clock.GetActiveTime(), clock.GetFixedTime(), clock.GetFixedDeltaTime());
}

int Physics2DManager::CircleCastBatch(const dynamic_array<CircleCastRequest2D>& requests,
                                      dynamic_array<CircleCastResult2D>& results, uint32_t layerMask, int limit) const
{
    return Nuvra::CircleCastBatch(requests, results, layerMask, limit);
}

void Physics2DManager::FixedUpdate(float dt)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    for (IntrusiveListNode<Rigidbody2D>* node = m_InterpolationList.First(); node != m_InterpolationList.End();
         node = node->m_Next)
    {
        Rigidbody2D& body = *node->m_Owner;
        if (!IsLive(body))
            continue;
        if (body.GetInterpolation() != 0)
        {
            // The current pose is still the result of the last step, so it is saved as the start
            // of the blend before Step makes a new one.
            body.GetPreviousPose() = body.GetCurrentPose();
            body.SetHasPoses(true);
        }
        else
        {
            body.SetHasPoses(false);
        }
    }

    const Physics2DSettings* settings = GetPhysics2DSettings();
    const int32_t velocityIterations = settings != nullptr ? settings->GetVelocityIterations() : 8;
    const int32_t positionIterations = settings != nullptr ? settings->GetPositionIterations() : 3;
    // Box2D asserts on a step it cannot take: a broken step length skips the step.
    if (std::isfinite(dt) && dt > 0.0f)
        world->Step(dt, velocityIterations, positionIterations);

    // Off during the write-back, so that poses coming from Box2D are not taken for moves made from
    // outside.
    SetTransformCallbacksEnabled(false);
    if (m_ListsDirty)
        m_InterpolationList.Clear();
    for (IntrusiveList<Rigidbody2D>& list : m_DepthLists)
    {
        for (IntrusiveListNode<Rigidbody2D>* node = list.First(); node != list.End();)
        {
            Rigidbody2D& body = *node->m_Owner;
            // A write may move the body to another list (its parent changed), so step first.
            node = node->m_Next;
            if (!IsLive(body))
                continue;
            // Done before the awake test, so sleeping bodies have their moves finished too.
            body.FinishLinearMove();
            body.FinishAngularMove();
            if (m_ListsDirty && body.GetInterpolation() != 0)
                LinkAtFront(m_InterpolationList, body.GetInterpolationNode());
            b2Body& b = *body.GetBody();
            if (!b.IsAwake())
                continue;
            // A NaN or infinite value would spread into the transform, so a broken body restarts
            // at the origin, at rest.
            if (!IsFinitePose(b))
            {
                b.SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
                b.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
                if (!b.IsFixedRotation())
                    b.SetAngularVelocity(0.0f);
            }
            Transform& transform = body.GetGameObject().GetTransform();
            Vector3f position;
            Quaternionf rotation;
            transform.GetPositionAndRotation(position, rotation);
            Pose2D pose;
            // Box2D knows only x, y and one angle: z is kept from the transform, and the angle is
            // worked into the rotation it already has.
            pose.m_Position = Vector3f(b.GetPosition().x, b.GetPosition().y, position.z);
            pose.m_Rotation = ReplaceTwistZ(rotation, b.GetAngle());
            body.SetWritingOwnPose(true);
            transform.SetPositionAndRotation(pose.m_Position, pose.m_Rotation);
            body.GetCurrentPose() = pose;
            body.GetLastWrittenPose() = pose;
            body.SetWritingOwnPose(false);
        }
    }
    m_ListsDirty = false;
    SetTransformCallbacksEnabled(true);

    // Sent after the write-back, so handlers find the new poses, and with transform callbacks on
    // again, so their own moves are noticed.
    if (CollisionListener2D* listener = GetCollisionListener2D())
    {
        // The dispatch loop keeps raw pointers to its receivers across handler calls, so objects
        // must not be destroyed on the spot. The old value is put back in case a caller had
        // already forbidden it.
        const bool wasForbidden = IsImmediateDestroyForbidden();
        SetImmediateDestroyForbidden(true);
        listener->DispatchContacts();
        SetImmediateDestroyForbidden(wasForbidden);
    }
}

void Physics2DManager::DynamicUpdate(double currentTime, double fixedTime, float fixedDeltaTime)
{
    if (m_InterpolationList.IsEmpty())
        return;
    SetTransformCallbacksEnabled(false);
    m_BodyTransformCallbacksEnabled = false;
    // Subtracted in double: after an hour of play a float holds the time only
    // to about a quarter of a millisecond, and the bodies would jitter.
    const float elapsed = static_cast<float>(currentTime - fixedTime);
    // With 0.005 elapsed and a step of 0.02 the ratio is 0.25: a body that went from x = 1 to x =
    // 2 is shown at 1.25, so interpolation trails the simulation by up to one step.
    const float ratio = elapsed / fixedDeltaTime;
    for (IntrusiveListNode<Rigidbody2D>* node = m_InterpolationList.First(); node != m_InterpolationList.End();
         node = node->m_Next)
    {
        Rigidbody2D& body = *node->m_Owner;
        if (!IsLive(body) || body.GetInterpolation() == 0 || !body.GetHasPoses() || !body.GetBody()->IsAwake())
            continue;
        const Pose2D& current = body.GetCurrentPose();
        Pose2D pose;
        if (body.GetInterpolation() == 1)
        {
            // 0 / 0 gives NaN, which is taken as 1, the current pose; a positive time over a zero
            // step is infinite and clamps to 1 as well.
            const float t = std::isnan(ratio) ? 1.0f : std::clamp(ratio, 0.0f, 1.0f);
            const Pose2D& previous = body.GetPreviousPose();
            pose.m_Position = current.m_Position * t + previous.m_Position * (1.0f - t);
            pose.m_Rotation = Slerp(previous.m_Rotation, current.m_Rotation, t);
        }
        else
        {
            const Vector2f velocity = body.GetExtrapolationVelocity();
            // Extrapolation runs ahead of the current pose and is not clamped to one step:
            // velocity (4, 0) over 0.005 adds 0.02 to x.
            pose.m_Position = current.m_Position + Vector3f(velocity.x, velocity.y, 0.0f) * elapsed;
            const float angularSpeed = body.GetExtrapolationAngularSpeed();
            if (std::fabs(angularSpeed) > kMinAngularSpeed)
            {
                // The speed is in degrees per second and a quaternion takes half the angle: 90
                // over 0.02 seconds is 1.8 degrees, so half is about 0.0157 radians. Multiplying
                // from the left turns the body about the world's z axis.
                const float half = 0.5f * angularSpeed * kDegreesToRadians * elapsed;
                pose.m_Rotation = Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)) * current.m_Rotation;
            }
            else
            {
                pose.m_Rotation = current.m_Rotation;
            }
        }
        Transform& transform = body.GetGameObject().GetTransform();
        // z is not simulated, so the transform's present value wins over the one in the stored
        // poses.
        pose.m_Position.z = transform.GetPosition().z;
        body.SetWritingOwnPose(true);
        transform.SetPositionAndRotation(pose.m_Position, pose.m_Rotation);
        // The current pose stays as the step made it; storing the smoothed pose there would feed
        // it into the next frame's blend.
        body.GetLastWrittenPose() = pose;
        body.SetWritingOwnPose(false);
    }
    m_BodyTransformCallbacksEnabled = true;
    SetTransformCallbacksEnabled(true);
}
} // namespace Nuvra
