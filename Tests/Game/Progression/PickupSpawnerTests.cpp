// The pickup spawner on the arena: what a burst request spawns for the
// room's coin allowance, the character and the kind; the launch budget
// spreading a large payout over frames; item pickups chosen by name and
// lock; free spawn points found against the walls; the loot of killed
// enemies and broken props with the upgrades that change it; the set-up of
// spawned drops; and the developer keys.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/PickupSpawnerNeighbours.h"
#include "Game/Progression/Pickups/CardDrop.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/Pickups/VariantDrop.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <array>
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
    // This runs for the prefabs too, since the probe is added to active objects, so the flag has
    // to be tested before anything is counted. A prefab made while s_Counting is true would show
    // up as a spawned drop.
    void Awake()
    {
        if (!s_Counting)
            return;
        // The plain prefabs made by Prefab carry no Drop component, so nothing else on them raises
        // this counter. Without the step the spawner would see no launches in a frame, and the
        // launch budget could not spread a payout.
        ++Drop::SpawnedThisFrame;
        // A copy's name ends in "(Clone)", so a trace line reads like "12 spawned Coin(Clone)",
        // with the frame number first. SpawnedByName and the launch budget test depend on this
        // wording.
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
    // The arena's usual scripts come first, then the probe's own class. RunSpawner hands this
    // function to each run, so the scenarios can add the probe to their prefabs.
    RegisterArenaScripts();
    BurstProbe::VorpexClass();
}

class PickupSpawnerTests : public CoreArenaTest
{
protected:
    // A scenario receives nothing but the arena. A table test therefore puts its case into a
    // file-level variable, such as s_Burst or s_Item, just before this call, and the scenario
    // reads it from there.
    static ArenaRun RunSpawner(GameArena::Scenario scenario) { return Run(scenario, &RegisterSpawnerScripts); }
};

GameObject* Prefab(const char* name)
{
    // The object is a bare one with just the probe, so a copy of it can be told apart by its name
    // alone. Call this while s_Counting is false, or the prefab itself enters the trace.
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
    // The ordinary money prefab goes into the Alt field. MoneyPrefab is the one taken on weak
    // devices and stays unset here; MakeDropSpawner fills both.
    spawner->MoneyPrefabAlt = Prefab("Money");
    spawner->ChargePrefab = Prefab("Charge");
    spawner->KindPrefab1 = Prefab("Key");
    spawner->KindPrefab2 = Prefab("Kind2");
    spawner->KindPrefab10 = Prefab("Kind10");
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    // The order matters. The first entry, item kind 3, is what a failed lookup falls back to, and
    // RewardScenario replaces the entry at index 1. Item kind 4 has no locked prefab here, which
    // one of the item cases relies on.
    for (const char* name : {"ItemPickup3_", "ItemPickup2_", "ItemPickup2_Locked", "ItemPickup4_"})
        spawner->ItemPickupPrefabs->Add(Prefab(name));
    spawner->RoomCoinAllowanceByDifficulty = DifficultyInt(combatAllowance);

    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    // Category 0 makes a combat room, where coins are held to combatAllowance. With category 1
    // that number does not bind, so callers with an open room can pass 0.
    room->data->Category = combatRoom ? 0 : 1;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    // The room's category and the allowance by difficulty are both filled in before this call,
    // which takes the coin allowance for the room.
    spawner->SetRoomAllowance(room);
    // From here on a waking probe is counted. Callers that add more prefabs afterwards, such as
    // MakeLootSpawner and RewardScenario, switch the flag off first and on again when they are
    // done.
    s_Counting = true;
    return spawner;
}

// Spawned copies by name, over the whole run.
std::map<std::string, int> SpawnedByName(const ArenaRun& run)
{
    std::map<std::string, int> counts;
    // The spaces on both sides keep the frame number out of the name: "12 spawned Coin(Clone)" is
    // counted under "Coin(Clone)". A name that never spawned has no entry, so an empty expected
    // map means that nothing spawned at all.
    const std::string marker = " spawned ";
    for (const std::string& line : run.m_Trace)
        if (const size_t at = line.find(marker); at != std::string::npos)
            ++counts[line.substr(at + marker.size())];
    return counts;
}

// The trace without the lines that hold the marker, frame numbers cut.
std::vector<std::string> TraceWithout(const ArenaRun& run, const char* marker)
{
    // Cutting after the first space turns "12 shower" into "shower", so expectations need not know
    // the frame. A line without a space is kept whole, because npos + 1 wraps to 0.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        if (line.find(marker) == std::string::npos)
            lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// --- Bursts: allowance, character, kind -------------------------------------------

// The unlimited-keys upgrade as the case sets it.
class KeysNeighbours : public ResourceNeighbours
{
public:
    // Both answers matter for a key request: active alone makes the key vanish, while active and
    // enabled together turn it into kind 2.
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
    // With -1 the scenario calls SpawnTableEntry with the entry below; with any kind from 0 up it
    // calls SpawnDrop and the entry is ignored.
    int32_t kind;    // -1: a table entry instead of a kind
    int32_t entry;
    int32_t count;   // requests
    bool bypass;
    // The test compares the whole map, so a copy under a name not listed here fails the case just
    // as a wrong count does.
    std::map<std::string, int> spawned;
    std::vector<std::string> errors;
};

// The scenario's combat allowance is 3, so five plain coin requests give 3 coins, while five
// bypassing ones give all 5. In these rows kind 0 is the coin, 30 the second coin, 1 the key, 3
// money, and 24 and 29 charge; character 3 is the one who takes charge instead of money.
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
    {"table entry 3 names kind 4, which has no pickup: nothing drops, and no error (a warning)", 0, false, 0, 0, -1, 3,
     1, false, {}, {}},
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
    // The object's address is handed over, so it is static and stays valid for the whole run,
    // including the frames stepped at the end.
    static KeysNeighbours keys;
    keys.m_Active = s_Burst->unlimitedKeys != 0;
    keys.m_Enabled = s_Burst->unlimitedKeys == 2;
    SetResourceNeighbours(&keys);
    PickupSpawner* spawner = MakeSpawner(s_Burst->combatRoom, 3);
    // The character and the game mode are set after MakeSpawner, because its MakeCore call brings
    // up the registry and the flow controller that hold them.
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_Burst->character);
    GameFlowController::get_Instance()->set_GameMode(s_Burst->gameMode);
    for (int32_t i = 0; i < s_Burst->count; ++i)
    {
        // The arguments of SpawnDrop after the kind are the amount (0 for none asked), the launch
        // budget, whether the drop is thrown, whether it bypasses the allowance, and the position.
        if (s_Burst->kind >= 0)
            spawner->SpawnDrop(s_Burst->kind, 0, 2, true, s_Burst->bypass, 0.0f, 0.0f, 0.0f);
        else
            spawner->SpawnTableEntry(s_Burst->entry, 0.0f, 0.0f, 0.0f);
    }
    // Requests beyond a frame's budget wait for later frames. Twelve coins at up to three a frame
    // need at least four frames, so 30 leave ample time for the last one, and for a surplus one to
    // show itself.
    arena.StepFrames(30);
}

TEST_F(PickupSpawnerTests, BurstsSpawnByAllowanceCharacterAndKind)
{
    for (const BurstCase& burst : kBurstCases)
    {
        SCOPED_TRACE(burst.what);
        s_Burst = &burst;
        const ArenaRun run = RunSpawner(&BurstScenario);
        // A run that did not end properly stops the whole table here and prints its log, since its
        // trace would mean little. The EXPECT checks below let the remaining cases go on.
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), burst.spawned);
        // The first word of each entry is cut, so the expected texts begin at "error". Comparing
        // the full list also proves that the cases with an empty list log no error.
        std::vector<std::string> errors;
        for (const std::string& entry : ErrorsAfterStartUp(run))
            errors.push_back(entry.substr(entry.find(' ') + 1));
        EXPECT_EQ(errors, burst.errors);
    }
}

