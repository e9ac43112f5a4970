// The card map's action bar and its five card actions in the running arena:
// charges per kind, the slots at the map's anchors, the snapshot, the
// errors, and each action on a chosen card of a dealt board.

#include "Tests/Game/Run/CardMapFixture.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CardActionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/ActionBar/ActionBar.h"
#include "Game/Run/ActionBar/ActionBarUpgrades.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/BoardEvents/BoardEventDraw.h"
#include "Game/Run/CardActions/CardActions.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Answers the bar's questions about upgrades from plain members. The defaults mean that no upgrade
// is owned, and a scenario may change a member between two steps. Scenarios install a local
// object, so they put nullptr back before it goes out of scope.
struct Upgrades : ActionBarUpgrades
{
    int32_t VariantCharges() override { return m_Variant; }
    bool VariantChoiceOption() override { return m_Option; }
    bool TransmuteActive() override { return m_Transmute; }
    int32_t TransmuteValue() override { return m_Transmute ? 1 : 0; }
    // The value is written even when the answer is false, so the caller reads 0 and not whatever
    // it passed in.
    bool RevealCharges(int32_t& value) override
    {
        value = m_Reveal;
        return m_Reveal > 0;
    }
    int32_t m_Variant = 0;
    bool m_Option = false;
    bool m_Transmute = false;
    int32_t m_Reveal = 0;
};

// The fakes' UI, refusing screen transitions while asked to.
struct GatedUi : FakeUi
{
    // Only the transition request is overridden; other calls still go to the fakes' UI and are
    // recorded there.
    bool TryStartScreenTransition(float) override { return !m_Refuse; }
    bool m_Refuse = false;
};

// Kept at file level so that the helpers, and the lambdas without captures given to StepUntil, can
// reach the board. It must be set, by DealtBoard or by hand, before any helper that looks up a
// card.
RoomCardMap* s_Map;

// Five slot anchors on the map, 100 units apart downwards.
void AddAnchors(RoomCardMap* map)
{
    // The list is made anew with one anchor per position. Position n lies at y = -100 * n, so a
    // slot in position 3 is later read at y -300.
    map->ActionSlotAnchors = Nuvra::Vorpex::New<RoomCardMap::List<GameObject*>>();
    for (int32_t at = 0; at < ActionBar::kPositions; ++at)
    {
        GameObject* anchor = GameObject::New(NewString("Anchor"));
        // The parent comes first, so that the local position set next is measured from the map.
        anchor->get_transform()->set_parent(map->get_transform());
        anchor->get_transform()->set_localPosition(NuvraEngine::Vector3(-500.0f, -100.0f * float(at), 0.0f));
        map->ActionSlotAnchors->Add(anchor);
    }
}

// The slot prefab the level data hands out: a slot with its two labels.
void AddSlotPrefab()
{
    GameObject* prefab = GameObject::New(NewString("ActionSlot"));
    ActionSlot* slot = prefab->AddComponent<ActionSlot>();
    slot->TitleLabel = GameObject::New(NewString("Title"))->AddComponent<UILabel>();
    slot->CountLabel = GameObject::New(NewString("Count"))->AddComponent<UILabel>();
    // The labels become children of the prefab, so they belong to the hierarchy that is copied for
    // each slot.
    for (UILabel* label : {slot->TitleLabel, slot->CountLabel})
        label->get_transform()->set_parent(prefab->get_transform());
    // The prefab goes into the level data's list, so the level database must exist: MakeCore has
    // to run before this.
    LevelDatabase::get_Instance()->UiPrefabs->Add(prefab);
}

// Makes the board, gives it anchors and a slot prefab, and runs the deal to its end. With during
// set, a kind-2 charge arrives while the cards are still being dealt: the count rises at once, but
// the slot has to wait for the deal to finish.
RoomCardMap* DealtBoard(GameArena& arena, const std::vector<int32_t>& indices, int32_t rows, bool during = false)
{
    s_Map = MakeBoard(Records(indices));
    AddAnchors(s_Map);
    AddSlotPrefab();
    s_Map->Open(rows);
    if (during)
    {
        // Two frames are enough to be inside the deal and far too few to end it, which is the
        // moment wanted here.
        arena.StepFrames(2);
        ActionBar::get_Instance()->AddCharge(2);
        Trace("opening: count %d, slot %s", ActionBar::get_Instance()->CountKind2,
              ActionBar::get_Instance()->FindSlot(2) != nullptr ? "made" : "none");
    }
    // The wait is bounded, so a deal that never ends fails the expectation after 4000 frames and
    // does not hang the run.
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    // Two more frames after the deal let the bar put up its slots before the scenario looks at
    // them.
    arena.StepFrames(2);
    return s_Map;
}

std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    // Drops everything up to the first space, the prefix in front of the traced text. A line
    // without a space is kept whole, because npos + 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// The bar's own error lines (the bare board's start-up logs one of its own).
std::vector<std::string> BarErrors(const ArenaRun& run)
{
    std::vector<std::string> errors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("Action bar") != std::string::npos)
            errors.push_back(line);
    return errors;
}

std::string Kinds(ActionBar* bar)
{
    // One digit per position, from the top, with 6 for a free one: "23666" means kind 2 in
    // position 0, kind 3 in position 1 and three free places.
    std::string kinds;
    for (const int32_t kind : bar->SlotKinds)
        kinds += std::to_string(kind);
    return kinds;
}

int Sounds(FakeServices& fakes, const char* name)
{
    // Counts whole entries equal to "sound " and the name since the call list was last cleared, so
    // a scenario clears the list before the step it wants to measure.
    return int(std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(),
                          std::string("sound ") + name));
}

