/*
 * Holds the particle channels and keeps them at one length while particles are added, moved,
 * copied and dropped. Resizing, swapping and reordering go through ForEachPresentChannel, which
 * visits the channels whose flags are on, and the length of position serves as the count. The
 * Enable methods fill a channel to that count and then set its flag, which brings it into every
 * later visit. The reference count decides which caller destroys the storage and its shared
 * modules.
 */
#include "Runtime/Particles/ParticleStorage.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Particles/ParticleSharedModules.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Nuvra
{
namespace
{
const Vector3f kDefaultRotationAxis(0.0f, 1.0f, 0.0f);

template <class T> void FillTo(dynamic_array<T>& channel, size_t count, const T& value)
{
    channel.resize_uninitialized(count);
    std::fill(channel.begin(), channel.end(), value);
}

// Copies source's elements to [at, at + n) of destination, or fills that
// range with value when the source channel is empty.
template <class T>
void CopyOrFill(dynamic_array<T>& destination, const dynamic_array<T>& source, size_t at, size_t n, const T& value,
                bool copy)
{
    // A source channel shorter than n, such as one that is switched off, is never read past its
    // end. The destination must already reach at + n, as nothing grows here.
    if (copy && source.size() >= n)
        std::copy(source.begin(), source.begin() + n, destination.begin() + at);
    else
        std::fill(destination.begin() + at, destination.begin() + at + n, value);
}
} // namespace

void CollisionEventBuffer::Free()
{
    for (auto& list : events)
    {
        // Each list is replaced by a new empty one instead of just being emptied, so that its
        // memory can go too.
        dynamic_array<ParticleCollisionEvent> empty(kMemDynamicArray);
        list = std::move(empty);
    }
    current = 0;
}

ParticleStorage::ParticleStorage()
    : position(kMemDynamicArray), velocity(kMemDynamicArray), animatedVelocity(kMemDynamicArray),
      emitterVelocity(kMemDynamicArray), rotationAxis(kMemDynamicArray), rotationX(kMemDynamicArray),
      rotationY(kMemDynamicArray), rotation(kMemDynamicArray), angularVelocityX(kMemDynamicArray),
      angularVelocityY(kMemDynamicArray), angularVelocity(kMemDynamicArray), size(kMemDynamicArray),
      color(kMemDynamicArray), randomSeed(kMemDynamicArray), age(kMemDynamicArray),
      invStartLifetime(kMemDynamicArray),
      emitAccumulator{dynamic_array<float>(kMemDynamicArray), dynamic_array<float>(kMemDynamicArray)}
{
}

// A new channel has to be listed here and in AppendFrom. If it is missing here, its length drifts
// away from the count and indexing it by particle goes wrong.
template <class Visitor> void ParticleStorage::ForEachPresentChannel(Visitor&& visit)
{
    visit(position);
    visit(velocity);
    visit(animatedVelocity);
    if (usesEmitterVelocity)
        visit(emitterVelocity);
    if (usesRotationAxis)
        visit(rotationAxis);
    if (uses3DRotation)
    {
        visit(rotationX);
        visit(rotationY);
    }
    visit(rotation);
    // The X and Y angular velocities depend on two flags, the same pair that the Enable methods
    // test before they fill them.
    if (uses3DRotation && usesAngularVelocity)
    {
        visit(angularVelocityX);
        visit(angularVelocityY);
    }
    if (usesAngularVelocity)
        visit(angularVelocity);
    visit(size);
    visit(color);
    visit(randomSeed);
    visit(age);
    visit(invStartLifetime);
    for (int i = 0; i < emitAccumulatorCount; ++i)
        visit(emitAccumulator[i]);
}

void ParticleStorage::EnableRotationAxis()
{
    // A second call must not refill the channel, or the axes that living particles already have
    // would be reset.
    if (usesRotationAxis)
        return;
    FillTo(rotationAxis, GetCount(), kDefaultRotationAxis);
    usesRotationAxis = 1;
}

void ParticleStorage::EnableAngularVelocity()
{
    if (usesAngularVelocity)
        return;
    FillTo(angularVelocity, GetCount(), 0.0f);
    // The order of enabling does not matter: X and Y are filled here if 3D rotation is already on,
    // and in Enable3DRotation if angular velocity came first.
    if (uses3DRotation)
    {
        FillTo(angularVelocityX, GetCount(), 0.0f);
        FillTo(angularVelocityY, GetCount(), 0.0f);
    }
    usesAngularVelocity = 1;
}

void ParticleStorage::Enable3DRotation()
{
    if (uses3DRotation)
        return;
    FillTo(rotationX, GetCount(), 0.0f);
    FillTo(rotationY, GetCount(), 0.0f);
    if (usesAngularVelocity)
    {
        FillTo(angularVelocityX, GetCount(), 0.0f);
        FillTo(angularVelocityY, GetCount(), 0.0f);
    }
    uses3DRotation = 1;
}

void ParticleStorage::EnableEmitterVelocity()
{
    if (usesEmitterVelocity)
        return;
    FillTo(emitterVelocity, GetCount(), Vector3f());
    usesEmitterVelocity = 1;
}

void ParticleStorage::SetEmitAccumulatorCount(int n)
{
    // The number of accumulators only grows. With 1 present, a request for 5 is cut to 2 and fills
    // just the second one; a request for 0 changes nothing, so remainders already gathered
    // survive.
    n = std::clamp(n, 0, kMaxEmitAccumulators);
    for (int i = emitAccumulatorCount; i < n; ++i)
        FillTo(emitAccumulator[i], GetCount(), 0.0f);
    emitAccumulatorCount = std::max(emitAccumulatorCount, n);
}

void ParticleStorage::Reserve(size_t n)
{
    ForEachPresentChannel([n](auto& channel) { channel.reserve(n); });
}

void ParticleStorage::Resize(size_t n)
{
    ForEachPresentChannel([n](auto& channel) { channel.resize_uninitialized(n); });
}

size_t ParticleStorage::AddParticles(size_t k, int32_t maxParticles)
{
    // A negative maximum would become a huge number in the unsigned cast, so it counts as 0.
    const size_t limit = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
    const size_t count = std::min(limit, GetCount() + k);
    // With 60 particles, k = 10 and a maximum of 1000, count is 70 and the capacity 128. Growing
    // in steps of 64 spares a new reservation for every small emission. The length is only raised
    // below, so a lowered maximum does not cut off living particles.
    Reserve((count + kCapacityGranule - 1) / kCapacityGranule * kCapacityGranule);
    if (count > GetCount())
        Resize(count);
    return count;
}

void ParticleStorage::Swap(size_t i, size_t j)
{
    ForEachPresentChannel([i, j](auto& channel) { std::swap(channel[i], channel[j]); });
}

void ParticleStorage::Reorder(const uint32_t* order)
{
    const size_t n = GetCount();
    ForEachPresentChannel([order, n](auto& channel) {
        using Channel = std::remove_reference_t<decltype(channel)>;
        // Writing the new order straight into the channel would overwrite elements still to be
        // read. Order {2, 0, 1} turns values 10, 20, 30 into 30, 10, 20. The result is copied back
        // instead of swapped in, so the channel keeps its own memory and not the temporary one.
        Channel reordered(kMemTempJobAlloc);
        reordered.resize_uninitialized(n);
        for (size_t k = 0; k < n; ++k)
            reordered[k] = channel[order[k]];
        for (size_t k = 0; k < n; ++k)
            channel[k] = reordered[k];
    });
}

void ParticleStorage::CopyParticle(size_t i, size_t j)
{
    ForEachPresentChannel([i, j](auto& channel) { channel[i] = channel[j]; });
}

void ParticleStorage::AppendFrom(const ParticleStorage& source, size_t at, bool copyRotationAxis, bool copyAccumulators)
{
    const size_t n = source.GetCount();
    // Pass an at no greater than the present count: Resize leaves new elements unset, and only
    // [at, at + n) is written below.
    if (at + n > GetCount())
        Resize(at + n);
    const Vector3f zero;
    CopyOrFill(position, source.position, at, n, zero, true);
    CopyOrFill(velocity, source.velocity, at, n, zero, true);
    CopyOrFill(animatedVelocity, source.animatedVelocity, at, n, zero, true);
    // The flags of this storage decide what is written, so a channel that only the source has is
    // dropped.
    if (usesEmitterVelocity)
        CopyOrFill(emitterVelocity, source.emitterVelocity, at, n, zero, source.usesEmitterVelocity != 0);
    if (usesRotationAxis)
        CopyOrFill(rotationAxis, source.rotationAxis, at, n, kDefaultRotationAxis,
                   copyRotationAxis && source.usesRotationAxis != 0);
    if (uses3DRotation)
    {
        CopyOrFill(rotationX, source.rotationX, at, n, 0.0f, source.uses3DRotation != 0);
        CopyOrFill(rotationY, source.rotationY, at, n, 0.0f, source.uses3DRotation != 0);
    }
    CopyOrFill(rotation, source.rotation, at, n, 0.0f, true);
    if (uses3DRotation && usesAngularVelocity)
    {
        const bool has = source.uses3DRotation != 0 && source.usesAngularVelocity != 0;
        CopyOrFill(angularVelocityX, source.angularVelocityX, at, n, 0.0f, has);
        CopyOrFill(angularVelocityY, source.angularVelocityY, at, n, 0.0f, has);
    }
    if (usesAngularVelocity)
        CopyOrFill(angularVelocity, source.angularVelocity, at, n, 0.0f, source.usesAngularVelocity != 0);
    CopyOrFill(size, source.size, at, n, 0.0f, true);
    CopyOrFill(color, source.color, at, n, ColorRGBA32(), true);
    CopyOrFill(randomSeed, source.randomSeed, at, n, 0u, true);
    CopyOrFill(age, source.age, at, n, 0.0f, true);
    CopyOrFill(invStartLifetime, source.invStartLifetime, at, n, 0.0f, true);
    for (int i = 0; i < emitAccumulatorCount; ++i)
        CopyOrFill(emitAccumulator[i], source.emitAccumulator[i], at, n, 0.0f,
                   copyAccumulators && i < source.emitAccumulatorCount);
}

void ParticleStorage::SetRecordCollisionEvents(uint32_t flags)
{
    recordCollisionEvents = flags;
    if ((flags & 1u) == 0)
        collisionEvents.Free();
}

bool ParticleStorage::DropReference()
{
    // fetch_sub returns the value before the subtraction, so 1 means this call brought the count
    // to 0. Just one thread can see that.
    return m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

bool ReleaseParticleStorage(ParticleStorage* storage)
{
    if (storage == nullptr || !storage->DropReference())
        return false;
    // The modules are reached through the storage, so they have to go before it is deleted.
    DestroySharedModules(storage->GetSharedModules());
    NUVRA_DELETE(storage, kMemNewDelete);
    return true;
}
} // namespace Nuvra
