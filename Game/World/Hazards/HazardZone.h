#pragma once
// HazardZone: a trigger patch of a room (a floor trap, a burning or
// poisonous pool). Enemies that stay in it past the enter delay carry a
// periodic hit while they stay; the player standing in it is asked every
// frame to take the zone's damage. The zone shows that it is active
// through an animator bool, a visual switched directly or a pooled one,
// and its sounds, and freezes for good when the room closes or the run
// ends.
//
//   zone->enemyDamage = 4;  zone->tickInterval = 0.5f;  zone->playerDamage = 1;

#include "Game/World/Hazards/RoomHazard.h"

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class Collider;
class GameObject;
class Transform;
}

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;
class SoundEvent;

class HazardZone : public RoomHazard
{
    VORPEX_CLASS(HazardZone, RoomHazard)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;

    // The name of the effect the zones put on enemies, one for all zones,
    // and the source its hits and the player's damage carry.
    static constexpr const char* kEffectName = "HazardZoneDamage";
    static constexpr const char* kSourceName = "HazardZone";
    // How far short of the player the player-hit effect appears.
    static constexpr float kPlayerHitInset = 0.3f;
    static constexpr float kPlayerHitLifetime = 0.5f;
    // The animator bool is cleared once more this late after a freeze, in
    // case a transition set it again in between.
    static constexpr float kFreezeRecheck = 0.1f;
    // Never entered: long past any linger time, so the zone starts inactive.
    static constexpr float kNeverEntered = 100.0f;

    void ManagedConstructor() override;
    void Awake();
    void OnEnable();
    void OnDisable();
    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    bool HasVictims() { return affectedCount > 0; }
    void AddEnemy(EnemyCharacter* enemy);
    void RemoveEnemy(EnemyCharacter* enemy);
    void ApplyEffect(EnemyCharacter* enemy);
    Nuvra::Vorpex::ManagedEnumerator EnterDelayRoutine(EnemyCharacter* enemy);
    void Deactivate();
    void SetEffectActive(bool on);
    void PlayLoopSound();
    void PlayEndSound();
    // The player's run-end event: the zone freezes as the room does.
    void OnPlayerRunEnd();

    // Enemies inside some zone's enter delay; every zone leaves them to the
    // zone that is timing them.
    static inline EnemyList* pendingEnemies = nullptr;
    static EnemyList* GetPendingEnemies();
    static void ResetPendingEnemies();

    int32_t enemyDamage;
    int32_t playerDamage;
    float tickInterval;
    System::String* activeBoolName;
    float enterDelay;
    bool ignoreProtection;
    bool playEnterSound;
    bool playEndSound;
    SoundEvent* loopSound;
    SoundEvent* endSound;
    NuvraEngine::GameObject* activeObject;
    NuvraEngine::GameObject* playerHitEffect;
    NuvraEngine::GameObject* effectObject;
    float lingerTime;
    bool usePooledEffect;
    NuvraEngine::GameObject* effectPrefab;
    NuvraEngine::Transform* effectAnchor;

    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Animator* animator;
    EnemyList* enemiesInside;
    bool stopped;
    bool playerInside;
    int32_t affectedCount;
    float timeSinceEnter;
    NuvraEngine::GameObject* effectInstance;

private:
    Nuvra::Vorpex::ManagedEnumerator FreezeRecheckRoutine();
    void EndEffectsInside();
    bool IsIgnoredEnemy(EnemyCharacter* enemy);
    bool IsProtectedPlayer(PlayerCharacter* player);
    void HitPlayer(PlayerCharacter* player);
    void SetActiveBool(bool value);
    void FollowRunEnd(bool follow);
};
} // namespace Game
