/*
 * Spawns coins, money, cards, item pickups and upgrade pickups in the current room or near the
 * player. SpawnDrop hands most requests to the DropBurst coroutine, which filters them by
 * character, game state and coin allowance, waits for the per-frame budget, picks a prefab and
 * sets up the copy. A cleared room's reward is a second coroutine that finds points by ray probes,
 * spawns through the same methods and then has the room saved. The shared Drop counters, started
 * over in Update, pace the drops and tell the save when launches have stopped.
 */
#include "Game/Progression/PickupSpawner.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/InputController.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Progression/PickupSpawnerNeighbours.h"
#include "Game/Progression/Pickups/CardDrop.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/VariantDrop.h"
#include "Game/Progression/Pickups/UpgradePickup.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

namespace
{
// Item pickup prefabs are named prefix, item kind, separator and, for a
// locked one, the suffix: "ItemPickup2_" and "ItemPickup2_Locked".
constexpr const char* kItemPickupPrefix = "ItemPickup";
constexpr const char* kItemPickupSeparator = "_";
constexpr const char* kItemPickupLockedSuffix = "Locked";

// Spawn-point search: rays from half a unit above the ground, 32 probes
// turned 101.25 degrees apart (which covers the circle in 11.25-degree
// steps), a point kept 2 units short of the wall it found.
constexpr float kProbeHeight = 0.5f;
constexpr int32_t kProbeCount = 32;
constexpr float kProbeTurnDegrees = 101.25f;
constexpr float kProbeReach = 100.0f;
constexpr float kWallClearance = 2.0f;
// The first ray may turn this far to either side of straight back, an arc of 210 degrees in all.
// Later probes can still reach the forward side.
constexpr float kReverseSpreadDegrees = 105.0f;

// A room whose modifier has this kind pays no reward.
constexpr int32_t kNoRewardModifierKind = 11;
// Reward variants: 1-3 one item pickup of item kind 0-2, 5 two of kind 2.
constexpr int32_t kDoubleRewardVariant = 5;
constexpr int32_t kDoubleRewardItemKind = 2;
// The content kind of a room's bonus content.
constexpr int32_t kBonusContentKind = 8;
// SpawnItemPickup forces its pickups unlocked in this mode, even when the caller asked for a
// locked one.
constexpr int32_t kGameModeCoinsOnly = 2;

Vector3 TurnAboutUp(Vector3 direction, float degrees)
{
    return Quaternion::Euler(0.0f, degrees, 0.0f) * direction;
}

// Without a flow controller the answer is 0, so the forced unlocking of mode 2 does not apply
// then.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// Without a registry the answer is 0, and DropBurst then filters charge and money as it would for
// character 0.
int32_t SelectedCharacter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

// The player object's position; the origin without one.
Vector3 PlayerPosition()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry))
    {
        Obj<GameObject> player(registry->GetPlayerObject());
        if (player)
            return player->get_transform()->get_position();
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

// Null means there is no room to attach to; the methods that instantiate a copy themselves then
// leave it without a parent.
Transform* CurrentRoomTransform()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EntityRegistry>(registry))
        return nullptr;
    Obj<GameObject> room(registry->GetCurrentRoomObject());
    return room ? room->get_transform() : nullptr;
}
} // namespace

void PickupSpawner::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The first pair bounds the point search around the player. CoinAllowance starts at 0, so
    // until SetRoomAllowance runs, a kind-0 drop appears only with bypassAllowance.
    SpawnDistanceMin = 6.0f;
    SpawnDistanceMax = 9.0f;
    SpareDistanceMin = 9.0f;
    SpareDistanceMax = 12.0f;
    CoinAllowance = 0;
}

