#pragma once
// SummonedAlly: turns a creature built from the enemy machinery into a
// short-lived ally of the player. It picks the nearest enemy that stands
// on firm ground, draws that enemy's attention onto itself once it is
// within range, and hits it when its attack behaviour strikes; its
// strength follows the upgrade level and the player's attack multiplier,
// its pace the player's time factor.
//
//   SummonedAlly* ally = upgrade->Place(aimPoint);   // Configure, then Update every frame
//
// Raised by a skill instead, it is the wrapper of the raised creature
// (`ally` is the same creature as `body`): Initialise shows one variant of
// each visual set and the upgraded parts, arms the creature's weapon and
// names what it leaves behind when it is dismissed.
//
//   ally->Initialise(podSkill);

#include "Game/Combat/HitData.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Material;
class Renderer;
} // namespace NuvraEngine

namespace Game
{
class EnemyBehaviour;
class EnemyCharacter;
class SummonedAllyUpgrade;
class SummonPodSkill;

class SummonedAlly : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SummonedAlly, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kAttackSound = "allyAttack";
    static constexpr const char* kKillStatistic = "allyKills";

    void ManagedConstructor() override;
    void Awake();
    void Configure(SummonedAllyUpgrade* upgrade);
    void Initialise(SummonPodSkill* data);
    // Shows the part from level 2 on.
    void ShowIfUpgraded(NuvraEngine::GameObject* part);
    void Update();
    // Called by name from the creature's animations.
    void AttackHit();
    void ShowAppearEffect();
    // What it leaves where the creature stood (on the ground), then it goes.
    void Dismiss();
    void Remove();
    static bool IsValidTarget(EnemyCharacter* enemy);
    int32_t get_LevelDamage();

    int32_t levelDamage1;
    int32_t levelDamage2;
    int32_t levelDamage3;
    float range;
    int32_t updateCount;
    int32_t retargetEvery;
    NuvraEngine::GameObject* dismissEffect;
    HitData hit;
    EnemyBehaviour* primaryBehaviour;
    EnemyCharacter* body;
    EnemyCharacter* target;
    bool engaged;
    int32_t level;
    float lastTimeFactor;
    NuvraEngine::GameObject* baseLevelPart;
    NuvraEngine::GameObject* upgradedPart;
    NuvraEngine::GameObject* topLevelPartA;
    NuvraEngine::GameObject* topLevelPartB;
    NuvraEngine::Material* upgradedMaterial;
    NuvraEngine::Renderer* bodyRenderer;
    NuvraEngine::GameObject* attackEffect;
    NuvraEngine::GameObject* upgradedAttackEffect;
    NuvraEngine::GameObject* appearEffect;
    NuvraEngine::GameObject* upgradedAppearEffect;
    EnemyBehaviour* attackBehaviour;
    // The behaviour whose movement tuning holds the creature's projectile.
    EnemyBehaviour* weaponHolder;
    NuvraEngine::GameObject* spawnEffect;
    NuvraEngine::GameObject* leftBehindPrefab;
    // One entry of each variant list is shown; the optional parts from level 2.
    System::Collections::Generic::List<NuvraEngine::GameObject*>* variantsA;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* optionalParts;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* variantsB;

private:
    void ClearTarget();
    void FindTarget();
    void ReleaseTarget();
};
} // namespace Game
