#pragma once
// PlayerBomb: the charge the player's bomb upgrade places. It explodes once
// its fuse time has passed on the player's clock (slow motion slows it),
// hits every enemy within its radius with one hit record, sets the
// survivors on fire when the fire upgrade joined it, and leaves a lingering
// cloud when it carries one.
//
//   PlayerBomb* bomb = clone->GetComponent<PlayerBomb>();
//   bomb->Setup(30, 3.0f, false, true, false, source);   // fuse 0: next frame
//   bomb->AddBonus(0.5f, 10);                             // a later fuse, more damage

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PlayerBomb : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerBomb, NuvraEngine::ScriptBehaviour)
public:
    // Its own kill count: the enemies' deaths already count in "kills".
    static constexpr const char* kKillStatistic = "playerBombKills";
    static constexpr const char* kExplosionKillsStatistic = "bombExplosionKills";
    static constexpr const char* kBurnEffect = "PlayerBombBurn";
    static constexpr const char* kBurningPrefabEffect = "PlayerBombBurning";
    static constexpr const char* kHitSource = "PlayerBomb";
    static constexpr const char* kExplosionSound = "explosionBomb";
    static constexpr const char* kFireSound = "bombFire";
    static constexpr const char* kFireEndSound = "bombFireEnd";

    void Setup(int32_t bombDamage, float bombRadius, bool firstFlag, bool secondFlag, bool thirdFlag,
               System::Object* source);
    void AddFire(float duration, NuvraEngine::Object* prefab, int32_t bonusDamage);
    void AddBonus(float extraFuse, int32_t bonusDamage);
    void Start();
    void Update();
    void OnDestroy();
    void Explode();

    NuvraEngine::GameObject* explosionObject;
    NuvraEngine::GameObject* fireObject;
    NuvraEngine::Object* burnPrefab;
    float damage;
    float radius;
    float fuseTime;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    System::Object* hitSource;
    bool fire;
    float burnDuration;
    float timer;
    // What the bomb dealt, added up hit by hit (the analytics damage total).
    int32_t damageTotal;
    // The cloud the bomb leaves where it went off; none leaves none.
    NuvraEngine::GameObject* cloudPrefab;
    bool exploded;
};
} // namespace Game