// --- Launch budget ----------------------------------------------------------------

void FiftyCoins(GameArena& arena)
{
    // The store starts from empty preferences, so nothing saved by an earlier run can reach it.
    NuvraEngine::PlayerPrefs::DeleteAll();
    SaveStore* store = GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    // The room is not a combat room, so the allowance of 0 does not hold back any of the 50 coins.
    PickupSpawner* spawner = MakeSpawner(false, 0);
    for (int i = 0; i < 50; ++i)
        spawner->SpawnDrop(0, 0, 2, true, false, 0.0f, 0.0f, 0.0f);
    // The routine starts after all 50 requests are made but before a frame has passed, while most
    // of the coins are still waiting for their launch.
    spawner->StartCoroutine(spawner->SaveWhenSettled());
    bool saved = false;
    // Fifty coins at up to three a frame need 17 frames. Sixty leave room for the wait before the
    // save as well.
    for (int frame = 0; frame < 60; ++frame)
    {
        arena.StepFrames(1);
        // The pending routine may be seen in more than one frame. The flag keeps the trace to one
        // line, written in the first frame the save is noticed.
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
            // The text before the first space is the frame number, so this counts the launches
            // frame by frame.
            ++perFrame[line.substr(0, line.find(' '))];
            ++total;
        }
    EXPECT_EQ(total, 50);
    // A burst waits while more than its budget were launched this frame,
    // so the third launch is the last one a frame sees.
    for (const auto& [frame, count] : perFrame)
        EXPECT_LE(count, 3) << "frame " << frame;
    // Sixteen frames of three launches hold 48 coins, so 50 need at least 17. Together with the
    // limit above, this shows that the payout really was spread out.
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
    // The force flag asks for an unlocked pickup, and the locked flag asks for a locked one. No
    // case sets both.
    bool forceFlag;
    bool lockedFlag;
    int32_t gameMode;
    const char* spawned;
    std::vector<std::string> errors;
};

// A prefab is found by its name: "ItemPickup", the item kind, "_", and "Locked" for the locked
// form. A locked request for kind 4 does not use that kind's unlocked prefab: it logs an error and
// takes the first list entry, kind 3. Game mode 2 drops the lock without any error.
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
    // No LevelDatabase is made here, so there is no table to roll the lock from and the flags of
    // the case decide.
    PickupSpawner* spawner = MakeSpawner(false, 0);
    GameFlowController::get_Instance()->set_GameMode(s_Item->gameMode);
    // The pickup comes back from the call itself rather than after a frame, so its place can be
    // checked before any frame is stepped. The object is tested first so that the transform of a
    // missing one is not touched.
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
        // Exactly one copy under one name is expected, so a second pickup, or the right one next
        // to a fallback, fails.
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
// A value of 0 builds no ring, which is the case of open ground without any wall.
float s_WallRadius = 0.0f;

// A ring of thin walls around the centre, so every probe meets a wall at
// (nearly) the same distance whatever the random start direction.
void MakeWallRing(float radius)
{
    // Each wall covers 4 degrees, so a straight probe from the centre meets a face at most 2
    // degrees off its middle. For radius 8 that is 8 / cos 2°, about 8.0049, and two units short
    // of it still prints as 6.00.
    constexpr int kSegments = 90;
    // The width is one segment's share of the circumference plus a fifth, so neighbouring walls
    // overlap and leave no gap. For radius 20 it is 125.66 / 90 * 1.2, about 1.68.
    const float width = 2.0f * 3.14159265f * radius / kSegments * 1.2f;
    for (int i = 0; i < kSegments; ++i)
    {
        const float degrees = 360.0f * i / kSegments;
        const float radians = degrees * 3.14159265f / 180.0f;
        // This is the forward direction of an object turned by the same angle about the y axis, so
        // the thin side of each wall faces the centre.
        const Vector3 outward(std::sin(radians), 0.0f, std::cos(radians));
        GameObject* wall = GameObject::New(NewString("Wall"));
        wall->set_layer(GameUtil::get_Layer9());
        // The box is 0.2 thick, so moving its middle out by 0.1 puts the inner face exactly at the
        // radius.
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
    // Two frames pass before the first query, to let the new walls and their positions reach the
    // physics scene.
    arena.StepFrames(2);
    // The search starts in a random direction, so several points are taken and each of them has to
    // meet the expected distance.
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 point = PickupSpawner::FindSpawnPoint(kCentre.x, kCentre.z, 6.0f, 9.0f);
        // The centre lies away from the origin, so the result must be a world position: a bare
        // offset would come out hundreds of units off here. The distance is taken on the ground
        // plane, and the height is reported separately.
        const Vector3 offset = point - kCentre;
        Trace("point at %.2f, height %.2f", std::sqrt(offset.x * offset.x + offset.z * offset.z), point.y);
    }
}

TEST_F(PickupSpawnerTests, SpawnPointsKeepClearOfTheWallsWithinTheDistances)
{
    struct Case
    {
        // The search asks for 6 to 9 units. A wall at 20 leaves 18 free, cut to 9; one at 8 leaves
        // 8 - 2 = 6, just the minimum; one at 5 stands inside the minimum and gives the centre.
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
        // Each of the four searches writes one line and nothing else may enter the trace, so a
        // missing point cannot pass unnoticed.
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
    // The roll is multiplied by this. A fractional result is rounded up for money bursts but cut
    // down for charge: 2 * 1.25 = 2.5 pays 3 money or 2 charge.
    float factor;
    std::map<std::string, int> spawned;
    // The money statistics and the charge statistic afterwards; extraStat
    // counts the payout in the second money statistic too.
    bool extraStat = false;
    // The statistics can differ from the copies: 2.5 money spawns 3 bursts and is counted as 2.
    const char* stats = "";
};

// The tier's row rolls exactly 2 money and 2 charge.
const MoneyCase kMoneyCases[] = {
    {"2 scaled by 1.5 pays 3 bursts", 0, 1.5f, {{"Money(Clone)", 3}}, false, "money 3, second 0, charge 0"},
    {"2 scaled by 1.25 still pays 3 bursts, counted as 2", 0, 1.25f, {{"Money(Clone)", 3}}, false,
     "money 2, second 0, charge 0"},
    {"an unscaled roll", 0, 1.0f, {{"Money(Clone)", 2}}, true, "money 2, second 2, charge 0"},
    {"the charge character gets charge, cut to whole drops", 3, 1.25f, {{"Charge(Clone)", 2}}, false,
     "money 0, second 0, charge 2"},
};

const MoneyCase* s_Money = nullptr;

void MoneyScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeSpawner(false, 0);
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_Money->character);
    LevelDatabase* tables = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    tables->PickupFloatRowsA = Nuvra::Vorpex::New<LevelDatabase::FloatRowList>();
    auto* row = Nuvra::Vorpex::NewArray<float>(5);
    // The row holds the money range, the item chance and the charge range. Equal ends of a range
    // make the roll certain, and the chance of 0 keeps items out of the counts.
    const float values[] = {2.0f, 2.0f, 0.0f, 2.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
        (*row)[i] = values[i];
    tables->PickupFloatRowsA->Add(row);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    // The three statistics are defined before the tracker loads, so that the payout has something
    // to be counted in and the reads below find them.
    for (const char* id : {"moneyDropped", "bossMoneyDropped", "chargeDropped"})
        tracker->definitions->Add(Definition(id, kRun));
    tracker->Load();
    // The reset follows the load, so figures from before cannot add to those of this payout.
    tracker->ResetCategory(1);
    // This asks for tier 0 from the plain table, since the second argument picks the bonus table.
    // PickupFloatRowsB is not filled here, so a true there would have no row to read.
    spawner->SpawnMoney(0, false, s_Money->extraStat, 0.0f, 0.0f, 0.0f, s_Money->factor);
    arena.StepFrames(10);
    const auto stat = [](const char* id) { return ProgressTracker::GetStatValue(NewString(id), 1, -1); };
    Trace("money %d, second %d, charge %d", stat("moneyDropped"), stat("bossMoneyDropped"), stat("chargeDropped"));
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
        // The statistics line has to be the only one besides the spawned copies, so an unexpected
        // trace from another hook fails the case too.
        EXPECT_EQ(TraceWithout(run, " spawned "), std::vector<std::string>{money.stats});
    }
}

