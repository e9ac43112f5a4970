/*
 * Adds one to the first pickup counter through the drop neighbours, then plays the sound and ends
 * the drop; the return to the pool hides its indicator.
 */
#include "Game/Progression/Pickups/CounterDrop.h"

#include "Game/Progression/Pickups/DropNeighbours.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CounterDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void CounterDrop::OnCollect()
{
    GetDropNeighbours().AddPickupCounter(DropNeighbours::kFirstCounter);
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CounterDrop, "Game", "CounterDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
