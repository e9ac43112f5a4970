// The player component's side of health: it reads its fields into the
// health decisions, writes the outcome back and carries out what follows
// (death, the end of the last chance, the request collisions).

#include "Game/Player/PlayerCharacter.h"

#include "Game/Progression/AchievementManager.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Camera/CameraLens.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitDropUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/Cutscenes/FadeWidgetGroup.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"

#include "Game/World/Tuning/RunTuning.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
// What a hit on a player that takes extra damage adds without the
// modifier settings in the scene.
constexpr int32_t kExtraDamage = 1;
// The death pose.
constexpr int32_t kDeathAnimState = 7;
// The last chance's invulnerability reason.
constexpr int32_t kLastChanceReason = 6;
// More than any health: a countdown that runs out takes it all.
constexpr int32_t kCountdownDamage = -9999;
// The panel of the label that follows the player while a countdown runs.
constexpr const char* kCountdownPanel = "CountdownPanel";
// Written directly when a countdown runs out, because TickCountdowns does not reach
// UpdateCountdownLabel in that frame.
constexpr const char* kCountdownRanOutText = "0";
// The enemy shots the deflector turns.
constexpr const char* kDeflectedSources[2] = {"EnemyShot", "EnemyBeam"};
// The death screen: the fade-in widget group's panel.
constexpr const char* kDeathFadePanel = "DeathFade";
constexpr const char* kNoDeathCountdownLine = "No death: a deadly countdown ran out";

// Takes the getter as a member pointer so that one null test serves every flag; without a console
// each flag reads as false.
bool ConsoleFlag(bool (DevConsole::*flag)())
{
    DevConsole* console = DevConsole::get_Instance();
    return console != nullptr && (console->*flag)();
}

// NoDeath is read as a data member, so it cannot go through ConsoleFlag, which calls getters.
bool NoDeathSet()
{
    DevConsole* console = DevConsole::get_Instance();
    return console != nullptr && console->NoDeath;
}
} // namespace

// Copies the fields into a snapshot that the decision functions may change freely; nothing reaches
// the player until WriteHealth or another setter stores it. m_ReviveUsed is not filled here: Die
// sets it, as it depends on the active revive upgrade.
HealthState PlayerCharacter::ReadHealth()
{
    HealthState state;
    state.m_Health = health;
    state.m_MaxHealth = maxHealth;
    state.m_BaseMaxHealth = baseMaxHealth;
    state.m_ExtraMaxHealth = extraMaxHealth;
    state.m_MaxHealthBonus = maxHealthBonus;
    state.m_OneHitDeath = oneHitDeath;
    state.m_IsDead = isDead;
    state.m_IsInvulnerable = isInvulnerable;
    state.m_LastChanceActive = lastChanceActive;
    return state;
}

// Stores back just the three values below. isDead and lastChanceActive are left alone, because
// setting them goes with further steps in DieNow, BeginLastChance and EndLastChance; a decision
// that altered them in the snapshot would have no effect here.
void PlayerCharacter::WriteHealth(const HealthState& state)
{
    health = state.m_Health;
    maxHealth = state.m_MaxHealth;
    isInvulnerable = state.m_IsInvulnerable;
}

// Applies a gain (positive) or a loss (negative). The free function of the same name decides on a
// snapshot, and this method stores the result and then carries out the death or the end of the
// last chance.
void PlayerCharacter::ChangeHealth(int32_t delta)
{
    HealthState state = ReadHealth();
    const HealthChange change = Game::ChangeHealth(state, delta, ConsoleFlag(&DevConsole::get_NoHealthChanges));
    if (change.m_Ignored)
        return;
    // Must come before Die and EndLastChance: Die takes a fresh snapshot of the fields, and
    // EndLastChance tests health to see whether the player came back.
    WriteHealth(state);
    if (change.m_HealStatistic > 0)
        ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(PlayerStatistics::kHealed), change.m_HealStatistic);
    if (change.m_Die)
        Die(false);
    else if (change.m_EndLastChance)
        EndLastChance();
    RecordHealthStatistics();
}

