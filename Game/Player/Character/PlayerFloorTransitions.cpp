// The player's floor transitions: the drop onto a new floor, the exit at
// the end of a run, the pause before the next level and the teleport-outs
// of scripted sequences. While the player drops it cannot act; pausing is
// refused from the start of a run-end exit or a floor exit to its last step.

#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/TimedEffect.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
// The flow state kind in which a new floor is entered by dropping onto it.
constexpr int32_t kArrivalStateKind = 2;
// Animation states of the transitions.
constexpr int32_t kTeleportOutState = 15;
constexpr int32_t kArrivalState = 16;
// The floor probe starts this far above the body and reaches this far down.
constexpr float kProbeLift = 5.0f;
constexpr float kProbeLength = 20.0f;
// A fall that does not bring the body down ends after this much unscaled time.
constexpr float kFallTimeout = 2.0f;
// The collision request the floor exit drops.
constexpr int32_t kFloorExitRequest = 4;
// In game mode 2 a room of this kind tells the game UI of the arrival.
constexpr int32_t kGuidedMode = 2;
constexpr int32_t kGuidedRoomKind = 9;

constexpr const char* kArrivalSound = "floorArrival";
constexpr const char* kTeleportSound = "teleportOut";

using DashAccess::DashCollection;
using DashAccess::Play;

UpgradeManager* Upgrades()
{
    return UpgradeManager::get_Instance();
}

void TellFloorStart(UpgradeEffect* upgrade, PlayerCharacter* player)
{
    if (upgrade != nullptr)
        upgrade->OnFloorStart(player);
}

// The leap's fall values are read whether or not the leap is owned.
LeapUpgrade* LeapValues()
{
    Kind2UpgradeCollection* dash = DashCollection();
    return dash != nullptr ? dash->leap : nullptr;
}

NuvraEngine::Coroutine* StartOnFlow(System::Collections::IEnumerator* routine)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(flow))
    {
        NuvraEngine::Debug::LogError(NewString("The game flow controller is missing; the player's transition does not run."));
        return nullptr;
    }
    return flow->StartCoroutine(routine);
}
} // namespace

void PlayerCharacter::TeleportFlash(bool applyPlayerState)
{
    SpawnTimedEffect(teleportEffect, bodyTransform->get_position(), Quaternion::get_identity(), 1.0f);
    if (applyPlayerState)
        AchievementManager::ApplyPlayerState(false);
}

