#include "Runtime/Core/Utilities/GlobalRandom.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

#include <bit>
#include <ctime>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFloatMantissaMask = 0x7FFFFFu;
// One unit above 2^-23 (1.1920930e-07): all 23 bits set gives exactly 1.
constexpr float kFloatScale = std::bit_cast<float>(0x34000001u);
} // namespace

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

namespace
{
// Constant-initialised (seed 0) so it is usable from any static
// initialiser; the runtime's initialisation seeds it from the clock.
constinit GlobalRandom s_GlobalRandom;

// The wall clock only picks a starting point here; no behaviour is timed by it.
void SeedGlobalRandomFromClock(void*) { s_GlobalRandom.SetSeed(static_cast<uint32_t>(std::time(nullptr))); }

InitCleanupRegistration s_GlobalRandomSeeding(&SeedGlobalRandomFromClock, nullptr, 0, nullptr);
} // namespace

GlobalRandom& GetGlobalRandom() { return s_GlobalRandom; }
} // namespace Nuvra
