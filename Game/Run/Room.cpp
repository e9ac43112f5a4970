// The room's activation: its placed objects spawned afresh each time it
// becomes active, the kept contents restored on the first, and the reward
// or combat machinery started once the player stands at the entry anchor.
// The room's list of its enemies lives here too: spawners add what they
// bring in, and an enemy the room spawned takes itself off when disabled.

#include "Game/Run/Room.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Transform;

namespace
{
// The returned std::string is a copy of its own, so it outlives the temporary conversion it is
// built from and callers can join and compare names by value.
std::string Utf8(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}
} // namespace

// Both lists exist from construction on, so objects and lights can be added before the first
// activation. The enemies list is not made here: TrackEnemy makes it on its first use.
void Room::ManagedConstructor()
{
    Attractor::ManagedConstructor();
    PlacedObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<PlacedObjectEntry*>>();
    lights = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Light*>>();
}

// A null record unbinds the room but leaves the category, index and prefab names copied from an
// earlier record. OnEnable then stops before it spawns anything, because it goes by data alone.
void Room::Init(RoomData* record)
{
    data = record;
    if (record == nullptr)
        return;
    Category = record->Category;
    roomIndex = record->Index;
    PrefabPath = record->PrefabPath;
    PrefabName = record->PrefabName;
}

// --- Activation ----------------------------------------------------------------------

void Room::OnEnable()
{
    // These three flags start over with each activation. RollDone and RollResult are not among
    // them, so the answer of RollOnce outlasts a disable and a new enable.
    IsCompleted = false;
    CompletionBlocked = false;
    FadeStarted = false;
    PauseController::set_AllowPause(true);
    // The level builder's own add: the record comes with Init.
    if (data == nullptr)
        return;
    // Each entry hands the room's stations their slots from the first again,
    // so a shop finds the stock it left instead of a fresh, empty slot.
    data->SlotCursor = 0;
    // A cleared combat room is entered again at its cleared light level at once.
    if (data->IsCleared && !data->IsMarked && data->Category == 0)
        StartClearedLightFade(false);
    if (data->DebugFlag)
    {
        ScreenLogList* log = ScreenLogList::get_Instance();
        if (Obj<ScreenLogList>(log))
            log->AddEntry(NewString((std::string(kDebugPrefix) + Utf8(PrefabName)).c_str()));
    }
    SpawnPlacedObjects();
}

