#pragma once
// WorldDamageZone: a trigger area of the world (a burning patch, a blast)
// that damages what it touches: enemies (by one hit, or by a periodic hit
// while they stay), the player (by difficulty, every frame while inside,
// with the player's in-hazard flag set until it leaves or the zone ends),
// world objects of the prop tag, loot droppers, and objects of the
// destroyable tag, which go. Enabled, it sweeps everything already inside;
// a single-pulse zone turns inactive after that sweep.
//
//   zone->enemyDamage = 10;  zone->singlePulse = true;
//   zone->get_gameObject()->SetActive(true);   // one sweep, then inactive

#include "Game/Combat/HitData.h"
#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class PlayerCharacter;
class SoundEvent;

class WorldDamageZone : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WorldDamageZone, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDestroyableTag = "Destroyable";
    static constexpr const char* kEffectSuffix = "Damage";
    static constexpr const char* kPlayerHitSource = "WorldDamageZone";

    void ManagedConstructor() override;
    void Start();
    void OnEnable() { Activate(); }
    void OnDisable() { Deactivate(); }
    void Update();
    void Activate();
    void Deactivate();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void HitEnemy(EnemyCharacter* enemy);
    void HitPlayer();
    HitData BuildHit(bool forObjects);
    // The player's damage on the current difficulty; a zone without a
    // table deals the player nothing.
    int32_t PlayerDamageNow();

    DifficultyInt playerDamage;
    System::String* hitSource;
    int32_t enemyDamage;
    int32_t objectDamage;
    bool destroyTagged;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    bool hitFlagD;
    bool singlePulse;
    bool applyEffect;
    float effectDuration;
    bool playerInside;
    float runningTime;
    System::Object* hitObject;
    System::Collections::Generic::List<EnemyCharacter*>* trackedEnemies;
    NuvraEngine::GameObject* playerHitEffect;
    float effectHeight;
    SoundEvent* playerHitSound;
    bool active;
    PlayerCharacter* player;

private:
    System::String* EffectName();
};
} // namespace Game