// One long story in a single arena: each step starts from the counts and slots the step before
// left behind, and each Trace matches one expected line of the test in the same order. A step
// moved or added shifts the results after it.
void BarCounts(GameArena& arena)
{
    FakeServices fakes;
    Upgrades upgrades;
    upgrades.m_Reveal = 2;
    SetActionBarUpgrades(&upgrades);
    MakeCore({.m_FlowController = true});
    // On level 1 the bar takes its kind-3 charges from the upgrade, so the deal starts with the 2
    // set above.
    GameFlowController::set_CurrentLevel(1);
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2, true);
    ActionBar* bar = ActionBar::get_Instance();
    // The charge given during the deal must have its slot by now, showing the same count of 1.
    ActionSlot* shown = bar->FindSlot(2);
    arena.Expect(shown != nullptr, "the kind-2 slot is made");
    if (shown == nullptr)
        return;
    Trace("dealt: count %d, slot %s showing %d, kind-3 %d, kinds %s", bar->CountKind2, shown ? "made" : "none",
          shown ? shown->Count : -1, bar->CountKind3, Kinds(bar).c_str());

    // A board event waits for its start; a charge of kind 1 or 4 counts only in total.
    const int32_t draws = BoardEventDraw::get_StartCount();
    // Kind 4 has no count of its own. It marks a board event as pending and leaves the five counts
    // at 0 0 1 2 0, with no draw started.
    bar->AddCharge(4);
    Trace("kind 4: pending %d, counts %d %d %d %d %d, draws %d", bar->BoardEventPending, bar->CountKind0,
          bar->CountKind1, bar->CountKind2, bar->CountKind3, bar->CountKind5, BoardEventDraw::get_StartCount() - draws);
    // Called twice on purpose: the first call uses up the pending event, the second finds none, so
    // the draw count rises by 1 and not by 2.
    bar->StartPendingBoardEvent();
    bar->StartPendingBoardEvent();
    Trace("started: pending %d, draws %d", bar->BoardEventPending, BoardEventDraw::get_StartCount() - draws);
    // Set directly, without a pickup. Using kind 1 leaves 1, kind 4 has nothing to lower, and kind
    // 3 goes from 2 to 1.
    bar->CountKind1 = 2;
    bar->UseCharge(1);
    bar->UseCharge(4);
    bar->UseCharge(3);
    Trace("used: kind-1 %d, kind-3 %d", bar->CountKind1, bar->CountKind3);

    // Slots take the first free position and stay at count 0.
    bar->AddCharge(5);
    // The only kind-5 charge is spent straight away, which leaves a slot that shows 0.
    bar->UseCharge(5);
    // Long enough for the new slot to arrive at its anchor, since its y is read next.
    arena.StepFrames(120);
    ActionSlot* five = bar->FindSlot(5);
    Trace("kind 5: kinds %s, slot %s count %d, at y %.0f", Kinds(bar).c_str(), five ? "kept" : "gone",
          five ? five->Count : -1, five ? double(five->get_transform()->get_localPosition().y) : 0.0);
    // Removing kind 2 frees position 0. Removing kind 1 frees position 2 and also drops its count
    // from 3 to 0, so the kinds read 63656.
    bar->RemoveSlot(2);
    bar->CountKind1 = 3;
    bar->RemoveSlot(1);
    Trace("removed: kinds %s, kind-1 %d, slot 2 %s", Kinds(bar).c_str(), bar->CountKind1,
          bar->FindSlot(2) ? "kept" : "gone");
    // Kind 2 returns to the lowest free position, 0, although position 2 is free too.
    bar->AddCharge(2);
    arena.StepFrames(2);
    Trace("re-added: kinds %s", Kinds(bar).c_str());

    // A sixth kind has no position.
    std::fill(std::begin(bar->SlotKinds), std::end(bar->SlotKinds), 0);
    // Every position now counts as taken. Without its entry in Slots, kind 2 cannot be found and
    // needs a new position; there is none, so no slot is made and the first of the two expected
    // errors is logged.
    bar->Slots->Remove(2);
    bar->ShowSlot(2, 1, false);
    Trace("full: slot 2 %s", bar->FindSlot(2) ? "made" : "none");

    // The snapshot keeps kinds 2, 0 and 5; stored negatives read as none.
    bar->CountKind2 = 4;
    // Each count gets a different value, so a mix-up between fields would show in the loaded line.
    bar->CountKind0 = 1;
    bar->CountKind5 = 7;
    bar->CountKind3 = 9;
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    bar->SaveCounts(snapshot);
    // The counts pass through the encoded bytes and back, so the snapshot's stored form is tested
    // and not just the object in memory.
    const std::vector<uint8_t> bytes = snapshot->Encode();
    bool foreign = false;
    std::string reason;
    RunSnapshot* read = RunSnapshot::Decode(bytes.data(), bytes.size(), foreign, reason);
    // Cleared before loading, so the 4, 1 and 7 that come back can only have come from the
    // snapshot.
    bar->Reset();
    Trace("reset: %d %d %d %d %d, kinds %s", bar->CountKind0, bar->CountKind1, bar->CountKind2, bar->CountKind3,
          bar->CountKind5, Kinds(bar).c_str());
    bar->LoadCounts(read);
    Trace("loaded: %d %d %d", bar->CountKind2, bar->CountKind0, bar->CountKind5);
    // The negatives are written into the decoded snapshot itself, to stand for a stored count
    // below zero. Both load as 0.
    read->actionCountKind2 = -3;
    read->actionCountKind5 = -1;
    bar->LoadCounts(read);
    Trace("negative: %d %d", bar->CountKind2, bar->CountKind5);

    // Level 2 keeps the carried reveal charges; level 1 takes the upgrade's.
    bar->CountKind3 = 5;
    GameFlowController::set_CurrentLevel(2);
    // The 5 set by hand survives Init on level 2; Init on level 1 then replaces it with the
    // upgrade's 2.
    bar->Init(s_Map);
    Trace("init 2: kind-3 %d", bar->CountKind3);
    GameFlowController::set_CurrentLevel(1);
    bar->Init(s_Map);
    Trace("init 1: kind-3 %d", bar->CountKind3);

    // The delayed refresh's waits.
    Trace("delays %.2f %.2f", double(ActionSlot::RefreshDelay(false)), double(ActionSlot::RefreshDelay(true)));
    // The last Init showed kind 3 again, so its slot exists. Giving it kind 4 logs the second
    // expected error, because there is no slot action of that kind.
    ActionSlot* slot = bar->FindSlot(3);
    slot->SetKind(4);
    SetActionBarUpgrades(nullptr);
}

// Which statistics a spent charge raises: its kind's and the total for
// kinds 0, 2, 3 and 5, the total alone for kinds 1 and 4.
void ChargeStatistics(GameArena& arena)
{
    // No board is dealt here. Counts are set directly and charges spent on the bar alone, so
    // nothing else can raise a statistic.
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    ProgressTracker* tracker =
        NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Progress"))->AddComponent<ProgressTracker>();
    // The order here is the order of the digits in each traced line, with the total last.
    const std::vector<std::string> ids = {"action_Used0", "action_Used1", "action_Used2", "action_Used3",
                                          "action_Used4", "action_Used5", "action_UsedTotal"};
    for (const std::string& id : ids)
        tracker->definitions->Add(Definition(id.c_str(), kRun));
    // The definitions must be in the list before Load, and the reset then starts every statistic
    // at 0.
    tracker->Load();
    tracker->ResetCategory(1);
    arena.StepFrames(1);
    ActionBar* bar = ActionBar::get_Instance();
    // Reads all seven statistics afresh on each call and joins them without separators. This stays
    // readable only while each is a single digit.
    const auto stats = [&] {
        std::string text;
        for (const std::string& id : ids)
            text += std::to_string(ProgressTracker::ReadStatValue(Nuvra::Vorpex::NewString(id.c_str()), 1, -1));
        return text;
    };
    // Two charges each, so one is left after the use and the trace shows a drop of exactly one.
    bar->CountKind1 = 2;
    bar->CountKind2 = 2;
    bar->UseCharge(1);
    Trace("kind 1: kind-1 %d, stats %s", bar->CountKind1, stats().c_str());
    bar->UseCharge(4);
    Trace("kind 4: stats %s", stats().c_str());
    bar->UseCharge(2);
    Trace("kind 2: kind-2 %d, stats %s", bar->CountKind2, stats().c_str());
}

