/*
 * Drives the game's flow from one persistent component: it switches flow states, keeps difficulty
 * and unlock data, and turns per-frame polling into change events. Awake claims the single
 * instance, OnEnable applies the launch record, Start subscribes the first handlers and launches
 * the start-up coroutine. Update then runs the current state and compares screen size, language
 * and focus with the values kept from the frame before. In launch mode 2 the launch record answers
 * the first-run questions that a saved statistic answers in other modes. Events are managed
 * delegates, and the static handlers behind them are looked up by registered name.
 */
#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/EngineSeams/AttributionPort.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Combat/Localization.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/AmbientLightSettings.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/ReloadState.h"
#include "Game/World/TrackLevelManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/World/Util/CoroutineHost.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Used by the constructor as the brightness for a profile that has none stored.
constexpr float kDefaultBrightness = 0.5f;
// The difficulty whose choice needs a per-character unlock.
constexpr int32_t kLockedDifficulty = 2;
// The launch modes: normal, after the title reloaded the menu, configured.
constexpr int32_t kTitleLaunch = 0;
constexpr int32_t kReloadedLaunch = 1;
// The mode in which the LaunchConfig record is consulted for difficulty, gates and ranks.
constexpr int32_t kConfiguredLaunch = 2;
// Exclusive upper bound for GetLaunchConfigValue: indexes 0 to 3 can give a value.
constexpr int32_t kLaunchConfigValues = 4;

// The cached handlers, made once; static storage, where the collector
// sees them.
FlowEvent* s_EmptyHandler = nullptr;
FocusEvent* s_EmptyFocusHandler = nullptr;
FlowEvent* s_BannerHandler = nullptr;

