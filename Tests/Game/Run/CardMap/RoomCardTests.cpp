// The room card's presentation in the running arena: its place on the
// board with and without the random jitter, its depth and lift by row,
// the content icons of face-down and face-up cards, the flip and its
// repetition, and the face and back pictures chosen from the record.

#include "Tests/Game/Run/CardMap/RoomCardFixture.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/CardMap/RoomCardFlipper.h"
#include "Game/Run/CardMap/RoomCardIcons.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Sets the mode on the flow controller's instance, so MakeCore must have created that controller
// first. The value stays until the next call. The scenarios here set it before a card's Setup,
// because the set-up already picks tilt and pictures by mode.
void UseGameMode(int32_t mode)
{
    GameFlowController::get_Instance()->gameMode = mode;
}

// Joins recorded calls with ", " for a trace line. An empty list gives an empty text, which the
// expected traces show as "[]" when a flip did nothing.
std::string Calls(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : ", ") + call;
    return text;
}

// One card to place: the mode to run in and the changes made to a fresh record before the card is
// set up with it.
struct PlaceCase
{
    int32_t m_Mode;
    int32_t m_Index;
    bool m_Hidden;
    // 0 is what the trace calls "visited"; 1 is the level RoomRecord gives anyway.
    int32_t m_FloorLevel;
    bool m_Marked;
};

void Places(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    // The number that opens each trace line counts the frames stepped so far. The loop below steps
    // none, so its lines all begin with 1; a step added anywhere in the scenario shifts the
    // expected texts.
    arena.StepFrames(1);
    const PlaceCase cases[] = {
        // Game mode 0 without jitter or tilt: the slots themselves.
        {0, 0, false, 1, false},
        {0, 1, false, 1, false},
        {0, 2, false, 1, false},
        // Other modes: no jitter, the tilt fixed by the index.
        {1, 0, false, 1, false},
        {1, 1, false, 1, false},
        {1, 2, false, 1, false},
        {1, 7, false, 1, false},
        {2, 10, false, 1, false},
        {1, 13, false, 1, false},
        {1, 13, false, 1, true},
        // Depth: face-down and visited cards sit further back by row.
        {1, 0, true, 1, false},
        {1, 4, true, 1, false},
        {1, 4, false, 0, false},
    };
    for (const PlaceCase& place : cases)
    {
        UseGameMode(place.m_Mode);
        RoomCard* card = MakeCard();
        // With both bounds at zero, mode 0 has nothing random left and its places can be compared
        // as exact text. Modes 1 and 2 still tilt, which shows that their tilt by index does not
        // come from MaxTilt.
        card->MaxJitter = 0.0f;
        card->MaxTilt = 0;
        RoomData* data = RoomRecord(place.m_Index);
        // The record is complete before Setup sees it, since placing happens there and Placement
        // is read straight afterwards, with no frame in between.
        data->IsHiddenCard = place.m_Hidden;
        data->FloorLevel = place.m_FloorLevel;
        data->SetMarked(place.m_Marked);
        card->Setup(data);
        Trace("mode %d index %d%s%s%s: row %d, %s", place.m_Mode, place.m_Index, place.m_Hidden ? " hidden" : "",
              place.m_FloorLevel == 0 ? " visited" : "", place.m_Marked ? " marked" : "", card->get_Row(),
              Placement(card).c_str());
        NuvraEngine::Object::Destroy(card->get_gameObject());
    }
}

