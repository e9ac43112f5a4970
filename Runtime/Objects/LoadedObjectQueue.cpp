/*
 * Sorts loaded objects into buckets by class and then publishes and wakes them bucket by bucket,
 * so that the bucket number decides what wakes before what. Add stores each object's pointer,
 * instance ID and class. PublishObjects and CollectObjects use the stored pointer, while the awake
 * passes resolve the ID again for each object, because a hook may have destroyed an object still
 * waiting in the queue. Publishing therefore belongs before waking.
 */
#include "Runtime/Objects/LoadedObjectQueue.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// The values are the processing order, since the loops over the buckets run from 0 upwards.
// Renumbering an entry changes when its objects wake.
enum Bucket : int
{
    kManagersBucket = 0,
    kUnregistered156Bucket = 1,
    kAssetsBucket = 2,
    kUnregistered223Bucket = 3,
    kRectTransformsBucket = 4,
    kRigidbodiesBucket = 5,
    kColliders2DBucket = 6,
    kGameObjectsAndComponentsBucket = 7,
    kAnimatorsBucket = 8,
    kScriptComponentsBucket = LoadedObjectQueue::kScriptBucket,
};
} // namespace

// A Rigidbody, for example, stops at its own test and gets bucket 5; if the Component test came
// earlier, it would land in bucket 7 and wake after the 2D colliders.
int LoadedObjectQueue::GetBucketOfClass(int32_t classID)
{
    // The first test that holds wins; the order matters (a rigidbody and a
    // rect transform are components too).
    if (classID == ClassIDs::Animator)
        return kAnimatorsBucket;
    if (classID == ClassIDs::ScriptBehaviour)
        return kScriptComponentsBucket;
    if (classID == ClassIDs::Unregistered156)
        return kUnregistered156Bucket;
    if (classID == ClassIDs::Rigidbody2D || classID == ClassIDs::Rigidbody)
        return kRigidbodiesBucket;
    if (IsDerivedFrom(classID, ClassIDs::Collider2D))
        return kColliders2DBucket;
    if (classID == ClassIDs::GameObject)
        return kGameObjectsAndComponentsBucket;
    if (classID == ClassIDs::Unregistered223)
        return kUnregistered223Bucket;
    if (classID == ClassIDs::RectTransform)
        return kRectTransformsBucket;
    if (IsDerivedFrom(classID, ClassIDs::Component))
        return kGameObjectsAndComponentsBucket;
    if (IsDerivedFrom(classID, ClassIDs::GameManager))
        return kManagersBucket;
    // Whatever is neither a game object, a component nor a manager, and has no test of its own,
    // counts as an asset.
    return kAssetsBucket;
}

// Each bucket after the first is given room for the full count, as the mix of classes is not known
// here.
void LoadedObjectQueue::Reserve(size_t count)
{
    // Managers are few; their bucket is left to grow on its own.
    for (int bucket = kManagersBucket + 1; bucket < kBucketCount; ++bucket)
        m_Buckets[bucket].reserve(count);
}

// Null is ignored, but duplicates are not filtered: an object added twice is queued twice.
void LoadedObjectQueue::Add(Object* object)
{
    if (object == nullptr)
        return;
    const int32_t classID = object->GetClassIDFromFlags();
    m_Buckets[GetBucketOfClass(classID)].push_back(Entry{object, object->GetInstanceID(), classID});
}

void LoadedObjectQueue::PublishObjects()
{
    // One lock for the whole pass: objects read on the loading thread become
    // visible to every other thread together.
    ObjectIDMapLock lock;
    for (dynamic_array<Entry>& bucket : m_Buckets)
    {
        for (const Entry& entry : bucket)
            RegisterLoadedObject(entry.m_Object);
    }
}

// Within a bucket, objects wake in ascending instance-ID order. One that a hook adds to the bucket
// being walked is reached in the same pass, after the sorted ones.
void LoadedObjectQueue::AwakeAllLoaded()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
    {
        std::stable_sort(bucket.begin(), bucket.end(),
                         [](const Entry& a, const Entry& b) { return a.m_InstanceID < b.m_InstanceID; });
        // By index: an awake hook may add to the queue and move the storage.
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            // Null here means the object is gone, and the entry is skipped.
            if (Object* object = ResolveInstanceId(bucket[i].m_InstanceID))
                object->AwakeAfterLoad(kAwakeLoadedFromFile);
        }
    }
}

