#include "Runtime/Particles/XorshiftRandom.h"

namespace Nuvra
{
namespace
{
// Plain counter: seeds are taken on the main thread only.
uint32_t s_AutomaticSeed = 0;
} // namespace

uint32_t NextAutomaticSeed()
{
    return ++s_AutomaticSeed;
}
} // namespace Nuvra
