// The objectives panel's run flow: the start-up gates, the first deal of
// up to two objectives, the weighted draws, the replacement of finished
// objectives between levels and the run snapshot.

#include "Game/UI/Objectives/ObjectivePanel.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanelLink.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Panels/PauseController.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// An objective carrying this tag is never dealt as a replacement.
constexpr const char* kExcludingTag = "noReplacement";
// The progress statistic of the final objective (category 0, any character).
constexpr const char* kFinalObjectiveStat = "finalObjective";

// Gives the controller only if it passes the Obj check, so callers need a plain null test and
// nothing more.
GameFlowController* Flow()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow : nullptr;
}

// Without a flow controller the difficulty reads as 0, so IsHard is false and the normal rules
// apply.
int32_t Difficulty()
{
    GameFlowController* flow = Flow();
    return flow != nullptr ? flow->get_Difficulty() : 0;
}

bool IsHard()
{
    return Difficulty() == 2;
}

DevConsole* Console()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) ? console : nullptr;
}

void LogError(const std::string& text)
{
    NuvraEngine::Debug::LogError(NewString(text.c_str()));
}

// Compares every pair of tags and stops at the first match, so one common tag is enough. A goal
// without a tag list shares nothing, not even with another goal that has none.
bool SharesTag(ProgressGoal* objective, ProgressGoal* other)
{
    if (objective->Tags == nullptr || other->Tags == nullptr)
        return false;
    for (int32_t i = 0; i < objective->Tags->GetCount(); ++i)
        for (int32_t j = 0; j < other->Tags->GetCount(); ++j)
            if (TextEquals((*objective->Tags)[i], (*other->Tags)[j]))
                return true;
    return false;
}

bool HasTag(ProgressGoal* objective, const char* tag)
{
    if (objective->Tags == nullptr)
        return false;
    System::String* text = NewString(tag);
    for (int32_t i = 0; i < objective->Tags->GetCount(); ++i)
        if (TextEquals((*objective->Tags)[i], text))
            return true;
    return false;
}

// A missing list counts as an empty one, so an unset exclusion list in the tuning blocks nothing.
bool InTextList(System::String* text, System::Collections::Generic::List<System::String*>* list)
{
    if (list == nullptr)
        return false;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (TextEquals((*list)[i], text))
            return true;
    return false;
}

// Null is accepted and counts as not finished, which lets AnyFinished pass an empty slot straight
// in. A failed goal is finished too and gets replaced just like a completed one.
bool IsFinished(ProgressGoal* objective)
{
    return objective != nullptr && (objective->Completed || objective->Failed);
}

// The slot record of a snapshot: id 0 (empty) for a missing record.
int32_t SlotId(RunObjectiveSlot* slot)
{
    return slot != nullptr ? slot->objectiveId : 0;
}

// A completion fraction read back from a file: outside 0..1 (or not a
// number) it would show a progress the objective never had.
double ClampFraction(double value)
{
    // Written as a negated comparison because every comparison with NaN is false: NaN lands in
    // this branch and becomes 0, whereas a test for value < 0.0 would let it through. A stored
    // -0.2 also gives 0, and 1.7 is cut to 1.0 below.
    if (!(value >= 0.0))
        return 0.0;
    return std::min(value, 1.0);
}

// The entries hand their owner's calls back through the panel link.
class PanelLink final : public ObjectivePanelLink
{
public:
    // Finds the panel on the owner's game object and accepts it only when it is the very behaviour
    // that was passed in. Another behaviour on the same object yields null, and the calls below
    // then do nothing.
    static ObjectivePanel* PanelOf(NuvraEngine::ScriptBehaviour* owner)
    {
        if (!Obj<NuvraEngine::ScriptBehaviour>(owner))
            return nullptr;
        ObjectivePanel* panel = owner->get_gameObject()->GetComponent<ObjectivePanel>();
        return Obj<ObjectivePanel>(panel) && static_cast<NuvraEngine::ScriptBehaviour*>(panel) == owner ? panel
                                                                                                         : nullptr;
    }
    void QueueEntryPresentation(NuvraEngine::ScriptBehaviour* owner, ObjectiveEntry* entry) override
    {
        if (ObjectivePanel* panel = PanelOf(owner))
            panel->QueueEntryPresentation(entry);
    }
    void OnEntryCompleted(NuvraEngine::ScriptBehaviour* owner, ObjectiveEntry*) override
    {
        if (ObjectivePanel* panel = PanelOf(owner))
            panel->OnEntryCompleted();
    }
    // Hands out the panel's own list, not a copy, so a caller that edits it changes the slots the
    // panel works on.
    EntryList* GetEntries(NuvraEngine::GameObject* panelObject) override
    {
        if (!Obj<NuvraEngine::GameObject>(panelObject))
            return nullptr;
        ObjectivePanel* panel = panelObject->GetComponent<ObjectivePanel>();
        return Obj<ObjectivePanel>(panel) ? panel->entries : nullptr;
    }
};
// The link has no state of its own, so one static instance serves every panel; each call finds its
// panel through the owner. Being static, it stays valid for as long as the registered pointer can
// be used.
PanelLink s_Link;
} // namespace

// --- Records -------------------------------------------------------------------------------

void ObjectiveSlotRow::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    groups = New<GroupList>();
}

// A row without a group list allows no group at all, so its slot gets no candidates from the
// normal collection.
bool ObjectiveSlotRow::Allows(int32_t group)
{
    return groups != nullptr && ListContains(groups, group);
}

void ObjectiveSlotTable::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    slot0Rows = New<RowList>();
    slot1Rows = New<RowList>();
}

// Any slot other than 0 reads the rows of slot 1. Ranks outside the table use the nearest row:
// with three rows, rank 5 gives row 2 and rank -1 gives row 0.
ObjectiveSlotRow* ObjectiveSlotTable::RowFor(int32_t slot, int32_t rank)
{
    RowList* rows = slot == 0 ? slot0Rows : slot1Rows;
    // Must come before the clamp: with no rows the upper bound would be -1, below the lower bound
    // of 0, which std::clamp does not permit.
    if (rows == nullptr || rows->GetCount() == 0)
        return nullptr;
    return (*rows)[std::clamp(rank, 0, rows->GetCount() - 1)];
}

