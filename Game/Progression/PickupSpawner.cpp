#include "Game/Progression/PickupSpawner.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/InputController.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/UpgradePickup.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/World/Pool/EffectSpawner.h"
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
constexpr float kReverseSpreadDegrees = 105.0f;

// Statistics of the money and charge the game has paid out.
constexpr const char* kMoneyStat = "moneyDropped";
constexpr const char* kExtraMoneyStat = "bossMoneyDropped";
constexpr const char* kChargeStat = "chargeDropped";
// A room whose modifier has this kind pays no reward.
constexpr int32_t kNoRewardModifierKind = 11;
// Reward variants: 1-3 one item pickup of item kind 0-2, 5 two of kind 2.
constexpr int32_t kDoubleRewardVariant = 5;
constexpr int32_t kDoubleRewardItemKind = 2;
constexpr int32_t kGameModeCoinsOnly = 2;

Vector3 TurnAboutUp(Vector3 direction, float degrees)
{
    return Quaternion::Euler(0.0f, degrees, 0.0f) * direction;
}

int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

int32_t SelectedCharacter()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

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
    SpawnDistanceMin = 6.0f;
    SpawnDistanceMax = 9.0f;
    SpareDistanceMin = 9.0f;
    SpareDistanceMax = 12.0f;
    CoinAllowance = 0;
}

void PickupSpawner::Awake()
{
    Instance = this;
}

PickupSpawner* PickupSpawner::LiveInstance()
{
    return Obj<PickupSpawner>(Instance) ? Instance : nullptr;
}

void PickupSpawner::Update()
{
    // The drops count their launches and effects per frame; this is the
    // only place the counts start over.
    Drop::SpawnedLastFrame = Drop::SpawnedThisFrame != 0;
    Drop::SpawnedThisFrame = 0;
    Drop::EffectsThisFrame = 0;
}

void PickupSpawner::SpawnDrop(int32_t kind, int32_t amount, int32_t budget, bool launch, bool bypassAllowance, float x,
                              float y, float z)
{
    if (kind == 6)
    {
        SpawnItemPickup(amount, false, false, x, y, z);
        return;
    }
    StartCoroutine(DropBurst(kind, amount, budget, launch, bypassAllowance, x, y, z));
}

