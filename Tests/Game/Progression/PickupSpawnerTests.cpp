// The pickup spawner on the arena: what a burst request spawns for the
// room's coin allowance, the character and the kind; the launch budget
// spreading a large payout over frames; item pickups chosen by name and
// lock; and free spawn points found against the walls.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// Set once the prefabs are made, so only spawned copies are counted.
bool s_Counting = false;
} // namespace

// Stands in for the drop's own launch count: each spawned copy counts as
// one drop launched this frame and writes its name into the trace.
class BurstProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BurstProbe, NuvraEngine::ScriptBehaviour)
public:
    void Awake()
    {
        if (!s_Counting)
            return;
        ++Drop::SpawnedThisFrame;
        Trace("spawned %s", Utf8(get_gameObject()->get_name()).c_str());
    }
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::BurstProbe, "Game", "PickupBurstProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Awake)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void RegisterSpawnerScripts()
{
    RegisterArenaScripts();
    BurstProbe::VorpexClass();
}

class PickupSpawnerTests : public CoreArenaTest
{
protected:
    static ArenaRun RunSpawner(GameArena::Scenario scenario) { return Run(scenario, &RegisterSpawnerScripts); }
};

GameObject* Prefab(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<BurstProbe>();
    return object;
}

// The core with its flow controller, a spawner whose kinds each spawn a
// prefab named after the kind, and the current room.
PickupSpawner* MakeSpawner(bool combatRoom, int32_t combatAllowance)
{
    MakeCore({false, true});
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    spawner->CoinPrefab = Prefab("Coin");
    spawner->CoinPrefabB = Prefab("CoinB");
    spawner->MoneyPrefabAlt = Prefab("Money");
    spawner->ChargePrefab = Prefab("Charge");
    spawner->KindPrefab1 = Prefab("Key");
    spawner->KindPrefab2 = Prefab("Kind2");
    spawner->KindPrefab10 = Prefab("Kind10");
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    for (const char* name : {"ItemPickup3_", "ItemPickup2_", "ItemPickup2_Locked", "ItemPickup4_"})
        spawner->ItemPickupPrefabs->Add(Prefab(name));
    spawner->RoomCoinAllowanceByDifficulty = DifficultyInt(combatAllowance);

    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    room->data->Category = combatRoom ? 0 : 1;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    spawner->SetRoomAllowance(room);
    s_Counting = true;
    return spawner;
}

// Spawned copies by name, over the whole run.
std::map<std::string, int> SpawnedByName(const ArenaRun& run)
{
    std::map<std::string, int> counts;
    const std::string marker = " spawned ";
    for (const std::string& line : run.m_Trace)
        if (const size_t at = line.find(marker); at != std::string::npos)
            ++counts[line.substr(at + marker.size())];
    return counts;
}

// --- Bursts: allowance, character, kind -------------------------------------------

// The unlimited-keys upgrade as the case sets it.
class KeysNeighbours : public ResourceNeighbours
{
public:
    bool IsUnlimitedKeysActive() override { return m_Active; }
    bool IsUnlimitedKeysEnabled() override { return m_Enabled; }
    bool m_Active = false;
    bool m_Enabled = false;
};

struct BurstCase
{
    const char* what;
    int32_t unlimitedKeys; // 0 off, 1 active, 2 active and enabled
    bool combatRoom;
    int32_t character;
    int32_t gameMode;
    int32_t kind;    // -1: a table entry instead of a kind
    int32_t entry;
    int32_t count;   // requests
    bool bypass;
    std::map<std::string, int> spawned;
    std::vector<std::string> errors;
};

