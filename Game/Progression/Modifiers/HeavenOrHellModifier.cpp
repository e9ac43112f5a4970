/*
 * Combines a player flag, held from activation to the end, with a one-hit mark put on each enemy's
 * health as it spawns. The end step resets the player's flag only; enemies already marked are left
 * as they are.
 */
#include "Game/Progression/Modifiers/HeavenOrHellModifier.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* HeavenOrHellModifier::GetName() { return Nuvra::Vorpex::NewString("HeavenOrHell"); }

void HeavenOrHellModifier::OnActivate()
{
    SubscribeToSpawnGroups("OnEnemySpawned");
    RequirePlayer()->SetHeavenOrHell(true);
}

void HeavenOrHellModifier::OnEnd()
{
    // The modifier may end when there is no player, so a null one is skipped.
    if (PlayerCharacter* player = Player())
        player->SetHeavenOrHell(false);
}

void HeavenOrHellModifier::OnEnemySpawned(EnemyCharacter* enemy)
{
    Checked(Checked(enemy)->health)->set_OneHit(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HeavenOrHellModifier, "Game", "HeavenOrHellModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(OnEnemySpawned)
VORPEX_END_CLASS()
