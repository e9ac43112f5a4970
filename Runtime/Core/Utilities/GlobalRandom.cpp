#include "Runtime/Core/Utilities/GlobalRandom.h"

#include <bit>
#include <ctime>

namespace Nuvra
{
namespace
{
// The seeding multiplier that spreads one 32-bit seed over four words.
constexpr uint32_t kSeedMultiplier = 1812433253u;
constexpr uint32_t kFloatMantissaMask = 0x7FFFFFu;
// One unit above 2^-23 (1.1920930e-07): all 23 bits set gives exactly 1.
constexpr float kFloatScale = std::bit_cast<float>(0x34000001u);
} // namespace

void GlobalRandom::SetSeed(uint32_t seed)
{
    m_X = seed;
    m_Y = kSeedMultiplier * m_X + 1;
    m_Z = kSeedMultiplier * m_Y + 1;
    m_W = kSeedMultiplier * m_Z + 1;
}

uint32_t GlobalRandom::Next()
{
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

float GlobalRandom::NextFloat()
{
    return static_cast<float>(Next() & kFloatMantissaMask) * kFloatScale;
}

GlobalRandom& GetGlobalRandom()
{
    // Seeded from the clock on first use. The wall clock only picks a
    // starting point here; no behaviour is timed by it.
    static GlobalRandom instance(static_cast<uint32_t>(std::time(nullptr)));
    return instance;
}
} // namespace Nuvra