// Returns true when the hit is to be ignored altogether. It gathers the console flags, the
// object's state and the deflector's timing for the filter decision, then carries out the
// deflection if one happened.
bool PlayerCharacter::FilterIncomingHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker)
{
    HitFilterInput input;
    input.m_Damage = damage;
    input.m_GodMode = ConsoleFlag(&DevConsole::get_GodMode);
    input.m_ActiveInHierarchy = get_gameObject()->get_activeInHierarchy();
    HitShieldUpgrade* deflector = ActiveDeflector();
    Deflector timing;
    if (deflector != nullptr)
    {
        // The filter gets a local copy of the timing through a pointer, so it needs no knowledge
        // of the upgrade class. timing is declared outside this block because the pointer must
        // stay valid until the filter has run.
        timing.m_Cooldown = deflector->cooldown;
        timing.m_LastUse = deflector->lastShield;
        input.m_Deflector = &timing;
        const std::string name = source != nullptr ? Nuvra::Vorpex::StringToUtf8(source).c_str() : "";
        input.m_DeflectedSource = name == kDeflectedSources[0] || name == kDeflectedSources[1];
        input.m_Now = NuvraEngine::Time::get_time();
    }
    const HitFilterResult result = Game::FilterIncomingHit(ReadHealth(), input);
    // Carries the last use back from the copy. Without this a deflection would leave the upgrade's
    // own time unchanged and its cooldown would not start.
    if (deflector != nullptr)
        deflector->lastShield = timing.m_LastUse;
    // ShowDeflection reads the deflector without a null test, so the filter may ask for the effect
    // only when it was given one.
    if (result.m_SpawnDeflectEffect)
        ShowDeflection(deflector, attacker);
    return result.m_Ignore;
}

HitShieldUpgrade* PlayerCharacter::ActiveDeflector()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr)
        return nullptr;
    // Content decides which of the collection's upgrades is the deflector.
    UpgradeCollection::UpgradeList* all = upgrades->kind3Upgrades->GetAllUpgrades();
    // The first active match in list order wins; a null entry or another kind of upgrade fails the
    // cast and is passed over.
    for (int32_t i = 0; i < all->GetCount(); ++i)
    {
        auto* deflector = dynamic_cast<HitShieldUpgrade*>((*all)[i]);
        if (deflector != nullptr && deflector->IsActive())
            return deflector;
    }
    return nullptr;
}

void PlayerCharacter::TellHitUpgrades(System::String* source)
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr)
        return;
    // Activity is not tested here: the upgrade is told of the hit whenever the object exists.
    if (upgrades->kind3Upgrades->upgrade21 != nullptr)
        upgrades->kind3Upgrades->upgrade21->OnPlayerHit(this, source);
}

void PlayerCharacter::ScatterHitDrops()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr ||
        !NuvraEngine::Object::op_Implicit(bodyTransform))
        return;
    // Content decides which owned upgrade scatters drops; each tests its own activity.
    UpgradeCollection::UpgradeList* owned = upgrades->kind3Upgrades->get_Owned();
    const NuvraEngine::Vector3 at = bodyTransform->get_position();
    // The list is tested in the loop condition, so a missing list simply means no pass.
    for (int32_t i = 0; owned != nullptr && i < owned->GetCount(); ++i)
    {
        if (auto* drop = dynamic_cast<HitDropUpgrade*>((*owned)[i]))
            drop->OnPlayerHit(at.x, at.y, at.z);
    }
}

namespace
{
// Turns a destroyed camera object into a plain null, so callers can use an ordinary pointer test.
GameCamera* LiveGameCamera()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = registry != nullptr ? registry->get_GameCamera() : nullptr;
    return NuvraEngine::Object::op_Implicit(camera) ? camera : nullptr;
}
} // namespace