// --- Room-clear reward ---------------------------------------------------------------

// The upgrades, sounds, HUD and room reads as a case sets them; the shower
// sound and the loot upgrade's own loot go into the trace.
class LootNeighbours : public PickupSpawnerNeighbours
{
public:
    // The overrides return the fields below, so a case changes the spawner's surroundings by
    // writing plain values into s_Loot.
    bool IsCoinUpgradeActive() override { return m_CoinUpgrade; }
    int32_t GetCoinBonus() override { return m_CoinBonus; }
    bool IsLootUpgradeActive() override { return m_LootUpgrade; }
    // The flag prints as 0 or 1 and tells which table the kill used. The enemy loot test compares
    // this text word for word.
    void SpawnUpgradeLoot(bool tableFlag, Vector3) override { Trace("upgrade loot, bonus table %d", tableFlag); }
    ChargeBonus GetChargeBonus() override { return m_ChargeBonus; }
    PropLoot GetPropLoot() override { return m_PropLoot; }
    DropUpgrade GetDropUpgrade() override { return m_DropUpgrade; }
    void PlayShowerSound() override { Trace("shower"); }
    int32_t GetShowerThreshold() override { return m_ShowerThreshold; }
    bool GetUiModeFlag() override { return m_UiModeFlag; }
    int32_t GetHudMoneyCount() override { return m_HudCount; }
    bool IsRoomFlagSet(Room*) override { return m_RoomFlag; }
    int32_t GetFloorCount() override { return m_FloorCount; }
    bool GetRewardDrop(System::Object*, int32_t& kind, int32_t& count) override
    {
        // Both outputs are written even when the answer is no. With the default kind of -1 the
        // method returns false and the modifier has no reward drop.
        kind = m_RewardKind;
        count = m_RewardCount;
        return m_RewardKind >= 0;
    }

    bool m_CoinUpgrade = false;
    int32_t m_CoinBonus = 0;
    bool m_LootUpgrade = false;
    ChargeBonus m_ChargeBonus;
    PropLoot m_PropLoot;
    DropUpgrade m_DropUpgrade;
    // The payouts in these tables are far below 1000, so money stays silent unless a case lowers
    // the threshold. Charge showers sound all the same in the upgrade cases.
    int32_t m_ShowerThreshold = 1000;
    bool m_UiModeFlag = false;
    int32_t m_HudCount = 0;
    bool m_RoomFlag = false;
    int32_t m_FloorCount = 0;
    int32_t m_RewardKind = -1;
    int32_t m_RewardCount = 0;
};

// The scenarios share this object and nothing here resets it, so a scenario has to set the fields
// its cases depend on each time. Its address is handed to SetPickupSpawnerNeighbours, so it must
// outlive the run.
LootNeighbours s_Loot;

LevelDatabase::IntArray* IntRow(std::initializer_list<int32_t> values)
{
    auto* row = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    int32_t at = 0;
    for (int32_t value : values)
        (*row)[at++] = value;
    return row;
}

// Tables for item pickups that are never locked and roll no contents.
void MakeChestTables(LevelDatabase* tables)
{
    tables->DropCountRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    tables->DropChanceRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    // One row is added for each item kind from 0 to 4, at the index of that kind.
    for (int kind = 0; kind < 5; ++kind)
    {
        tables->DropCountRows->Add(IntRow({1}));
        tables->DropChanceRows->Add(IntRow({0}));
    }
    // The loop takes the addresses of the five fields so that each gets a list of its own. The
    // lists stay empty, but a lookup meets an empty list instead of null.
    for (LevelDatabase::RowList** rows : {&tables->DropKindRows0, &tables->DropKindRows1, &tables->DropKindRows2,
                                          &tables->DropKindRows3, &tables->DropKindRows4})
        *rows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
}


// The selected character at the point; only its position is read, so the
// character itself stays switched off.
void StandInPlayer(Vector3 at)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* body = GameObject::New(NewString("Player"));
    // The position is set before the player component is added, so the character is at its place
    // from the moment it exists.
    body->get_transform()->set_position(at);
    registry->playersSpawned = true;
    registry->players = Nuvra::Vorpex::New<PlayerMap>();
    PlayerCharacter* player = body->AddComponent<PlayerCharacter>();
    // Switching the component off directly after adding it keeps its per-frame updates from
    // running without the rest of a real player.
    player->set_enabled(false);
    // The player is filed under the character selected at this moment. Selecting another one
    // afterwards would leave that character without a player, so a caller has to choose the
    // character first.
    registry->players->Add(registry->get_SelectedCharacter(), player);
}

struct RewardCase
{
    const char* what;
    bool combat;
    bool marked;
    int32_t variant;
    int32_t modifierKind;   // 0: no modifier
    std::map<std::string, int> spawned;
    // This tells whether a save must be seen within the frames after the reward. A marked room
    // still saves, while a non-combat room does not.
    bool saved;
    // The record's bonus content, pending and card flags, the room's flag
    // object, the floor's count and the modifier reward's drop (kind -1:
    // none); how many pickups end up with the bonus content.
    bool extraContent = false;
    bool pending = false;
    bool cardFlag = false;
    bool roomFlag = false;
    int32_t floorCount = 0;
    int32_t rewardKind = -1;
    int32_t rewardCount = 0;
    int bonusPickups = 0;
};

// Variant 4 pays nothing by itself, so the cases that use it show purely what the pending flag or
// the modifier adds. With the card flag the floor's count multiplies: a reward of 2 drops on a
// count of 2 lays out 4. Modifier 11 suppresses the two-pickup or other room reward, and its own
// drop can still appear, as the kind-5 case shows.
const RewardCase kRewardCases[] = {
    {"reward 1 is one item pickup of item kind 0", true, false, 1, 0, {{"ItemPickup0_(Clone)", 1}}, true},
    {"reward 5 is two item pickups of item kind 2", true, false, 5, 0, {{"ItemPickup2_(Clone)", 2}}, true},
    {"a marked room only saves", true, true, 5, 0, {}, true},
    {"modifier 11 takes the reward", true, false, 3, 11, {}, true},
    {"reward 4 is nothing", true, false, 4, 0, {}, true},
    {"a non-combat room neither pays nor saves", false, false, 5, 0, {}, false},
    {"the bonus content goes into the first of two pickups only", true, false, 5, 0, {{"ItemPickup2_(Clone)", 2}},
     true, true, false, false, false, 0, -1, 0, 1},
    {"a pending room whose flag is up adds a kind-10 drop", true, false, 4, 0, {{"Kind10(Clone)", 1}}, true, false,
     true, false, true},
    {"with the card flag, the floor's count of them", true, false, 4, 0, {{"Kind10(Clone)", 3}}, true, false, true,
     true, true, 3},
    {"none while the room's flag is down", true, false, 4, 0, {}, true, false, true, false, false},
    {"a modifier's reward drop is laid out around the player", true, false, 4, 4, {{"Kind2(Clone)", 2}}, true, false,
     false, false, false, 0, 2, 2},
    {"times the floor's count with the card flag", true, false, 4, 4, {{"Kind2(Clone)", 4}}, true, false, false, true,
     false, 2, 2, 2},
    {"a kind-5 reward drop is the offer's upgrade pickup", true, false, 4, 11, {{"Upgrade(Clone)", 1}}, true, false,
     false, false, false, 0, 5, 1},
};

const RewardCase* s_Reward = nullptr;
SaveStore* s_Store = nullptr;

