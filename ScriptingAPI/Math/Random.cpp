/*
 * Forwards the scripting API's random draws to the engine, which holds the generator's state;
 * nothing is kept here. Scalar results come straight back from the internal call, while vector
 * results are written through a reference to a local that the getter then returns.
 */
#include "ScriptingAPI/Math/Random.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

int32_t Random::get_seed() { return InternalCall<"NuvraEngine.Random::get_seed", int32_t()>::Invoke(); }

void Random::set_seed(int32_t value) { InternalCall<"NuvraEngine.Random::set_seed", void(int32_t)>::Invoke(value); }

float Random::get_value() { return InternalCall<"NuvraEngine.Random::get_value", float()>::Invoke(); }

float Random::Range(float min, float max)
{
    return InternalCall<"NuvraEngine.Random::Range", float(float, float)>::Invoke(min, max);
}

// Takes the bounds unchanged; the inline integer Range in the header ends up here, so both names
// draw from the same sequence.
int32_t Random::RandomRangeInt(int32_t min, int32_t max)
{
    return InternalCall<"NuvraEngine.Random::RandomRangeInt", int32_t(int32_t, int32_t)>::Invoke(min, max);
}

Vector2 Random::get_insideUnitCircle()
{
    // Starts as (0, 0) and is overwritten through the reference.
    Vector2 value;
    GetRandomUnitCircle(value);
    return value;
}

Vector3 Random::get_onUnitSphere()
{
    Vector3 value;
    INTERNAL_get_onUnitSphere(value);
    return value;
}

void Random::GetRandomUnitCircle(Vector2& value)
{
    InternalCall<"NuvraEngine.Random::GetRandomUnitCircle", void(Vector2&)>::Invoke(value);
}

void Random::INTERNAL_get_onUnitSphere(Vector3& value)
{
    InternalCall<"NuvraEngine.Random::INTERNAL_get_onUnitSphere", void(Vector3&)>::Invoke(value);
}

// RandomRangeInt is registered as private, unlike the seed and value accessors.
VORPEX_BEGIN_CLASS(Random, "NuvraEngine", "Random", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_seed", &Self::get_seed, kMethodPublic)
    VORPEX_METHOD_EX("set_seed", &Self::set_seed, kMethodPublic)
    VORPEX_METHOD_EX("get_value", &Self::get_value, kMethodPublic)
    VORPEX_METHOD_EX("RandomRangeInt", &Self::RandomRangeInt, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
