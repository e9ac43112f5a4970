#include "Game/World/Noise/NoiseTableGenerator.h"

namespace Game
{
NoiseTableGenerator::NoiseTableGenerator(int32_t seed)
{
    // Spread the seed over the whole state word (a zero state would stay
    // zero), so neighbouring seeds start far apart.
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    m_State = z != 0 ? z : 0x9E3779B97F4A7C15ull;
}

int32_t NoiseTableGenerator::Next(int32_t n)
{
    if (n <= 0)
        return 0;
    m_State ^= m_State >> 12;
    m_State ^= m_State << 25;
    m_State ^= m_State >> 27;
    const uint64_t draw = (m_State * 0x2545F4914F6CDD1Dull) >> 32;
    return static_cast<int32_t>((draw * static_cast<uint64_t>(n)) >> 32);
}
} // namespace Game