// Follows one slot through each way a press can end: denied for want of a target, refused by the
// UI, and accepted, then goes on to the two kinds that ask for confirmation.
void SlotPresses(GameArena& arena)
{
    FakeServices fakes;
    GatedUi ui;
    // The UI in place before is kept and put back at the end, because ui lives only as long as
    // this function.
    UiServices* before = SetUiServices(&ui);
    MakeCore({.m_FlowController = true});
    GameFlowController::get_Instance()->difficulty = 1;
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2);
    ActionBar* bar = ActionBar::get_Instance();
    // Every card face down: the disable action has no target.
    for (int32_t at = 0; at < 3; ++at)
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = true;
    bar->AddCharge(2);
    arena.StepFrames(60);
    ActionSlot* slot = bar->FindSlot(2);
    arena.Expect(slot != nullptr, "the kind-2 slot is made");
    if (slot == nullptr)
        return;
    // Cleared so that the denial heard next belongs to this press.
    fakes.m_Presentation.m_Calls.clear();
    slot->OnPressed();
    Trace("no target: active %d, denied %d", slot->IsActive, Sounds(fakes, "ActionDeniedSound"));
    for (int32_t at = 0; at < 3; ++at)
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = false;
    // The cards are face up again, so there is a target and only the refused transition can keep
    // the slot from becoming active.
    ui.m_Refuse = true;
    slot->OnPressed();
    Trace("refused: active %d", slot->IsActive);
    ui.m_Refuse = false;
    // The same press now succeeds: the map holds the action and card 1 is highlighted as a
    // possible choice.
    slot->OnPressed();
    Trace("pressed: active %d, map action %s, highlighted %d", slot->IsActive,
          s_Map->get_ActiveAction() != nullptr ? "set" : "none", s_Map->FindCardByIndex(1)->IsHighlighted);
    // The charge is spent on the choice and not on the press: the card is switched off, the count
    // goes from 1 to 0 and the slot is inactive again.
    s_Map->OnCardClicked(s_Map->FindCardByIndex(1));
    Trace("chosen: enabled %d, count %d, active %d", s_Map->FindCardByIndex(1)->Data->IsEnabled, bar->CountKind2,
          slot->IsActive);

    // Kinds 3 and 5 ask first; confirm or cancel closes the panel.
    s_Map->FindCardByIndex(2)->Data->IsHiddenCard = true;
    // Card 2, hidden and marked, is the one kind 3 reveals; card 0, hidden and of category 3, is
    // the one kind 5 turns over.
    s_Map->FindCardByIndex(2)->Data->IsMarked = true;
    s_Map->FindCardByIndex(0)->Data->IsHiddenCard = true;
    s_Map->FindCardByIndex(0)->Data->Category = 3;
    bar->AddCharge(3);
    bar->AddCharge(5);
    arena.StepFrames(60);
    ActionSlot* three = bar->FindSlot(3);
    ActionSlot* five = bar->FindSlot(5);
    // Emptied here so that the list of closed panels at the end covers the confirmations only.
    ui.m_Calls.clear();
    three->OnPressed();
    Trace("kind 3 asks: confirming %d, active %d", three->IsConfirming, three->IsActive);
    // Cancelling closes the panel, spends nothing and leaves card 2 hidden, so the slot can be
    // pressed again straight away with its count still 1.
    three->CancelFirst();
    Trace("kind 3 cancelled: confirming %d, active %d, count %d, current revealed %d", three->IsConfirming,
          three->IsActive, bar->CountKind3, s_Map->FindCardByIndex(2)->IsOverlayShown());
    three->OnPressed();
    three->ConfirmFirst();
    Trace("kind 3 confirmed: count %d, current revealed %d", bar->CountKind3,
          s_Map->FindCardByIndex(2)->IsOverlayShown());
    five->OnPressed();
    // Kind 5 has its own panel and is confirmed through the second pair of calls. Its cards turn
    // over in a routine, hence the long wait before card 0 is checked.
    five->ConfirmSecond();
    arena.StepFrames(120);
    Trace("kind 5 confirmed: count %d, card 0 revealed %d", bar->CountKind5, s_Map->FindCardByIndex(0)->IsOverlayShown());
    // Keeps only the closings, in order: one for the cancel and one for each of the two
    // confirmations.
    std::string closed;
    for (const std::string& call : ui.m_Calls)
        if (call.rfind("close ", 0) == 0)
            closed += " " + call;
    Trace("panels%s", closed.c_str());
    SetUiServices(before);
}
void VariantChoice(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2);
    // The action is made directly on the map with no slot, since only CanTarget is asked and
    // nothing is spent.
    auto* action = CardAction::Make<VariantChoiceAction>(s_Map, nullptr);
    RoomCard* card = s_Map->FindCardByIndex(1);
    RoomData* data = card->Data;
    data->IsHiddenCard = false;
    // Tier and variant: the plainest fight, variant 5, and two with an easier version.
    const int32_t cases[][2] = {{0, 3}, {0, 5}, {2, 3}, {1, 0}};
    // One card is rewritten for each case, so tier and variant are all that differ. The answers
    // are no for {0, 3} and {0, 5}, and yes for {2, 3} and {1, 0}.
    std::string targets;
    for (const auto& tierVariant : cases)
    {
        data->Tier = tierVariant[0];
        data->Variant = tierVariant[1];
        targets += action->CanTarget(card) ? " yes" : " no";
    }
    Trace("targets%s", targets.c_str());
}

// One layout per tier in the level data, so a rebuilt room has one to choose.
void OneLayoutPerTier()
{
    LevelDatabase* tables = LevelDatabase::get_Instance();
    // Works on the addresses of the database's fields, so the whole lists are replaced. The three
    // lists must be filled before a room is built or rebuilt.
    for (LevelDatabase::NameList** names : {&tables->ChunkNamesA, &tables->ChunkNamesB, &tables->ChunkNamesC})
    {
        *names = Nuvra::Vorpex::New<LevelDatabase::NameList>();
        (*names)->Add(NewString("1Plain"));
    }
    for (LevelDatabase::RowList** rows : {&tables->ChunkWeightsA, &tables->ChunkWeightsB, &tables->ChunkWeightsC})
    {
        *rows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
        // One weight for the one name above: the arrays have to match in length, and a single
        // nonzero weight leaves nothing to chance.
        LevelDatabase::IntArray* weights = Nuvra::Vorpex::NewArray<int32_t>(1);
        (*weights)[0] = 1;
        (*rows)->Add(weights);
    }
}