// Places the deflector's effect on the body, turned toward the attacker if there is one and
// otherwise to a random angle.
void PlayerCharacter::ShowDeflection(HitShieldUpgrade* deflector, NuvraEngine::GameObject* attacker)
{
    if (!NuvraEngine::Object::op_Implicit(deflector->shieldEffect) || !NuvraEngine::Object::op_Implicit(bodyTransform))
        return;
    auto* effect = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
        deflector->shieldEffect, bodyTransform->get_position(), NuvraEngine::Quaternion::get_identity()));
    NuvraEngine::Transform* placed = effect->get_transform();
    if (NuvraEngine::Object::op_Implicit(attacker))
    {
        const NuvraEngine::Vector3 toward = attacker->get_transform()->get_position() - bodyTransform->get_position();
        // An attacker at the body's own position gives no direction to look in; the effect then
        // keeps the identity rotation.
        if (toward.get_sqrMagnitude() > 1e-10f)
            placed->set_rotation(NuvraEngine::Quaternion::LookRotation(toward));
    }
    else
    {
        placed->set_localRotation(NuvraEngine::Quaternion::Euler(90.0f, NuvraEngine::Random::Range(0.0f, 360.0f), 0.0f));
    }
    // Parented last: the rotations above are set while the effect has no parent, so the body's own
    // rotation does not turn them.
    placed->set_parent(bodyTransform);
}

// Runs a hit through its stages: extra damage, the filter, absorption, then the loss of health and
// what follows from it. It returns false only for a hit the filter ignored; an absorbed hit and a
// killing hit both return true.
bool PlayerCharacter::TakeHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker)
{
    // Added before the filter and AbsorbHit, so both judge the raised damage. Without tuning in
    // the scene a hit of 2 becomes 3.
    if (takesExtraDamage)
    {
        RunTuning* tuning = RunTuning::get_Instance();
        damage += NuvraEngine::Object::op_Implicit(tuning) ? tuning->extraDamage : kExtraDamage;
    }
    if (FilterIncomingHit(damage, source, attacker))
        return false;
    if (!AbsorbHit(damage, source, attacker))
    {
        if (onDamaged != nullptr)
            onDamaged->DynamicInvoke(nullptr);
        if (ScoreKeeper* score = ScoreKeeper::get_Instance())
            score->OnPlayerDamaged();
        // This call can carry out the whole death or begin the last chance before it returns. That
        // is why isDead and lastChanceActive are read after it, not before.
        ChangeHealth(-damage);
        NotifyHurtUpgrades(attacker);
        GameAudioManager::PlaySound(
            Nuvra::Vorpex::NewString(characterIndex == 1 ? PlayerSounds::kHurtAlternate : PlayerSounds::kHurt));
        // Recorded ahead of the death test, so a killing hit is counted as a hit as well as a
        // kill.
        RecordHit(damage, source);
        // A killing hit ends here: nothing of the hit's upgrades runs where
        // the player died.
        if (isDead)
        {
            RecordKill(source);
            return true;
        }
        // In the last chance the critical overlay is already up, so the damage overlay is left
        // out.
        if (!lastChanceActive)
            if (GameCamera* camera = LiveGameCamera())
                camera->ShowDamageOverlay(true);
        StartHitInvulnerability();
        ScatterHitDrops();
    }
    // Whether absorbed or not, a hit frees a grabbed player, ends reversed
    // controls and reaches the on-hit upgrade.
    if (isGrabbed)
        ReleaseGrab();
    EndReversal();
    TellHitUpgrades(source);
    return true;
}

