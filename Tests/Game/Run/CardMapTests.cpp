// The room-card map in the running arena: the deal's pace and order, the
// re-reveal of a restored floor, extra cards waiting for their row, the
// path's upper neighbours at the ends of a row, the eligible reveal, the
// board scale, the snapshot, unknown indices and the bonus card.

#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Time;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

std::vector<int32_t> Range(int32_t count)
{
    std::vector<int32_t> indices(size_t(count), 0);
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}

RoomCardMap* s_Map;

void UseGameMode(int32_t mode) { GameFlowController::get_Instance()->gameMode = mode; }

// A board of the indices, dealt to its end (face-up by the trace's reveal).
RoomCardMap* DealtBoard(GameArena& arena, const std::vector<int32_t>& indices, int32_t rows)
{
    s_Map = MakeBoard(Records(indices));
    s_Map->Open(rows);
    arena.Expect(StepUntil(arena, 4000, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
    return s_Map;
}

// --- Dealing ---------------------------------------------------------------------------------

int32_t s_Rooms;

// The game time of every main card dealt, in 1 ms frames so the waits show.
void DealPace(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(1);
    arena.StepFrames(1);
    s_Map = MakeBoard(Records(Range(s_Rooms)));
    s_Map->Open(10);
    std::vector<float> dealt;
    for (int frame = 0; frame < 20000 && int32_t(dealt.size()) < s_Rooms; ++frame)
    {
        if (s_Map->get_Cards() != nullptr && s_Map->get_Cards()->GetCount() > int32_t(dealt.size()))
            dealt.push_back(Time::get_time());
        arena.StepFramesOf(1, 0.001);
    }
    arena.Expect(int32_t(dealt.size()) == s_Rooms, "every room is dealt");
    // The wait follows every card but index 0, which is dealt last.
    for (size_t at = 1; at + 1 < dealt.size(); ++at)
        Trace("interval %.3f", double(dealt[at] - dealt[at - 1]));
}

TEST_F(CoreArenaTest, CardMapDealsAtThePaceTheFloorsSizeSets)
{
    const struct
    {
        int32_t rooms;
        double wait;
    } cases[] = {{34, 0.15}, {35, 0.03}, {100, 0.03}, {101, 0.001}};
    for (const auto& c : cases)
    {
        s_Rooms = c.rooms;
        const ArenaRun run = Run(&DealPace);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
        ASSERT_EQ(run.m_Trace.size(), size_t(c.rooms - 2)) << c.rooms;
        for (const std::string& line : run.m_Trace)
        {
            const double interval = std::stod(line.substr(line.rfind(' ') + 1));
            // A wait ends on the first 1 ms frame at or past it.
            EXPECT_GE(interval, c.wait - 0.0005) << c.rooms << " rooms: " << line;
            EXPECT_LE(interval, c.wait + 0.0025) << c.rooms << " rooms: " << line;
        }
    }
}

// A restored floor: records out of order, extras among them, three main
// cards queued for their re-reveal.
void RestoredDeal(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    // Restored: no challenge cards are added and the opening lets the snapshot go.
    NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Save Store"))->AddComponent<SaveStore>();
    SaveStore::set_RunSnapshot(Nuvra::Vorpex::New<RunSnapshot>());
    RoomList* rooms = Records({3, 1001, 0, 5, 1000, 1, 4, 2});
    for (int32_t at = 0; at < rooms->GetCount(); ++at)
        (*rooms)[at]->CardStateB = (*rooms)[at]->Index % 2 == 0 && (*rooms)[at]->Index < 1000;
    s_Map = MakeBoard(rooms);
    s_Map->Open(3);
    arena.Expect(StepUntil(arena, 10, [] { return s_Map->get_Cards() != nullptr && s_Map->get_Cards()->GetCount() > 0; }),
                 "the deal starts");
    Trace("first frame: extra %s, main %s", Indices(s_Map->get_ExtraCards()).c_str(),
          Indices(s_Map->get_Cards()).c_str());
    std::vector<bool> shown(6, false);
    for (int frame = 0; frame < 600; ++frame)
    {
        for (int32_t at = 0; at < s_Map->get_Cards()->GetCount(); ++at)
        {
            RoomData* record = (*s_Map->get_Cards())[at]->Data;
            if (!record->IsHiddenCard && !shown[size_t(record->Index)])
            {
                shown[size_t(record->Index)] = true;
                Trace("flipped %d at %.3f", record->Index, double(Time::get_time()));
            }
        }
        arena.StepFrames(1);
    }
    Trace("dealt: extra %s, main %s, snapshot %s", Indices(s_Map->get_ExtraCards()).c_str(),
          Indices(s_Map->get_Cards()).c_str(), SaveStore::get_RunSnapshot() == nullptr ? "gone" : "kept");
}

TEST_F(CoreArenaTest, CardMapRestoredFloorDealsExtrasFirstThenMainCardsDownAndReRevealsFlaggedCardsUpwards)
{
    const ArenaRun run = Run(&RestoredDeal);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    // Both extras are in place before the first main card's wait ends.
    EXPECT_NE(run.m_Trace[0].find("first frame: extra 1000 1001, main 5"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[4].find("dealt: extra 1000 1001, main 5 4 3 2 1 0, snapshot gone"), std::string::npos)
        << run.m_Trace[4];
    // Index 0 first, then 2 and 4, RevealInterval apart.
    std::vector<double> times;
    for (int at = 1; at <= 3; ++at)
    {
        const std::string& line = run.m_Trace[size_t(at)];
        EXPECT_NE(line.find("flipped " + std::to_string((at - 1) * 2) + " at"), std::string::npos) << line;
        times.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
    }
    EXPECT_NEAR(times[1] - times[0], 0.2, 1.0 / 60.0 + 1e-4);
    EXPECT_NEAR(times[2] - times[1], 0.2, 1.0 / 60.0 + 1e-4);
}

// --- Extra cards ---------------------------------------------------------------------------------

void ExtraRow(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(1);
    arena.StepFrames(1);
    DealtBoard(arena, {0, 1, 2}, 2);
    RoomCardMap::List<RoomCard*>* extra = s_Map->get_ExtraCards();
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, true, 0.0f);
    // Kinds outside 0..5 make nothing.
    s_Map->AddExtraCard(-1, false, false, false, 0.0f);
    s_Map->AddExtraCard(6, false, false, false, 0.0f);
    arena.StepFrames(180);
    Trace("after 3 s waiting: %d", extra->GetCount());
    for (int card = 0; card < 3; ++card)
        s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    Trace("row filled: %s", Indices(extra).c_str());
    const float filled = Time::get_time();
    arena.Expect(StepUntil(arena, 60, [extra] { return extra->GetCount() == 4; }), "the waiting card comes");
    Trace("waited %.2f s: %s", double(Time::get_time() - filled), Indices(extra).c_str());
    RoomData* added = (*extra)[3]->Data;
    Trace("record: category %d kind %d flag %d level %d base %d", added->Category, added->Kind, added->KindFlag,
          added->FloorLevel, added->BaseFloorLevel);
    // Challenge cards take kinds by the order they are made.
    std::string kinds;
    for (int card = 0; card < 4; ++card)
    {
        s_Map->AddExtraCard(RoomCardMap::kChallengeCard, false, false, false, 0.0f);
        RoomData* challenge = (*extra)[extra->GetCount() - 1]->Data;
        kinds += " " + std::to_string(challenge->Kind) + (challenge->HasKindParam ? "p" : "");
    }
    Trace("challenge kinds:%s", kinds.c_str());
}

TEST_F(CoreArenaTest, CardMapExtraCardWaitsForAFullRowAndUnknownKindsMakeNothing)
{
    const ArenaRun run = Run(&ExtraRow);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    // The second challenge card draws its parameter from weight tables the
    // arena's content does not hold: that draw's error is the only entry.
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("no weights to pick from"), std::string::npos) << log[0];
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("after 3 s waiting: 0"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("row filled: 1000 1001 1002"), std::string::npos) << run.m_Trace[1];
    // The retry comes within its 0.5 s period.
    const std::string& waited = run.m_Trace[2];
    EXPECT_NE(waited.find(": 1000 1001 1002 1003"), std::string::npos) << waited;
    EXPECT_LE(std::stod(waited.substr(waited.find("waited ") + 7)), 0.52) << waited;
    EXPECT_NE(run.m_Trace[3].find("record: category 6 kind 6 flag 1 level 7 base 7"), std::string::npos)
        << run.m_Trace[3];
    EXPECT_NE(run.m_Trace[4].find("challenge kinds: 9 11p 12 9"), std::string::npos) << run.m_Trace[4];
}

// --- Path ----------------------------------------------------------------------------------------

struct PathCase
{
    int32_t index;
    std::vector<int32_t> blocked;
    std::vector<int32_t> faceUp;
    bool reachable;
    const char* why;
};

const PathCase kPathCases[] = {
    // The first card of row 3 tries only 1: index 0 above-left is no neighbour.
    {3, {1}, {0}, false, "first of a row, its one neighbour blocked"},
    {3, {}, {1}, true, "first of a row, its one neighbour face up"},
    // The last card of row 3 tries only 2: 3 lies in its own row.
    {5, {2}, {3}, false, "last of a row, its one neighbour blocked"},
    {5, {}, {2}, true, "last of a row, its one neighbour face up"},
    {4, {1}, {2}, true, "middle card, one of two neighbours open"},
    {4, {1, 2}, {0}, false, "middle card, both neighbours blocked"},
    {4, {}, {}, true, "hidden cards all the way up to index 0"},
};

void Paths(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(1);
    arena.StepFrames(1);
    DealtBoard(arena, Range(6), 3);
    for (const PathCase& c : kPathCases)
    {
        // Both orders of the upper neighbours come up over the seeds.
        for (int32_t seed = 1; seed <= 8; ++seed)
        {
            for (int32_t at = 0; at < 6; ++at)
            {
                RoomData* record = s_Map->FindCardByIndex(at)->Data;
                record->IsHiddenCard = std::find(c.faceUp.begin(), c.faceUp.end(), at) == c.faceUp.end();
                record->SpecialFlag = std::find(c.blocked.begin(), c.blocked.end(), at) != c.blocked.end();
                s_Map->FindCardByIndex(at)->set_IsOnPath(false);
            }
            NuvraEngine::Random::set_seed(seed);
            const bool reachable = s_Map->IsReachable(s_Map->FindCardByIndex(c.index));
            std::string marked;
            for (int32_t at = 0; at < 6; ++at)
                marked += s_Map->FindCardByIndex(at)->get_IsOnPath() ? std::to_string(at) : "";
            Trace("%s seed %d: %d marks %s", c.why, seed, reachable, marked.c_str());
        }
    }
}

TEST_F(CoreArenaTest, CardMapPathTriesOnlyTheUpperNeighboursThatLieInTheRowAbove)
{
    const ArenaRun run = Run(&Paths);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), std::size(kPathCases) * 8);
    for (size_t at = 0; at < run.m_Trace.size(); ++at)
    {
        const PathCase& c = kPathCases[at / 8];
        const std::string& line = run.m_Trace[at];
        EXPECT_NE(line.find(std::string(": ") + (c.reachable ? "1" : "0") + " marks"), std::string::npos) << line;
        // A reachable card is marked with every card of its path.
        const std::string marks = line.substr(line.rfind("marks ") + 6);
        if (c.reachable)
            EXPECT_NE(marks.find(std::to_string(c.index)), std::string::npos) << line;
        else
            EXPECT_EQ(marks, "") << line;
    }
}

