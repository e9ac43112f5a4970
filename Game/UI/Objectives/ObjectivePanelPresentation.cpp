// How the objectives panel is drawn: the tab beside the play area and the
// expanded view over a dimmed screen, the per-frame rules that hide the
// panel or only its tab, the summary line, the queue that presents one
// changed entry at a time, the swap animation, the layout refresh and the
// developer keys.

#include "Game/UI/Objectives/ObjectivePanel.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiNames.h"
#include "Game/UI/Objectives/ObjectiveEntry.h"
#include "Game/UI/Objectives/ObjectivePanelNeighbours.h"
#include "Game/UI/Objectives/ObjectiveSummary.h"
#include "Game/UI/Objectives/RewardText.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/TrackLevelManager.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MethodInvoker.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The texts of the panel's data.
constexpr const char* kCountSeparator = "/";
constexpr const char* kOpenSound = "uiObjectivesOpen";
constexpr const char* kCloseSound = "uiObjectivesClose";
constexpr const char* kSwapState = "ObjectiveSwap";
constexpr const char* kCardBoardName = "RoomCardPanel";
// Besides the floor's own panel, the tab stays away while this one is open.
constexpr const char* kFloorRewardPanel = "FloorReward";
constexpr const char* kRemainingOneKey = "objectives_remaining_one";
constexpr const char* kRemainingManyKey = "objectives_remaining_many";
constexpr const char* kRewardHeaderKey = "objectives_reward_header";
constexpr const char* kRewardPrefix = "objectives_reward_";
constexpr const char* kCharacterTitleSuffix = "_character_title";
constexpr const char* kCharacterDescriptionKey = "objectives_reward_character_description";
constexpr const char* kCharacterHeaderKey = "objectives_reward_character_header";
constexpr const char* kUpgradeHeaderKey = "objectives_reward_upgrade_header";
constexpr const char* kUpgradeDescriptionKey = "objectives_reward_upgrade_description";
constexpr const char* kGenericHeaderKey = "objectives_reward_generic_header";
constexpr const char* kGenericTitleKey = "objectives_reward_generic_title";
constexpr const char* kGenericDescriptionKey = "objectives_reward_generic_description";
constexpr const char* kGenericDetailSuffix = "_generic_detail";
constexpr const char* kTrackHeaderKey = "objectives_reward_track_header";
constexpr const char* kTrackItemText = "+ ";
constexpr const char* kTrackUpgradeInfix = "_upgrade_";
constexpr const char* kTrackUpgradeSuffix = "_description";
// The index is the track entry's kind. Kinds 0 and 3 are empty here because DescribeTrackReward
// builds their description keys from the payload or the value, and it reads this table for kinds
// 1, 2 and 4 alone.
constexpr const char* kTrackKindSuffixes[5] = {"", "_track_life", "_track_charge", "", "_track_skin"};
constexpr const char* kTrackLevelPrefix = "objectives_reward_level_";
constexpr const char* kTrackLevelSuffix = "_title";
constexpr const char* kTrackLevelInfix = "_level_";
constexpr const char* kTrackUnknownText = "?";
// The next reward's kind texts and what they describe.
enum RewardKind : int32_t
{
    kTrackReward = 0,
    kCharacterReward = 1,
    kUpgradeReward = 2,
    kGenericReward = 3,
};
// Pairs a reward's kind text with the branch that describes it. Several texts may share a kind:
// "relic" and "item" are described just as "upgrade" is.
struct KindRow
{
    const char* text;
    RewardKind kind;
};
constexpr KindRow kRewardKinds[6] = {{"track", kTrackReward},     {"character", kCharacterReward},
                                     {"upgrade", kUpgradeReward}, {"relic", kUpgradeReward},
                                     {"item", kUpgradeReward},    {"generic", kGenericReward}};
// Key codes of the developer keys the engine's key list does not name.
constexpr int32_t kKeySeven = 55;
constexpr int32_t kKeyEight = 56;
constexpr int32_t kKeyNine = 57;
constexpr int32_t kKeyJ = 106;
constexpr int32_t kKeyK = 107;

