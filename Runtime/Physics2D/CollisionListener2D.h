#pragma once
// CollisionListener2D: turns Box2D's per-fixture contact callbacks, which
// arrive in the middle of a world step, into one record per collider pair
// and, after the step, into the enter, stay and exit messages of 2D
// collisions and triggers. Records survive a collider being rebuilt
// (state kStateInterrupted: a begin before the next dispatch resumes the
// pair without a new enter) and callbacks that destroy, disable or rebuild
// colliders while the messages are sent.
//
//   world.SetContactListener(&listener);   // done by the 2D physics state
//   world.Step(dt, 8, 3);                   // begin, pre-solve and end update the records
//   listener.DispatchContacts();            // messages, in the map's order
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"

#include <box2d/b2_world_callbacks.h>
#include <sparsehash/dense_hash_map>

#include <cstdint>

namespace Nuvra
{
class Collider2D;
class Component;
class Rigidbody2D;
struct MessageIdentifier;

// One collider pair's contact; also the native argument of the collision messages.
struct ContactRecord2D
{
    Rigidbody2D* m_RigidbodyA = nullptr;
    Rigidbody2D* m_RigidbodyB = nullptr;
    Collider2D* m_ColliderA = nullptr;
    Collider2D* m_ColliderB = nullptr;
    int32_t m_PointCount = 0;
    int32_t m_FixtureContacts = 0;
    Vector2f m_Normal;    // from A to B
    Vector2f m_Points[2];
    float m_Separations[2] = {0.0f, 0.0f};
    Vector2f m_RelativeVelocity; // B's velocity minus A's at the first point
    int32_t m_State = 0;
    bool m_Flip = false; // set while A's receivers are served
    bool m_IsTrigger = false;
    bool m_Reported = false;
    bool m_Enabled = false;
};
static_assert(sizeof(ContactRecord2D) == 88, "the contact record is 88 bytes");

class CollisionListener2D : public b2ContactListener
{
public:
    enum State : int32_t
    {
        kStateDrop = 0,
        kStateEnter = 1,
        kStateExit = 2,
        kStateEnterExit = 3,
        kStateStay = 4,
        kStateInterrupted = 5,
    };

    CollisionListener2D();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Queues and sends the messages of the step's records.
    void DispatchContacts();
    // Records of the collider's pairs whose state is not 0 take the state;
    // pending records naming it are dropped.
    void MarkColliderContacts(const Collider2D& collider, int32_t state);
    void ForgetCollider(const Collider2D& collider);
    void ForgetRigidbody(const Rigidbody2D& body);

    // The record of a pair (either order), or null.
    const ContactRecord2D* FindRecord(const Collider2D& a, const Collider2D& b) const;
    size_t GetRecordCount() const { return m_Contacts.size(); }
    void Clear();

private:
    struct KeyHash
    {
        size_t operator()(uint64_t key) const;
    };
    using ContactMap = google::dense_hash_map<uint64_t, ContactRecord2D, KeyHash>;

    static uint64_t MakeKey(const Collider2D& a, const Collider2D& b);
    void Restart(ContactRecord2D& record, b2Contact& contact, bool resume);
    // One send of pending record index to the receiver's game object, the
    // message chosen from state (the record's state when it was queued).
    void Send(size_t index, int32_t state, bool sideA, Component& receiver);

    ContactMap m_Contacts;
    dynamic_array<ContactRecord2D> m_Pending;
};
} // namespace Nuvra