void RewardScenario(GameArena& arena)
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    s_Store = GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    SetPickupSpawnerNeighbours(&s_Loot);
    s_Loot.m_RoomFlag = s_Reward->roomFlag;
    s_Loot.m_FloorCount = s_Reward->floorCount;
    s_Loot.m_RewardKind = s_Reward->rewardKind;
    s_Loot.m_RewardCount = s_Reward->rewardCount;
    PickupSpawner* spawner = MakeSpawner(s_Reward->combat, 0);
    // MakeSpawner has switched the counting on, so it goes off again while more prefabs are made.
    s_Counting = false;
    // This is appended at the end, so the earlier entries keep their places and index 1 is still
    // item kind 2 for the replacement below.
    spawner->ItemPickupPrefabs->Add(Prefab("ItemPickup0_"));
    spawner->UpgradePickupPrefab = Prefab("Upgrade");
    if (s_Reward->extraContent)
    {
        // Real item pickups, to take the bonus content.
        MakeChestTables(GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>());
        // The real pickup takes the name of the prefab it replaces, so the lookup by name finds it
        // and the expected "ItemPickup2_(Clone)" stays the same.
        GameObject* chest = Prefab("ItemPickup2_");
        chest->AddComponent<ItemPickup>();
        (*spawner->ItemPickupPrefabs)[1] = chest;
    }
    s_Counting = true;
    // The reward is laid out around the player, here in an open field.
    StandInPlayer(Vector3(500.0f, 0.0f, 500.0f));
    Room* room = EntityRegistry::get_Instance()->get_CurrentRoom();
    // The whole record is filled in before the reward starts, so the routine sees the room as the
    // case describes it from its first step.
    room->data->IsMarked = s_Reward->marked;
    room->data->Variant = s_Reward->variant;
    room->data->HasModifier = s_Reward->modifierKind != 0;
    room->data->ModifierKind = s_Reward->modifierKind;
    // Any object will do, because GetRewardDrop in LootNeighbours ignores it and answers from its
    // own fields.
    room->data->ModifierObject = s_Reward->modifierKind != 0 ? NewString("reward") : nullptr;
    room->data->ExtraContent = s_Reward->extraContent;
    room->data->IsPending = s_Reward->pending;
    room->data->CardFlag = s_Reward->cardFlag;
    spawner->StartRoomClearReward(room);
    // No frame has been stepped yet, so a save made directly inside the start call would be caught
    // here.
    arena.Expect(s_Store->pendingRoutine == nullptr, "nothing is saved before the reward");
    bool saved = false;
    for (int frame = 0; frame < 10; ++frame)
    {
        arena.StepFrames(1);
        // The pending routine is looked at after each frame and remembered, because it may be gone
        // again by the last one.
        saved = saved || s_Store->pendingRoutine != nullptr;
    }
    int bonus = 0;
    // The search covers live objects, so it finds the prefab as well as its copies. A total of 1
    // therefore means that neither the prefab nor the second copy took the bonus content. In cases
    // without real pickups there is nothing to count.
    System::ArrayOf<ItemPickup*>* pickups = NuvraEngine::Object::FindObjectsOfType<ItemPickup>();
    for (int32_t i = 0; pickups != nullptr && i < pickups->GetLength(); ++i)
        bonus += (*pickups)[i]->get_HasBonusContent() ? 1 : 0;
    // This line and the next have to stay the last two of the trace, in this order, since the test
    // reads them by their distance from the end.
    Trace("bonus content in %d", bonus);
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
        // The size is checked before the second line from the end is read. The search above cannot
        // confuse the two save texts, as "save not scheduled" does not contain "save scheduled".
        ASSERT_GE(run.m_Trace.size(), 2u);
        const std::string& bonus = run.m_Trace[run.m_Trace.size() - 2];
        EXPECT_EQ(bonus.substr(bonus.find(' ') + 1), "bonus content in " + std::to_string(reward.bonusPickups));
    }
}

// --- Loot: enemies, upgrades, props ---------------------------------------------------

// The pickup rows of tiers 0-3 in both tables, [money min, max, item
// chance, charge min, max]: the plain table rolls 2 of each, the bonus
// table 3. The plain pickup table always gives entry 2 (a key), the bonus
// one entry 1 (kind 2), so a spawned item tells which table it came from.
LevelDatabase* MakeLootTables(float itemChance)
{
    LevelDatabase* tables = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    tables->PickupFloatRowsA = Nuvra::Vorpex::New<LevelDatabase::FloatRowList>();
    tables->PickupFloatRowsB = Nuvra::Vorpex::New<LevelDatabase::FloatRowList>();
    // The pairs copy the list pointers, so both lists have to exist before the loop. Equal minimum
    // and maximum make each roll certain.
    for (auto [list, roll] : {std::pair{tables->PickupFloatRowsA, 2.0f}, std::pair{tables->PickupFloatRowsB, 3.0f}})
    {
        // Rows exist for tiers 0 to 3 only; AverageAndMissingRows asks for tiers 7 and 9 to reach
        // the missing-row paths.
        for (int tier = 0; tier < 4; ++tier)
        {
            auto* row = Nuvra::Vorpex::NewArray<float>(5);
            const float values[] = {roll, roll, itemChance, roll, roll};
            for (int i = 0; i < 5; ++i)
                (*row)[i] = values[i];
            list->Add(row);
        }
    }
    tables->PickupObjectA = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    tables->PickupObjectB = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    // One entry has weight 1 and the others 0, so the draw is certain. Mind the letters, which run
    // crosswise: among the float rows A is plain and B is bonus, but here A is the bonus table and
    // B the plain one.
    for (int entry = 0; entry < 7; ++entry)
    {
        tables->PickupObjectA->Add(IntRow({entry == 1 ? 1 : 0}));
        tables->PickupObjectB->Add(IntRow({entry == 2 ? 1 : 0}));
    }
    return tables;
}

// A spawner with the loot kinds' prefabs and the tables, in an open room.
PickupSpawner* MakeLootSpawner(float itemChance)
{
    SetPickupSpawnerNeighbours(&s_Loot);
    PickupSpawner* spawner = MakeSpawner(false, 0);
    // The counting is off while the extra prefabs are made and on again before the caller spawns
    // anything.
    s_Counting = false;
    spawner->KindPrefab9 = Prefab("Kind9");
    spawner->KindPrefab19 = Prefab("Kind19");
    spawner->EliteCoinBurstsEarly = DifficultyInt(3);
    spawner->EliteCoinBurstsLate = DifficultyInt(1);
    s_Counting = true;
    MakeLootTables(itemChance);
    return spawner;
}

struct EnemyLootCase
{
    const char* what;
    // The enemy's side: its kind, a heavy death, its effective kind and drop tier.
    int32_t kind;
    bool heavy;
    int32_t effectiveKind;
    // Any tier other than 0 selects the bonus table, just as a heavy death does. The two together
    // also scale the roll.
    int32_t dropTier;
    int32_t character;
    int32_t difficulty;
    int32_t level;
    int32_t gameMode;
    float itemChance;
    std::map<std::string, int> spawned;
};