void PickupSpawner::Awake()
{
    // The spawner lives on the main scene, but the floors and the level
    // scenes replace that scene: without staying loaded the kills and
    // rooms of every floor would find no spawner and drop nothing. A
    // reload of the main scene brings a second copy, which goes with a
    // warning so the first keeps serving.
    if (Obj<PickupSpawner>(Instance) && Instance != this)
    {
        // Destroy gets this component, not its game object. The early return leaves Instance
        // pointing at the first spawner.
        NuvraEngine::Debug::LogWarning(NewString("PickupSpawner: a second spawner was removed"), this);
        NuvraEngine::Object::Destroy(this);
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void PickupSpawner::OnDestroy()
{
    // A removed duplicate is not the instance: the live spawner stays.
    if (Instance == this)
        Instance = nullptr;
}

PickupSpawner* PickupSpawner::LiveInstance()
{
    return Obj<PickupSpawner>(Instance) ? Instance : nullptr;
}

void CurrencyCollectedEvent::Invoke(int32_t amount)
{
    // The array holds the address of this call's own parameter, so it is valid only until Invoke
    // returns.
    void* arguments[] = {&amount};
    DynamicInvoke(arguments);
}

void PickupSpawner::add_CurrencyCollected(CurrencyCollectedEvent* handler)
{
    Nuvra::Vorpex::CombineHandler(CurrencyCollected, handler);
}

void PickupSpawner::remove_CurrencyCollected(CurrencyCollectedEvent* handler)
{
    Nuvra::Vorpex::RemoveHandler(CurrencyCollected, handler);
}

// Raises the event on the live spawner. Without a spawner or a handler nothing happens, and the
// amount is not kept for later.
void PickupSpawner::RaiseCurrencyCollected(int32_t amount)
{
    PickupSpawner* spawner = LiveInstance();
    if (spawner != nullptr && spawner->CurrencyCollected != nullptr)
        spawner->CurrencyCollected->Invoke(amount);
}

void PickupSpawner::Update()
{
    UpdateDeveloperKeys();
    // The drops count their launches and effects per frame; this is the
    // only place the counts start over.
    Drop::SpawnedLastFrame = Drop::SpawnedThisFrame != 0;
    // Cleared only after the last-frame flag was taken from it; the other way round the flag would
    // always be false and SaveWhenSettled would miss the launches just made. The reset also lets
    // waiting DropBurst coroutines go on.
    Drop::SpawnedThisFrame = 0;
    Drop::EffectsThisFrame = 0;
}

void PickupSpawner::UpdateDeveloperKeys()
{
    DevConsole* console = DevConsole::get_Instance();
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled)
        return;
    // While the key is held, each frame asks for two launched money drops at the ground under the
    // pointer. With the charge character selected DropBurst discards kind 3, so nothing appears.
    if (NuvraEngine::Input::GetKeyInt(kMoneyCheatKey))
    {
        InputController* input = InputController::get_Instance();
        if (Obj<InputController>(input))
        {
            const Vector3 pointer = NuvraEngine::Input::get_mousePosition();
            const Vector3 at = input->ScreenToGround(false, pointer.x, pointer.y);
            for (int32_t i = 0; i < 2; ++i)
                SpawnDrop(3, kMoneyCheatAmount, 2, true, false, at.x, at.y, at.z);
        }
    }
    // Reacts once per press, unlike the held money key above, and opens each live item pickup that
    // is found.
    if (NuvraEngine::Input::GetKeyDownInt(kOpenPickupsKey))
    {
        System::ArrayOf<ItemPickup*>* pickups = NuvraEngine::Object::FindObjectsOfType<ItemPickup>();
        for (int32_t i = 0; pickups != nullptr && i < pickups->GetLength(); ++i)
        {
            if (Obj<ItemPickup> pickup = (*pickups)[i])
                pickup->Open();
        }
    }
}

void PickupSpawner::SpawnDrop(int32_t kind, int32_t amount, int32_t budget, bool launch, bool bypassAllowance, float x,
                              float y, float z)
{
    // For kind 6 the amount is the item kind, not a quantity: an amount of 2 makes one pickup of
    // item kind 2. It appears at once, and budget, launch and bypassAllowance play no part.
    if (kind == 6)
    {
        SpawnItemPickup(amount, false, false, x, y, z);
        return;
    }
    StartCoroutine(DropBurst(kind, amount, budget, launch, bypassAllowance, x, y, z));
}

GameObject* PickupSpawner::PrefabForKind(int32_t kind)
{
    // Kinds that share a prefab, such as 13 to 15 with 27 and 28, are told apart afterwards by
    // SetUpSpawned. A kind without a case gives null, which DropBurst logs.
    switch (kind)
    {
    case 0: return CoinPrefab;
    case 1: return KindPrefab1;
    case 2: return KindPrefab2;
    // The weak-device flag chooses between the two money prefabs.
    case 3: return Obj<DebugOverlay>(DebugOverlay::get_Instance()) && DebugOverlay::get_Instance()->WeakDevice
                       ? MoneyPrefab
                       : MoneyPrefabAlt;
    case 5: return UpgradePickupPrefab;
    case 8: return KindPrefab8;
    case 9: return KindPrefab9;
    case 10:
    case 20: return KindPrefab10;
    case 11: return KindPrefab11;
    case 12: return KindPrefab12;
    case 13:
    case 14:
    case 15:
    case 27:
    case 28: return CardDropPrefab;
    case 16:
    case 17:
    case 18:
    case 26: return CardStoreDropPrefab;
    case 19: return KindPrefab19;
    case 21:
    case 22:
    case 23: return TrophyPrefab;
    case 24:
    case 29: return ChargePrefab;
    case 30: return CoinPrefabB;
    default: return nullptr;
    }
}

// Makes at most one object per call, whatever the amount; the amount becomes the drop's value or,
// for kind 5, the upgrade index. Requests refused for character or game state end before the wait,
// while the coin allowance is checked after it, so a coin still waiting has used up none.
Nuvra::Vorpex::ManagedEnumerator PickupSpawner::DropBurst(int32_t kind, int32_t amount, int32_t budget, bool launch,
                                                          bool bypassAllowance, float x, float y, float z)
{
    // Zero means one, except where it has a meaning of its own: kinds 0 and 30 take the coin value
    // further down, and kind 5 leaves the upgrade to the pickup.
    if (amount == 0 && kind != 0 && kind != 5 && kind != 30)
        amount = 1;
    // Keys are pointless while keys are unlimited: the request turns into a
    // kind-2 drop, or into nothing.
    if (kind == 1 && GetResourceNeighbours().IsUnlimitedKeysActive())
    {
        if (!GetResourceNeighbours().IsUnlimitedKeysEnabled())
            co_return;
        // Changed before the checks and the prefab choice below, so from here on the request is an
        // ordinary kind-2 drop.
        kind = 2;
    }
    // Charge and money belong to different characters; a request for the
    // other character's kind is dropped without a word.
    const bool chargeCharacter = SelectedCharacter() == kChargeCharacter;
    if (kind == 3 && chargeCharacter)
        co_return;
    if ((kind == 24 || kind == 29) && !chargeCharacter)
        co_return;
    // The first run keeps these two kinds back, also without a word.
    if (kind == 9 || kind == 19)
    {
        // Without a live flow controller the gate is not asked and the drop goes ahead.
        GameFlowController* flow = GameFlowController::get_Instance();
        if (Obj<GameFlowController>(flow) && flow->CheckFirstRunGate())
            co_return;
    }

    // The budget is inclusive: with 2, the drop goes ahead at counts 0, 1 and 2 and waits at 3.
    // Only the reset in Update ends the wait.
    while (Drop::SpawnedThisFrame > budget)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();

    // Read after the wait, so a drop that was held back joins the room that is current when it
    // appears.
    Transform* parent = CurrentRoomTransform();
    if (kind == 0)
    {
        // A bypassing coin brings the allowance it then uses: from 0 the count goes to 1, passes
        // the test and returns to 0, so the room's own share is untouched. An ordinary coin at 0
        // ends here without a drop.
        if (bypassAllowance)
            CoinAllowance += 1;
        if (CoinAllowance < 1)
            co_return;
        CoinAllowance -= 1;
    }
    if ((kind == 0 || kind == 30) && amount < 1)
        amount = GetCoinValue();

    // Tested apart from the prefab, so the log tells a kind that does not exist here from a prefab
    // field left empty. Kind 6 counts as unsupported because SpawnDrop sends it elsewhere.
    const bool supported = kind >= 0 && kind <= 30 && kind != 4 && kind != 6 && kind != 7 && kind != 25;
    if (!supported)
    {
        NuvraEngine::Debug::LogError(NewString(("PickupSpawner: unsupported drop kind " + std::to_string(kind)).c_str()),
                                     this);
        co_return;
    }
    GameObject* prefab = PrefabForKind(kind);
    if (!Obj<GameObject>(prefab))
    {
        NuvraEngine::Debug::LogError(
            NewString(("PickupSpawner: no prefab set for drop kind " + std::to_string(kind)).c_str()), this);
        co_return;
    }
    // SpawnUpgradePickup makes, parents and settles its own copy, so the shared path below must
    // not run for this kind.
    if (kind == 5)
    {
        SpawnUpgradePickup(amount, launch, x, y, z);
        co_return;
    }
    const Vector3 at(x, y, z);
    Obj<GameObject> spawned;
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (Obj<EffectSpawner>(pool))
    {
        spawned = pool->SpawnDrop(prefab, parent, at, Quaternion::get_identity());
    }
    else
    {
        // The pool is given the parent with the request; a copy made here has to be attached by
        // hand or it would stay outside the room.
        spawned = NuvraEngine::CheckedCastTo<GameObject>(
            NuvraEngine::Object::Instantiate(prefab, at, Quaternion::get_identity()));
        if (spawned && parent != nullptr)
            spawned->get_transform()->set_parent(parent);
    }
    if (!spawned)
        co_return;
    SetUpSpawned(spawned.operator->(), kind, amount);
    // A drop that is not launched settles where it was spawned. Objects without a Drop component
    // are left as they are.
    if (!launch)
    {
        if (Obj<Drop> drop = spawned->GetComponent<Drop>())
            drop->SettleInPlace();
    }
}

// Writes what sets kinds on a shared prefab apart. Only kinds 0, 3 and 30 take the amount; a kind
// without a case keeps what its prefab holds.
void PickupSpawner::SetUpSpawned(GameObject* spawned, int32_t kind, int32_t amount)
{
    switch (kind)
    {
    case 0:
    case 3:
    case 30:
        if (Obj<Drop> drop = spawned->GetComponent<Drop>())
            drop->set_Amount(amount);
        return;
    case 13:
    case 14:
    case 15:
    case 27:
    case 28:
        // Kinds 13 to 15 give variants 0 to 2, 28 gives 4 and 27 gives 5. The last two need their
        // own tests, since kind - 13 would make them 15 and 14.
        if (Obj<CardDrop> card = spawned->GetComponent<CardDrop>())
            card->SetVariant(kind == 28 ? 4 : kind == 27 ? 5 : kind - 13);
        return;
    case 16:
    case 17:
    case 18:
    case 26:
    case 21:
    case 22:
    case 23:
        // Store cards (variants 2-5) and trophies (variants 0-2): the
        // variant, and the kind it stands for, which the drop reports when
        // collected.
        if (Obj<VariantDrop> variant = spawned->GetComponent<VariantDrop>())
        {
            // Kind 16 gives 2, 18 gives 4, 26 gives 5, 21 gives 0 and 23 gives 2. Kinds 16 and 23
            // share variant 2, so the variant alone does not identify the drop and the kind is
            // stored beside it.
            variant->DropVariant = kind == 26 ? 5 : kind <= 18 ? kind - 14 : kind - 21;
            variant->DropKind = kind;
        }
        return;
    default: return;
    }
}

void PickupSpawner::SetRoomAllowance(Room* room)
{
    Obj<Room> live(room);
    const bool combat = live && live->get_Data() != nullptr && live->get_Data()->get_IsCombat();
    // Replaces the count instead of adding to it, so coins left over from the room before do not
    // carry on. A missing room, or one without data, gets the open-room value.
    CoinAllowance = combat ? RoomCoinAllowanceByDifficulty.GetValue() : kOpenRoomCoinAllowance;
}

GameObject* PickupSpawner::FindItemPickupPrefab(int32_t itemKind, bool locked)
{
    if (ItemPickupPrefabs == nullptr)
        return nullptr;
    std::string name = kItemPickupPrefix + std::to_string(itemKind) + kItemPickupSeparator;
    if (locked)
        name += kItemPickupLockedSuffix;
    System::String* wanted = NewString(name.c_str());
    // The first entry with exactly this name wins, and empty entries are skipped. Null tells
    // SpawnItemPickup to use its fallback.
    for (int32_t i = 0; i < ItemPickupPrefabs->GetCount(); ++i)
    {
        Obj<GameObject> prefab((*ItemPickupPrefabs)[i]);
        if (prefab && TextEquals(prefab->get_name(), wanted))
            return (*ItemPickupPrefabs)[i];
    }
    return nullptr;
}

GameObject* PickupSpawner::SpawnItemPickup(int32_t itemKind, bool forceFlag, bool lockedFlag, float x, float y,
                                           float z)
{
    bool locked = lockedFlag;
    // The lock is rolled only when neither flag is set: lockedFlag locks without a roll, and
    // forceFlag alone keeps the pickup unlocked. Without the level tables, or for the item kind
    // that is never locked, the result is unlocked.
    if (!forceFlag && !lockedFlag)
    {
        LevelDatabase* tables = LevelDatabase::get_Instance();
        locked = itemKind != kNeverLockedItemKind && Obj<LevelDatabase>(tables) && tables->RollDropChance(itemKind);
    }
    // Comes after the flags and the roll so that it overrides both, and before the prefab search
    // because the lock is part of the name.
    if (GameMode() == kGameModeCoinsOnly)
        locked = false;

    GameObject* prefab = FindItemPickupPrefab(itemKind, locked);
    if (prefab == nullptr)
    {
        std::string text = "PickupSpawner: no item pickup prefab for item kind " + std::to_string(itemKind);
        if (locked)
            text += " (locked)";
        NuvraEngine::Debug::LogError(NewString(text.c_str()), this);
        // After the error is logged, the first prefab in the list stands in, whatever its item
        // kind, so the caller still gets a pickup. Null is returned only when that entry is
        // missing too.
        if (ItemPickupPrefabs == nullptr || ItemPickupPrefabs->GetCount() == 0 ||
            !Obj<GameObject>((*ItemPickupPrefabs)[0]))
            return nullptr;
        prefab = (*ItemPickupPrefabs)[0];
    }
    Obj<GameObject> copy = NuvraEngine::CheckedCastTo<GameObject>(
        NuvraEngine::Object::Instantiate(prefab, Vector3(x, y, z), Quaternion::get_identity()));
    if (!copy)
        return nullptr;
    if (Transform* room = CurrentRoomTransform())
        copy->get_transform()->set_parent(room);
    return copy.operator->();
}

// The two unnamed parameters have no effect. The copy goes under the caller's parent, not the
// current room, and the result is its ItemPickup component, or null if the prefab carries none.
ItemPickup* PickupSpawner::SpawnRefillPickup(Transform* parent, int32_t, bool, float x, float y, float z)
{
    if (!Obj<GameObject>(RefillPickupPrefab))
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: no refill pickup prefab"), this);
        return nullptr;
    }
    Obj<GameObject> copy = NuvraEngine::CheckedCastTo<GameObject>(
        NuvraEngine::Object::Instantiate(RefillPickupPrefab, Vector3(x, y, z), Quaternion::get_identity()));
    if (!copy)
        return nullptr;
    if (Obj<Transform>(parent))
        copy->get_transform()->set_parent(parent);
    ItemPickup* pickup = copy->GetComponent<ItemPickup>();
    return Obj<ItemPickup>(pickup) ? pickup : nullptr;
}