const BurstCase kBurstCases[] = {
    {"coins stay within a combat room's allowance", 0, true, 0, 0, 0, 0, 5, false, {{"Coin(Clone)", 3}}, {}},
    {"a non-combat room allows far more coins", 0, false, 0, 0, 0, 0, 12, false, {{"Coin(Clone)", 12}}, {}},
    {"bypassing coins ignore the allowance", 0, true, 0, 0, 0, 0, 5, true, {{"Coin(Clone)", 5}}, {}},
    {"the second coin kind has no allowance", 0, true, 0, 0, 30, 0, 5, false, {{"CoinB(Clone)", 5}}, {}},
    {"money for the charge character spawns nothing", 0, false, 3, 0, 3, 0, 2, false, {}, {}},
    {"money for another character", 0, false, 0, 0, 3, 0, 2, false, {{"Money(Clone)", 2}}, {}},
    {"charge for another character spawns nothing", 0, false, 0, 0, 24, 0, 2, false, {}, {}},
    {"charge for the charge character", 0, false, 3, 0, 29, 0, 2, false, {{"Charge(Clone)", 2}}, {}},
    {"kind 4 is unsupported", 0, false, 0, 0, 4, 0, 1, false, {}, {"error PickupSpawner: unsupported drop kind 4"}},
    {"a kind past the table is unsupported", 0, false, 0, 0, 31, 0, 1, false, {},
     {"error PickupSpawner: unsupported drop kind 31"}},
    {"table entry 3 names the unsupported kind 4", 0, false, 0, 0, -1, 3, 1, false, {},
     {"error PickupSpawner: unsupported drop kind 4"}},
    {"table entry 1 is kind 2", 0, false, 0, 0, -1, 1, 1, false, {{"Kind2(Clone)", 1}}, {}},
    {"in game mode 2 every table entry is a coin", 0, false, 0, 2, -1, 3, 2, false, {{"Coin(Clone)", 2}}, {}},
    {"table entry 4 is an item pickup of item kind 3", 0, false, 0, 0, -1, 4, 1, false, {{"ItemPickup3_(Clone)", 1}},
     {}},
    {"a key under unlimited keys with the flag is kind 2", 2, false, 0, 0, 1, 0, 2, false, {{"Kind2(Clone)", 2}}, {}},
    {"a key under unlimited keys without the flag is nothing", 1, false, 0, 0, 1, 0, 2, false, {}, {}},
    {"a key without the upgrade", 0, false, 0, 0, 1, 0, 2, false, {{"Key(Clone)", 2}}, {}},
};

const BurstCase* s_Burst = nullptr;

void BurstScenario(GameArena& arena)
{
    static KeysNeighbours keys;
    keys.m_Active = s_Burst->unlimitedKeys != 0;
    keys.m_Enabled = s_Burst->unlimitedKeys == 2;
    SetResourceNeighbours(&keys);
    PickupSpawner* spawner = MakeSpawner(s_Burst->combatRoom, 3);
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_Burst->character);
    GameFlowController::get_Instance()->set_GameMode(s_Burst->gameMode);
    for (int32_t i = 0; i < s_Burst->count; ++i)
    {
        if (s_Burst->kind >= 0)
            spawner->SpawnDrop(s_Burst->kind, 0, 2, true, s_Burst->bypass, 0.0f, 0.0f, 0.0f);
        else
            spawner->SpawnTableEntry(s_Burst->entry, 0.0f, 0.0f, 0.0f);
    }
    arena.StepFrames(30);
}

TEST_F(PickupSpawnerTests, BurstsSpawnByAllowanceCharacterAndKind)
{
    for (const BurstCase& burst : kBurstCases)
    {
        SCOPED_TRACE(burst.what);
        s_Burst = &burst;
        const ArenaRun run = RunSpawner(&BurstScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), burst.spawned);
        std::vector<std::string> errors;
        for (const std::string& entry : ErrorsAfterStartUp(run))
            errors.push_back(entry.substr(entry.find(' ') + 1));
        EXPECT_EQ(errors, burst.errors);
    }
}

// --- Launch budget ----------------------------------------------------------------

void FiftyCoins(GameArena& arena)
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    SaveStore* store = GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    PickupSpawner* spawner = MakeSpawner(false, 0);
    for (int i = 0; i < 50; ++i)
        spawner->SpawnDrop(0, 0, 2, true, false, 0.0f, 0.0f, 0.0f);
    spawner->StartCoroutine(spawner->SaveWhenSettled());
    bool saved = false;
    for (int frame = 0; frame < 60; ++frame)
    {
        arena.StepFrames(1);
        if (!saved && store->pendingRoutine != nullptr)
        {
            saved = true;
            Trace("save scheduled");
        }
    }
}

TEST_F(PickupSpawnerTests, AFiftyCoinRequestLaunchesAtMostItsBudgetPlusOnePerFrameAndTheSaveWaitsForTheLast)
{
    const ArenaRun run = RunSpawner(&FiftyCoins);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::map<std::string, int> perFrame;
    int total = 0;
    for (const std::string& line : run.m_Trace)
        if (line.find(" spawned Coin") != std::string::npos)
        {
            ++perFrame[line.substr(0, line.find(' '))];
            ++total;
        }
    EXPECT_EQ(total, 50);
    // A burst waits while more than its budget were launched this frame,
    // so the third launch is the last one a frame sees.
    for (const auto& [frame, count] : perFrame)
        EXPECT_LE(count, 3) << "frame " << frame;
    EXPECT_GE(perFrame.size(), 17u);
    // The run is saved once, after the last coin's launch frame has passed.
    ASSERT_FALSE(perFrame.empty());
    const int lastLaunch = std::stoi(perFrame.rbegin()->first);
    int saves = 0;
    for (const std::string& line : run.m_Trace)
        if (line.find(" save scheduled") != std::string::npos)
        {
            ++saves;
            EXPECT_GT(std::stoi(line), lastLaunch) << line;
        }
    EXPECT_EQ(saves, 1);
}

// --- Item pickups by name and lock ------------------------------------------------