// Everything spawned hangs under one fresh root, which lets OnDisable remove it all by destroying
// that single object. A null entry, or one that spawns nothing, is skipped without closing the gap
// in the numbering: if entry 1 of three fails, the names are "Placed 0" and "Placed 2".
void Room::SpawnPlacedObjects()
{
    GameObject* root = GameObject::New(NewString(kPlacedRootName));
    root->get_transform()->set_position(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    root->get_transform()->set_parent(get_transform());
    PlacedObjectsRoot = root;
    // This reads the record and not the modifier field, since SetUpChallenge creates the modifier
    // object separately and the field can still be null while the objects are spawned.
    const bool hideMarker = data != nullptr && data->HasModifier && data->ModifierKind == kHiddenMarkerModifier;
    bool markerHidden = false;
    for (int32_t i = 0; PlacedObjects != nullptr && i < PlacedObjects->GetCount(); ++i)
    {
        PlacedObjectEntry* entry = (*PlacedObjects)[i];
        GameObject* spawned = entry != nullptr ? entry->Spawn() : nullptr;
        if (!Obj<GameObject>(spawned))
            continue;
        spawned->get_transform()->set_parent(root->get_transform());
        spawned->set_name(NewString((std::string(kPlacedNamePrefix) + std::to_string(i)).c_str()));
        // The modifier hides the first marker it finds; later objects keep theirs.
        if (hideMarker && !markerHidden)
        {
            MarkerComponent* marker = spawned->GetComponentInChildren<MarkerComponent>(true);
            if (Obj<MarkerComponent>(marker))
            {
                marker->get_gameObject()->SetActive(false);
                markerHidden = true;
            }
        }
    }
}

// Completion is cleared again before the restore, so RestoreContents finds the room not completed.
// A record without a stash leaves the room as its layout and placed objects made it.
void Room::Start()
{
    Attractor::Start();
    IsCompleted = false;
    if (data != nullptr && data->HasStash)
        RestoreContents();
}

// The modifier ends while the placed objects have not yet been destroyed, and the reference is
// dropped so that Update and a later fight don't reach the ended one. Challenge is left in place;
// Update asks whether it has ended before ticking it.
void Room::OnDisable()
{
    GetRoomNeighbours().HideFightCounter();
    if (modifier != nullptr)
    {
        modifier->End();
        modifier = nullptr;
    }
    // The root is null when the room was enabled without a record, since OnEnable then returns
    // before spawning.
    if (Obj<GameObject>(PlacedObjectsRoot))
        NuvraEngine::Object::Destroy(PlacedObjectsRoot);
    PlacedObjectsRoot = nullptr;
}

// The pickup allowance is set for both kinds of room before the paths part. Category 0 gets the
// entry subscription, the indicators and a spawner; any other category gets only its reward.
void Room::BeginRoom()
{
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (Obj<PickupSpawner>(spawner))
        spawner->SetRoomAllowance(this);
    if (Category != 0)
    {
        // Entered before: the reward component already did its once-per-record work.
        if (Obj<NuvraEngine::Component>(RewardComponent))
        {
            // The call goes by name after 1.5 seconds, so the string in kRevisitMethod has to stay
            // equal to the method's name.
            Invoke(NewString(kRevisitMethod), kRevisitRewardDelay);
            return;
        }
        RewardComponent = GetRoomNeighbours().SetUpReward(this);
        return;
    }
    // The flag tells the room's two entry subscriptions apart: false is the one OnPlayerEntered
    // gives up, true the one OnPlayerEnteredForChallenge gives up. Subscribing and unsubscribing
    // must pass the same value.
    GetRoomNeighbours().SubscribeToPlayerEntry(this, false);
    TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
    if (Obj<TargetIndicatorManager>(indicators))
        indicators->get_gameObject()->SetActive(true);
    Spawner = GetRoomNeighbours().SetUpSpawner(this);
}

void Room::ShowRevisitReward()
{
    // The reward was given on the first visit; a revisit only refreshes
    // what the indicators show of it.
    TargetIndicatorManager::RefreshAll();
}

// Does its work only in game mode 0 and for a record not yet cleared. A pending challenge comes
// before a modifier: a record with both flags set creates the challenge and leaves the modifier
// field untouched.
void Room::SetUpChallenge()
{
    if (CurrentGameMode() != 0 || data == nullptr || data->IsCleared)
        return;
    if (data->IsPending)
    {
        // An unknown kind creates none; the challenge of an earlier fight stays.
        if (System::Object* created = GetRoomNeighbours().CreateChallenge(data->PendingKind))
            Challenge = created;
    }
    else if (data->HasModifier)
    {
        // Another kind keeps the modifier the room had.
        if (RunModifier* created = RunModifier::Create(data->ModifierKind))
            modifier = created;
        // Setup runs on whatever modifier the room now holds, whether just created or kept from
        // before.
        if (modifier != nullptr)
            modifier->Setup(this);
    }
    // The subscription follows the record's flags, not whether anything was created. With an
    // unknown kind and nothing kept, the player's entry still leads to BeginChallengeNextFrame,
    // which logs the error.
    if (data->IsPending || data->HasModifier)
        GetRoomNeighbours().SubscribeToPlayerEntry(this, true);
}

// Unsubscribing first makes this a single event per subscription, so EnteredTime keeps the moment
// of the first entry.
void Room::OnPlayerEntered()
{
    GetRoomNeighbours().UnsubscribeFromPlayerEntry(this, false);
    EnteredTime = NuvraEngine::Time::get_time();
}

void Room::OnPlayerEnteredForChallenge()
{
    GetRoomNeighbours().UnsubscribeFromPlayerEntry(this, true);
    StartCoroutine(BeginChallengeNextFrame());
}

// Challenge and modifier are read after the one-frame wait, so what counts is what the room holds
// then, not what it held when the player entered.
Nuvra::Vorpex::ManagedEnumerator Room::BeginChallengeNextFrame()
{
    co_yield nullptr;
    // A room with both begins only its challenge.
    if (Challenge != nullptr)
        GetRoomNeighbours().BeginChallenge(Challenge, this);
    else if (modifier != nullptr)
        modifier->Activate(this);
    else
        NuvraEngine::Debug::LogError(NewString(kNoChallengeError));
}

void Room::Update()
{
    Attractor::Update();
    if (Challenge != nullptr && !GetRoomNeighbours().HasChallengeEnded(Challenge))
    {
        // A true result means the challenge was won on this tick. The modifier check below comes
        // afterwards, so a completion set during OnCleared already stops the modifier in the same
        // frame.
        if (GetRoomNeighbours().TickChallenge(Challenge))
            OnCleared();
    }
    if (modifier != nullptr && !IsCompleted)
        modifier->Update();
}

// --- Player and camera ----------------------------------------------------------------

bool Room::RollOnce(float chance)
{
    // Only the first call in a combat room draws; later calls return the stored answer whatever
    // chance they pass. With a chance of 0.25, a draw of 0.1 gives true and a draw of exactly 0.25
    // gives false. Other categories use no draw, which leaves the generator's sequence unchanged.
    if (!RollDone && Category == 0)
        RollResult = NuvraEngine::Random::get_value() < chance;
    RollDone = true;
    return RollResult;
}

bool Room::ReleaseEntryLock()
{
    // The old value is read before the clear, so of two calls in a row only the first can report
    // true.
    const bool wasLocked = EntryLocked;
    EntryLocked = false;
    return wasLocked;
}

bool Room::IsOpenForActions()
{
    if (data == nullptr)
        return false;
    // Combat rooms pass whatever their kind, and other categories pass only with kind 14. Category
    // 2 with kind 14 goes on to the checks below, while category 2 with kind 5 is refused.
    if (data->Category != 0 && data->Kind != kHeldRoomKind)
        return false;
    if (IsCompleted)
        return false;
    return !HeldByEvent;
}

void Room::TrackEnemy(EnemyCharacter* enemy, bool add)
{
    if (enemy == nullptr)
        return;
    // The list is made on the first call with an enemy, even when that call is a removal.
    if (enemies == nullptr)
        enemies = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    // An enemy added twice (enabled again) still counts once.
    if (!add)
        ListRemove(enemies, enemy);
    else if (!ListContains(enemies, enemy))
        enemies->Add(enemy);
}

GameObject* Room::get_RootObject()
{
    // The engine's own object test decides here instead of a plain null comparison, and the room's
    // object stands in when it fails.
    return NuvraEngine::Object::op_Implicit(rootObject) ? rootObject : get_gameObject();
}

namespace
{
// The anchors are marker objects of the layout, told apart by name.
Transform* FindMarkerNamed(Room* room, const char* name)
{
    auto* markers = room->GetComponentsInChildren<MarkerComponent>(true);
    for (int32_t i = 0; markers != nullptr && i < markers->GetLength(); ++i)
    {
        MarkerComponent* marker = (*markers)[i];
        // The name must match exactly, including case and spaces. The first match in the array's
        // order wins.
        if (Obj<MarkerComponent>(marker) && Utf8(marker->get_gameObject()->get_name()) == name)
            return marker->get_transform();
    }
    return nullptr;
}
} // namespace

Transform* Room::FindEntryAnchor()
{
    return FindMarkerNamed(this, kEntryAnchorName);
}

// With several item anchors this returns the first one found, regardless of distance; a caller
// that has a position uses FindItemAnchorNearest.
Transform* Room::FindItemAnchor()
{
    return FindMarkerNamed(this, kItemAnchorName);
}

Transform* Room::FindItemAnchorNearest(NuvraEngine::Vector3 point)
{
    Transform* nearest = nullptr;
    float best = 0.0f;
    auto* markers = GetComponentsInChildren<MarkerComponent>(true);
    for (int32_t i = 0; markers != nullptr && i < markers->GetLength(); ++i)
    {
        MarkerComponent* marker = (*markers)[i];
        if (!Obj<MarkerComponent>(marker) || Utf8(marker->get_gameObject()->get_name()) != kItemAnchorName)
            continue;
        // Squared lengths order the same way as lengths and need no root: anchors 3 and 2 units
        // away compare as 9 and 4, and the second wins.
        const float distance = (marker->get_transform()->get_position() - point).get_sqrMagnitude();
        // The null test lets the first anchor in, because best starts at 0 and no squared distance
        // is below that. The strict comparison keeps the earlier anchor on a tie.
        if (nearest == nullptr || distance < best)
        {
            nearest = marker->get_transform();
            best = distance;
        }
    }
    return nearest;
}
} // namespace Game

