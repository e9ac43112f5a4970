/*
 * Each frame the coin runs the shared drop update and is then kept from sinking below height zero.
 * Collecting credits the money, the statistic and the currency event with the same Amount, then
 * finishes the drop.
 */
#include "Game/Progression/Pickups/MoneyDrop.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void MoneyDrop::Update()
{
    Drop::Update();
    // Finish may have sent the coin back within the base update.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    NuvraEngine::Transform* transform = get_transform();
    const NuvraEngine::Vector3 at = transform->get_position();
    // A coin at height -0.2 is put back to 0 with x and z unchanged; stopping its physics keeps it
    // from falling through again.
    if (at.y < 0.0f)
    {
        transform->set_position(NuvraEngine::Vector3(at.x, 0.0f, at.z));
        StopPhysics();
    }
}

void MoneyDrop::OnCollect()
{
    LevelDatabase::AddResource(LevelDatabase::kMoney, Amount, false, 0.0f, 0.0f);
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(kCollectedStat), Amount);
    PickupSpawner::RaiseCurrencyCollected(Amount);
    // Only the sound depends on the frame's effect count; the money above is credited for every
    // coin.
    if (EffectsThisFrame <= 0)
        PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MoneyDrop, "Game", "MoneyDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