// Collects what the death decision needs and carries out its outcome, which may be no death at
// all. The countdown of the last chance does not come through here; it calls DieNow directly.
void PlayerCharacter::Die(bool forced)
{
    HealthState state = ReadHealth();
    DeathInput input;
    input.m_Forced = forced;
    input.m_NoDeath = NoDeathSet();
    // Null unless the upgrade is active, so the pointer alone answers whether a revive is at hand;
    // whether it was used up is a separate question.
    SecondChanceUpgrade* revive = ActiveRevive();
    input.m_ReviveActive = revive != nullptr;
    state.m_ReviveUsed = revive != nullptr && revive->get_Used();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = registry != nullptr ? registry->get_CurrentRoom() : nullptr;
    // Without a room or its data the room kind keeps the default of DeathInput.
    if (NuvraEngine::Object::op_Implicit(room) && room->get_Data() != nullptr)
        input.m_RoomKind = room->get_Data()->Category;
    switch (DecideDeath(state, input))
    {
    case DeathOutcome::Nothing:
        return;
    case DeathOutcome::BeginLastChance:
        // Marked before the last chance begins, so a further call of Die sees the revive as used.
        // The pointer is not tested here: this outcome must be given only when m_ReviveActive was
        // set.
        revive->set_Used(true);
        BeginLastChance(static_cast<float>(revive->reviveTime));
        return;
    case DeathOutcome::HideLastChanceAndDieNow:
        GetUiServices().SetLastChanceLabel(nullptr);
        DieNow();
        return;
    case DeathOutcome::DieNow:
        DieNow();
        return;
    }
}

// Makes the death final, without asking the decision again. It can be reached from Die and from
// the last-chance countdown, and the isDead test lets its steps run once per life.
void PlayerCharacter::DieNow()
{
    if (isDead)
        return;
    // Set before all other steps, so a call that comes back here while they run returns at once.
    isDead = true;
    // The run is over: 0 under the stored health's key, so a snapshot
    // written before the death is discarded at the next start.
    SaveStore::SetInt(Nuvra::Vorpex::NewString(PlayerStatistics::kStoredHealthKey), 0, false);
    SaveStore::Save();
    OnDied();
    if (ScoreKeeper* score = ScoreKeeper::get_Instance())
        score->OnPlayerDied();
    // Harmless when no last chance is active. With health at or below zero it takes down the
    // overlay, request and material without granting a new moment of invulnerability.
    EndLastChance();
    SetControlsLocked(true, false);
    SetAnimState(kDeathAnimState, false);
    // The death screen's widgets fade in over the fallen player; the panel
    // goes with the others when the run's panels are cleared.
    GetUiServices().GetOrCreatePanelObject(Nuvra::Vorpex::NewString(kDeathFadePanel));
    if (FadeWidgetGroup* group = FadeWidgetGroup::instance; NuvraEngine::Object::op_Implicit(group))
        group->Play();
    // The death takes the run to its results.
    if (AchievementManager* ranks = AchievementManager::get_Instance())
        ranks->StartRunEnd(this, true);
}

// Adds a countdown under an id and opens the label if none is up. Whether the countdown is
// accepted is decided by the free function of the same name.
void PlayerCharacter::StartCountdown(int32_t id, float seconds)
{
    // The last chance refuses new countdowns.
    if (lastChanceActive)
        return;
    if (id == 0)
        ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(PlayerStatistics::kMarkedCountdowns), 1);
    // Gives the decision functions access to the player's two lists. Nothing is copied back
    // afterwards, so their changes must land in the lists themselves.
    Countdowns lists{countdowns, countdownIds};
    if (!Game::StartCountdown(lists, id, seconds, false))
        return;
    if (!NuvraEngine::Object::op_Implicit(countdownLabel))
        countdownLabel = GetUiServices().OpenPanelLabel(Nuvra::Vorpex::NewString(kCountdownPanel));
    // Shown at once instead of waiting for the next tick. Rounding up makes 4.2 seconds read as 5.
    WriteCountdownText(NuvraEngine::Mathf::CeilToInt(seconds));
}

void PlayerCharacter::CancelCountdown(int32_t id)
{
    Countdowns lists{countdowns, countdownIds};
    if (Game::CancelCountdown(lists, id))
        CloseCountdownPanel(1);
}