int32_t PickupSpawner::CodeOfUpgrade(LeveledUpgrade* upgrade)
{
    // Code 0 stands for no upgrade and also for a manager or slot table that is not there yet, so
    // a caller cannot tell these apart.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (upgrade == nullptr || !Obj<UpgradeManager>(manager) || manager->slotTable == nullptr)
        return 0;
    return manager->slotTable->GetCode(upgrade);
}

GameObject* PickupSpawner::SpawnUpgradePickup(int32_t upgradeIndex, bool launch, float x, float y, float z)
{
    if (!Obj<GameObject>(UpgradePickupPrefab))
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: no upgrade pickup prefab set"), this);
        return nullptr;
    }
    // Upgrade pickups are never pooled: each is made and destroyed.
    Obj<GameObject> copy = NuvraEngine::CheckedCastTo<GameObject>(
        NuvraEngine::Object::Instantiate(UpgradePickupPrefab, Vector3(x, y, z), Quaternion::get_identity()));
    if (!copy)
        return nullptr;
    if (Transform* room = CurrentRoomTransform())
        copy->get_transform()->set_parent(room);
    UpgradePickup* pickup = copy->GetComponent<UpgradePickup>();
    // The copy is still returned after the error, with no upgrade set, so a non-null result does
    // not prove that the pickup has its component.
    if (!Obj<UpgradePickup>(pickup))
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: the upgrade pickup prefab has no UpgradePickup"), this);
        return copy.operator->();
    }
    pickup->SetUpgrade(upgradeIndex);
    if (!launch)
        pickup->SettleInPlace();
    return copy.operator->();
}

