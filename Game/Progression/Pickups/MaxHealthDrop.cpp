/*
 * Collecting asks the player character for one more maximum health point, then plays the sound and
 * finishes the drop. The indicator follows the drop's time out of the pool.
 */
#include "Game/Progression/Pickups/MaxHealthDrop.h"

#include "Game/Player/PlayerCharacter.h"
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
void MaxHealthDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void MaxHealthDrop::OnCollect()
{
    // Without a live player the point is skipped, yet the sound and Finish below still run, so the
    // drop is used up.
    if (PlayerCharacter* player = Player(); NuvraEngine::Obj<PlayerCharacter>(player))
        player->AddMaxHealthPoint();
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MaxHealthDrop, "Game", "MaxHealthDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