struct ItemCase
{
    const char* what;
    int32_t itemKind;
    bool forceFlag;
    bool lockedFlag;
    int32_t gameMode;
    const char* spawned;
    std::vector<std::string> errors;
};

const ItemCase kItemCases[] = {
    {"an unlocked pickup without a roll table", 2, false, false, 0, "ItemPickup2_(Clone)", {}},
    {"asked locked", 2, false, true, 0, "ItemPickup2_Locked(Clone)", {}},
    {"forced unlocked", 2, true, false, 0, "ItemPickup2_(Clone)", {}},
    {"never locked in game mode 2", 2, false, true, 2, "ItemPickup2_(Clone)", {}},
    {"a missing locked prefab falls back to the first", 4, false, true, 0, "ItemPickup3_(Clone)",
     {"error PickupSpawner: no item pickup prefab for item kind 4 (locked)"}},
    {"a missing kind falls back to the first", 9, false, false, 0, "ItemPickup3_(Clone)",
     {"error PickupSpawner: no item pickup prefab for item kind 9"}},
};

const ItemCase* s_Item = nullptr;

void ItemScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeSpawner(false, 0);
    GameFlowController::get_Instance()->set_GameMode(s_Item->gameMode);
    GameObject* pickup = spawner->SpawnItemPickup(s_Item->itemKind, s_Item->forceFlag, s_Item->lockedFlag, 1, 0, 2);
    arena.Expect(Obj<GameObject>(pickup) && pickup->get_transform()->get_parent() != nullptr,
                 "the item pickup lies in the current room");
    arena.StepFrames(1);
}

TEST_F(PickupSpawnerTests, ItemPickupsAreChosenByKindAndLock)
{
    for (const ItemCase& item : kItemCases)
    {
        SCOPED_TRACE(item.what);
        s_Item = &item;
        const ArenaRun run = RunSpawner(&ItemScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        const std::map<std::string, int> expected = {{item.spawned, 1}};
        EXPECT_EQ(SpawnedByName(run), expected);
        std::vector<std::string> errors;
        for (const std::string& entry : ErrorsAfterStartUp(run))
            errors.push_back(entry.substr(entry.find(' ') + 1));
        EXPECT_EQ(errors, item.errors);
    }
}

// --- Spawn points ------------------------------------------------------------------

const Vector3 kCentre(503.0f, 0.0f, 504.0f);
float s_WallRadius = 0.0f;

// A ring of thin walls around the centre, so every probe meets a wall at
// (nearly) the same distance whatever the random start direction.
void MakeWallRing(float radius)
{
    constexpr int kSegments = 90;
    const float width = 2.0f * 3.14159265f * radius / kSegments * 1.2f;
    for (int i = 0; i < kSegments; ++i)
    {
        const float degrees = 360.0f * i / kSegments;
        const float radians = degrees * 3.14159265f / 180.0f;
        const Vector3 outward(std::sin(radians), 0.0f, std::cos(radians));
        GameObject* wall = GameObject::New(NewString("Wall"));
        wall->set_layer(GameUtil::get_Layer9());
        wall->get_transform()->set_position(kCentre + outward * (radius + 0.1f));
        wall->get_transform()->set_eulerAngles(Vector3(0.0f, degrees, 0.0f));
        wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(width, 4.0f, 0.2f));
    }
}

void SpawnPointScenario(GameArena& arena)
{
    MakeCore({false, true});
    if (s_WallRadius > 0.0f)
        MakeWallRing(s_WallRadius);
    arena.StepFrames(2);
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 point = PickupSpawner::FindSpawnPoint(kCentre.x, kCentre.z, 6.0f, 9.0f);
        const Vector3 offset = point - kCentre;
        Trace("point at %.2f, height %.2f", std::sqrt(offset.x * offset.x + offset.z * offset.z), point.y);
    }
}

