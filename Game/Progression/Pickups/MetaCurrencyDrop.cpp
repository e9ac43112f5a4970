#include "Game/Progression/Pickups/MetaCurrencyDrop.h"

#include "Game/Run/LevelDatabase/ResourceNeighbours.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void MetaCurrencyDrop::OnReturnedToPool()
{
    Drop::OnReturnedToPool();
    HideIndicator(kIndicatorKind);
}

void MetaCurrencyDrop::OnCollect()
{
    // A gain: the counter's own add keeps its statistics; no popup to show.
    GetResourceNeighbours().AddMetaCurrency(Amount, false);
    PlayPickupSound(kSound);
    Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MetaCurrencyDrop, "Game", "MetaCurrencyDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
