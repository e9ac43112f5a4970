#pragma once
// PiercingShotSkill: fires a shot from the cast point along the player's
// facing that pierces from pierceLevel on. The skill keeps every shot in
// flight until it ends, so the HUD can tell whether one is still out.
//
//   skill->Use();  bool out = skill->HasLiveProjectiles();

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Projectile;

class PiercingShotSkill : public LeveledUpgrade
{
    VORPEX_CLASS(PiercingShotSkill, LeveledUpgrade)
public:
    using ProjectileList = System::Collections::Generic::List<Projectile*>;
    // Kills by its shots count here.
    static constexpr const char* kKillStatistic = "piercingShotKills";

    void ManagedConstructor() override;
    void Use() override;
    bool HasLiveProjectiles();
    // The shots' end handler: reports the shot's damage, forgets the shot.
    void OnShotEnded(Projectile* shot);

    NuvraEngine::GameObject* projectilePrefab;
    float projectileSpeed;
    int32_t pierceLevel;
    int32_t damageLevel1;
    int32_t damageLevel2;
    int32_t damageLevel3;
    ProjectileList* liveProjectiles;
};
} // namespace Game
