/*
 * Keeps collision events in two arrays, one being filled and one completed, and serves messages
 * and script copies from the completed one. Events are appended to the current array, sorted by
 * body and then swapped. After the swap, SendCollisionMessages and CopyEvents read the other side.
 * Both readers depend on the sort having run before the swap, since they treat equal body IDs as
 * neighbours.
 */
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestroyGuard.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Scripts receive the front part of the native record, up to and including colliderInstanceID. A
// layout change that moves that end stops the build here.
static_assert(offsetof(ParticleCollisionEvent, colliderInstanceID) + sizeof(int32_t) ==
              CollisionEventBuffer::kScriptEventSize);

// A body ID may name a game object or a component, and a component stands for the game object it
// sits on. ID 0, an ID that no longer resolves and an object of another type all give null.
GameObject* GameObjectOfInstance(int32_t instanceID)
{
    Object* object = instanceID != 0 ? ResolveInstanceId(instanceID) : nullptr;
    if (object == nullptr)
        return nullptr;
    if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        return gameObject;
    if (Component* component = dynamic_pptr_cast<Component>(object))
        return component->GetGameObjectPtr();
    return nullptr;
}
} // namespace

void CollisionEventBuffer::Append(const ParticleCollisionEvent& event)
{
    dynamic_array<ParticleCollisionEvent>& array = events[current];
    // Capacity doubles when full, and the floor of 1 gets an empty array started: 0, 1, 2, 4, 8.
    if (array.size() == array.capacity())
        array.reserve(std::max<size_t>(array.capacity() * 2, 1));
    array.push_back(event);
}

void CollisionEventBuffer::SortCurrent()
{
    dynamic_array<ParticleCollisionEvent>& array = events[current];
    // Only the grouping by body matters. std::sort is not stable, so events of one body may change
    // their order among themselves.
    std::sort(array.begin(), array.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.bodyInstanceID < b.bodyInstanceID;
    });
}

void CollisionEventBuffer::Swap()
{
    current = 1 - current;
    // The side about to be filled starts empty, which drops the events that were completed before
    // this swap.
    events[current] = dynamic_array<ParticleCollisionEvent>(kMemDynamicArray);
}

void CollisionEventBuffer::SendCollisionMessages(ParticleSystem& system) const
{
    const dynamic_array<ParticleCollisionEvent>& completed = events[1 - current];
    // A receiver that freed the system's object at once would free this
    // buffer and the object the loop sends to next.
    ImmediateDestroyGuard forbid;
    GameObject* own = system.GetGameObjectPtr();
    int32_t lastDelivered = 0;
    // Keeps the initial 0 in lastDelivered from being taken for a body already served.
    bool delivered = false;
    for (const ParticleCollisionEvent& event : completed)
    {
        // Each body gets one exchange however often it was hit: sorted IDs 7, 7, 9 lead to one
        // pair of messages for 7 and one for 9.
        if (delivered && event.bodyInstanceID == lastDelivered)
            continue;
        GameObject* other = GameObjectOfInstance(event.bodyInstanceID);
        if (other == nullptr || own == nullptr)
            continue; // gone: skipped without being remembered
        // Each side is told about the other: the system's object receives the body, the body
        // receives the system's object.
        own->SendMessageAny(kOnParticleCollision, MessageData::FromObject(other, ClassIDs::GameObject));
        other->SendMessageAny(kOnParticleCollision, MessageData::FromObject(own, ClassIDs::GameObject));
        lastDelivered = event.bodyInstanceID;
        delivered = true;
    }
}

int CollisionEventBuffer::CopyEvents(int32_t gameObjectInstanceID, void* output, int capacity) const
{
    // Also protects the cast to size_t in the copy loop, where a negative capacity would turn into
    // a huge one.
    if (capacity <= 0 || output == nullptr)
        return 0;
    const dynamic_array<ParticleCollisionEvent>& completed = events[1 - current];
    size_t first = completed.size();
    for (size_t i = 0; i < completed.size(); ++i)
    {
        const GameObject* body = GameObjectOfInstance(completed[i].bodyInstanceID);
        // The stored ID can belong to a component, so the comparison uses the game object it
        // resolves to. An unresolved body counts as ID 0.
        if ((body != nullptr ? body->GetInstanceID() : 0) == gameObjectInstanceID)
        {
            first = i;
            break;
        }
    }
    if (first == completed.size())
        return 0;
    // The array is sorted by body: the object's events are one run, and the
    // copy ends with it, so a script never receives another object's events.
    const int32_t body = completed[first].bodyInstanceID;
    auto* bytes = static_cast<unsigned char*>(output);
    size_t count = 0;
    for (size_t i = first; i < completed.size() && count < static_cast<size_t>(capacity); ++i, ++count)
    {
        if (completed[i].bodyInstanceID != body)
            break;
        // The source advances by whole native records and the output by kScriptEventSize, so only
        // the script part of each event is written.
        std::memcpy(bytes + count * kScriptEventSize, &completed[i], kScriptEventSize);
    }
    return static_cast<int>(count);
}

int ParticleSystem::GetCollisionEvents(int32_t gameObjectInstanceID, void* output, int capacity) const
{
    return m_Particles->collisionEvents.CopyEvents(gameObjectInstanceID, output, capacity);
}
} // namespace Nuvra
