/*
 * Collecting adds power to the level database, plays the sound and finishes the drop. Its
 * indicator is shown on leaving the pool and hidden on return.
 */
#include "Game/Progression/Pickups/PowerDrop.h"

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
void PowerDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void PowerDrop::OnCollect()
{
    // The count is a literal 1 where KeyDrop passes Amount, so a drop holding 5 still adds 1.
    LevelDatabase::AddResource(LevelDatabase::kPower, 1, false, 0.0f, 0.0f);
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PowerDrop, "Game", "PowerDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
