/*
 * Keeps a charge count per kind and mirrors the counts in slot buttons placed on the current map.
 * AddCharge and UseCharge change a count and then call RefreshSlots, which passes each count to
 * ShowSlot to update a button or make one. Slots finds the button of a kind, while SlotKinds
 * records which kind holds each position, so the two must change together. Init starts a new map
 * with empty slots, and Reset is hooked to the flow controller's MenuReturned event. The counts
 * are kept apart from the buttons, so charges can be added while no map is ready.
 */
#include "Game/Run/ActionBar/ActionBar.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/ActionBar/ActionBarNames.h"
#include "Game/Run/ActionBar/ActionBarUpgrades.h"
#include "Game/Run/ActionBar/ActionSlot.h"
#include "Game/Run/BoardEvents/BoardEventDraw.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cstdio>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Tests the engine object and not just the pointer, because a pointer can stay set after its
// object was destroyed.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// The kinds with a slot, in the order RefreshSlots shows them.
constexpr int32_t kShownKinds[] = {0, 1, 2, 5, 3};
// The kinds whose use has its own statistic.
constexpr int32_t kCountedKinds[] = {0, 2, 3, 5};

void LogUnknownKind(int32_t kind, const char* after)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s%d%s", ActionBarNames::kUnknownKind, kind, after);
    NuvraEngine::Debug::LogError(NewString(line));
}

void UsedStat(const char* name) { ProgressTracker::AddToStat(NewString(name), 1); }

// Without a registry or a live player the answer is false, so RemoveSlot then goes ahead.
bool PlayerDead()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Alive(registry) ? registry->GetPlayer() : nullptr;
    return Alive(player) && player->get_IsDead();
}

// Counts from a stored file: a negative one would show and offer charges
// the player lacks.
int32_t Stored(int32_t value) { return std::max(value, 0); }
} // namespace

void ActionBar::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    Slots = Nuvra::Vorpex::New<OrderedMap<int32_t, ActionSlot*>>();
    // The positions need an explicit free mark because 0 is itself a kind: a zeroed array would
    // read as kind 0 holding every position.
    std::fill(std::begin(SlotKinds), std::end(SlotKinds), kFree);
}

void ActionBar::Awake()
{
    // The first live bar stays registered; a later one does not replace it.
    if (Instance == nullptr || !Alive(Instance))
        Instance = this;
}

void ActionBar::Start() { RegisterFlowHandler(); }

void ActionBar::OnDestroy()
{
    if (Instance == this)
        Instance = nullptr;
}

ActionBar* ActionBar::Existing()
{
    return Instance != nullptr && Alive(Instance) ? Instance : nullptr;
}

ActionBar* ActionBar::get_Instance()
{
    // Tested before anything else, so no new object is made during shutdown.
    if (IsQuitting)
        return nullptr;
    if (ActionBar* live = Existing())
        return live;
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString(ActionBarNames::kBarObject));
    LevelDatabase* database = LevelDatabase::get_Instance();
    NuvraEngine::Transform* parent = Alive(database) ? database->get_transform()->get_parent() : nullptr;
    // Under the level database's parent the bar shares that parent's lifetime; without one it is
    // marked to outlive scene loads itself.
    if (parent != nullptr)
        object->get_transform()->set_parent(parent);
    else
        NuvraEngine::Object::DontDestroyOnLoad(object);
    Instance = object->AddComponent<ActionBar>();
    return Instance;
}

void ActionBar::RegisterFlowHandler()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Alive(flow))
        return;
    // Reset is looked up by its name and its count of 0 parameters, so renaming it or giving it a
    // parameter breaks this hook.
    auto* handler = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), this, Nuvra::ScriptingClassFindMethod(VorpexClass(), "Reset", 0)));
    // Combine keeps the handlers already on the event. It also does not filter repeats, so a
    // second registration would make Reset run twice.
    flow->MenuReturned = static_cast<FlowEvent*>(System::Delegate::Combine(flow->MenuReturned, handler));
}

RoomCardMap* ActionBar::GetMap()
{
    if (Map != nullptr && Alive(Map))
        return Map;
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    // The cast is unchecked, so the class test must come first. It lets the bar find its map from
    // the current state when none was set or the old one was destroyed.
    if (state != nullptr && state->GetScriptingClass()->IsSubclassOf(RunGenerator::VorpexClass()))
        Map = static_cast<RunGenerator*>(state)->CardMap;
    return Map != nullptr && Alive(Map) ? Map : nullptr;
}

