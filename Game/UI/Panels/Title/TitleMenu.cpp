/*
 * Polls the flow state each frame and, while it is the title, refreshes the music once per title
 * state and turns a start key into OnStartButton. That method records the run type, opens the main
 * menu panel and then hides this object.
 */
#include "Game/UI/Panels/Title/TitleMenu.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
constexpr int32_t kReturnKey = 13;
constexpr int32_t kKeypadEnterKey = 271;
} // namespace

void TitleMenu::Update()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // The cast gives null for any other state, so the start keys do nothing there.
    TitleState* title = NuvraEngine::Obj<GameFlowController>(flow) ? dynamic_cast<TitleState*>(flow->get_CurrentState())
                                                                   : nullptr;
    if (title == nullptr)
        return;
    // The state is compared by address, so a newly created title state refreshes the music again.
    if (musicStartedFor != title)
    {
        musicStartedFor = title;
        SoundFacade::RefreshMusic();
    }
    if (NuvraEngine::Input::GetKeyDownInt(kReturnKey) || NuvraEngine::Input::GetKeyDownInt(kKeypadEnterKey))
        OnStartButton();
}

void TitleMenu::OnStartButton()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Obj<GameFlowController>(flow))
        return;
    // Stored before the panel is requested, so code that runs while the menu is created already
    // reads this title's type.
    MenuRunType = runType;
    UiManager* manager = UiManager::get_Instance();
    // Without a menu panel the title stays active, so the player isn't left without a screen.
    if (!NuvraEngine::Obj<UiManager>(manager) ||
        !NuvraEngine::Obj<Kite::ToolkitPanel>(manager->GetOrCreatePanel(Nuvra::Vorpex::NewString(FlowNames::kMainMenuPanel))))
        return;
    // The menu takes the title's place; the title comes back with the next menu state.
    get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TitleMenu, "Game", "TitleMenu", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(runType, kFieldPublic)
    VORPEX_FIELD(musicStartedFor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