void ObjectiveTuning::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Stands in for the group of a special goal when its replacement is worked out; being odd, it
    // sends that goal along the odd-numbered groups.
    specialGroup = 3;
    // The first pass of a replacement search respects the tag rules and later passes ignore them.
    // With a value of 1, a slot whose candidates all clash gets no replacement.
    passes = 2;
    // Wanted groups above this end the replacement of a slot on the normal difficulties;
    // PickReplacements turns 12 into 11 before it tests this cap.
    maxNormalGroup = 11;
    // The cap on the hard difficulty. When it is the wanted group, GroupMatches also lets in the
    // group one above it.
    maxHardGroup = 3;
    // The working value that ReplaceRoutine waits for. The two delays below are presets copied
    // over it, so a value set here lasts only until the first of those copies.
    replacementDelay = 0.5f;
    floorStartDelay = 0.5f;
    resultDelay = 1.0f;
    excludedTags = New<TextList>();
}

// --- Set-up and the small helpers ------------------------------------------------------------

void ObjectivePanel::ManagedConstructor()
{
    // The lists are created here because much of the panel's code calls GetCount or Clear on them
    // without a null check.
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    entries = New<EntryList>();
    slotTable = New<ObjectiveSlotTable>();
    tuning = New<ObjectiveTuning>();
    summary = New<ObjectiveSummary>();
    candidates0 = New<GoalList>();
    candidates1 = New<GoalList>();
    fallback = New<GoalList>();
    presentationQueue = New<EntryList>();
}

void ObjectivePanel::InstallServices()
{
    SetObjectivePanelLink(&s_Link);
}

// Goes from the UI manager to the named panel to its component and gives null as soon as one step
// fails, so callers must expect null whenever the panel is not open.
ObjectivePanel* FindObjectivePanel()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        return nullptr;
    Kite::ToolkitPanel* panel = ui->FindPanel(NewString(ObjectivePanel::kPanelName));
    if (!Obj<Kite::ToolkitPanel>(panel))
        return nullptr;
    ObjectivePanel* component = panel->get_gameObject()->GetComponent<ObjectivePanel>();
    return Obj<ObjectivePanel>(component) ? component : nullptr;
}

// Callers may ask for slot 0 or 1 whatever the length of the list: an index out of range and an
// entry that fails the Obj check both give null. The index is a position in the list, which shifts
// when RemoveEmptyEntries takes out an earlier entry.
ObjectiveEntry* ObjectivePanel::EntryAt(int32_t index)
{
    if (entries == nullptr || index < 0 || index >= entries->GetCount())
        return nullptr;
    ObjectiveEntry* entry = (*entries)[index];
    return Obj<ObjectiveEntry>(entry) ? entry : nullptr;
}

ProgressGoal* ObjectivePanel::ObjectiveAt(int32_t index)
{
    ObjectiveEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->get_Objective() : nullptr;
}

NuvraEngine::ScriptBehaviour* ObjectivePanel::RoutineHost()
{
    // The UI manager outlives the panel's deactivation; without a running
    // one the panel keeps the routine itself.
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui) && ui->get_isActiveAndEnabled())
        return ui;
    return this;
}

// The managed string is created only when verbose output is on.
void ObjectivePanel::DebugLine(const char* text)
{
    if (debugVerbose)
        NuvraEngine::Debug::Log(NewString(text));
}

void ObjectivePanel::ClosePanel()
{
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(kPanelName), 1);
}

int32_t ObjectivePanel::GetCharacterRank()
{
    return AchievementManager::GetObjectiveRank();
}

// Due from two points below the threshold, as long as the final goal's statistic is still 0 and
// the difficulty is not hard. With a threshold of 20 it is due from 18 points, one point before
// IsSingleSlotRank starts to hold.
bool ObjectivePanel::IsFinalObjectiveDue()
{
    return AchievementManager::GetObjectivePoints() >= AchievementManager::GetPointsThreshold() - 2 &&
           ProgressTracker::GetStatValue(NewString(kFinalObjectiveStat), 0, -1) <= 0 && !IsHard();
}

bool ObjectivePanel::IsSingleSlotRank()
{
    return !IsHard() && AchievementManager::GetObjectivePoints() >= AchievementManager::GetPointsThreshold() - 1;
}

// Goals completed and accepted less often than the others in the same list weigh more. With
// completions 0 and 2 and accept counts 1 and 3, the weights are (2-0+1)*(3-1+1) = 9 and 1*1 = 1.
// The +1 terms keep even the most used goal at 1, so it can still be drawn. The list must hold no
// null goals; a null list gives an empty array.
ObjectivePanel::WeightArray* ObjectivePanel::ComputeWeights(GoalList* list)
{
    const int32_t count = list != nullptr ? list->GetCount() : 0;
    WeightArray* weights = Nuvra::Vorpex::NewArray<int32_t>(count);
    int32_t maxCompleted = 0;
    int32_t maxOffered = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        maxCompleted = std::max(maxCompleted, (*list)[i]->CompletionCount);
        maxOffered = std::max(maxOffered, (*list)[i]->AcceptCount);
    }
    for (int32_t i = 0; i < count; ++i)
        (*weights)[i] =
            (maxCompleted - (*list)[i]->CompletionCount + 1) * (maxOffered - (*list)[i]->AcceptCount + 1);
    return weights;
}

// Null positions are normal here: PickReplacements leaves them where a slot gets no successor.
// Goals already tracking are passed over, so a goal that is in use is not handed out again.
ProgressGoal* ObjectivePanel::FirstInactive(GoalList* list)
{
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        if ((*list)[i] != nullptr && !(*list)[i]->Tracking)
            return (*list)[i];
    return nullptr;
}

bool ObjectivePanel::ContainsFinalGroup(GoalList* first, GoalList* second)
{
    for (GoalList* list : {first, second})
        for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
            if ((*list)[i] != nullptr && (*list)[i]->Tier == kFinalGroup)
                return true;
    return false;
}

// The goal must belong to a later level than the current one, be made for the same kind of
// difficulty and have exactly the selected character as its owner. Tags shared with other goals
// are judged separately, by HasTagConflict.
bool ObjectivePanel::IsReplacementEligible(ProgressGoal* objective)
{
    return objective->Level > GameFlowController::get_CurrentLevel() && !HasTag(objective, kExcludingTag) &&
           !objective->Tracking && IsHard() == objective->IsHardOnly() &&
           GetSelectedCharacter() == objective->GetCharacter();
}