// A delegate over a static managed method of `owner`.
template <class Event>
Event* StaticHandler(Nuvra::Vorpex::ScriptingClass* owner, const char* method, int32_t arguments)
{
    // The target is null because the method is static. The lookup goes by name and argument count,
    // so both must match the owner's class registration and the signature of the Event type.
    return static_cast<Event*>(Nuvra::Vorpex::NewDelegate(
        Event::VorpexClass(), nullptr, owner->FindMethod(method, arguments, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

FlowEvent* EmptyHandler()
{
    // Made on first use rather than at static initialisation, as the lookup needs the registered
    // class. Later controllers share the same delegate.
    if (s_EmptyHandler == nullptr)
        s_EmptyHandler = StaticHandler<FlowEvent>(GameFlowController::VorpexClass(), "NoSubscriber", 0);
    return s_EmptyHandler;
}

FocusEvent* EmptyFocusHandler()
{
    if (s_EmptyFocusHandler == nullptr)
        s_EmptyFocusHandler = StaticHandler<FocusEvent>(GameFlowController::VorpexClass(), "NoFocusSubscriber", 1);
    return s_EmptyFocusHandler;
}

// Combine builds a new delegate and leaves its inputs alone, so the result must be assigned back
// to the event. A handler combined while the event is being raised first runs at the next raise.
// Combining the same handler twice makes it run twice. A null event is accepted and yields just
// the handler.
template <class Event>
Event* Combined(Event* event, Event* handler)
{
    return static_cast<Event*>(System::Delegate::Combine(event, handler));
}

// Takes out one matching entry, the last, so a handler added twice needs two removals. One that is
// not in the list changes nothing. The result is null once the list is empty, which Raise allows
// for.
template <class Event>
Event* Removed(Event* event, Event* handler)
{
    return static_cast<Event*>(System::Delegate::Remove(event, handler));
}

NuvraEngine::Vector2 ScreenSize()
{
    return NuvraEngine::Vector2(static_cast<float>(NuvraEngine::Screen::get_width()),
                                static_cast<float>(NuvraEngine::Screen::get_height()));
}

// A missing record is a set-up fault: the null-reference error, logged.
template <class T>
T* Require(T* record, const char* message)
{
    if (record == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), message);
    return record;
}

// For the gates that cannot answer without a record. ApplyLaunchConfig, GetPresetRank and
// GetLaunchConfigValue accept a missing record instead and fall back to doing nothing or returning
// 0.
LaunchConfig* RequireConfig(LaunchConfig* config)
{
    return Require(config, "The flow controller has no launch configuration.");
}

bool DebugToggle(const char* key)
{
    // With progress saving off the store is not asked at all and the toggle reads false.
    // ApplyLaunchConfig switches saving off, so stored toggles have no effect in a configured
    // launch as long as it stays off.
    if (!NuvraEngine::Obj<DevConsole>(DevConsole::get_Instance())->SaveProgress)
        return false;
    return SaveStore::GetBool(NewString(key), false, false);
}

// Waits a frame, asks the achievement service to sign the player in, waits
// until it did, then keeps the completion banners on (now and whenever an
// achievement is reported).
Nuvra::Vorpex::ManagedEnumerator SignInToGameCenter()
{
    co_yield nullptr;
    GetGameCenterPort().AuthenticateLocalPlayer();
    // Polls once a frame with no time limit. The banner set-up below is reached only after a
    // successful sign-in; a player who never signs in leaves the coroutine waiting here.
    while (!GetGameCenterPort().IsAuthenticated())
        co_yield nullptr;
    if (s_BannerHandler == nullptr)
        s_BannerHandler = StaticHandler<FlowEvent>(GameFlowController::VorpexClass(), "ShowAchievementBanners", 0);
    // Subscribed before the direct call below, so reports from now on switch the banners on again,
    // while the call covers the present moment.
    GetGameCenterPort().AddAchievementReported(s_BannerHandler);
    GameFlowController::ShowAchievementBanners();
}
} // namespace

void Raise(System::Delegate* event)
{
    if (event == nullptr)
        return;
    // C++ has no zero-length arrays, so one unused null slot stands in for the empty argument list
    // of a handler without parameters.
    void* arguments[1] = {nullptr};
    event->DynamicInvoke(arguments);
}

void Raise(System::Delegate* event, bool value)
{
    if (event == nullptr)
        return;
    // The invocation takes a value argument by its address. The call finishes before this function
    // returns, so the address of the local parameter stays valid throughout.
    void* arguments[1] = {&value};
    event->DynamicInvoke(arguments);
}

void GameFlowController::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // The events start with a handler that does nothing, which stays in the list when real
    // subscribers leave. PauseStateChanged is not given one and stays null until its first
    // subscriber.
    MenuReturned = EmptyHandler();
    ScreenSizeChanged = EmptyHandler();
    LanguageChanged = EmptyHandler();
    FocusChanged = EmptyFocusHandler();
    AudioFocusChanged = EmptyFocusHandler();
    // Both tables start empty. Until entries are written, IsCharacterUnlocked answers 0, while
    // IsDifficultyUnlocked raises for a specific index and answers false for -1.
    difficultyUnlocks = New<UnlockTable>();
    characterUnlocks = New<UnlockTable>();
    defaultBrightness = kDefaultBrightness;
    // Both flags start equal, so the first Update reports a focus change only if focus was lost
    // before it ran.
    lastFocus = true;
    hasFocus = true;
}

void GameFlowController::Awake()
{
    // A controller that fails to claim the instance stops here, so attribution and sign-in are not
    // started by it.
    if (!ClaimPersistentInstance(Instance, this))
        return;
    // A copy taken once: changing introDisabled after this point no longer affects
    // ShouldPlayIntro.
    introEnabled = !introDisabled;
    const bool handheld = NuvraEngine::Application::get_isMobilePlatform();
    if (handheld)
        InitAttribution();
    GameUtil::InitLayers();
    if (handheld)
        StartCoroutine(SignInToGameCenter());
}

void GameFlowController::InitAttribution()
{
    AttributionPort& attribution = GetAttributionPort();
    attribution.Configure(attributionDeveloperKey, attributionAppId);
    attribution.ReportLaunch();
}

void GameFlowController::ShowAchievementBanners()
{
    GetGameCenterPort().ShowCompletionBanners(true);
}

void GameFlowController::ApplyLaunchConfig()
{
    // Reached from OnEnable, so enabling the component again writes the record's values over
    // whatever was set in the meantime.
    if (launchMode != kConfiguredLaunch || launchConfig == nullptr)
        return;
    // Written straight to the field, not through SetDifficulty: no unlock test is made and the
    // data tables are not reloaded here.
    difficulty = launchConfig->difficulty;
    DevConsole* console = NuvraEngine::Obj<DevConsole>(DevConsole::get_Instance()).operator->();
    // Besides stopping progress from being saved, this makes DebugToggle answer false and
    // ApplyStoredSettings stop before it copies the debug option.
    console->SaveProgress = false;
    console->DisableAchievements = true;
    console->DisableUnlockChecks = true;
}

void GameFlowController::Start()
{
    add_AudioFocusChanged(StaticHandler<FocusEvent>(GameAudioManager::VorpexClass(), "HandleAudioFocus", 1));
    // Taking the language and size now gives Update a baseline, so its first comparison does not
    // report the starting values as changes.
    lastLanguage = Localization::GetLanguage();
    lastScreenSize = ScreenSize();
    // The method is implemented by ScreenTimeUtil but registered on this class under this name,
    // hence the owner passed here.
    add_ScreenSizeChanged(StaticHandler<FlowEvent>(GameFlowController::VorpexClass(), "RefreshScreenMetrics", 0));
    add_ScreenSizeChanged(
        StaticHandler<FlowEvent>(TargetIndicatorManager::VorpexClass(), "HandleScreenSizeChanged", 0));
    // Raised by hand after both subscriptions, because Update raises it only on a difference.
    // Handlers run in the order they were added: the screen metrics are refreshed before the
    // target indicators react.
    Raise(ScreenSizeChanged);
    // Normal speed is restored before the start-up coroutine begins, whatever scale was in force.
    NuvraEngine::Time::set_timeScale(1.0f);
    achievementManagerRef = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_AchievementManager();
    // On a host of its own: stopping the controller's coroutines (quitting)
    // leaves the start-up running.
    CoroutineHost::RunDetached(StartupRoutine());
}

void GameFlowController::Update()
{
    // The state runs first, so a switch or a language change it makes is already in place for the
    // checks below. No state exists until the first SetState.
    if (currentState != nullptr)
        currentState->OnUpdate();
    const NuvraEngine::Vector2 size = ScreenSize();
    // Exact float comparison is sound here: pixel counts are whole numbers, and a float holds
    // those exactly up to 16777216.
    if (size.x != lastScreenSize.x || size.y != lastScreenSize.y)
    {
        // Stored before the handlers run, so one change raises one event even if a handler throws.
        // Going from 1920x1080 to 1280x720 raises once, and the next frame finds equal sizes.
        lastScreenSize = size;
        Raise(ScreenSizeChanged);
    }
    System::String* language = Localization::GetLanguage();
    // Compared through TextEquals rather than by pointer, since the getter may hand back a
    // different string object for the same language.
    if (!TextEquals(language, lastLanguage))
    {
        lastLanguage = language;
        Raise(LanguageChanged);
    }
    // Compared frame to frame: a loss and a gain inside one frame leave
    // hasFocus as it was and raise nothing.
    const bool previous = lastFocus;
    // Example: focus is lost, so previous is true and lastFocus becomes false; both events are
    // raised with false. In the next frame both are false and nothing is raised.
    lastFocus = hasFocus;
    if (previous != lastFocus)
    {
        Raise(FocusChanged, hasFocus);
        Raise(AudioFocusChanged, hasFocus);
    }
}

// The new state must not be null: its name is read for the log before it is entered. During OnExit
// currentState still names the old state, and during OnEnter it already names the new one.
void GameFlowController::SetState(GameState* next)
{
    if (currentState != nullptr)
        currentState->OnExit();
    currentState = next;
    // One line per switch, so a run's way through the flow reads in the log.
    NuvraEngine::Debug::Log(NewString(("Flow state: " + std::string(Nuvra::Vorpex::StringToUtf8(next->stateName).c_str()) +
                                       " (kind " + std::to_string(next->kind) + ")")
                                          .c_str()));
    // Comes after the log line, so a switch made inside OnEnter is logged after the one that led
    // to it.
    next->OnEnter();
}

void GameFlowController::GoToMenu(int32_t reloadFlag)
{
    AchievementManager::ApplyPlayerState(false);
    // The title takes no notice of reloadFlag; only the two menu modes below pass it on.
    if (launchMode == kTitleLaunch)
        SetState(New<TitleState>());
    else if (launchMode == kReloadedLaunch || launchMode == kConfiguredLaunch)
        SetState(ReloadState::New(reloadFlag != 0));
}

float GameFlowController::StoredLevel(const char* key, float fallback)
{
    // The preferences are a file: a level outside 0..1 is held at its end,
    // and one that is no number at all counts as never stored.
    // The options panel keeps the levels in the player preferences.
    const float stored = SaveStore::GetFloat(NewString(key), fallback, true);
    // This has to come before the clamp: comparisons with NaN are false, so clamp would pass it
    // through. Infinities need no such test and end at 0 or 1. With the clamp, 1.7 becomes 1 and
    // -0.2 becomes 0, while the fallback for NaN is returned as it is.
    if (std::isnan(stored))
        return fallback;
    return std::clamp(stored, 0.0f, 1.0f);
}

void GameFlowController::ApplyStoredSettings()
{
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    // The audio manager supplies the fallback for its own levels, so a profile with nothing stored
    // gets its defaults.
    GameAudioManager::set_MusicVolume(
        StoredLevel(FlowNames::kMusicVolumeKey, GameAudioManager::get_DefaultMusicVolume()));
    GameAudioManager::set_EffectsVolume(
        StoredLevel(FlowNames::kEffectsVolumeKey, GameAudioManager::get_DefaultEffectsVolume()));
    AmbientLightSettings::SetBrightness(StoredLevel(FlowNames::kBrightnessKey, defaultBrightness));
    // The mute flags live in the player preferences themselves.
    GameAudioManager::set_MusicMuted(SaveStore::GetInt(NewString(FlowNames::kMusicMutedKey), 0, true) == 1);
    // Only a stored 1 mutes. A missing flag reads as 0, and other numbers also count as not muted.
    GameAudioManager::set_EffectsMuted(SaveStore::GetInt(NewString(FlowNames::kEffectsMutedKey), 0, true) == 1);
    if (!NuvraEngine::Obj<DevConsole>(DevConsole::get_Instance())->SaveProgress)
        return;
    const bool option = SaveStore::GetBool(NewString(FlowNames::kDebugOptionKey), false, false);
    // The start-up applies the settings before any run: a player not yet
    // spawned, or one without upgrade tables, has no copies to keep.
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!NuvraEngine::Obj<PlayerCharacter>(player))
        return;
    // The tables are tested separately, so a player with only one of them still gets the option
    // there.
    if (UpgradeSlotTable* slots = player->get_UpgradeSlots())
        slots->debugOption = option;
    if (UpgradeCollection* tuning = player->GetCharacterTuning())
        tuning->debugOption = option;
}