// Fields marked as not serialized hold state the room builds while running, so a value set on a
// prefab belongs in a public one such as EntryLocked. ShowRevisitReward is listed because Invoke
// asks for it by name; renaming it means changing the method, this entry and kRevisitMethod
// together.
VORPEX_BEGIN_CLASS(Game::Room, "Game", "Room", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(roomIndex, kFieldPublic)
    VORPEX_FIELD(data, kFieldPublic)
    VORPEX_FIELD(enemies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lights, kFieldPublic)
    VORPEX_FIELD(sequenceActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnGroups, kFieldPublic)
    VORPEX_FIELD(rootObject, kFieldPublic)
    VORPEX_FIELD(modifier, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Category, kFieldPublic)
    VORPEX_FIELD(Challenge, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PlacedObjects, kFieldPublic)
    VORPEX_FIELD(PlacedObjectsRoot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RollResult, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RollDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CompletionBlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(FadeStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AltModePanelShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EnteredTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PrefabPath, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PrefabName, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(IsCompleted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HeldByEvent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EntryLocked, kFieldPublic)
    VORPEX_FIELD(Spawner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(RewardComponent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(restoreOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(BeginRoom)
    VORPEX_METHOD(SetUpChallenge)
    VORPEX_METHOD(OnPlayerEntered)
    VORPEX_METHOD(OnPlayerEnteredForChallenge)
    VORPEX_METHOD(ShowRevisitReward)
    VORPEX_METHOD(OnCleared)
    VORPEX_METHOD(Complete)
    VORPEX_METHOD(Reopen)
    VORPEX_METHOD(ReleaseHold)
    VORPEX_METHOD(StartClearReward)
    VORPEX_METHOD(RecordContents)
    VORPEX_METHOD(StashContents)
    VORPEX_METHOD(RollOnce)
    VORPEX_METHOD(IsOpenForActions)
    VORPEX_METHOD(TrackEnemy)
    VORPEX_METHOD(GetSpawnGroups)
    VORPEX_METHOD(get_RootObject)
    VORPEX_METHOD(get_Modifier)
    VORPEX_METHOD(set_Modifier)
    VORPEX_METHOD(get_Data)
    VORPEX_METHOD(get_IsCompleted)
    VORPEX_METHOD(get_HeldByEvent)
    VORPEX_METHOD(get_EntryLocked)
    VORPEX_METHOD(set_EntryLocked)
    VORPEX_METHOD(ReleaseEntryLock)
    VORPEX_METHOD(set_HeldByEvent)
VORPEX_END_CLASS()
