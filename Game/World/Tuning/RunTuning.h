#pragma once
// RunTuning: the scene component holding the run's tuning values: the
// tier of each of the twelve modifier kinds, the tier group a kind's
// modifier goes to, the reward pools a modifier room draws its data from,
// and the values the run modifiers themselves read (golden enemies, icy
// floor, resource steal, extra damage, vortex, wind). One live instance,
// set when it wakes.
//
//   RunTuning* tuning = RunTuning::get_Instance();
//   int32_t group = tuning->GetTierCount(kind);          // 1 for tiers 1 and 2, else 2
//   System::Object* reward = tuning->PickTierReward(kind);
//   int32_t price = tuning->GetTierPrice(kind);            // 15, 35, 50 by tier, else 0

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class GameObject;
class Material;
}

namespace Game
{
class RunTuning : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunTuning, NuvraEngine::ScriptBehaviour)
public:
    using RewardList = System::Collections::Generic::List<System::Object*>;
    static constexpr int32_t kModifierKinds = 12;
    static constexpr const char* kEmptyPoolError = "Run tuning: the reward pool of the modifier's tier is empty";
    static constexpr const char* kNegativeIndexError = "Run tuning: a reward index below 0 names no reward";

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static RunTuning* get_Instance() { return Instance; }

    // The tier field of kind 0..11; any other kind has tier 0.
    int32_t GetModifierTier(int32_t kind);
    // tierCountLow for a kind of tier 1 or 2, tierCountHigh for any other.
    int32_t GetTierCount(int32_t kind);
    // A uniform entry of the pool of the kind's tier (1..3); null for any
    // other tier, and null with a warning for an empty pool.
    System::Object* PickTierReward(int32_t kind);
    // tierPrice1..3 for a kind of tier 1..3, 0 for any other.
    int32_t GetTierPrice(int32_t kind);
    // The three pools as one sequence after an empty slot, taken modulo
    // its length: index 0 (and each multiple of the length) is nothing.
    System::Object* GetRewardByIndex(int32_t index);

    // Serialized, in this order.
    int32_t tierOfKind2;
    int32_t tierOfKind0;
    int32_t tierOfKind4;
    int32_t tierOfKind3;
    int32_t tierOfKind1;
    int32_t tierOfKind5;
    int32_t tierOfKind7;
    int32_t tierOfKind8;
    int32_t tierOfKind10;
    int32_t tierOfKind6;
    int32_t tierOfKind9;
    int32_t tierOfKind11;
    RewardList* tierRewards1;
    RewardList* tierRewards2;
    RewardList* tierRewards3;
    int32_t tierCountLow;
    int32_t tierCountHigh;
    // Whether a run modifier may land on the floor's exit room.
    bool allowOnMarkedRoom;

    // --- What the run modifiers read -------------------------------------------------
    using MaterialList = System::Collections::Generic::List<NuvraEngine::Material*>;
    // Golden enemies: their death drop's factor (the second while the
    // player's character kind is 3), extra drop chance in percentage
    // points, and the material they wear.
    float goldenDropFactor;
    float goldenDropFactorKind3;
    float goldenExtraDropChance;
    NuvraEngine::Material* goldenMaterial;
    // Icy floor: the floor material of each level 1..6 and its icy
    // counterpart; the enemies' and the player's slide factors.
    MaterialList* floorMaterials;
    MaterialList* icyFloorMaterials;
    float enemySlideFactor;
    float playerSlideFactorLow;
    float playerSlideFactorHigh;
    // Resource steal takes half (rounded up) when set, everything otherwise.
    bool stealHalf;
    // What every hit on the player adds while the extra-damage rule holds.
    int32_t extraDamage;
    // Seconds the vortex image effect takes to fade in or out.
    float vortexTransitionTime;
    // Wind: the gust's effect, its strength over its life (0..1), strength,
    // duration, the random spread added to each wait, and the first wait.
    NuvraEngine::GameObject* gustEffect;
    NuvraEngine::AnimationCurve* gustCurve;
    float gustStrength;
    float gustDuration;
    float gustSpread;
    float firstGustDelay;
    // Set by the run-modifier offer card: the upgrade index of the pickup
    // the spawner lays out for a kind-5 reward.
    int32_t get_OfferItemId() { return offerItemId; }
    void set_OfferItemId(int32_t value) { offerItemId = value; }
    int32_t offerItemId;
    // What shop prices are multiplied by in rooms marked for special prices.
    float roomPriceFactor;

    // --- What the room challenges read -----------------------------------------------
    // The last-marked challenge's mark; the timed challenge's countdown
    // (base, random spread, seconds per started wave and per kill of enemy
    // kind 0..2); the currency challenge's share of the expected drops.
    NuvraEngine::GameObject* markVisual;
    float timedBaseSeconds;
    float waveTimeBonus;
    float killTimeBonusKind0;
    float killTimeBonusKind1;
    float killTimeBonusKind2;
    float timedSpreadSeconds;
    float currencyGoalFactor;
    float currencyGoalSpread;
    // The visual the timed effects of game-core, modifier and upgrade code carry.
    NuvraEngine::GameObject* effectVisual;
    // The upgrade slot table offers two more candidates when set.
    bool extraUpgradeCandidates;
    // Kept in the stored data; nothing reads them.
    int32_t tuningInt1;
    float tuningFloat2;
    int32_t tuningInt3;
    int32_t tuningInt4;
    // The price of an offer of tier 1, 2 and 3.
    int32_t tierPrice1;
    int32_t tierPrice2;
    int32_t tierPrice3;

    static inline RunTuning* Instance = nullptr;
};
} // namespace Game