void GameFlowController::RefreshProgressManagers()
{
    if (gameMode != 0)
        return;
    TrackLevelManager::RefreshLevels();
    ProgressTracker::RefreshRunState();
    // The manager is fetched afresh from the registry here instead of through
    // achievementManagerRef, so this does not depend on Start having run.
    NuvraEngine::Obj<AchievementManager>(
        NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_AchievementManager())
        ->RefreshState();
}

int32_t GameFlowController::get_Difficulty()
{
    if (gameMode != 0)
        return 0;
    // The read changes the field: after set_Difficulty(0) the next read in game mode 0 returns 1
    // and leaves 1 stored.
    if (difficulty == 0)
        difficulty = 1;
    return difficulty;
}

void GameFlowController::SetDifficulty(int32_t newDifficulty, int32_t characterIndex)
{
    // With everything unlocked the lock test is skipped and reporting is suppressed, even when the
    // difficulty turns out to be unchanged. Otherwise a locked difficulty 2 is refused silently.
    // That test raises if the character has no entry.
    if (unlockAllDifficulties)
        AnalyticsReporter::SuppressReporting();
    else if (newDifficulty == kLockedDifficulty && !IsDifficultyUnlocked(characterIndex))
        return;
    // Compared through the getter, so asking for 1 while 0 is stored in game mode 0 settles the
    // field at 1 and reloads nothing. Outside game mode 0 the getter gives 0, so asking for 1
    // always goes on to reload.
    if (newDifficulty == get_Difficulty())
        return;
    // Stored before the reload, so code that asks for the difficulty while tables load sees the
    // new value.
    difficulty = newDifficulty;
    DataTableLoader::ReloadTables();
}