// Normally the groups must be equal. On hard, the capped group also takes its upper neighbour:
// with a cap of 3, wanted 3 accepts groups 3 and 4, while wanted 2 accepts group 2 alone.
bool ObjectivePanel::GroupMatches(int32_t group, int32_t wanted, bool hard, int32_t maxHardGroup)
{
    return group == wanted || (hard && wanted == maxHardGroup && group == wanted + 1);
}

// A goal conflicts if it carries a tag from the tuning's exclusion list, whatever the other list
// holds, or if it shares a tag with any goal in that list. A goal without tags never conflicts.
bool ObjectivePanel::HasTagConflict(ProgressGoal* objective, GoalList* list)
{
    for (int32_t i = 0; objective->Tags != nullptr && i < objective->Tags->GetCount(); ++i)
        if (InTextList((*objective->Tags)[i], tuning->excludedTags))
            return true;
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
        if ((*list)[i] != nullptr && SharesTag(objective, (*list)[i]))
            return true;
    return false;
}

// --- Start and the gates ---------------------------------------------------------------------

void ObjectivePanel::Start()
{
    // Read before anything else because the gate below tests it and AddCandidate later uses it to
    // choose the table rows.
    rank = GetCharacterRank();
    GameFlowController* flow = Flow();
    DevConsole* console = Console();
    const bool objectivesOff = console != nullptr && console->GoalsOff;
    // Without a flow controller the launch mode and game mode tests are skipped, and the panel
    // goes on with its start.
    if ((flow != nullptr && flow->launchMode == 2) || objectivesOff || rank > kLastObjectiveRank ||
        (flow != nullptr && flow->get_GameMode() != 0))
    {
        ClosePanel();
        return;
    }
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    // This is the tracker's own list, so the flags changed on its goals are changed for the
    // tracker as well. Without a tracker an empty list keeps the loops below valid, and the deal
    // then finds no candidates.
    objectives = Obj<ProgressTracker>(tracker) && tracker->objectives != nullptr ? tracker->objectives : New<GoalList>();
    // The first phase has to run before any goal is chosen: it brings back the seed, the two slot
    // ids and the accepted flags that the choice depends on.
    ApplySnapshot(1);
    for (int32_t i = 0; i < objectives->GetCount(); ++i)
        ProgressGoal::ClearAcceptedKey((*objectives)[i]);
    // One restored id is enough to skip the deal, and restored ids win over the ones forced from
    // the console. If the snapshot names no goal for either slot, Start carries on as for a new
    // run.
    if (restoredId0 != 0 || restoredId1 != 0)
    {
        AssignObjectivesById(restoredId0, restoredId1);
        // The slot states follow later, since RestoreSlotStates writes to the goals that the
        // entries have been bound to on the line before.
        StartCoroutine(RestoreRoutine());
        return;
    }
    const int32_t forced0 = console != nullptr ? console->ForcedObjectiveA : 0;
    const int32_t forced1 = console != nullptr ? console->ForcedObjectiveB : 0;
    // A single forced id also replaces the draw; the slot whose id is 0 stays empty and loses its
    // entry.
    if (forced0 == 0 && forced1 == 0)
        ChooseInitialObjectives();
    else
        AssignObjectivesById(forced0, forced1);
}

// True means that the deal must stop, because the panel has been closed or switched to the final
// entry. On a normal difficulty at full points, the deal still goes ahead while the final goal is
// due, so that this goal can be dealt.
bool ObjectivePanel::CheckRankGate()
{
    if (AchievementManager::GetObjectivePoints() >= AchievementManager::GetPointsThreshold())
    {
        if (!IsHard() && !IsFinalObjectiveDue())
        {
            SwitchToFinalEntry();
            return true;
        }
    }
    DevConsole* console = Console();
    if (console != nullptr && console->ObjectivesClosed)
    {
        LogError("Objectives: closed by the developer console");
        ClosePanel();
        return true;
    }
    if (!IsHard())
        return false;
    // Only the hard difficulty gets this far, and it needs the reward rank to reach the rank
    // threshold.
    if (AchievementManager::GetRewardRank() >= AchievementManager::GetRankThreshold())
        return false;
    LogError("Objectives: the hard difficulty needs the reward rank " +
             std::to_string(AchievementManager::GetRankThreshold()));
    ClosePanel();
    return true;
}

// Removes the normal entries and shows the single final one. From then on finalEntryMode makes
// ShowEntries close the panel and HideEntries fade the final entry.
void ObjectivePanel::SwitchToFinalEntry()
{
    for (int32_t i = entries->GetCount() - 1; i >= 0; --i)
        if (ObjectiveEntry* entry = EntryAt(i))
            NuvraEngine::Object::Destroy(entry->get_gameObject());
    // Emptied at once so that later loops over the entries do not meet the objects just destroyed.
    entries->Clear();
    if (Obj<ObjectiveEntry>(finalEntry))
        finalEntry->get_gameObject()->SetActive(true);
    finalEntryMode = true;
}

void ObjectivePanel::HideFinalEntry()
{
    if (Obj<ObjectiveEntry>(finalEntry))
        finalEntry->get_gameObject()->SetActive(false);
}

// --- The first deal --------------------------------------------------------------------------

void ObjectivePanel::ChooseInitialObjectives()
{
    candidates0->Clear();
    candidates1->Clear();
    if (CheckRankGate())
        return;
    CollectCandidates();
    // No goal fits any slot at this rank, character and difficulty, so there is nothing to show.
    if (slotsWithCandidates == 0)
    {
        ClosePanel();
        return;
    }
    // Limits the deal to one slot. With the count at 1, filling slot 0 raises inPlay to 1 and the
    // second test becomes 1 - 1 > 0, which fails; slot 1 is used only if slot 0 had no candidates.
    if (IsSingleSlotRank())
        slotsWithCandidates = 1;
    if (slotsWithCandidates - inPlay > 0 && slot0HasCandidates)
    {
        FillSlot(0);
        ++inPlay;
    }
    if (slotsWithCandidates - inPlay > 0 && slot1HasCandidates)
    {
        FillSlot(1);
        ++inPlay;
    }
    // Runs before the clash check, which gives up when fewer than two entries are left.
    RemoveEmptyEntries();
    ResolveTagClash();
    StartCoroutine(LayoutRefreshRoutine());
    // Comes after the clash check so that the goals reported are the ones that stayed in the
    // slots, not those that were drawn and dropped again.
    ReportOffered();
    RefreshSummary();
}

