#pragma once
// SummonPodSkill: the skill whose pod raises an ally where it kills. A cast
// fires the pod from the cast point; a hit that leaves its enemy dead
// raises one ally hatchDelay seconds later at the nearest path node to the
// kill (at the kill itself without a graph or a node). The allies build up
// across casts until End makes them all die. This record also holds what
// the raised ally takes when it is made (SummonedAlly::Initialise): its
// weapon's damage per level and the three flags of its weapon's hits.
//
//   skill->Use();                            // the pod flies
//   skill->HatchAt(killedAt);                // from the pod's killing hit

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class SummonPodSkill : public LeveledUpgrade
{
    VORPEX_CLASS(SummonPodSkill, LeveledUpgrade)
public:
    static constexpr const char* kLaunchSound = "skillCastPointShot";
    static constexpr const char* kHatchSound = "skillSummonRow";
    // What the preview is told when the pod leaves.
    static constexpr const char* kPreviewMessage = "OnLaunched";
    static constexpr float kPodLifetime = 3.0f;

    void ManagedConstructor() override;
    void BeginCast() override;
    void UpdateCast() override;
    void Use() override;
    void End() override;

    // The level's ally damage times the player's attack multiplier.
    float GetAllyDamage();
    // The level's pod damage times the attack multiplier, rounded half to even.
    int32_t GetPodDamage();
    void HatchAt(NuvraEngine::Vector3 position);
    Nuvra::Vorpex::ManagedEnumerator HatchRoutine(NuvraEngine::Vector3 position);
    // The nearest node's own position on the first graph; the point itself
    // without a graph or a node.
    static NuvraEngine::Vector3 SnapToNodeCentre(NuvraEngine::Vector3 position);

    bool allyKnockback;
    bool allyHeavy;
    bool allyBigShake;
    float allyDamageLevel1;
    float allyDamageLevel2;
    float allyDamageLevel3;
    NuvraEngine::GameObject* previewPrefab;
    NuvraEngine::GameObject* preview;
    NuvraEngine::GameObject* podPrefab;
    float podSpeed;
    int32_t podDamageLevel1;
    int32_t podDamageLevel2;
    int32_t podDamageLevel3;
    NuvraEngine::GameObject* allyPrefab;
    System::Collections::Generic::List<EnemyCharacter*>* allies;
    float hatchDelay;

private:
    void MakePreview();
};
} // namespace Game