int32_t GameFlowController::GetDifficultyTier()
{
    if (gameMode != 0)
        return 1;
    // Called for its side effect: a stored 0 becomes 1. The tier itself depends on the game mode
    // alone.
    get_Difficulty();
    return 2;
}

void GameFlowController::InitDifficultyUnlocks()
{
    for (int32_t index = 0; index < CharacterKindUtil::GetLastIndex(); ++index)
        UnlockDifficultyEntry(index);
}

void GameFlowController::UnlockDifficultyEntry(int32_t characterIndex)
{
    difficultyUnlocks->Set(characterIndex, 1);
}

void GameFlowController::SetCharacterFlags(int32_t forDifficulty, int32_t characterIndex)
{
    // The table covers difficulty 2 only, so requests for other difficulties are ignored.
    if (forDifficulty != kLockedDifficulty)
        return;
    // -1 writes an entry for every index below GetLastIndex(); another index writes just its own.
    if (characterIndex == -1)
        InitDifficultyUnlocks();
    else
        UnlockDifficultyEntry(characterIndex);
}

void GameFlowController::SetDifficultyUnlocked(int32_t forDifficulty, int32_t characterIndex, int32_t value)
{
    // Unlike SetCharacterFlags, this takes the value to store, so 0 locks an entry again. It gives
    // -1 no special meaning: it would become a key of its own.
    if (forDifficulty == kLockedDifficulty)
        difficultyUnlocks->Set(characterIndex, value);
}

