/*
 * Collecting raises one of the pickup counters reached through the drop neighbours and finishes
 * the drop, playing no sound here.
 */
#include "Game/Progression/Pickups/SecondCounterDrop.h"

#include "Game/Progression/Pickups/DropNeighbours.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void SecondCounterDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    // Matches the indicator kind to this drop, after the base class has done its own return work.
    HideIndicator(kIndicatorKind);
}

void SecondCounterDrop::OnCollect()
{
    GetDropNeighbours().AddPickupCounter(DropNeighbours::kSecondCounter);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SecondCounterDrop, "Game", "SecondCounterDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
