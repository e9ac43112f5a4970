#pragma once
// StunFieldSkill: marks the aim point, then a moment later lays a field
// there that pulses every kPulseInterval for fieldDuration over the cone
// from the player through the aim point. The first pulse damages; every
// pulse stuns (from incapacitateLevel on, incapacitates) for what is left
// of the level's stun time. A boss is affected once per cast, by the first
// pulse that reaches it. A new cast restarts the pulses.

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class StunFieldSkill : public LeveledUpgrade
{
    VORPEX_CLASS(StunFieldSkill, LeveledUpgrade)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;
    static constexpr float kPulseInterval = 0.33f;
    static constexpr const char* kMarkerSound = "skillStunFieldMarker";
    static constexpr const char* kHitSource = "StunField";
    static constexpr const char* kStunName = "StunFieldStun";
    static constexpr const char* kIconName = "StunFieldIcon";
    static constexpr const char* kIncapacitateName = "StunFieldIncapacitate";
    static constexpr const char* kAttachedName = "StunFieldAttached";

    void ManagedConstructor() override;
    void Use() override;

    // The scaled damage of the level's first pulse.
    int32_t Damage();
    // One pulse over the cone; only the first of a cast carries the hit.
    void Pulse(bool withHit, float stunTime);
    Nuvra::Vorpex::ManagedEnumerator PulseRoutine();

    NuvraEngine::GameObject* markerPrefab;
    NuvraEngine::GameObject* markerPrefabLevel3;
    NuvraEngine::GameObject* fieldPrefab;
    NuvraEngine::GameObject* fieldPrefabLevel3;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    float coneRange;
    float coneAngle;
    float fieldDuration;
    float stunDurationLevel1;
    float stunDurationLevel2;
    float stunDurationLevel3;
    int32_t incapacitateLevel;
    NuvraEngine::GameObject* stunIconPrefab;
    NuvraEngine::GameObject* incapacitatePrefab;
    NuvraEngine::GameObject* marker;
    NuvraEngine::GameObject* field;
    NuvraEngine::Coroutine* routine;
    EnemyList* bossesHit;
    // The aim point and the player's position at the cast, which every
    // pulse of that cast measures from.
    NuvraEngine::Vector3 castAim;
    NuvraEngine::Vector3 castOrigin;
};
} // namespace Game
