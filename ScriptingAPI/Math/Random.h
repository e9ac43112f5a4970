#pragma once
// NuvraEngine.Random: scripts' view of the engine's one process-wide
// xorshift generator. Every draw is an internal call; equal seeds followed
// by the same calls give the same values.
//
//   Random::set_seed(1234);
//   float damage = Random::Range(8.0f, 12.0f);   // both ends reachable
//   int32_t lane = Random::Range(0, 3);           // 0, 1 or 2

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Random : public System::Object
{
    VORPEX_CLASS(Random, System::Object)

    // The first state word: the seed only until the next draw.
    static int32_t get_seed();
    static void set_seed(int32_t value);
    // One step; in [0, 1].
    static float get_value();
    // One step; e = 0 gives max, e = 1 gives min.
    static float Range(float min, float max);
    // [min, max) for min < max, (max, min] for min > max, min without a step when equal.
    static int32_t Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
    // Two steps each.
    static Vector2 get_insideUnitCircle();
    static Vector3 get_onUnitSphere();

    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static void GetRandomUnitCircle(Vector2& value);
    static void INTERNAL_get_onUnitSphere(Vector3& value);
};
VORPEX_MANAGED_NAME(Random, "NuvraEngine.Random")
} // namespace NuvraEngine
