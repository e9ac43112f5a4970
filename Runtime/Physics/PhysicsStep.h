#pragma once
// The physics fixed step and the per-frame pose work around it: the step
// simulates the scene on the job threads, writes the bodies' poses back
// parents first and sends the trigger and collision messages the kit
// reported; between steps bodies are drawn interpolated or extrapolated.
//
//   InstallPhysicsLoopHooks(GetPlayerLoopHooks());   // kit start-up
//   FixedStepPhysics(0.02f);                          // what the hook runs
//   InterpolateRigidbodies(currentTime, 0.02f);
//
// Main thread only; the kit's report callbacks run inside the step's fetch.

#include "Platform/PhysicsKit/KitJoints.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
class Collider;
class Rigidbody;
struct PlayerLoopHooks;

struct ContactNode
{
    Collider* m_Collider0 = nullptr;
    Collider* m_Collider1 = nullptr;
    Vector3f m_Point;
    // From collider 1 towards collider 0.
    Vector3f m_Normal;
};

// The data of OnCollisionEnter, Stay and Exit (message data type 100004).
struct CollisionRecord
{
    uint32_t m_Events = 0; // 4 found, 8 persists, 16 lost
    uint8_t m_ReceiverSide = 0;
    Rigidbody* m_Rigidbody[2] = {nullptr, nullptr};
    Collider* m_Collider[2] = {nullptr, nullptr};
    Vector3f m_TotalImpulse = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Reserved[3] = {0.0f, 0.0f, 0.0f};
    // Velocity of actor 0 minus that of actor 1.
    Vector3f m_RelativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<ContactNode> m_Contacts;
};

struct TriggerEvent
{
    uint32_t m_Status = 0; // 4 found, 16 lost
    Collider* m_Trigger = nullptr;
    Collider* m_Other = nullptr;
};

// The kit's report callbacks: they only record, messages go out after the fetch.
class PhysicsContactReporter : public PhysicsKit::SimulationEventCallback
{
public:
    void onContact(const PhysicsKit::ContactPairHeader& header, const PhysicsKit::ContactPair* pairs,
                   uint32_t count) override;
    void onTrigger(PhysicsKit::TriggerPair* pairs, uint32_t count) override;
    // Records the instance IDs of the joints whose kit joints broke.
    void onConstraintBreak(PhysicsKit::ConstraintInfo* constraints, uint32_t count) override;

    dynamic_array<TriggerEvent>& GetTriggerEvents() { return m_TriggerEvents; }
    // Frees the lists' storage (kit shutdown).
    void ReleaseStorage();
    dynamic_array<CollisionRecord>& GetCollisionRecords() { return m_CollisionRecords; }
    dynamic_array<int32_t>& GetBrokenJoints() { return m_BrokenJoints; }

private:
    dynamic_array<TriggerEvent> m_TriggerEvents;
    dynamic_array<CollisionRecord> m_CollisionRecords;
    dynamic_array<int32_t> m_BrokenJoints;
};
PhysicsContactReporter& GetPhysicsContactReporter();

// The fixed-step hook with the fixed time step dt.
void FixedStepPhysics(float dt);
// Before the first fixed step of a frame: awake interpolating bodies go
// back to their simulated poses, silently.
void RestoreSimulatedPoses();
// After the fixed-step loop: draws the interpolating and extrapolating
// bodies at the frame's time.
void InterpolateRigidbodies(double currentTime, float fixedDeltaTime);
// True while InterpolateRigidbodies moves transforms: rigid bodies then
// ignore their Transform's change messages.
bool IsInterpolatingRigidbodies();
// No cloth component exists, so there is never a cloth scene to step.
void StepCloth();

// Fills (or clears) the physics entries of the loop's hook record; the
// hooks read the installed clock for the fixed step and the current time.
void InstallPhysicsLoopHooks(PlayerLoopHooks& hooks);
void RemovePhysicsLoopHooks(PlayerLoopHooks& hooks);
} // namespace Nuvra