// Orders scripts by ascending execution order and, for equal orders, by descending instance ID.
// Entries with (order, ID) of (0, 10), (0, 12) and (-5, 8) come out as IDs 8, 12, 10.
void LoadedObjectQueue::SortScriptBucketByExecutionOrder()
{
    dynamic_array<Entry>& bucket = m_Buckets[kScriptComponentsBucket];
    if (bucket.empty())
        return;
    struct Keyed
    {
        int32_t m_Order;
        Entry m_Entry;
    };
    // Keys are computed first: resolving inside the comparator would load
    // and dereference once per comparison.
    dynamic_array<Keyed> keyed(m_Label);
    keyed.reserve(bucket.size());
    ObjectScriptingBridge& bridge = GetObjectScriptingBridge();
    for (const Entry& entry : bucket)
    {
        // Order 0 also stands for an object or script that does not resolve. Such an entry keeps
        // its row, so the write-back below covers the whole bucket.
        int32_t order = 0;
        Object* object = ResolveInstanceId(entry.m_InstanceID);
        if (object != nullptr && IsDerivedFrom(object->GetClassIDFromFlags(), ClassIDs::ScriptBehaviour))
        {
            if (Object* script = ResolveInstanceId(bridge.GetScriptInstanceID(*object)))
                order = bridge.GetScriptExecutionOrder(*script);
        }
        keyed.push_back(Keyed{order, entry});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.m_Order != b.m_Order)
            return a.m_Order < b.m_Order;
        return a.m_Entry.m_InstanceID > b.m_Entry.m_InstanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        bucket[i] = keyed[i].m_Entry;
}

// Unlike AwakeAllLoaded, this keeps the order of insertion in the buckets other than the script
// one.
void LoadedObjectQueue::AwakeInOrder(AwakeFromLoadMode mode, bool checkConsistency)
{
    for (int bucketIndex = 0; bucketIndex < kBucketCount; ++bucketIndex)
    {
        // Sorting waits until the script bucket's turn, so scripts added by hooks of earlier
        // buckets are sorted too.
        if (bucketIndex == kScriptComponentsBucket)
            SortScriptBucketByExecutionOrder();
        const dynamic_array<Entry>& bucket = m_Buckets[bucketIndex];
        // The whole bucket is checked before its first object wakes, but later buckets are not yet
        // checked at that point.
        if (checkConsistency)
        {
            for (size_t i = 0; i < bucket.size(); ++i)
            {
                if (Object* object = ResolveInstanceId(bucket[i].m_InstanceID))
                    object->CheckConsistency();
            }
        }
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            // The ID is resolved anew, since a consistency check or an earlier hook may have
            // destroyed the object.
            if (Object* object = ResolveInstanceId(bucket[i].m_InstanceID))
                object->AwakeAfterLoad(mode);
        }
    }
}

bool LoadedObjectQueue::IsEmpty() const
{
    for (const dynamic_array<Entry>& bucket : m_Buckets)
        if (!bucket.empty())
            return false;
    return true;
}

// Assigning a fresh array gives the storage back, which emptying the old one need not do. An array
// that does not own its data is replaced as well, even at capacity 0.
void LoadedObjectQueue::Clear()
{
    // A bucket that never held storage is already what a fresh one would be.
    for (dynamic_array<Entry>& bucket : m_Buckets)
        if (bucket.capacity() != 0 || !bucket.owns_data())
            bucket = dynamic_array<Entry>(m_Label);
}

// Appends in bucket order and leaves what out already holds. The pointers are the stored ones, not
// resolved again, so the queued objects must still be alive.
void LoadedObjectQueue::CollectObjects(dynamic_array<Object*>& out) const
{
    for (const dynamic_array<Entry>& bucket : m_Buckets)
    {
        for (const Entry& entry : bucket)
            out.push_back(entry.m_Object);
    }
}
} // namespace Nuvra