// Makes the drop at once and returns it, unlike SpawnDrop, whose coroutine returns nothing to its
// caller. It skips DropBurst's filters and budget, and uses the given parent instead of the
// current room. With keepThrow false the drop settles in place.
Drop* PickupSpawner::SpawnKind2At(Transform* parent, bool keepThrow, float x, float y, float z)
{
    if (!Obj<GameObject>(KindPrefab2))
    {
        NuvraEngine::Debug::LogError(NewString("PickupSpawner: no prefab set for drop kind 2"), this);
        return nullptr;
    }
    EffectSpawner* pool = EffectSpawner::get_Instance();
    Obj<GameObject> spawned;
    if (Obj<EffectSpawner>(pool))
    {
        spawned = pool->SpawnDrop(KindPrefab2, parent, Vector3(x, y, z), Quaternion::get_identity());
    }
    else
    {
        spawned = NuvraEngine::CheckedCastTo<GameObject>(
            NuvraEngine::Object::Instantiate(KindPrefab2, Vector3(x, y, z), Quaternion::get_identity()));
        if (spawned && Obj<Transform>(parent))
            spawned->get_transform()->set_parent(parent);
    }
    Obj<Drop> drop = spawned ? spawned->GetComponent<Drop>() : nullptr;
    if (!drop)
        return nullptr;
    if (!keepThrow)
        drop->SettleInPlace();
    return drop.operator->();
}