// Kinds 2 and 5 are left alone and so carry over to the new map. Kinds 0 and 1 are set afresh from
// the upgrades, and kind 3 is replaced only on level 1 when RevealCharges succeeds. The old slots
// are just forgotten here, not destroyed; they were parented to the map they were made for.
void ActionBar::Init(RoomCardMap* map)
{
    Map = map;
    BoardEventPending = false;
    Slots = Nuvra::Vorpex::New<OrderedMap<int32_t, ActionSlot*>>();
    std::fill(std::begin(SlotKinds), std::end(SlotKinds), kFree);
    ActionBarUpgrades& upgrades = GetActionBarUpgrades();
    CountKind0 = upgrades.VariantCharges();
    CountKind1 = upgrades.TransmuteActive() ? 1 : 0;
    int32_t reveal = 0;
    if (GameFlowController::get_CurrentLevel() == 1 && upgrades.RevealCharges(reveal))
        CountKind3 = reveal;
    RefreshSlots(true);
}

// Null means the kind has no count. Kind 4 is such a case, as its board event is a flag.
int32_t* ActionBar::CountField(int32_t kind)
{
    switch (kind)
    {
    case 0: return &CountKind0;
    case 1: return &CountKind1;
    case 2: return &CountKind2;
    case 3: return &CountKind3;
    case 5: return &CountKind5;
    default: return nullptr;
    }
}

int32_t ActionBar::CountOf(int32_t kind)
{
    int32_t* field = CountField(kind);
    return field != nullptr ? *field : 0;
}

void ActionBar::AddCharge(int32_t kind)
{
    // Kinds 0 and 1 are refused here because their charges come from the upgrades in Init.
    if (kind == 2 || kind == 3 || kind == 5)
    {
        ++*CountField(kind);
        GameAudioManager::PlaySound(NewString(ActionBarNames::kCardAddedSound));
    }
    else if (kind == kBoardEventKind)
    {
        // A flag, not a count: two board events added before the map starts one result in a single
        // draw.
        BoardEventPending = true;
    }
    else
    {
        LogUnknownKind(kind, "; no charge added");
        return;
    }
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    // In location mode 3 only the redraw is skipped. The charge is already counted and appears at
    // the next RefreshSlots.
    if (state == nullptr || state->locationMode != 3)
        RefreshSlots(false);
}

// The count is not tested before it drops, so the caller must know that a charge is there. Using
// kind 3 lowers CountKind3 and adds 1 to both its own statistic and the total; kind 1 adds to the
// total only.
void ActionBar::UseCharge(int32_t kind)
{
    if (std::find(std::begin(kCountedKinds), std::end(kCountedKinds), kind) != std::end(kCountedKinds))
    {
        --*CountField(kind);
        char stat[48];
        std::snprintf(stat, sizeof stat, "%s%d", ActionBarNames::kUsedStatPrefix, kind);
        UsedStat(stat);
    }
    else if (kind == 1)
    {
        --CountKind1;
    }
    UsedStat(ActionBarNames::kUsedTotalStat);
    RefreshSlots(false);
}

void ActionBar::RefreshSlots(bool animate)
{
    RoomCardMap* map = GetMap();
    // While the map is still opening nothing is shown. The counts stay, so a later call catches
    // up.
    if (map == nullptr || map->get_IsOpening())
        return;
    for (const int32_t kind : kShownKinds)
        ShowSlot(kind, CountOf(kind), animate);
}

void ActionBar::Refresh()
{
    if (GetMap() == nullptr)
        return;
    RefreshSlots(true);
    StartPendingBoardEvent();
}

void ActionBar::StartPendingBoardEvent()
{
    if (!BoardEventPending)
        return;
    // Cleared before the draw starts, so a Refresh during the draw cannot start it a second time.
    BoardEventPending = false;
    Nuvra::Vorpex::New<BoardEventDraw>()->Start(GetMap());
}

ActionSlot* ActionBar::FindSlot(int32_t kind)
{
    ActionSlot* slot = nullptr;
    // An entry whose button was destroyed counts as no slot.
    if (Slots != nullptr && Slots->TryGetValue(kind, slot) && Alive(slot))
        return slot;
    return nullptr;
}

