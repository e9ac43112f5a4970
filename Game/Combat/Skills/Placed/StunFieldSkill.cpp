// Both prefabs of the level are checked before the previous pulses stop,
// so a cast that fails on an unset prefab leaves the running field be and
// starts nothing half-placed.

#include "Game/Combat/Skills/Placed/StunFieldSkill.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

constexpr int32_t kBossKind = 3;

// Compares by pointer, so it recognises the same enemy object and not merely an equal one.
bool Holds(StunFieldSkill::EnemyList* list, EnemyCharacter* enemy)
{
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if ((*list)[at] == enemy)
            return true;
    return false;
}

// Raises on an unset prefab just as Place does, but without cloning anything, so Use can test its
// prefabs ahead of time and ignore the result.
GameObject* Required(GameObject* prefab)
{
    if (!NuvraEngine::Object::op_Implicit(prefab))
        NuvraEngine::RaiseNullObjReference();
    return prefab;
}
} // namespace

void StunFieldSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    // Set after the base constructor; this length also decides how many pulses a cast gets, as
    // PulseRoutine counts up to it.
    fieldDuration = 2.5f;
}

// Reads the level and player at each call, and Pulse calls it every time, so a change during a
// cast shows in the hit data built afterwards.
int32_t StunFieldSkill::Damage()
{
    return ScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
}

void StunFieldSkill::Use()
{
    LeveledUpgrade::Use();
    // Level 3 has its own pair of prefabs. PulseRoutine makes the same choice again when it clones
    // them, so the two places must change together.
    Required(level == 3 ? markerPrefabLevel3 : markerPrefab);
    Required(level == 3 ? fieldPrefabLevel3 : fieldPrefab);
    // Stopped before the shared cast state below is replaced; otherwise the old routine would go
    // on pulsing with the new cast's aim, origin and boss list.
    if (routine != nullptr)
        player->StopCoroutine(routine);
    // A fresh list for each cast lets a boss affected by the last cast be affected again by this
    // one.
    bossesHit = Nuvra::Vorpex::New<EnemyList>();
    castAim = AimPoint(this);
    castOrigin = player->get_BodyTransform()->get_position();
    routine = player->StartCoroutine(PulseRoutine());
}

// Applies one pulse: builds the hit, walks the enemies in the cone and gives each the effects of
// the level for stunTime. It relies on castAim, castOrigin and bossesHit, so Use must have set
// them first.
void StunFieldSkill::Pulse(bool withHit, float stunTime)
{
    // The height is dropped, so a difference in height between player and aim point does not tilt
    // the cone.
    Vector3 direction(castAim.x - castOrigin.x, 0.0f, castAim.z - castOrigin.z);
    auto* enemies = LevelDatabase::GetEnemiesInCone(true, castAim, direction, coneRange, coneAngle);
    HitData hit = HitData::Make(bigShake, knockback, heavy, true, reinterpret_cast<System::Object*>(pushback),
                                NewString(kHitSource), false, static_cast<float>(Damage()), castOrigin);
    for (int32_t at = 0; enemies != nullptr && at < enemies->GetCount(); ++at)
    {
        EnemyCharacter* enemy = (*enemies)[at];
        if (!NuvraEngine::Object::op_Implicit(enemy))
            continue;
        float time = stunTime;
        // An enemy without settings is treated as an ordinary one and affected by each pulse that
        // reaches it.
        if (enemy->settings != nullptr && enemy->settings->kind == kBossKind)
        {
            if (Holds(bossesHit, enemy))
                continue;
            // Recorded at first contact, with or without damage. With a stun time of 3 and a
            // factor of 0.5, a boss first reached at 0.66 seconds gets (3 - 0.66) * 0.5 = 1.17
            // seconds and no hit, and later pulses of the cast skip it.
            bossesHit->Add(enemy);
            time *= enemy->get_EffectDurationFactor();
        }
        if (withHit)
            enemy->TakeHit(hit);
        // Both branches register a pair: the control effect and its visual, given the same time so
        // that they run equally long.
        if (level < incapacitateLevel)
        {
            enemy->RegisterHitEffect(StunEffect::New(NewString(kStunName), false, time), true, withHit);
            enemy->RegisterHitEffect(HeadIconEffect::New(NewString(kIconName), stunIconPrefab, time), true, withHit);
        }
        else
        {
            enemy->RegisterHitEffect(IncapacitateEffect::New(NewString(kIncapacitateName), time), true, withHit);
            enemy->RegisterHitEffect(
                AttachedPrefabEffect::New(NewString(kAttachedName), incapacitatePrefab, true, false, time), true,
                withHit);
        }
    }
}