// The default answers, in force until SetObjectivePanelNeighbours installs others. The slot is
// constant-initialised from this object's address, so it does not depend on the order in which
// static objects are constructed.
ObjectivePanelNeighbours s_NullNeighbours;
constinit Nuvra::ServiceSlot<ObjectivePanelNeighbours> s_Neighbours(s_NullNeighbours);

// An instance that fails the Obj test comes back as a plain null, so callers need no more than a
// comparison with nullptr.
GameFlowController* Flow()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow : nullptr;
}

// Gives -1 when there is no flow controller or it has no current state, so callers can compare the
// number without a null check of their own.
int32_t StateKind()
{
    GameFlowController* flow = Flow();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->kind : -1;
}

UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// A missing registry, a missing player table or a selected character that is not in the table all
// count as not dead, so none of them hides the panel.
bool IsPlayerDead()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry) || registry->get_Players() == nullptr)
        return false;
    PlayerCharacter* player = nullptr;
    return registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player) &&
           Obj<PlayerCharacter>(player) && player->get_IsDead();
}

bool DebugKeysOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) && console->CheatsEnabled;
}

// A label that is not there is skipped, so the summary code can write its texts without testing
// each label first.
void SetLabel(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->SetText(text);
}

void SetObjectActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

bool ActiveInHierarchy(NuvraEngine::GameObject* object)
{
    return Obj<NuvraEngine::GameObject>(object) && object->get_activeInHierarchy();
}

System::String* Key(const std::string& text)
{
    return NewString(text.c_str());
}

System::String* Localised(const std::string& key)
{
    return Localization::Get(Key(key));
}

// Puts the selected character's number between the two parts. For character 2,
// "objectives_reward_" and "_character_title" give "objectives_reward_2_character_title".
std::string CharacterKey(const char* prefix, const char* suffix)
{
    return std::string(prefix) + std::to_string(GetSelectedCharacter()) + suffix;
}

System::String* FormatWith(const char* key, System::Object* value)
{
    System::ArrayOf<System::Object*>* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    (*args)[0] = value;
    return Localization::Format(NewString(key), args);
}

System::Object* Boxed(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

// The table of kind texts, built once per process (in static data, where
// the collector sees it).
OrderedMap<System::String*, int32_t>* s_RewardKinds = nullptr;

// The table is filled through a local and stored in the static last, so a non-null static means
// that the rows are in.
OrderedMap<System::String*, int32_t>* RewardKindTable()
{
    if (s_RewardKinds == nullptr)
    {
        auto* table = New<OrderedMap<System::String*, int32_t>>();
        for (const KindRow& row : kRewardKinds)
            table->Set(NewString(row.text), row.kind);
        s_RewardKinds = table;
    }
    return s_RewardKinds;
}

// Walks the keys and compares them as text, then takes the value at the same index, so keys and
// values must stay parallel. "relic" gives kUpgradeReward; null or an unlisted text falls back to
// kGenericReward.
int32_t RewardKindOf(System::String* text)
{
    if (text == nullptr)
        return kGenericReward;
    OrderedMap<System::String*, int32_t>* table = RewardKindTable();
    for (int32_t i = 0; i < table->keys->GetCount(); ++i)
        if (TextEquals((*table->keys)[i], text))
            return (*table->values)[i];
    return kGenericReward;
}
} // namespace

ObjectivePanelNeighbours& GetObjectivePanelNeighbours()
{
    return s_Neighbours.Get();
}

ObjectivePanelNeighbours* SetObjectivePanelNeighbours(ObjectivePanelNeighbours* neighbours)
{
    return s_Neighbours.Install(neighbours);
}

// --- Frames and visibility -------------------------------------------------------------------

void ObjectivePanel::OnEnable()
{
    // The dim is cleared before the view is closed. A fade started by SetExpanded(false) then
    // reads alpha 0 and has nothing left to do, so no old dimming shows after the panel is enabled
    // again.
    SetDimAlpha(0.0f);
    if (expanded)
        SetExpanded(false);
}