GameObject* PickupSpawner::SpawnItemPickupNearPlayer(int32_t itemKind, bool forceFlag, bool lockedFlag)
{
    const Vector3 around = PlayerPosition();
    // Only the player's x and z go in; the height used for the pickup is that of the point
    // returned.
    const Vector3 point = FindSpawnPoint(around.x, around.z, SpawnDistanceMin, SpawnDistanceMax);
    return SpawnItemPickup(itemKind, forceFlag, lockedFlag, point.x, point.y, point.z);
}

// Tries up to 32 directions and takes the first whose ray meets a wall farther away than
// minDistance. A ray that hits nothing within 100 units is passed over as well, so open ground
// without walls ends in the fallback at the given position.
Vector3 PickupSpawner::FindSpawnPoint(float x, float z, float minDistance, float maxDistance)
{
    const Vector3 origin(x, kProbeHeight, z);
    // Walls and obstacles the rays stop at.
    const int32_t mask = (1 << GameUtil::get_Layer9()) | (1 << GameUtil::get_Layer5()) |
                         (1 << GameUtil::get_Layer6()) | (1 << GameUtil::get_Layer12());
    Vector3 movement(0.0f, 0.0f, 0.0f);
    InputController* input = InputController::get_Instance();
    if (Obj<InputController>(input))
        movement = input->get_MoveDirection();

    // Behind the player first: the reward should not land where it is heading.
    Vector3 direction;
    // A player standing still has no heading to avoid, and a zero vector has no direction to
    // normalize, so the first ray is fully random.
    if (movement.x == 0.0f && movement.y == 0.0f && movement.z == 0.0f)
        direction = TurnAboutUp(Vector3(0.0f, 0.0f, 1.0f), NuvraEngine::Random::Range(0.0f, 360.0f));
    else
        direction = TurnAboutUp((movement * -1.0f).get_normalized(),
                                NuvraEngine::Random::Range(-kReverseSpreadDegrees, kReverseSpreadDegrees));

    for (int32_t probe = 0; probe < kProbeCount; ++probe)
    {
        NuvraEngine::RaycastHit hit;
        if (NuvraEngine::Physics::Raycast(origin, direction, hit, kProbeReach, mask) &&
            hit.get_distance() > minDistance)
        {
            // With a range of 6 to 9, a wall at 8 gives a reach of 6 and a wall at 20 gives 9. The
            // minimum is compared with the wall's distance, before the clearance comes off.
            const float reach = std::min(maxDistance, hit.get_distance() - kWallClearance);
            return ScreenTimeUtil::SnapToNavGraph(Vector3(x, 0.0f, z) + direction * reach);
        }
        direction = TurnAboutUp(direction, kProbeTurnDegrees);
    }
    // No room anywhere around: the reward appears at the player rather than
    // at the world origin.
    return ScreenTimeUtil::SnapToNavGraph(Vector3(x, 0.0f, z));
}

