#pragma once
// ObjectivePanel: the run's objectives beside the play area. The panel
// deals the character up to two objectives from the progress tracker's
// list (weighted draws per slot, by the groups the slot table allows at the
// character's rank), replaces finished and failed ones between levels
// under the level's seed, keeps its state in the run snapshot and restores
// it on a resumed run. It shows itself as a tab that opens into an expanded
// view over a dimmed screen, with a summary line (completed on this level,
// completed in the run, the next reward and the points still missing), and
// presents changed entries one at a time.
//
//   ObjectivePanel* panel = ...;          // the component of the panel object
//   panel->ShowEntries();                 // level start: fade in, new seed
//   if (panel->NeedsReplacement()) panel->ReplaceFinished(true);
//   panel->HideEntries();                 // level exit
//
// Deal and replacement: ObjectivePanelDeal.cpp; drawing, summary and the
// developer keys: ObjectivePanelPresentation.cpp.

#include "Game/UI/Objectives/ObjectiveNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteLayout;
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class ObjectiveEntry;
class ObjectiveSummary;
class ProgressGoal;
class RunSnapshot;
class UILabel;

// The groups one slot may draw at one rank.
class ObjectiveSlotRow : public System::Object
{
    VORPEX_CLASS(ObjectiveSlotRow, System::Object)
public:
    using GroupList = System::Collections::Generic::List<int32_t>;
    void ManagedConstructor() override;
    bool Allows(int32_t group);
    GroupList* groups;
};

// Per slot, one row of allowed groups per rank; ranks past the last row use
// the last row.
class ObjectiveSlotTable : public System::Object
{
    VORPEX_CLASS(ObjectiveSlotTable, System::Object)
public:
    using RowList = System::Collections::Generic::List<ObjectiveSlotRow*>;
    void ManagedConstructor() override;
    // The row of that slot at that rank, or null for a slot without rows.
    ObjectiveSlotRow* RowFor(int32_t slot, int32_t rank);
    RowList* slot0Rows;
    RowList* slot1Rows;
};

// The replacement rules and delays.
class ObjectiveTuning : public System::Object
{
    VORPEX_CLASS(ObjectiveTuning, System::Object)
public:
    using TextList = System::Collections::Generic::List<System::String*>;
    void ManagedConstructor() override;
    // Stands for the group of a group-99 objective when its successor's
    // group is worked out.
    int32_t specialGroup;
    int32_t passes;
    int32_t maxNormalGroup;
    int32_t maxHardGroup;
    float replacementDelay;
    float floorStartDelay;
    float resultDelay;
    // Tags the first (strict) replacement pass refuses.
    TextList* excludedTags;
};

class ObjectivePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ObjectivePanel, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<ObjectiveEntry*>;
    using GoalList = System::Collections::Generic::List<ProgressGoal*>;
    using IndexList = System::Collections::Generic::List<int32_t>;
    using WeightArray = System::ArrayOf<int32_t>;

    // The panel's name in the UI manager's registry.
    static constexpr const char* kPanelName = Names::kObjectivesPanelName;
    // Ranks above this one play without objectives.
    static constexpr int32_t kLastObjectiveRank = 12;
    // The group of the final objective, and the special group that takes
    // tuning.specialGroup's place when a successor is chosen.
    static constexpr int32_t kFinalGroup = 100;
    static constexpr int32_t kSpecialGroup = 99;
    // A tag clash is redrawn this many times at most.
    static constexpr int32_t kMaxClashRedraws = 100;
    // The level seed is drawn from [kSeedMin, kSeedMax).
    static constexpr int32_t kSeedMin = 1;
    static constexpr int32_t kSeedMax = 99999;
    // A resumed run restores the slots' run state after this wait.
    static constexpr float kRestoreDelay = 0.1f;
    // The dim overlay moves this much alpha per unscaled second.
    static constexpr float kDimRate = 5.0f;
    // Flow state kinds the panel reads.
    static constexpr int32_t kBetweenLevelsKind = 0;
    static constexpr int32_t kLevelKind = 1;
    static constexpr int32_t kMenuKind = 4;

    void ManagedConstructor() override;
    // The entries' calls on their owner reach the panel from now on (called
    // at class registration).
    static void InstallServices();

    // --- Deal, replacement, snapshot -----------------------------------------------------
    void Start();
    void OnDestroy();
    static void ClosePanel();
    static int32_t GetCharacterRank();
    static bool IsFinalObjectiveDue();
    static bool IsSingleSlotRank();
    static WeightArray* ComputeWeights(GoalList* list);
    static ProgressGoal* FirstInactive(GoalList* list);
    static bool ContainsFinalGroup(GoalList* first, GoalList* second);
    static bool IsReplacementEligible(ProgressGoal* objective);
    static bool GroupMatches(int32_t group, int32_t wanted, bool hard, int32_t maxHardGroup);
    bool HasTagConflict(ProgressGoal* objective, GoalList* list);

    void ApplySnapshot(int32_t phase);
    void RestoreSelection(RunSnapshot* snapshot);
    void RestoreSlotStates(RunSnapshot* snapshot);
    Nuvra::Vorpex::ManagedEnumerator RestoreRoutine();
    void CaptureSnapshot(RunSnapshot* snapshot);

    bool CheckRankGate();
    void SwitchToFinalEntry();
    void HideFinalEntry();
    void ChooseInitialObjectives();
    void CollectCandidates();
    void AddCandidate(ProgressGoal* objective, bool force);
    bool FillSlot(int32_t slot);
    bool TryPickFrom(ObjectiveEntry* entry, GoalList* list, WeightArray* weights);
    void ResolveTagClash();
    void RedrawSlot(ProgressGoal* objective, int32_t slot);
    void RemoveCandidate(ProgressGoal* objective);
    void ClearSlot(int32_t slot);
    void RemoveEmptyEntries();
    void ReportOffered();
    void AssignObjectivesById(int32_t id0, int32_t id1);

    void UseFloorStartDelay();
    void UseResultDelay();
    void ShowEntries();
    void HideEntries();
    Nuvra::Vorpex::ManagedEnumerator WaitEntriesFadedRoutine();
    bool NeedsReplacement();
    bool AnyFinished();
    void OnEntryCompleted();
    void ReplaceFinished(bool immediate);
    Nuvra::Vorpex::ManagedEnumerator ReplaceRoutine(GoalList* finished, GoalList* running, bool immediate);
    void PickReplacements(GoalList* finished, GoalList* running);
    IndexList* SlotsToRefresh(GoalList* running);
    void AssignReplacements(IndexList* refresh, GoalList* newObjectives, bool immediate);

    bool get_RestoredFromSnapshot() { return restoredFromSnapshot; }
    void set_RestoredFromSnapshot(bool value) { restoredFromSnapshot = value; }

    // --- Presentation, summary, developer keys ---------------------------------------------
    void OnEnable();
    void Update();
    void UpdateVisibility();
    bool ShouldHideAll();
    bool ShouldHideTab();
    void SlideTabAway();
    void SetTabShown(bool shown);
    void OnTabSlideFinished();
    void SetExpanded(bool expanded);
    void OnOpenPressed();
    void OnClosePressed();
    void SetDimAlpha(float alpha);
    Nuvra::Vorpex::ManagedEnumerator DimFadeRoutine(bool show);
    Nuvra::Vorpex::ManagedEnumerator AllowPauseRoutine();
    void QueueEntryPresentation(ObjectiveEntry* entry);
    void RefreshSummary();
    void RefreshRewardText();
    void DescribeCharacterReward();
    void DescribeUpgradeReward(System::Object* next);
    void DescribeGenericReward();
    void DescribeTrackReward(int32_t index);
    Nuvra::Vorpex::ManagedEnumerator SwapOutRoutine(IndexList* indices, GoalList* running);
    void OnSwapAnimationDone();
    Nuvra::Vorpex::ManagedEnumerator LayoutRefreshRoutine();
    void HandleDebugKeys();
    void DebugCycleObjective(ObjectiveEntry* entry, bool matching);

    // Serialized, in this order (run-time fields after them).
    bool debugVerbose;
    EntryList* entries;
    ObjectiveEntry* finalEntry;
    ObjectiveSlotTable* slotTable;
    ObjectiveTuning* tuning;
    ObjectiveSummary* summary;
    Kite::KiteLayout* layout;
    NuvraEngine::GameObject* root;
    NuvraEngine::GameObject* tab;
    NuvraEngine::GameObject* expandedView;
    Kite::KiteTweener* tabTween;
    Kite::ToolkitWidget* dim;

    // Run time.
    int32_t seed;
    int32_t rank;
    bool finalEntryMode;
    bool entriesHidden;
    bool swapRunning;
    GoalList* objectives;
    GoalList* candidates0;
    GoalList* candidates1;
    GoalList* fallback;
    bool slot0HasCandidates;
    bool slot1HasCandidates;
    int32_t slotsWithCandidates;
    int32_t inPlay;
    int32_t completedInPlay;
    int32_t completedInRun;
    int32_t restoredId0;
    int32_t restoredId1;
    NuvraEngine::Coroutine* replacement;
    bool restoredFromSnapshot;
    bool expanded;
    bool tabSlidAway;
    EntryList* presentationQueue;
    ObjectiveEntry* presented;
    bool debugWrapped;
    int32_t debugIndex;
    NuvraEngine::Coroutine* dimFade;
    // The replacement routine ran to its end (it may do so inside the call
    // that starts it).
    bool replacementEnded;

private:
    ObjectiveEntry* EntryAt(int32_t index);
    ProgressGoal* ObjectiveAt(int32_t index);
    void DebugLine(const char* text);
    NuvraEngine::ScriptBehaviour* RoutineHost();
};

// The objectives panel's component on the registered panel, or null.
ObjectivePanel* FindObjectivePanel();
} // namespace Game