// --- Reveals, scale, snapshot, unknown indices, bonus card -------------------------------------

void Reveals(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(1);
    arena.StepFrames(1);
    DealtBoard(arena, Range(6), 3);
    arena.StepFrames(30);
    // Cards 5 (face down), 3 (face down, extra content), 2 (face up, extra
    // content) and 1 (face down) are eligible; 4 and 0 face up without.
    const bool hidden[] = {false, true, false, true, false, true};
    const bool extra[] = {false, false, true, true, false, false};
    for (int32_t at = 0; at < 6; ++at)
    {
        s_Map->FindCardByIndex(at)->Data->IsHiddenCard = hidden[at];
        s_Map->FindCardByIndex(at)->Data->ExtraContent = extra[at];
    }
    fakes.m_Presentation.m_Calls.clear();
    const float start = Time::get_time();
    std::vector<bool> shown(6, false);
    for (int frame = 0; frame < 150; ++frame)
    {
        for (int32_t at = 0; at < 6; ++at)
            if (hidden[at] && !shown[size_t(at)] && !s_Map->FindCardByIndex(at)->Data->IsHiddenCard)
            {
                shown[size_t(at)] = true;
                Trace("flipped %d after %.3f", at, double(Time::get_time() - start));
            }
        if (frame == 0)
            s_Map->RevealEligible(0.5f);
        arena.StepFrames(1);
    }
    Trace("reveal sounds %d", int(std::count(fakes.m_Presentation.m_Calls.begin(), fakes.m_Presentation.m_Calls.end(),
                                             "sound RevealSound")));

    // The board scale by rows.
    std::string scales;
    for (const int32_t rows : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12})
    {
        s_Map->SetBoardScale(rows);
        const NuvraEngine::Vector3 scale = s_Map->BoardRoot->get_transform()->get_localScale();
        char text[48];
        std::snprintf(text, sizeof text, " %d:%g/%g/%g", rows, double(s_Map->BoardScale), double(scale.x),
                      double(scale.z));
        scales += text;
    }
    Trace("scales%s", scales.c_str());

    // The snapshot lists index 0 first and face up, though its card is face down.
    s_Map->FindCardByIndex(0)->Data->IsHiddenCard = true;
    s_Map->FindCardByIndex(3)->Data->IsHiddenCard = true;
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    s_Map->SaveToSnapshot(snapshot);
    std::string saved;
    for (int32_t at = 0; at < snapshot->rooms->GetCount(); ++at)
        saved += " " + std::to_string((*snapshot->rooms)[at]->Index) + ((*snapshot->rooms)[at]->IsHiddenCard ? "d" : "u");
    Trace("snapshot%s", saved.c_str());

    // Indices no card has: an error each and nothing refreshed; a known one refreshes.
    for (const int32_t index : {2, 1000, 7, 5000, -3, 1005, -1})
        s_Map->RefreshCardByIndex(index);
    Trace("refreshed");
}