void PickupSpawner::SpawnNearPlayer(int32_t kind, int32_t count)
{
    // Read once, so all the points are searched around the same spot; the random first ray of each
    // search spreads them.
    const Vector3 around = PlayerPosition();
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 point = FindSpawnPoint(around.x, around.z, SpawnDistanceMin, SpawnDistanceMax);
        if (kind == 6)
        {
            // Called directly because SpawnDrop would read its amount as the item kind, and the
            // amount passed below is 0; here the item kind is 4.
            SpawnItemPickup(4, false, false, point.x, point.y, point.z);
        }
        else if (kind == 5)
        {
            // The upgrade the run-modifier offer chose; 0 lets the pickup draw.
            RunTuning* tuning = RunTuning::get_Instance();
            SpawnUpgradePickup(Obj<RunTuning>(tuning) ? tuning->get_OfferItemId() : 0, true, point.x, point.y,
                               point.z);
        }
        else
        {
            // DropBurst turns the amount 0 into 1, or into the coin value for kinds 0 and 30.
            // Kind-0 coins still need allowance, as bypassAllowance is false.
            SpawnDrop(kind, 0, 2, false, false, point.x, point.y, point.z);
        }
    }
}

void PickupSpawner::StartRoomClearReward(Room* room)
{
    // The coroutine runs on the spawner, which stays loaded between scenes, so it does not depend
    // on the room staying active.
    StartCoroutine(RoomClearReward(room));
}

