// The zone is found and set up before it is kept as the live zone, so a
// prefab that fails leaves the skill pointing at nothing half-made.

#include "Game/Combat/Skills/Placed/TimedZoneSkill.h"

#include "Game/Combat/Skills/SkillDamage.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/Placed/TimedZone.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

int32_t TimedZoneSkill::Damage()
{
    // The level picks the base damage and ScaledDamage adjusts it for the player. TimedZone::Init
    // calls this while setting up the zone.
    return ScaledDamage(RunPlayer(), LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
}

// End has to run before the new zone is stored, because it works on whatever the zone field holds,
// which at that point is still the previous cast's zone.
void TimedZoneSkill::Use()
{
    LeveledUpgrade::Use();
    End();
    GameObject* placed = PlaceAtAim(this, LevelValue(level, zonePrefabLevel1, zonePrefabLevel2, zonePrefabLevel3),
                                    NuvraEngine::Quaternion::get_identity());
    TimedZone* component = RequireComponent<TimedZone>(placed);
    zone = placed;
    const float duration = LevelValue(level, durationLevel1, durationLevel2, durationLevel3);
    // Schedules the removal up front, so the object goes even if End is never called: a duration
    // of 6 removes it after 7 seconds.
    NuvraEngine::Object::Destroy(zone, duration + kLinger);
    GameAudioManager::PlaySound(NewString(kCastSound));
    component->Init(this);
    // Init does not set the handler. Without this line EndZone would finish with no report sent.
    component->endHandler = this;
}

void TimedZoneSkill::End()
{
    // With no zone, or one the engine has already destroyed, nothing happens, and the base End is
    // skipped too.
    if (!NuvraEngine::Obj<GameObject>(zone))
        return;
    LeveledUpgrade::End();
    // The zone field is not cleared here, so a second End during the linger sends the message
    // again; the zone's ended flag keeps the report single.
    zone->SendMessage(NewString(TimedZone::kEndMessage), nullptr, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    // An early end shortens the wait: a 6 second zone ended at 2 seconds goes at 3 instead of 7.
    NuvraEngine::Object::Destroy(zone, kLinger);
}

// Called from within EndZone, while the zone component can still be read. The level reported is
// the skill's level at this moment, not a copy taken at the cast.
void TimedZoneSkill::ZoneEnded(TimedZone* ended)
{
    AnalyticsEventRecord* record = AnalyticsEventRecord::Create(id, level, 0);
    record->usageValue = ended->damageDealt;
    record->Send();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TimedZoneSkill, "Game", "TimedZoneSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(zonePrefabLevel1, kFieldPublic)
    VORPEX_FIELD(zonePrefabLevel2, kFieldPublic)
    VORPEX_FIELD(zonePrefabLevel3, kFieldPublic)
    VORPEX_FIELD(durationLevel1, kFieldPublic)
    VORPEX_FIELD(durationLevel2, kFieldPublic)
    VORPEX_FIELD(durationLevel3, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(zoneValueA, kFieldPublic)
    VORPEX_FIELD(zoneValueB, kFieldPublic)
    VORPEX_FIELD(secondaryLevel1, kFieldPublic)
    VORPEX_FIELD(secondaryLevel2, kFieldPublic)
    VORPEX_FIELD(secondaryLevel3, kFieldPublic)
    VORPEX_FIELD(zoneVector, kFieldPublic)
    VORPEX_FIELD(upgradeLevel, kFieldPublic)
    VORPEX_FIELD(zoneValueC, kFieldPublic)
    VORPEX_FIELD(upgradeValueA, kFieldPublic)
    VORPEX_FIELD(upgradeValueB, kFieldPublic)
    VORPEX_FIELD(zone, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