TEST_F(CoreArenaTest, CardMapRevealsEligibleCardsAStepApartAndAnswersScaleSnapshotAndUnknownIndices)
{
    const ArenaRun run = Run(&Reveals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 7u) << ::testing::PrintToString(run.m_Trace);
    // Cards in list order (5 first), the k-th after k steps.
    const struct
    {
        int32_t index;
        double after;
    } flips[] = {{5, 0.0}, {3, 0.5}, {1, 1.5}};
    for (size_t at = 0; at < 3; ++at)
    {
        const std::string& line = run.m_Trace[at];
        EXPECT_NE(line.find("flipped " + std::to_string(flips[at].index) + " after"), std::string::npos) << line;
        EXPECT_NEAR(std::stod(line.substr(line.rfind(' ') + 1)), flips[at].after, 2.5 / 60.0) << line;
    }
    // Card 2, face up with extra content, is revealed too (the sound counts it).
    EXPECT_NE(run.m_Trace[3].find("reveal sounds 4"), std::string::npos) << run.m_Trace[3];
    EXPECT_NE(run.m_Trace[4].find("scales 1:18/18/1 2:9/9/1 3:4.5/4.5/1 4:3.9/3.9/1 5:3.3/3.3/1 6:2.925/2.925/1 "
                                  "7:2.55/2.55/1 8:2.25/2.25/1 9:2/2/1 12:1.5/1.5/1"),
              std::string::npos)
        << run.m_Trace[4];
    EXPECT_NE(run.m_Trace[5].find("snapshot 0u 1u 2u 3d 4u 5u 1000d"), std::string::npos) << run.m_Trace[5];
    // 7 was never dealt, 5000 and 1005 fit no card, -3 no slot, -1 has no bonus card yet.
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 5u) << ::testing::PrintToString(errors);
    const char* unknown[] = {"7", "5000", "-3", "1005", "-1"};
    for (size_t at = 0; at < errors.size(); ++at)
        EXPECT_NE(errors[at].find(std::string("index ") + unknown[at]), std::string::npos) << errors[at];
}

