/*
 * Shows, hides and removes the stage list by switching one content object and keeping two flags
 * beside it. Deal shows the content and marks the panel open, and Close has the UI manager destroy
 * the panel by its name.
 */
#include "Game/UI/Panels/StagePanel.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/Progression/Unlocks/UnlockCondition.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}
} // namespace

void StagePanel::Deal()
{
    SetActive(content, true);
    open = true;
    pending = false;
}

// Leaves the open flag set, so HasOpenEntries still answers true; Collapse hides the content and
// clears the flag as well.
void StagePanel::HideContent()
{
    SetActive(content, false);
}

// The argument is ignored: the content disappears at once either way.
void StagePanel::Collapse(bool)
{
    SetActive(content, false);
    open = false;
}

void StagePanel::Close()
{
    open = false;
    if (UiManager* ui = UiManager::get_Instance(); NuvraEngine::Obj<UiManager>(ui))
        ui->DestroyPanel(Nuvra::Vorpex::NewString(InRunState::kStagePanel), 0);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StagePanel, "Game", "StagePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(content, kFieldPublic)
    VORPEX_FIELD(pending, kFieldPublic)
    VORPEX_FIELD(open, kFieldPublic)
    VORPEX_FIELD(unlockReveal, kFieldPublic)
    VORPEX_FIELD(unlocks, kFieldPublic)
    VORPEX_METHOD(Deal)
    VORPEX_METHOD(HideContent)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()
