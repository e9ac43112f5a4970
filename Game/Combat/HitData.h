#pragma once
// HitData: one hit as it passes from whoever strikes to whoever is struck:
// the damage, five flag bytes, the point the hit came from and two
// references (the hit-effect prefab and the source).
//
//   HitData hit = HitData::Make(true, false, true, false, effect, nullptr, false, 12.0f, Vector3(0, 0, 0));

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
struct HitData
{
    VORPEX_VALUE_TYPE(HitData)
    float damage;
    // The third flag sits right after the damage, where the enemies' hit
    // handling reads it.
    uint8_t flag3;
    uint8_t flag1;
    uint8_t flag2;
    uint8_t flag4;
    uint8_t flag5;
    NuvraEngine::Vector3 point;
    System::Object* reference1;
    System::Object* reference2;

    // The arguments in the order every caller passes them.
    static HitData Make(bool flag1, bool flag2, bool flag3, bool flag4, System::Object* reference1,
                        System::Object* reference2, bool flag5, float damage, NuvraEngine::Vector3 origin)
    {
        HitData hit{};
        hit.damage = damage;
        hit.flag1 = flag1 ? 1 : 0;
        hit.flag2 = flag2 ? 1 : 0;
        hit.flag3 = flag3 ? 1 : 0;
        hit.flag4 = flag4 ? 1 : 0;
        hit.flag5 = flag5 ? 1 : 0;
        hit.point = origin;
        hit.reference1 = reference1;
        hit.reference2 = reference2;
        return hit;
    }
};
} // namespace Game