TEST_F(CoreArenaTest, RoomCardSitsInItsBoardSlotWithTheModesTiltAndItsRowsDepth)
{
    // The exit code is asserted first, so a run that broke off reports its log instead of a
    // confusing difference between traces.
    const ArenaRun run = Run(&Places);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Row r holds r cards, 130 apart and centred on x 0, at y -104 r. Index 13 is the fourth card
    // of row 5 (10 to 14): x is -260 + 3 x 130 = 130 and y is -520. Face-up depth is -26 - 2.5 r,
    // here -38.5, so lower rows come forward. Hidden cards go the other way, from -30 in row 1 to
    // -25 in row 3, and the visited card in row 3 lies another 1.5 behind, at -23.5.
    const std::vector<std::string> expected = {
        "1 mode 0 index 0: row 1, 0 -104 -28.5 tilt 0.00",
        "1 mode 0 index 1: row 2, -65 -208 -31 tilt 0.00",
        "1 mode 0 index 2: row 2, 65 -208 -31 tilt 0.00",
        "1 mode 1 index 0: row 1, 0 -104 -28.5 tilt 0.00",
        "1 mode 1 index 1: row 2, -65 -208 -31 tilt -1.10",
        "1 mode 1 index 2: row 2, 65 -208 -31 tilt 2.20",
        "1 mode 1 index 7: row 4, -65 -416 -36 tilt -1.70",
        "1 mode 2 index 10: row 5, -260 -520 -38.5 tilt -3.00",
        "1 mode 1 index 13: row 5, 130 -520 -38.5 tilt -2.30",
        "1 mode 1 index 13 marked: row 5, 130 -520 -38.5 tilt 0.00",
        "1 mode 1 index 0 hidden: row 1, 0 -104 -30 tilt 0.00",
        "1 mode 1 index 4 hidden: row 3, 0 -312 -25 tilt -3.60",
        "1 mode 1 index 4 visited: row 3, 0 -312 -23.5 tilt -3.60",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // A line in the scenario's log fails the test even when the trace matches.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Game mode 0 with jitter 10 and tilt 5: every card stays within the
// jitter of its slot (half of it upwards), tilts by a whole degree below
// the bound, and one seed lays the same board twice.
void Jitters(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    arena.StepFrames(1);
    // MaxJitter and MaxTilt keep the values MakeCard gives them; the bounds checked below are
    // written for those values and must change with them.
    UseGameMode(0);
    std::vector<std::string> boards[2];
    int32_t offSlot = 0;
    int32_t untilted = 0;
    for (std::vector<std::string>& board : boards)
    {
        // Reseeding at the start of each pass makes both boards draw the same sequence. Without it
        // the second board would carry on where the first stopped and the comparison at the end
        // would fail.
        NuvraEngine::Random::set_seed(1234);
        // Indices 0 to 20 fill rows 1 to 6 completely (1+2+3+4+5+6 = 21), so the two passes lay
        // the 42 cards named in the trace.
        for (int32_t index = 0; index < 21; ++index)
        {
            RoomCard* card = MakeCard();
            card->Setup(RoomRecord(index));
            const Vector3 place = card->get_transform()->get_localPosition();
            // The slot without jitter, worked out from the index alone, is what the card's real
            // position is measured against.
            const Vector3 slot = RoomCard::SlotPosition(index);
            float tilt = card->get_transform()->get_localEulerAngles().z;
            // Euler angles read back from 0 to 360, so a tilt of -3 arrives as 357. Taking 360 off
            // anything above 180 gives the signed angle that the bounds below expect.
            tilt = tilt > 180.0f ? tilt - 360.0f : tilt;
            const float whole = std::round(tilt);
            arena.Expect(std::fabs(place.x - slot.x) <= 10.0f && std::fabs(place.y - slot.y) <= 5.0f,
                         "jitter within its bounds");
            // The range is lopsided, -5 to 4, because a whole-number draw leaves out its upper
            // end. The small tolerance takes up the rounding of an angle that has been through a
            // rotation.
            arena.Expect(std::fabs(tilt - whole) < 1e-3f && whole >= -5.0f && whole <= 4.0f, "tilt a whole degree");
            // Compares x alone, so a card moved just up or down would count as still on its slot.
            offSlot += place.x != slot.x ? 1 : 0;
            untilted += whole == 0.0f ? 1 : 0;
            board.push_back(Placement(card));
            NuvraEngine::Object::Destroy(card->get_gameObject());
        }
    }
    // The boards are compared as Placement texts, so two places count as equal when they print
    // alike.
    arena.Expect(boards[0] == boards[1], "one seed, one board");
    Trace("off the slot %d of 42, untilted %d", offSlot, untilted);
}

TEST_F(CoreArenaTest, RoomCardJitterAndTiltInGameModeZeroStayInBoundsAndFollowTheSeed)
{
    const ArenaRun run = Run(&Jitters);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 1u);
    // Every card moves off its slot; at least one in five stays untilted.
    EXPECT_EQ(run.m_Trace[0].rfind("1 off the slot 42 of 42, untilted ", 0), 0u) << run.m_Trace[0];
    // Reads the number after the last space of the trace. The division is between integers, 42 / 5
    // = 8, so 8 untilted cards pass and 7 fail. The exact count is left open because it depends on
    // the random sequence.
    EXPECT_GE(std::stoi(run.m_Trace[0].substr(run.m_Trace[0].rfind(' ') + 1)), 42 / 5);
}

// The highlight lifts by max(2.5 (2 row - 1) + 3, 17) within 0.1 s and
// goes back to the resting depth when it ends.
void Lifts(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    arena.StepFrames(1);
    UseGameMode(1);
    // The first indices of rows 1, 3, 5 and 7. By the formula, row 3 gives 2.5 x 5 + 3 = 15.5 and
    // is raised to 17, while row 5 gives 2.5 x 9 + 3 = 25.5, so the cases lie on both sides of the
    // minimum.
    for (const int32_t index : {0, 3, 10, 21})
    {
        RoomCard* card = MakeCard();
        card->Setup(RoomRecord(index));
        // The card's first frame (its Start) comes before any highlight.
        arena.StepFrames(1);
        const float resting = card->get_transform()->get_localPosition().z;
        card->SetHighlighted(true);
        // Three frames must end inside the 0.1 s rise and the five after them must take it past
        // the end. A different frame length in the arena could break either half.
        arena.StepFrames(3);
        const float midway = card->get_transform()->get_localPosition().z;
        arena.StepFrames(5);
        const float lifted = card->get_transform()->get_localPosition().z;
        const bool shown = card->HighlightObject->get_activeSelf();
        // No frame is stepped between this call and the reading in the trace, so the expected
        // "down again at 0" demands that the card drops back at once, without an animation.
        card->SetHighlighted(false);
        // Lifting lowers z, so the lift is resting minus lifted and comes out positive. The
        // comparisons for "between" are strict: a card that jumped straight to its full height, or
        // had not started yet, fails.
        Trace("row %d: lift %g (%s midway), highlight %d; down again at %g", card->get_Row(),
              static_cast<double>(resting - lifted), midway < resting && midway > lifted ? "between" : "not between",
              shown, static_cast<double>(card->get_transform()->get_localPosition().z - resting));
        NuvraEngine::Object::Destroy(card->get_gameObject());
    }
}

TEST_F(CoreArenaTest, RoomCardLiftIsSeventeenAtLeastAndGrowsWithTheRow)
{
    const ArenaRun run = Run(&Lifts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "10 row 1: lift 17 (between midway), highlight 1; down again at 0",
        "19 row 3: lift 17 (between midway), highlight 1; down again at 0",
        "28 row 5: lift 25.5 (between midway), highlight 1; down again at 0",
        "37 row 7: lift 35.5 (between midway), highlight 1; down again at 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A cleared room's record with every content flag: the icons pack into the
// positions in their fixed order while the card is face-up, none while it
// is face-down.
void SetAllContents(RoomData* data)
{
    // Without this the icons stay away whatever the other flags say; the "not cleared" case takes
    // back just this one to show it.
    data->IsCleared = true;
    data->KindFlag = true;
    // Goes through the addresses of the flags so that one loop can set them. A new content flag
    // has to be added here by hand, or "everything" no longer means everything.
    for (bool* flag : {&data->ContentFlag1, &data->ContentFlag2, &data->ContentFlag3, &data->ContentFlag4,
                       &data->ContentFlag5, &data->ContentFlag6, &data->ContentFlag7, &data->ContentFlag8,
                       &data->ContentFlag9, &data->ContentFlag10, &data->ContentFlag11, &data->ContentFlag12,
                       &data->ContentFlag13, &data->ContentFlag14, &data->HasKindParam})
        *flag = true;
    data->SetMarked(true);
}

// Lists the children of the icon parent in child order as "number@x,y xscale", for example "7@0,0
// x0.5". It reads the objects really placed, so beside get_IconCount in the trace the two check
// each other.
std::string IconLayout(RoomCard* card)
{
    std::string text;
    NuvraEngine::Transform* parent = card->Icons->IconParent->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        NuvraEngine::Transform* icon = parent->GetChild(i);
        const Vector3 place = icon->get_localPosition();
        // "Icon 7(Clone)" shows as 7.
        const std::string name = Utf8(icon->get_gameObject()->get_name());
        // Skips the five characters of "Icon " and stops before the bracket: in "Icon 12(Clone)"
        // the bracket is at 7, so two characters, "12", are taken. The prefab names must keep this
        // form; a name shorter than five characters would make substr throw.
        const std::string number = name.substr(5, name.find('(') - 5);
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s%s@%g,%g x%g", i == 0 ? "" : " ", number.c_str(),
                      static_cast<double>(place.x), static_cast<double>(place.y),
                      static_cast<double>(icon->get_localScale().x));
        text += entry;
    }
    return text;
}

void ShowsIcons(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    arena.StepFrames(1);
    struct IconCase
    {
        const char* m_Name;
        // Edits a fresh record before Setup, so no case inherits flags from the one before it.
        std::function<void(RoomData*)> m_Record;
    };
    const IconCase cases[] = {
        {"face-down, everything", [](RoomData* data) { SetAllContents(data); data->IsHiddenCard = true; }},
        {"face-up, everything", [](RoomData* data) { SetAllContents(data); }},
        {"face-up, not cleared", [](RoomData* data) { SetAllContents(data); data->IsCleared = false; }},
        {"face-up, three", [](RoomData* data) {
             data->IsCleared = true;
             data->ContentFlag3 = true;
             data->ContentFlag11 = true;
             data->SetMarked(true);
         }},
    };
    for (const IconCase& icons : cases)
    {
        // Both modes run because the condition for icons 1 to 3 differs between them. In this
        // arena both conditions hold, so the two lines of each case must agree.
        for (const int32_t mode : {0, 1})
        {
            UseGameMode(mode);
            RoomCard* card = MakeCard();
            RoomData* data = RoomRecord(4);
            icons.m_Record(data);
            card->Setup(data);
            Trace("mode %d %s: %d [%s]", mode, icons.m_Name, card->get_IconCount(), IconLayout(card).c_str());
            NuvraEngine::Object::Destroy(card->get_gameObject());
        }
    }
}

TEST_F(CoreArenaTest, RoomCardFaceDownShowsNoIconsAndFaceUpPacksThemInTableOrder)
{
    const ArenaRun run = Run(&ShowsIcons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Icons 1-3 need the kind flag and, in mode 0, no CardStateD; in other
    // modes fewer than one key (the arena holds none). Icon 4 never shows;
    // icon 12 takes its own place and scale, and still uses up a position.
    const std::string everything = "1@0,0 x0.5 2@1,0 x0.5 3@2,0 x0.5 5@3,0 x0.5 6@4,0 x0.5 7@5,0 x0.5 8@6,0 x0.5 "
                                   "9@7,0 x0.5 10@8,0 x0.5 11@9,0 x0.5 12@0,40 x2 13@11,0 x0.5 14@12,0 x0.5 "
                                   "15@13,0 x0.5 16@14,0 x0.5 17@15,0 x0.5 18@16,0 x0.5 19@17,0 x0.5 20@18,0 x0.5";
    // Positions are numbered by icons shown, not by icon number. Icon 11 takes position 9, icon 12
    // uses up position 10 but stands at its own 0,40, and icon 13 goes on at 11. In the three-icon
    // case that leaves icon 20 at 2 rather than 1.
    const std::vector<std::string> expected = {
        "1 mode 0 face-down, everything: 0 []",
        "1 mode 1 face-down, everything: 0 []",
        "1 mode 0 face-up, everything: 19 [" + everything + "]",
        "1 mode 1 face-up, everything: 19 [" + everything + "]",
        "1 mode 0 face-up, not cleared: 0 []",
        "1 mode 1 face-up, not cleared: 0 []",
        "1 mode 0 face-up, three: 3 [7@0,0 x0.5 12@0,40 x2 20@2,0 x0.5]",
        "1 mode 1 face-up, three: 3 [7@0,0 x0.5 12@0,40 x2 20@2,0 x0.5]",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Flip(false) turns a face-down card once; on a face-up card it does
// nothing; Flip(true) runs the whole flip again. The flip animation's
// event ends each flip, and the finished flip takes one off the map's
// reveal count.
void Flips(GameArena& arena)
{
    FakeServices fakes;
    // Names the two animator parameters whose changes are written down. The step below clears this
    // record before each flip, so a trace line holds the calls of its own flip alone.
    RecordedAnimator recorded({CardFlipper::kFlipParameter, CardFlipper::kFaceUpParameter});
    MakeCore({.m_FlowController = true});
    RoomCardMap* map = MakeCardFloor();
    arena.StepFrames(1);
    UseGameMode(1);
    // Starts high enough that each finished flip can be seen taking one off: 3 to 2 for the first,
    // 2 to 1 for the forced one.
    map->RevealCount = 3;
    RoomCard* card = MakeCard();
    RoomData* data = RoomRecord(1);
    data->IsHiddenCard = true;
    card->Setup(data);
    // Runs one flip and traces it. The count is read after two frames and again one frame after
    // the optional event, which separates a flip that waits for the event from one that does not.
    // Each step takes three frames, hence the line numbers 4, 7 and 10.
    const auto step = [&](const char* what, bool force, bool animationEvent) {
        recorded.Clear();
        fakes.m_Presentation.m_Calls.clear();
        card->Flip(force);
        arena.StepFrames(2);
        const int32_t countBefore = map->RevealCount;
        if (animationEvent)
            card->Flipper->OnFlipEvent();
        arena.StepFrames(1);
        Trace("%s: hidden %d, z %g, faces %s; animator [%s], audio [%s]; reveals %d then %d", what,
              data->IsHiddenCard, static_cast<double>(card->get_transform()->get_localPosition().z),
              FaceNames(card).c_str(), Calls(recorded.Calls()).c_str(), Calls(fakes.m_Presentation.m_Calls).c_str(),
              countBefore, map->RevealCount);
    };
    // Taken before any flip: the face pictures are already chosen at set-up while the card still
    // lies face-down, and flipping leaves them as they are.
    Trace("dealt: faces %s, back %s", FaceNames(card).c_str(), BackNames(card).c_str());
    step("flip", false, true);
    step("flip again", false, false);
    step("forced", true, false);
}

TEST_F(CoreArenaTest, RoomCardFlipsOnceUnlessForcedAndForcingRepeatsTheWholeFlip)
{
    const ArenaRun run = Run(&Flips);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The event brings "set Flip 0, set FaceUp 1", so the forced flip, which gets no event,
    // records "set Flip 1" alone. It still takes its one off the count within the first two
    // frames, so its line reads "1 then 1". The z of -31 is the face-up depth of row 2, where
    // index 1 lies.
    const std::vector<std::string> expected = {
        "1 dealt: faces CardFloor1 CardCombat0 CardTier0 blank blank, back CardBack1 blank",
        // The flip waits for the animation's event before it counts.
        "4 flip: hidden 0, z -31, faces CardFloor1 CardCombat0 CardTier0 blank blank; animator [set Flip 1, set "
        "Flip 0, set FaceUp 1], audio [sound CardFlipSound]; reveals 3 then 2",
        "7 flip again: hidden 0, z -31, faces CardFloor1 CardCombat0 CardTier0 blank blank; animator [], audio []; "
        "reveals 2 then 2",
        "10 forced: hidden 0, z -31, faces CardFloor1 CardCombat0 CardTier0 blank blank; animator [set Flip 1], "
        "audio [sound CardFlipSound]; reveals 1 then 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// One picture choice: the label for the trace, the mode, and the change that turns the plain
// combat record into the case.
struct PictureCase
{
    const char* m_Name;
    int32_t m_Mode;
    std::function<void(RoomData*)> m_Record;
};

void Pictures(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    arena.StepFrames(1);
    // Differs from the record's floor level of 1, so CardMarked4 and CardMarker4 can only have
    // taken their number from the level shown.
    GameFlowController::set_DisplayLevel(4);
    // Several cases sit at the edge of a rule. Variant 5 shows the picture of variant 3, tier 4
    // has no tier picture, and shop 9 falls back to CardShopOther. Pending and marked are set and
    // taken back because their face pictures outlast the flag. Level 3 sets both level fields,
    // since with FloorLevel alone at 0, as in "visited", the face changes and the back stays
    // CardBack1. SpecialFlag gives a lock on category 3, but none on added kind 11 or a disabled
    // room.
    const PictureCase cases[] = {
        {"combat", 0, [](RoomData*) {}},
        {"combat tier 2 variant 3 level 3", 0,
         [](RoomData* d) { d->Tier = 2; d->Variant = 3; d->FloorLevel = 3; d->BaseFloorLevel = 3; }},
        {"combat tier 1 variant 5", 0, [](RoomData* d) { d->Tier = 1; d->Variant = 5; }},
        {"combat tier 1 variant 2", 0, [](RoomData* d) { d->Tier = 1; d->Variant = 2; }},
        {"combat variant 1 tier 4", 0, [](RoomData* d) { d->Variant = 1; d->Tier = 4; }},
        {"pending combat", 0, [](RoomData* d) { d->SetPending(true); d->SetPending(false); }},
        {"marked", 0, [](RoomData* d) { d->SetMarked(true); }},
        {"was marked, source 7", 0, [](RoomData* d) { d->SetMarked(true); d->SetMarked(false); d->SourceValue = 7; }},
        {"marked, mode 2", 2, [](RoomData* d) { d->SetMarked(true); }},
        {"tutorial, mode 2", 2, [](RoomData* d) { d->PrefabPath = Nuvra::Vorpex::NewString(RoomCard::kTutorialPathB); }},
        {"tutorial path, mode 0", 0,
         [](RoomData* d) { d->PrefabPath = Nuvra::Vorpex::NewString(RoomCard::kTutorialPathB); }},
        {"shop 3", 0, [](RoomData* d) { d->Category = 1; d->KindParam = 3; }},
        {"shop 9, tier 2", 0, [](RoomData* d) { d->Category = 1; d->KindParam = 9; d->Tier = 2; }},
        {"special with lock", 0, [](RoomData* d) { d->Category = 3; d->SpecialFlag = true; }},
        {"category 8", 1, [](RoomData* d) { d->Category = 8; }},
        {"added kind 11 with flag", 0, [](RoomData* d) { d->Category = 5; d->Kind = 11; d->SpecialFlag = true; }},
        {"added kind 12", 0, [](RoomData* d) { d->Category = 5; d->Kind = 12; }},
        {"added kind 9", 0, [](RoomData* d) { d->Category = 5; d->Kind = 9; }},
        {"category 9", 0, [](RoomData* d) { d->Category = 9; }},
        {"disabled", 0, [](RoomData* d) { d->IsEnabled = false; d->SpecialFlag = true; }},
        {"visited", 0, [](RoomData* d) { d->FloorLevel = 0; }},
        {"tracked", 0, [](RoomData* d) { d->CardFlag = true; }},
        {"level 9 without pictures", 0, [](RoomData* d) { d->FloorLevel = 9; d->BaseFloorLevel = 9; }},
    };
    for (const PictureCase& picture : cases)
    {
        UseGameMode(picture.m_Mode);
        RoomCard* card = MakeCard();
        RoomData* data = RoomRecord(3);
        picture.m_Record(data);
        card->Setup(data);
        Trace("%s: %s / %s", picture.m_Name, FaceNames(card).c_str(), BackNames(card).c_str());
        NuvraEngine::Object::Destroy(card->get_gameObject());
    }
    // The map's current-room mark and the flow's marker switch show the
    // back's marker too.
    UseGameMode(0);
    // Set up before the flow's switch goes on, so its marker can come from nothing but its own
    // IsCurrentRevealed.
    RoomCard* current = MakeCard();
    current->IsCurrentRevealed = true;
    current->Setup(RoomRecord(3));
    GameFlowController::set_RoomLabelFlag(true);
    RoomCard* switched = MakeCard();
    switched->Setup(RoomRecord(3));
    // Switched off again before the trace is read. The second card still shows CardMarker4, so the
    // marker is chosen during Setup and not looked up later.
    GameFlowController::set_RoomLabelFlag(false);
    Trace("current: %s; switch: %s", BackNames(current).c_str(), BackNames(switched).c_str());
}

TEST_F(CoreArenaTest, RoomCardPicturesFollowCategoryKindTierVariantAndLevel)
{
    const ArenaRun run = Run(&Pictures);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line gives the five face slots, a slash, and the two back slots. The face slots run
    // floor, room picture, tier, lock, and a fifth that stays blank in these cases. "none" marks a
    // slot whose picture was looked for and not found, as for category 9 and level 9; the card is
    // set up all the same.
    const std::vector<std::string> expected = {
        "1 combat: CardFloor1 CardCombat0 CardTier0 blank blank / CardBack1 blank",
        "1 combat tier 2 variant 3 level 3: CardFloor3 CardCombat3 CardTier2 blank blank / CardBack3 blank",
        "1 combat tier 1 variant 5: CardFloor1 CardCombat3 CardTier1 blank blank / CardBack1 blank",
        "1 combat tier 1 variant 2: CardFloor1 CardCombat2 CardTier1 blank blank / CardBack1 blank",
        "1 combat variant 1 tier 4: CardFloor1 CardCombat1 blank blank blank / CardBack1 blank",
        "1 pending combat: CardFloor1 CardCombatPending blank blank blank / CardBack1 blank",
        // Marked: the level shown, or the record's own value when positive;
        // the back's marker only while the mark is set.
        "1 marked: CardFloor1 CardMarked4 CardTierMarked blank blank / CardBack1 CardMarker4",
        "1 was marked, source 7: CardFloor1 CardMarked7 CardTierMarked blank blank / CardBack1 blank",
        "1 marked, mode 2: CardFloor1 CardMarkedScripted CardTierMarked blank blank / CardBack1 CardMarkerScripted",
        "1 tutorial, mode 2: CardFloor1 CardCombatPending blank blank blank / CardBack1 CardMarkerScripted",
        "1 tutorial path, mode 0: CardFloor1 CardCombat0 CardTier0 blank blank / CardBack1 blank",
        "1 shop 3: CardFloor1 CardShop3 blank blank blank / CardBack1 blank",
        "1 shop 9, tier 2: CardFloor1 CardShopOther blank blank blank / CardBack1 blank",
        "1 special with lock: CardFloor1 CardRoom3 blank CardLock blank / CardBack1 blank",
        "1 category 8: CardFloor1 CardRoom8 blank blank blank / CardBack1 blank",
        "1 added kind 11 with flag: CardFloor1 CardAdded11 blank blank blank / CardBack1 blank",
        "1 added kind 12: CardFloor1 CardAdded12 blank blank blank / CardBack1 blank",
        "1 added kind 9: CardFloor1 CardAdded blank blank blank / CardBack1 blank",
        "1 category 9: CardFloor1 none blank blank blank / CardBack1 blank",
        "1 disabled: CardFloor1 blank blank blank blank / CardBack1 blank",
        "1 visited: CardFloor0 CardCombat0 CardTier0 blank blank / CardBack1 blank",
        "1 tracked: CardFloorTracked CardCombat0 CardTier0 blank blank / CardBackTracked1 blank",
        "1 level 9 without pictures: none CardCombat0 CardTier0 blank blank / none blank",
        "1 current: CardBack1 CardMarker4; switch: CardBack1 CardMarker4",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// A missing record, floor or icon position is the managed exception the
// caller sees, never a read through a null pointer or past a list; an index
// outside the board has no row.
void RefusesMissingParts(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeCardFloor();
    arena.StepFrames(1);
    RoomCard* card = MakeCard();
    // The card is awake but has no record yet, the state MakeCard leaves it in.
    Trace("flip before set-up: %s", Raised([&] { card->Flip(false); }).c_str());
    Trace("set-up without a record: %s", Raised([&] { card->Setup(nullptr); }).c_str());
    // Two positions for the three icons the record below asks for. The first two are placed before
    // the third runs past the list, so the icon count stays at 2 after the exception.
    card->Icons->IconPositions = Nuvra::Vorpex::NewArray<Vector3>(2);
    RoomData* data = RoomRecord(0);
    // Needed for the overflow to happen at all: an uncleared room places no icons and would never
    // reach the end of the positions.
    data->IsCleared = true;
    data->ContentFlag1 = true;
    data->ContentFlag3 = true;
    data->ContentFlag5 = true;
    const std::string overflow = Raised([&] { card->Setup(data); });
    Trace("three icons on two positions: %s, %d placed", overflow.c_str(), card->get_IconCount());
    // Comes after the other card checks because it takes away the floor that the card woke up on.
    // Awake is then called by hand to run the waking again without one.
    LevelDatabase::get_Instance()->set_CurrentFloor(nullptr);
    Trace("waking without a floor: %s", Raised([&] { card->Awake(); }).c_str());
    // Row 44 ends at index 44 x 45 / 2 - 1 = 989, so 999 lies in row 45. The board stops there:
    // 1000, like -1, gives row 0.
    Trace("rows of -1, 0, 999, 1000: %d %d %d %d", RoomCard::BoardRow(-1), RoomCard::BoardRow(0),
          RoomCard::BoardRow(999), RoomCard::BoardRow(1000));
}

TEST_F(CoreArenaTest, RoomCardRaisesTheManagedErrorsForMissingPartsAndGivesNoRowOffTheBoard)
{
    const ArenaRun run = Run(&RefusesMissingParts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 flip before set-up: System.NullReferenceException",
        "1 set-up without a record: System.NullReferenceException",
        "1 three icons on two positions: System.IndexOutOfRangeException, 2 placed",
        "1 waking without a floor: System.NullReferenceException",
        "1 rows of -1, 0, 999, 1000: 0 1 45 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// One flip to watch: the mode, whether the record carries CardStateE, and whether it is marked
// before set-up.
struct OpenCase
{
    int32_t m_Mode;
    bool m_StateE;
    bool m_Marked;
};

// A flip opens the two cards below (row + index and one more); a record
// with CardStateE queues them for reveal too, with the bonus card when the
// record was marked at set-up, and game mode 2 queues nothing.
void OpensBelow(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Asks for the recording map, whose class has to be registered first; the test passes
    // RegisterRoomCardTestClasses to Run for that.
    MakeCardFloor(true);
    arena.StepFrames(1);
    const OpenCase cases[] = {{1, false, false}, {1, true, false}, {0, true, true}, {2, true, true}};
    for (const OpenCase& open : cases)
    {
        UseGameMode(open.m_Mode);
        RoomCard* card = MakeCard();
        RoomData* data = RoomRecord(4);
        // Flip(false) does nothing on a face-up card, so without this the list of calls would stay
        // empty.
        data->IsHiddenCard = true;
        data->CardStateE = open.m_StateE;
        data->SetMarked(open.m_Marked);
        card->Setup(data);
        // The list is static and shared by all cases, so it is emptied after Setup and just before
        // the flip. What is left comes from this flip alone.
        RecordingCardMap::Calls().clear();
        // No frame is stepped and no animation event is raised before the trace, so the cards
        // below are opened and queued inside the call itself.
        card->Flip(false);
        Trace("mode %d%s%s: %s", open.m_Mode, open.m_StateE ? " state E" : "", open.m_Marked ? " marked" : "",
              Calls(RecordingCardMap::Calls()).c_str());
        NuvraEngine::Object::Destroy(card->get_gameObject());
    }
}

TEST_F(CoreArenaTest, RoomCardFlipOpensTheTwoCardsBelowAndQueuesThemOnlyWhenAsked)
{
    const ArenaRun run = Run(&OpensBelow, &RegisterRoomCardTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Index 4 lies in row 3, so the cards below are 4 + 3 = 7 and 8. The order counts too: both
    // cards are opened before either is queued, the bonus card follows as -1, and the reveal
    // starts once the queue is complete.
    const std::vector<std::string> expected = {
        "1 mode 1: open 7, open 8",
        "1 mode 1 state E: open 7, open 8, queue 7, queue 8, reveal 0",
        "1 mode 0 state E marked: open 7, open 8, queue 7, queue 8, queue -1, reveal 0",
        "1 mode 2 state E marked: open 7, open 8",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
