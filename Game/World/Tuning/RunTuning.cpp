#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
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
}

void RunTuning::Awake()
{
    Instance = this;
}

void RunTuning::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

int32_t RunTuning::GetModifierTier(int32_t kind)
{
    const int32_t tiers[kModifierKinds] = {tierOfKind0, tierOfKind1, tierOfKind2, tierOfKind3,
                                           tierOfKind4, tierOfKind5, tierOfKind6, tierOfKind7,
                                           tierOfKind8, tierOfKind9, tierOfKind10, tierOfKind11};
    return kind >= 0 && kind < kModifierKinds ? tiers[kind] : 0;
}

int32_t RunTuning::GetTierCount(int32_t kind)
{
    const int32_t tier = GetModifierTier(kind);
    return tier == 1 || tier == 2 ? tierCountLow : tierCountHigh;
}

System::Object* RunTuning::PickTierReward(int32_t kind)
{
    const int32_t tier = GetModifierTier(kind);
    RewardList* pool = tier == 1 ? tierRewards1 : tier == 2 ? tierRewards2 : tier == 3 ? tierRewards3 : nullptr;
    if (pool == nullptr || pool->GetCount() == 0)
        return nullptr;
    return (*pool)[NuvraEngine::Random::Range(0, pool->GetCount())];
}
} // namespace Game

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
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(GetModifierTier)
    VORPEX_METHOD(GetTierCount)
    VORPEX_METHOD(PickTierReward)
VORPEX_END_CLASS()