// Advances the countdowns by one frame and returns true in the frame in which one runs out;
// otherwise it refreshes the label.
bool PlayerCharacter::TickCountdowns()
{
    Countdowns lists{countdowns, countdownIds};
    // Engine-scaled time: a countdown runs with the world, not the player.
    if (!Game::TickCountdowns(lists, NuvraEngine::Time::get_deltaTime()).m_RanOut)
    {
        UpdateCountdownLabel();
        return false;
    }
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("A deadly countdown ran out."));
    // The console flag changes the message but does not skip the loss of health below; the flag
    // does its work in Die, which hands it to the death decision.
    if (NoDeathSet())
    {
        ScreenLogList* screenLog = ScreenLogList::get_Instance();
        if (NuvraEngine::Object::op_Implicit(screenLog))
            screenLog->AddEntry(Nuvra::Vorpex::NewString(kNoDeathCountdownLine));
    }
    else if (NuvraEngine::Object::op_Implicit(countdownLabel))
    {
        GetUiServices().SetLabelText(countdownLabel, Nuvra::Vorpex::NewString(kCountdownRanOutText));
    }
    // Other code may have closed the panel while the countdown ran: the
    // label is tested before each write, the countdown still kills.
    if (NuvraEngine::Object::op_Implicit(countdownLabel))
        GetUiServices().SetLabelColour(countdownLabel, NuvraEngine::Color::get_red());
    // Goes straight to the health change, past the filter and AbsorbHit of TakeHit, so neither a
    // deflector nor absorption can stop it.
    ChangeHealth(kCountdownDamage);
    // Drops the entry that ran out along with the rest. If the loss began a last chance,
    // BeginLastChance has already cleared everything and this finds nothing left.
    ClearCountdowns();
    return true;
}

// Brings the label in line with the countdowns: closes it when there is nothing to show, reopens
// it if it is gone, then sets colour, text and place.
void PlayerCharacter::UpdateCountdownLabel()
{
    const Countdowns lists{countdowns, countdownIds};
    const CountdownLabel shown = DescribeCountdownLabel(lists);
    if (!shown.m_Shown)
    {
        if (NuvraEngine::Object::op_Implicit(countdownLabel))
            CloseCountdownPanel(1);
        return;
    }
    if (!NuvraEngine::Object::op_Implicit(countdownLabel))
        countdownLabel = GetUiServices().OpenPanelLabel(Nuvra::Vorpex::NewString(kCountdownPanel));
    // Opening may yield no label; the countdown goes on without one and the next frame tries
    // again.
    if (!NuvraEngine::Object::op_Implicit(countdownLabel))
        return;
    GetUiServices().SetLabelColour(countdownLabel, shown.m_Colour == LabelColour::Red ? NuvraEngine::Color::get_red()
                                                                                      : NuvraEngine::Color::get_white());
    WriteCountdownText(shown.m_Phase);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* rig = registry != nullptr ? registry->get_GameCamera() : nullptr;
    // Colour and text are already written by now, so without a camera or a body the label is still
    // up to date and merely stays where it was.
    if (rig == nullptr || !NuvraEngine::Object::op_Implicit(rig->get_Camera()) ||
        !NuvraEngine::Object::op_Implicit(bodyTransform))
        return;
    const NuvraEngine::Vector3 screen =
        CameraLens::WorldToScreenPoint(rig->get_Camera()->get_gameObject(), bodyTransform->get_position());
    // Converts pixels to label units. At a scale of 1.5 the screen point (960, 540) becomes (640,
    // 360), and the raise is added after the division, so it is in label units too.
    const float perUnit = ScreenTimeUtil::GetScreenScale();
    if (perUnit <= 0.0f)
        return;
    GetUiServices().PlaceLabel(countdownLabel, NuvraEngine::Vector3(screen.x / perUnit,
                                                                    screen.y / perUnit + countdownLabelRaise,
                                                                    screen.z));
}