// Either bonus flag alone reads the bonus roll of 3. Both give 3 * 3 = 9 money, or 3 * 2 = 6
// charge for character 3, and double the extras of a kind-3 enemy. The elite coins are 3 bursts
// for the early setting and 1 for the late one, which the last bonus case doubles to 2.
const EnemyLootCase kEnemyLootCases[] = {
    {"an ordinary kill pays the plain roll", 0, false, 0, 0, 0, 0, 1, 0, 0.0f, {{"Money(Clone)", 2}}},
    {"a heavy death reads the bonus table unscaled", 0, true, 0, 0, 0, 0, 1, 0, 0.0f, {{"Money(Clone)", 3}}},
    {"a drop tier alone does the same", 1, false, 1, 2, 0, 0, 1, 0, 0.0f, {{"Money(Clone)", 3}}},
    {"both together scale the bonus roll by 3", 0, true, 0, 1, 0, 0, 1, 0, 0.0f, {{"Money(Clone)", 9}}},
    {"for the charge character by 2", 0, true, 0, 1, 3, 0, 1, 0, 0.0f, {{"Charge(Clone)", 6}}},
    {"a plain kill's item comes from the plain pickup table", 0, false, 0, 0, 0, 0, 1, 0, 100.0f,
     {{"Money(Clone)", 2}, {"Key(Clone)", 1}}},
    {"a bonus kill's item from the bonus pickup table", 0, true, 0, 0, 0, 0, 1, 0, 100.0f,
     {{"Money(Clone)", 3}, {"Kind2(Clone)", 1}}},
    {"game mode 1 leaves nothing", 0, true, 0, 1, 0, 0, 1, 1, 100.0f, {}},
    {"a boss on an early level adds health and a coin", 3, false, 3, 0, 0, 0, 2, 0, 0.0f,
     {{"Money(Clone)", 2}, {"Kind10(Clone)", 1}, {"Coin(Clone)", 1}}},
    {"a bonus boss doubles them", 3, true, 3, 1, 0, 0, 2, 0, 0.0f,
     {{"Money(Clone)", 9}, {"Kind10(Clone)", 2}, {"Coin(Clone)", 2}}},
    {"a boss on a late level adds health only", 3, false, 3, 0, 0, 1, 5, 0, 0.0f,
     {{"Money(Clone)", 2}, {"Kind10(Clone)", 1}}},
    {"a boss on the hardest difficulty gets the early elite coins", 3, false, 3, 0, 0, 2, 2, 0, 0.0f,
     {{"Money(Clone)", 2}, {"Coin(Clone)", 3}}},
    {"a kind-3 enemy of another effective kind gets the late elite coins", 3, false, 0, 0, 0, 0, 5, 0, 0.0f,
     {{"Money(Clone)", 2}, {"Coin(Clone)", 1}}},
    {"doubled for a bonus kill", 3, true, 0, 1, 0, 0, 5, 0, 0.0f, {{"Money(Clone)", 9}, {"Coin(Clone)", 2}}},
    {"a mini-boss gets no extras", 2, true, 2, 0, 0, 0, 2, 0, 0.0f, {{"Money(Clone)", 3}}},
};

const EnemyLootCase* s_EnemyLoot = nullptr;

void EnemyLootScenario(GameArena& arena)
{
    // A bonus kill's item chance is drawn: one seed keeps each case's roll.
    NuvraEngine::Random::set_seed(7);
    PickupSpawner* spawner = MakeLootSpawner(s_EnemyLoot->itemChance);
    // The loot upgrade is on in all of these cases, so the trace shows which table flag a kill
    // passes on, and that game mode 1 passes on nothing.
    s_Loot.m_LootUpgrade = true;
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_EnemyLoot->character);
    GameFlowController::get_Instance()->set_GameMode(s_EnemyLoot->gameMode);
    // The elite counts are kept per difficulty: set them for the case's.
    GameFlowController::get_Instance()->set_Difficulty(s_EnemyLoot->difficulty);
    spawner->EliteCoinBurstsEarly = DifficultyInt(3);
    spawner->EliteCoinBurstsLate = DifficultyInt(1);
    GameFlowController::set_CurrentLevel(s_EnemyLoot->level);
    // The enemy's own call, as its death makes it.
    PickupSpawner::SpawnEnemyDrops(s_EnemyLoot->kind, s_EnemyLoot->heavy, s_EnemyLoot->effectiveKind,
                                   s_EnemyLoot->dropTier, Vector3(1.0f, 0.0f, 2.0f));
    // The largest case leaves 13 copies: 9 money, 2 of kind 10 and 2 coins. They are spread over
    // several frames by the launch budget.
    arena.StepFrames(20);
}

TEST_F(PickupSpawnerTests, AKilledEnemysLootFollowsItsBonusFlagsTierAndTheLevel)
{
    for (const EnemyLootCase& loot : kEnemyLootCases)
    {
        SCOPED_TRACE(loot.what);
        s_EnemyLoot = &loot;
        const ArenaRun run = RunSpawner(&EnemyLootScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), loot.spawned);
        EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
        // The loot upgrade adds its own loot to every kill outside game mode 1.
        std::vector<std::string> upgrade;
        for (const std::string& line : run.m_Trace)
            if (line.find("upgrade loot") != std::string::npos)
                upgrade.push_back(line.substr(line.find(' ') + 1));
        // The flag is worked out here from the case itself, and the comparison below demands
        // exactly one line, so a kill that triggers the upgrade twice fails.
        const bool bonusTable = loot.heavy || loot.dropTier != 0;
        const std::vector<std::string> expected =
            loot.gameMode == 1 ? std::vector<std::string>{}
                               : std::vector<std::string>{bonusTable ? "upgrade loot, bonus table 1"
                                                                     : "upgrade loot, bonus table 0"};
        EXPECT_EQ(upgrade, expected);
    }
}

struct MoneyUpgradeCase
{
    const char* what;
    int32_t character;
    int32_t gameMode;
    bool tableFlag;
    float factor;
    PickupSpawnerNeighbours::DropUpgrade drop;
    PickupSpawnerNeighbours::ChargeBonus chargeBonus;
    bool uiModeFlag;
    // The money cases sound a shower when a bonus payout is greater than this; an equal amount is
    // not tested.
    int32_t showerThreshold;
    std::map<std::string, int> spawned;
    int showers;
};

// The plain table rolls 2 money and 2 charge, the bonus table 3 of each;
// the HUD counts 4.
constexpr PickupSpawnerNeighbours::DropUpgrade kDropUpgrade{true, true, false, 2, 1, 3, 0};
// The four numbers are a factor and an addition for money, then the same for charge. A plain roll
// of 2 becomes 2 * 2 + 1 = 5 money or 2 * 3 + 0 = 6 charge, and a bonus roll of 3 becomes 3 * 2 +
// 1 = 7 money. The third flag restricts the upgrade to bonus rolls.
constexpr PickupSpawnerNeighbours::DropUpgrade kRestrictedUpgrade{true, true, true, 2, 1, 3, 0};
constexpr PickupSpawnerNeighbours::DropUpgrade kDisabledUpgrade{true, false, false, 2, 1, 3, 0};
// The last number is added to the roll, so 2 charge becomes 5. A roll scaled to 2 * 0.25 = 0.5 is
// below one and gets no addition.
constexpr PickupSpawnerNeighbours::ChargeBonus kChargeBonus{true, 2.0f, 3};

// In game mode 2 with the UI flag up, a bonus roll pays the HUD's count of 4 in place of the
// upgraded roll of 7, and 4 is above the threshold of 3, so the shower sounds. The charge cases
// sound it even with the threshold at 1000.
const MoneyUpgradeCase kMoneyUpgradeCases[] = {
    {"the drop upgrade's money pair", 0, 0, false, 1.0f, kDropUpgrade, {}, false, 1000, {{"Money(Clone)", 5}}, 0},
    {"not without its enable flag", 0, 0, false, 1.0f, kDisabledUpgrade, {}, false, 1000, {{"Money(Clone)", 2}}, 0},
    {"a restricted one skips plain rolls", 0, 0, false, 1.0f, kRestrictedUpgrade, {}, false, 1000,
     {{"Money(Clone)", 2}}, 0},
    {"and scales bonus rolls", 0, 0, true, 1.0f, kRestrictedUpgrade, {}, false, 1000, {{"Money(Clone)", 7}}, 0},
    {"the charge character's charge pair", 3, 0, false, 1.0f, kDropUpgrade, {}, false, 1000,
     {{"Charge(Clone)", 6}}, 1},
    {"the charge bonus", 3, 0, false, 1.0f, {}, kChargeBonus, false, 1000, {{"Charge(Clone)", 5}}, 1},
    // Half a charge still sounds the shower, but spawns nothing.
    {"no charge bonus on a roll below one", 3, 0, false, 0.25f, {}, kChargeBonus, false, 1000, {}, 1},
    {"game mode 2 pays the HUD's count for bonus rolls", 0, 2, true, 1.0f, kDropUpgrade, {}, true, 3,
     {{"Money(Clone)", 4}}, 1},
    {"and the roll for plain ones", 0, 2, false, 1.0f, {}, {}, true, 3, {{"Money(Clone)", 2}}, 0},
    {"a bonus roll above the threshold sounds a shower", 0, 0, true, 1.0f, {}, {}, false, 1, {{"Money(Clone)", 3}},
     1},
    {"a plain roll never does", 0, 0, false, 1.0f, {}, {}, false, 1, {{"Money(Clone)", 2}}, 0},
};