// --- The HUD around the deal -------------------------------------------------------------

int32_t s_Difficulty;

// A board dealt in game mode 0 at the difficulty; the HUD calls in order.
void DealWithHud(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(0);
    GameFlowController::get_Instance()->difficulty = s_Difficulty;
    arena.StepFrames(1);
    FlowCalls().clear();
    DealtBoard(arena, Range(3), 2);
    for (const std::string& call : FlowCalls())
        if (call.find("hud") != std::string::npos || call.find("drawer") != std::string::npos)
            Trace("%s", call.c_str());
}

TEST_F(CoreArenaTest, CardMapTellsTheHudDrawerAsItOpensAndTheHudOnceDealtShowingTheBadgeOnlyWhenHard)
{
    const struct
    {
        int32_t difficulty;
        std::vector<std::string> calls;
    } cases[] = {
        {1, {"hud drawer message OnMapOpening", "hud message OnMapDealt", "drawer shown"}},
        {2, {"hud drawer message OnMapOpening", "hud message OnMapDealt", "drawer shown", "badge drawer shown"}},
    };
    for (const auto& c : cases)
    {
        s_Difficulty = c.difficulty;
        const ArenaRun run = Run(&DealWithHud);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
        ASSERT_EQ(run.m_Trace.size(), c.calls.size()) << ::testing::PrintToString(run.m_Trace);
        for (size_t at = 0; at < c.calls.size(); ++at)
            EXPECT_TRUE(run.m_Trace[at].ends_with(" " + c.calls[at])) << "difficulty " << c.difficulty << ": "
                                                                      << run.m_Trace[at];
    }
}

