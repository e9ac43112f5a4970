/*
 * Shows a target, with optional animation and sound, when the game's stage index has moved past
 * the recorded one.
 */
#include "Game/UI/Tutorial/StageIndicator.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

void Game::StageIndicator::ShowIfDue()
{
    // The comparison is strict: with RecordedStage 3, index 3 shows nothing and index 4 does.
    // RecordedStage is not updated here, so a repeated call plays the sound again.
    if (!NuvraEngine::Obj<NuvraEngine::GameObject>(Target) || RecordedStage >= GameFlowController::get_StageIndex())
        return;
    Target->SetActive(true);
    if (NuvraEngine::Obj<NuvraEngine::Behaviour>(Animation))
        Animation->set_enabled(true);
    if (Sound != nullptr)
        GameAudioManager::PlaySound(Sound);
}

VORPEX_BEGIN_CLASS(Game::StageIndicator, "Game", "StageIndicator", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Target, kFieldPublic)
    VORPEX_FIELD(RecordedStage, kFieldPublic)
    VORPEX_FIELD(Animation, kFieldPublic)
    VORPEX_FIELD(Sound, kFieldPublic)
    VORPEX_METHOD(ShowIfDue)
VORPEX_END_CLASS()