// The chosen card's room stands in the world, so the choice can rebuild it.
RoomData* FaceUpFight(int32_t index, int32_t tier, int32_t variant)
{
    // This is the card's live record and not a copy. Callers keep the returned pointer and see
    // what an action changes in it.
    RoomData* data = s_Map->FindCardByIndex(index)->Data;
    data->IsHiddenCard = false;
    data->Tier = tier;
    data->Variant = variant;
    data->PrefabName = NewString("9Plain");
    // Built only when the index has no room yet, so a second call for the same card resets its
    // record but keeps the room that stands. Rooms are set 100 units apart by index.
    if (!NuvraEngine::Object::op_Implicit(EntityRegistry::get_Instance()->FindRoomObject(index)))
        Nuvra::Vorpex::New<LevelBuilder>()->BuildRoom(data, false, 0.0f, 0.0f, 100.0f * float(index));
    return data;
}

// A destroyed engine object can still have a non-null pointer, so the engine's own test is needed
// as well. The null check comes first.
bool Live(NuvraEngine::Object* object) { return object != nullptr && NuvraEngine::Object::op_Implicit(object); }

// Presses the kind-0 slot and picks the card; the action the map runs then.
VariantChoiceAction* PressAndPick(GameArena& arena, int32_t index)
{
    // Kind 0's charges come from its upgrade, not from pickups.
    ActionBar* bar = ActionBar::get_Instance();
    bar->CountKind0 = 1;
    // A count set directly brings up no slot by itself; the refresh makes it, and the frames after
    // it let it settle before the press.
    bar->RefreshSlots(false);
    arena.StepFrames(60);
    bar->FindSlot(0)->OnPressed();
    // Read between the press and the pick, because a choice that applies at once ends the action
    // and the map then holds none. The cast relies on kind 0 having just been pressed.
    auto* action = static_cast<VariantChoiceAction*>(s_Map->get_ActiveAction());
    s_Map->OnCardClicked(s_Map->FindCardByIndex(index));
    return action;
}

// Runs the choice three times on card 1: applied at once, applied by picking a preview, and
// cancelled. FaceUpFight restores the record and PressAndPick the charge before each run.
void VariantApply(GameArena& arena)
{
    FakeServices fakes;
    GatedUi ui;
    UiServices* before = SetUiServices(&ui);
    Upgrades upgrades;
    SetActionBarUpgrades(&upgrades);
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2);
    OneLayoutPerTier();
    ActionBar* bar = ActionBar::get_Instance();
    RoomCard* card = s_Map->FindCardByIndex(1);

    // One option without the upgrade's flag: the card changes at once.
    RoomData* data = FaceUpFight(1, 2, 3);
    // The old room is remembered before the pick, so that the trace can tell a rebuilt room from
    // one left standing.
    GameObject* room = EntityRegistry::get_Instance()->FindRoomObject(1);
    fakes.m_Presentation.m_Calls.clear();
    VariantChoiceAction* action = PressAndPick(arena, 1);
    // Gives the engine time to remove the old room before it is tested. The card has gone from
    // tier 2 variant 3 to tier 0 variant 3 and the charge is spent.
    arena.StepFrames(2);
    Trace("at once: tier %d variant %d, count %d, previews %d %d, old room %s, room %s, selecting %s", data->Tier,
          data->Variant, bar->CountKind0, Live(action->LeftCopy), Live(action->RightCopy), Live(room) ? "kept" : "gone",
          Live(EntityRegistry::get_Instance()->FindRoomObject(1)) ? "built" : "none",
          s_Map->get_ActiveAction() != nullptr ? "yes" : "no");
    Trace("sounds: swap %d, boost %d", Sounds(fakes, "CardSwapSound"), Sounds(fakes, "BoostSound"));

    // With the flag the single option shows on both previews, turned over,
    // each 60 units from the card once the glide ends.
    upgrades.m_Option = true;
    FaceUpFight(1, 2, 3);
    fakes.m_Presentation.m_Calls.clear();
    action = PressAndPick(arena, 1);
    // The glides asked for, in order: left, then right.
    std::vector<float> glideX;
    // The targets are read from the recorded tween calls and not from the copies' positions. Only
    // tweens that run over 1 count as glides, and stof stops after the first number behind " to ",
    // which is x.
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("tween ", 0) == 0 && call.find(" over 1 ") != std::string::npos)
            glideX.push_back(std::stof(call.substr(call.find(" to ") + 4)));
    arena.Expect(glideX.size() == 2, "two glides");
    arena.StepFrames(90);
    GameObject* left = action->LeftCopy;
    GameObject* right = action->RightCopy;
    // Describes one preview: the tier and variant it offers, whether it is flagged as a copy, how
    // far its glide goes from the card, and which way it faces.
    auto shows = [&](GameObject* copy, float toX) {
        RoomCard* preview = copy->GetComponent<RoomCard>();
        const float dx = toX - card->get_transform()->get_position().x;
        // Turned over: its face looks the other way.
        const NuvraEngine::Vector3 a = copy->get_transform()->get_forward();
        const NuvraEngine::Vector3 b = card->get_transform()->get_forward();
        // The dot product of the two forward directions is 1 for the same way and -1 for opposite
        // ways. Below -0.9 counts as turned over, which leaves room for rounding.
        const float facing = a.x * b.x + a.y * b.y + a.z * b.z;
        return "tier " + std::to_string(preview->Data->Tier) + " variant " + std::to_string(preview->Data->Variant) +
               " preview " + std::to_string(preview->IsPreviewCopy) + " glides by " +
               std::to_string(int(std::lround(dx))) + (facing < -0.9f ? " turned over" : " facing up");
    };
    Trace("left: %s", glideX.size() == 2 ? shows(left, glideX[0]).c_str() : "no glide");
    Trace("right: %s", glideX.size() == 2 ? shows(right, glideX[1]).c_str() : "no glide");
    // Showing the previews must change nothing yet: the card still has tier 2 and the charge is
    // still 1.
    Trace("waiting: card tier %d, count %d", data->Tier, bar->CountKind0);
    // Clicking a preview is what applies its option. The card takes tier 0 variant 3, the charge
    // is spent and both copies go, the one not picked included.
    right->GetComponent<RoomCard>()->OnClick();
    arena.StepFrames(2);
    Trace("picked: tier %d variant %d, count %d, previews %d %d, selecting %s", data->Tier, data->Variant,
          bar->CountKind0, Live(left), Live(right), s_Map->get_ActiveAction() != nullptr ? "yes" : "no");

    // Two options; cancelling ends the action, takes the previews and spends nothing.
    FaceUpFight(1, 1, 0);
    action = PressAndPick(arena, 1);
    // The copies are kept in locals before the cancel, so that their removal can still be checked
    // afterwards.
    left = action->LeftCopy;
    right = action->RightCopy;
    // A tier 1 variant 0 fight has two easier versions, so the sides differ: tier 0 variant 0 on
    // the left, tier 1 variant 3 on the right.
    Trace("two options: left tier %d variant %d, right tier %d variant %d", left->GetComponent<RoomCard>()->Data->Tier,
          left->GetComponent<RoomCard>()->Data->Variant, right->GetComponent<RoomCard>()->Data->Tier,
          right->GetComponent<RoomCard>()->Data->Variant);
    s_Map->CancelAction();
    arena.StepFrames(2);
    Trace("cancelled: tier %d variant %d, count %d, previews %d %d", data->Tier, data->Variant, bar->CountKind0,
          Live(left), Live(right));
    SetActionBarUpgrades(nullptr);
    SetUiServices(before);
}