void PlayerCharacter::StartFloorArrival()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    if (state != nullptr && state->kind == kArrivalStateKind)
        StartCoroutine(FloorArrival());
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::FloorArrival()
{
    Play(kArrivalSound);
    co_yield nullptr;
    dashInputBlocked = true;
    set_ControlEnabled(false);
    SetAnimState(kArrivalState, false);
    SpawnTimedEffect(arrivalEffect, bodyTransform->get_position(), Quaternion::get_identity(), 2.0f);

    const Vector3 p = bodyTransform->get_position();
    NuvraEngine::RaycastHit hit;
    // No floor collider below: the ground is at height 0.
    float groundY = 0.0f;
    if (NuvraEngine::Physics::Raycast(p + Vector3(0.0f, kProbeLift, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit,
                                      kProbeLength, 1 << GameUtil::get_Layer7()))
        groundY = hit.get_point().y;
    LeapUpgrade* leap = LeapValues();
    const float leapHeight = leap != nullptr ? leap->leapHeight : 0.0f;
    bodyTransform->set_position(Vector3(p.x, groundY + leapHeight, p.z));
    StartCoroutine(DropToGround(Vector3(p.x, groundY, p.z)));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DropToGround(Vector3 ground)
{
    const float deadline = NuvraEngine::Time::get_unscaledTime() + kFallTimeout;
    LeapUpgrade* leap = LeapValues();
    const float fallSpeed = leap != nullptr ? leap->fallSpeed : 0.0f;
    while (bodyTransform->get_position().y > ground.y)
    {
        Vector3 p = bodyTransform->get_position();
        p.y += fallSpeed * NuvraEngine::Time::get_deltaTime();
        bodyTransform->set_position(p);
        co_yield nullptr;
        // A fall speed that does not bring the body down gives up here and
        // snaps to the ground below.
        if (NuvraEngine::Time::get_unscaledTime() > deadline)
            break;
    }

    if (GetUiServices().GetIsBusy())
        GetUiServices().SetIsBusy(false);
    GetUiServices().ShowHud(false);
    GetUiServices().RefreshHudCounters();

    bodyTransform->set_position(ground);
    dashInputBlocked = false;
    set_ControlEnabled(true);

    OnFloorStart();
    if (UpgradeManager* manager = Upgrades())
    {
        if (Kind4UpgradeCollection* kind4 = manager->kind4Upgrades)
        {
            TellFloorStart(kind4->floorStartA, this);
            TellFloorStart(kind4->floorStartB, this);
        }
        if (Kind3UpgradeCollection* kind3 = manager->kind3Upgrades)
        {
            TellFloorStart(kind3->floorStartA, this);
            TellFloorStart(kind3->floorStartB, this);
        }
    }
    if (onFloorArrived != nullptr)
        onFloorArrived->DynamicInvoke(nullptr);

    GameFlowController* flow = GameFlowController::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = registry != nullptr ? registry->get_CurrentRoom() : nullptr;
    if (flow != nullptr && flow->get_GameMode() == kGuidedMode && NuvraEngine::Object::op_Implicit(room) &&
        room->get_Data() != nullptr && room->get_Data()->Category == kGuidedRoomKind)
        GetUiServices().NotifyFloorArrived();
}

void PlayerCharacter::ExitLevel()
{
    TeleportFlash(false);
    StartOnFlow(LevelExitRoutine(levelExitDelay));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::LevelExitRoutine(float delay)
{
    AchievementManager::ApplyPlayerState(false);
    GetProgressionServices().RefreshSlotDisplay();
    GetUiServices().SetIsBusy(true);
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    GetRunServices().StartCurrentFloorRoutine(true, true);
}

void PlayerCharacter::EndRunExit(int32_t immediate)
{
    StartOnFlow(EndRunRoutine(immediate));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::EndRunRoutine(int32_t immediate)
{
    PauseController::set_AllowPause(false);
    if (immediate == 0)
        co_yield NuvraEngine::WaitForSeconds::New(floorArrivalDelay);
    // Level 0 is outside a run (the run was left meanwhile): the exit stops
    // with pausing still refused.
    if (GameFlowController::get_CurrentLevel() == 0)
        co_return;
    SetAnimState(kTeleportOutState, false);
    Play(kTeleportSound);
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    if (GameFlowController::get_CurrentLevel() == 0)
        co_return;
    TeleportFlash(true);
    if (GameFlowController::get_CurrentLevel() == 0)
        co_return;
    PauseController::set_AllowPause(true);
    // The game over is the flow controller's own sequence, reached by name.
    if (GameFlowController* flow = GameFlowController::get_Instance())
        flow->SendMessage(NewString("BeginGameOver"), NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::PlayFloorExit()
{
    PauseController::set_AllowPause(false);
    SetAnimState(kTeleportOutState, false);
    Play(kTeleportSound);
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    TeleportFlash(true);
    co_yield NuvraEngine::WaitForSeconds::New(0.33f);
    if (NuvraEngine::Coroutine* closing = GetUiServices().HideDrawerAndRunClosing())
        co_yield closing;
    PauseController::set_AllowPause(true);
    if (GameFlowController::get_StageIndex() < GameFlowController::get_CurrentLevel())
        GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    SetControlsLocked(false, false);
    RemoveRequest(kFloorExitRequest);
    GetRunServices().StartCurrentFloorRoutine(false, false);
    GetRunServices().StartFloorLoadingScreen(1);
    GetUiServices().ShowFloorBanner();
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::PlayTeleportOut()
{
    SetAnimState(kTeleportOutState, false);
    Play(kTeleportSound);
    co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    TeleportFlash(true);
    co_yield NuvraEngine::WaitForSeconds::New(0.5f);
}

void PlayerCharacter::add_onFloorArrived(PlayerEvent* handler)
{
    onFloorArrived = static_cast<PlayerEvent*>(System::Delegate::Combine(onFloorArrived, handler));
}

void PlayerCharacter::remove_onFloorArrived(PlayerEvent* handler)
{
    onFloorArrived = static_cast<PlayerEvent*>(System::Delegate::Remove(onFloorArrived, handler));
}
} // namespace Game
