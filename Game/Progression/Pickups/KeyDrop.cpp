/*
 * Collecting adds Amount keys to the level database, plays the sound and then finishes the drop.
 * The indicator put up when the drop leaves the pool is taken down on its return, not in
 * OnCollect.
 */
#include "Game/Progression/Pickups/KeyDrop.h"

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
void KeyDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    // Undoes the ShowIndicator of OnTakenFromPoolLate; without it the indicator could outlast the
    // key.
    HideIndicator(kIndicatorKind);
}

void KeyDrop::OnCollect()
{
    LevelDatabase::AddResource(LevelDatabase::kKeys, Amount, false, 0.0f, 0.0f);
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::KeyDrop, "Game", "KeyDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
