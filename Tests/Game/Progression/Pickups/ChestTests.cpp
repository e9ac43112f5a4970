// Chests in the arena: the unlock gauge with and without keys (unlimited
// keys included), draining and restarting, the need-a-key text's pace, the
// rolled rows, which character gets money or charge, the refill's top-up,
// the fade after the release, and a chest torn down while it opens. Drops
// go to the spawner's recording fake; keys are the level database's.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/Combat/RemainsFixtures.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/RefillPickup.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GaugeBar.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Row = std::initializer_list<int32_t>;

// The tests hand a scenario function to Run and compare the text it traced. The number heading a
// trace line is the count of frames stepped so far in that run, so 76 after StepFrames(1) and
// StepFrames(75) pins the timing as well as the values.
class ChestTests : public CoreArenaTest
{
};

// A failed ASSERT_EQ leaves only this helper, not the test that called it, so the caller still
// goes on to its own trace checks.
void ExpectClean(const ArenaRun& run)
{
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Copies the values at once, because an initializer_list is only a view of an array that dies with
// the caller's statement. An empty list gives an array of length zero.
LevelDatabase::IntArray* IntRow(Row values)
{
    auto* row = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    int32_t at = 0;
    for (int32_t value : values)
        (*row)[at++] = value;
    return row;
}

// A row's position in the list is its kind, so the order of the rows matters. Rows({}) gives a
// list without rows, not null.
LevelDatabase::RowList* Rows(std::initializer_list<Row> rows)
{
    auto* list = New<LevelDatabase::RowList>();
    for (Row row : rows)
        list->Add(IntRow(row));
    return list;
}

// Answers the unlimited-keys upgrade as active or not; the rest neutral.
struct KeysUpgrade : ResourceNeighbours
{
    bool IsUnlimitedKeysActive() override { return m_Unlimited; }
    void AddToStat(System::String*, int32_t) override {}
    void SetStat(System::String*, int32_t) override {}
    void PlaySound(System::String*) override {}
    bool m_Unlimited = false;
};

// The chest's neighbours: the core with its flow controller and one player,
// the level database with item kind 0's tables, the screen log, a score
// keeper (keys change only while it exists) and a tracker of the chest
// statistics. Keys, money and charge are the player's real counters.
struct ChestWorld
{
    // With the default false, tests set and read keys and money through m_Fakes.m_Run.m_Resources.
    // With true the level database's own services are installed over m_Keys, and the keys are the
    // player's resource0.
    explicit ChestWorld(bool realResources = false)
    {
        // Has to be set up before MakeCore: the player must exist when the constructor ends, since
        // UnlimitedKeys writes to Player() without stepping a frame first.
        m_Fakes.m_Progression.m_CharactersToSpawn = 1;
        m_Fakes.m_Progression.m_AddCharacter = [](GameObject* body, int32_t) -> PlayerCharacter* {
            body->AddComponent<NuvraEngine::CharacterController>();
            return body->AddComponent<PlayerCharacter>();
        };
        MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
        GameFlowController::get_Instance()->set_GameMode(0);
        m_Data = GameObject::New(S("Level Data"))->AddComponent<LevelDatabase>();
        // A count row holds one weight for each possible number of draws, starting at zero. {1}
        // puts all the weight on zero draws, so by default no weighted row is drawn.
        m_Data->DropCountRows = Rows({{1}, {1}, {1}, {1}, {1}});
        // Goes over the addresses of the members so that the five pointers themselves are
        // assigned. Empty tables roll nothing, which lets a test such as OpenAndFade see only the
        // content it added.
        for (LevelDatabase::RowList** table : {&m_Data->DropKindRows0, &m_Data->DropKindRows1, &m_Data->DropKindRows2,
                                                &m_Data->DropKindRows3, &m_Data->DropKindRows4})
            *table = Rows({});
        m_Log = AddScreenLog(GameObject::New(S("Screen Log")));
        GameObject::New(S("Score"))->AddComponent<ScoreKeeper>();
        ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
        for (const char* id : {ItemPickup::kOpenedStat, ItemPickup::kOpenedLockedStat, ItemPickup::kKeyUsedStat})
            tracker->definitions->Add(Definition(id, kRun));
        tracker->Load();
        // Starts the counts from zero. Tests that expect exact numbers, such as opened 0 and then
        // 1 in CountedOnStageChange, depend on it.
        tracker->ResetCategory(1);
        if (realResources)
        {
            SetResourceNeighbours(&m_Keys);
            LevelDatabase::InstallServices();
        }
        // This tagged body is separate from the character that Player() returns. Its collider is
        // passed straight to OnTriggerEnter and OnTriggerExit, so the tests choose the moment of
        // entry and no body has to move.
        m_Player = GameObject::New(S("Player Body"));
        m_Player->set_tag(S("Player"));
        m_PlayerCollider = m_Player->AddComponent<NuvraEngine::BoxCollider>();
        m_Stranger = GameObject::New(S("Stranger"))->AddComponent<NuvraEngine::BoxCollider>();
    }
    // The registered pointer leads to the member m_Keys, so it must be cleared before that member
    // dies. UnlimitedKeys builds a second world in the same run.
    ~ChestWorld() { SetResourceNeighbours(nullptr); }
    // A copy's destructor would clear the neighbours while the first world still uses them.
    ChestWorld(const ChestWorld&) = delete;
    ChestWorld& operator=(const ChestWorld&) = delete;

    template <class T = ItemPickup>
    T* PlaceChest(bool locked)
    {
        GameObject* object = GameObject::New(S("Chest"));
        object->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
        T* chest = object->AddComponent<T>();
        // Set only after AddComponent has enabled the chest, so even a locked chest is first shown
        // as a plain one. The indicator lines expected by CountedOnStageChange include this first
        // showing.
        chest->IsLocked = locked;
        return chest;
    }
    PlayerCharacter* Player() { return EntityRegistry::get_Instance()->GetPlayer(); }
    int32_t LogEntries() { return m_Log->entries->GetCount(); }
    // The spawner's requests since the last ask, by drop kind.
    std::map<int32_t, int> TakeDrops()
    {
        std::map<int32_t, int> kinds;
        // The kind's number starts after a prefix of five characters, and stoi stops at the first
        // character that is not part of it. An entry without a number there would throw.
        for (const std::string& line : m_Fakes.m_Progression.m_Pickups)
            ++kinds[std::stoi(line.substr(5))];
        // Clearing makes the next call count new requests only, so loops such as the one in
        // MoneyAndCharge see one chest's drops at a time.
        m_Fakes.m_Progression.m_Pickups.clear();
        return kinds;
    }
    // Counts entries that match the whole text. The recorded calls are not cleared here, so the
    // result is a running total for the world.
    int SoundCount(const char* name)
    {
        const std::string wanted = std::string("sound ") + name;
        return static_cast<int>(std::count(m_Fakes.m_Presentation.m_Calls.begin(),
                                           m_Fakes.m_Presentation.m_Calls.end(), wanted));
    }

    FakeServices m_Fakes;
    KeysUpgrade m_Keys;
    // The pointers from here on are not owned; the destructor destroys none of these objects.
    LevelDatabase* m_Data = nullptr;
    ScreenLogList* m_Log = nullptr;
    GameObject* m_Player = nullptr;
    NuvraEngine::Collider* m_PlayerCollider = nullptr;
    NuvraEngine::Collider* m_Stranger = nullptr;
};

int32_t Stat(const char* id)
{
    return ProgressTracker::ReadStatValue(S(id), 1, -1);
}

// Writes count, then x, then kind: {1: 1, 3: 2} becomes "1x1, 2x3". The map keeps the kinds in
// rising order, so equal drops always give equal text.
std::string DropsText(const std::map<int32_t, int>& drops)
{
    std::string text;
    for (const auto& [kind, count] : drops)
        text += (text.empty() ? "" : ", ") + std::to_string(count) + "x" + std::to_string(kind);
    return text.empty() ? "nothing" : text;
}

// --- Unlocking ---------------------------------------------------------------------

void UnlimitedKeys(GameArena& arena)
{
    // Both passes share one arena, so the frame count runs on: 1 + 75 = 76, one frame for the
    // teardown, then 1 + 75 again make 153.
    for (bool unlimited : {true, false})
    {
        ChestWorld world(true);
        world.m_Keys.m_Unlimited = unlimited;
        // Two keys rather than one, so that a spent key (1 left) and an unspent one (2 left) both
        // differ from having none.
        world.Player()->resource0 = 2;
        // Compared as a difference, so a count left by the first pass could not leak into the
        // second.
        const int32_t usedBefore = Stat(ItemPickup::kKeyUsedStat);
        ItemPickup* chest = world.PlaceChest(true);
        arena.StepFrames(1);
        chest->OnTriggerEnter(world.m_PlayerCollider);
        // The gauge needs 60 frames to fill, so 75 reach the opening but stop well before the
        // contents come out.
        arena.StepFrames(75);
        Trace("unlimited %d: opening %d, keys left %d, keys used %d", unlimited ? 1 : 0, chest->IsOpening ? 1 : 0,
              world.Player()->resource0, Stat(ItemPickup::kKeyUsedStat) - usedBefore);
        NuvraEngine::Object::Destroy(chest->get_gameObject());
        // Destroy takes effect with the frame, so this step removes the chest before the next
        // world is built.
        arena.StepFrames(1);
    }
}

TEST_F(ChestTests, UnlimitedKeysAlwaysFillTheGaugeAndSpendNoKeyWhileAPlainKeyIsSpent)
{
    const ArenaRun run = Run(&UnlimitedKeys);
    ExpectClean(run);
    // The key statistic rises by one in both cases. Only the keys left tell an unlimited key from
    // a plain one.
    const std::vector<std::string> expected = {
        "76 unlimited 1: opening 1, keys left 2, keys used 1",
        "153 unlimited 0: opening 1, keys left 1, keys used 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Follows one chest through filling, draining and filling again, then a second one that is left
// for good. The gauge moves by 1/60 a frame in both directions, so 30 frames in and 15 out leave
// 0.25.
void LeavingHalfway(GameArena& arena)
{
    ChestWorld world;
    world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys] = 1;
    ItemPickup* chest = world.PlaceChest(true);
    arena.StepFrames(1);
    chest->OnTriggerEnter(world.m_PlayerCollider);
    arena.StepFrames(30);
    Trace("stood half a second: %.2f", chest->UnlockProgress);
    chest->OnTriggerExit(world.m_PlayerCollider);
    arena.StepFrames(15);
    // Prints 0 both when there is no gauge object and when it exists but is hidden, so this line
    // alone does not tell the two apart.
    Trace("left a quarter second: %.2f, gauge shown %d", chest->UnlockProgress,
          chest->GaugeInstance != nullptr && chest->GaugeInstance->get_activeSelf() ? 1 : 0);
    chest->OnTriggerEnter(world.m_PlayerCollider);
    int frames = 0;
    // The limit ends the loop for a chest that never opens; the trace would then say 120 frames
    // instead of hanging the run.
    while (!chest->IsOpening && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("back: opened after %d more frames, keys %d", frames, world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys]);

    // Leaving for good drains to nothing and hides the gauge.
    world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys] = 1;
    ItemPickup* second = world.PlaceChest(true);
    arena.StepFrames(1);
    second->OnTriggerEnter(world.m_PlayerCollider);
    // Twenty frames fill a third, and the forty that follow are twice what draining it takes. The
    // expected 0.00 thus also shows that progress stops at zero and does not go negative.
    arena.StepFrames(20);
    second->OnTriggerExit(world.m_PlayerCollider);
    arena.StepFrames(40);
    Trace("left for good: %.2f, opening %d", second->UnlockProgress, second->IsOpening ? 1 : 0);
}

TEST_F(ChestTests, LeavingDrainsAtTheSameRateAndComingBackGoesOnFromTheCurrentProgress)
{
    const ArenaRun run = Run(&LeavingHalfway);
    ExpectClean(run);
    // Must be an ASSERT: the lines below index the trace, and a shorter one would be read past its
    // end.
    ASSERT_EQ(run.m_Trace.size(), 4u);
    EXPECT_EQ(run.m_Trace[0], "31 stood half a second: 0.50");
    EXPECT_EQ(run.m_Trace[1], "46 left a quarter second: 0.25, gauge shown 0");
    // 0.75 s (45 frames) more to fill, the frame that spends the key, and
    // the new routine's first frame.
    EXPECT_EQ(run.m_Trace[2], "93 back: opened after 47 more frames, keys 0");
    EXPECT_EQ(run.m_Trace[3], "154 left for good: 0.00, opening 0");
}

void NeedAKey(GameArena& arena)
{
    ChestWorld world;
    ItemPickup* chest = world.PlaceChest(true);
    // Past the flow's boot state (entered at the end of the second frame),
    // which ends the screen lines written before it.
    arena.StepFrames(3);
    // The entries fall on frames 3, 63, 123, 193 and 194. The first text comes at 3, so three
    // seconds (180 frames) are over at 183: 123 is too early, 193 shows the second text, and 194
    // is again too soon after it.
    for (int frames : {0, 60, 60, 70, 1})
    {
        arena.StepFrames(frames);
        // Leaving first makes every entry a new one. On the first pass the player has not entered
        // yet, so the chest must also take an exit without an entry.
        chest->OnTriggerExit(world.m_PlayerCollider);
        chest->OnTriggerEnter(world.m_PlayerCollider);
        // The sound is played on every entry and only the text is held back, which is why the two
        // counts drift apart.
        Trace("texts %d, locked sounds %d", world.LogEntries(), world.SoundCount(ItemPickup::kLockedSounds[0]));
    }
    Trace("opening %d", chest->IsOpening ? 1 : 0);
}

TEST_F(ChestTests, WithoutKeysTheNeedAKeyTextShowsOnceAndAgainOnlyThreeSecondsLater)
{
    const ArenaRun run = Run(&NeedAKey);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "3 texts 1, locked sounds 1", "63 texts 1, locked sounds 2",  "123 texts 1, locked sounds 3",
        "193 texts 2, locked sounds 4", "194 texts 2, locked sounds 5", "194 opening 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Contents ---------------------------------------------------------------------

void RolledRows(GameArena& arena)
{
    ChestWorld world;
    // A fixed seed makes the rolls repeatable. The forty rolls below have to bring up both 1 and 2
    // for kind 0, or an expected line would be missing.
    NuvraEngine::Random::set_seed(7);
    // Rows of weight 0 are always added: [0, 1, 2] gives 1 or 2, [0, 0, 0] none.
    world.m_Data->DropKindRows0 = Rows({{0, 1, 2}, {0, 0, 0}});
    std::set<std::string> seen;
    for (int n = 0; n < 40; ++n)
    {
        ItemPickup* chest = world.PlaceChest(false);
        chest->RollContents();
        // Asks for the key itself, since GetValueOrDefault would give 0 for a missing kind as well
        // as for one stored with count 0. Kind 1 rolls zero and must not be stored at all.
        seen.insert("kind 0 x" + std::to_string(chest->get_Contents()->GetValueOrDefault(0, 0)) + ", kind 1 " +
                    (chest->get_Contents()->ContainsKey(1) ? "present" : "absent"));
        NuvraEngine::Object::Destroy(chest->get_gameObject());
    }
    // The set drops repeats and sorts the lines, so the trace does not depend on the order in
    // which the results came up.
    for (const std::string& line : seen)
        Trace("%s", line.c_str());

    // Two weighted draws from rows of weights 3 and 1 always take both rows:
    // a drawn row leaves the pool with every copy. Row 8 sets kinds 10, 12, 11.
    world.m_Data->DropCountRows = Rows({{0, 0, 1}});
    // A row is weight, least count, greatest count. Weight -1 keeps a kind out, as the expected
    // 1:0 shows, and such a row may hold nothing but its weight, so its counts must not be read.
    // Weights 3 and 1 form a pool of four; were the other copies of kind 0 left in after its draw,
    // some rolls would take it twice and miss kind 2.
    world.m_Data->DropKindRows0 = Rows({{3, 1, 1}, {-1, 5, 5}, {1, 2, 2}, {-1}, {-1}, {-1}, {-1}, {-1}, {0, 4, 4}});
    std::set<std::string> contents;
    for (int n = 0; n < 20; ++n)
    {
        ItemPickup* chest = world.PlaceChest(false);
        chest->RollContents();
        std::map<int32_t, int> sorted;
        for (int32_t i = 0; i < chest->get_Contents()->get_Count(); ++i)
        {
            auto entry = chest->get_Contents()->GetEntryAt(i);
            // Entries are read by position, and that order may follow the order of the draws.
            // Sorting by kind keeps equal contents from counting as different sets.
            sorted[entry.key] = entry.value;
        }
        contents.insert(DropsText(sorted));
        NuvraEngine::Object::Destroy(chest->get_gameObject());
    }
    Trace("distinct content sets %d", static_cast<int>(contents.size()));
    ItemPickup* chest = world.PlaceChest(false);
    chest->RollContents();
    const auto c = chest->get_Contents();
    // The expected values are kind 0 once, kind 2 twice and four each of 10, 11 and 12, the last
    // three from the single row 8.
    Trace("kinds 0:%d 1:%d 2:%d 10:%d 11:%d 12:%d", c->GetValueOrDefault(0, 0), c->GetValueOrDefault(1, 0),
          c->GetValueOrDefault(2, 0), c->GetValueOrDefault(10, 0), c->GetValueOrDefault(11, 0),
          c->GetValueOrDefault(12, 0));
    arena.StepFrames(1);
}

TEST_F(ChestTests, RowsOfWeightZeroAreAlwaysTakenAndWeightedDrawsAreDistinct)
{
    const ArenaRun run = Run(&RolledRows);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 kind 0 x1, kind 1 absent",
        "0 kind 0 x2, kind 1 absent",
        "0 distinct content sets 1",
        "0 kinds 0:1 1:0 2:2 10:4 11:4 12:4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Calls ReleaseContents directly, so no opening or delay is involved and the trace stays at frame
// 0. Both characters get a chest with the same contents.
void MoneyAndCharge(GameArena&)
{
    ChestWorld world;
    // Character 3 is the one that takes charge; 0 stands for the others.
    for (int32_t character : {0, 3})
    {
        EntityRegistry::get_Instance()->set_SelectedCharacter(character);
        ItemPickup* chest = world.PlaceChest(false);
        chest->get_Contents()->Set(ItemPickup::kMoneyKind, 2);
        chest->get_Contents()->Set(ItemPickup::kChargeKind, 1);
        // Kind 1 is the control: it comes out for both characters, so a missing drop is due to the
        // money and charge rule and not to a failed release.
        chest->get_Contents()->Set(1, 1);
        chest->ReleaseContents();
        Trace("character %d: %s", character, DropsText(world.TakeDrops()).c_str());
    }
}

TEST_F(ChestTests, TheChargeCharacterNeverGetsMoneyAndOthersNeverGetCharge)
{
    const ArenaRun run = Run(&MoneyAndCharge);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 character 0: 1x1, 2x3",
        "0 character 3: 1x1, 1x24",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void GameModeTwo(GameArena&)
{
    ChestWorld world;
    // Has to follow the world's constructor, which sets the game mode to 0.
    GameFlowController::get_Instance()->set_GameMode(2);
    NuvraEngine::Random::set_seed(3);
    for (int32_t kind = 0; kind < 5; ++kind)
    {
        std::set<std::string> seen;
        // Start values outside the possible range. If no release gives money, high stays -1 and
        // the trace prints 0..0, as it does for kind 2.
        int32_t low = 1000;
        int32_t high = -1;
        // The money ranges span up to ten values, so 200 releases leave room for both ends to
        // appear, and the seed fixes which values do.
        for (int n = 0; n < 200; ++n)
        {
            ItemPickup* chest = world.PlaceChest(false);
            chest->ItemKind = kind;
            // For kind 2 these two pieces must come out as they are. For the other kinds money
            // replaces them, so nothing else may appear.
            chest->get_Contents()->Set(1, 2);
            chest->ReleaseContents();
            const std::map<int32_t, int> drops = world.TakeDrops();
            const auto money = drops.find(ItemPickup::kMoneyKind);
            if (money != drops.end())
            {
                low = std::min(low, money->second);
                high = std::max(high, money->second);
            }
            std::map<int32_t, int> others = drops;
            others.erase(ItemPickup::kMoneyKind);
            // A single text in the set means that all 200 releases agreed on everything besides
            // the money.
            seen.insert(DropsText(others));
            NuvraEngine::Object::Destroy(chest->get_gameObject());
        }
        Trace("item kind %d: money %d..%d, besides %s", kind, high < 0 ? 0 : low, high < 0 ? 0 : high,
              ::testing::PrintToString(seen).c_str());
    }
}

TEST_F(ChestTests, InGameModeTwoChestsGiveMoneyOnlyByItemKindWhileKindTwoKeepsItsContents)
{
    const ArenaRun run = Run(&GameModeTwo);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 item kind 0: money 25..34, besides { \"nothing\" }",
        "0 item kind 1: money 50..59, besides { \"nothing\" }",
        "0 item kind 2: money 0..0, besides { \"2x1\" }",
        "0 item kind 3: money 25..34, besides { \"nothing\" }",
        "0 item kind 4: money 30..30, besides { \"nothing\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void CountedOnStageChange(GameArena& arena)
{
    ChestWorld world;
    ItemPickup* chest = world.PlaceChest(true);
    chest->CountOnStageChange = true;
    arena.StepFrames(1);
    chest->Open();
    // The contents come out about 61 frames after opening. Ninety frames are past that, so the
    // zero counts are due to the delayed counting and not to a chest still closed.
    arena.StepFrames(90);
    Trace("released %d: opened %d, locked opened %d", chest->IsOpened ? 1 : 0, Stat(ItemPickup::kOpenedStat),
          Stat(ItemPickup::kOpenedLockedStat));
    // Adding to the current index guarantees a change whatever stage the run is on, and that
    // change triggers the count. The two frames after it give the change time to be seen.
    GameFlowController::set_StageIndex(GameFlowController::get_StageIndex() + 1);
    arena.StepFrames(2);
    Trace("next stage: opened %d, locked opened %d", Stat(ItemPickup::kOpenedStat),
          Stat(ItemPickup::kOpenedLockedStat));
    // The indicator kinds: 2 for a locked chest, 1 for a plain one; the
    // flag is read each time the chest is enabled, and a chest locked after
    // it was shown leaves the kind it was shown under.
    world.m_Fakes.m_Ui.m_Calls.clear();
    for (bool locked : {true, false})
    {
        GameObject* object = world.PlaceChest(locked)->get_gameObject();
        // Hiding removes the indicator under the kind it was shown with, and showing again reads
        // the flag anew. The locked chest therefore goes 1 on, 1 off, 2 on, while the plain one
        // stays with 1.
        object->SetActive(false);
        object->SetActive(true);
    }
    for (const std::string& call : world.m_Fakes.m_Ui.m_Calls)
        Trace("%s", call.c_str());
}

TEST_F(ChestTests, CountingOnTheStageChangeWaitsForTheNextStage)
{
    const ArenaRun run = Run(&CountedOnStageChange);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "91 released 1: opened 0, locked opened 0",
        "93 next stage: opened 1, locked opened 1",
        // Placed, then locked: shown under kind 1 and taken out of that kind.
        "93 indicator 1 on Chest",
        "93 indicator 1 off Chest",
        "93 indicator 2 on Chest",
        "93 indicator 1 on Chest",
        "93 indicator 1 off Chest",
        "93 indicator 1 on Chest",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Refill(GameArena& arena)
{
    ChestWorld world;
    world.Player()->startResource3 = 10;
    // Below, at and above the start amount of 10: 10 - 4 gives six pieces of money, 10 - 10 none,
    // and 10 - 15 must give nothing rather than a negative count.
    for (int32_t money : {4, 10, 15})
    {
        world.m_Fakes.m_Run.m_Resources[LevelDatabase::kMoney] = money;
        RefillPickup* chest = world.PlaceChest<RefillPickup>(false);
        arena.StepFrames(1);
        chest->ReleaseContents();
        Trace("money %d: %s", money, DropsText(world.TakeDrops()).c_str());
    }
}

TEST_F(ChestTests, ARefillTopsMoneyUpToTheStartAndGivesNothingAboveIt)
{
    const ArenaRun run = Run(&Refill);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 money 4: 6x3",
        "2 money 10: nothing",
        "3 money 15: nothing",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Opening, fading and teardown ---------------------------------------------------

void OpenAndFade(GameArena& arena)
{
    ChestWorld world;
    ItemPickup* chest = world.PlaceChest(false);
    chest->AddContent(1);
    arena.StepFrames(1);
    chest->OnTriggerEnter(world.m_PlayerCollider);
    Trace("entered: opening %d, opened statistic %d", chest->IsOpening ? 1 : 0, Stat(ItemPickup::kOpenedStat));
    // A second entry while opening is ignored.
    chest->OnTriggerEnter(world.m_PlayerCollider);
    bool released = false;
    bool fading = false;
    // The wrapper tests false once the object is destroyed. The plain chest pointer gives no such
    // sign, so it is read only after this test.
    Obj<GameObject> object(chest->get_gameObject());
    for (int frame = 0; frame < 200 && object; ++frame)
    {
        arena.StepFrames(1);
        // Tested again after the step, since the chest may be destroyed during it and the lines
        // below read its fields.
        if (!object)
            break;
        // The local flags let each event be traced once, on the first frame it is seen, though the
        // chest's own flags stay set.
        if (chest->IsOpened && !released)
        {
            released = true;
            Trace("released: %s", DropsText(world.TakeDrops()).c_str());
        }
        if (chest->FadeStarted && !fading)
        {
            fading = true;
            Trace("fade started at timer %.2f", chest->FadeTimer);
        }
    }
    Trace("destroyed %d, open sounds %d, opened statistic %d", object ? 0 : 1,
          world.SoundCount(ItemPickup::kOpenSounds[0]), Stat(ItemPickup::kOpenedStat));
}

TEST_F(ChestTests, ContentsComeOutAfterTheOpenDelayAndTheFadeStartsOnceFadeDelayLater)
{
    const ArenaRun run = Run(&OpenAndFade);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 entered: opening 1, opened statistic 1",
        "62 released: 1x1",
        // Sixty frame times add up to a little under one second.
        "123 fade started at timer 1.01",
        "154 destroyed 1, open sounds 1, opened statistic 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void BonusContent(GameArena& arena)
{
    ChestWorld world;
    Room* room = GameObject::New(S("Room"))->AddComponent<Room>();
    room->data = RoomData::New(1);
    room->data->ExtraContent = true;
    // The room must be the current one before the chest opens, because opening clears ExtraContent
    // on it.
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    ItemPickup* chest = world.PlaceChest(false);
    arena.StepFrames(1);
    chest->AddContent(ItemPickup::kBonusContent);
    // Adding the bonus must leave the room's flag alone; only the Open call below clears it, and
    // it does so at once, with no frame in between.
    Trace("bonus %d, room extra content %d", chest->get_HasBonusContent() ? 1 : 0, room->data->ExtraContent ? 1 : 0);
    chest->Open();
    Trace("opened: room extra content %d", room->data->ExtraContent ? 1 : 0);
    arena.StepFrames(70);
    // The bonus content goes to the spawner as drop kind 8, once.
    Trace("released: %s", DropsText(world.TakeDrops()).c_str());
}

TEST_F(ChestTests, OpeningAChestWithBonusContentClearsTheRoomsExtraContent)
{
    const ArenaRun run = Run(&BonusContent);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "1 bonus 1, room extra content 1",
        "1 opened: room extra content 0",
        "71 released: 1x8",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void TornDownWhileOpening(GameArena& arena)
{
    ChestWorld world;
    ItemPickup* chest = world.PlaceChest(false);
    chest->AddContent(1);
    arena.StepFrames(1);
    chest->Open();
    // Stops inside the open delay of about sixty frames, so the sequence is still waiting when its
    // chest disappears.
    arena.StepFrames(20);
    NuvraEngine::Object::Destroy(chest->get_gameObject());
    // Runs well past the moment of the release, so a sequence that went on without its chest would
    // have shown itself by then.
    arena.StepFrames(90);
    Trace("after the teardown: %s", DropsText(world.TakeDrops()).c_str());
}

// Guards the open sequence reading a chest whose room was torn down.
TEST_F(ChestTests, AChestDestroyedBeforeItsReleaseEndsTheOpenSequenceQuietly)
{
    const ArenaRun run = Run(&TornDownWhileOpening);
    // Matters as much as the trace here: an error logged by the sequence would show up in this
    // check, while the drops would still read "nothing".
    ExpectClean(run);
    const std::vector<std::string> expected = {"111 after the teardown: nothing"};
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Content --------------------------------------------------------------------------

void LootRoom(GameArena& arena)
{
    ChestWorld world;
    world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys] = 1;
    GameObject* room = InstantiatePrefab("Pickups/LootRoom", Vector3(0.0f, 0.0f, 0.0f));
    auto* parts = room->GetComponentsInChildren<NuvraEngine::Transform>();
    for (int32_t i = 0; i < parts->GetLength(); ++i)
    {
        GameObject* part = (*parts)[i]->get_gameObject();
        // Lists only the parts that leave the default layer 0 or carry the Floor tag, so plain
        // parts of the prefab can change without touching the expected trace.
        if (part->get_layer() != 0 || (*parts)[i]->CompareTag(S("Floor")))
            Trace("%s: layer %d, stop tag %d", Utf8(part->get_name()).c_str(), part->get_layer(),
                  (*parts)[i]->CompareTag(S("Floor")) ? 1 : 0);
    }
    auto* chests = room->GetComponentsInChildren<ItemPickup>();
    arena.StepFrames(1);
    for (int32_t i = 0; i < chests->GetLength(); ++i)
    {
        ItemPickup* chest = (*chests)[i];
        Trace("%s: kind %d, locked %d", Utf8(chest->get_gameObject()->get_name()).c_str(), chest->ItemKind,
              chest->IsLocked ? 1 : 0);
        // Different kinds in the two chests let the final 1x1, 1x2 prove that each gave out its
        // own content.
        chest->AddContent(i == 0 ? 1 : 2);
        chest->OnTriggerEnter(world.m_PlayerCollider);
    }
    // The locked chest is the slower one: about 62 frames to fill and spend the key, 61 to the
    // release and 92 until it is gone, 215 in all.
    arena.StepFrames(240);
    // Searches the room again for the chests, because the array taken earlier still holds the
    // destroyed ones.
    Trace("after both opened: %s, keys %d, chests left %d", DropsText(world.TakeDrops()).c_str(),
          world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys], room->GetComponentsInChildren<ItemPickup>()->GetLength());
}

TEST_F(ChestTests, TheLootRoomsChestsOpenThePlainAtOnceAndTheLockedWithAKey)
{
    const ArenaRun run = Run(&LootRoom);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 Floor: layer 10, stop tag 1",
        "0 Wall 5: layer 5, stop tag 0",
        "0 Wall 6: layer 6, stop tag 0",
        "0 Wall 9: layer 9, stop tag 0",
        "1 ItemPickup0_: kind 0, locked 0",
        "1 ItemPickup1_Locked: kind 1, locked 1",
        "241 after both opened: 1x1, 1x2, keys 0, chests left 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

class ChestContentTests : public GameContentArenaTest<ChestContentTests>
{
public:
    static constexpr const char* kBundleName = "chests-main";
};

// Checks the ten chest prefabs against their names without placing them, then places one locked
// chest to try its gauge. A prefab that fits traces nothing, so the expected list shows only the
// later lines.
void GamePrefabs(GameArena& arena)
{
    ChestWorld world;
    for (int32_t kind = 0; kind < 5; ++kind)
    {
        for (bool locked : {false, true})
        {
            // The underscore is there for plain chests too: kind 2 gives ItemPickup2_ and
            // ItemPickup2_Locked.
            const std::string path = "Prefabs/Pickups/ItemPickup" + std::to_string(kind) + "_" + (locked ? "Locked" : "");
            GameObject* prefab = LoadPrefab(path.c_str());
            ItemPickup* chest = Obj<GameObject>(prefab) ? prefab->GetComponent<ItemPickup>() : nullptr;
            // The null test comes first, so a prefab that is missing or has no ItemPickup is
            // reported and not read.
            if (chest == nullptr || chest->ItemKind != kind || chest->IsLocked != locked ||
                Utf8(prefab->get_name()) != path.substr(path.rfind('/') + 1))
                Trace("%s does not fit its name", path.c_str());
        }
    }
    // The locked chest's gauge comes from its prefab and starts full.
    world.m_Fakes.m_Run.m_Resources[LevelDatabase::kKeys] = 1;
    GameObject* object = InstantiatePrefab("Prefabs/Pickups/ItemPickup2_Locked", Vector3(0.0f, 0.0f, 0.0f));
    ItemPickup* chest = object->GetComponent<ItemPickup>();
    arena.StepFrames(1);
    chest->OnTriggerEnter(world.m_PlayerCollider);
    arena.StepFrames(1);
    GaugeBar* bar = Obj<GameObject>(chest->GaugeInstance) ? chest->GaugeInstance->GetComponent<GaugeBar>() : nullptr;
    // The chest stands at height 0, so the gauge's own y is its distance above the chest.
    Trace("gauge %s, active %d, above by %.1f", bar != nullptr ? "made" : "missing",
          bar != nullptr && chest->GaugeInstance->get_activeSelf() ? 1 : 0,
          bar != nullptr ? chest->GaugeInstance->get_transform()->get_position().y : 0.0f);
    for (const char* path : {"Prefabs/Pickups/RefillPickup", "Prefabs/Pickups/GuideStepTrigger"})
        Trace("%s %s", path, Obj<GameObject>(LoadPrefab(path)) ? "loads" : "is missing");
}

TEST_F(ChestContentTests, EveryChestPrefabFitsItsNameAndTheLockedOnesGaugeWorks)
{
    const ArenaRun run = Run(&GamePrefabs);
    // Asks only for a clean exit code; unlike the other tests, this one does not require an empty
    // scenario log.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 gauge made, active 1, above by 2.0",
        "2 Prefabs/Pickups/RefillPickup loads",
        "2 Prefabs/Pickups/GuideStepTrigger loads",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
