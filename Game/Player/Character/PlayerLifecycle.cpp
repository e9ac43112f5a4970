// The player's life cycle: wake-up, start, preparation for play, the
// per-frame order of its work and its own control lock.

#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Progression/Shots/PlayerShot.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/UI/Manager/UiServices.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <limits>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
constexpr int32_t kRightControlKey = 305;
constexpr const char* kDeveloperPanel = "Developer Panel";

PlayerFrameHooks s_NoFrameHooks;
constinit Nuvra::ServiceSlot<PlayerFrameHooks> s_FrameHooks(s_NoFrameHooks);

// The frame's steps the character's own rules answer: the aiming update of
// the current ability, the aim-first dash start and the fall death. The
// deadly countdowns and the collections' per-frame hooks run in the frame
// itself (TickCountdowns, TickUpgrades), so those two steps add nothing.
class CharacterFrameHooks final : public PlayerFrameHooks
{
public:
    void UpdateAbilityAim(PlayerCharacter* player) override
    {
        if (UpgradeSlotTable* slots = player->get_UpgradeSlots())
            slots->UpdateCastCurrent();
    }
    void UpdateDashStart(PlayerCharacter* player) override { player->ExecuteDash(); }
    void Die(PlayerCharacter* player, bool forced) override { player->Die(forced); }
};
CharacterFrameHooks s_CharacterFrameHooks;
} // namespace

PlayerFrameHooks& GetPlayerFrameHooks()
{
    return s_FrameHooks.Get();
}

PlayerFrameHooks* SetPlayerFrameHooks(PlayerFrameHooks* hooks)
{
    return s_FrameHooks.Install(hooks);
}

void PlayerCharacter::InstallFrameHooks()
{
    SetPlayerFrameHooks(&s_CharacterFrameHooks);
}

void PlayerCharacter::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    slideTime = 0.5f;
    timeFactor = 1.0f;
    currentTimeScale = 1.0f;
    targetTimeScale = 1.0f;
    controlsLocked = true;
    // Never aimed: the short facing of the cursor after a release must not
    // run at the start of the game.
    lastAimTime = -std::numeric_limits<float>::infinity();
    speedFactors = Nuvra::Vorpex::NewArray<float>(4);
    baseMaxHealth = 3;
    hitInvulnerabilityTime = 1.0f;
    maxHealth = 3;
    health = 3;
    invulnerabilityReasons = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    countdowns = Nuvra::Vorpex::New<System::Collections::Generic::List<CountdownEntry>>();
    countdownIds = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    lastCountedRoomId = -1;
    landingProbeRays = 8;
    countdownLabelRaise = 100.0f;
    onRunEnd = EmptyRunEndHandler();
    floorArrivalDelay = 1.5f;
}

void PlayerCharacter::Awake()
{
    bodyTransform = get_transform();
    // The content's max health is known from here on.
    RecomputeMaxHealth();
    RestoreFullHealth();
    defaultMaxDeltaTime = NuvraEngine::Time::get_maximumDeltaTime();
    controller = GetComponent<NuvraEngine::CharacterController>();
    if (GameFlowController::get_Instance() != nullptr)
    {
        input = InputController::get_Instance();
        TakeUpgradeSystems();
    }
}

void PlayerCharacter::TakeUpgradeSystems()
{
    // The slot table and the dash collection are the upgrade manager's; a
    // table given before (a test's own) stays.
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades))
        return;
    if (upgradeSlots == nullptr)
        upgradeSlots = upgrades->slotTable;
    if (characterTuning == nullptr)
        characterTuning = upgrades->kind2Upgrades;
}

void PlayerCharacter::Start()
{
    if (GameFlowController::get_Instance() == nullptr)
        return;
    started = true;
    // The player may wake before the flow controller does.
    if (input == nullptr)
        input = InputController::get_Instance();
    TakeUpgradeSystems();
    baseMoveSpeed = moveSpeed;
    FindBodyRenderers();
    if (animator != nullptr)
        animator->SetLayerWeight(1, 1.0f);
    PrepareForPlay();
}

void PlayerCharacter::OnEnable()
{
    if (!started)
        return;
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->TimeScale != 1.0f)
    {
        char line[96];
        std::snprintf(line, sizeof line, "The console's time scale is %g: the game runs at that speed.",
                      static_cast<double>(console->TimeScale));
        NuvraEngine::Debug::LogWarning(NewString(line));
        NuvraEngine::Time::set_timeScale(console->TimeScale);
    }
    PrepareForPlay();
}

