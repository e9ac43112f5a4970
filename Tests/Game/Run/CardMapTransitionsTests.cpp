// The map's transitions in the running arena: a zoom started while the game
// is paused, the dim overlay's fades, the extra row's toggle and the
// staggered start of its tuck-away slide.

#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Time;
using NuvraEngine::Vector3;

// DealtBoard sets this before a scenario reads it. It sits at file level because the conditions
// handed to StepUntil are lambdas without captures and reach the map through it.
RoomCardMap* s_Map;

float Distance(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Shared start of the scenarios: the flow controller gets a frame of its own, then a board of
// three records is opened and stepped until IsOpening drops. A scenario makes its fakes before
// calling this, and its camera too if it zooms. A deal that doesn't end within the bound of 600 is
// reported through Expect.
void DealtBoard(GameArena& arena)
{
    MakeCore({.m_FlowController = true});
    GameFlowController::get_Instance()->gameMode = 1;
    arena.StepFrames(1);
    s_Map = MakeBoard(Records({0, 1, 2}));
    s_Map->Open(2);
    arena.Expect(StepUntil(arena, 600, [] { return !s_Map->get_IsOpening(); }), "the deal ends");
}

// --- Zoom ---------------------------------------------------------------------------------------

void PausedZoom(GameArena& arena)
{
    FakeServices fakes;
    MakeCamera(Vector3(0.0f, 0.0f, -1000.0f));
    DealtBoard(arena);
    NuvraEngine::Transform* map = s_Map->get_transform();
    RoomCard* card = s_Map->FindCardByIndex(0);
    // Read before the pause, as the reference for both later measurements: no movement while
    // paused, and the point the curve starts from.
    const Vector3 before = map->get_position();
    // The console holds the game's time scale.
    DevConsole::get_Instance()->TimeScale = 0.0f;
    // The zero scale gets a frame before the zoom begins, so the zoom starts in a game that is
    // already paused.
    arena.StepFrames(1);
    s_Map->ZoomIntoCard(card);
    // Thirty frames pass at zero scale. The map must not have moved at all by then, which the test
    // checks as 0.000.
    arena.StepFrames(30);
    Trace("paused: moved %.3f", double(Distance(map->get_position(), before)));
    // Moved while it waits: the curve still starts where the card was read.
    const Vector3 moved = before + Vector3(50.0f, 0.0f, 0.0f);
    // The shift puts the two possible starting points 50 units apart, so the first step shows
    // which one the curve leaves from.
    map->set_position(moved);
    DevConsole::get_Instance()->TimeScale = 1.0f;
    // Just one frame: the map is then still close to its starting point. After more frames the two
    // distances would say less about where it began.
    arena.StepFrames(1);
    const Vector3 first = map->get_position();
    Trace("first step: %.2f from the start, %.2f from the moved map", double(Distance(first, before)),
          double(Distance(first, moved)));
    // 90 frames are 1.5 s at 60 a second, past the zoom's 1.25 s (75 frames), so the values below
    // are final ones.
    arena.StepFrames(90);
    // The card ends just in front of the camera.
    NuvraEngine::Transform* camera = EntityRegistry::get_Instance()->FindCameraObject()->get_transform();
    // The end point is rebuilt from the camera itself, 0.05 along its forward direction, so the
    // check doesn't depend on where the camera was placed.
    const Vector3 end = camera->get_position() + camera->get_forward() * 0.05f;
    Trace("end: card %.3f from the camera's end point, busy %d",
          double(Distance(card->get_transform()->get_position(), end)), s_Map->IsBusy);
}

TEST_F(CoreArenaTest, CardMapZoomStartedWhilePausedWaitsInPlaceThenStartsFromTheCardReadBefore)
{
    const ArenaRun run = Run(&PausedZoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    // Trace lines start with a number ahead of the text, so the checks search for the text instead
    // of comparing whole lines.
    EXPECT_NE(run.m_Trace[0].find("paused: moved 0.000"), std::string::npos) << ::testing::PrintToString(run.m_Trace);
    const std::string& first = run.m_Trace[1];
    // The two distances are cut out after ": " and after ", "; stod stops at the first character
    // that isn't part of a number. They are only compared with each other, so the test doesn't fix
    // how far one step of the curve goes.
    const double fromStart = std::stod(first.substr(first.find(": ") + 2));
    const double fromMoved = std::stod(first.substr(first.find(", ") + 2));
    EXPECT_LT(fromStart, fromMoved) << first;
    EXPECT_NE(run.m_Trace[2].find("end: card 0.000 from the camera's end point, busy 0"), std::string::npos)
        << run.m_Trace[2];
}

// Zoomed into a card and out again: the map carries the card back to where
// it lay on the board in the straight and curved phases of the zoom-out's
// 0.625 s, busy until it lands.
void ZoomOut(GameArena& arena)
{
    FakeServices fakes;
    MakeCamera(Vector3(0.0f, 0.0f, -1000.0f));
    DealtBoard(arena);
    RoomCard* card = s_Map->FindCardByIndex(0);
    // The card's world position while it still lies on the board. The zoom moves the map and the
    // card with it, so this has to be read before the zoom begins.
    const Vector3 onBoard = card->get_transform()->get_position();
    s_Map->ZoomIntoCard(card);
    // The zoom-in's 1.25 s.
    arena.StepFrames(90);
    Trace("zoomed: card %.1f from the board", double(Distance(card->get_transform()->get_position(), onBoard)));
    // Taken before the routine starts, so the measured time includes its first frame.
    const float began = Time::get_time();
    s_Map->StartCoroutine(s_Map->ZoomOutOfCard());
    // One frame in, the busy flag shows the routine under way. It also matters for the wait below,
    // which would be met at once if the flag were still down.
    arena.StepFrames(1);
    Trace("started: busy %d", s_Map->IsBusy);
    arena.Expect(StepUntil(arena, 300, [] { return !s_Map->IsBusy; }), "the zoom-out ends");
    // The card and the map are measured separately: the map in local coordinates against zero, the
    // card in world coordinates against its place before the zoom. An error in one can't hide
    // behind the other.
    Trace("landed after %.3f: card %.3f from the board, map at %.3f from its place",
          double(Time::get_time() - began), double(Distance(card->get_transform()->get_position(), onBoard)),
          double(Distance(s_Map->get_transform()->get_localPosition(), Vector3(0.0f, 0.0f, 0.0f))));
}

TEST_F(CoreArenaTest, CardMapZoomOutCarriesTheCardBackToItsBoardPlaceInTheZoomOutsTime)
{
    const ArenaRun run = Run(&ZoomOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    // The card must first have been carried well away, over 100 units; without that, finding it
    // near its place afterwards would prove little.
    EXPECT_GT(std::stod(run.m_Trace[0].substr(run.m_Trace[0].find("card ") + 5)), 100.0) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("started: busy 1"), std::string::npos) << run.m_Trace[1];
    const std::string& landed = run.m_Trace[2];
    // Both phases take 0.625 s together; the last step lands within a frame of it.
    const double after = std::stod(landed.substr(landed.find("after ") + 6));
    // 0.625 s is 37.5 frames at 60 a second, so the earliest frame that can end it is the 38th, at
    // about 0.633 s. The upper bound comes to about 0.667 s, which leaves room for the frame that
    // starts the routine and the one that sees it end.
    EXPECT_GE(after, 0.625) << landed;
    EXPECT_LE(after, 0.625 + 2.5 / 60.0) << landed;
    // The card drops back without animation: it lies its row's lift (17) above its board place.
    EXPECT_NE(landed.find("card 17.000 from the board, map at 0.000 from its place"), std::string::npos) << landed;
}

// --- Dim overlay ----------------------------------------------------------------------------------

void Dimming(GameArena& arena)
{
    FakeServices fakes;
    DealtBoard(arena);
    Kite::ToolkitWidget* overlay = s_Map->DimOverlay;
    // Traced beside the alpha because the two go together: the collider is off once the overlay
    // has faded out and on once it has faded in.
    NuvraEngine::Collider* collider = overlay->GetComponent<NuvraEngine::Collider>();
    // Twice in a frame: the second fade (back to 0) is the one that runs.
    s_Map->SetDimmed(true);
    s_Map->SetDimmed(false);
    arena.StepFrames(40);
    Trace("on then off: alpha %.2f collider %d", double(overlay->get_Alpha()), collider->get_enabled());
    s_Map->SetDimmed(false);
    s_Map->SetDimmed(true);
    // Ten frames, about 0.17 s, fall inside the fade, and the twenty after them bring it to 0.5 s,
    // when it must be complete. A change to the fade's length has to keep both samples on their
    // sides of its end.
    arena.StepFrames(10);
    const float midway = overlay->get_Alpha();
    arena.StepFrames(20);
    Trace("off then on: rising %d, alpha %.2f collider %d", midway > 0.0f && midway < 1.0f,
          double(overlay->get_Alpha()), collider->get_enabled());
    // Already at its target: the fade ends at once and leaves the alpha alone.
    s_Map->SetDimmed(true);
    // The fade asked for at full alpha gets this frame to end before the alpha is changed by hand.
    arena.StepFrames(1);
    // 0.5 is neither end of a fade. One still running would pull it towards 1 during the next 30
    // frames, so reading 0.50 afterwards shows that nothing was writing to it.
    overlay->set_Alpha(0.5f);
    arena.StepFrames(30);
    Trace("at target: alpha %.2f", double(overlay->get_Alpha()));
}

TEST_F(CoreArenaTest, CardMapDimFadeKeepsTheLastOfTwoCallsAndEndsAtOnceAtItsTarget)
{
    const ArenaRun run = Run(&Dimming);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {"on then off: alpha 0.00 collider 0",
                                               "off then on: rising 1, alpha 1.00 collider 1", "at target: alpha 0.50"};
    ASSERT_EQ(run.m_Trace.size(), expected.size()) << ::testing::PrintToString(run.m_Trace);
    for (size_t at = 0; at < expected.size(); ++at)
        EXPECT_NE(run.m_Trace[at].find(expected[at]), std::string::npos) << run.m_Trace[at];
}

// --- Extra row -------------------------------------------------------------------------------------

void ToggleCases(GameArena& arena)
{
    FakeServices fakes;
    DealtBoard(arena);
    ExtraRowPanel* panel = s_Map->ExtraRowPanel;
    // Traces the answer together with the map's flag and the panel's state, as these can differ:
    // an accepted hide clears ExtraRowShown at once while the panel stays open until its close
    // routine ends.
    const auto toggle = [panel](const char* label, bool show) {
        const bool answer = s_Map->ToggleExtraRow(show);
        Trace("%s: %d shown %d open %d", label, answer, s_Map->ExtraRowShown, panel->IsOpen());
    };
    toggle("no extra cards", true);
    // One card takes away the first reason for refusal. From here each hold is raised alone and
    // dropped again before the next, so a refusal can be put down to that single hold.
    s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    s_Map->IsBusy = true;
    toggle("busy", true);
    s_Map->IsBusy = false;
    // No frame is stepped between these cases, so the cooldown doesn't run down by itself and has
    // to be set back to zero by hand.
    s_Map->ExtraSlideCooldown = 0.5f;
    toggle("cooling down", true);
    s_Map->ExtraSlideCooldown = 0.0f;
    s_Map->IsSelecting = true;
    toggle("selecting", true);
    s_Map->IsSelecting = false;
    panel->IsBusy = true;
    toggle("panel busy", true);
    panel->IsBusy = false;
    toggle("free", true);
    // The open routine holds the panel: a hide meanwhile is refused.
    toggle("hide while opening", false);
    // Both conditions are needed: a busy panel or a running cooldown would each refuse the hide
    // that follows.
    arena.Expect(StepUntil(arena, 600, [panel] { return !panel->IsBusy && s_Map->ExtraSlideCooldown <= 0.0f; }),
                 "the open routine and its slide end");
    toggle("hide", false);
    // Only after this wait does the panel report itself closed; the hide line just before it still
    // reads open 1.
    arena.Expect(StepUntil(arena, 600, [panel] { return !panel->IsBusy; }), "the close routine ends");
    Trace("closed: open %d", panel->IsOpen());
}

TEST_F(CoreArenaTest, CardMapExtraRowToggleIsRefusedWhileAnythingHoldsTheMapOrTheRowIsEmpty)
{
    const ArenaRun run = Run(&ToggleCases);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "no extra cards: 0 shown 0 open 0", "busy: 0 shown 0 open 0",       "cooling down: 0 shown 0 open 0",
        "selecting: 0 shown 0 open 0",      "panel busy: 0 shown 0 open 0", "free: 1 shown 1 open 1",
        "hide while opening: 0 shown 1 open 1", "hide: 1 shown 0 open 1", "closed: open 0",
    };
    ASSERT_EQ(run.m_Trace.size(), expected.size()) << ::testing::PrintToString(run.m_Trace);
    for (size_t at = 0; at < expected.size(); ++at)
        EXPECT_NE(run.m_Trace[at].find(expected[at]), std::string::npos) << run.m_Trace[at];
}

void SlideOut(GameArena& arena)
{
    FakeServices fakes;
    DealtBoard(arena);
    // An empty row moves nothing.
    s_Map->SlideExtraRowOut(0, 2, false);
    // Three cards, so that the stagger shows as two gaps between three starts.
    for (int card = 0; card < 3; ++card)
        s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    arena.StepFrames(1);
    // Drops what was recorded during the deal and the adding of cards, so the loop below meets
    // only the calls of the slide.
    fakes.m_Presentation.m_Calls.clear();
    const float start = Time::get_time();
    // Past the row's end: the walk stops at its last card.
    s_Map->SlideExtraRowOut(0, 7, false);
    // Read before any frame passes: the call itself sets the cooldown to 1.00, not the later start
    // of the first card.
    Trace("cooldown %.2f", double(s_Map->ExtraSlideCooldown));
    // 600 steps of a millisecond cover 0.6 s, beyond the last start at 0.36 s. Ordinary frames of
    // about 17 ms would blur starts that lie only 80 ms apart.
    arena.StepFramesOf(600, 0.001);
    for (const std::string& call : fakes.m_Presentation.m_Calls)
    {
        if (call.rfind("tween ", 0) != 0)
            continue;
        // A recorded call ends in " at " and the clock time it was made. The trace cuts that off
        // and gives the time since the slide was asked for, which doesn't depend on how long the
        // deal took.
        const double at = std::stod(call.substr(call.rfind(' ') + 1));
        Trace("%s after %.3f", call.substr(0, call.find(" at ")).c_str(), at - double(start));
    }
}

TEST_F(CoreArenaTest, CardMapSlideOutStartsThreeCardsAtPointTwoPointTwoEightAndPointThreeSix)
{
    const ArenaRun run = Run(&SlideOut);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // One cooldown line and three tweens. An end index of 7 on a row of three must not add a
    // fourth.
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("cooldown 1.00"), std::string::npos) << run.m_Trace[0];
    // The first card waits 0.2 s and each next one 0.08 s more: 0.2, 0.2 + 0.08 = 0.28, 0.28 +
    // 0.08 = 0.36.
    const double starts[] = {0.2, 0.28, 0.36};
    for (size_t at = 0; at < 3; ++at)
    {
        const std::string& line = run.m_Trace[at + 1];
        // To the anchor, over the slide's duration.
        EXPECT_NE(line.find("to 600 -100 0 over 1"), std::string::npos) << line;
        // The tolerance is two and a half of the one-millisecond steps, far below the 0.08 s
        // between neighbours, so a card that starts in another's slot fails.
        EXPECT_NEAR(std::stod(line.substr(line.rfind(' ') + 1)), starts[at], 0.0025) << line;
    }
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The extra row sliding in with the tween library answering the map's
// facade instead of the recording fake: each card glides from beside the
// anchor to its resting place and stays there.
void GlidingSlideIn(GameArena& arena)
{
    FakeServices fakes;
    // Installed after the fakes and before the deal, so the deal's own tweens run through the
    // library as well.
    TweenEngine::InstallServices();
    DealtBoard(arena);
    for (int card = 0; card < 3; ++card)
        s_Map->AddExtraCard(RoomCardMap::kKindSixCard, false, false, false, 0.0f);
    arena.StepFrames(1);
    // The last card waits longest, so once it has arrived the two before it have too.
    RoomCard* last = (*s_Map->ExtraCards)[2];
    s_Map->SlideExtraRowIn(0, 2, false);
    // Read after the call, in the same frame, to get the place the slide puts the card at and not
    // the one it had before.
    const Vector3 start = last->get_transform()->get_position();
    // 0.16 s of stagger, then halfway through the one-second glide.
    arena.StepFrames(40);
    const Vector3 halfway = last->get_transform()->get_position();
    // Brings the total to 100 frames, about 1.67 s, past the last card's 0.16 s wait and
    // one-second glide.
    arena.StepFrames(60);
    const Vector3 end = last->get_transform()->get_position();
    // Movement counts only above one unit, so rounding can't pass for it. No tweens left means the
    // finished ones were removed.
    Trace("halfway: moved %d, short of the end %d, tweens left %d", Distance(halfway, start) > 1.0f,
          Distance(halfway, end) > 1.0f, TweenEngine::CountTweens());
    for (int at = 0; at < 3; ++at)
    {
        RoomCard* card = (*s_Map->ExtraCards)[at];
        // The order matters: the reached position is kept first, then ResetPlacement puts the card
        // at its resting place. A distance of zero means that the glide had already ended there.
        const Vector3 reached = card->get_transform()->get_position();
        card->ResetPlacement();
        Trace("card %d off its resting place %.3f", at, double(Distance(card->get_transform()->get_position(), reached)));
    }
}

TEST_F(CoreArenaTest, CardMapSlideInGlidesTheCardsToTheirPlacesThroughTheTweenLibrary)
{
    const ArenaRun run = Run(&GlidingSlideIn);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    std::vector<std::string> lines;
    // Cuts each line after its first space, which removes the leading number and lets the
    // remaining text be compared whole.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "halfway: moved 1, short of the end 1, tweens left 0", "card 0 off its resting place 0.000",
        "card 1 off its resting place 0.000", "card 2 off its resting place 0.000",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