void ObjectivePanel::Update()
{
    // An entry that was presented but has finished no longer counts, which lets the next one in
    // the queue take its turn.
    const bool presenting = Obj<ObjectiveEntry>(presented) && presented->get_IsPresenting();
    if (presentationQueue->GetCount() > 0 && !presenting)
    {
        UiManager* ui = Ui();
        if (StateKind() == kLevelKind && ui != nullptr && ui->get_InteractionBlocked())
        {
            // During a level with interaction blocked, the waiting presentations are dropped
            // rather than postponed. A merely busy interface, by contrast, leaves the queue as it
            // is for a later frame.
            presentationQueue->Clear();
        }
        else if (ui == nullptr || !ui->get_IsBusy())
        {
            // The previous entry is reset before the field is overwritten, since afterwards the
            // panel has no handle on which entry it presented last.
            if (Obj<ObjectiveEntry>(presented))
                presented->ResetPresentation();
            // The entry is recorded and taken off the queue before Present runs. If presenting it
            // reports another change, QueueEntryPresentation can then recognise it as the current
            // entry instead of finding it still waiting.
            presented = (*presentationQueue)[0];
            ListRemoveAt(presentationQueue, 0);
            if (Obj<ObjectiveEntry>(presented))
                presented->Present(true);
        }
    }
    UpdateVisibility();
    HandleDebugKeys();
}

void ObjectivePanel::QueueEntryPresentation(ObjectiveEntry* entry)
{
    if (!Obj<ObjectiveEntry>(entry))
        return;
    // An entry that is on show or already waiting takes the new progress at once and is not added
    // again. Two quick changes to one entry therefore lead to one presentation, not two in a row.
    if ((entry == presented && entry->get_IsPresenting()) || ListContains(presentationQueue, entry))
        entry->ApplyProgress();
    else
        presentationQueue->Add(entry);
}

void ObjectivePanel::UpdateVisibility()
{
    if (Obj<NuvraEngine::GameObject>(root))
    {
        // The root is switched only when its active state disagrees with the answer, so an
        // unchanged answer costs no SetActive call.
        const bool hideAll = ShouldHideAll();
        if (root->get_activeInHierarchy() && hideAll)
            root->SetActive(false);
        else if (!root->get_activeInHierarchy() && !hideAll)
            root->SetActive(true);
    }
    if (Obj<NuvraEngine::GameObject>(tab))
    {
        UiManager* ui = Ui();
        const bool busy = ui != nullptr && ui->get_IsBusy();
        // The busy case must come first: ShouldHideTab is also true while the interface is busy,
        // and testing it earlier would cut the tab off instead of sliding it. Once tabSlidAway is
        // set, both hiding branches stand back, so the slide is neither restarted nor interrupted
        // on later frames.
        if (tab->get_activeInHierarchy() && busy && !tabSlidAway)
            SlideTabAway();
        else if (tab->get_activeInHierarchy() && ShouldHideTab() && !tabSlidAway)
            SetTabShown(false);
        else if (!tab->get_activeInHierarchy() && !ShouldHideTab())
            SetTabShown(true);
    }
    // Closes the view when the tab's own rules forbid it, or when the view object is active
    // although the flag says closed. SetExpanded(false) also activates the tab; if the tab must
    // stay hidden, the next Update puts it away again.
    if (ActiveInHierarchy(expandedView) && (ShouldHideTab() || !expanded))
        SetExpanded(false);
    if (StateKind() == kMenuKind)
        ClosePanel();
}

bool ObjectivePanel::ShouldHideAll()
{
    if (IsPlayerDead())
        return true;
    const int32_t kind = StateKind();
    if (kind == 7 || kind == 6 || kind == kMenuKind)
        return true;
    UiManager* ui = Ui();
    // A running sequence hides the panel only while entriesHidden is false; an open screen hides
    // it either way.
    if (ui != nullptr && (ui->get_ScreenOpen() || (ui->get_SequenceRunning() && !entriesHidden)))
        return true;
    return PauseController::get_IsPaused();
}