TEST_F(PickupSpawnerTests, SpawnPointsKeepClearOfTheWallsWithinTheDistances)
{
    struct Case
    {
        float wallRadius;
        const char* distance;
    };
    // A far wall caps the point at the maximum distance; a near one keeps it
    // two units short; without any wall beyond the minimum the point is the
    // centre itself.
    for (const Case& c : {Case{20.0f, "9.00"}, Case{8.0f, "6.00"}, Case{5.0f, "0.00"}, Case{0.0f, "0.00"}})
    {
        SCOPED_TRACE(c.wallRadius);
        s_WallRadius = c.wallRadius;
        const ArenaRun run = RunSpawner(&SpawnPointScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        ASSERT_EQ(run.m_Trace.size(), 4u);
        for (const std::string& line : run.m_Trace)
            EXPECT_NE(line.find(std::string("point at ") + c.distance + ", height 0.00"), std::string::npos) << line;
    }
}

// --- Money rolls ---------------------------------------------------------------------

struct MoneyCase
{
    const char* what;
    int32_t character;
    float factor;
    std::map<std::string, int> spawned;
};

// The tier's row rolls exactly 2 money and 2 charge.
const MoneyCase kMoneyCases[] = {
    {"2 scaled by 1.5 pays 3 bursts", 0, 1.5f, {{"Money(Clone)", 3}}},
    {"2 scaled by 1.25 still pays 3 bursts", 0, 1.25f, {{"Money(Clone)", 3}}},
    {"an unscaled roll", 0, 1.0f, {{"Money(Clone)", 2}}},
    {"the charge character gets charge, cut to whole drops", 3, 1.25f, {{"Charge(Clone)", 2}}},
};

const MoneyCase* s_Money = nullptr;

void MoneyScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeSpawner(false, 0);
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_Money->character);
    LevelDatabase* tables = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    tables->PickupFloatRowsA = Nuvra::Vorpex::New<LevelDatabase::FloatRowList>();
    auto* row = Nuvra::Vorpex::NewArray<float>(5);
    const float values[] = {2.0f, 2.0f, 0.0f, 2.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
        (*row)[i] = values[i];
    tables->PickupFloatRowsA->Add(row);
    spawner->SpawnMoney(0, false, false, 0.0f, 0.0f, 0.0f, s_Money->factor);
    arena.StepFrames(10);
}

TEST_F(PickupSpawnerTests, MoneyRollsPayOneBurstPerStartedUnit)
{
    for (const MoneyCase& money : kMoneyCases)
    {
        SCOPED_TRACE(money.what);
        s_Money = &money;
        const ArenaRun run = RunSpawner(&MoneyScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), money.spawned);
        EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    }
}

// --- Room-clear reward ---------------------------------------------------------------

struct RewardCase
{
    const char* what;
    bool combat;
    bool marked;
    int32_t variant;
    int32_t modifierKind;   // 0: no modifier
    std::map<std::string, int> spawned;
    bool saved;
};

const RewardCase kRewardCases[] = {
    {"reward 1 is one item pickup of item kind 0", true, false, 1, 0, {{"ItemPickup0_(Clone)", 1}}, true},
    {"reward 5 is two item pickups of item kind 2", true, false, 5, 0, {{"ItemPickup2_(Clone)", 2}}, true},
    {"a marked room only saves", true, true, 5, 0, {}, true},
    {"modifier 11 takes the reward", true, false, 3, 11, {}, true},
    {"reward 4 is nothing", true, false, 4, 0, {}, true},
    {"a non-combat room neither pays nor saves", false, false, 5, 0, {}, false},
};

const RewardCase* s_Reward = nullptr;
SaveStore* s_Store = nullptr;

void RewardScenario(GameArena& arena)
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    s_Store = GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    PickupSpawner* spawner = MakeSpawner(s_Reward->combat, 0);
    s_Counting = false;
    spawner->ItemPickupPrefabs->Add(Prefab("ItemPickup0_"));
    s_Counting = true;
    // The reward is laid out around the player, here in an open field.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* body = GameObject::New(NewString("Player"));
    body->get_transform()->set_position(Vector3(500.0f, 0.0f, 500.0f));
    registry->playersSpawned = true;
    registry->players = Nuvra::Vorpex::New<PlayerMap>();
    // Only its position is read: the character itself stays switched off.
    PlayerCharacter* player = body->AddComponent<PlayerCharacter>();
    player->set_enabled(false);
    registry->players->Add(registry->get_SelectedCharacter(), player);
    Room* room = registry->get_CurrentRoom();
    room->data->IsMarked = s_Reward->marked;
    room->data->Variant = s_Reward->variant;
    room->data->HasModifier = s_Reward->modifierKind != 0;
    room->data->ModifierKind = s_Reward->modifierKind;
    spawner->StartRoomClearReward(room);
    arena.Expect(s_Store->pendingRoutine == nullptr, "nothing is saved before the reward");
    bool saved = false;
    for (int frame = 0; frame < 10; ++frame)
    {
        arena.StepFrames(1);
        saved = saved || s_Store->pendingRoutine != nullptr;
    }
    Trace("save %s", saved ? "scheduled" : "not scheduled");
}

TEST_F(PickupSpawnerTests, ARoomClearPaysItsRewardNearThePlayerAndSaves)
{
    for (const RewardCase& reward : kRewardCases)
    {
        SCOPED_TRACE(reward.what);
        s_Reward = &reward;
        const ArenaRun run = RunSpawner(&RewardScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), reward.spawned);
        ASSERT_FALSE(run.m_Trace.empty());
        EXPECT_NE(run.m_Trace.back().find(reward.saved ? "save scheduled" : "save not scheduled"), std::string::npos)
            << ::testing::PrintToString(run.m_Trace);
    }
}
} // namespace
} // namespace Game::Testing
