/*
 * Holds the run's tuning numbers in one scene component and answers questions about modifier
 * kinds. A kind is first turned into a tier by GetModifierTier, and the tier then selects the
 * count, the price or the reward pool. GetRewardByIndex skips the tiers and treats the three pools
 * as one numbered sequence. The latest component to awake is published through the static
 * Instance, so code that reads it needs Awake to have run.
 */
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// Sets the starting values. By default kinds 0 and 2 have tier 0, kinds 1, 5, 6, 7 and 10 have
// tier 1, kinds 3, 4, 8 and 9 have tier 2, and kind 11 has tier 3. The assignments are not in kind
// order, so match them by name when editing.
void RunTuning::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    tierOfKind2 = 0;
    tierOfKind0 = 0;
    tierOfKind4 = 2;
    tierOfKind3 = 2;
    tierOfKind1 = 1;
    tierOfKind5 = 1;
    tierOfKind7 = 1;
    tierOfKind8 = 2;
    tierOfKind10 = 1;
    tierOfKind6 = 1;
    tierOfKind9 = 2;
    tierOfKind11 = 3;
    // The pools start as empty lists, not null. PickTierReward tells the two apart: an empty pool
    // logs a warning, while a null one returns nothing silently.
    tierRewards1 = Nuvra::Vorpex::New<RewardList>();
    tierRewards2 = Nuvra::Vorpex::New<RewardList>();
    tierRewards3 = Nuvra::Vorpex::New<RewardList>();
    tierCountLow = 1;
    tierCountHigh = 2;
    goldenDropFactor = 3.0f;
    goldenDropFactorKind3 = 2.0f;
    goldenExtraDropChance = 15.0f;
    floorMaterials = Nuvra::Vorpex::New<MaterialList>();
    icyFloorMaterials = Nuvra::Vorpex::New<MaterialList>();
    enemySlideFactor = 0.975f;
    playerSlideFactorLow = 0.99f;
    playerSlideFactorHigh = 0.99f;
    stealHalf = true;
    extraDamage = 1;
    vortexTransitionTime = 1.5f;
    gustStrength = 5.0f;
    gustDuration = 2.0f;
    gustSpread = 2.0f;
    firstGustDelay = 2.0f;
    offerItemId = 0;
    roomPriceFactor = 1.0f;
    timedBaseSeconds = 20.0f;
    waveTimeBonus = 15.0f;
    killTimeBonusKind0 = 0.5f;
    killTimeBonusKind1 = 1.0f;
    killTimeBonusKind2 = 2.0f;
    timedSpreadSeconds = 10.0f;
    currencyGoalFactor = 0.5f;
    currencyGoalSpread = 0.1f;
    extraUpgradeCandidates = false;
    tuningInt1 = 2;
    tuningFloat2 = 4.0f;
    tuningInt3 = 2;
    tuningInt4 = 3;
    // Prices for tiers 1 to 3. Tier 0 has no field, and GetTierPrice answers 0 for it.
    tierPrice1 = 15;
    tierPrice2 = 35;
    tierPrice3 = 50;
}

void RunTuning::Awake()
{
    // A second component replaces the first here without any check.
    Instance = this;
}

void RunTuning::OnDestroy()
{
    // Only the published component clears the pointer. Otherwise an older one destroyed after its
    // replacement awoke would wipe out the newer one.
    if (Instance == this)
        Instance = nullptr;
}

// Kinds outside 0 to kModifierKinds - 1 get tier 0, the same answer as a kind whose tier is set to
// 0, so callers cannot tell them apart.
int32_t RunTuning::GetModifierTier(int32_t kind)
{
    // Listed strictly by kind, as the position is the lookup key. The array is rebuilt from the
    // fields on each call, so a changed tier field shows at once.
    const int32_t tiers[kModifierKinds] = {tierOfKind0, tierOfKind1, tierOfKind2, tierOfKind3,
                                           tierOfKind4, tierOfKind5, tierOfKind6, tierOfKind7,
                                           tierOfKind8, tierOfKind9, tierOfKind10, tierOfKind11};
    return kind >= 0 && kind < kModifierKinds ? tiers[kind] : 0;
}