bool ObjectivePanel::ShouldHideTab()
{
    UiManager* ui = Ui();
    // The card answer is worked out first but has the last word only if no rule below hides the
    // tab. It starts as hidden, so without an interface manager or a card component the tab stays
    // away. With a finished choice it becomes false, and the tab shows once the other rules agree.
    bool fallbackHide = true;
    if (ui != nullptr)
    {
        bool done = false;
        NuvraEngine::GameObject* board = ui->FindPanelCompanion(NewString(kCardBoardName));
        if (GetObjectivePanelNeighbours().FindCardChoice(board, done))
            fallbackHide = !done;
    }
    if (StateKind() != kLevelKind)
        return true;
    if (ui != nullptr &&
        (ui->get_IsBusy() || ui->get_ScreenOpen() || (ui->get_SequenceRunning() && !entriesHidden)))
        return true;
    if (finalEntryMode)
        return true;
    // A game mode other than 0 keeps the tab hidden; with no flow controller the mode rule does
    // not apply.
    GameFlowController* flow = Flow();
    if (flow != nullptr && flow->get_GameMode() != 0)
        return true;
    // A look-up only: the panels are not woken by the tab's question.
    if (ui != nullptr && (Obj<Kite::ToolkitPanel>(ui->FindPanel(NewString(FloorNames::kFloorState))) ||
                          Obj<Kite::ToolkitPanel>(ui->FindPanel(NewString(kFloorRewardPanel)))))
        return true;
    return fallbackHide;
}

void ObjectivePanel::SlideTabAway()
{
    // The flag tells UpdateVisibility that the slide has begun. It holds until OnTabSlideFinished
    // has switched the tab off and clears it.
    tabSlidAway = true;
    if (Obj<Kite::KiteTweener>(tabTween))
        tabTween->PlayForward();
}

void ObjectivePanel::SetTabShown(bool shown)
{
    // The summary is rebuilt on hiding as well as on showing, and before the object is switched,
    // so the tab does not appear with old counts.
    RefreshSummary();
    SetObjectActive(tab, shown);
    if (shown && Obj<Kite::KiteTweener>(tabTween))
    {
        // From its slid-away position back in.
        tabTween->PlayReverse();
        tabTween->ResetToBeginning();
        tabTween->PlayReverse();
    }
}

void ObjectivePanel::OnTabSlideFinished()
{
    // The widget's alpha tells the two directions apart. Above 0 the tab has come into view and
    // stays as it is; at 0, or without a widget, it has left and is switched off.
    Kite::ToolkitWidget* widget =
        Obj<NuvraEngine::GameObject>(tab) ? tab->GetComponent<Kite::ToolkitWidget>() : nullptr;
    if (Obj<Kite::ToolkitWidget>(widget) && widget->get_Alpha() > 0.0f)
        return;
    // The tab is switched off before its tween is reset, so the return to the start position is
    // not seen. The flag is cleared last, which lets UpdateVisibility bring the tab back when the
    // rules allow it.
    SetTabShown(false);
    if (Obj<Kite::KiteTweener>(tabTween))
        tabTween->ResetToBeginning();
    tabSlidAway = false;
}

// --- The expanded view -----------------------------------------------------------------------

void ObjectivePanel::SetExpanded(bool open)
{
    // The one place that changes the flag, the view, the tab, the dim, the entries and the pause
    // permission together. Setting any of them alone would leave the others out of step.
    expanded = open;
    SetObjectActive(expandedView, open);
    SetObjectActive(tab, !open);
    // A fade still running is stopped first, or two routines would push the alpha in opposite
    // directions. The new one starts from the colour reached so far, so a quick open and close
    // turns round without a jump.
    if (dimFade != nullptr)
    {
        StopCoroutine(dimFade);
        dimFade = nullptr;
    }
    if (get_isActiveAndEnabled())
        dimFade = StartCoroutine(DimFadeRoutine(open));
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if (ObjectiveEntry* entry = EntryAt(i))
            entry->SetShown(open, true);
    // No pause while the view is open; a closing view gives it back a
    // frame later, so the close press does not pause as well.
    if (!open && get_isActiveAndEnabled())
        StartCoroutine(AllowPauseRoutine());
    else if (open)
        PauseController::set_AllowPause(false);
}

void ObjectivePanel::OnOpenPressed()
{
    UiManager* ui = Ui();
    // A refused transition drops the press entirely: no sound, and the view stays as it was. The
    // sound must therefore come after this test.
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    GameAudioManager::PlaySound(NewString(kOpenSound));
    SetExpanded(true);
}

