/*
 * Forwards a firing step to the progression services and then to the inherited strike.
 */
#include "Game/Progression/Items/CompanionWeapon.h"

#include "Game/Progression/SaveStore.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CompanionWeapon::FireStep()
{
    // The services are told first, so whatever they do comes before the strike.
    GetProgressionServices().FireCompanionWeapon(this);
    Strike();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CompanionWeapon, "Game", "CompanionWeapon", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(FireStep)
VORPEX_END_CLASS()