bool GameFlowController::IsDifficultyUnlocked(int32_t characterIndex)
{
    if (characterIndex == -1)
    {
        // Walks positions, not character indexes, so gaps in the keys do no harm. With entries 0
        // -> 0 and 3 -> 1, position 1 gives true; an empty table gives false.
        for (int32_t position = 0; position < difficultyUnlocks->get_Count(); ++position)
        {
            if (difficultyUnlocks->GetValueAt(position) != 0)
                return true;
        }
        return false;
    }
    return difficultyUnlocks->Get(characterIndex) != 0;
}

void GameFlowController::SetCharacterUnlocked(int32_t characterIndex, int32_t value)
{
    // An index other than -1 sets one entry; -1 gives the same value to every index below
    // GetLastIndex(), so 0 locks them together.
    if (characterIndex != -1)
    {
        characterUnlocks->Set(characterIndex, value);
        return;
    }
    for (int32_t index = 0; index < CharacterKindUtil::GetLastIndex(); ++index)
        characterUnlocks->Set(index, value);
}

int32_t GameFlowController::IsCharacterUnlocked(int32_t characterIndex)
{
    // Returns the stored number, not just 0 or 1. A missing entry counts as locked instead of
    // raising, unlike in the difficulty table.
    return characterUnlocks->GetValueOrDefault(characterIndex, 0);
}

bool GameFlowController::CheckFirstRunGate()
{
    // A configured launch needs its record here and takes its flag as the whole answer, without
    // looking at the statistic or the game mode.
    if (launchMode == kConfiguredLaunch)
        return RequireConfig(launchConfig)->firstRunGate;
    // False is possible only in game mode 0 with a positive statistic. That answer also settles
    // the difficulty: statistic 3 with difficulty 0 returns false and leaves difficulty 1.
    if (ProgressTracker::GetStatValue(NewString(FlowNames::kFirstRunStatistic), 0, -1) <= 0 || gameMode != 0)
        return true;
    if (difficulty == 0)
        difficulty = 1;
    return false;
}

