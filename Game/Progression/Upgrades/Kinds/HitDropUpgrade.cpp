/*
 * Turns a hit on the player into a scatter of pickups plus one weighted drop. Both use the same
 * snapped position, and the weights are read from the fields at each hit.
 */
#include "Game/Progression/Upgrades/Kinds/HitDropUpgrade.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void HitDropUpgrade::OnPlayerHit(float x, float y, float z)
{
    if (!IsActive())
        return;
    // Snapped once, before anything spawns, so the scatter and the drop share one point.
    const NuvraEngine::Vector3 at = ScreenTimeUtil::SnapToNavGraph(NuvraEngine::Vector3(x, y, z));
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kHitDropSound));
    PickupSpawner::ScatterPickups(pickupCount, at);
    // Slot order must match kKindByIndex below: weightA stands for kind 2, weightB for kind 1 and
    // weightC for kind 0.
    ChanceUtil::IntArray* weights = Nuvra::Vorpex::NewArray<int32_t>(3);
    (*weights)[0] = weightA;
    (*weights)[1] = weightB;
    (*weights)[2] = weightC;
    // Index 0 is the rarest kind; anything the pick cannot place gives kind 0.
    static constexpr int32_t kKindByIndex[] = {2, 1, 0};
    const int32_t index = ChanceUtil::PickWeightedIndex(weights);
    // The range test guards the table read: index 1 gives kind 1, while -1 or 3 falls back to kind
    // 0.
    const int32_t kind = index >= 0 && index < 3 ? kKindByIndex[index] : 0;
    PickupSpawner::SpawnDrop(kind, 0, 0, 0, 0, at);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HitDropUpgrade, "Game", "HitDropUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(pickupCount, kFieldPublic)
    VORPEX_FIELD(weightA, kFieldPublic)
    VORPEX_FIELD(weightB, kFieldPublic)
    VORPEX_FIELD(weightC, kFieldPublic)
    VORPEX_METHOD(OnPlayerHit)
VORPEX_END_CLASS()