// Sorts the goals of the selected character, and those with owner -1 that anyone may get, into the
// lists of the two slots. The final goal is held back during the loop and added only if it is due.
void ObjectivePanel::CollectCandidates()
{
    const int32_t character = GetSelectedCharacter();
    const bool hard = IsHard();
    ProgressGoal* final = nullptr;
    for (int32_t i = 0; i < objectives->GetCount(); ++i)
    {
        ProgressGoal* objective = (*objectives)[i];
        if (objective == nullptr)
            continue;
        const int32_t owner = objective->GetCharacter();
        // Tested before the difficulty filter, so the final goal is kept out of the ordinary
        // candidates in every case, even when it is not due.
        if (objective->Tier == kFinalGroup && owner == character)
        {
            final = objective;
            continue;
        }
        if (owner != -1 && owner != character)
            continue;
        if (hard != objective->IsHardOnly())
            continue;
        AddCandidate(objective, false);
    }
    if (final != nullptr && IsFinalObjectiveDue())
    {
        // With its list emptied first, slot 0 has the final goal as its only candidate and the
        // draw cannot choose anything else. The slot's flag stays as it is, so the slot is not
        // counted twice.
        candidates0->Clear();
        AddCandidate(final, true);
    }
}

// A goal can enter both lists if both rows allow its group. Forcing applies to slot 0 only; slot 1
// always follows its row.
void ObjectivePanel::AddCandidate(ProgressGoal* objective, bool force)
{
    ObjectiveSlotRow* row0 = slotTable != nullptr ? slotTable->RowFor(0, rank) : nullptr;
    ObjectiveSlotRow* row1 = slotTable != nullptr ? slotTable->RowFor(1, rank) : nullptr;
    if (force || (row0 != nullptr && row0->Allows(objective->Tier)))
    {
        candidates0->Add(objective);
        // The flag makes the counter rise once per slot, not once per goal, so slotsWithCandidates
        // ends up between 0 and 2.
        if (!slot0HasCandidates)
        {
            slot0HasCandidates = true;
            ++slotsWithCandidates;
        }
    }
    if (row1 != nullptr && row1->Allows(objective->Tier))
    {
        candidates1->Add(objective);
        if (!slot1HasCandidates)
        {
            slot1HasCandidates = true;
            ++slotsWithCandidates;
        }
    }
}

// Draws from the slot's candidates and, if none can be accepted, tries once more with those that
// were refused because they had been accepted before. False means that the entry received no new
// goal.
bool ObjectivePanel::FillSlot(int32_t slot)
{
    ObjectiveEntry* entry = EntryAt(slot);
    if (entry == nullptr)
        return false;
    // A new list for each call, so goals refused while filling the other slot do not end up in
    // this one.
    fallback = New<GoalList>();
    GoalList* list = slot == 1 ? candidates1 : candidates0;
    if (TryPickFrom(entry, list, ComputeWeights(list)))
        return true;
    // Everything left was offered earlier in the run: offer those again.
    for (int32_t i = 0; i < fallback->GetCount(); ++i)
        (*fallback)[i]->Accepted = false;
    // The same list object as fallback. TryPickFrom compares the two so that it does not add to
    // the list it is drawing from.
    GoalList* again = fallback;
    return TryPickFrom(entry, again, ComputeWeights(again));
}

// Draws by weight until a goal accepts. A refused goal has its weight set to 0 in the caller's
// array, so a list of n goals needs at most n tries.
bool ObjectivePanel::TryPickFrom(ObjectiveEntry* entry, GoalList* list, WeightArray* weights)
{
    if (list == nullptr || list->GetCount() == 0 || weights == nullptr)
        return false;
    const int32_t tries = weights->GetLength();
    for (int32_t attempt = 0; attempt < tries; ++attempt)
    {
        const int32_t index = ChanceUtil::PickWeightedIndex(weights);
        // An index outside the list means that the draw gave no usable goal, so the attempt ends.
        if (index < 0 || index >= list->GetCount())
            return false;
        ProgressGoal* objective = (*list)[index];
        // The entry is bound only after the goal has accepted, so a refusal leaves the entry
        // untouched.
        if (objective->Accept(false))
        {
            entry->Bind(objective, this);
            return true;
        }
        // Remembers goals refused while their accepted flag is set; FillSlot clears that flag and
        // offers them again. Goals refused for another reason are not kept.
        if (objective->Accepted && fallback != list && !ListContains(fallback, objective))
            fallback->Add(objective);
        (*weights)[index] = 0;
    }
    return false;
}

// Two goals with a common tag should not be dealt together, so one of them is redrawn, for a
// limited number of rounds. If the last round still leaves a shared tag, the pair stays as it is.
void ObjectivePanel::ResolveTagClash()
{
    if (entries->GetCount() < 2)
        return;
    ObjectiveEntry* first = EntryAt(0);
    ObjectiveEntry* second = EntryAt(1);
    if (first == nullptr || second == nullptr || !first->get_gameObject()->get_activeInHierarchy() ||
        !second->get_gameObject()->get_activeInHierarchy())
        return;
    for (int32_t attempt = 0; attempt < kMaxClashRedraws; ++attempt)
    {
        // Read again in each round because a redraw binds a different goal to one of the entries.
        ProgressGoal* objective0 = first->get_Objective();
        ProgressGoal* objective1 = second->get_Objective();
        if (objective0 == nullptr || objective1 == nullptr || !SharesTag(objective0, objective1))
            return;
        GoalList* pair = New<GoalList>();
        pair->Add(objective0);
        pair->Add(objective1);
        WeightArray* weights = ComputeWeights(pair);
        // The goal with the lower weight, the one used more often, gives way. If goal 0 has 1
        // completion and 2 accepts and goal 1 has 0 and 1, the weights are 1 and 4, so slot 0 is
        // redrawn. Equal weights are settled at random.
        const int32_t slot = (*weights)[0] < (*weights)[1]   ? 0
                             : (*weights)[0] > (*weights)[1] ? 1
                                                             : NuvraEngine::Random::Range(0, 2);
        RedrawSlot(slot == 0 ? objective0 : objective1, slot);
        // The redraw found no other goal and cleared its slot, so there is no pair left to
        // compare.
        if (inPlay == 1)
            return;
    }
}

