#include "Runtime/Core/Utilities/HashName.h"

namespace Nuvra
{
namespace
{
constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 0x01000193u;
} // namespace

uint32_t HashName(const char* text)
{
    uint32_t h = kFnvOffsetBasis;
    if (text != nullptr)
    {
        for (const char* c = text; *c != 0; ++c)
        {
            // The byte is taken as signed: bytes above 0x7F fold in with their high bits set.
            const uint32_t byte = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
            h = (h ^ byte) * kFnvPrime;
        }
    }
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}
} // namespace Nuvra
