/*
 * Packs the loose arguments of a strike into one record, and lists the fields of that record and
 * of the push-back tuning for the managed class registration. Make assigns by field name because
 * its parameter order differs from the field order, and the registration blocks repeat the fields
 * one by one.
 */
#include "Game/Combat/HitData.h"

#include "Game/Combat/PushbackSettings.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Four neighbouring bools convert silently into each other, so a swapped pair still compiles; keep
// to the order here when adding a call.
HitData HitData::Make(bool bigShake, bool knockback, bool heavy, bool guardBreak, System::Object* pushback,
                      System::String* source, bool areaHit, float damage, NuvraEngine::Vector3 origin)
{
    // Starts from zero, so a field without an assignment below reads as 0 or null. Make(true,
    // false, true, false, p, s, false, 12.0f, o) gives damage 12, bigShake 1, heavy 1 and the
    // other three flags 0.
    HitData hit{};
    hit.damage = damage;
    hit.heavy = heavy ? 1 : 0;
    hit.bigShake = bigShake ? 1 : 0;
    hit.knockback = knockback ? 1 : 0;
    hit.guardBreak = guardBreak ? 1 : 0;
    hit.areaHit = areaHit ? 1 : 0;
    hit.origin = origin;
    hit.pushback = pushback;
    hit.source = source;
    return hit;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::HitData, "Game", "HitData", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(heavy, kFieldPublic)
    VORPEX_FIELD(bigShake, kFieldPublic)
    VORPEX_FIELD(knockback, kFieldPublic)
    VORPEX_FIELD(guardBreak, kFieldPublic)
    VORPEX_FIELD(areaHit, kFieldPublic)
    VORPEX_FIELD(origin, kFieldPublic)
    VORPEX_FIELD(pushback, kFieldPublic)
    VORPEX_FIELD(source, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PushbackSettings, "Game", "PushbackSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(lightSpeed, kFieldPublic)
    VORPEX_FIELD(heavySpeed, kFieldPublic)
    VORPEX_FIELD(launchSpeedRange, kFieldPublic)
    VORPEX_FIELD(steps, kFieldPublic)
VORPEX_END_CLASS()