// The goal is dropped and taken off the candidate lists before the new draw; otherwise the same
// goal could come straight back into the slot.
void ObjectivePanel::RedrawSlot(ProgressGoal* objective, int32_t slot)
{
    objective->Drop();
    RemoveCandidate(objective);
    if (!FillSlot(slot))
        ClearSlot(slot);
}

void ObjectivePanel::RemoveCandidate(ProgressGoal* objective)
{
    // Loops over the addresses of the two members because a list about to lose its last goal is
    // replaced by a new one, and the member itself has to change. Both are checked since a goal
    // may be a candidate for both slots.
    for (GoalList** list : {&candidates0, &candidates1})
    {
        if (!ListContains(*list, objective))
            continue;
        if ((*list)->GetCount() < 2)
            *list = New<GoalList>();
        else
            ListRemove(*list, objective);
    }
}

// Takes the slot out of play but leaves its entry in the list, hidden and without a goal.
// SlotsToRefresh passes over such an entry, and a later RemoveEmptyEntries removes it.
void ObjectivePanel::ClearSlot(int32_t slot)
{
    (slot == 0 ? slot0HasCandidates : slot1HasCandidates) = false;
    if (ObjectiveEntry* entry = EntryAt(slot))
    {
        entry->objective = nullptr;
        entry->get_gameObject()->SetActive(false);
    }
    --inPlay;
}

void ObjectivePanel::RemoveEmptyEntries()
{
    // Goes backwards because each removal moves the later entries down by one; going forwards
    // would skip the neighbour of a removed entry.
    for (int32_t i = entries->GetCount() - 1; i >= 0; --i)
    {
        ObjectiveEntry* entry = (*entries)[i];
        if (Obj<ObjectiveEntry>(entry) && entry->get_Objective() != nullptr)
            continue;
        if (Obj<ObjectiveEntry>(entry))
        {
            entry->get_gameObject()->SetActive(false);
            NuvraEngine::Object::Destroy(entry->get_gameObject());
        }
        ListRemoveAt(entries, i);
    }
}

void ObjectivePanel::ReportOffered()
{
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if (ProgressGoal* objective = ObjectiveAt(i))
            objective->ReportOffered();
}

// Puts given goals into the slots without any draw, for a restored run or for ids forced from the
// console. An id of 0 means that the slot is not wanted, and entries left without a goal are
// removed at the end.
void ObjectivePanel::AssignObjectivesById(int32_t id0, int32_t id1)
{
    // Called before the goals are accepted below, as they are being put back or forced here and
    // not newly offered.
    AnalyticsReporter::SuppressReporting();
    const int32_t ids[2] = {id0, id1};
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        if (ids[slot] == 0)
            continue;
        ObjectiveEntry* entry = EntryAt(slot);
        ProgressGoal* found = nullptr;
        for (int32_t i = 0; i < objectives->GetCount() && found == nullptr; ++i)
            if ((*objectives)[i] != nullptr && (*objectives)[i]->Id == ids[slot])
                found = (*objectives)[i];
        // An id no objective has (a snapshot of an older content, say)
        // leaves the slot empty.
        if (found == nullptr || entry == nullptr)
            continue;
        found->Accept(true);
        entry->Bind(found, this);
        ++inPlay;
    }
    RemoveEmptyEntries();
    StartCoroutine(LayoutRefreshRoutine());
    RefreshSummary();
}

// --- Levels ----------------------------------------------------------------------------------

void ObjectivePanel::UseFloorStartDelay()
{
    // Overwrites the working delay, which then applies to later replacements until something sets
    // it again, for example OnEntryCompleted.
    tuning->replacementDelay = tuning->floorStartDelay;
}

void ObjectivePanel::UseResultDelay()
{
    tuning->replacementDelay = tuning->resultDelay;
}

// Fades the entries in and, once that is done, lets WaitEntriesFadedRoutine replace the finished
// goals.
void ObjectivePanel::ShowEntries()
{
    DebugLine("Objectives: show entries");
    if (finalEntryMode)
    {
        ClosePanel();
        return;
    }
    entriesHidden = false;
    if (entries->GetCount() == 0)
        return;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if (ObjectiveEntry* entry = EntryAt(i))
            entry->SetShown(true, false);
    // A new seed for the coming replacement. It is stored in the run snapshot and PickReplacements
    // draws from it, so a run loaded again can repeat the same choice.
    seed = NuvraEngine::Random::Range(kSeedMin, kSeedMax);
    if (GameFlowController::get_CurrentLevel() != 0)
        SaveStore::ScheduleWrite();
    StartCoroutine(WaitEntriesFadedRoutine());
}

void ObjectivePanel::HideEntries()
{
    DebugLine("Objectives: hide entries");
    // Stays set until WaitEntriesFadedRoutine ends. With the final entry, or with no entries at
    // all, that routine is not started here and the flag remains set.
    entriesHidden = true;
    if (finalEntryMode)
    {
        if (Obj<ObjectiveEntry>(finalEntry))
            finalEntry->SetShown(false, false);
        return;
    }
    if (entries->GetCount() == 0)
        return;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if (ObjectiveEntry* entry = EntryAt(i))
            entry->SetShown(false, false);
    StartCoroutine(WaitEntriesFadedRoutine());
}

// Checks once per frame until no entry still needs to fade, and only then starts a replacement.
// Both showing and hiding use it, so finished goals can be replaced after either.
Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::WaitEntriesFadedRoutine()
{
    for (;;)
    {
        bool fading = false;
        for (int32_t i = 0; i < entries->GetCount() && !fading; ++i)
            if (ObjectiveEntry* entry = EntryAt(i))
                fading = entry->NeedsFade();
        if (!fading)
            break;
        co_yield nullptr;
    }
    DebugLine("Objectives: entries faded");
    if (NeedsReplacement())
        ReplaceFinished(false);
    entriesHidden = false;
}

// After a restore the answer is no, whatever state the goals are in; RestoreSlotStates starts the
// replacement itself when one is needed. A replacement still under way counts as yes, and
// ReplaceFinished then stops it and begins again.
bool ObjectivePanel::NeedsReplacement()
{
    if (restoredFromSnapshot)
        return false;
    if (replacement != nullptr)
        return true;
    return AnyFinished();
}

