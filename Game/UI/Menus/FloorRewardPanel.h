#pragma once
// FloorRewardPanel: the panel that ends a floor. It freezes the player,
// hides the HUD and the target indicators and offers one upgrade a slot,
// drawn from the upgrade pool's offered upgrades (state 4) and found in
// the player's collections. Choosing a slot (RewardSlot) acquires it and
// calls OnRewardChosen, which moves the run on and, after continueDelay of
// unscaled time, fades out and starts the next floor. The last level
// offers nothing.
//
//   ui->GetOrCreatePanel(NewString(FloorRewardPanel::kPanelName));

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RewardSlot;
class UpgradeCollection;
class UpgradeEffect;

class FloorRewardPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FloorRewardPanel, NuvraEngine::ScriptBehaviour)
public:
    using UpgradeList = System::Collections::Generic::List<UpgradeEffect*>;
    static constexpr const char* kPanelName = "FloorReward";
    static constexpr const char* kOpenSound = "ui_floor_reward";
    // The level whose end offers no reward.
    static constexpr int32_t kNoRewardLevel = 6;
    // An upgrade of this state is on offer.
    static constexpr int32_t kOfferedState = 4;
    static constexpr int32_t kActionRequest = 4;
    // The fade starts this much before continueDelay has passed.
    static constexpr float kFadeLead = 0.25f;

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void Update();

    void Populate();
    // The upgrade pool's offered upgrades into the slots.
    void FillSlots();
    // Fills slot after slot from the candidates (taken from the list as
    // they are drawn); the slots left over are hidden.
    void FillSlotsFrom(UpgradeList* candidates);
    void OnRewardChosen();
    // Every pool entry on offer, in list order, joins candidates.
    static void CollectCandidates(UpgradeList* pool, UpgradeList* candidates);
    // Draws one candidate and removes it from the list, whatever it gives;
    // the player's upgrade of that id with its kind (3, 4, then 2), or
    // null and kind 0 when none of the collections holds it.
    static UpgradeEffect* PickReward(UpgradeList* candidates, int32_t& kind);
    // The player's collection of a kind (3, 4 or 2); null otherwise.
    static UpgradeCollection* CollectionOfKind(int32_t kind);

    // Serialized, in this order.
    float continueDelay;
    System::Collections::Generic::List<RewardSlot*>* slots;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* characterObjects;
    NuvraEngine::Color colourKind3;
    NuvraEngine::Color colourKind4;
    NuvraEngine::Color colourKind2;
    NuvraEngine::GameObject* noRewardObject;
    bool inRoom;
    // State.
    bool chosen;
    float chosenAt;
    // When the continuation began its fade (unscaled seconds); -1 before.
    static inline float LastFadeStart = -1.0f;

private:
    static Nuvra::Vorpex::ManagedEnumerator ContinueRoutine(float choiceTime, float delay, bool wasInRoom);
};
} // namespace Game