void PlayerCharacter::WriteCountdownText(int32_t value)
{
    if (!NuvraEngine::Object::op_Implicit(countdownLabel))
        return;
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    GetUiServices().SetLabelText(countdownLabel, Nuvra::Vorpex::NewString(text));
}

void PlayerCharacter::CloseCountdownPanel(int32_t mode)
{
    GetUiServices().DestroyPanel(Nuvra::Vorpex::NewString(kCountdownPanel), mode);
    // The label goes with its panel. Clearing the pointer here makes the next countdown open a new
    // panel.
    countdownLabel = nullptr;
}

void PlayerCharacter::ClearCountdowns()
{
    // Both lists are cleared together, since they are always handed over as a pair and an entry in
    // one belongs to an entry in the other.
    countdowns->Clear();
    countdownIds->Clear();
    if (NuvraEngine::Object::op_Implicit(countdownLabel))
        CloseCountdownPanel(0);
}

// Returns null for an inactive revive as well as a missing one. A used revive is still returned,
// and Die checks that itself.
SecondChanceUpgrade* PlayerCharacter::ActiveRevive()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr)
        return nullptr;
    SecondChanceUpgrade* revive = upgrades->kind3Upgrades->secondChanceUpgrade;
    return revive != nullptr && revive->IsActive() ? revive : nullptr;
}

void PlayerCharacter::BeginLastChance(float seconds)
{
    // Running countdowns are dropped first, and the flag set next makes StartCountdown refuse new
    // ones, so no deadly countdown runs beside the last chance.
    ClearCountdowns();
    lastChanceActive = true;
    if (GameCamera* camera = LiveGameCamera())
        camera->ShowCriticalOverlay(true);
    PushActionRequest(kLastChanceReason);
    if (NuvraEngine::Object::op_Implicit(lastChanceMaterial))
        PushPriorityMaterial(lastChanceMaterial, 0.0f);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(PlayerSounds::kLastChanceStart));
    // The routine loops only while health is at or below zero. ChangeHealth has stored the lost
    // health before it calls Die, so the loop sees the right value.
    StartLastChanceCountdown(seconds);
}

// Undoes what BeginLastChance set up. Several paths call it for the same ending, so the flag test
// makes the repeated calls do nothing.
void PlayerCharacter::EndLastChance()
{
    if (!lastChanceActive)
        return;
    lastChanceActive = false;
    if (GameCamera* camera = LiveGameCamera())
        camera->ShowCriticalOverlay(false);
    RemoveRequest(kLastChanceReason);
    if (NuvraEngine::Object::op_Implicit(lastChanceMaterial))
        RemovePriorityMaterial(lastChanceMaterial);
    // Back from the last chance the player gets the moment after a hit.
    if (health > 0)
        StartHitInvulnerability();
    GetUiServices().SetLastChanceLabel(nullptr);
}

// Adds a reason for invulnerability. The snapshot is not written back: isInvulnerable changes
// through SetRequestCollisions, which keeps the flag and the layer collisions in step.
void PlayerCharacter::PushActionRequest(int32_t reason)
{
    HealthState state = ReadHealth();
    if (PushReason(state, invulnerabilityReasons, reason))
        SetRequestCollisions(true);
}

// Takes one reason away. The decision tells whether that also ends the invulnerability, so a
// caller must not assume the player is vulnerable afterwards.
void PlayerCharacter::RemoveRequest(int32_t reason)
{
    HealthState state = ReadHealth();
    const ReasonRemoval removal = RemoveReason(state, invulnerabilityReasons, reason);
    if (removal.m_CollisionsOff)
        SetRequestCollisions(false);
    // Even while other reasons remain.
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (removal.m_UnchargeSlam && NuvraEngine::Object::op_Implicit(upgrades) && upgrades->kind2Upgrades != nullptr &&
        upgrades->kind2Upgrades->slamCharge != nullptr)
        upgrades->kind2Upgrades->slamCharge->SetCharged(false);
}

