#pragma once
// The process-wide random number state the scripting API's random functions
// draw from: xorshift128 on four 32-bit words, seeded from the wall clock
// (seconds since 1970) when first used.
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
    explicit GlobalRandom(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed);
    // The first word of the state; it changes with every draw.
    uint32_t GetSeed() const { return m_X; }

    uint32_t Next();
    // The low 23 bits of a draw times one unit above 2^-23, rounded to float:
    // a value in [0, 1] that is exactly 1 when the 23 bits are all ones.
    float NextFloat();

private:
    uint32_t m_X;
    uint32_t m_Y;
    uint32_t m_Z;
    uint32_t m_W;
};

GlobalRandom& GetGlobalRandom();
} // namespace Nuvra
