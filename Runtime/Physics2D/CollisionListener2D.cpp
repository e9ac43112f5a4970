/*
 * Gathers Box2D's contact callbacks into a map with one record per collider pair and turns the
 * records into messages once the step is over. BeginContact, PreSolve and EndContact find the
 * record through MakeKey and move its state along, but send nothing. DispatchContacts copies what
 * has to be told into m_Pending while it advances or erases the map's records, then sends from
 * that list, so a handler that changes the map does not disturb the loop. Records hold raw
 * pointers, so a collider or rigidbody that goes away has to be taken out through the Forget
 * methods.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace Nuvra
{
namespace
{
// Instance IDs are never 0, so neither key names a real pair.
constexpr uint64_t kEmptyKey = 0;
constexpr uint64_t kDeletedKey = 1;

Collider2D* ColliderOf(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

Rigidbody2D* RigidbodyOf(b2Fixture* fixture)
{
    return reinterpret_cast<Rigidbody2D*>(fixture->GetBody()->GetUserData().pointer);
}

bool IsAwakeBody(const Rigidbody2D* body)
{
    return body != nullptr && body->GetBody() != nullptr && body->GetBody()->IsAwake();
}

bool IsLiveSide(const Collider2D* collider)
{
    return collider != nullptr && collider->IsActive() && collider->GetEnabled();
}

// Velocity of the body at world point p: v + w x (p - c).
b2Vec2 PointVelocity(const b2Body& body, const b2Vec2& p)
{
    // With the centre at (0, 0), w = 2 and p = (1, 0), r is (1, 0) and the spin adds (0, 2) to the
    // linear velocity.
    const b2Vec2 r = p - body.GetWorldCenter();
    const float w = body.GetAngularVelocity();
    return body.GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}
} // namespace

size_t CollisionListener2D::KeyHash::operator()(uint64_t key) const
{
    // A 64-bit mix: the two instance IDs differ mostly in their low bits.
    key ^= key >> 33;
    // The odd multiplier keeps different keys different and carries low bits upward; the shift
    // after it folds them back into the low bits that pick the bucket.
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

CollisionListener2D::CollisionListener2D() : m_Pending(kMemDynamicArray)
{
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase.
    m_Contacts.set_empty_key(kEmptyKey);
    m_Contacts.set_deleted_key(kDeletedKey);
}

// The smaller ID goes into the high half, so both orders of a pair share one key: IDs 7 and 3, or
// 3 and 7, become 0x300000007.
uint64_t CollisionListener2D::MakeKey(const Collider2D& a, const Collider2D& b)
{
    uint32_t first = static_cast<uint32_t>(a.GetInstanceID());
    uint32_t second = static_cast<uint32_t>(b.GetInstanceID());
    if (a.GetInstanceID() > b.GetInstanceID())
        std::swap(first, second);
    return (static_cast<uint64_t>(first) << 32) | second;
}

// The pointer leads into the map's own storage, so it is good only until the next insertion, which
// may rehash, or the record's erasure.
const ContactRecord2D* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    const auto it = m_Contacts.find(MakeKey(a, b));
    return it != m_Contacts.end() ? &it->second : nullptr;
}

void CollisionListener2D::Clear()
{
    m_Contacts.clear();
    m_Pending.clear();
}

// Starts the record over for a first fixture contact. With resume the state becomes stay and
// m_Reported is kept, so there is no second enter and a pair already reported can still get its
// exit. The geometry is left to PreSolve; until then m_PointCount is 0.
void CollisionListener2D::Restart(ContactRecord2D& record, b2Contact& contact, bool resume)
{
    b2Fixture* fixtureA = contact.GetFixtureA();
    b2Fixture* fixtureB = contact.GetFixtureB();
    record.m_RigidbodyA = RigidbodyOf(fixtureA);
    record.m_RigidbodyB = RigidbodyOf(fixtureB);
    record.m_ColliderA = ColliderOf(fixtureA);
    record.m_ColliderB = ColliderOf(fixtureB);
    record.m_PointCount = 0;
    record.m_FixtureContacts = 1;
    record.m_RelativeVelocity = Vector2f();
    record.m_Flip = false;
    record.m_IsTrigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    record.m_Enabled = contact.IsEnabled();
    if (!resume)
        record.m_Reported = false;
    record.m_State = resume ? kStateStay : kStateEnter;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    const uint64_t key = MakeKey(*a, *b);
    auto it = m_Contacts.find(key);
    if (it == m_Contacts.end())
    {
        ContactRecord2D& record = m_Contacts[key];
        record = ContactRecord2D();
        Restart(record, *contact, false);
        return;
    }
    ContactRecord2D& record = it->second;
    record.m_Enabled = contact->IsEnabled();
    // Colliders can have several fixtures, so a live pair just counts one more. A pair that
    // touches through two fixture contacts ends after two EndContact calls.
    if (record.m_State == kStateEnter || record.m_State == kStateStay)
        ++record.m_FixtureContacts;
    else
        Restart(record, *contact, record.m_State == kStateInterrupted);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    auto it = m_Contacts.find(MakeKey(*a, *b));
    if (it == m_Contacts.end())
        return;
    ContactRecord2D& record = it->second;
    record.m_Enabled = contact->IsEnabled();
    if (record.m_State != kStateEnter && record.m_State != kStateStay && record.m_State != kStateInterrupted)
        return;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Body& bodyA = *fixtureA->GetBody();
    const b2Body& bodyB = *fixtureB->GetBody();
    const b2Manifold* manifold = contact->GetManifold();
    // Box2D does not call PreSolve for sensors, so triggers keep a point count of 0. With several
    // fixture contacts the last call wins.
    record.m_PointCount = manifold->pointCount;
    b2WorldManifold world;
    world.Initialize(manifold, bodyA.GetTransform(), fixtureA->GetShape()->m_radius, bodyB.GetTransform(),
                     fixtureB->GetShape()->m_radius);
    record.m_Normal = Vector2f(world.normal.x, world.normal.y);
    // Initialize fills only pointCount entries, so readers of the arrays have to stop at
    // m_PointCount.
    for (int i = 0; i < 2; ++i)
    {
        record.m_Points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.m_Separations[i] = world.separations[i];
    }
    // Taken before the solver acts on this contact, so it holds the speed of the impact: A at rest
    // and B falling without spin at (0, -5) give (0, -5).
    const b2Vec2 relative = PointVelocity(bodyB, world.points[0]) - PointVelocity(bodyA, world.points[0]);
    record.m_RelativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    contact->SetEnabled(true);
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    auto it = m_Contacts.find(MakeKey(*a, *b));
    if (it == m_Contacts.end())
        return;
    ContactRecord2D& record = it->second;
    if (--record.m_FixtureContacts > 0)
        return;
    if (IsLiveSide(a) && IsLiveSide(b))
    {
        // A pair that begins and ends before a dispatch is still unreported, so it becomes
        // kStateEnterExit and both messages go out. An interrupted pair keeps its state, because
        // destroying fixtures for a rebuild ends their contacts too and the new fixtures may
        // resume it.
        if (record.m_State != kStateDrop && record.m_State != kStateInterrupted)
            record.m_State = record.m_Reported ? kStateExit : kStateEnterExit;
    }
    else
    {
        // A pair that ended because one side went away gets no exit.
        record.m_State = kStateDrop;
    }
}

void CollisionListener2D::MarkColliderContacts(const Collider2D& collider, int32_t state)
{
    for (auto& [key, record] : m_Contacts)
        if ((record.m_ColliderA == &collider || record.m_ColliderB == &collider) && record.m_State != kStateDrop)
            record.m_State = state;
    for (ContactRecord2D& record : m_Pending)
        if (record.m_ColliderA == &collider || record.m_ColliderB == &collider)
            record.m_State = kStateDrop;
}

void CollisionListener2D::ForgetCollider(const Collider2D& collider)
{
    // Erasing from a dense_hash_map puts the deleted key in the slot and leaves iterators valid,
    // so the loop can go on from the erased element.
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
        if (it->second.m_ColliderA == &collider || it->second.m_ColliderB == &collider)
            m_Contacts.erase(it);
    // Marked and not removed, because DispatchContacts walks this list by index and Send hands out
    // addresses into it.
    for (ContactRecord2D& record : m_Pending)
        if (record.m_ColliderA == &collider || record.m_ColliderB == &collider)
            record.m_State = kStateDrop;
}

void CollisionListener2D::ForgetRigidbody(const Rigidbody2D& body)
{
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
        if (it->second.m_RigidbodyA == &body || it->second.m_RigidbodyB == &body)
            m_Contacts.erase(it);
    for (ContactRecord2D& record : m_Pending)
        if (record.m_RigidbodyA == &body || record.m_RigidbodyB == &body)
            record.m_State = kStateDrop;
}

// Triggers pass just the other collider, collisions the address of the pending record. That
// address is good only during the call, as the list is cleared after the sends.
void CollisionListener2D::Send(size_t index, int32_t state, bool sideA, Component& receiver)
{
    ContactRecord2D& record = m_Pending[index];
    if (record.m_IsTrigger)
    {
        const MessageIdentifier& message =
            state == kStateEnter ? kOnTriggerEnter2D : state == kStateExit ? kOnTriggerExit2D : kOnTriggerStay2D;
        Collider2D* other = sideA ? record.m_ColliderB : record.m_ColliderA;
        receiver.SendMessageToGameObject(message, MessageData::FromObject(other, ClassIDs::Collider2D));
        return;
    }
    const MessageIdentifier& message =
        state == kStateEnter ? kOnCollisionEnter2D : state == kStateExit ? kOnCollisionExit2D : kOnCollisionStay2D;
    record.m_Flip = sideA;
    // The pending list does not grow while it is sent, so the record stays put.
    receiver.SendMessageToGameObject(
        message, MessageData{kMessageParameterCollision2D, reinterpret_cast<uintptr_t>(&m_Pending[index]), nullptr});
}

void CollisionListener2D::DispatchContacts()
{
    m_Pending.clear();
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
    {
        ContactRecord2D& record = it->second;
        switch (record.m_State)
        {
        case kStateEnterExit:
        {
            ContactRecord2D copy = record;
            copy.m_State = kStateEnter;
            m_Pending.push_back(copy);
            copy.m_State = kStateExit;
            m_Pending.push_back(copy);
            m_Contacts.erase(it);
            break;
        }
        // An interrupted pair that no BeginContact resumed before this dispatch is taken as apart
        // and gets an exit.
        case kStateInterrupted:
        case kStateExit:
        {
            ContactRecord2D copy = record;
            copy.m_State = kStateExit;
            m_Pending.push_back(copy);
            m_Contacts.erase(it);
            break;
        }
        case kStateDrop:
            m_Contacts.erase(it);
            break;
        case kStateEnter:
        case kStateStay:
            // From here on EndContact gives a plain exit. The queued copy below keeps kStateEnter
            // while the map's record moves on to stay.
            record.m_Reported = true;
            // Stay goes out while at least one rigidbody is awake. A null one, as for colliders on
            // the ground body, counts as asleep; a resting pair falls silent but keeps its record.
            if (record.m_State == kStateEnter || IsAwakeBody(record.m_RigidbodyA) || IsAwakeBody(record.m_RigidbodyB))
                m_Pending.push_back(record);
            record.m_State = kStateStay;
            break;
        default:
            break;
        }
    }

    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool changeStops = settings != nullptr && settings->GetChangeStopsCallbacks();
    for (size_t index = 0; index < m_Pending.size(); ++index)
    {
        const ContactRecord2D record = m_Pending[index];
        if (record.m_State == kStateDrop)
            continue;
        // Slots 0 and 1 serve side A, 2 and 3 side B. Messages go to a whole game object, so the
        // collider gets its own slot just when its rigidbody is missing or sits on another object;
        // otherwise one object would hear the event twice.
        Component* receivers[4] = {record.m_RigidbodyA, nullptr, record.m_RigidbodyB, nullptr};
        if (record.m_RigidbodyA == nullptr || record.m_ColliderA->GetGameObjectPtr() != record.m_RigidbodyA->GetGameObjectPtr())
            receivers[1] = record.m_ColliderA;
        if (record.m_RigidbodyB == nullptr || record.m_ColliderB->GetGameObjectPtr() != record.m_RigidbodyB->GetGameObjectPtr())
            receivers[3] = record.m_ColliderB;
        for (int i = 0; i < 4; ++i)
        {
            if (receivers[i] == nullptr)
                continue;
            // The message comes from the state the record was queued with:
            // a handler that disables a collider marks the pending record,
            // and the pair's other receivers must still hear the same event.
            Send(index, record.m_State, i < 2, *receivers[i]);
            // Read again after the send, since the handler may have marked the record. With the
            // setting off, the remaining receivers are still served.
            const int32_t state = m_Pending[index].m_State;
            if (changeStops && (state == kStateDrop || state == kStateInterrupted))
                break;
        }
    }
    m_Pending.clear();
}
} // namespace Nuvra