int32_t RunTuning::GetTierCount(int32_t kind)
{
    const int32_t tier = GetModifierTier(kind);
    // Everything except tiers 1 and 2 takes the high count, and that includes tier 0 and unknown
    // kinds. With the defaults, kind 1 gives 1, while kinds 11 and 0 give 2.
    return tier == 1 || tier == 2 ? tierCountLow : tierCountHigh;
}

System::Object* RunTuning::PickTierReward(int32_t kind)
{
    const int32_t tier = GetModifierTier(kind);
    // Tier 0 and any tier above 3 have no pool and end in a null result without a log message.
    RewardList* pool = tier == 1 ? tierRewards1 : tier == 2 ? tierRewards2 : tier == 3 ? tierRewards3 : nullptr;
    if (pool == nullptr)
        return nullptr;
    // Checked before drawing, since an empty pool has no valid index to read.
    if (pool->GetCount() == 0)
    {
        // A warning: the content's pools stay empty until the offers' rewards land.
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(kEmptyPoolError));
        return nullptr;
    }
    return (*pool)[NuvraEngine::Random::Range(0, pool->GetCount())];
}

// With the defaults, kind 8 has tier 2 and costs 35. A price of 0 means no priced tier, which
// covers unknown kinds too.
int32_t RunTuning::GetTierPrice(int32_t kind)
{
    switch (GetModifierTier(kind))
    {
    case 1:
        return tierPrice1;
    case 2:
        return tierPrice2;
    case 3:
        return tierPrice3;
    default:
        return 0;
    }
}

// Maps any non-negative index onto no reward or one reward from the pools laid end to end,
// wrapping around past the last. The same index gives the same reward as long as the pools keep
// their sizes and order.
System::Object* RunTuning::GetRewardByIndex(int32_t index)
{
    // A negative index has to stop here, because the C++ remainder keeps its sign and would
    // produce a negative slot.
    if (index < 0)
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kNegativeIndexError));
        return nullptr;
    }
    // A null pool counts as 0 entries, so the range checks below never select it and it is not
    // dereferenced.
    const int32_t count1 = tierRewards1 != nullptr ? tierRewards1->GetCount() : 0;
    const int32_t count2 = tierRewards2 != nullptr ? tierRewards2->GetCount() : 0;
    const int32_t count3 = tierRewards3 != nullptr ? tierRewards3->GetCount() : 0;
    // The extra 1 reserves slot 0 for no reward and keeps the divisor above zero when all pools
    // are empty. With pool sizes 2, 3 and 1 the divisor is 7: index 12 gives slot 5, which is
    // entry 5 - 1 - 2 = 2 of the second pool, and index 7 wraps to slot 0.
    const int32_t slot = index % (count1 + count2 + count3 + 1);
    if (slot == 0)
        return nullptr;
    if (slot <= count1)
        return (*tierRewards1)[slot - 1];
    if (slot <= count1 + count2)
        return (*tierRewards2)[slot - 1 - count1];
    // Reached only when the slot lies past the first two pools, so the third has at least one
    // entry.
    return (*tierRewards3)[slot - 1 - count1 - count2];
}
} // namespace Game