void PlayerCharacter::OnDisable()
{
    if (!started)
        return;
    Reinitialize();
    if (NuvraEngine::Object::op_Implicit(speedEffect))
        NuvraEngine::Object::Destroy(speedEffect);
    speedEffect = nullptr;
    SetControlsLocked(true, true);
}

void PlayerCharacter::PrepareForLevel()
{
    InputController* input = InputController::get_Instance();
    AnalyticsReporter::SetGamepadFlag(NuvraEngine::Object::op_Implicit(input) && input->get_GamepadActive());
}

void PlayerCharacter::PrepareForPlay()
{
    // The shots read this player's weapon set and shot upgrades.
    PlayerShot::SetPlayer(this);
    ClearCountdowns();
    isInvulnerable = false;
    if (NuvraEngine::Object::op_Implicit(speedEffect))
        NuvraEngine::Object::Destroy(speedEffect);
    speedEffect = nullptr;
    DestroyReversalEffect();
    speedFactorCount = 0;
    speedFrozen = false;
    controlsReversed = false;
    RecomputeMoveSpeed();
    isStunned = false;
    onIcyFloor = false;
    // Earlier subscribers belong to the run before.
    onDamaged = nullptr;
    RestartTimeScale();
    if (animator != nullptr)
        animator->set_speed(1.0f);
    // The entry step runs one frame later: the player answers input from
    // the frame after the preparation on.
    m_EntryFrames = 1;
    m_FiredSincePrepared = false;
    OnPreparedForPlay();
}

void PlayerCharacter::Enter()
{
    isDashing = false;
    controlsLocked = false;
    set_ControlEnabled(true);
    if (input != nullptr)
        input->ResetControls(false);
    externallyMoved = false;
}

void PlayerCharacter::ResetTransientState()
{
    SetSlowMotion(false);
    if (input != nullptr)
        input->UnlockControls();
    isDashing = false;
    movementLocked = false;
    set_ControlEnabled(true);
    aimingDash = false;
}

void PlayerCharacter::SetControlsLocked(bool locked, bool force)
{
    if (input != nullptr && input->logStateChanges)
    {
        char line[64];
        std::snprintf(line, sizeof line, "Player controls locked: %d -> %d", controlsLocked ? 1 : 0, locked ? 1 : 0);
        NuvraEngine::Debug::Log(NewString(line));
    }
    if (controlsLocked == locked && !force)
        return;
    controlsLocked = locked;
    if (input == nullptr)
        return;
    if (locked)
        input->LockControls();
    else
        input->UnlockControls();
}

void PlayerCharacter::TickUpgrades()
{
    // Every character of the registry runs its frame, but the collections
    // are shared: only the selected character ticks them, once a frame.
    if (CurrentPlayerOrNone() != this)
        return;
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades))
        return;
    UpgradeCollection* const collections[] = {upgrades->kind3Upgrades, upgrades->kind4Upgrades, upgrades->kind2Upgrades};
    for (UpgradeCollection* collection : collections)
    {
        if (collection != nullptr)
            collection->Tick();
    }
}

void PlayerCharacter::Update()
{
    if (m_EntryFrames >= 0 && m_EntryFrames-- == 0)
        Enter();
    PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    if (GameFlowController::get_Instance() == nullptr)
    {
        MoveWithRawInput();
        return;
    }
    if (controlsLocked)
        return;
    UpdateTimeScale();
    TickUpgrades();
    SnapToGround();
    if (isDead || TickCountdowns() || hooks.AdvanceCountdowns(this))
        return;
    if (input != nullptr)
        input->ProcessInput(timeFactor);
    if (isBusy || isStunned)
        return;
    if (aimingAbility)
        hooks.UpdateAbilityAim(this);
    else if (aimingDash)
    {
        hooks.UpdateDashStart(this);
        if (isBusy)
            return;
    }
    UpdateAimAndFire();
    ApplyMoveInput();
    UpdateFacingAndAnimation();
    hooks.UpdateUpgrades(this);
    if (get_transform()->get_position().y <= kFallDeathHeight)
        hooks.Die(this, true);
    // The developer panel opens on the right Control key, only in play.
    GameState* state = GameFlowController::get_Instance()->get_CurrentState();
    if (state == nullptr || state->kind != 0)
        return;
    if (NuvraEngine::Input::GetKeyDownInt(kRightControlKey))
        GetUiServices().GetOrCreatePanel(NewString(kDeveloperPanel));
}
} // namespace Game