const MoneyUpgradeCase* s_MoneyUpgrade = nullptr;

void MoneyUpgradeScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeLootSpawner(0.0f);
    // The fields these cases vary are all written again for each run, so no case inherits an
    // upgrade or a threshold from the one before.
    s_Loot.m_DropUpgrade = s_MoneyUpgrade->drop;
    s_Loot.m_ChargeBonus = s_MoneyUpgrade->chargeBonus;
    s_Loot.m_UiModeFlag = s_MoneyUpgrade->uiModeFlag;
    s_Loot.m_HudCount = 4;
    s_Loot.m_ShowerThreshold = s_MoneyUpgrade->showerThreshold;
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_MoneyUpgrade->character);
    GameFlowController::get_Instance()->set_GameMode(s_MoneyUpgrade->gameMode);
    spawner->SpawnMoney(0, s_MoneyUpgrade->tableFlag, false, 0.0f, 0.0f, 0.0f, s_MoneyUpgrade->factor);
    arena.StepFrames(10);
}

TEST_F(PickupSpawnerTests, MoneyAndChargeRollsTakeTheirUpgradesAndSoundAShowerAboveTheThreshold)
{
    for (const MoneyUpgradeCase& money : kMoneyUpgradeCases)
    {
        SCOPED_TRACE(money.what);
        s_MoneyUpgrade = &money;
        const ArenaRun run = RunSpawner(&MoneyUpgradeScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), money.spawned);
        // A count of 0 builds an empty list, so the silent cases also require that nothing but
        // spawned copies was traced.
        EXPECT_EQ(TraceWithout(run, " spawned "), std::vector<std::string>(money.showers, "shower"));
    }
}

struct PropCase
{
    const char* what;
    int32_t character;
    // After the upgrade flag come the chance for other characters and the chance for the charge
    // character. A value of 1 passes and -1 fails, so no case depends on the draw of the chance.
    PickupSpawnerNeighbours::PropLoot loot;
    // The minimum and the maximum are equal in these rows, which fixes the number of drops once a
    // row is chosen.
    std::vector<std::array<int32_t, 4>> rows; // kind, minimum, maximum, weight
    std::map<std::string, int> spawned;
    std::vector<std::string> errors;
    int showers;
};

// A money row does not fit character 3, and a charge row does not fit character 0; such a draw is
// repeated. With a single unfitting row the repeats end after 16 draws with one error, while a
// second, fitting row lets the prop still pay out.
const PropCase kPropCases[] = {
    {"nothing without the upgrade", 0, {false, 1.0f, 1.0f}, {{3, 2, 2, 1}}, {}, {}, 0},
    {"nothing when the chance fails", 0, {true, -1.0f, 1.0f}, {{3, 2, 2, 1}}, {}, {}, 0},
    {"a money row pays its count", 0, {true, 1.0f, -1.0f}, {{3, 2, 2, 1}}, {{"Money(Clone)", 2}}, {}, 0},
    {"the charge character's own chance and charge row", 3, {true, -1.0f, 1.0f}, {{24, 3, 3, 1}},
     {{"Charge(Clone)", 3}}, {}, 1},
    {"another kind is used as it is", 0, {true, 1.0f, 1.0f}, {{10, 2, 2, 1}}, {{"Kind10(Clone)", 2}}, {}, 0},
    {"a row for the other character is drawn again", 0, {true, 1.0f, 1.0f}, {{24, 1, 1, 1}, {2, 1, 1, 1}},
     {{"Kind2(Clone)", 1}}, {}, 0},
    // Regression: a table without a row for the character drew for ever.
    {"a table without a row for the character gives up with one error", 3, {true, 1.0f, 1.0f}, {{3, 2, 2, 1}}, {},
     {"error PickupSpawner: no prop drop row fits character 3 after 16 draws"}, 0},
};

const PropCase* s_Prop = nullptr;

void PropScenario(GameArena& arena)
{
    MakeLootSpawner(0.0f);
    s_Loot.m_PropLoot = s_Prop->loot;
    // With the threshold at 0 any money paid is above it, so a money row sounds the shower even
    // for a small count.
    s_Loot.m_ShowerThreshold = 0;
    EntityRegistry::get_Instance()->set_SelectedCharacter(s_Prop->character);
    LevelDatabase* tables = LevelDatabase::get_Instance();
    // The prop table is not filled by MakeLootTables, so it is built here from the rows of the
    // case before the prop breaks.
    tables->PickupObjectC = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    for (const auto& row : s_Prop->rows)
        tables->PickupObjectC->Add(IntRow({row[0], row[1], row[2], row[3]}));
    PickupSpawner::get_Instance()->SpawnPropDrops(1.0f, 0.0f, 2.0f);
    arena.StepFrames(10);
}

TEST_F(PickupSpawnerTests, APropsDropsFitTheCharacterAndABadTableEndsAfterABoundedDraw)
{
    for (const PropCase& prop : kPropCases)
    {
        SCOPED_TRACE(prop.what);
        s_Prop = &prop;
        const ArenaRun run = RunSpawner(&PropScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), prop.spawned);
        std::vector<std::string> errors;
        for (const std::string& entry : ErrorsAfterStartUp(run))
            errors.push_back(entry.substr(entry.find(' ') + 1));
        EXPECT_EQ(errors, prop.errors);
        // A money row above the threshold of 0 sounds the shower too.
        const int showers = prop.showers + (prop.spawned.count("Money(Clone)") != 0 ? 1 : 0);
        // The case's own number covers charge; a money row adds one. The third case lists 0 and so
        // expects 1 shower for its 2 money.
        EXPECT_EQ(TraceWithout(run, " spawned "), std::vector<std::string>(showers, "shower"));
    }
}

void AverageAndMissingRows(GameArena& arena)
{
    PickupSpawner* spawner = MakeLootSpawner(0.0f);
    LevelDatabase* tables = LevelDatabase::get_Instance();
    (*(*tables->PickupFloatRowsB)[1])[0] = 3.0f;
    (*(*tables->PickupFloatRowsB)[1])[1] = 6.0f;
    // The bonus row of tier 1 now runs from 3 to 6, so its middle is 4.5. Tier 9 has no row and
    // answers 0 without logging, as the expected errors below name only the two spawns.
    Trace("average of tier 1 %.2f, of tier 9 %.2f", PickupSpawner::AverageMoneyRoll(1),
          PickupSpawner::AverageMoneyRoll(9));
    // This is the bonus item table, which the true in the next call asks for. The money request
    // after it fails on its tier instead, since the plain rows end at tier 3.
    tables->PickupObjectA = nullptr;
    spawner->SpawnTableItem(true, 0.0f, 0.0f, 0.0f);
    spawner->SpawnMoney(7, false, false, 0.0f, 0.0f, 0.0f, 1.0f);
    arena.StepFrames(2);
}