void ObjectivePanel::OnClosePressed()
{
    UiManager* ui = Ui();
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    GameAudioManager::PlaySound(NewString(kCloseSound));
    SetExpanded(false);
}

void ObjectivePanel::SetDimAlpha(float alpha)
{
    if (!Obj<Kite::ToolkitWidget>(dim))
        return;
    dim->set_Color(NuvraEngine::Color(0.0f, 0.0f, 0.0f, alpha));
}

// Moves the dim's alpha to 1 or 0, starting from its present value. Unscaled time keeps the fade
// going while game time is slowed or stopped. The counter may overshoot, for example to 1.04,
// which ends the loop, while the clamp writes exactly 1. If the alpha is already at its goal, the
// loop does not run.
Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::DimFadeRoutine(bool show)
{
    float value = Obj<Kite::ToolkitWidget>(dim) ? dim->get_Color().a : 0.0f;
    while (show ? value < 1.0f : value > 0.0f)
    {
        co_yield nullptr;
        value += NuvraEngine::Time::get_unscaledDeltaTime() * kDimRate * (show ? 1.0f : -1.0f);
        SetDimAlpha(std::clamp(value, 0.0f, 1.0f));
    }
    // Drops the handle of a finished fade, so that a later SetExpanded has no need to stop it.
    dimFade = nullptr;
}

Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::AllowPauseRoutine()
{
    co_yield nullptr;
    PauseController::set_AllowPause(true);
}

// --- Summary ---------------------------------------------------------------------------------

void ObjectivePanel::RefreshSummary()
{
    // This test also covers RefreshRewardText and the Describe methods, which use the summary
    // without checking it.
    if (summary == nullptr)
        return;
    // With nothing in play, 0 >= 0 counts as done, so the done marks show and the count is blank.
    // With 2 of 5 completed the marks are off and both count labels read "2/5".
    const bool allDone = completedInPlay >= inPlay;
    SetObjectActive(summary->allDoneA, allDone);
    SetObjectActive(summary->allDoneB, allDone);
    System::String* count =
        allDone ? NewString("")
                : Key(std::to_string(std::min(completedInPlay, inPlay)) + kCountSeparator + std::to_string(inPlay));
    SetLabel(summary->countLabelA, count);
    SetLabel(summary->countLabelB, count);
    SetLabel(summary->totalLabel, Key(std::to_string(completedInRun)));
    RefreshRewardText();
}

void ObjectivePanel::RefreshRewardText()
{
    DebugLine("Objectives: reward text");
    RewardText* text = RewardText::Create();
    // The fresh text object is attached to the summary before it is filled, because the Describe
    // methods fetch it from there rather than take it as a parameter.
    summary->rewardText = text;
    System::Object* next = AchievementManager::GetNextReward();
    if (next == nullptr)
    {
        text->header = text->title = text->description = NewString("");
    }
    else
    {
        switch (RewardKindOf(AchievementManager::GetRewardKindText(next)))
        {
        case kTrackReward:
            // The count of track rewards serves as the index of the track entry to describe.
            DescribeTrackReward(AchievementManager::CountTrackRewards(GetSelectedCharacter()));
            break;
        case kCharacterReward:
            DescribeCharacterReward();
            break;
        case kUpgradeReward:
            DescribeUpgradeReward(next);
            break;
        default:
            DescribeGenericReward();
            break;
        }
    }
    // Worked out apart from the reward's kind, so it is also set when there is no next reward. A
    // remainder of 0 or less gives an empty text, 1 uses the singular key, and 4 uses the plural
    // key with 4 as its argument.
    const int32_t remaining =
        AchievementManager::GetRemaining(GetSelectedCharacter(), AchievementManager::GetRewardRank());
    if (remaining < 1)
        text->remaining = NewString("");
    else
        text->remaining = FormatWith(remaining == 1 ? kRemainingOneKey : kRemainingManyKey, Boxed(remaining));
    SetLabel(summary->remainingLabel, text->remaining);
    SetLabel(summary->rewardTitleLabel, text->title);
    SetLabel(summary->rewardDescriptionLabel, text->description);
}