void PlayerCharacter::PushRequestFor(int32_t reason, float seconds)
{
    PushActionRequest(reason);
    // The push above holds at once and only the removal waits. If the player's coroutines are
    // stopped before then, the reason stays until something else removes it.
    StartCoroutine(RemoveRequestAfter(reason, seconds));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RemoveRequestAfter(int32_t reason, float seconds)
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
    RemoveRequest(reason);
}

void PlayerCharacter::StartHitInvulnerability()
{
    // A moment after each hit in which the next cannot land; the flash
    // shows the last-chance material unless an upgrade gives its own.
    HitFlash(nullptr, hitInvulnerabilityTime);
}

void PlayerCharacter::SetRequestCollisions(bool on)
{
    isInvulnerable = on;
    // While a request holds, the player passes through damage sources.
    NuvraEngine::Physics::IgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer4(), on);
}

// Recalculates the maximum from the fields and the current bonuses and returns the change, so a
// caller can react to the difference.
int32_t PlayerCharacter::RecomputeMaxHealth()
{
    HealthState state = ReadHealth();
    // The level tracks' health rewards count like the boosters.
    const int32_t change = Game::RecomputeMaxHealth(state, GetHealthBoosterBonus() + trackHealthBonus);
    WriteHealth(state);
    return change;
}

void PlayerCharacter::RestoreFullHealth()
{
    // Fills up to the stored maximum, so RecomputeMaxHealth must run first when bonuses have
    // changed.
    health = maxHealth;
    // Reset by hand, because WriteHealth does not touch this flag. DieNow would otherwise return
    // early at the next death.
    isDead = false;
    RecordHealthStatistics();
}

// Sums the active boosters: two active ones with 1 and 2 give 3, and an inactive one adds nothing.
int32_t PlayerCharacter::GetHealthBoosterBonus()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr)
        return 0;
    // Content decides which of the collection's upgrades are boosters.
    int32_t bonus = 0;
    UpgradeCollection::UpgradeList* all = upgrades->kind3Upgrades->GetAllUpgrades();
    for (int32_t i = 0; i < all->GetCount(); ++i)
    {
        auto* booster = dynamic_cast<HealthUpgrade*>((*all)[i]);
        if (booster != nullptr && booster->IsActive())
            bonus += booster->maxHealthBonus;
    }
    return bonus;
}

void PlayerCharacter::ApplyStartingHealth()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (NuvraEngine::Object::op_Implicit(upgrades))
    {
        // The casts give the three pointers one common type, which the braced list needs; a
        // missing collection is skipped in the loop.
        for (UpgradeCollection* collection :
             {static_cast<UpgradeCollection*>(upgrades->kind4Upgrades),
              static_cast<UpgradeCollection*>(upgrades->kind2Upgrades),
              static_cast<UpgradeCollection*>(upgrades->kind3Upgrades)})
        {
            if (collection != nullptr)
                collection->ApplyStartingUpgrades(this);
        }
    }
    // The order matters: starting upgrades come first because they may raise the maximum, then the
    // maximum is worked out, then health is filled up to it.
    RecomputeMaxHealth();
    RestoreFullHealth();
    healthInitialised = true;
}

void PlayerCharacter::CheckLowHealthTrigger()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(upgrades) || upgrades->kind3Upgrades == nullptr)
        return;
    UpgradeCollection::UpgradeList* all = upgrades->kind3Upgrades->GetAllUpgrades();
    for (int32_t i = 0; i < all->GetCount(); ++i)
    {
        auto* guard = dynamic_cast<LowHealthHealUpgrade*>((*all)[i]);
        // Each matching upgrade gets the health as it stands now, whether active or not, so a call
        // made before a health change passes on the old value.
        if (guard != nullptr)
            guard->Arm(health);
    }
}
} // namespace Game