TEST_F(PickupSpawnerTests, TheAverageRollIsTheMiddleOfTheBonusRangeAndMissingTablesAreLoggedWithoutSpawning)
{
    const ArenaRun run = RunSpawner(&AverageAndMissingRows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(TraceWithout(run, " spawned "), std::vector<std::string>{"average of tier 1 4.50, of tier 9 0.00"});
    EXPECT_EQ(SpawnedByName(run), (std::map<std::string, int>{}));
    std::vector<std::string> errors;
    for (const std::string& entry : ErrorsAfterStartUp(run))
        errors.push_back(entry.substr(entry.find(' ') + 1));
    // The errors must come in the order of the two calls, and there may be no further one.
    EXPECT_EQ(errors, (std::vector<std::string>{"error PickupSpawner: the pickup table has no rows",
                                                "error PickupSpawner: no pickup row for tier 7"}));
}

// --- Set-up of spawned drops, the first-run gate, settling -----------------------------

// A prefab of drop class T as content holds one: a sphere, a body without
// the engine's gravity, the settings, and the probe. It rests far away.
template <class T>
GameObject* DropPrefab(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    // The object is inactive while it is put together, so its components do not wake before the
    // body, the collider and the settings are wired. Activating it at the end wakes them all with
    // everything in place.
    object->SetActive(false);
    object->get_transform()->set_position(Vector3(900.0f, 0.0f, 900.0f));
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.2f);
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    T* drop = object->AddComponent<T>();
    drop->DropBody = body;
    drop->PickupCollider = sphere;
    DropSettings* settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
    // Both ranges start above 0, so a thrown drop leaves its starting point and SettleScenario can
    // tell it from one that was placed.
    settings->ScatterMin = 1.0f;
    settings->ScatterMax = 2.0f;
    settings->LiftMin = 1.0f;
    settings->LiftMax = 2.0f;
    settings->GravityScale = 2.0f;
    settings->SettleTime = 0.5f;
    // Attraction is off, so nothing pulls a drop sideways and its final place depends on the
    // launch alone.
    settings->AttractEnabled = false;
    drop->Settings = settings;
    object->AddComponent<BurstProbe>();
    object->SetActive(true);
    // The prefab is an active object with a live drop, so it is put to rest here instead of being
    // left in flight.
    drop->SettleInPlace();
    return object;
}

// The drops look for the player; it stands far off. The variant drops
// come without models (which they log), so only the cases about variants
// make them.
PickupSpawner* MakeDropSpawner(bool variants)
{
    PickupSpawner* spawner = MakeLootSpawner(0.0f);
    StandInPlayer(Vector3(-500.0f, 0.0f, -500.0f));
    // The counting goes off again, because DropPrefab wakes a probe when it activates each prefab.
    s_Counting = false;
    spawner->CoinPrefab = DropPrefab<MoneyDrop>("Coin");
    spawner->CoinPrefabB = DropPrefab<MoneyDrop>("CoinB");
    // Both money prefabs are set, under different names, so the trace shows which one the
    // weak-device choice took.
    spawner->MoneyPrefab = DropPrefab<MoneyDrop>("MoneyWeak");
    spawner->MoneyPrefabAlt = DropPrefab<MoneyDrop>("Money");
    spawner->KindPrefab2 = DropPrefab<MoneyDrop>("Kind2");
    if (variants)
    {
        spawner->CardDropPrefab = DropPrefab<CardDrop>("Card");
        spawner->CardStoreDropPrefab = DropPrefab<VariantDrop>("StoreCard");
        spawner->TrophyPrefab = DropPrefab<VariantDrop>("Trophy");
    }
    s_Counting = true;
    return spawner;
}

// The spawner's own error entries. (The switched-off stand-in player
// leaves a null reference of its own in a coroutine.)
std::vector<std::string> SpawnerErrors(const ArenaRun& run)
{
    std::vector<std::string> errors;
    // The entries keep their full text here, because the callers compare the result with an empty
    // list.
    for (const std::string& entry : ErrorsAfterStartUp(run))
        if (entry.find("PickupSpawner") != std::string::npos)
            errors.push_back(entry);
    return errors;
}

// The spawned copies as they are now: a variant drop by its variant and
// the kind it reports, any other by its amount.
void TraceSpawnedDrops()
{
    System::ArrayOf<Drop*>* drops = NuvraEngine::Object::FindObjectsOfType<Drop>();
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
    {
        Drop* drop = (*drops)[i];
        const std::string name = Utf8(drop->get_gameObject()->get_name());
        // The prefabs are live objects of the same drop classes and are found too. Their names
        // lack "(Clone)", which keeps them out.
        if (name.find("(Clone)") == std::string::npos)
            continue;
        // The variant test comes first, as these drops are told apart by variant and kind rather
        // than by an amount. Card drops are reported this way as well.
        if (Obj<VariantDrop> variant = drop->get_gameObject()->GetComponent<VariantDrop>())
            Trace("%s variant %d kind %d", name.c_str(), variant->DropVariant, variant->DropKind);
        else
            Trace("%s amount %d", name.c_str(), drop->get_Amount());
    }
}

struct SetUpCase
{
    const char* what;
    int32_t kind;
    // A value of 0 means that no amount was asked for, and the kind's own default applies.
    int32_t amount;
    bool coinUpgrade;
    int32_t coinBonus;
    bool weakDevice;
    const char* spawned;
};

// A coin is worth 1, and a bonus of 1 makes it 2. With a bonus of 2 and the upgrade it is 4, the
// upgrade giving the last one. The variants do not simply follow the kind numbers: card kinds 13
// and 15 are variants 0 and 2, but 27 is 5 and 28 is 4.
const SetUpCase kSetUpCases[] = {
    {"a coin without an amount is worth the coin value", 0, 0, false, 0, false, "Coin(Clone) amount 1"},
    {"the coin upgrade and bonus raise it", 0, 0, true, 2, false, "Coin(Clone) amount 4"},
    {"an amount asked for is kept", 0, 7, true, 2, false, "Coin(Clone) amount 7"},
    {"the second coin kind takes the coin value too", 30, 0, false, 1, false, "CoinB(Clone) amount 2"},
    {"money without an amount is worth one", 3, 0, true, 2, false, "Money(Clone) amount 1"},
    {"money keeps its amount", 3, 100, false, 0, false, "Money(Clone) amount 100"},
    {"weak devices take the other money prefab", 3, 0, false, 0, true, "MoneyWeak(Clone) amount 1"},
    {"card kind 13 is variant 0", 13, 0, false, 0, false, "Card(Clone) variant 0 kind 13"},
    {"card kind 15 is variant 2", 15, 0, false, 0, false, "Card(Clone) variant 2 kind 15"},
    {"card kind 27 is variant 5", 27, 0, false, 0, false, "Card(Clone) variant 5 kind 27"},
    {"card kind 28 is variant 4", 28, 0, false, 0, false, "Card(Clone) variant 4 kind 28"},
    {"store card kind 16 is variant 2", 16, 0, false, 0, false, "StoreCard(Clone) variant 2 kind 16"},
    {"store card kind 18 is variant 4", 18, 0, false, 0, false, "StoreCard(Clone) variant 4 kind 18"},
    {"store card kind 26 is variant 5", 26, 0, false, 0, false, "StoreCard(Clone) variant 5 kind 26"},
    {"trophy kind 21 is variant 0", 21, 0, false, 0, false, "Trophy(Clone) variant 0 kind 21"},
    {"trophy kind 23 is variant 2", 23, 0, false, 0, false, "Trophy(Clone) variant 2 kind 23"},
};

const SetUpCase* s_SetUp = nullptr;

void SetUpScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeDropSpawner(true);
    s_Loot.m_CoinUpgrade = s_SetUp->coinUpgrade;
    s_Loot.m_CoinBonus = s_SetUp->coinBonus;
    DebugOverlay* overlay = GameObject::New(NewString("Debug Overlay"))->AddComponent<DebugOverlay>();
    // Both overlay fields follow the case, so the ordinary cases are explicitly set to a device
    // that is not weak.
    overlay->ForceWeakDevice = s_SetUp->weakDevice;
    overlay->WeakDevice = s_SetUp->weakDevice;
    // The first burst of a frame spawns at once; its set-up is read before
    // the drop's own late hooks run.
    spawner->SpawnDrop(s_SetUp->kind, s_SetUp->amount, 2, true, false, 1.0f, 0.0f, 2.0f);
    TraceSpawnedDrops();
    arena.StepFrames(1);
}