GameObject* PickupSpawner::PrefabForKind(int32_t kind)
{
    switch (kind)
    {
    case 0: return CoinPrefab;
    case 1: return KindPrefab1;
    case 2: return KindPrefab2;
    case 3: return MoneyPrefabAlt;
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

Nuvra::Vorpex::ManagedEnumerator PickupSpawner::DropBurst(int32_t kind, int32_t amount, int32_t budget, bool launch,
                                                          bool bypassAllowance, float x, float y, float z)
{
    (void)launch;
    if (amount == 0 && kind != 0 && kind != 5 && kind != 30)
        amount = 1;
    // Keys are pointless while keys are unlimited: the request turns into a
    // kind-2 drop, or into nothing.
    if (kind == 1 && GetResourceNeighbours().IsUnlimitedKeysActive())
    {
        if (!GetResourceNeighbours().IsUnlimitedKeysEnabled())
            co_return;
        kind = 2;
    }
    // Charge and money belong to different characters; a request for the
    // other character's kind is dropped without a word.
    const bool chargeCharacter = SelectedCharacter() == kChargeCharacter;
    if (kind == 3 && chargeCharacter)
        co_return;
    if ((kind == 24 || kind == 29) && !chargeCharacter)
        co_return;

    while (Drop::SpawnedThisFrame > budget)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();

    Transform* parent = CurrentRoomTransform();
    if (kind == 0)
    {
        if (bypassAllowance)
            CoinAllowance += 1;
        if (CoinAllowance < 1)
            co_return;
        CoinAllowance -= 1;
    }
    if ((kind == 0 || kind == 30) && amount < 1)
        amount = GetCoinValue();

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
    const Vector3 at(x, y, z);
    if (kind == 5)
    {
        SpawnUpgradePickup(amount, true, x, y, z);
        co_return;
    }
    EffectSpawner* pool = EffectSpawner::get_Instance();
    if (Obj<EffectSpawner>(pool))
    {
        pool->SpawnDrop(prefab, parent, at, Quaternion::get_identity());
    }
    else
    {
        Obj<GameObject> copy = NuvraEngine::CheckedCastTo<GameObject>(
            NuvraEngine::Object::Instantiate(prefab, at, Quaternion::get_identity()));
        if (copy && parent != nullptr)
            copy->get_transform()->set_parent(parent);
    }
}

int32_t PickupSpawner::GetCoinValue()
{
    return 1;
}

void PickupSpawner::SetRoomAllowance(Room* room)
{
    Obj<Room> live(room);
    const bool combat = live && live->get_Data() != nullptr && live->get_Data()->get_IsCombat();
    CoinAllowance = combat ? RoomCoinAllowanceByDifficulty.GetValue() : kOpenRoomCoinAllowance;
}

void PickupSpawner::SpawnTableEntry(int32_t entry, float x, float y, float z)
{
    if (GameMode() == kGameModeCoinsOnly)
        entry = 0;
    switch (entry)
    {
    case 0: SpawnDrop(0, 0, 2, true, false, x, y, z); break;
    case 1: SpawnDrop(2, 0, 2, true, false, x, y, z); break;
    case 2: SpawnDrop(1, 0, 2, true, false, x, y, z); break;
    // Entry 3 names kind 4, which the burst rejects with its error.
    case 3: SpawnDrop(4, 0, 2, true, false, x, y, z); break;
    case 4: SpawnItemPickup(3, false, false, x, y, z); break;
    case 5: SpawnDrop(9, 0, 2, true, false, x, y, z); break;
    case 6: SpawnDrop(19, 0, 2, true, false, x, y, z); break;
    default: break;
    }
}

GameObject* PickupSpawner::FindItemPickupPrefab(int32_t itemKind, bool locked)
{
    if (ItemPickupPrefabs == nullptr)
        return nullptr;
    std::string name = kItemPickupPrefix + std::to_string(itemKind) + kItemPickupSeparator;
    if (locked)
        name += kItemPickupLockedSuffix;
    System::String* wanted = NewString(name.c_str());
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
    if (!forceFlag && !lockedFlag)
    {
        LevelDatabase* tables = LevelDatabase::get_Instance();
        locked = itemKind != kNeverLockedItemKind && Obj<LevelDatabase>(tables) && tables->RollDropChance(itemKind);
    }
    if (GameMode() == kGameModeCoinsOnly)
        locked = false;

    GameObject* prefab = FindItemPickupPrefab(itemKind, locked);
    if (prefab == nullptr)
    {
        std::string text = "PickupSpawner: no item pickup prefab for item kind " + std::to_string(itemKind);
        if (locked)
            text += " (locked)";
        NuvraEngine::Debug::LogError(NewString(text.c_str()), this);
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

int32_t PickupSpawner::CodeOfUpgrade(LeveledUpgrade* upgrade)
{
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

GameObject* PickupSpawner::SpawnItemPickupNearPlayer(int32_t itemKind, bool forceFlag, bool lockedFlag)
{
    Vector3 around(0.0f, 0.0f, 0.0f);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry))
    {
        Obj<GameObject> player(registry->GetPlayerObject());
        if (player)
            around = player->get_transform()->get_position();
    }
    const Vector3 point = FindSpawnPoint(around.x, around.z, SpawnDistanceMin, SpawnDistanceMax);
    return SpawnItemPickup(itemKind, forceFlag, lockedFlag, point.x, point.y, point.z);
}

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
            const float reach = std::min(maxDistance, hit.get_distance() - kWallClearance);
            return ScreenTimeUtil::SnapToNavGraph(Vector3(x, 0.0f, z) + direction * reach);
        }
        direction = TurnAboutUp(direction, kProbeTurnDegrees);
    }
    // No room anywhere around: the reward appears at the player rather than
    // at the world origin.
    return ScreenTimeUtil::SnapToNavGraph(Vector3(x, 0.0f, z));
}

