// The floor state's life: made for one floor with the console's level
// rules, entered (the set-up routine starts on the flow controller), the
// play-time count of every hundredth frame, and the exit's clean-up.

#include "Game/Presentation/SoundFacade.h"
#include "Game/Run/Generation/RunGenerator.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/Floor/ForcedRoom.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Describe takes the two values as separate arguments, the run tag before the kind; since both are
// 1, a swap would go unnoticed until one of them changes.
constexpr int32_t kFloorKind = 1;
constexpr int32_t kFloorRunTag = 1;
// The progress category that holds one floor's statistics.
constexpr int32_t kFloorCategory = 3;
// Console levels -16..-11 run the scripted floor on level |v| - 10; -42
// the test layout on level 1.
constexpr int32_t kScriptedLow = -16;
constexpr int32_t kScriptedHigh = -11;
constexpr int32_t kScriptedOffset = 10;
constexpr int32_t kTestLayoutLevel = -42;
// The number of frames between two looks at the play time, not a length in hours.
constexpr int32_t kHourFrames = 100;
constexpr float kSecondsPerHour = 3600.0f;
// A longer pause than this counts no further: an idle night is not play.
constexpr float kMaxCountedHours = 1.1f;

// Uses the engine's own object test instead of a plain pointer compare and turns a failed test
// into null, so callers need only one null check before they use a singleton.
template <class T> T* Live(T* object) { return NuvraEngine::Obj<T>(object) ? object : nullptr; }

// The per-floor upgrades start over: the floor bonus may be taken again and
// the second chance renews (unless the run resumed on this floor).
void StartUpgradeFloor()
{
    // Each link may be absent: without a manager or its collection nothing is reset, and a missing
    // upgrade does not keep the other from its reset.
    UpgradeManager* upgrades = Live(UpgradeManager::get_Instance());
    Kind3UpgradeCollection* primary = upgrades != nullptr ? upgrades->kind3Upgrades : nullptr;
    if (primary == nullptr)
        return;
    if (primary->floorBonusUpgrade != nullptr)
        primary->floorBonusUpgrade->ClearUsed();
    if (primary->secondChanceUpgrade != nullptr)
        primary->secondChanceUpgrade->StartFloor();
}
} // namespace

// The floor comes back initialised but not entered: level, console rules and upgrade resets are
// done here, while set-up, music and the play timer wait for OnEnter.
RunGenerator* RunGenerator::New(int32_t requestedLevel)
{
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->InitFloor(requestedLevel);
    return floor;
}

void RunGenerator::InitFloor(int32_t requestedLevel)
{
    // No marked group yet; Generate picks one only when the level has a marked room.
    MarkedGroup = -1;
    Describe(FloorNames::kFloorState, FloorNames::kLoadingPanel, kFloorRunTag, kFloorKind);
    RequestedLevel = requestedLevel;
    // The seed must be set before the toggle's draw below, or a seeded run could begin with either
    // value.
    if (requestedLevel == 1)
        ApplyRunSeedToFirstFloorState();
    // Level 1 draws 0 or 1 (the upper bound is exclusive) and 0 gives true; other levels flip the
    // value instead of drawing.
    AlternateToggle = requestedLevel == 1 ? NuvraEngine::Random::Range(0, 2) == 0 : !AlternateToggle;

    // Has to come before the console is read below, because an accepted forced room reaches this
    // floor only through ForceLevel and ForcedLevel.
    if (requestedLevel == 1)
        ApplyForcedRoom();
    int32_t level = requestedLevel;
    DevConsole* console = Live(DevConsole::get_Instance());
    if (console != nullptr && console->ForceLevel)
    {
        const int32_t v = console->ForcedLevel;
        if (v < 0)
        {
            // Any negative level asks for test floors; the two cases below refine that, and
            // another value such as -5 simply runs level 5.
            TestFloors = true;
            if (v >= kScriptedLow && v <= kScriptedHigh)
            {
                ScriptedFloor = true;
                // For -13 this stores 13 - 10 = 3, and the range ends -16 and -11 give levels 6
                // and 1. It is written back because the level is read from the console again
                // below.
                console->ForcedLevel = std::abs(v) - kScriptedOffset;
            }
            else if (v == kTestLayoutLevel)
            {
                console->set_AlternateGeneration(true);
                console->ForcedLevel = 1;
            }
        }
        // The floor of 1 catches a forced level of 0.
        level = std::max(1, std::abs(console->ForcedLevel));
    }
    // Level is the one actually played, while RequestedLevel keeps what the caller asked for; the
    // two differ when the console forces a level.
    Level = level;
    GameFlowController::set_CurrentLevel(level);
    GameFlowController::set_DisplayLevel(level);

    FloorServices& services = GetFloorServices();
    services.ClearScoreBonus();
    services.ReportFloorStart(level);
    if (ProgressTracker* tracker = Live(ProgressTracker::get_Instance()))
        tracker->ResetCategory(kFloorCategory);
    StartUpgradeFloor();
}