void ActionBar::ShowSlot(int32_t kind, int32_t count, bool animate)
{
    if (ActionSlot* slot = FindSlot(kind))
    {
        // An existing slot is updated even to 0, so using the last charge keeps the button. A kind
        // without a slot gets one only for a count above 0.
        slot->SetCount(count, animate);
        return;
    }
    if (count <= 0)
        return;
    int32_t position = -1;
    // Takes the lowest free position, so a gap left by RemoveSlot is filled first: with positions
    // 0 and 2 held, the next new kind goes to 1.
    for (int32_t at = 0; at < kPositions && position < 0; ++at)
        if (SlotKinds[at] == kFree)
            position = at;
    RoomCardMap* map = GetMap();
    auto* anchors = map != nullptr ? map->ActionSlotAnchors : nullptr;
    if (position < 0)
    {
        LogUnknownKind(kind, ActionBarNames::kNoFreePosition);
        return;
    }
    if (anchors == nullptr || position >= anchors->GetCount() || !Alive((*anchors)[position]))
    {
        char line[160];
        std::snprintf(line, sizeof line, "Action bar: the map has no slot anchor %d; no slot of kind %d made", position,
                      kind);
        NuvraEngine::Debug::LogError(NewString(line));
        return;
    }
    LevelDatabase* database = LevelDatabase::get_Instance();
    NuvraEngine::GameObject* prefab =
        Alive(database) ? database->GetUiPrefab(NewString(ActionBarNames::kSlotPrefab)) : nullptr;
    if (prefab == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("Action bar: the slot prefab \"ActionSlot\" is missing"));
        return;
    }
    auto* object = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    ActionSlot* slot = object->GetComponent<ActionSlot>();
    if (slot == nullptr)
    {
        // The copy is already in the scene, so it must be destroyed or it would stay there without
        // an owner.
        NuvraEngine::Object::Destroy(object);
        NuvraEngine::Debug::LogError(NewString("Action bar: the slot prefab holds no ActionSlot"));
        return;
    }
    // The position is claimed only once anchor, prefab and component are all known to be there. A
    // failure above leaves it free for the next refresh to try again.
    SlotKinds[position] = kind;
    NuvraEngine::Transform* transform = object->get_transform();
    transform->set_position((*anchors)[position]->get_transform()->get_position());
    transform->set_parent(map->get_transform());
    // Scale and rotation are local to the parent, so they are set after the map has become the
    // parent.
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    transform->set_localRotation(NuvraEngine::Quaternion::get_identity());
    slot->Map = map;
    Slots->Add(kind, slot);
    // The count and kind are in place before RefreshCount is called to show them.
    slot->Count = count;
    slot->SetKind(kind);
    slot->RefreshCount();
    char line[96];
    std::snprintf(line, sizeof line, "Action bar: slot of kind %d at position %d with %d charges", kind, position, count);
    NuvraEngine::Debug::Log(NewString(line));
}

void ActionBar::PulseSlot(int32_t kind)
{
    if (ActionSlot* slot = FindSlot(kind))
        slot->Flash();
}

// A dead player's slots and counts stay as they are. Otherwise the button, its Slots entry and its
// position are released together, so the kind can be placed again. Kinds 0 and 1 also lose their
// charges, even without a slot; the other kinds keep theirs, and the next RefreshSlots makes a new
// button if any are left.
void ActionBar::RemoveSlot(int32_t kind)
{
    if (PlayerDead())
        return;
    if (ActionSlot* slot = FindSlot(kind))
    {
        NuvraEngine::Object::Destroy(slot->get_gameObject());
        Slots->Remove(kind);
        for (int32_t& held : SlotKinds)
            if (held == kind)
                held = kFree;
    }
    if (kind == 1)
        CountKind1 = 0;
    else if (kind == 0)
        CountKind0 = 0;
}

// Runs through the delegate made in RegisterFlowHandler. CountKind1 and the pending board event
// are not touched; Init sets both.
void ActionBar::Reset()
{
    CountKind0 = CountKind2 = CountKind3 = CountKind5 = 0;
    Slots = Nuvra::Vorpex::New<OrderedMap<int32_t, ActionSlot*>>();
    std::fill(std::begin(SlotKinds), std::end(SlotKinds), kFree);
}

// Only kinds 2, 0 and 5 are stored, and LoadCounts must read the same three.
void ActionBar::SaveCounts(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    snapshot->actionCountKind2 = CountKind2;
    snapshot->actionCountKind0 = CountKind0;
    snapshot->actionCountKind5 = CountKind5;
}

void ActionBar::LoadCounts(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    // Stored raises a negative count to 0: a saved -2 loads as 0, a saved 3 stays 3. The loaded
    // kind 0 count lasts until the next Init, which sets it from the upgrades.
    CountKind2 = Stored(snapshot->actionCountKind2);
    CountKind0 = Stored(snapshot->actionCountKind0);
    CountKind5 = Stored(snapshot->actionCountKind5);
}

void ActionBar::DevFill()
{
    for (const int32_t kind : {2, 3, 5})
        AddCharge(kind);
    AnalyticsReporter::SuppressReporting();
    // Pulsed in a second pass because a button may exist only after AddCharge has refreshed the
    // slots; a kind still without one is skipped.
    for (const int32_t kind : {2, 3, 5})
        PulseSlot(kind);
}

void ActionBar::DevBoardEvent()
{
    AddCharge(kBoardEventKind);
    // Starts the event at once instead of waiting for the next Refresh.
    StartPendingBoardEvent();
    AnalyticsReporter::SuppressReporting();
}
} // namespace Game