bool GameFlowController::IsIntroRun()
{
    // Tested first, so the forced flag wins over the record and works even in a configured launch
    // that has none.
    if (forceIntroRun)
        return true;
    if (launchMode == kConfiguredLaunch)
        return RequireConfig(launchConfig)->introRun;
    if (ProgressTracker::GetStatValue(NewString(FlowNames::kFirstRunStatistic), 0, -1) > 0)
        return false;
    // Reached only with a statistic of 0 or less; the selected character then decides.
    return NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_SelectedCharacter() == 0;
}

bool GameFlowController::ShouldPlayIntro()
{
    return introEnabled && !IsDebugToggleB() && launchMode != kConfiguredLaunch;
}

bool GameFlowController::IsInRunState()
{
    // Static and tolerant of timing: before a controller has claimed the instance, or before its
    // first state, the answer is false.
    GameState* state = Instance != nullptr ? Instance->currentState : nullptr;
    return state != nullptr && state->kind == 0;
}

bool GameFlowController::IsDebugToggleA()
{
    return DebugToggle(FlowNames::kDebugToggleAKey);
}

bool GameFlowController::IsDebugToggleB()
{
    return DebugToggle(FlowNames::kDebugToggleBKey);
}

int32_t GameFlowController::GetLaunchConfigValue(int32_t index)
{
    // The array has its own length test on top of the fixed limit: with two values, index 3 gives
    // 0, and with six, index 5 gives 0 as well. The null tests must come before GetLength. The
    // launch mode is not looked at, unlike in GetPresetRank.
    if (index < 0 || index >= kLaunchConfigValues || launchConfig == nullptr || launchConfig->configValues == nullptr ||
        index >= launchConfig->configValues->GetLength())
        return 0;
    return (*launchConfig->configValues)[index];
}

int32_t GameFlowController::GetPresetRank(int32_t character)
{
    if (launchMode != kConfiguredLaunch || launchConfig == nullptr)
        return 0;
    switch (character)
    {
    case 0:
        return launchConfig->valueA;
    case 1:
        return launchConfig->valueB;
    case 2:
        return launchConfig->valueC;
    case 3:
        return launchConfig->valueD;
    default:
        return 0;
    }
}

void GameFlowController::add_ScreenSizeChanged(FlowEvent* handler) { ScreenSizeChanged = Combined(ScreenSizeChanged, handler); }
// The handler must equal the added one, meaning the same method on the same target; a newly made
// but equal delegate works too.
void GameFlowController::remove_ScreenSizeChanged(FlowEvent* handler) { ScreenSizeChanged = Removed(ScreenSizeChanged, handler); }
void GameFlowController::add_LanguageChanged(FlowEvent* handler) { LanguageChanged = Combined(LanguageChanged, handler); }
void GameFlowController::remove_LanguageChanged(FlowEvent* handler) { LanguageChanged = Removed(LanguageChanged, handler); }
void GameFlowController::add_FocusChanged(FocusEvent* handler) { FocusChanged = Combined(FocusChanged, handler); }
void GameFlowController::remove_FocusChanged(FocusEvent* handler) { FocusChanged = Removed(FocusChanged, handler); }
void GameFlowController::add_AudioFocusChanged(FocusEvent* handler) { AudioFocusChanged = Combined(AudioFocusChanged, handler); }
void GameFlowController::remove_AudioFocusChanged(FocusEvent* handler) { AudioFocusChanged = Removed(AudioFocusChanged, handler); }
// The event may still be null here, in which case the first handler becomes the whole event.
void GameFlowController::add_PauseStateChanged(FocusEvent* handler) { PauseStateChanged = Combined(PauseStateChanged, handler); }
// Removing the last handler makes this event null again, as no empty handler sits beneath it.
void GameFlowController::remove_PauseStateChanged(FocusEvent* handler) { PauseStateChanged = Removed(PauseStateChanged, handler); }
} // namespace Game

