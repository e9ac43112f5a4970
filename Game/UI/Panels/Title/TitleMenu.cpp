#include "Game/UI/Panels/Title/TitleMenu.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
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
    if (!NuvraEngine::Obj<GameFlowController>(flow) || dynamic_cast<TitleState*>(flow->get_CurrentState()) == nullptr)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kReturnKey) || NuvraEngine::Input::GetKeyDownInt(kKeypadEnterKey))
        OnStartButton();
}

void TitleMenu::OnStartButton()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Obj<GameFlowController>(flow))
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const int32_t character = NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
    flow->StartNewRunLoadout(character, nullptr);
    TitleState::StartRun(runType);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TitleMenu, "Game", "TitleMenu", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(runType, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