bool ObjectivePanel::AnyFinished()
{
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if (IsFinished(ObjectiveAt(i)))
            return true;
    return false;
}

// ReplaceFinished sets completedInPlay back to 0 for the next pair of goals, while completedInRun
// keeps adding up.
void ObjectivePanel::OnEntryCompleted()
{
    ++completedInPlay;
    ++completedInRun;
    if (completedInPlay > inPlay)
        NuvraEngine::Debug::Log(NewString(("Objectives: " + std::to_string(completedInPlay) + " completed of " +
                                           std::to_string(inPlay) + " in play")
                                              .c_str()));
    // Completing a goal selects the longer default delay, so its result stays visible for a while
    // before the swap.
    tuning->replacementDelay = tuning->resultDelay;
    RefreshSummary();
}

// --- Replacement -----------------------------------------------------------------------------

void ObjectivePanel::ReplaceFinished(bool immediate)
{
    DebugLine("Objectives: replace finished");
    NuvraEngine::ScriptBehaviour* host = RoutineHost();
    // Only one replacement may run at a time; two would both choose goals for the same entries.
    if (replacement != nullptr)
    {
        host->StopCoroutine(replacement);
        replacement = nullptr;
    }
    // Finished goals go into one list and all others into the second. The first list is later
    // rewritten in place to hold the successors.
    GoalList* finished = New<GoalList>();
    GoalList* running = New<GoalList>();
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        ProgressGoal* objective = ObjectiveAt(i);
        if (objective == nullptr)
            continue;
        (IsFinished(objective) ? finished : running)->Add(objective);
    }
    // The completed goals leave the count here; until the routine has assigned successors, inPlay
    // covers only the goals still running.
    completedInPlay = 0;
    inPlay = running->GetCount();
    if (finished->GetCount() == 0)
    {
        RefreshSummary();
        return;
    }
    // On the UI manager, so the replacement goes on while the panel is
    // deactivated; the handle is kept only while the routine has not ended
    // within this call.
    replacementEnded = false;
    // An immediate replacement outside a pause can reach its end inside this call. Storing its
    // handle afterwards would leave a routine that is over looking pending, and NeedsReplacement
    // would go on answering yes.
    NuvraEngine::Coroutine* started = host->StartCoroutine(ReplaceRoutine(finished, running, immediate));
    replacement = replacementEnded ? nullptr : started;
}

Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::ReplaceRoutine(GoalList* finished, GoalList* running, bool immediate)
{
    // An immediate replacement skips the delay, the swap animation and the new marker, but it
    // still waits for a pause to end.
    if (!immediate)
    {
        DebugLine(("Objectives: replacement in " + std::to_string(tuning->replacementDelay) + " s").c_str());
        co_yield ScreenTimeUtil::WaitConsoleSeconds(tuning->replacementDelay);
    }
    while (PauseController::get_IsPaused())
        co_yield nullptr;
    // The routine may run on the UI manager and so outlive the panel. That is why the panel is
    // checked again after the waits, before its members are used.
    if (!Obj<ObjectivePanel>(this))
        co_return;
    // The goals are drawn from the panel's own seed so that the result can be repeated; the
    // previous seed is put back afterwards for the other users of the shared generator.
    const int32_t saved = NuvraEngine::Random::get_seed();
    NuvraEngine::Random::set_seed(seed);
    PickReplacements(finished, running);
    NuvraEngine::Random::set_seed(saved);
    // Must follow the choice, because PickReplacements moves goals that cannot be replaced into
    // the running list, and that keeps their entries out of the refresh.
    IndexList* refresh = SlotsToRefresh(running);
    if (!immediate)
    {
        // Beside this routine, so the swap waits for the panel to be active
        // again rather than failing to start on an inactive panel.
        co_yield RoutineHost()->StartCoroutine(SwapOutRoutine(refresh, running));
        // The swap was another wait during which the panel may have been destroyed.
        if (!Obj<ObjectivePanel>(this))
            co_return;
    }
    // By now the finished list holds the successors, with null where a slot gets none.
    AssignReplacements(refresh, finished, immediate);
    RemoveEmptyEntries();
    // Counted after the empty entries are gone, so each remaining entry stands for one goal in
    // play. At 0 the panel closes.
    inPlay = entries->GetCount();
    RefreshSummary();
    StartCoroutine(LayoutRefreshRoutine());
    if (inPlay <= 0)
        ClosePanel();
    SaveStore::ScheduleWrite();
    replacement = nullptr;
    replacementEnded = true;
}

