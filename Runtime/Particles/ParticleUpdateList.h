#pragma once
// ParticleUpdateList: the systems the particle update visits each frame.
// Joining appends and records the index in the system; leaving moves the
// last system into the hole. Main thread only.
//
//   GetParticleUpdateList().Add(system);      // no-op when already in
//   GetParticleUpdateList().Remove(system);   // no-op when not in

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>

namespace Nuvra
{
class ParticleSystem;

class ParticleUpdateList
{
public:
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    size_t GetCount() const { return m_Systems.size(); }
    ParticleSystem* GetSystem(size_t index) const { return m_Systems[index]; }

private:
    dynamic_array<ParticleSystem*> m_Systems{kMemParticles};
};

ParticleUpdateList& GetParticleUpdateList();
} // namespace Nuvra
