#pragma once
// InRunState: the run's state while the player is in an act's level scene
// between two floors. Entering it covers the screen, swaps the scenes
// behind the cover (a transition scene, then "Level" + the act) and starts
// the level: the player at the stage path's spawn point, the screen
// uncovered, the floor's banner and the stage panel open. Walking into the
// stage path's armed marker (or the console's skip-floors switch) moves on
// to the next floor (GoToNextFloor). Both sequences run on the flow
// controller, so they outlive the state.
//
//   flow->SetState(RunState::NewRun());    // an InRunState, kind 0
//   InRunState::GoToNextFloor();           // the floor state of stage + 1
//
// The lightmaps current at the first entry in the process are given back
// at every later entry: a level scene brings its own, the run keeps one.

#include "Game/Orchestration/Flow/GameState.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class LightmapData;
}

namespace Game
{
class InRunState : public RunState
{
    VORPEX_CLASS(InRunState, RunState)
public:
    // Fixed texts: the panels the state opens by name, the scenes it loads,
    // the statistic that counts arrivals at the hub and the stored flag of
    // the hub's one-time prompt.
    static constexpr const char* kLoadingPanel = "FloorIntro";
    static constexpr const char* kBannerPanel = "FloorBanner";
    static constexpr const char* kStagePanel = "Stage";
    static constexpr const char* kPromptPanel = "StagePrompt";
    static constexpr const char* kTransitionScene = "LoadingBackdrop";
    // A kept lifetime statistic of the main scene's progress tracker.
    static constexpr const char* kStagePanelStat = "hubArrivals";
    static constexpr const char* kPromptKey = "stagePromptShown";
    // Arrivals at the hub after which its one-time prompt opens.
    static constexpr int32_t kPromptThreshold = 2;

    // The run's state (the run name, kind 0) and its mode-2 form, which
    // sets the flow controller's game mode first; both start the run music.
    static InRunState* New();
    static InRunState* NewModeTwo();

    void OnEnter() override;
    void OnExit() override;
    bool AllowsPlayerInput() override { return true; }

    // The registry's run scratch object (the level scene's stage path)
    // destroyed when still alive, and forgotten.
    static void DestroyRunScratch();
    // The floor state of the stage after the current one (the alternative
    // mode's in game modes other than 0).
    static void GoToNextFloor();
    void StartLoading();
    // The level's start; the opening sequence calls it when it ends.
    void StartLevelStart();
    // On the hub always; elsewhere only for a resumed run whose player has
    // arrived at the hub before.
    static bool IsStagePanelDue();
    // The spawn point dropped onto the floor layer below it (a ray from 5
    // units above, 10 long); without a floor there it keeps its height.
    static NuvraEngine::Vector3 SpawnOnFloor(NuvraEngine::Vector3 spawn);
    // The scene name of the act: "Level" + the scene variant.
    static System::String* LevelSceneName();

    Nuvra::Vorpex::ManagedEnumerator LoadFloorRoutine();
    Nuvra::Vorpex::ManagedEnumerator LevelStartRoutine();

    bool get_Started() { return started; }
    void set_Started(bool value) { started = value; }

    bool started;
    static inline System::ArrayOf<NuvraEngine::LightmapData*>* SavedLightmaps = nullptr;
    static inline bool LightmapsSaved = false;
};
} // namespace Game