void ObjectivePanel::PickReplacements(GoalList* finished, GoalList* running)
{
    // Rewrites the finished list position by position: each old goal becomes its successor, or
    // null if it gets none. The order matters, because later positions see the successors already
    // chosen for earlier ones.
    const int32_t level = GameFlowController::get_CurrentLevel();
    const bool hard = IsHard();
    for (int32_t position = 0; position < finished->GetCount(); ++position)
    {
        ProgressGoal* old = (*finished)[position];
        if (old == nullptr)
            continue;
        // On hard, one goal is replaced, and only when nothing else is still running. Otherwise
        // the first position is always replaced and a second one only while the rank allows two
        // slots.
        const bool replaced = hard ? position == 0 && running->GetCount() == 0 : position == 0 || !IsSingleSlotRank();
        if (!replaced)
        {
            DebugLine("Objectives: position not replaced");
            (*finished)[position] = nullptr;
            continue;
        }
        // The odd or even group decides the next one. At level 2, an old goal of group 3 leads to
        // 2*2+2-1 = 5 and one of group 4 to 2*2+2-0 = 6; on hard both lead to 2+1 = 3. A special
        // goal is treated as if it had the tuning's group.
        const int32_t base = old->Tier == kSpecialGroup ? tuning->specialGroup : old->Tier;
        // Goals from the final group upwards have no successor. Counting the old one as running
        // keeps its entry on the panel, since SlotsToRefresh passes over running goals.
        if (base >= kFinalGroup)
        {
            running->Add(old);
            (*finished)[position] = nullptr;
            LogError("Objectives: objective " + std::to_string(old->Id) + " of group " + std::to_string(old->Tier) +
                     " cannot be replaced");
            continue;
        }
        // The parity of a group marks its slot and carries over to the next
        // level (the remainder keeps the sign of the group).
        int32_t wanted = hard ? level + 1 : 2 * level + 2 - (base % 2);
        // A final goal that is due takes precedence over the cap, unless one is already in either
        // list. Otherwise, at level 5 the even side gives 12 and shares group 11 with the odd
        // side, while at level 6 the results 13 and 14 exceed the default cap and the slot stays
        // empty.
        if (!ContainsFinalGroup(finished, running) && IsFinalObjectiveDue())
            wanted = kFinalGroup;
        else if (!hard && wanted == 12)
            wanted = 11;
        else if (wanted > (hard ? tuning->maxHardGroup : tuning->maxNormalGroup))
        {
            DebugLine("Objectives: no group past the cap");
            (*finished)[position] = nullptr;
            continue;
        }
        // Declared outside the pass loop, yet still empty at the start of every pass: another pass
        // runs only if the one before added nothing to either list.
        GoalList* seen = New<GoalList>();
        GoalList* fresh = New<GoalList>();
        ProgressGoal* picked = nullptr;
        for (int32_t pass = 0; pass < tuning->passes && picked == nullptr; ++pass)
        {
            // Only the first pass respects tags. A later pass accepts a clash rather than leave
            // the slot empty.
            const bool strict = pass == 0;
            for (int32_t k = 0; k < objectives->GetCount(); ++k)
            {
                ProgressGoal* candidate = (*objectives)[k];
                if (candidate == nullptr || !IsReplacementEligible(candidate) ||
                    !GroupMatches(candidate->Tier, wanted, hard, tuning->maxHardGroup))
                    continue;
                // The finished list still holds the old goal at this position along with
                // successors chosen earlier, so a successor avoids the tags of both.
                if (strict && (HasTagConflict(candidate, running) || HasTagConflict(candidate, finished)))
                    continue;
                (candidate->Accepted ? seen : fresh)->Add(candidate);
            }
            // Goals not accepted before in this run come first; earlier ones are used only when
            // there is no fresh goal at all.
            GoalList* list = fresh->GetCount() > 0 ? fresh : seen->GetCount() > 0 ? seen : nullptr;
            if (list == nullptr)
                continue;
            picked = (*list)[ChanceUtil::PickWeightedIndex(ComputeWeights(list))];
            picked->ReportOffered();
        }
        (*finished)[position] = picked;
        if (picked == nullptr)
            LogError("Objectives: no objective of group " + std::to_string(wanted) + " to follow objective " +
                     std::to_string(old->Id));
    }
}

// Lists the positions of the visible entries whose goal is no longer running. Entries hidden by
// ClearSlot are left out.
ObjectivePanel::IndexList* ObjectivePanel::SlotsToRefresh(GoalList* running)
{
    IndexList* refresh = New<IndexList>();
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        ObjectiveEntry* entry = EntryAt(i);
        if (entry != nullptr && entry->get_gameObject()->get_activeSelf() &&
            !ListContains(running, entry->get_Objective()))
            refresh->Add(i);
    }
    return refresh;
}

void ObjectivePanel::AssignReplacements(IndexList* refresh, GoalList* newObjectives, bool immediate)
{
    // The index moves on only after a successful assignment. Removing a position brings the next
    // one to the same index, so raising it there would skip an entry.
    for (int32_t n = 0; n < refresh->GetCount();)
    {
        ObjectiveEntry* entry = EntryAt((*refresh)[n]);
        ProgressGoal* next = FirstInactive(newObjectives);
        if (entry == nullptr || next == nullptr)
        {
            // Without a successor the entry loses its old goal, which marks it for the
            // RemoveEmptyEntries call that follows in ReplaceRoutine.
            if (entry != nullptr)
                entry->objective = nullptr;
            ListRemoveAt(refresh, n);
            continue;
        }
        entry->get_gameObject()->SetActive(true);
        entry->Bind(next, this);
        next->Accept(true);
        // The marker is for swaps the player gets to see; an immediate replacement goes without
        // it.
        if (!immediate)
            entry->SetNewMarker(true);
        ++n;
    }
}

// --- Snapshot --------------------------------------------------------------------------------

void ObjectivePanel::CaptureSnapshot(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    // Both records are created even if a slot has no goal; such a record is stored as created, and
    // a restore treats id 0 as an empty slot.
    RunObjectiveSlot* slots[2] = {New<RunObjectiveSlot>(), New<RunObjectiveSlot>()};
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        ProgressGoal* objective = ObjectiveAt(slot);
        if (objective == nullptr)
            continue;
        slots[slot]->objectiveId = objective->Id;
        slots[slot]->completion = objective->Progress;
        slots[slot]->completed = objective->Completed;
        slots[slot]->failed = objective->Failed;
        slots[slot]->timesCompleted = objective->CompletionCount;
        slots[slot]->timesOffered = objective->AcceptCount;
    }
    snapshot->objectiveSlot0 = slots[0];
    snapshot->objectiveSlot1 = slots[1];
    // Stores the accepted flag of every goal, not just the two in play, so that after a restore
    // the draws still prefer goals not yet used in this run.
    auto* offered = New<OrderedMap<int32_t, bool>>();
    for (int32_t i = 0; objectives != nullptr && i < objectives->GetCount(); ++i)
        if ((*objectives)[i] != nullptr)
            offered->Set((*objectives)[i]->Id, (*objectives)[i]->Accepted);
    snapshot->objectiveOffered = offered;
    snapshot->objectiveSeed = seed;
}

// Phase 1 is called by Start before goals are bound, phase 2 by RestoreRoutine once they are.
// Without a snapshot neither changes anything, so Start can call it for a new run too.
void ObjectivePanel::ApplySnapshot(int32_t phase)
{
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    if (snapshot == nullptr)
        return;
    if (phase == 1)
        RestoreSelection(snapshot);
    else
        RestoreSlotStates(snapshot);
}

