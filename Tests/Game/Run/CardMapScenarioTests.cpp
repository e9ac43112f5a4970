// What the player sees of a floor: a seeded floor of the game's own tables
// dealt as the game's room cards, revealed and zoomed into its exit card.
// The trace of card positions, flips and their times is the same on two
// runs and equals the golden file beside this test; rewrite it with
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='CardMapScenario*'

#include "Tests/Game/Run/CardMapFixture.h"
#include "Tests/Game/Run/FloorGeneratorFixture.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Time;
using NuvraEngine::Vector3;

class CardMapScenarioTest : public GameContentArenaTest<CardMapScenarioTest>
{
public:
    static constexpr const char* kBundleName = "card-map-main";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Run/CardMapScenarioGolden.txt";
// Seed and level shape the whole trace, so changing either calls for a rewritten golden file.
constexpr int32_t kSeed = 17;
constexpr int32_t kLevel = 2;

// Assigned anew in each run, before Watch first reads it.
RoomCardMap* s_Map;

std::string Place(NuvraEngine::Transform* transform)
{
    const Vector3 p = transform->get_position();
    char text[64];
    // Adding 0.0 turns a negative zero into a positive one, so a coordinate of exactly -0.0 prints
    // as "0.00" and the text does not depend on the sign of zero.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(p.x) + 0.0, double(p.y) + 0.0, double(p.z) + 0.0);
    return text;
}

// One frame: the cards dealt and flipped since the last one.
void Watch(std::vector<bool>& dealt, std::vector<bool>& shown)
{
    RoomCardMap::List<RoomCard*>* cards = s_Map->get_Cards();
    // The map may not have a card list yet in the first frames; the null test makes such a frame
    // report nothing.
    for (int32_t at = 0; cards != nullptr && at < cards->GetCount(); ++at)
    {
        RoomCard* card = (*cards)[at];
        // A negative index wraps to a huge value here, so the single bound check below skips it
        // along with the extra row's indices.
        const size_t index = size_t(card->Data->Index);
        if (index >= dealt.size())
            continue;
        if (!dealt[index])
        {
            dealt[index] = true;
            Trace("dealt %zu at %.3f", index, double(Time::get_time()));
        }
        // Each card is reported once per list, in the frame its change is first seen. A card
        // already face up when it appears gives its "dealt" line and then its "flipped" line in
        // the same frame.
        if (!shown[index] && !card->Data->IsHiddenCard)
        {
            shown[index] = true;
            Trace("flipped %zu at %.3f, resting at %s", index, double(Time::get_time()),
                  Place(card->get_transform()).c_str());
        }
    }
}

void DealRevealZoomSteps(GameArena& arena);

void DealRevealZoom(GameArena& arena)
{
    try
    {
        // A managed exception ends the steps but becomes a trace line with its class name, so it
        // shows in the traces the test compares. Other exceptions pass through.
        DealRevealZoomSteps(arena);
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("raised %s", RaisedClassName(raised).c_str());
    }
}

void DealRevealZoomSteps(GameArena& arena)
{
    // The game's own services answer: the generator reads the real ones.
    arena.StepFrames(1);
    // The completed count, the difficulty and the player's health are pinned before the floor is
    // made, so both runs enter generation with the same values.
    StatAnswers stats;
    stats.m_Values[FloorsCompletedKey(kLevel)] = 1;
    UseDifficulty(1);
    EntityRegistry::get_Instance()->GetPlayer()->RestoreFullHealth();
    RunGenerator* floor = MakeFloor(kLevel);
    NuvraEngine::Random::set_seed(kSeed);
    bool generated = false;
    // The seed is set once, ahead of the loop: a failed attempt leaves the random sequence further
    // on and the next one draws differently. Seeding inside the loop would repeat the same draws.
    for (int attempt = 0; attempt < 20 && !generated; ++attempt)
        generated = floor->Generate();
    arena.Expect(generated, "the seed gives a floor");
    Trace("floor: %s", DescribeFloor(floor).c_str());

    MakeCamera(Vector3(0.0f, 0.0f, -2000.0f));
    // MakeBoard puts these rooms into a generator of its own and makes that one current. The
    // record list is shared, but the row count stays with this floor, so Open below takes it from
    // here.
    s_Map = MakeBoard(floor->Rooms);
    s_Map->CardPrefab = NuvraEngine::Resources::Load<NuvraEngine::GameObject>(Nuvra::Vorpex::NewString("Prefabs/RoomCard"));
    arena.Expect(s_Map->CardPrefab != nullptr, "the game's card prefab loads");
    // The deal's and the board's draws follow this seed.
    NuvraEngine::Random::set_seed(kSeed);
    s_Map->Open(floor->RowCount);
    // Main indices of a floor stay far below the extra row's.
    std::vector<bool> dealt(size_t(RoomCard::kExtraRowStart), false);
    std::vector<bool> shown(dealt.size(), false);
    // The frame cap, 20 s at 60 frames a second, keeps a deal that never ends from hanging the
    // run. Watch comes before the step, so what the deal's last step brings is picked up by the
    // first Watch of the reveal loop.
    for (int frame = 0; frame < 1200 && s_Map->get_IsOpening(); ++frame)
    {
        Watch(dealt, shown);
        arena.StepFrames(1);
    }
    Trace("dealt: %s; extra %s", Indices(s_Map->get_Cards()).c_str(), Indices(s_Map->get_ExtraCards()).c_str());

    // The k-th eligible card turns after k steps of 0.1 s, so the 240 frames below, 4 s, leave
    // room for about 40 cards.
    s_Map->RevealEligible(0.1f);
    for (int frame = 0; frame < 240; ++frame)
    {
        Watch(dealt, shown);
        arena.StepFrames(1);
    }

    RoomCard* exit = s_Map->FindCurrentCard();
    arena.Expect(exit != nullptr, "the floor has an exit card");
    // The steps below dereference the card, so the run stops here once the missing exit is
    // recorded.
    if (exit == nullptr)
        return;
    Trace("zoom into %d from %s", exit->Data->Index, Place(exit->get_transform()).c_str());
    s_Map->ZoomIntoCard(exit);
    // Counting from 1 makes the traced frames 10, 20 and so on up to 90, nine lines, each taken
    // after that many steps of the zoom.
    for (int frame = 1; frame <= 90; ++frame)
    {
        arena.StepFrames(1);
        if (frame % 10 == 0)
            Trace("zoom frame %d: map %s card %s", frame, Place(s_Map->get_transform()).c_str(),
                  Place(exit->get_transform()).c_str());
    }
}

TEST_F(CardMapScenarioTest, ASeededFloorIsDealtRevealedAndZoomedIntoItsExitCardTheSameWayEveryRun)
{
    const ArenaRun first = Run(&DealRevealZoom);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    const ArenaRun second = Run(&DealRevealZoom);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(second));
    // Comparing the two runs with each other tells an unsteady trace from a changed one: if they
    // agree and the golden list differs, the behaviour itself has moved. Neither check stops the
    // test, so both results are reported.
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kGoldenPath,
                     "# A seeded floor dealt, revealed and zoomed into: \"<frame> dealt|flipped <index> at <time>\",\n"
                     "# the board after the deal, and the map and exit card every ten frames of the zoom.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see CardMapScenarioTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