void Bonus(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    UseGameMode(1);
    arena.StepFrames(1);
    DealtBoard(arena, Range(3), 2);
    // The bonus card's combat room draws its layout from the level's lists.
    LevelDatabase* data = LevelDatabase::get_Instance();
    for (LevelDatabase::NameList** names : {&data->ChunkNamesA, &data->ChunkNamesB, &data->ChunkNamesC})
    {
        *names = Nuvra::Vorpex::New<LevelDatabase::NameList>();
        (*names)->Add(Nuvra::Vorpex::NewString("1Bonus"));
    }
    for (LevelDatabase::RowList** rows : {&data->ChunkWeightsA, &data->ChunkWeightsB, &data->ChunkWeightsC})
    {
        *rows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
        auto* weights = Nuvra::Vorpex::NewArray<int32_t>(1);
        (*weights)[0] = 1;
        (*rows)->Add(weights);
    }
    s_Map->SpawnBonusCard();
    RoomCard* first = s_Map->get_BonusCard();
    // The level builder registered the first bonus card's room.
    Room* firstRoom = EntityRegistry::get_Instance()->FindRoom(-1);
    s_Map->SpawnBonusCard();
    arena.StepFrames(1);
    RoomCard* second = s_Map->get_BonusCard();
    Room* room = EntityRegistry::get_Instance()->FindRoom(-1);
    Trace("first %s, second %s index %d bonus %d under root %d, room %s", Alive(first) ? "kept" : "destroyed",
          second != first && Alive(second) ? "new" : "old", second->Data->Index, second->IsBonusCard,
          second->get_transform()->get_parent() == s_Map->BonusCardRoot->get_transform(),
          firstRoom != nullptr && !Alive(firstRoom) && room != nullptr && room->get_Data() == second->Data
              ? "gone, the new card's registered"
              : "not replaced");
}

TEST_F(CoreArenaTest, CardMapBonusCardReplacesTheOldOneAndItsRoomLeavesTheRegistry)
{
    const ArenaRun run = Run(&Bonus);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 1u);
    EXPECT_NE(run.m_Trace[0].find(
                  "first destroyed, second new index -1 bonus 1 under root 1, room gone, the new card's registered"),
              std::string::npos)
        << run.m_Trace[0];
}
} // namespace
} // namespace Game::Testing