Nuvra::Vorpex::ManagedEnumerator PickupSpawner::RoomClearReward(Room* room)
{
    // The room may go away during these two frames, so it is tested after them and not before.
    co_yield nullptr;
    co_yield nullptr;
    if (!Obj<Room>(room) || room->get_Data() == nullptr || !room->get_Data()->get_IsCombat())
        co_return;
    RoomData* record = room->get_Data();
    // A marked room pays nothing, but its contents are still recorded and saved.
    if (record->get_IsMarked())
    {
        StartCoroutine(SaveWhenSettled());
        co_return;
    }
    int32_t reward = record->Variant;
    // Clears only the variant, and with it the item pickups. The drops further down are decided
    // separately and can still come.
    if (record->HasModifier && record->ModifierKind == kNoRewardModifierKind)
        reward = 0;
    GameObject* rewardPickup = nullptr;
    if (reward >= 1 && reward <= 3)
    {
        // Variants count from 1 and item kinds from 0, so variant 3 gives item kind 2. Variants
        // other than 1 to 3 and 5 make no item pickup.
        rewardPickup = SpawnItemPickupNearPlayer(reward - 1, false, false);
    }
    else if (reward == kDoubleRewardVariant)
    {
        rewardPickup = SpawnItemPickupNearPlayer(kDoubleRewardItemKind, false, false);
        // The second pickup is not kept, so the bonus content goes into the first alone.
        SpawnItemPickupNearPlayer(kDoubleRewardItemKind, false, false);
    }
    // The room's bonus content goes into the reward pickup only.
    if (Obj<GameObject>(rewardPickup) && record->ExtraContent)
    {
        if (Obj<ItemPickup> pickup = rewardPickup->GetComponent<ItemPickup>())
            pickup->AddContent(kBonusContentKind);
    }

    PickupSpawnerNeighbours& neighbours = GetPickupSpawnerNeighbours();
    // Multiplies the drops below but not the item pickups above: a modifier reward of 2 drops at a
    // floor count of 3 makes 6.
    const int32_t repeats = record->CardFlag ? neighbours.GetFloorCount() : 1;
    if (record->IsPending && neighbours.IsRoomFlagSet(room))
    {
        const Vector3 around = PlayerPosition();
        for (int32_t i = 0; i < repeats; ++i)
        {
            // Searched anew for each drop, so they do not all land on one point.
            const Vector3 point = FindSpawnPoint(around.x, around.z, SpawnDistanceMin, SpawnDistanceMax);
            SpawnDrop(10, 0, 2, false, false, point.x, point.y, point.z);
        }
    }
    int32_t dropKind = 0;
    int32_t dropCount = 0;
    // The modifier object is tested before GetRewardDrop receives it, and the kind and count are
    // used only when that call returns true.
    if (record->HasModifier && record->ModifierObject != nullptr &&
        neighbours.GetRewardDrop(record->ModifierObject, dropKind, dropCount))
        SpawnNearPlayer(dropKind, dropCount * repeats);
    // Comes last, so the reward has been requested before the room's contents are recorded.
    StartCoroutine(SaveWhenSettled());
}