// Transmute: a revealed fight becomes a special room; the bonus card comes
// only with the upgrade's value.
void Transmute(GameArena& arena)
{
    FakeServices fakes;
    // Special kind 1 only, and twenty variants.
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kSpecialKindWeights] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    // All variants weigh the same, so any of them may come up. That is why the trace names the
    // category and kind but not the variant.
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kSpecialVariantWeights] = std::vector<int32_t>(20, 1);
    GatedUi ui;
    UiServices* before = SetUiServices(&ui);
    Upgrades upgrades;
    SetActionBarUpgrades(&upgrades);
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2);
    ActionBar* bar = ActionBar::get_Instance();
    OneLayoutPerTier();
    // The first round runs without the upgrade and the second with it. Each uses its own card, 1
    // and then 2, because the first is no longer a fight after its round.
    for (const bool upgraded : {false, true})
    {
        upgrades.m_Transmute = upgraded;
        const int32_t index = upgraded ? 2 : 1;
        RoomData* data = FaceUpFight(index, 1, 0);
        bar->CountKind1 = 1;
        bar->RefreshSlots(false);
        arena.StepFrames(60);
        ActionSlot* slot = bar->FindSlot(1);
        arena.Expect(slot != nullptr, "the kind-1 slot is made");
        if (slot == nullptr)
            return;
        slot->OnPressed();
        // The pick spends the charge and turns the card into category 3 kind 1 in both rounds;
        // only the bonus card differs.
        s_Map->OnCardClicked(s_Map->FindCardByIndex(index));
        arena.StepFrames(2);
        Trace("upgrade %d: category %d kind %d, count %d, bonus card %s, selecting %s", upgraded, data->Category,
              data->Kind, bar->CountKind1, Live(s_Map->get_BonusCard()) ? "made" : "none",
              s_Map->get_ActiveAction() != nullptr ? "yes" : "no");
    }
    SetActionBarUpgrades(nullptr);
    SetUiServices(before);
}

// Reveal all: the chosen cards turn over 0.25 s apart; plain fights are
// skipped without a wait.
void RevealAllTiming(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2, 3, 4, 5}, 3);
    // Cards 0 and 4 are worth a reveal by category and card 2 by the mark set below. Cards 1, 3
    // and 5 are plain fights and must stay hidden.
    const int32_t categories[] = {3, 0, 0, 0, 2, 0};
    for (int32_t at = 0; at < 6; ++at)
    {
        s_Map->FindCardByIndex(at)->Data->Category = categories[at];
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = true;
    }
    s_Map->FindCardByIndex(2)->Data->IsMarked = true;
    // -1 means not seen revealed yet, so a time of 0 remains a valid result.
    std::vector<float> revealed(6, -1.0f);
    const float start = NuvraEngine::Time::get_time();
    // Started on the map without a slot or a confirmation, so the times measure the routine alone.
    s_Map->StartCoroutine(RevealAllAction::RevealRoutine(s_Map->get_Cards()));
    for (int frame = 0; frame < 120; ++frame)
    {
        // Looked at before the frame is stepped, so a card turned over as soon as the routine
        // starts is recorded at time 0. Only the first sighting counts.
        for (int32_t at = 0; at < 6; ++at)
            if (revealed[at] < 0.0f && s_Map->FindCardByIndex(at)->IsOverlayShown())
                revealed[at] = NuvraEngine::Time::get_time() - start;
        arena.StepFrames(1);
    }
    // Times in 0.25 s steps: the frames quantise the waits by a frame or two.
    std::string times;
    for (int32_t at = 0; at < 6; ++at)
        times += " " + std::to_string(at) + ":" +
                 (revealed[at] < 0.0f ? std::string("none") : std::to_string(int(std::lround(revealed[at] / 0.25f))));
    Trace("revealed at steps%s", times.c_str());
}

// The bar's own upgrades in the player's primary collection, read through
// the game's answers: nothing before they are acquired, their values after.
CardActionUpgrade* OwnedCardUpgrade(const char* id, int32_t value)
{
    auto* upgrade = Nuvra::Vorpex::New<CardActionUpgrade>();
    upgrade->id = NewString(id);
    // State 1 alone does not make the upgrade count as owned: the first traced answers are all
    // zero until Activate is called.
    upgrade->state = 1;
    upgrade->value = value;
    return upgrade;
}

// Unlike the other scenarios this installs no Upgrades object, so the bar and the trace both read
// the game's own answers from the player's collection.
void UpgradeCharges(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameFlowController::set_CurrentLevel(1);
    auto* manager = GameObject::New(NewString("Upgrades"))->AddComponent<UpgradeManager>();
    auto* primary = Nuvra::Vorpex::New<Kind3UpgradeCollection>();
    manager->kind3Upgrades = primary;
    primary->cardVariantCharges = OwnedCardUpgrade("cardVariantCharges", 2);
    primary->cardTransmute = OwnedCardUpgrade("cardTransmute", 1);
    primary->cardVariantChoice = OwnedCardUpgrade("cardVariantChoice", 1);
    primary->cardRevealCharges = OwnedCardUpgrade("cardRevealCharges", 3);
    arena.StepFrames(1);
    ActionBarUpgrades& read = GetActionBarUpgrades();
    const auto answers = [&] {
        // Starts at -1 so that the trace shows whether the call writes it. The expected 0/0 proves
        // that it does even when the upgrade is not active.
        int32_t reveal = -1;
        // Called in a statement of its own, because the order in which snprintf's arguments are
        // evaluated is not fixed and reveal must be written before it is read.
        const bool revealActive = read.RevealCharges(reveal);
        char text[96];
        std::snprintf(text, sizeof text, "variant %d option %d transmute %d/%d reveal %d/%d", read.VariantCharges(),
                      read.VariantChoiceOption(), read.TransmuteActive(), read.TransmuteValue(), revealActive, reveal);
        return std::string(text);
    };
    Trace("not owned: %s", answers().c_str());
    DealtBoard(arena, {0, 1, 2}, 2);
    ActionBar* bar = ActionBar::get_Instance();
    Trace("dealt bare: counts %d %d %d, kinds %s", bar->CountKind0, bar->CountKind1, bar->CountKind3,
          Kinds(bar).c_str());
    for (CardActionUpgrade* upgrade :
         {primary->cardVariantCharges, primary->cardTransmute, primary->cardVariantChoice, primary->cardRevealCharges})
        primary->Activate(upgrade, false, false);
    Trace("owned: %s", answers().c_str());
    // Owning an upgrade does not touch the counts by itself; Init reads the answers and brings
    // them to 2, 1 and 3.
    bar->Init(s_Map);
    arena.StepFrames(2);
    ActionSlot* zero = bar->FindSlot(0);
    Trace("init 1: counts %d %d %d, kinds %s, kind-0 slot shows %d", bar->CountKind0, bar->CountKind1,
          bar->CountKind3, Kinds(bar).c_str(), zero != nullptr ? zero->Count : -1);
    // Later floors carry the reveal charges instead of taking the upgrade's.
    bar->CountKind3 = 1;
    // On level 2 kinds 0 and 1 are filled from their upgrades again, giving 2 and 1, while kind 3
    // keeps the 1 set by hand.
    GameFlowController::set_CurrentLevel(2);
    bar->Init(s_Map);
    Trace("init 2: counts %d %d %d", bar->CountKind0, bar->CountKind1, bar->CountKind3);
    // After the upgrade is taken away, the next Init sets kind 0 back to 0 and does not keep the
    // old 2.
    primary->Deactivate(primary->cardVariantCharges);
    bar->Init(s_Map);
    Trace("variant lost: kind-0 %d", bar->CountKind0);
}
} // namespace