// Needs summary->rewardText to be in place, as the other Describe methods do; RefreshRewardText
// sees to that.
void ObjectivePanel::DescribeCharacterReward()
{
    RewardText* text = summary->rewardText;
    text->title = Localised(CharacterKey(kRewardPrefix, kCharacterTitleSuffix));
    text->description = Localised(kCharacterDescriptionKey);
    text->header = Localised(kCharacterHeaderKey);
}

// When the manager or the upgrade cannot be found, only the title is left empty; the header and
// description do not depend on the upgrade.
void ObjectivePanel::DescribeUpgradeReward(System::Object* next)
{
    RewardText* text = summary->rewardText;
    UpgradeManager* manager = UpgradeManager::get_Instance();
    UpgradeEffect* upgrade = Obj<UpgradeManager>(manager)
                                 ? manager->FindUpgrade(AchievementManager::GetRewardIdText(next))
                                 : nullptr;
    text->header = Localised(kUpgradeHeaderKey);
    text->title = upgrade != nullptr ? Localization::Get(upgrade->GetNameKey(GetSelectedCharacter())) : NewString("");
    text->description = Localised(kUpgradeDescriptionKey);
}

void ObjectivePanel::DescribeGenericReward()
{
    RewardText* text = summary->rewardText;
    text->header = Localised(kGenericHeaderKey);
    text->title = Localised(kGenericTitleKey);
    // The character's detail text is localised first and then inserted into the shared
    // description. For character 1 its key is "objectives_reward_1_generic_detail".
    text->description =
        FormatWith(kGenericDescriptionKey, Localised(CharacterKey(kRewardPrefix, kGenericDetailSuffix)));
}

// Turns one entry of the selected character's track into title and description by its kind; the
// header is the same for every kind. An index without an entry becomes kind -1 and so reaches the
// default branch, which shows "?" in both places.
void ObjectivePanel::DescribeTrackReward(int32_t index)
{
    RewardText* text = summary->rewardText;
    const int32_t character = GetSelectedCharacter();
    int32_t kind = -1;
    System::String* payload = nullptr;
    bool named = false;
    int32_t value = 0;
    if (!TrackLevelManager::GetTrackEntry(character, index, kind, payload, named, value))
        kind = -1;
    const std::string prefix = kRewardPrefix + std::to_string(character);
    switch (kind)
    {
    case 0:
        // A named entry carries its display text in the payload, which is used unlocalised, with
        // "+ " before it in the description. Otherwise the payload is an upgrade id: for character
        // 2 and id "abc" the description key is "objectives_reward_2_upgrade_abc_description".
        if (named)
        {
            text->title = payload != nullptr ? payload : NewString("");
            text->description = Key(kTrackItemText + UiText(text->title));
        }
        else
        {
            UpgradeManager* manager = UpgradeManager::get_Instance();
            UpgradeEffect* upgrade = Obj<UpgradeManager>(manager) ? manager->FindUpgrade(payload) : nullptr;
            text->title = upgrade != nullptr ? Localization::Get(upgrade->GetNameKey(character)) : NewString("");
            text->description = Localised(prefix + kTrackUpgradeInfix + UiText(payload) + kTrackUpgradeSuffix);
        }
        break;
    case 1:
    case 2:
    case 4:
        // The title is shared by all characters while the description is not. Kind 1 for character
        // 2 gives "objectives_reward_track_1_title" and "objectives_reward_2_track_life".
        text->title = Localised(std::string(kRewardPrefix) + "track_" + std::to_string(kind) + "_title");
        text->description = Localised(prefix + kTrackKindSuffixes[kind]);
        break;
    case 3:
        // Here the value selects the texts. Value 3 for character 2 gives
        // "objectives_reward_level_3_title" and "objectives_reward_2_level_3_description".
        text->title = Localised(kTrackLevelPrefix + std::to_string(value) + kTrackLevelSuffix);
        text->description = Localised(prefix + kTrackLevelInfix + std::to_string(value) + kTrackUpgradeSuffix);
        break;
    default:
        text->title = text->description = NewString(kTrackUnknownText);
        break;
    }
    text->header = Localised(kTrackHeaderKey);
}