void ObjectivePanel::RestoreSelection(RunSnapshot* snapshot)
{
    // From here on NeedsReplacement answers no, so showing the restored entries does not replace
    // goals by itself.
    restoredFromSnapshot = true;
    seed = snapshot->objectiveSeed;
    restoredId0 = SlotId(snapshot->objectiveSlot0);
    restoredId1 = SlotId(snapshot->objectiveSlot1);
    OrderedMap<int32_t, bool>* offered = snapshot->objectiveOffered;
    if (offered == nullptr)
        return;
    // Looked up by id: a flag for an id the list does not hold is ignored.
    for (int32_t i = 0; i < objectives->GetCount(); ++i)
    {
        ProgressGoal* objective = (*objectives)[i];
        if (objective == nullptr)
            continue;
        // A goal the snapshot does not mention is set to not accepted, even if its flag was set
        // before.
        bool flag = false;
        objective->Accepted = offered->TryGetValue(objective->Id, flag) && flag;
    }
}

// Writes the saved progress, results and counts into the goals now bound to the slots.
// AssignObjectivesById must have run first, as a slot without a goal is skipped.
void ObjectivePanel::RestoreSlotStates(RunSnapshot* snapshot)
{
    RunObjectiveSlot* slots[2] = {snapshot->objectiveSlot0, snapshot->objectiveSlot1};
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        ProgressGoal* objective = ObjectiveAt(slot);
        RunObjectiveSlot* record = slots[slot];
        if (objective == nullptr || record == nullptr)
            continue;
        objective->Progress = ClampFraction(record->completion);
        objective->Completed = record->completed;
        objective->Failed = record->failed;
        objective->AcceptCount = record->timesOffered;
        objective->CompletionCount = record->timesCompleted;
        // Called after the saved flags and counts are in place, so the check works on the restored
        // state.
        objective->CheckFailure(true);
        // Rebuilds the counter from the flags, because OnEntryCompleted is not called for goals
        // that were completed before the save.
        if (objective->Completed)
            ++completedInPlay;
    }
    // Calls ReplaceFinished directly, since NeedsReplacement refuses after a restore. The results
    // must be written back first, because AnyFinished reads them.
    if (snapshot->betweenFloors && AnyFinished())
        ReplaceFinished(false);
    AchievementManager::RestoreObjectivePoints(snapshot);
}

// Waits, restores the slot states and then brings each entry's display into line with its goal. A
// goal marked both completed and failed is shown as completed.
Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::RestoreRoutine()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(kRestoreDelay);
    ApplySnapshot(2);
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        ObjectiveEntry* entry = EntryAt(i);
        ProgressGoal* objective = entry != nullptr ? entry->get_Objective() : nullptr;
        if (objective == nullptr)
            continue;
        if (objective->Completed)
            entry->ShowCompletedState();
        else if (objective->Failed)
            entry->ShowFailedState();
        else
            entry->Refresh(objective);
    }
}

// Reports the outcome of the goals still being tracked when the panel goes away. The list can be
// null here, because Start may close the panel before setting it.
void ObjectivePanel::OnDestroy()
{
    const int32_t character = GetSelectedCharacter();
    for (int32_t i = 0; objectives != nullptr && i < objectives->GetCount(); ++i)
    {
        ProgressGoal* objective = (*objectives)[i];
        if (objective != nullptr && objective->Tracking)
            AnalyticsReporter::ReportObjectiveOutcome(character, objective->Id, objective->Tier,
                                                      objective->IsHardOnly(), objective->Completed);
    }
}
} // namespace Game

// The panel's run state below, such as the seed and the counters, is registered as private and not
// serialised. Whatever has to survive a reload must therefore go through CaptureSnapshot and the
// matching restore method.
VORPEX_BEGIN_CLASS(Game::ObjectiveSlotRow, "Game", "ObjectiveSlotRow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(groups, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ObjectiveSlotTable, "Game", "ObjectiveSlotTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(slot0Rows, kFieldPublic)
    VORPEX_FIELD(slot1Rows, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ObjectiveTuning, "Game", "ObjectiveTuning", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(specialGroup, kFieldPublic)
    VORPEX_FIELD(passes, kFieldPublic)
    VORPEX_FIELD(maxNormalGroup, kFieldPublic)
    VORPEX_FIELD(maxHardGroup, kFieldPublic)
    VORPEX_FIELD(replacementDelay, kFieldPublic)
    VORPEX_FIELD(floorStartDelay, kFieldPublic)
    VORPEX_FIELD(resultDelay, kFieldPublic)
    VORPEX_FIELD(excludedTags, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ObjectivePanel, "Game", "ObjectivePanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(debugVerbose, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(finalEntry, kFieldPublic)
    VORPEX_FIELD(slotTable, kFieldPublic)
    VORPEX_FIELD(tuning, kFieldPublic)
    VORPEX_FIELD(summary, kFieldPublic)
    VORPEX_FIELD(layout, kFieldPublic)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(tab, kFieldPublic)
    VORPEX_FIELD(expandedView, kFieldPublic)
    VORPEX_FIELD(tabTween, kFieldPublic)
    VORPEX_FIELD(dim, kFieldPublic)
    VORPEX_FIELD(seed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rank, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finalEntryMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(entriesHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(swapRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(objectives, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(candidates0, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(candidates1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fallback, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slot0HasCandidates, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slot1HasCandidates, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slotsWithCandidates, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(inPlay, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completedInPlay, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(completedInRun, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restoredId0, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restoredId1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(replacement, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restoredFromSnapshot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(expanded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tabSlidAway, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(presentationQueue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(presented, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debugWrapped, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(debugIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dimFade, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(replacementEnded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnOpenPressed)
    VORPEX_METHOD(OnClosePressed)
    VORPEX_METHOD(OnTabSlideFinished)
    VORPEX_METHOD(OnSwapAnimationDone)
    VORPEX_METHOD(ShowEntries)
    VORPEX_METHOD(HideEntries)
    VORPEX_METHOD(HideFinalEntry)
    VORPEX_METHOD(UseFloorStartDelay)
    VORPEX_METHOD(UseResultDelay)
    VORPEX_METHOD(ReplaceFinished)
    VORPEX_METHOD(NeedsReplacement)
    VORPEX_METHOD(UpdateVisibility)
    VORPEX_METHOD(SetExpanded)
    VORPEX_METHOD(RefreshSummary)
    VORPEX_METHOD_EX("get_RestoredFromSnapshot", &Self::get_RestoredFromSnapshot, kMethodPublic)
    VORPEX_METHOD_EX("set_RestoredFromSnapshot", &Self::set_RestoredFromSnapshot, kMethodPublic)
VORPEX_END_CLASS()
