#pragma once
// The process-wide random number state the scripting API's random functions
// draw from: xorshift128 on four 32-bit words. The instance lives in static
// storage and is seeded from the wall clock (seconds since 1970) by the
// runtime's initialisation.
//
//   GetGlobalRandom().SetSeed(42);
//   const float value = GetGlobalRandom().NextFloat(); // in [0, 1]
//
// The state has no lock: it is used from the main thread.

#include <cstdint>

namespace Nuvra
{
class GlobalRandom
{
public:
    constexpr explicit GlobalRandom(uint32_t seed = 0) { SetSeed(seed); }

    constexpr void SetSeed(uint32_t seed)
    {
        m_X = seed;
        m_Y = kSeedMultiplier * m_X + 1;
        m_Z = kSeedMultiplier * m_Y + 1;
        m_W = kSeedMultiplier * m_Z + 1;
    }
    // The first word of the state; it changes with every draw.
    uint32_t GetSeed() const { return m_X; }

    uint32_t Next();
    // The low 23 bits of a draw times one unit above 2^-23, rounded to float:
    // a value in [0, 1] that is exactly 1 when the 23 bits are all ones.
    float NextFloat();

private:
    // The seeding multiplier that spreads one 32-bit seed over four words.
    static constexpr uint32_t kSeedMultiplier = 1812433253u;

    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Z = 0;
    uint32_t m_W = 0;
};

GlobalRandom& GetGlobalRandom();
} // namespace Nuvra