// --- Swap animation and layout ---------------------------------------------------------------

Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::SwapOutRoutine(IndexList* indices, GoalList* running)
{
    // Waits for the panel to be active in the hierarchy, since the animations started below, and
    // the end event the routine waits for, need active objects.
    while (!get_gameObject()->get_activeInHierarchy())
        co_yield nullptr;
    DebugLine("Objectives: swap out");
    bool animated = false;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        ObjectiveEntry* entry = EntryAt(i);
        if (entry == nullptr)
            continue;
        // An index in the list swaps; any other entry leaves unless its objective is still
        // running. With three entries, indices {1} and only entry 0's objective in running, entry
        // 1 swaps, entry 0 stays and entry 2 leaves.
        if (ListContains(indices, i))
        {
            if (Obj<NuvraEngine::Animator>(entry->swapAnimator))
            {
                entry->swapAnimator->set_speed(1.0f);
                // Starting at time 0 replays the state from its beginning even if the animator was
                // already in it.
                entry->swapAnimator->PlayByName(NewString(kSwapState), 0, 0.0f);
                animated = true;
            }
            GameAudioManager::PlaySound(NewString(Names::kObjectiveSwapSound));
        }
        else if (!ListContains(running, entry->get_Objective()))
        {
            DebugLine("Objectives: entry leaves");
            if (Obj<Kite::KiteTweener>(entry->leaveTween))
                entry->leaveTween->PlayForward();
        }
    }
    // Only a swap animation's end event clears the wait: without one
    // playing, nothing would, and the replacement would never finish.
    swapRunning = animated;
    while (swapRunning)
        co_yield nullptr;
}

void ObjectivePanel::OnSwapAnimationDone()
{
    // An end event that arrives while no replacement is under way is ignored. During one, the
    // first event releases SwapOutRoutine, however many entries are swapping.
    if (replacement != nullptr)
        swapRunning = false;
}

Nuvra::Vorpex::ManagedEnumerator ObjectivePanel::LayoutRefreshRoutine()
{
    // The frame's delay lets changes made to the entries in the starting frame take hold before
    // the layout places them.
    co_yield nullptr;
    if (!Obj<Kite::KiteLayout>(layout))
        co_return;
    layout->set_enabled(true);
    layout->Reposition();
    layout->set_RepositionNow(true);
}

// --- Developer keys --------------------------------------------------------------------------

void ObjectivePanel::HandleDebugKeys()
{
    using NuvraEngine::Input;
    using NuvraEngine::KeyCode;
    // These keys need the console's cheats to be on. The hide report on key eight stands outside
    // the test and works without them.
    if (DebugKeysOn())
    {
        // Runs an action on the entries that exist. A return inside an action skips that one
        // entry, not the rest.
        const auto each = [this](auto&& action) {
            for (int32_t i = 0; i < entries->GetCount(); ++i)
                if (ObjectiveEntry* entry = EntryAt(i))
                    action(entry);
        };
        if (Input::GetKeyDown(KeyCode::Tab))
            each([](ObjectiveEntry* entry) {
                if (entry->get_Objective() != nullptr)
                    entry->get_Objective()->ForceComplete();
            });
        // Calls the entry's completion handler directly and leaves the goal itself alone, unlike
        // the Tab key, which completes the goal. The right arrow does the same for failure.
        if (Input::GetKeyDown(KeyCode::LeftArrow))
            each([](ObjectiveEntry* entry) { entry->OnObjectiveCompleted(entry->get_Objective()); });
        if (Input::GetKeyDown(KeyCode::UpArrow))
            each([](ObjectiveEntry* entry) {
                if (entry->get_Objective() != nullptr)
                    entry->Refresh(entry->get_Objective());
            });
        if (Input::GetKeyDown(KeyCode::RightArrow))
            each([](ObjectiveEntry* entry) { entry->OnObjectiveFailed(entry->get_Objective()); });
        if (Input::GetKeyDown(KeyCode::DownArrow))
            each([](ObjectiveEntry* entry) { entry->HideAllStates(); });
        const bool cycle = Input::GetKeyDownInt(kKeyJ);
        const bool cycleMatching = Input::GetKeyDownInt(kKeyK);
        if ((cycle || cycleMatching) && GameFlowController::get_CurrentLevel() == 0)
        {
            // Cleared once per key press, not per entry. The entries share the index and this
            // flag, so they receive successive objectives, and the whole press may start over from
            // the first id just once.
            debugWrapped = false;
            each([this, cycleMatching](ObjectiveEntry* entry) { DebugCycleObjective(entry, cycleMatching); });
        }
        if (Input::GetKeyDownInt(kKeyNine))
            debugVerbose = true;
        if (Input::GetKeyDownInt(kKeySeven))
            each([](ObjectiveEntry* entry) {
                ProgressGoal* objective = entry->get_Objective();
                if (objective == nullptr)
                    return;
                NuvraEngine::Debug::Log(Key("Objective " + std::to_string(objective->Id) + " active " +
                                            (objective->Tracking ? "True" : "False") + " level " +
                                            std::to_string(objective->Level)));
            });
    }
    if (Input::GetKeyDownInt(kKeyEight))
    {
        UiManager* ui = Ui();
        const auto flag = [](bool value) { return value ? std::string("True") : std::string("False"); };
        // Lists the conditions ShouldHideAll tests, with the state as a bare number, to show which
        // of them is keeping the panel away.
        NuvraEngine::Debug::Log(Key(
            "Objectives hidden: dead " + flag(IsPlayerDead()) + " state " + std::to_string(StateKind()) +
            " screen " + flag(ui != nullptr && ui->get_ScreenOpen()) + " sequence " +
            flag(ui != nullptr && ui->get_SequenceRunning() && !entriesHidden) + " paused " +
            flag(PauseController::get_IsPaused())));
    }
}

