/*
 * Runs a floor's exit gate and two small objects that decide at start whether to show themselves.
 * The gate remembers the stage index it started with and takes the current floor's generator once;
 * Refresh then opens it when the index has grown and no room is being played. Every frame an open
 * gate checks for a room in play and closes if there is one. Using the gate clears the screen of
 * HUD drawer and gate visuals, blocks pausing and passes control to the player's level exit. The
 * badge keeps its seen state in the save store, while the mode object reads the flow controller's
 * launch mode.
 */
#include "Game/UI/Panels/StageGate.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseController.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// A room being played: the floor's player is inside one.
constexpr int32_t kInsideRoom = 2;

// Scene references may be left unset, so a missing object is skipped.
void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

void SetOwnColliderEnabled(NuvraEngine::Component* self, bool enabled)
{
    NuvraEngine::Collider* collider = self->GetComponent<NuvraEngine::Collider>();
    if (Obj<NuvraEngine::Collider>(collider))
        collider->set_enabled(enabled);
}
} // namespace

// --- Stage gate ----------------------------------------------------------------------

void StageGate::Start()
{
    Begin();
    TakeRunMap();
}

void StageGate::Begin()
{
    // The baseline for CanOpen: the gate opens only for progress made after this point.
    startStage = GameFlowController::get_StageIndex();
    SetOwnColliderEnabled(this, false);
    SetActive(exitObject, false);
}

void StageGate::TakeRunMap()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    System::Object* floor = Obj<LevelDatabase>(data) ? data->get_CurrentFloor() : nullptr;
    // The floor arrives as a plain object and static_cast checks nothing, so its class is tested
    // first. For any other kind of floor runMap stays null, and CanOpen then refuses.
    runMap = floor != nullptr && floor->GetScriptingClass()->IsSubclassOf(RunGenerator::VorpexClass())
                 ? static_cast<RunGenerator*>(floor)
                 : nullptr;
}

bool StageGate::HasActiveRoom()
{
    return runMap != nullptr && runMap->locationMode == kInsideRoom;
}

// Nothing here opens the gate by the normal rule; that happens through Refresh. A closed gate only
// listens for the developer key, which needs cheats enabled, raises the stage index and opens
// without asking CanOpen. If a room is in play, the next tick closes the gate again.
void StageGate::Tick()
{
    if (!open)
    {
        DevConsole* console = DevConsole::get_Instance();
        if (NuvraEngine::Input::GetKeyDownInt(kDeveloperKey) && Obj<DevConsole>(console) && console->CheatsEnabled)
        {
            GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
            Open();
        }
        return;
    }
    if (HasActiveRoom())
        Close();
}

bool StageGate::CanOpen()
{
    // The comparison is strict: a gate started at stage 2 stays shut while the index is 2 and may
    // open at 3.
    return runMap != nullptr && !HasActiveRoom() && startStage < GameFlowController::get_StageIndex();
}

// Opens without any check; TryOpen is the guarded way in. The gate object, the flag and the
// collider change together here and in Close, so the collider is on only while the gate is open.
void StageGate::Open()
{
    SetActive(gateObject, true);
    open = true;
    SetOwnColliderEnabled(this, true);
    GameAudioManager::PlaySound(NewString(kGateSound));
}

// startStage is left alone, so a later Refresh can open the gate again once the room is over.
void StageGate::Close()
{
    SetActive(gateObject, false);
    open = false;
    SetOwnColliderEnabled(this, false);
}

void StageGate::TryOpen()
{
    if (CanOpen())
        Open();
}

// A gate that is already open only repeats its sound.
void StageGate::Refresh()
{
    if (!open)
        TryOpen();
    else
        GameAudioManager::PlaySound(NewString(kGateSound));
}

void StageGate::OpenAtCurrentLevel()
{
    // The index is raised, never lowered: index 1 at level 3 becomes 3, while index 4 stays 4. The
    // gate then opens even if CanOpen would refuse.
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_CurrentLevel());
    Open();
}

void StageGate::Use()
{
    if (!usable)
        return;
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
    {
        ui->TryStartScreenTransition(-1.0f);
        HudPanel* hud = ui->get_HudPanel();
        if (Obj<HudPanel>(hud))
        {
            hud->SetDrawerShown(false);
            // The message goes only to a HUD that is active in the hierarchy, and having no
            // receiver for it is allowed.
            if (hud->get_gameObject()->get_activeInHierarchy())
                hud->SendMessage(NewString(kExitMessage), NuvraEngine::SendMessageOptions::DontRequireReceiver);
        }
    }
    // Pausing stays blocked when this method returns; nothing in this class allows it again.
    PauseController::set_AllowPause(false);
    // Switching off the renderers hides the gate's visuals while this object and its scripts stay
    // active.
    auto* renderers = GetComponentsInChildren<NuvraEngine::Renderer>();
    for (int32_t at = 0; renderers != nullptr && at < renderers->GetLength(); ++at)
        if (NuvraEngine::Renderer* renderer = (*renderers)[at]; Obj<NuvraEngine::Renderer>(renderer))
            renderer->set_enabled(false);
    SetActive(exitObject, true);
    SetActive(gateObject, false);
    // The level's exit: the player leaves the floor.
    if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
        player->ExitLevel();
    GameAudioManager::PlaySound(NewString(kExitSound));
}

// --- Show-once badge -------------------------------------------------------------------

System::String* ShowOnceBadge::Key()
{
    // With idA 3 and idB 7 the key is "badge_3_7_seen". Flags are stored under this text, so a
    // changed format would lose track of badges already seen.
    return NewString(("badge_" + std::to_string(idA) + "_" + std::to_string(idB) + "_seen").c_str());
}

void ShowOnceBadge::Begin()
{
    System::String* key = Key();
    // The flag is read before it is cleared below. In the other order the badge would not appear
    // even the first time.
    SetActive(badge, SaveStore::GetBool(key, true, false));
    SaveStore::SetIntChecked(key, 0, false);
}

void ShowOnceBadge::Dismiss()
{
    SaveStore::SetIntChecked(Key(), 0, false);
    SetActive(badge, false);
}

// --- Mode-only object ------------------------------------------------------------------

void ModeOnlyObject::Begin()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // Without a flow controller the mode counts as 0. Neither flag covers 0, so the object is
    // switched off, as it is for any mode other than 1 and 2.
    const int32_t mode = Obj<GameFlowController>(flow) ? flow->launchMode : 0;
    if ((mode == 2 && keepInModeTwo) || (mode == 1 && keepInModeOne))
        return;
    get_gameObject()->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StageGate, "Game", "StageGate", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(gateObject, kFieldPublic)
    VORPEX_FIELD(exitObject, kFieldPublic)
    VORPEX_FIELD(runMap, kFieldPublic)
    VORPEX_FIELD(usable, kFieldPublic)
    VORPEX_FIELD(startStage, kFieldPublic)
    VORPEX_FIELD(open, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Use)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ShowOnceBadge, "Game", "ShowOnceBadge", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(idB, kFieldPublic)
    VORPEX_FIELD(idA, kFieldPublic)
    VORPEX_FIELD(badge, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Dismiss)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModeOnlyObject, "Game", "ModeOnlyObject", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(keepInModeTwo, kFieldPublic)
    VORPEX_FIELD(keepInModeOne, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
