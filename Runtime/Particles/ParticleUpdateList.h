#pragma once
// ParticleUpdateList: the systems the particle update visits each frame.
// Joining appends and records the index in the system; leaving moves the
// last system into the hole. Main thread only.
//
//   GetParticleUpdateList().Add(system);      // no-op when already in
//   GetParticleUpdateList().Remove(system);   // no-op when not in

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ParticleSystem;

class ParticleUpdateList
{
public:
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    // Forgets every system and frees the array (class clean-up).
    void Release();
    size_t GetCount() const { return m_Systems.size(); }
    ParticleSystem* GetSystem(size_t index) const { return m_Systems[index]; }

    // The frame's two job groups: systems with world collisions (joined at
    // once) and all others (joined by the first completion of the frame).
    // All four fields are touched on the main thread only; the fences and
    // the pending flag are what orders the jobs against it.
    JobFence collisionFence;
    JobFence updateFence;
    uint32_t renderFence = 0; // CPU fence of the last particle geometry submission
    bool pending = false;

private:
    dynamic_array<ParticleSystem*> m_Systems{kMemParticles};
};

ParticleUpdateList& GetParticleUpdateList();
} // namespace Nuvra
