#include "Game/World/Noise/NoiseSeedSource.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

#include <chrono>

namespace Game
{
namespace
{
NoiseSeedSource s_ClockSource;
FixedNoiseSeedSource s_ProgramSource(0);
constinit Nuvra::ServiceSlot<NoiseSeedSource> s_Source(s_ClockSource);
} // namespace

int32_t NoiseSeedSource::NextSeed()
{
    // The clock is read once: later instances count up from it, so two
    // made within the clock's resolution still get different tables.
    if (!m_Started)
    {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        m_Next = static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
        m_Started = true;
    }
    return static_cast<int32_t>(m_Next++);
}

int32_t FixedNoiseSeedSource::NextSeed()
{
    return static_cast<int32_t>(m_Next++);
}

NoiseSeedSource& GetNoiseSeedSource()
{
    return s_Source.Get();
}

NoiseSeedSource* SetNoiseSeedSource(NoiseSeedSource* source)
{
    return s_Source.Install(source);
}

void SetProgramNoiseSeed(int32_t seed)
{
    s_ProgramSource = FixedNoiseSeedSource(seed);
    s_Source.Install(&s_ProgramSource);
}
} // namespace Game
