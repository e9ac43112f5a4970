#pragma once
// LoadedObjectQueue: the batch through which objects just read from a file
// or made together (a cloned hierarchy, an asset bundle's contents) are
// registered in the instance-ID map in one locked pass and then awakened in
// a fixed class order: managers, assets, rect transforms, rigidbodies, 2D
// colliders, game objects and the other components, animators, and script
// components last in their scripts' execution order.
//
//   LoadedObjectQueue queue(kMemTempAlloc);
//   for (Object* object : loaded)
//       queue.Add(object);
//   queue.PublishObjects();                        // into the map, under its lock
//   queue.AwakeInOrder(kAwakeInstantiated, false);
//   queue.Clear();
//
// The awake passes resolve each entry's instance ID again, so an object
// destroyed by an earlier object's awake is skipped.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Object.h"

#include <cstdint>
#include <utility>

namespace Nuvra
{
class LoadedObjectQueue
{
public:
    static constexpr int kBucketCount = 10;
    static constexpr int kScriptBucket = 9;

    explicit LoadedObjectQueue(MemLabel label) : LoadedObjectQueue(label, std::make_index_sequence<kBucketCount>()) {}
    LoadedObjectQueue(const LoadedObjectQueue&) = delete;
    LoadedObjectQueue& operator=(const LoadedObjectQueue&) = delete;

    // Room for count entries in buckets 1 to 9.
    void Reserve(size_t count);
    // Appends {object, its ID, its class bits} to its class's bucket.
    void Add(Object* object);
    // Under the map lock: every entry's class ID is written into its flags
    // word and the object enters the map.
    void PublishObjects();
    // Each bucket sorted by instance ID, then AwakeAfterLoad(kAwakeLoadedFromFile).
    void AwakeAllLoaded();
    // Buckets in insertion order, script components by execution order;
    // CheckConsistency first for a bucket when asked, then AwakeAfterLoad(mode).
    void AwakeInOrder(AwakeFromLoadMode mode, bool checkConsistency);
    // Frees every bucket's storage.
    void Clear();

    // The bucket of a class ID.
    static int GetBucketOfClass(int32_t classID);
    size_t GetBucketSize(int bucket) const { return m_Buckets[bucket].size(); }
    bool IsEmpty() const;
    // Appends every queued object, bucket by bucket, each in queue order.
    void CollectObjects(dynamic_array<Object*>& out) const;

private:
    struct Entry
    {
        Object* m_Object;
        int32_t m_InstanceID;
        int32_t m_ClassID;
    };

    // Every bucket made with the label in place: an activation makes a queue
    // each time, and a default bucket reassigned would cost as much again.
    template <size_t... Bucket>
    LoadedObjectQueue(MemLabel label, std::index_sequence<Bucket...>)
        : m_Label(label), m_Buckets{((void)Bucket, dynamic_array<Entry>(label))...}
    {
    }

    void SortScriptBucketByExecutionOrder();

    MemLabel m_Label;
    dynamic_array<Entry> m_Buckets[kBucketCount];
};
} // namespace Nuvra
