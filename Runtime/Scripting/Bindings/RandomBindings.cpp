// Native bodies of NuvraEngine.Random: every draw comes from the engine's one
// global generator. Ranged floats are min * e + (1 - e) * max of a unit
// float e, so e = 0 gives max; the unit circle and sphere take two steps.

#include "Runtime/Core/Utilities/GlobalRandom.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kTwoPi = 6.2831855f;

float RangedFloat(float min, float max)
{
    const float e = GetGlobalRandom().NextFloat();
    return min * e + (1.0f - e) * max;
}

int32_t Random_get_seed() { return static_cast<int32_t>(GetGlobalRandom().GetSeed()); }

void Random_set_seed(int32_t seed) { GetGlobalRandom().SetSeed(static_cast<uint32_t>(seed)); }

float Random_get_value() { return GetGlobalRandom().NextFloat(); }

float Random_Range(float min, float max) { return RangedFloat(min, max); }

int32_t Random_RandomRangeInt(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    const uint32_t r = GetGlobalRandom().Next();
    // Unsigned differences and sums: ranges wider than the int range wrap.
    if (min < max)
    {
        const uint32_t d = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + (d != 0 ? r % d : r));
    }
    const uint32_t d = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
    return static_cast<int32_t>(static_cast<uint32_t>(min) - (d != 0 ? r % d : r));
}

void Random_GetRandomUnitCircle(NuvraEngine::Vector2& value)
{
    const float angle = RangedFloat(0.0f, kTwoPi);
    const float radius = std::sqrt(RangedFloat(0.0f, 1.0f));
    value = NuvraEngine::Vector2(std::cos(angle) * radius, std::sin(angle) * radius);
}

void Random_INTERNAL_get_onUnitSphere(NuvraEngine::Vector3& value)
{
    // z by the range formula over [-1, 1]: (1 - e) - e.
    const float z = RangedFloat(-1.0f, 1.0f);
    const float angle = RangedFloat(0.0f, kTwoPi);
    const float r = std::sqrt(1.0f - z * z);
    value = NuvraEngine::Vector3(r * std::cos(angle), r * std::sin(angle), z);
}
} // namespace

void RegisterRandomBindings()
{
    RegisterInternalCall("NuvraEngine.Random::get_seed", &Random_get_seed);
    RegisterInternalCall("NuvraEngine.Random::get_value", &Random_get_value);
    RegisterInternalCall("NuvraEngine.Random::GetRandomUnitCircle", &Random_GetRandomUnitCircle);
    RegisterInternalCall("NuvraEngine.Random::INTERNAL_get_onUnitSphere", &Random_INTERNAL_get_onUnitSphere);
    RegisterInternalCall("NuvraEngine.Random::RandomRangeInt", &Random_RandomRangeInt);
    RegisterInternalCall("NuvraEngine.Random::Range", &Random_Range);
    RegisterInternalCall("NuvraEngine.Random::set_seed", &Random_set_seed);
}
} // namespace Nuvra