Nuvra::Vorpex::ManagedEnumerator PickupSpawner::SaveWhenSettled()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Taken before the wait: if the player walks on meanwhile, this room is still the one
    // recorded, or none is when it is no longer active.
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    // Both tests are needed. Update sets this frame's count to 0, which alone would look settled
    // right after the reset; the last-frame flag keeps the wait going for one more frame.
    while (Drop::SpawnedLastFrame || Drop::SpawnedThisFrame > 0)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
    if (Obj<Room>(room) && room->get_isActiveAndEnabled())
    {
        // Recorded before the write is scheduled, so the save can include the room's new contents.
        room->RecordContents();
        SaveStore::ScheduleWrite();
    }
}
} // namespace Game

// Registers the event type and the spawner with the scripting runtime. CoinAllowance and the
// event's handler are marked not serialized, since they are state of the running game.
VORPEX_BEGIN_CLASS(Game::CurrencyCollectedEvent, "Game", "CurrencyCollectedEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PickupSpawner, "Game", "PickupSpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(add_CurrencyCollected)
    VORPEX_METHOD(remove_CurrencyCollected)
    VORPEX_FIELD(SpawnDistanceMin, kFieldPublic)
    VORPEX_FIELD(SpawnDistanceMax, kFieldPublic)
    VORPEX_FIELD(SpareDistanceMin, kFieldPublic)
    VORPEX_FIELD(SpareDistanceMax, kFieldPublic)
    VORPEX_FIELD(EliteCoinBurstsEarly, kFieldPublic)
    VORPEX_FIELD(EliteCoinBurstsLate, kFieldPublic)
    VORPEX_FIELD(RoomCoinAllowanceByDifficulty, kFieldPublic)
    VORPEX_FIELD(MoneyPrefab, kFieldPublic)
    VORPEX_FIELD(MoneyPrefabAlt, kFieldPublic)
    VORPEX_FIELD(CoinPrefab, kFieldPublic)
    VORPEX_FIELD(CoinPrefabB, kFieldPublic)
    VORPEX_FIELD(ChargePrefab, kFieldPublic)
    VORPEX_FIELD(KindPrefab1, kFieldPublic)
    VORPEX_FIELD(KindPrefab2, kFieldPublic)
    VORPEX_FIELD(KindPrefab8, kFieldPublic)
    VORPEX_FIELD(KindPrefab9, kFieldPublic)
    VORPEX_FIELD(KindPrefab10, kFieldPublic)
    VORPEX_FIELD(KindPrefab11, kFieldPublic)
    VORPEX_FIELD(KindPrefab12, kFieldPublic)
    VORPEX_FIELD(KindPrefab19, kFieldPublic)
    VORPEX_FIELD(UpgradePickupPrefab, kFieldPublic)
    VORPEX_FIELD(CardStoreDropPrefab, kFieldPublic)
    VORPEX_FIELD(CardDropPrefab, kFieldPublic)
    VORPEX_FIELD(TrophyPrefab, kFieldPublic)
    VORPEX_FIELD(ItemPickupPrefabs, kFieldPublic)
    VORPEX_FIELD(RefillPickupPrefab, kFieldPublic)
    VORPEX_FIELD(CoinAllowance, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(CurrencyCollected, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
