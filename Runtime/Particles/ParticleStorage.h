#pragma once
// ParticleStorage: a system's particles as structure of arrays, one
// dynamic_array per channel, all of one length (the particle count). The
// system, its modules and the renderer's geometry jobs share it through an
// atomic reference count; whoever drops the last reference destroys it with
// the modules the render jobs read (ReleaseParticleStorage).
//
//   ParticleStorage& particles = system.GetParticles();
//   particles.EnableAngularVelocity();        // optional channels: on, never off
//   size_t first = particles.GetCount();
//   particles.AddParticles(10, maxNumParticles);
//   particles.position[first] = origin;
//
// Optional channels that are off have length 0 and are neither grown nor
// copied. Main thread or the owning system's update job; render jobs only
// read.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct ParticleSharedModules;
class ParticleSystem;

// A collision left for scripts.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
};

// The events of the running step (current) and those completed at the last
// delivery, which messages and scripts read.
struct CollisionEventBuffer
{
    // What a script sees of one event: intersection, normal, velocity and
    // the collider's instance ID.
    static constexpr size_t kScriptEventSize = 40;

    void Append(const ParticleCollisionEvent& event);
    // The current array by body instance ID, ascending.
    void SortCurrent();
    // The other array becomes current and empty; this one is completed.
    void Swap();
    // "OnParticleCollision" both ways, once per body of the completed events.
    void SendCollisionMessages(ParticleSystem& system) const;
    // The completed events of one game object (its run in the sorted
    // array), at most capacity, 40 bytes each; answers the number copied.
    int CopyEvents(int32_t gameObjectInstanceID, void* output, int capacity) const;

    dynamic_array<ParticleCollisionEvent> events[2]{dynamic_array<ParticleCollisionEvent>(kMemDynamicArray),
                                                    dynamic_array<ParticleCollisionEvent>(kMemDynamicArray)};
    int32_t current = 0;

    void Free();
};

class ParticleStorage
{
public:
    static constexpr int kMaxEmitAccumulators = 2;
    static constexpr size_t kCapacityGranule = 64;

    ParticleStorage();
    ParticleStorage(const ParticleStorage&) = delete;
    ParticleStorage& operator=(const ParticleStorage&) = delete;

    size_t GetCount() const { return position.size(); }

    // Enabling sizes the channel to the count and fills it with its default.
    void EnableRotationAxis();     // (0, 1, 0)
    void EnableAngularVelocity();  // 0 (X and Y too with 3D rotation)
    void Enable3DRotation();       // 0 (and X, Y angular velocity when that is on)
    void EnableEmitterVelocity();  // 0
    // Creates the missing accumulators up to n (0..2), zero-filled.
    void SetEmitAccumulatorCount(int n);

    bool HasRotationAxis() const { return usesRotationAxis != 0; }
    bool HasAngularVelocity() const { return usesAngularVelocity != 0; }
    bool Has3DRotation() const { return uses3DRotation != 0; }
    bool HasEmitterVelocity() const { return usesEmitterVelocity != 0; }
    int GetEmitAccumulatorCount() const { return emitAccumulatorCount; }

    // Capacity of every present channel to at least n.
    void Reserve(size_t n);
    // Count of every present channel to n; new elements are left for the
    // birth step to fill.
    void Resize(size_t n);
    // min(maxParticles, count + k) particles, capacity reserved to that
    // rounded up to 64; answers the new count.
    size_t AddParticles(size_t k, int32_t maxParticles);

    // Exchanges particles i and j in every present channel.
    void Swap(size_t i, size_t j);
    // Reorders every present channel so that particle k becomes the one at
    // order[k] (a permutation of the count); one sequential pass per channel.
    void Reorder(const uint32_t* order);
    // Copies particle j over particle i.
    void CopyParticle(size_t i, size_t j);
    // Copies every particle of source to [at, at + source count), growing
    // this storage as needed. Channels present here but missing in source
    // (or not asked for) get their enable-time defaults.
    void AppendFrom(const ParticleStorage& source, size_t at, bool copyRotationAxis, bool copyAccumulators);

    // Bit 0 clear frees the stored events.
    void SetRecordCollisionEvents(uint32_t flags);
    uint32_t GetRecordCollisionEvents() const { return recordCollisionEvents; }

    // The counted reference; the creator holds the first.
    void AddReference() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }
    // True for the caller that dropped the last reference.
    bool DropReference();

    // The modules that live as long as the storage (null for a storage that
    // is not a system's shared one).
    ParticleSharedModules* GetSharedModules() const { return m_SharedModules; }
    void SetSharedModules(ParticleSharedModules* modules) { m_SharedModules = modules; }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> emitterVelocity;
    dynamic_array<Vector3f> rotationAxis;
    dynamic_array<float> rotationX;
    dynamic_array<float> rotationY;
    dynamic_array<float> rotation;
    dynamic_array<float> angularVelocityX;
    dynamic_array<float> angularVelocityY;
    dynamic_array<float> angularVelocity;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> age;
    dynamic_array<float> invStartLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];

    CollisionEventBuffer collisionEvents;
    uint8_t usesRotationAxis = 0;
    uint8_t usesAngularVelocity = 0;
    uint8_t uses3DRotation = 0;
    uint8_t usesEmitterVelocity = 0;
    uint32_t recordCollisionEvents = 0;
    int32_t emitAccumulatorCount = 0;

private:
    template <class Visitor> void ForEachPresentChannel(Visitor&& visit);
    template <class Visitor> void ForEachChannelPair(const ParticleStorage& source, Visitor&& visit);

    // Render jobs on worker threads take and drop references while the main
    // thread drops the system's own; the final drop's acquire-release makes
    // every job's reads happen before the destruction.
    std::atomic<int32_t> m_ReferenceCount{1};
    ParticleSharedModules* m_SharedModules = nullptr;
};

// Drops one reference; the last one destroys the shared modules (in their
// fixed order) and the storage. True when it was destroyed.
bool ReleaseParticleStorage(ParticleStorage* storage);
} // namespace Nuvra
