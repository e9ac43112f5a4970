#pragma once
// HitData: one hit as it passes from whoever strikes to whoever is struck,
// copied whole on every hand-over. All zero (no damage, no flags, no
// references) is a valid hit.
//
//   HitData hit = HitData::Make(true, false, true, false, pushback, source, false, 12.0f, Vector3(0, 0, 0));

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
struct HitData
{
    VORPEX_VALUE_TYPE(HitData)
    float damage;
    // Kills by a heavy hit count apart and play the second death sound.
    uint8_t heavy;
    // A kill by it asks the camera for the strong shake.
    uint8_t bigShake;
    // Pushes the enemy away from `origin`.
    uint8_t knockback;
    uint8_t guardBreak;
    // Set by area effects; breaks guard and shield like `guardBreak`.
    uint8_t areaHit;
    NuvraEngine::Vector3 origin;
    // The push-back tuning (a PushbackSettings); null takes the balance
    // default for normal or heavy hits. Producers still hand their effect
    // prefabs through it, so it stays an object reference.
    System::Object* pushback;
    // What dealt the hit; may be null or empty.
    System::String* source;

    // The arguments in the order every caller passes them: big shake,
    // knock-back, heavy, guard break, push-back, source, area hit, damage,
    // origin.
    static HitData Make(bool bigShake, bool knockback, bool heavy, bool guardBreak, System::Object* pushback,
                        System::String* source, bool areaHit, float damage, NuvraEngine::Vector3 origin);
};
} // namespace Game