TEST_F(CoreArenaTest, ActionBarTakesItsChargesFromThePlayersOwnedCardUpgrades)
{
    const ArenaRun run = Run(&UpgradeCharges);
    // The exit code is checked first, so a scenario that broke off shows its log and not just a
    // mismatch in the trace.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "not owned: variant 0 option 0 transmute 0/0 reveal 0/0",
        "dealt bare: counts 0 0 0, kinds 66666",
        "owned: variant 2 option 1 transmute 1/1 reveal 1/3",
        // Init shows kinds 0, 1, 2, 5, 3 in turn.
        "init 1: counts 2 1 3, kinds 01366, kind-0 slot shows 2",
        "init 2: counts 2 1 1",
        "variant lost: kind-0 0",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

TEST_F(CoreArenaTest, VariantChoiceTargetsOnlyFightsThatHaveAnEasierVersion)
{
    const ArenaRun run = Run(&VariantChoice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {"targets no no yes yes"};
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

TEST_F(CoreArenaTest, ActionBarCountsChargesPlacesSlotsAndKeepsItsCountsThroughTheSnapshot)
{
    const ArenaRun run = Run(&BarCounts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "opening: count 1, slot none",
        // Init shows kinds 0, 1, 2, 5, 3 in turn: 2 takes position 0.
        "dealt: count 1, slot made showing 1, kind-3 2, kinds 23666",
        "kind 4: pending 1, counts 0 0 1 2 0, draws 0",
        "started: pending 0, draws 1",
        "used: kind-1 1, kind-3 1",
        // Kind 1's remaining charge made its slot at position 2.
        "kind 5: kinds 23156, slot kept count 0, at y -300",
        "removed: kinds 63656, kind-1 0, slot 2 gone",
        "re-added: kinds 23656",
        "full: slot 2 none",
        "reset: 0 0 0 0 0, kinds 66666",
        "loaded: 4 1 7",
        "negative: 0 0",
        "init 2: kind-3 5",
        "init 1: kind-3 2",
        "delays 0.00 0.75",
    };
    ASSERT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> errors = BarErrors(run);
    // Exactly two errors, in the order the scenario provokes them: the full bar first, then the
    // slot given kind 4. The count is asserted because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("no action of kind 2; all five slot positions are taken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no action of kind 4"), std::string::npos) << errors[1];
}

TEST_F(CoreArenaTest, ActionBarSpentChargesRaiseTheirKindsStatisticAndTheTotal)
{
    const ArenaRun run = Run(&ChargeStatistics);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // Statistics in the order 0, 1, 2, 3, 4, 5, total.
    const std::vector<std::string> expected = {
        "kind 1: kind-1 1, stats 0000001",
        "kind 4: stats 0000002",
        "kind 2: kind-2 1, stats 0010003",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}

TEST_F(CoreArenaTest, ActionSlotPressDeniesWithoutTargetsAsksBeforeRevealsAndSpendsOnTheChosenCard)
{
    const ArenaRun run = Run(&SlotPresses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "no target: active 0, denied 1",
        "refused: active 0",
        "pressed: active 1, map action set, highlighted 1",
        "chosen: enabled 0, count 0, active 0",
        "kind 3 asks: confirming 1, active 1",
        "kind 3 cancelled: confirming 0, active 0, count 1, current revealed 0",
        "kind 3 confirmed: count 0, current revealed 1",
        "kind 5 confirmed: count 0, card 0 revealed 1",
        "panels close Panel_RevealCurrentConfirm 1 close Panel_RevealCurrentConfirm 1 close Panel_RevealAllConfirm 1",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace Game::Testing

namespace Game::Testing
{
TEST_F(CoreArenaTest, VariantChoiceAppliesAtOnceOrThroughItsPreviewsAndCancelsWithoutSpending)
{
    const ArenaRun run = Run(&VariantApply);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run)) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "at once: tier 0 variant 3, count 0, previews 0 0, old room gone, room built, selecting no",
        "sounds: swap 1, boost 1",
        "left: tier 0 variant 3 preview 1 glides by -60 turned over",
        "right: tier 0 variant 3 preview 1 glides by 60 turned over",
        "waiting: card tier 2, count 1",
        "picked: tier 0 variant 3, count 0, previews 0 0, selecting no",
        "two options: left tier 0 variant 0, right tier 1 variant 3",
        "cancelled: tier 1 variant 0, count 1, previews 0 0",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

TEST_F(CoreArenaTest, RevealAllWaitsAfterChosenCardsOnly)
{
    const ArenaRun run = Run(&RevealAllTiming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // The deal lays the cards out from the last record: the walk meets 4, 2, 0.
    const std::vector<std::string> expected = {"revealed at steps 0:2 1:none 2:1 3:none 4:0 5:none"};
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace Game::Testing

namespace Game::Testing
{
TEST_F(CoreArenaTest, TransmuteTurnsARevealedFightSpecialAndSpawnsTheBonusCardOnlyWithTheUpgrade)
{
    const ArenaRun run = Run(&Transmute);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "upgrade 0: category 3 kind 1, count 0, bonus card none, selecting no",
        "upgrade 1: category 3 kind 1, count 0, bonus card made, selecting no",
    };
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// One seeded floor where every kind is used once, traced step by step:
// counts, slot positions, the records of the board and the time each step
// ends, so two runs can be compared line for line.
std::string BoardRecords()
{
    // Writes each card as index:category/kind/tier/variant, with "off" when disabled and "shown"
    // when revealed. " 3:0/0/1/1 off" is card 3, a switched-off fight of tier 1 variant 1.
    std::string text;
    for (int32_t at = 0; at < 6; ++at)
    {
        RoomCard* card = s_Map->FindCardByIndex(at);
        RoomData* data = card->Data;
        char part[64];
        std::snprintf(part, sizeof part, " %d:%d/%d/%d/%d%s%s", at, data->Category, data->Kind, data->Tier,
                      data->Variant, data->IsEnabled ? "" : " off", card->IsOverlayShown() ? " shown" : "");
        text += part;
    }
    return text;
}

std::string SlotPlaces(ActionBar* bar)
{
    std::string text;
    // Kind 4 is left out because it never has a slot. Each slot reads kind@y and then x and its
    // count, so "5@-300x1" is kind 5 in position 3 with one charge.
    for (const int32_t kind : {0, 1, 2, 3, 5})
        if (ActionSlot* slot = bar->FindSlot(kind))
            text += " " + std::to_string(kind) + "@" +
                    std::to_string(int(std::lround(slot->get_transform()->get_localPosition().y))) + "x" +
                    std::to_string(slot->Count);
    return text;
}

void TraceStep(ActionBar* bar, const char* step, float start)
{
    // The test finds this line by "step: counts " and cuts the five counts out by position, so
    // they must stay first and directly after those words.
    Trace("%s: counts %d %d %d %d %d, pending %d, kinds %s, slots%s, at %.2f s", step, bar->CountKind0,
          bar->CountKind1, bar->CountKind2, bar->CountKind3, bar->CountKind5, bar->BoardEventPending,
          Kinds(bar).c_str(), SlotPlaces(bar).c_str(), double(NuvraEngine::Time::get_time() - start));
    Trace("%s: cards%s", step, BoardRecords().c_str());
}

void EveryKindOnce(GameArena& arena)
{
    FakeServices fakes;
    // Three special kinds have equal weight, so the transmuted card's kind is drawn at random and
    // repeats only because of the seed.
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kSpecialKindWeights] = {0, 1, 1, 1, 0, 0, 0, 0, 0};
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kSpecialVariantWeights] = std::vector<int32_t>(20, 1);
    GatedUi ui;
    UiServices* before = SetUiServices(&ui);
    Upgrades upgrades;
    // One charge each for kinds 0, 1 and 3 comes from the upgrades, which makes the dealt counts 1
    // 1 0 1 0. The choice option stays off, so kind 0 applies at once.
    upgrades.m_Variant = 1;
    upgrades.m_Transmute = true;
    upgrades.m_Reveal = 1;
    SetActionBarUpgrades(&upgrades);
    MakeCore({.m_FlowController = true});
    GameFlowController::get_Instance()->difficulty = 1;
    GameFlowController::set_CurrentLevel(1);
    arena.StepFrames(1);
    // Seeded just before the deal, so the deal and every draw after it repeat in a second run.
    // Anything random added between here and the end changes the expected records.
    NuvraEngine::Random::set_seed(1234);
    DealtBoard(arena, {0, 1, 2, 3, 4, 5}, 3);
    OneLayoutPerTier();
    ActionBar* bar = ActionBar::get_Instance();
    const float start = NuvraEngine::Time::get_time();
    // Fights face up at 1, 2 and 3; face down rooms worth a reveal at 0 and 4.
    FaceUpFight(1, 2, 3);
    FaceUpFight(2, 1, 0);
    FaceUpFight(3, 1, 1);
    for (const int32_t at : {0, 4, 5})
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = true;
    s_Map->FindCardByIndex(0)->Data->Category = 3;
    s_Map->FindCardByIndex(4)->Data->Category = 2;
    s_Map->FindCardByIndex(5)->Data->IsMarked = true;
    TraceStep(bar, "dealt", start);

    // Pickups bring a charge of each counted kind and a board event.
    for (const int32_t kind : {2, 5, 4})
        bar->AddCharge(kind);
    // Kinds 2 and 5 bring the counts to 1 1 1 1 1. The kind-4 charge only leaves an event pending,
    // which waits until the end.
    arena.StepFrames(60);
    TraceStep(bar, "charges", start);

    // Kind 0: one easier version, applied at once.
    bar->FindSlot(0)->OnPressed();
    s_Map->OnCardClicked(s_Map->FindCardByIndex(1));
    arena.StepFrames(30);
    TraceStep(bar, "variant", start);

    // Kind 1: the revealed fight turns special, with the bonus card.
    bar->FindSlot(1)->OnPressed();
    s_Map->OnCardClicked(s_Map->FindCardByIndex(2));
    arena.StepFrames(30);
    TraceStep(bar, "transmute", start);
    Trace("bonus card %s", Live(s_Map->get_BonusCard()) ? "made" : "none");

    // Kind 2: a face-up card switched off.
    bar->FindSlot(2)->OnPressed();
    s_Map->OnCardClicked(s_Map->FindCardByIndex(3));
    arena.StepFrames(30);
    TraceStep(bar, "disable", start);

    // Kind 3: asks, then reveals the tracked card.
    bar->FindSlot(3)->OnPressed();
    bar->FindSlot(3)->ConfirmFirst();
    arena.StepFrames(30);
    TraceStep(bar, "reveal current", start);

    // Kind 5: asks, then turns the worthwhile hidden cards over in turn.
    bar->FindSlot(5)->OnPressed();
    bar->FindSlot(5)->ConfirmSecond();
    // The cards turn over one after another, so this step gets more frames than the ones before.
    arena.StepFrames(120);
    TraceStep(bar, "reveal all", start);

    // Kind 4: the board event waits for its start, then raises or lowers
    // variants by the floor's weights (codes 0 and 1 only).
    const auto ints = [](const std::vector<int32_t>& values) {
        // Copies a plain vector into the managed array type that the level tables hold.
        LevelDatabase::IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(int32_t(values.size()));
        for (size_t at = 0; at < values.size(); ++at)
            (*array)[int32_t(at)] = values[at];
        return array;
    };
    LevelDatabase* tables = LevelDatabase::get_Instance();
    tables->CardRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    for (const auto& row : std::vector<std::vector<int32_t>>{{1, 50}, {1, 50}, {1, 50}, {1, 50}, {1, 0}})
        tables->CardRows->Add(ints(row));
    // Only the first two codes have weight, so no other can be drawn.
    tables->CardObject = ints({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The start count is remembered and subtracted, so the trace shows the draws of this event
    // alone.
    const int32_t draws = BoardEventDraw::get_StartCount();
    bar->StartPendingBoardEvent();
    arena.StepFrames(260);
    Trace("board event: draws %d", BoardEventDraw::get_StartCount() - draws);
    // Must stay the last trace, because the test compares the final line with the expected board.
    // There card 1 has gone from variant 3 to 2 through the event.
    TraceStep(bar, "board event", start);
    SetActionBarUpgrades(nullptr);
    SetUiServices(before);
}
} // namespace

TEST_F(CoreArenaTest, EveryCardActionOnASeededFloorGivesTheSameTraceTwice)
{
    const ArenaRun first = Run(&EveryKindOnce);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(first));
    const ArenaRun second = Run(&EveryKindOnce);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(second));
    const std::vector<std::string> lines = Lines(first);
    // Compares everything traced, slot positions and times included, so a step that merely took a
    // different number of frames would fail too.
    EXPECT_EQ(lines, Lines(second));
    EXPECT_TRUE(BarErrors(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    // Each step spent exactly its own kind's charge.
    const auto counts = [&](const std::string& step) {
        // Finds the step's line by its beginning. ": counts " is 9 characters, and so are five
        // single digits with four spaces between them: hence the two nines. A count of 10 or more
        // would break the cut.
        for (const std::string& line : lines)
            if (line.rfind(step + ": counts ", 0) == 0)
                return line.substr(step.size() + 9, 9);
        return std::string("missing");
    };
    EXPECT_EQ(counts("dealt"), "1 1 0 1 0");
    EXPECT_EQ(counts("charges"), "1 1 1 1 1");
    EXPECT_EQ(counts("variant"), "0 1 1 1 1");
    EXPECT_EQ(counts("transmute"), "0 0 1 1 1");
    EXPECT_EQ(counts("disable"), "0 0 0 1 1");
    EXPECT_EQ(counts("reveal current"), "0 0 0 0 1");
    EXPECT_EQ(counts("reveal all"), "0 0 0 0 0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bonus card made"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "board event: draws 1"), lines.end());
    // The bare rooms have no level text to build from; nothing else may fail.
    std::vector<std::string> errors;
    // The two known messages are left out, and whatever remains fails the test with its text.
    for (const std::string& line : ErrorsAfterStartUp(first))
        if (line.find("no level text") == std::string::npos && line.find("ChanceUtil") == std::string::npos)
            errors.push_back(line);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // The event lowered the one card it could: the variant choice's card.
    EXPECT_EQ(lines.back(), "board event: cards 0:3/0/0/0 shown 1:0/0/0/2 2:3/1/1/0 3:0/0/1/1 off 4:2/0/0/0 shown "
                            "5:0/0/0/0 shown");
}
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The variant choice's two previews on a rendered board: every card wears a
// cube, the chosen card is face up with one easier version, and the frame
// after the glide is written as a PNG.
std::string s_PreviewPng;

// Deals a board whose cards can be seen, brings up the two previews and photographs them. The path
// of the picture must be set by the test beforehand.
void PreviewFrame(GameArena& arena)
{
    FakeServices fakes;
    GatedUi ui;
    UiServices* before = SetUiServices(&ui);
    // The game's own tween library moves the previews.
    TweenEngine::InstallServices();
    Upgrades upgrades;
    upgrades.m_Option = true;
    SetActionBarUpgrades(&upgrades);
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    // The board is made here and not through DealtBoard, because the cube has to be on the card
    // prefab before Open deals cards from it.
    s_Map = MakeBoard(Records({0, 1, 2}));
    GameObject* cube = NuvraEngine::Resources::Load<GameObject>(NewString("Tween/Cube"));
    arena.Expect(cube != nullptr, "the cube prefab loads");
    if (cube == nullptr)
        return;
    GameObject* face = NuvraEngine::Object::Instantiate<GameObject>(cube);
    face->get_transform()->set_parent(s_Map->CardPrefab->get_transform());
    face->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    // The card's own scale is large: this makes a face about 36 x 50 units.
    face->get_transform()->set_localScale(NuvraEngine::Vector3(0.05f, 0.07f, 0.05f));
    AddAnchors(s_Map);
    AddSlotPrefab();
    s_Map->Open(2);
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    arena.StepFrames(2);
    OneLayoutPerTier();
    RoomCard* card = s_Map->FindCardByIndex(1);
    FaceUpFight(1, 2, 3);
    VariantChoiceAction* action = PressAndPick(arena, 1);
    arena.StepFrames(90);
    // Without both previews the scenario ends with a line the test does not expect, so it fails
    // there and does not reach through a missing copy below.
    if (!Live(action->LeftCopy) || !Live(action->RightCopy))
    {
        Trace("no previews");
        return;
    }
    const NuvraEngine::Vector3 at = card->get_transform()->get_position();
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    arena.Expect(NuvraEngine::Object::op_Implicit(view), "the arena has a main camera");
    if (!NuvraEngine::Object::op_Implicit(view))
        return;
    // With an orthographic view the cards keep their size and spacing in the picture whatever
    // their distance from the camera.
    view->set_orthographic(true);
    view->set_orthographicSize(120.0f);
    // Within the arena camera's far plane (200 units).
    view->get_transform()->set_position(at + card->get_transform()->get_forward() * -100.0f);
    view->get_transform()->LookAt(at, NuvraEngine::Vector3(0, 1, 0));
    // Here the real positions are measured, since the tweens do move the copies. The result must
    // be -60 and 60, the distances the other test reads from the requested glides.
    const auto offset = [&](GameObject* copy) {
        return int(std::lround(copy->get_transform()->get_position().x - at.x));
    };
    Trace("previews at %d and %d from the card", offset(action->LeftCopy), offset(action->RightCopy));
    arena.CaptureFrame(s_PreviewPng);
    SetActionBarUpgrades(nullptr);
    SetUiServices(before);
    // InstallServices replaced the presentation calls, so the fakes' own are put back before the
    // function ends.
    SetPresentationServices(&fakes.m_Presentation);
}
} // namespace

TEST_F(CoreArenaTest, TheVariantChoicesPreviewsRenderApartBesideTheChosenCard)
{
    s_PreviewPng = std::string(NUVRA_GAME_TEST_ROOT) + "/VariantPreviews.png";
    // A picture left by an earlier run is deleted, so a file found afterwards was written by this
    // one.
    std::remove(s_PreviewPng.c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &PreviewFrame, 480, 320);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {"previews at -60 and 60 from the card"};
    EXPECT_EQ(Lines(run), expected) << ::testing::PrintToString(run.m_Trace);
    std::FILE* file = std::fopen(s_PreviewPng.c_str(), "rb");
    ASSERT_NE(file, nullptr) << s_PreviewPng;
    std::fseek(file, 0, SEEK_END);
    // Only the file's existence and size are checked, not its pixels. Should ftell fail it returns
    // -1, which the comparison with 100 also rejects.
    const long size = std::ftell(file);
    std::fclose(file);
    EXPECT_GT(size, 100) << s_PreviewPng;
    EXPECT_TRUE(BarErrors(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace Game::Testing
