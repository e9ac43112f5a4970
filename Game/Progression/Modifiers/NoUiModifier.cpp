/*
 * Hides the HUD section, the cursor and enemy health bars. The first two are switched as a pair,
 * off at activation and back at the end, while bars are hidden enemy by enemy through the spawn
 * subscription and are not shown again here.
 */
#include "Game/Progression/Modifiers/NoUiModifier.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Panels/CursorController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* NoUiModifier::GetName() { return Nuvra::Vorpex::NewString("NoUi"); }

void NoUiModifier::OnActivate()
{
    RequireHud()->SetSectionHidden(true);
    Checked(RequireCamera()->cursorController)->SetCursorMode(CursorController::kSuspended);
    SubscribeToSpawnGroups("OnEnemySpawned");
}

void NoUiModifier::OnEnd()
{
    // The HUD, the camera and its cursor controller are all needed at the end too; none is treated
    // as optional.
    RequireHud()->SetSectionHidden(false);
    Checked(RequireCamera()->cursorController)->SetCursorMode(CursorController::kResume);
}

void NoUiModifier::OnEnemySpawned(EnemyCharacter* enemy)
{
    Checked(Checked(enemy)->health)->set_BarsHidden(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::NoUiModifier, "Game", "NoUiModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(OnEnemySpawned)
VORPEX_END_CLASS()