// Gives the entry the next objective by id, going on from debugIndex. With ids 1 and 3 and the
// index at 2, id 2 is missing, so 3 is taken and the index becomes 4. The next call passes the
// largest id, returns to 0 and takes 1.
void ObjectivePanel::DebugCycleObjective(ObjectiveEntry* entry, bool matching)
{
    if (objectives == nullptr || !Obj<ObjectiveEntry>(entry))
        return;
    int32_t largest = 0;
    for (int32_t i = 0; i < objectives->GetCount(); ++i)
        if ((*objectives)[i] != nullptr)
            largest = std::max(largest, (*objectives)[i]->Id);
    // The comparison further down works both ways: at difficulty 2 a matching cycle accepts
    // hard-only objectives alone, and at any other it accepts none of them.
    const bool hard = Flow() != nullptr && Flow()->get_Difficulty() == 2;
    for (;;)
    {
        ProgressGoal* found = nullptr;
        for (int32_t i = 0; i < objectives->GetCount() && found == nullptr; ++i)
            if ((*objectives)[i] != nullptr && (*objectives)[i]->Id == debugIndex)
                found = (*objectives)[i];
        // Advanced before any way out of the loop body, so neither a skipped id nor one just
        // handed out is tried again at once.
        ++debugIndex;
        if (found == nullptr)
        {
            if (debugIndex <= largest)
                continue;
            debugIndex = 0;
            // This is what ends the loop. After the first return to 0 the full range of ids is
            // tried once more; passing the end again means nothing fits, and the entry keeps its
            // objective. An empty list ends here too.
            if (debugWrapped)
            {
                NuvraEngine::Debug::LogError(NewString("Objectives: no objective left to cycle to"));
                return;
            }
            debugWrapped = true;
            NuvraEngine::Debug::Log(NewString("Objectives: cycling from the first id again"));
            continue;
        }
        if (matching && (GetSelectedCharacter() != found->GetCharacter() || hard != found->IsHardOnly()))
            continue;
        entry->Refresh(found);
        // Written after Refresh so that the debug text is what remains on the label. Tier 1, level
        // 3, id 12 and character 2 on a hard-only objective read "g1 l3 #12 c2 hard".
        SetLabel(entry->levelLabel,
                 Key("g" + std::to_string(found->Tier) + " l" + std::to_string(found->Level) + " #" +
                     std::to_string(found->Id) + " c" + std::to_string(found->GetCharacter()) +
                     (found->IsHardOnly() ? " hard" : "")));
        return;
    }
}
} // namespace Game
