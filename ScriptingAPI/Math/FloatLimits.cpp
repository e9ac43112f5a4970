#include "ScriptingAPI/Math/FloatLimits.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

#include <atomic>
#include <bit>
#include <cstdint>

namespace NuvraEngineSupport
{
// The static constructor's values are constants, so they are in place before
// any code runs: constant initialisation stands in for the first-use run.
volatile float FloatLimits::SmallestNormalFloat = std::bit_cast<float>(uint32_t{0x00800000u});
volatile float FloatLimits::SmallestDenormalFloat = std::bit_cast<float>(uint32_t{0x00000001u});
bool FloatLimits::FlushesDenormalsToZero = true;

float FloatLimits::ReadSmallestNormalFloat()
{
    // Full fences on both sides, as a volatile read of the class library does.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const float value = SmallestNormalFloat;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return value;
}

float FloatLimits::ReadSmallestDenormalFloat()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const float value = SmallestDenormalFloat;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return value;
}

VORPEX_BEGIN_VALUE_TYPE(FloatLimits, "NuvraEngineSupport", "FloatLimits", NuvraEngine::kEngineImageName,
                        kTypeAttributeSealed)
    builder.AddField("SmallestNormalFloat", const_cast<float*>(&SmallestNormalFloat), kFieldPublic);
    builder.AddField("SmallestDenormalFloat", const_cast<float*>(&SmallestDenormalFloat), kFieldPublic);
    VORPEX_FIELD(FlushesDenormalsToZero, kFieldPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngineSupport
