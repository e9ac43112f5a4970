// Room records in the running arena: the seeds they take from the engine's
// generator, their seeded sections (nesting, closing twice, reopening),
// the special-room set-up on the fake run data's weight tables with and
// without the first-run gate, and the latches and slots of a record.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Run/Rooms/RoomContents.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Random;

// The run data's table numbers the set-up reads its weights under.
constexpr int32_t kKindWeights = 3;
// The set-up draws from this table for kind 16, which needs variants 0 to 19, so the lists filled
// in below have 20 entries. The params table after it is drawn for kind 0.
constexpr int32_t kVariantWeights = 4;
constexpr int32_t kParamWeights = 5;

// Reading the values moves the shared generator on by `count` draws, so callers save or restore
// the seed around a call whenever the state matters. Comparing two of these strings compares whole
// sequences.
std::string Draws(int count)
{
    std::string values;
    for (int i = 0; i < count; ++i)
        values += " " + std::to_string(Random::Range(0, 1000));
    return values;
}

// Weights of `length` entries, all 0 but the given ones.
std::vector<int32_t> Weights(size_t length, std::vector<std::pair<size_t, int32_t>> weighted)
{
    // With length 20 and {{4, 1}} the result is nineteen zeros and a 1 at index 4, so a weighted
    // pick can only give 4. Each index must be below `length`, since the writes are not
    // bounds-checked.
    std::vector<int32_t> weights(length, 0);
    for (const auto& [index, weight] : weighted)
        weights[index] = weight;
    return weights;
}

// Puts logged errors into the trace, so the expected lists pin both an error's text and its place
// among the other lines. Messages of other types are dropped.
void TraceErrorLine(const char* message, const char*, Nuvra::LogType type, bool)
{
    if (type == Nuvra::kLogTypeError)
    {
        const std::string text = message != nullptr ? message : "";
        // Only the first line is kept. Without a line break find gives npos, and substr then takes
        // the whole text.
        Trace("error: %s", text.substr(0, text.find('\n')).c_str());
    }
}

void TakesSeeds(GameArena& arena)
{
    // What one draw does to the generator, measured on the generator alone.
    Random::set_seed(42);
    // The drawn value is thrown away; only the state the draw leaves behind is compared with the
    // record's seed.
    Random::Range(0, 1);
    // Read before Draws(3) below, which moves the generator further on.
    const int32_t afterOneDraw = Random::get_seed();
    const std::string followingDraws = Draws(3);

    // Back to the same start, so the constructor meets the state that the measured draw met.
    Random::set_seed(42);
    RoomData* first = RoomData::New(7);
    Trace("first seed is the generator after one draw %d, generator there too %d, index %d, category %d",
          first->Seed == afterOneDraw, Random::get_seed() == afterOneDraw, first->Index, first->Category);
    // Built without reseeding, so it takes the state one step after the first record's.
    RoomData* second = RoomData::New(8);
    Trace("second seed differs %d, shown %d, enabled %d", second->Seed != first->Seed, second->get_IsShown(),
          second->IsEnabled);

    // A constructed record takes exactly one step: the next draws follow on.
    Random::set_seed(42);
    // The record itself is not needed. If construction took no step, or two, the three draws that
    // follow would be shifted against followingDraws.
    RoomData::New(0);
    Trace("draws after a construction are the generator's %d", Draws(3) == followingDraws);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomRecordsTakeSuccessiveSeedsOfTheSharedGeneratorOneDrawEach)
{
    const ArenaRun run = Run(&TakesSeeds);
    // A failed run stops here and prints its log, because its trace could be incomplete and
    // comparing it would only hide the cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 first seed is the generator after one draw 1, generator there too 1, index 7, category 4",
        "0 second seed differs 1, shown 0, enabled 1",
        "0 draws after a construction are the generator's 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void NestsSections(GameArena& arena)
{
    Random::set_seed(100);
    RoomData* room = RoomData::New(1);
    // Both values are saved first, because the expected sequences below are worked out by
    // reseeding the generator.
    const int32_t roomSeed = room->Seed;
    const int32_t global = Random::get_seed();
    // What the generator gives after the section: it restarts from the value
    // it had when the section opened.
    Random::set_seed(global);
    const std::string globalAfter = Draws(2);
    // What the room's own sequence gives for its first three draws.
    Random::set_seed(roomSeed);
    const std::string roomDraws = Draws(3);
    // The state after three room draws is what the record must store in its Seed when the section
    // closes.
    const int32_t roomAdvanced = Random::get_seed();

    Random::set_seed(global);
    // Openings are not counted: after these two, the single close below ends the section. A helper
    // that opens and closes a section inside an open one would therefore end its caller's section
    // too.
    room->BeginSeededRandom();
    room->BeginSeededRandom();
    // Has to be read before the close, which clears the flag.
    const bool open = room->get_SeedSwapped();
    const std::string inside = Draws(3);
    room->EndSeededRandom();
    const bool closedGlobal = Random::get_seed() == global;
    Trace("open %d, room's draws %d, closed %d, generator back at the first saved value %d, room seed advanced %d",
          open, inside == roomDraws, !room->get_SeedSwapped(), closedGlobal, room->Seed == roomAdvanced);
    // A second close changes nothing.
    room->EndSeededRandom();
    // If the second close swapped again, the room's advanced seed would land on the generator and
    // the saved value in the record, and both "kept" values would be 0.
    Trace("second close: seed kept %d, generator kept %d, closed %d", room->Seed == roomAdvanced,
          Random::get_seed() == global, !room->get_SeedSwapped());
    // Drawn last, because these draws move the generator away from the value the checks above
    // compare.
    Trace("generator resumes %d", Draws(2) == globalAfter);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomSectionsIgnoreASecondOpeningAndASecondClose)
{
    const ArenaRun run = Run(&NestsSections);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 open 1, room's draws 1, closed 1, generator back at the first saved value 1, room seed advanced 1",
        "0 second close: seed kept 1, generator kept 1, closed 1",
        "0 generator resumes 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ReopensSections(GameArena& arena)
{
    // Seeding with 5 before each construction gives the room and its twin the same Seed, since a
    // record takes its seed from the generator's next state.
    Random::set_seed(5);
    RoomData* room = RoomData::New(3);
    Random::set_seed(5);
    RoomData* twin = RoomData::New(3);
    // The room's sequence over two sections, written out on the generator:
    // the second section starts from the value the first one left.
    Random::set_seed(room->Seed);
    const std::string expectedFirst = Draws(4);
    // Sends the state out through the seed number and back in, as closing and reopening a section
    // does. The second expectation thus goes through the same round trip instead of simply being
    // draws five to eight.
    Random::set_seed(Random::get_seed());
    const std::string expectedSecond = Draws(4);

    // An unrelated start value, so that the section's draws can match the expected ones only
    // through the room's own seed.
    Random::set_seed(900);
    room->BeginSeededRandom();
    const std::string first = Draws(4);
    room->EndSeededRandom();
    Draws(5); // the rest of the game draws in between
    // Continues from the Seed stored by the close, not from where the five draws in between left
    // the generator.
    room->BeginSeededRandom();
    const std::string second = Draws(4);
    room->EndSeededRandom();
    // The last value is expected to be 0: a reopened section goes on and does not start over from
    // the seed of construction.
    Trace("first %d, second continues %d, second repeats the first %d", first == expectedFirst,
          second == expectedSecond, second == first);

    // The same record built again from the same seed draws the same, whatever
    // was drawn around it.
    Random::set_seed(31337);
    // The twin has not been opened before, so its Seed is still the one it was built with.
    twin->BeginSeededRandom();
    const std::string again = Draws(4);
    twin->EndSeededRandom();
    Trace("a twin repeats the room %d", again == first);

    // SwapSeed exchanges without looking at the flag.
    const int32_t before = Random::get_seed();
    // Saved first, because the swap overwrites Seed with the generator's value.
    const int32_t twinSeed = twin->Seed;
    // The flag stays 0 after this, and a close on an unflagged record changes nothing, so
    // EndSeededRandom would not undo it. A second SwapSeed would.
    twin->SwapSeed();
    Trace("swap: generator %d, seed %d, flag %d", Random::get_seed() == twinSeed, twin->Seed == before,
          twin->get_SeedSwapped());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, AReopenedRoomSectionContinuesTheRoomsSequence)
{
    const ArenaRun run = Run(&ReopensSections);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 first 1, second continues 1, second repeats the first 0",
        "0 a twin repeats the room 1",
        "0 swap: generator 1, seed 1, flag 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One call of SetupSpecial together with the weights and console switch it runs under.
struct SpecialCase
{
    const char* m_Name;
    // The kind passed to the set-up; -1 leaves the choice to the weighted draw.
    int32_t m_Kind;
    // Where the kind weights sit (kind 16 and variants use their own rows).
    std::vector<std::pair<size_t, int32_t>> m_KindWeights;
    bool m_Override;
};

void SetsUpSpecialRooms(GameArena& arena)
{
    FakeServices fakes;
    // Registered before the cases run, so the error logged for the all-zero weights appears in the
    // trace just ahead of that case's own line.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceErrorLine);
    DevConsole* console = MakeCore({})->GetComponent<DevConsole>();
    // Variant 11 has no weight in the table below, where only 4 can be drawn, so an 11 in the
    // trace can come only from the override.
    console->VariantOverrideValue = 11;
    fakes.m_Run.m_PlannerWeights[kVariantWeights] = Weights(20, {{4, 1}});
    fakes.m_Run.m_PlannerWeights[kParamWeights] = {0, 0, 3};
    // Where a kind is asked for, the weight sits on 3 instead, so the trace shows whether the
    // request or the draw won. The two override cases with kind 16 differ in that alone: the drawn
    // one keeps variant 4, the asked-for one gets 11.
    const SpecialCase cases[] = {
        {"kind 6 asked for", 6, {{3, 1}}, false},
        {"kind 6 drawn", -1, {{6, 1}}, false},
        {"kind 0", 0, {{3, 1}}, false},
        {"kind 2", 2, {{3, 1}}, false},
        {"kind 5", 5, {{3, 1}}, false},
        {"kind 16 drawn", -1, {{16, 1}}, false},
        {"kind 16 drawn, override on", -1, {{16, 1}}, true},
        {"kind 16 asked for, override on", 16, {{3, 1}}, true},
        {"all kind weights 0", -1, {}, false},
    };
    for (const SpecialCase& c : cases)
    {
        // Seventeen entries cover kinds 0 to 16. Table and switch are both set anew for each case,
        // so nothing carries over from the one before.
        fakes.m_Run.m_PlannerWeights[kKindWeights] = Weights(17, c.m_KindWeights);
        console->OverrideVariant = c.m_Override;
        RoomData* room = RoomData::New(1);
        room->SetupSpecial(true, c.m_Kind);
        // The value in brackets tells a param that was set from one left at its default: kind 0
        // gives 2 (1), kind 2 gives 0 (0).
        Trace("%s: category %d, kind %d, flag %d, special %d, param %d (%d), variant %d", c.m_Name, room->Category,
              room->Kind, room->KindFlag, room->SpecialFlag, room->KindParam, room->HasKindParam, room->KindVariant);
    }

    // The kind is drawn whether or not the caller names one.
    fakes.m_Run.m_PlannerWeights[kKindWeights] = Weights(17, {{3, 1}, {5, 1}});
    // Both set-ups start from 77 and build one record, so the end states agree only if naming a
    // kind takes as many steps as drawing one. Skipping the draw for a named kind would shift
    // whatever is drawn later from the same seed.
    Random::set_seed(77);
    RoomData::New(1)->SetupSpecial(false, -1);
    const int32_t afterDrawn = Random::get_seed();
    Random::set_seed(77);
    RoomData::New(1)->SetupSpecial(false, 4);
    Trace("an asked-for kind draws as well %d", Random::get_seed() == afterDrawn);

    // Tables too short for the first run's exclusions fail before any change.
    for (const auto& [kinds, variants] : {std::pair<size_t, size_t>{8, 20}, {9, 19}})
    {
        // The exclusions reach kind 8 and variant 19. Eight kinds end at index 7, so the first
        // pair fails on the kinds; nine are just enough, and the second pair fails on the
        // variants, which end at 18.
        fakes.m_Run.m_PlannerWeights[kKindWeights] = Weights(kinds, {{3, 1}});
        fakes.m_Run.m_PlannerWeights[kVariantWeights] = Weights(variants, {{4, 1}});
        RoomData* room = RoomData::New(1);
        // The record is made outside the call so it can be inspected after the error: category 4
        // and special 0 are still the values of a new record.
        const std::string raised = Raised([&] { room->SetupSpecial(true, -1); });
        Trace("%zu kinds, %zu variants: %s, category %d, special %d", kinds, variants, raised.c_str(), room->Category,
              room->SpecialFlag);
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SpecialRoomsTakeTheirCategoryFlagsAndValuesByKind)
{
    const ArenaRun run = Run(&SetsUpSpecialRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Category 6 appears only where kind 6 is asked for; a drawn 6 gets category 3 like the other
    // kinds here.
    const std::vector<std::string> expected = {
        "0 kind 6 asked for: category 6, kind 6, flag 1, special 1, param 0 (0), variant 0",
        "0 kind 6 drawn: category 3, kind 6, flag 1, special 1, param 0 (0), variant 0",
        "0 kind 0: category 3, kind 0, flag 0, special 1, param 2 (1), variant 0",
        "0 kind 2: category 3, kind 2, flag 1, special 1, param 0 (0), variant 0",
        "0 kind 5: category 3, kind 5, flag 0, special 1, param 0 (0), variant 0",
        "0 kind 16 drawn: category 3, kind 16, flag 0, special 1, param 0 (0), variant 4",
        "0 kind 16 drawn, override on: category 3, kind 16, flag 0, special 1, param 0 (0), variant 4",
        "0 kind 16 asked for, override on: category 3, kind 16, flag 0, special 1, param 0 (0), variant 11",
        // An all-zero list is the weighted pick's logged error and kind 0.
        "0 error: ChanceUtil: the weights' sum is below 1",
        "0 all kind weights 0: category 3, kind 0, flag 0, special 1, param 2 (1), variant 0",
        "0 an asked-for kind draws as well 1",
        "0 8 kinds, 20 variants: System.ArgumentOutOfRangeException, category 4, special 0",
        "0 9 kinds, 19 variants: System.ArgumentOutOfRangeException, category 4, special 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// How often each kind 0..16 and each variant 0..19 comes out of 200 set-ups.
void CountDraws(FakeServices& fakes, const char* name)
{
    // Each table splits its weight evenly between a value the first run excludes (8, 19) and one
    // it allows (16, 2). Without the gate about 100 of the 200 rooms are kind 16 and about 50 get
    // each variant, so a missing value means exclusion, not bad luck.
    fakes.m_Run.m_PlannerWeights[kKindWeights] = Weights(17, {{8, 5}, {16, 5}});
    fakes.m_Run.m_PlannerWeights[kVariantWeights] = Weights(20, {{19, 5}, {2, 5}});
    int kindEight = 0, kindSixteen = 0, variantNineteen = 0, variantTwo = 0;
    for (int i = 0; i < 200; ++i)
    {
        RoomData* room = RoomData::New(i);
        room->SetupSpecial(false, -1);
        kindEight += room->Kind == 8;
        kindSixteen += room->Kind == 16;
        // The variant counts only for kind 16; a room of another kind has none drawn.
        variantNineteen += room->Kind == 16 && room->KindVariant == 19;
        variantTwo += room->Kind == 16 && room->KindVariant == 2;
    }
    // Words instead of counts keep the expected lines independent of how the seed happens to split
    // the draws.
    Trace("%s: kind 8 %s, kind 16 %s, variant 19 %s, variant 2 %s", name, kindEight > 0 ? "drawn" : "never",
          kindSixteen > 0 ? "drawn" : "never", variantNineteen > 0 ? "drawn" : "never",
          variantTwo > 0 ? "drawn" : "never");
}

void ExcludesOnTheFirstRun(GameArena& arena)
{
    FakeServices fakes;
    Random::set_seed(2024);
    // No flow controller: no first run to protect.
    CountDraws(fakes, "no flow controller");
    // The count without a controller has to come first, because nothing in this function takes the
    // controller away again.
    GameFlowController* flow = MakeCore({.m_FlowController = true})->GetComponent<GameFlowController>();
    // The number that opens each later trace line goes from 0 to 1 with this step, as the expected
    // list shows.
    arena.StepFrames(1);
    // Outside game mode 0 the gate holds.
    flow->set_GameMode(1);
    // Traced right before the second count, so that its "never" results are tied to a gate known
    // to hold.
    Trace("gate holds %d", flow->CheckFirstRunGate());
    CountDraws(fakes, "first run");
}

TEST_F(CoreArenaTest, TheFirstRunNeverDrawsSpecialKindEightOrVariantNineteen)
{
    const ArenaRun run = Run(&ExcludesOnTheFirstRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no flow controller: kind 8 drawn, kind 16 drawn, variant 19 drawn, variant 2 drawn",
        "1 gate holds 1",
        "1 first run: kind 8 never, kind 16 drawn, variant 19 never, variant 2 drawn",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PicksParams(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceErrorLine);
    Random::set_seed(3);
    // An even draw gives the excluded 0 about half the time. Twelve picks of 1 in a row would come
    // up by chance once in 4096 runs if the pick did not draw again.
    fakes.m_Run.m_PlannerWeights[kParamWeights] = {1, 1};
    std::string picks;
    for (int i = 0; i < 12; ++i)
        picks += std::to_string(RoomData::PickSpecialParam(0));
    Trace("excluding 0 of two: %s", picks.c_str());
    // All the weight on the excluded value: drawing again could never end.
    fakes.m_Run.m_PlannerWeights[kParamWeights] = {0, 4, 0};
    // The pick logs an error and returns the excluded 1 itself, so a caller cannot count on the
    // result differing from what it excluded.
    Trace("only the excluded value weighs: %d", RoomData::PickSpecialParam(1));
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, TheSpecialParamPickDrawsAgainUntilItDiffersAndEndsWhenNothingElseWeighs)
{
    const ArenaRun run = Run(&PicksParams);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 excluding 0 of two: 111111111111",
        "0 error: Special room: no value other than 1 has a weight",
        "0 only the excluded value weighs: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void LatchesAndSlots(GameArena& arena)
{
    struct LatchCase
    {
        const char* m_Name;
        bool m_From, m_To;
    };
    for (const LatchCase& c : {LatchCase{"clears a set value", true, false}, LatchCase{"clears nothing", false, false},
                               LatchCase{"sets", false, true}})
    {
        // A new record for each case, since a latch set by one case would still be set in the
        // next.
        RoomData* room = RoomData::New(0);
        room->SetMarked(c.m_From);
        room->SetPending(c.m_From);
        // This second write decides the latch: true then false sets it, while false then false and
        // false then true leave it at 0.
        room->SetMarked(c.m_To);
        room->SetPending(c.m_To);
        // A latch stays once set.
        room->SetMarked(true);
        room->SetPending(true);
        Trace("%s: was marked %d, was pending %d", c.m_Name, room->WasMarked, room->WasPending);
    }

    // Copying an unmarked record over a marked one goes through the latch.
    RoomData* marked = RoomData::New(1);
    // Leaves the record marked and with source value 9, the two things the copy below is checked
    // against.
    marked->MakeDefaultCombat(9);
    RoomData* plain = RoomData::New(2);
    plain->Tier = 2;
    plain->Seed = 1234;
    // Index and tier come from the source, while the target keeps its own seed and source value,
    // so a copied-over room still draws its own sequence.
    marked->CopyFrom(plain);
    Trace("copied: marked %d, was marked %d, index %d, tier %d, seed kept %d, source value kept %d", marked->IsMarked,
          marked->WasMarked, marked->Index, marked->Tier, marked->Seed != 1234, marked->SourceValue);

    RoomData* slots = RoomData::New(3);
    // A slot is added only when the cursor has reached the end of the list: the first call gives 0
    // and one slot, the second 1 and two slots.
    const int32_t firstSlot = slots->NextSlot();
    Trace("fresh: slot %d, slots %d", firstSlot, slots->SpawnSlots->GetCount());
    const int32_t secondSlot = slots->NextSlot();
    Trace("again: slot %d, slots %d", secondSlot, slots->SpawnSlots->GetCount());
    // A cursor moved back hands out the existing slots again.
    slots->SlotCursor = 0;
    // The cursor picks the slot, not the list's length, so slot 0 comes back and the count stays
    // at 2.
    const int32_t reused = slots->NextSlot();
    Trace("rewound: slot %d, slots %d", reused, slots->SpawnSlots->GetCount());

    // Not part of the contents: ClearContents leaves it set, while the content flags and both
    // record lists are emptied.
    slots->KindFlag = true;
    slots->ContentFlag2 = slots->ContentFlag14 = true;
    // One entry in each list, because a new list's count of 0 would look the same whether or not
    // it had been cleared.
    slots->DropRecords->Add(RoomDropRecord::New(5, 3));
    slots->ItemRecords->Add(RoomItemRecord::New(1, true));
    slots->ClearContents();
    Trace("cleared: flags %d %d, drops %d, items %d, kind flag %d", slots->ContentFlag2, slots->ContentFlag14,
          slots->DropRecords->GetCount(), slots->ItemRecords->GetCount(), slots->KindFlag);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomRecordLatchesSlotsAndContents)
{
    const ArenaRun run = Run(&LatchesAndSlots);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 clears a set value: was marked 1, was pending 1",
        "0 clears nothing: was marked 0, was pending 0",
        "0 sets: was marked 0, was pending 0",
        "0 copied: marked 0, was marked 1, index 2, tier 2, seed kept 1, source value kept 9",
        "0 fresh: slot 0, slots 1",
        "0 again: slot 1, slots 2",
        "0 rewound: slot 0, slots 2",
        "0 cleared: flags 0 0, drops 0, items 0, kind flag 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