// Runs on the player as a coroutine: it shows the marker, waits one interval, lays the field with
// the damaging pulse, then repeats the pulse without damage until fieldDuration is reached.
Nuvra::Vorpex::ManagedEnumerator StunFieldSkill::PulseRoutine()
{
    // A routine stopped during its first wait has not yet scheduled its marker's removal, so
    // leftovers of the previous cast are cleared here.
    if (Obj<GameObject>(marker))
        NuvraEngine::Object::Destroy(marker);
    if (Obj<GameObject>(field))
        NuvraEngine::Object::Destroy(field);
    // Taken once before the wait, so the field lies the way the marker does even if the player has
    // turned since.
    const NuvraEngine::Quaternion rotation = player->get_BodyTransform()->get_rotation();
    marker = Place(level == 3 ? markerPrefabLevel3 : markerPrefab, castAim, rotation);
    // Stopping first makes a quick recast restart the sound.
    GameAudioManager::StopSound(NewString(kMarkerSound));
    GameAudioManager::PlaySound(NewString(kMarkerSound));
    co_yield ScreenTimeUtil::WaitGameSeconds(kPulseInterval);

    // The field follows the marker's current position, or castAim if the marker is gone. The
    // pulses measure from castAim in either case.
    const Vector3 at = Obj<GameObject>(marker) ? marker->get_transform()->get_position() : castAim;
    field = Place(level == 3 ? fieldPrefabLevel3 : fieldPrefab, at, rotation);
    NuvraEngine::Object::Destroy(marker, fieldDuration);
    NuvraEngine::Object::Destroy(field, fieldDuration);
    const float stunTime = LevelValue(level, stunDurationLevel1, stunDurationLevel2, stunDurationLevel3);
    Pulse(true, stunTime);
    float elapsed = 0.0f;
    co_yield ScreenTimeUtil::WaitGameSeconds(kPulseInterval);
    while (true)
    {
        // With the default 2.5 seconds the repeats run at 0.33 up to 2.31; the next sum, 2.64,
        // ends the loop. That makes eight pulses with the first.
        elapsed += kPulseInterval;
        if (elapsed >= fieldDuration)
            break;
        // Subtracting the elapsed time makes the stuns of all pulses end together: from a stun
        // time of 3, the pulse at 0.33 gives 2.67. An enemy entering late is not held longer than
        // the others.
        Pulse(false, stunTime - elapsed);
        co_yield ScreenTimeUtil::WaitGameSeconds(kPulseInterval);
    }
    // Cleared on a normal end so that the next cast does not try to stop a finished coroutine.
    routine = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StunFieldSkill, "Game", "StunFieldSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(markerPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(fieldPrefab, kFieldPublic)
    VORPEX_FIELD(fieldPrefabLevel3, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(coneRange, kFieldPublic)
    VORPEX_FIELD(coneAngle, kFieldPublic)
    VORPEX_FIELD(fieldDuration, kFieldPublic)
    VORPEX_FIELD(stunDurationLevel1, kFieldPublic)
    VORPEX_FIELD(stunDurationLevel2, kFieldPublic)
    VORPEX_FIELD(stunDurationLevel3, kFieldPublic)
    VORPEX_FIELD(incapacitateLevel, kFieldPublic)
    VORPEX_FIELD(stunIconPrefab, kFieldPublic)
    VORPEX_FIELD(incapacitatePrefab, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(field, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(routine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bossesHit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castAim, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(castOrigin, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