void RunGenerator::OnEnter()
{
    // The base state enters first, before any of the floor's own steps.
    GameState::OnEnter();
    FloorServices& services = GetFloorServices();
    // Cleared on entry as well as on exit, so the set-up routine started below does not begin with
    // an earlier floor's lists.
    services.ResetRegistryFloorLists();
    if (LevelDatabase* data = Live(LevelDatabase::get_Instance()))
        data->set_CurrentFloor(this);
    // The level is part of the statistic's name, so starts are counted per level, by the level
    // played and not the one requested.
    ProgressTracker::AddToStat(NewString((std::string(FloorNames::kFloorsStartedStat) + std::to_string(Level)).c_str()), 1);
    GameFlowController::get_Instance()->StartCoroutine(SetupRoutine());
    // The floor plays its level's music.
    SoundFacade::RefreshMusic();
    if (EffectSpawner* spawner = Live(EffectSpawner::get_Instance()))
        spawner->Prewarm(Level);
    services.RefreshAmbientLight();
    if (DebugOverlay* overlay = Live(DebugOverlay::get_Instance()))
        overlay->ApplyFixedStep();
    // Unscaled time runs on when the game is slowed or paused by its time scale, so such time
    // counts as play up to the cap.
    TimerStart = NuvraEngine::Time::get_unscaledTime();
    // The last whole hour already reported, 0 in a fresh save; OnUpdate acts only when the total
    // passes it.
    HoursPlayed = SaveStore::GetInt(NewString(FloorNames::kHoursPlayedKey), 0, false);
}

// The hours since TimerStart, held between 0 and the cap: 1800 seconds give 0.5, and five idle
// hours give 1.1.
float RunGenerator::PlayHours()
{
    return std::clamp((NuvraEngine::Time::get_unscaledTime() - TimerStart) / kSecondsPerHour, 0.0f, kMaxCountedHours);
}

void RunGenerator::OnUpdate()
{
    if (NuvraEngine::Time::get_frameCount() % kHourFrames != 0)
        return;
    ProgressTracker* tracker = Live(ProgressTracker::get_Instance());
    if (tracker == nullptr)
        return;
    const float hours = PlayHours();
    // With 2.7 hours tracked and 0.4 on this timer the sum 3.1 floors to 3, which passes a stored
    // 2 and is booked. With only 0.2 it stays at 2, nothing is booked and the timer keeps growing.
    const int32_t total = static_cast<int32_t>(std::floor(tracker->totalPlayTime + hours));
    if (total <= HoursPlayed)
        return;
    tracker->AddPlayTime(hours);
    // Restarted right after booking, or the next check and OnExit would add the same hours again.
    TimerStart = NuvraEngine::Time::get_unscaledTime();
    HoursPlayed = total;
    SaveStore::SetInt(NewString(FloorNames::kHoursPlayedKey), total, false);
    GetFloorServices().ReportHoursPlayed(total);
}

void RunGenerator::OnExit()
{
    // The database must let go of this floor, which OnEnter handed to it.
    if (LevelDatabase* data = Live(LevelDatabase::get_Instance()))
        data->set_CurrentFloor(nullptr);
    FloorServices& services = GetFloorServices();
    services.CameraExitStep();
    services.ClearPlayerFloorState();
    GetUiServices().DestroySpecialCompanion();
    services.ResetRegistryFloorLists();
    if (EffectSpawner* spawner = Live(EffectSpawner::get_Instance()))
        spawner->ClearAllPools();
    SaveStore::SetIntChecked(NewString(FloorNames::kFloorInProgressKey), 0, false);
    // Hands over the stretch since the last booking; without it a floor left before a whole hour
    // turns would add no play time.
    if (ProgressTracker* tracker = Live(ProgressTracker::get_Instance()))
        tracker->AddPlayTime(PlayHours());
}
} // namespace Game