TEST_F(PickupSpawnerTests, SpawnedDropsGetTheirKindsAmountOrVariant)
{
    for (const SetUpCase& setUp : kSetUpCases)
    {
        SCOPED_TRACE(setUp.what);
        s_SetUp = &setUp;
        const ArenaRun run = RunSpawner(&SetUpScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        // Exactly one line is expected, so the request must give one copy and not a second beside
        // it.
        EXPECT_EQ(TraceWithout(run, " spawned "), std::vector<std::string>{setUp.spawned});
    }
}

struct GateCase
{
    const char* what;
    int32_t kind;
    // A value of 0 means that the first run is not over yet. The cases use 2 for a gate that is
    // open.
    int32_t runsDone;
    int32_t gameMode;
    std::map<std::string, int> spawned;
};

const GateCase kGateCases[] = {
    {"kind 9 waits for the first run to end", 9, 0, 0, {}},
    {"kind 19 too", 19, 0, 0, {}},
    {"after it kind 9 spawns", 9, 2, 0, {{"Kind9(Clone)", 1}}},
    {"and kind 19", 19, 2, 0, {{"Kind19(Clone)", 1}}},
    {"another game mode keeps the gate shut", 9, 2, 1, {}},
    {"other kinds never wait", 2, 0, 0, {{"Kind2(Clone)", 1}}},
};

const GateCase* s_Gate = nullptr;

void GateScenario(GameArena& arena)
{
    FakeServices fakes;
    // The fake progression answers with this number when the gate asks for the runs done. The
    // fakes are a local of the scenario, so they last until its frames have been stepped.
    fakes.m_Progression.m_StatValue = s_Gate->runsDone;
    PickupSpawner* spawner = MakeLootSpawner(0.0f);
    GameFlowController::get_Instance()->set_GameMode(s_Gate->gameMode);
    spawner->SpawnDrop(s_Gate->kind, 0, 2, true, false, 0.0f, 0.0f, 0.0f);
    arena.StepFrames(5);
}

TEST_F(PickupSpawnerTests, TheFirstRunGateHoldsBackKinds9And19WithoutALog)
{
    for (const GateCase& gate : kGateCases)
    {
        SCOPED_TRACE(gate.what);
        s_Gate = &gate;
        const ArenaRun run = RunSpawner(&GateScenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnedByName(run), gate.spawned);
        // A drop that is held back leaves no error, which separates the gate from an unsupported
        // kind.
        EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    }
}

void SettleScenario(GameArena& arena)
{
    PickupSpawner* spawner = MakeDropSpawner(false);
    // The starts lie 10 apart along x. A drop is matched to the start within 4 units, so these
    // ranges cannot overlap and no drop is reported twice.
    const Vector3 starts[] = {Vector3(10.0f, 0.0f, 0.0f), Vector3(20.0f, 0.0f, 0.0f), Vector3(30.0f, 0.0f, 0.0f),
                              Vector3(40.0f, 0.0f, 0.0f)};
    // These four calls are two pairs: a burst with and without launch, then a kind-2 drop with and
    // without throw.
    spawner->SpawnDrop(3, 0, 5, true, false, starts[0].x, starts[0].y, starts[0].z);
    spawner->SpawnDrop(3, 0, 5, false, false, starts[1].x, starts[1].y, starts[1].z);
    Drop* thrown = spawner->SpawnKind2At(nullptr, true, starts[2].x, starts[2].y, starts[2].z);
    Drop* placed = spawner->SpawnKind2At(nullptr, false, starts[3].x, starts[3].y, starts[3].z);
    // The kind-2 call returns its drop directly, without waiting for a frame.
    arena.Expect(thrown != nullptr && placed != nullptr, "the kind-2 drops are returned");
    arena.StepFrames(30);
    // Each drop by how far it moved sideways from its start.
    System::ArrayOf<Drop*>* drops = NuvraEngine::Object::FindObjectsOfType<Drop>();
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
    {
        Drop* drop = (*drops)[i];
        const Vector3 at = drop->get_transform()->get_position();
        for (const Vector3& start : starts)
        {
            // The prefabs are found by the search as well, but they rest at x 900, near none of
            // the starts, and so add no line.
            if (std::fabs(at.x - start.x) > 4.0f)
                continue;
            // All starts have z 0, so the drop's z is already its distance along that axis. Height
            // is left out, since a drop may rise or sink without having been thrown.
            const float sideways = std::sqrt((at.x - start.x) * (at.x - start.x) + at.z * at.z);
            Trace("from %.0f: %s", start.x, sideways > 0.001f ? "thrown" : "in place");
        }
    }
}

TEST_F(PickupSpawnerTests, ABurstWithoutLaunchAndAKind2DropWithoutThrowStayWhereAsked)
{
    const ArenaRun run = RunSpawner(&SettleScenario);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(SpawnerErrors(run), std::vector<std::string>{});
    std::vector<std::string> lines = TraceWithout(run, " spawned ");
    // The search gives the drops in no fixed order, so the lines are sorted before they are
    // compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"from 10: thrown", "from 20: in place", "from 30: thrown",
                                               "from 40: in place"}));
}

// --- Developer keys ------------------------------------------------------------------

void HoldKey(GameArena& arena, int32_t key, int frames)
{
    // The key stays down for the given number of frames, then one more frame runs after the
    // release, so the next key starts from a state with none held.
    Nuvra::GetInputManager().SetKeyState(key, true);
    arena.StepFrames(frames);
    Nuvra::GetInputManager().SetKeyState(key, false);
    arena.StepFrames(1);
}

bool s_Cheats = false;

void DeveloperKeys(GameArena& arena)
{
    MakeDropSpawner(false);
    DevConsole::get_Instance()->CheatsEnabled = s_Cheats;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    // The chest tables are filled before any ItemPickup is added, so the pickups find them from
    // the start.
    MakeChestTables(LevelDatabase::get_Instance());
    ItemPickup* chests[2];
    for (int i = 0; i < 2; ++i)
    {
        GameObject* chest = GameObject::New(NewString("Chest"));
        chest->get_transform()->set_position(Vector3(5.0f * i, 0.0f, 8.0f));
        chests[i] = chest->AddComponent<ItemPickup>();
    }
    // One frame passes before the first key, so the input controller and the chests are up and
    // running.
    arena.StepFrames(1);
    // Two frames held: two money bursts of 100 in each.
    HoldKey(arena, PickupSpawner::kMoneyCheatKey, 2);
    System::ArrayOf<Drop*>* drops = NuvraEngine::Object::FindObjectsOfType<Drop>();
    // Name and amount are both checked, so the prefabs and any other drop stay out of the count.
    // Two bursts in each of two held frames make 4.
    int money = 0;
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
        if (Utf8((*drops)[i]->get_gameObject()->get_name()) == "Money(Clone)" && (*drops)[i]->get_Amount() == 100)
            ++money;
    // The money has been counted by now, so this second key cannot change the figure.
    HoldKey(arena, PickupSpawner::kOpenPickupsKey, 1);
    Trace("money drops of 100: %d; chests opening: %d %d", money, chests[0]->get_IsOpening(),
          chests[1]->get_IsOpening());
}

TEST_F(PickupSpawnerTests, TheDeveloperKeysShowerMoneyAndOpenEveryChestOnlyWithCheatsOn)
{
    for (bool cheats : {true, false})
    {
        SCOPED_TRACE(cheats);
        s_Cheats = cheats;
        const ArenaRun run = RunSpawner(&DeveloperKeys);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(SpawnerErrors(run), std::vector<std::string>{});
        const std::vector<std::string> lines = TraceWithout(run, " spawned ");
        ASSERT_FALSE(lines.empty());
        // The summary is the last line of the trace, so lines written before it do not matter.
        // With cheats off the same keys are held, and nothing may spawn or open.
        EXPECT_EQ(lines.back(), cheats ? "money drops of 100: 4; chests opening: 1 1"
                                       : "money drops of 100: 0; chests opening: 0 0");
    }
}
} // namespace
} // namespace Game::Testing
