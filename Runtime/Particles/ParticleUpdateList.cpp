/*
 * Keeps an unordered array of systems in which each system stores its own slot, so joining,
 * leaving and membership tests need no search. An index of -1 marks a system as not listed.
 */
#include "Runtime/Particles/ParticleUpdateList.h"

#include "Runtime/Particles/ParticleSystem.h"

namespace Nuvra
{
void ParticleUpdateList::Add(ParticleSystem& system)
{
    if (system.GetUpdateListIndex() >= 0)
        return;
    system.SetUpdateListIndex(static_cast<int32_t>(m_Systems.size()));
    m_Systems.push_back(&system);
}

void ParticleUpdateList::Remove(ParticleSystem& system)
{
    const int32_t index = system.GetUpdateListIndex();
    if (index < 0)
        return;
    ParticleSystem* last = m_Systems.back();
    m_Systems[index] = last;
    // Must precede the reset below: when the leaving system is itself the last one, this writes
    // its old index back.
    last->SetUpdateListIndex(index);
    m_Systems.pop_back();
    system.SetUpdateListIndex(-1);
    // Nothing is held while no system plays (the list outlives the memory
    // manager as a static).
    if (m_Systems.empty())
        m_Systems = dynamic_array<ParticleSystem*>(kMemParticles);
}

void ParticleUpdateList::Release()
{
    // A stale index would make a later Add return without listing the system.
    for (ParticleSystem* system : m_Systems)
        system->SetUpdateListIndex(-1);
    m_Systems = dynamic_array<ParticleSystem*>(kMemParticles);
    collisionFence.Clear();
    updateFence.Clear();
    renderFence = 0;
    pending = false;
}

ParticleUpdateList& GetParticleUpdateList()
{
    static ParticleUpdateList s_List;
    return s_List;
}
} // namespace Nuvra