// The tier fields are registered in the constructor's order, not by kind, so a field's position
// here says nothing about its kind. Fields such as allowOnMarkedRoom, goldenMaterial and gustCurve
// are registered although the constructor assigns them nothing.
VORPEX_BEGIN_CLASS(Game::RunTuning, "Game", "RunTuning", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tierOfKind2, kFieldPublic)
    VORPEX_FIELD(tierOfKind0, kFieldPublic)
    VORPEX_FIELD(tierOfKind4, kFieldPublic)
    VORPEX_FIELD(tierOfKind3, kFieldPublic)
    VORPEX_FIELD(tierOfKind1, kFieldPublic)
    VORPEX_FIELD(tierOfKind5, kFieldPublic)
    VORPEX_FIELD(tierOfKind7, kFieldPublic)
    VORPEX_FIELD(tierOfKind8, kFieldPublic)
    VORPEX_FIELD(tierOfKind10, kFieldPublic)
    VORPEX_FIELD(tierOfKind6, kFieldPublic)
    VORPEX_FIELD(tierOfKind9, kFieldPublic)
    VORPEX_FIELD(tierOfKind11, kFieldPublic)
    VORPEX_FIELD(tierRewards1, kFieldPublic)
    VORPEX_FIELD(tierRewards2, kFieldPublic)
    VORPEX_FIELD(tierRewards3, kFieldPublic)
    VORPEX_FIELD(tierCountLow, kFieldPublic)
    VORPEX_FIELD(tierCountHigh, kFieldPublic)
    VORPEX_FIELD(allowOnMarkedRoom, kFieldPublic)
    VORPEX_FIELD(goldenDropFactor, kFieldPublic)
    VORPEX_FIELD(goldenDropFactorKind3, kFieldPublic)
    VORPEX_FIELD(goldenExtraDropChance, kFieldPublic)
    VORPEX_FIELD(goldenMaterial, kFieldPublic)
    VORPEX_FIELD(floorMaterials, kFieldPublic)
    VORPEX_FIELD(icyFloorMaterials, kFieldPublic)
    VORPEX_FIELD(enemySlideFactor, kFieldPublic)
    VORPEX_FIELD(playerSlideFactorLow, kFieldPublic)
    VORPEX_FIELD(playerSlideFactorHigh, kFieldPublic)
    VORPEX_FIELD(stealHalf, kFieldPublic)
    VORPEX_FIELD(extraDamage, kFieldPublic)
    VORPEX_FIELD(vortexTransitionTime, kFieldPublic)
    VORPEX_FIELD(gustEffect, kFieldPublic)
    VORPEX_FIELD(gustCurve, kFieldPublic)
    VORPEX_FIELD(gustStrength, kFieldPublic)
    VORPEX_FIELD(gustDuration, kFieldPublic)
    VORPEX_FIELD(gustSpread, kFieldPublic)
    VORPEX_FIELD(firstGustDelay, kFieldPublic)
    VORPEX_FIELD(offerItemId, kFieldPublic)
    VORPEX_FIELD(roomPriceFactor, kFieldPublic)
    VORPEX_FIELD(markVisual, kFieldPublic)
    VORPEX_FIELD(timedBaseSeconds, kFieldPublic)
    VORPEX_FIELD(waveTimeBonus, kFieldPublic)
    VORPEX_FIELD(killTimeBonusKind0, kFieldPublic)
    VORPEX_FIELD(killTimeBonusKind1, kFieldPublic)
    VORPEX_FIELD(killTimeBonusKind2, kFieldPublic)
    VORPEX_FIELD(timedSpreadSeconds, kFieldPublic)
    VORPEX_FIELD(currencyGoalFactor, kFieldPublic)
    VORPEX_FIELD(currencyGoalSpread, kFieldPublic)
    VORPEX_FIELD(effectVisual, kFieldPublic)
    VORPEX_FIELD(extraUpgradeCandidates, kFieldPublic)
    VORPEX_FIELD(tuningInt1, kFieldPublic)
    VORPEX_FIELD(tuningFloat2, kFieldPublic)
    VORPEX_FIELD(tuningInt3, kFieldPublic)
    VORPEX_FIELD(tuningInt4, kFieldPublic)
    VORPEX_FIELD(tierPrice1, kFieldPublic)
    VORPEX_FIELD(tierPrice2, kFieldPublic)
    VORPEX_FIELD(tierPrice3, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(GetModifierTier)
    VORPEX_METHOD(GetTierCount)
    VORPEX_METHOD(PickTierReward)
    VORPEX_METHOD(GetTierPrice)
    VORPEX_METHOD(GetRewardByIndex)
VORPEX_END_CLASS()