// These blocks describe the classes to the scripting runtime. The names given as strings in the
// controller's block must stay equal to the literals passed to StaticHandler above, or the lookup
// no longer finds the method. Fields marked not serialized hold values made at run time, while the
// controller's other listed fields can carry stored settings, such as launchMode and launchConfig.
VORPEX_BEGIN_CLASS(Game::FlowEvent, "Game", "FlowEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::FocusEvent, "Game", "FocusEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LaunchConfig, "Game", "LaunchConfig", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(difficulty, kFieldPublic)
    VORPEX_FIELD(valueA, kFieldPublic)
    VORPEX_FIELD(valueB, kFieldPublic)
    VORPEX_FIELD(valueC, kFieldPublic)
    VORPEX_FIELD(valueD, kFieldPublic)
    VORPEX_FIELD(characterUnlocked, kFieldPublic)
    VORPEX_FIELD(configValues, kFieldPublic)
    VORPEX_FIELD(firstRunGate, kFieldPublic)
    VORPEX_FIELD(introRun, kFieldPublic)
    VORPEX_FIELD(flagA, kFieldPublic)
    VORPEX_FIELD(flagB, kFieldPublic)
    VORPEX_FIELD(valueE, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GameFlowController, "Game", "GameFlowController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(MenuReturned, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(difficulty, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(difficultyUnlocks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlockAllDifficulties, kFieldPublic)
    VORPEX_FIELD(characterUnlocks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlockAllCharacters, kFieldPublic)
    VORPEX_FIELD(launchMode, kFieldPublic)
    VORPEX_FIELD(launchConfig, kFieldPublic)
    VORPEX_FIELD(currentState, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(suppressModeHint, kFieldPublic)
    VORPEX_FIELD(introDisabled, kFieldPublic)
    VORPEX_FIELD(introEnabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(forceIntroRun, kFieldPublic)
    VORPEX_FIELD(forceIntro, kFieldPublic)
    VORPEX_FIELD(forceModeHint, kFieldPublic)
    VORPEX_FIELD(gameMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(infoNumber, kFieldPublic)
    VORPEX_FIELD(defaultBrightness, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastScreenSize, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastLanguage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastFocus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hasFocus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(runStartTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gameOverRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ScreenSizeChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LanguageChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(FocusChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AudioFocusChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(achievementManagerRef, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pauseBlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inputBlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(interludeDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PauseStateChanged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inScriptedSequence, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(deathPauseOverride, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstVisit, kFieldPublic)
    VORPEX_FIELD(runMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(modeTwoUnlocks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(attributionDeveloperKey, kFieldPublic)
    VORPEX_FIELD(attributionAppId, kFieldPublic)
    VORPEX_FIELD(storeAppId, kFieldPublic)
    VORPEX_FIELD(runEntryOpen, kFieldPublic)
    VORPEX_FIELD(endingFinishedHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(roomParenting, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(StampEnemyClock)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD_EX("NoSubscriber", &Self::NoSubscriber, kMethodPublic)
    VORPEX_METHOD_EX("NoFocusSubscriber", &Self::NoFocusSubscriber, kMethodPublic)
    VORPEX_METHOD_EX("ShowAchievementBanners", &Self::ShowAchievementBanners, kMethodPublic)
    VORPEX_METHOD_EX("RefreshScreenMetrics", &Game::ScreenTimeUtil::RefreshScreenMetrics, kMethodPublic)
    VORPEX_METHOD(OnEndingCutsceneFinished)
    // Reached by name: the player's run-end exit and the UI's buttons.
    VORPEX_METHOD(BeginGameOver)
    VORPEX_METHOD(ContinueSavedRun)
    VORPEX_METHOD(ReturnToMainMenu)
    VORPEX_METHOD(RebuildCurrentRoom)
    VORPEX_METHOD(QuitGame)
VORPEX_END_CLASS()
