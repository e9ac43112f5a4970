/*
 * Shows the model for this trophy's variant when the drop leaves the pool, and hands the game over
 * to the ending once a living player collects it. DropVariant links the two halves: it picks the
 * model here and is passed on with the panel at collection. Finish runs only after a successful
 * pickup, so a refused trophy can still be collected later. The time scale coroutine stands apart
 * from that path and takes effect when it is run.
 */
#include "Game/Progression/Pickups/TrophyDrop.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Pickups/DropNeighbours.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void TrophyDrop::OnTakenFromPoolLate()
{
    // When no model exists for the variant, this call has already logged the error and finished
    // the drop, so its result needs no handling here.
    ShowVariantModel(MaterialA);
}

void TrophyDrop::OnCollect()
{
    PlayerCharacter* player = Player();
    // A dead player takes no trophy: it stays where it lies.
    if (!Obj<PlayerCharacter>(player) || player->get_IsDead())
        return;
    NuvraEngine::Debug::Log(NewString(kLine));
    player->Reinitialize();
    player->SetControlsLocked(true, false);
    GameAudioManager::StopAllMusic();
    GameAudioManager::PlayMusicWithParameter(kMusicTrack, NewString(kMusicParameter), kMusicParameterValue);
    UiServices& ui = GetUiServices();
    NuvraEngine::GameObject* panel = ui.GetOrCreatePanelObject(NewString(kPanelName));
    GetDropNeighbours().ShowTrophy(panel, DropVariant);
    ui.HideHud(false);
    PlayPickupSound(kSound);
    Finish();
}

Nuvra::Vorpex::ManagedEnumerator TrophyDrop::SetTimeScaleAtEndOfFrame(bool pause)
{
    // The rest of the current frame still runs at the old time scale.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    float scale = 1.0f;
    // Without a live console, leaving the pause restores a scale of 1.
    if (DevConsole* console = DevConsole::get_Instance(); Obj<DevConsole>(console))
        scale = console->TimeScale;
    NuvraEngine::Time::set_timeScale(pause ? 0.0f : scale);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TrophyDrop, "Game", "TrophyDrop", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
