#pragma once
// RunTuning: the scene component holding the run's tuning values. Only the
// run-modifier members the floor generator reads are here so far: the
// tier of each of the twelve modifier kinds, the tier group a kind's
// modifier goes to, and the reward pools a modifier room draws its data
// from. One live instance, set when it wakes.
//
//   RunTuning* tuning = RunTuning::get_Instance();
//   int32_t group = tuning->GetTierCount(kind);          // 1 for tiers 1 and 2, else 2
//   System::Object* reward = tuning->PickTierReward(kind);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RunTuning : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunTuning, NuvraEngine::ScriptBehaviour)
public:
    using RewardList = System::Collections::Generic::List<System::Object*>;
    static constexpr int32_t kModifierKinds = 12;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static RunTuning* get_Instance() { return Instance; }

    // The tier field of kind 0..11; any other kind has tier 0.
    int32_t GetModifierTier(int32_t kind);
    // tierCountLow for a kind of tier 1 or 2, tierCountHigh for any other.
    int32_t GetTierCount(int32_t kind);
    // A uniform entry of the pool of the kind's tier (1..3); null for any
    // other tier and for an empty pool, which draws nothing.
    System::Object* PickTierReward(int32_t kind);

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

    static inline RunTuning* Instance = nullptr;
};
} // namespace Game
