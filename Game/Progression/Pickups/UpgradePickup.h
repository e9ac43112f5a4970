#pragma once
// UpgradePickup: the drop that gives the player one upgrade of the slot
// table. It shows that upgrade's model, dressed by the upgrade's rarity
// (the index's last digit) in one of three bands, and on collection hands
// the upgrade to the player's slots, announces, reports and counts it.
//
//   pickup->SetUpgrade(72);   // rarity 2: the middle band
//
// An index of 0 or less is drawn from the slot table when the pickup is
// shown; a pickup that cannot be given an upgrade or shown goes without
// granting anything.

#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/Meshes.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class Material;
class Transform;
}

namespace Game
{
class UpgradePickup : public Drop
{
    VORPEX_CLASS(UpgradePickup, Drop)
public:
    using MeshList = System::Collections::Generic::List<Meshes*>;
    using MaterialList = System::Collections::Generic::List<NuvraEngine::Material*>;

    static constexpr int32_t kIndicatorKind = 3;
    // Draws of a random index before the pickup gives up.
    static constexpr int32_t kMaxDraws = 11;
    static constexpr const char* kCollectedStat = "upgradesCollected";
    static constexpr const char* kUncommonStat = "upgradesUncommon";
    static constexpr const char* kRareStat = "upgradesRare";
    static constexpr const char* kEpicStat = "upgradesEpic";
    static constexpr const char* kRareOrBetterStat = "upgradesRareOrBetter";
    static constexpr const char* kUncommonSound = "PickupUpgradeUncommon";
    static constexpr const char* kRareSound = "PickupUpgradeRare";
    static constexpr const char* kEpicSound = "PickupUpgradeEpic";

    void ManagedConstructor() override;
    void SetUpgrade(int32_t index);
    void OnEnable() override;
    void OnDisable() override;
    void OnTakenFromPoolLate() override;
    void OnReturnedToPool() override;
    void OnCollect() override;
    void ShowModel(NuvraEngine::GameObject* prefab);
    static void CountPickupStatistics(int32_t rarity);
    // The band of a rarity: 0 low (below 2), 1 middle (2), 2 high (above 2).
    static int32_t BandOf(int32_t rarity);

    // Serialized.
    NuvraEngine::Transform* ModelParent;
    // Run time.
    int32_t UpgradeIndex;
    System::String* UpgradeId;
    // Serialized.
    MeshList* Models;
    NuvraEngine::GameObject* DefaultModel;
    // Run time.
    int32_t Rarity;
    // Serialized.
    NuvraEngine::GameObject* GlowLow;
    NuvraEngine::GameObject* GlowMid;
    NuvraEngine::GameObject* GlowHigh;
    MaterialList* MaterialsLow;
    MaterialList* MaterialsMid;
    MaterialList* MaterialsHigh;
    // Run time.
    NuvraEngine::GameObject* ModelInstance;

private:
    void DestroyModel();
};
} // namespace Game