void PickupSpawner::SpawnMoney(int32_t tier, bool tableFlag, bool extraStat, float x, float y, float z, float factor)
{
    LevelDatabase* tables = LevelDatabase::get_Instance();
    if (!Obj<LevelDatabase>(tables))
        return;
    LevelDatabase::FloatArray* row = tables->GetPickupFloatRow(tableFlag, tier);
    if (row == nullptr || row->GetLength() < 5)
    {
        NuvraEngine::Debug::LogError(
            NewString(("PickupSpawner: no pickup row for tier " + std::to_string(tier)).c_str()), this);
        return;
    }
    if (SelectedCharacter() == kChargeCharacter)
    {
        const float count =
            static_cast<float>(NuvraEngine::Random::Range(static_cast<int32_t>((*row)[3]),
                                                          static_cast<int32_t>((*row)[4]) + 1)) *
            factor;
        const Vector3 point = count > 0.0f ? ScreenTimeUtil::SnapToNavGraph(Vector3(x, y, z)) : Vector3(x, y, z);
        const int32_t n = static_cast<int32_t>(count);
        for (int32_t i = 0; i < n; ++i)
            SpawnDrop(extraStat ? 29 : 24, 0, 2, true, false, point.x, point.y, point.z);
        ProgressTracker::AddToStat(NewString(kChargeStat), n);
        return;
    }
    const int32_t v = NuvraEngine::Random::Range(static_cast<int32_t>((*row)[0]), static_cast<int32_t>((*row)[1]) + 1);
    const float scaled = static_cast<float>(v) * factor;
    ProgressTracker::AddToStat(NewString(kMoneyStat), static_cast<int32_t>(scaled));
    // One burst per started unit: a roll of 2 scaled by 1.25 still pays 3 bursts.
    for (int32_t bursts = 0; static_cast<float>(bursts) < scaled; ++bursts)
        SpawnDrop(3, 0, 2, true, false, x, y, z);
    if (extraStat)
        ProgressTracker::AddToStat(NewString(kExtraMoneyStat), static_cast<int32_t>(scaled));
}

void PickupSpawner::SpawnNearPlayer(int32_t kind, int32_t count)
{
    Vector3 around(0.0f, 0.0f, 0.0f);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry))
    {
        Obj<GameObject> player(registry->GetPlayerObject());
        if (player)
            around = player->get_transform()->get_position();
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector3 point = FindSpawnPoint(around.x, around.z, SpawnDistanceMin, SpawnDistanceMax);
        if (kind == 6)
            SpawnItemPickup(4, false, false, point.x, point.y, point.z);
        else
            SpawnDrop(kind, 0, 2, false, false, point.x, point.y, point.z);
    }
}

void PickupSpawner::StartRoomClearReward(Room* room)
{
    StartCoroutine(RoomClearReward(room));
}

Nuvra::Vorpex::ManagedEnumerator PickupSpawner::RoomClearReward(Room* room)
{
    co_yield nullptr;
    co_yield nullptr;
    if (!Obj<Room>(room) || room->get_Data() == nullptr || !room->get_Data()->get_IsCombat())
        co_return;
    RoomData* record = room->get_Data();
    if (record->get_IsMarked())
    {
        StartCoroutine(SaveWhenSettled());
        co_return;
    }
    int32_t reward = record->Variant;
    if (record->HasModifier && record->ModifierKind == kNoRewardModifierKind)
        reward = 0;
    if (reward >= 1 && reward <= 3)
    {
        SpawnItemPickupNearPlayer(reward - 1, false, false);
    }
    else if (reward == kDoubleRewardVariant)
    {
        SpawnItemPickupNearPlayer(kDoubleRewardItemKind, false, false);
        SpawnItemPickupNearPlayer(kDoubleRewardItemKind, false, false);
    }
    StartCoroutine(SaveWhenSettled());
}

Nuvra::Vorpex::ManagedEnumerator PickupSpawner::SaveWhenSettled()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    while (Drop::SpawnedLastFrame || Drop::SpawnedThisFrame > 0)
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
    if (Obj<Room>(room) && room->get_isActiveAndEnabled())
        SaveStore::ScheduleWrite();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PickupSpawner, "Game", "PickupSpawner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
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
    VORPEX_FIELD(CoinAllowance, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
