/*
 * Copies a skill's values at its current level into a placed zone, and tells the skill once when
 * the zone ends. Init takes a snapshot, so later changes to the skill do not alter a zone it has
 * already set up. Init leaves endHandler alone; whoever calls Init assigns it separately. EndZone
 * hands the zone itself to the handler, which reads damageDealt from it.
 */
#include "Game/Combat/Skills/Placed/TimedZone.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TimedZone::Init(TimedZoneSkill* skill)
{
    const int32_t level = skill->level;
    // Damage() is worked out once here and travels inside the hit.
    hit = HitData::Make(skill->bigShake, skill->knockback, skill->heavy, true,
                        reinterpret_cast<System::Object*>(skill->pushback), Nuvra::Vorpex::NewString(kHitSource), false,
                        static_cast<float>(skill->Damage()), NuvraEngine::Vector3());
    valueA = skill->zoneValueA;
    duration = LevelValue(level, skill->durationLevel1, skill->durationLevel2, skill->durationLevel3);
    secondary = LevelValue(level, skill->secondaryLevel1, skill->secondaryLevel2, skill->secondaryLevel3);
    vectorX = skill->zoneVector.x;
    vectorY = skill->zoneVector.y;
    valueB = skill->zoneValueB;
    valueC = skill->zoneValueC;
    // The upgrade level itself counts: with upgradeLevel 3, level 2 gives false and level 3 gives
    // true.
    upgraded = level >= skill->upgradeLevel;
    // Below the upgrade level the upgraded behaviour's values are off.
    upgradeValueB = upgraded ? skill->upgradeValueB : 0.0f;
    upgradeValueA = upgraded ? skill->upgradeValueA : 0.0f;
    damageDealt = 0.0f;
    ended = false;
}

void TimedZone::EndZone()
{
    if (ended)
        return;
    // Set before the handler runs, so an EndZone raised from inside ZoneEnded returns at the
    // guard.
    ended = true;
    if (endHandler != nullptr)
        endHandler->ZoneEnded(this);
}
} // namespace Game

// EndZone is registered because the skill reaches it by name through SendMessage; kEndMessage has
// to match it.
VORPEX_BEGIN_CLASS(Game::TimedZone, "Game", "TimedZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(valueA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(duration, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondary, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(vectorX, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(vectorY, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(valueB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(valueC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgraded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgradeValueA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(upgradeValueB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damageDealt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ended, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(endHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(EndZone)
VORPEX_END_CLASS()
