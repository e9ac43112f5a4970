// The small scene tools on the game's own content: an arc flight that
// loses its target and comes back, one that arrives at once and keeps
// sending its message, the scroller's first frame, the world hint that is
// not moved by a second show, and the keyboard inspection of a model.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/Behaviours/ArcFlight.h"
#include "Game/World/Behaviours/SceneTools.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Drives the small scene components inside the running game scene and checks what they did from a
// text trace. Each test hands a plain function to Run; that function builds its objects, steps
// frames and writes Trace lines, and the test compares the lines it gets back. A line starts with
// the number of frames stepped so far, so an expected "8 held" means 3 + 5 frames. What differs
// between two runs of one scenario goes through file-level variables that the test sets before
// Run.
class SceneToolTest : public GameContentArenaTest<SceneToolTest>
{
public:
    static constexpr const char* kBundleName = "scene-tools";
};

// Stays non-null after its object is destroyed, so whether the object still lives is asked through
// Obj and not by comparing the pointer. The scenarios that use it assign it before they read it.
GameObject* s_Flyer = nullptr;

// Takes one flight through held, launched, target lost and returned. The body is put at the origin
// and the target 8 units along x, so x alone tells how far the flight has come.
void LostTargets(GameArena& arena)
{
    arena.StepFrames(3);
    PlayerCharacter* player = CurrentPlayerOrNone();
    arena.Expect(static_cast<bool>(Obj<PlayerCharacter>(player)), "the main scene has a player");
    NuvraEngine::Transform* body = player->get_BodyTransform();
    body->set_position(Vector3(0.0f, 0.0f, 0.0f));
    GameObject* spot = GameObject::New(NewString("Throw Spot"));
    spot->get_transform()->set_position(Vector3(8.0f, 0.0f, 0.0f));
    s_Flyer = GameObject::New(NewString("Thrown Thing"));
    ArcFlight* flight = s_Flyer->AddComponent<ArcFlight>();
    flight->target = spot->get_transform();
    // Set before the first frame is stepped, so the five frames that follow leave the object at x
    // 0 until the launch call.
    flight->holdUntilLaunched = true;
    flight->launchSpeed = 4.0f;
    flight->arcOffset = 1.0f;
    arena.StepFrames(5);
    Trace("held: x %.1f", s_Flyer->get_transform()->get_position().x);
    flight->LaunchFromPlayer();
    arena.StepFrames(30);
    const Vector3 mid = s_Flyer->get_transform()->get_position();
    // The band from 0.5 to 7.5 only rules out both ends, so the check does not depend on the exact
    // speed curve. Start and target both have z 0, so any z beyond 0.05 comes from the arc; the
    // absolute value accepts a bend to either side.
    Trace("half a second: on the way %d, bent %d", mid.x > 0.5f && mid.x < 7.5f, std::fabs(mid.z) > 0.05f);
    GameObject::Destroy(spot);
    arena.StepFrames(2);
    // Checks that the new target is alive as well as equal to the body, since a destroyed object's
    // pointer can still compare equal.
    Trace("target lost: flies to the body %d, destroys on arrival %d",
          Obj<NuvraEngine::Transform>(flight->target) && flight->target == body, flight->destroyOnArrival);
    int frames = 0;
    // The cap of 120 frames turns a flight that never ends into a trace of "destroyed 0" instead
    // of an endless loop.
    while (Obj<GameObject>(s_Flyer) && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("back at the player: destroyed %d", !static_cast<bool>(Obj<GameObject>(s_Flyer)));
}

TEST_F(SceneToolTest, AFlightThatLosesItsTargetReturnsToThePlayerAndEndsThere)
{
    const ArenaRun run = Run(&LostTargets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "8 held: x 0.0");
    EXPECT_EQ(run.m_Trace[1], "38 half a second: on the way 1, bent 1");
    EXPECT_EQ(run.m_Trace[2], "40 target lost: flies to the body 1, destroys on arrival 1");
    // How many frames the way back takes is left open: the text is compared from its first space
    // on, without the frame number.
    EXPECT_EQ(run.m_Trace[3].substr(run.m_Trace[3].find(' ')), " back at the player: destroyed 1");
}

void Arrivals(GameArena& arena)
{
    arena.StepFrames(3);
    GameObject* spot = GameObject::New(NewString("Landing Spot"));
    spot->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
    // The receiver's DoubleSpeed counts the messages: 0.5 doubled once each.
    GameObject* receiver = GameObject::New(NewString("Receiver"));
    TextureScroller* counter = receiver->AddComponent<TextureScroller>();
    s_Flyer = GameObject::New(NewString("Landed Thing"));
    s_Flyer->get_transform()->set_position(Vector3(2.0f, 0.0f, 3.0f));
    ArcFlight* flight = s_Flyer->AddComponent<ArcFlight>();
    flight->target = spot->get_transform();
    flight->SetArrivalMessage(NewString("DoubleSpeed"), receiver);
    // Already at the target: no distance, so no time to take.
    flight->FlyToPlayer();
    // These fields must be written after FlyToPlayer, so that its own choices do not count: the
    // flight now goes from the spot to the same spot in no time, and the object outlives its
    // arrival. The inverse is set to 0 by hand because 1 / 0 would be infinite.
    flight->target = spot->get_transform();
    flight->start = spot->get_transform()->get_position();
    flight->destroyOnArrival = false;
    flight->duration = 0.0f;
    flight->inverseDuration = 0.0f;
    arena.StepFrames(4);
    const Vector3 at = s_Flyer->get_transform()->get_position();
    Trace("alive %d, at %.1f %.1f %.1f, speed %.1f", static_cast<bool>(Obj<GameObject>(s_Flyer)), at.x, at.y, at.z,
          counter->scrollSpeed);
}

TEST_F(SceneToolTest, AZeroLengthFlightArrivesAtOnceAndSendsItsMessageEveryFrameAfter)
{
    const ArenaRun run = Run(&Arrivals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Four frames after arrival: four messages, 0.5 x 2^4.
    EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"7 alive 1, at 2.0 0.0 3.0, speed 8.0"}));
}

// The scenario receives only the arena, so the axis to scroll reaches it through this variable.
bool s_Vertical = false;

void Scrolls(GameArena& arena)
{
    arena.StepFrames(3);
    GameObject* floor = GameObject::Find(NewString("Floor"));
    arena.Expect(static_cast<bool>(Obj<GameObject>(floor)), "the main scene has its floor");
    TextureScroller* scroller = floor->AddComponent<TextureScroller>();
    // Both start fields are set before the component's first frame. Were the 0.25 kept or added
    // to, the offset would miss the clock's value by far more than the 1e-4 allowed.
    scroller->applyStartOffset = true;
    scroller->startOffset = 0.25f;
    scroller->vertical = s_Vertical;
    arena.StepFrames(1);
    const NuvraEngine::Vector2 offset = floor->GetComponent<NuvraEngine::Renderer>()->get_material()->get_mainTextureOffset();
    // Read with no frame stepped in between, so this is the same clock value the scroller used in
    // its update.
    const float expected = NuvraEngine::Time::get_time() * scroller->scrollSpeed;
    Trace("offset is the clock's %d, other axis 0 %d", std::fabs((s_Vertical ? offset.y : offset.x) - expected) < 1e-4f,
          (s_Vertical ? offset.x : offset.y) == 0.0f);
}

TEST_F(SceneToolTest, TheScrollerReplacesItsStartOffsetOnItsFirstUpdate)
{
    for (const bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        s_Vertical = vertical;
        const ArenaRun run = Run(&Scrolls);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"4 offset is the clock's 1, other axis 0 1"}));
    }
}

bool s_OverlayVisible = false;

void Hints(GameArena& arena)
{
    arena.StepFrames(3);
    DevConsole* console = DevConsole::get_Instance();
    // The two switches are always set as opposites, so the overlay's state is never left to what
    // the console held before.
    console->HideOverlay = !s_OverlayVisible;
    console->ShowOverlay = s_OverlayVisible;
    UiManager* ui = UiManager::get_Instance();
    GameObject* object = GameObject::New(NewString("Hinted Thing"));
    WorldHintAnchor* anchor = object->AddComponent<WorldHintAnchor>();
    anchor->hintText = NewString("hint_take");
    anchor->screenOffset = Vector3(0.0f, 40.0f, 0.0f);
    arena.StepFrames(1);
    anchor->SetShown(true);
    const Vector3 first = ui->get_WorldHintPoint();
    Trace("shown %d %s, offset applied %d", ui->get_WorldHintShown(), Utf8(ui->get_WorldHintText()).c_str(),
          first.y == anchor->screenPosition.y && anchor->shown);
    object->get_transform()->set_position(Vector3(5.0f, 0.0f, 5.0f));
    // No frame is stepped between moving the object and this call, so a changed hint point can
    // only come from the second show and not from a per-frame update.
    WorldHintAnchor::SetShown(anchor, true);
    Trace("shown again: moved %d", ui->get_WorldHintPoint().x != first.x || ui->get_WorldHintPoint().y != first.y);
    anchor->SetShown(false);
    Trace("hidden: %d, anchor shown %d", !ui->get_WorldHintShown(), anchor->shown);
}

TEST_F(SceneToolTest, AWorldHintShownAgainWhileUpOnlyFollowsItsObjectWithTheOverlayUp)
{
    for (const bool overlay : {false, true})
    {
        SCOPED_TRACE(overlay ? "overlay up" : "overlay hidden");
        s_OverlayVisible = overlay;
        const ArenaRun run = Run(&Hints);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, (std::vector<std::string>{"4 shown 1 hint_take, offset applied 1",
                                                         overlay ? "4 shown again: moved 1" : "4 shown again: moved 0",
                                                         "4 hidden: 1, anchor shown 0"}));
    }
}

// Feeds one change of a key's state, not a press and release: the key counts as held over all
// following frames until a second call with down false.
void FeedKey(GameArena& arena, int64_t code, bool down)
{
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = code;
    key.m_Input.m_Wired = down;
    arena.Feed(key);
}

void Inspections(GameArena& arena)
{
    arena.StepFrames(3);
    InputController* input = InputController::get_Instance();
    // Unlocked first, so that the lock traced after the next frame is the inspection's doing.
    input->UnlockControls();
    s_Flyer = GameObject::New(NewString("Shown Model"));
    InspectView* view = s_Flyer->AddComponent<InspectView>();
    arena.StepFrames(1);
    Trace("inspecting: controls locked %d", input->get_ControlsLocked());
    const float before = view->get_Angle();
    FeedKey(arena, InspectView::kLeftKey, true);
    FeedKey(arena, InspectView::kRightKey, true);
    arena.StepFrames(60);
    // With both keys down the left one wins: 10 after 60 frames. The right key alone then takes
    // the same 10 back, giving 0. Had the keys cancelled out, the lines would read 0 and then -10.
    // Rounding hides the small float error of 60 added steps.
    Trace("both held a second: turned by %ld", std::lround(view->get_Angle() - before));
    FeedKey(arena, InspectView::kLeftKey, false);
    arena.StepFrames(60);
    FeedKey(arena, InspectView::kRightKey, false);
    arena.StepFrames(1);
    Trace("then D alone: turned by %ld", std::lround(view->get_Angle() - before));
    FeedKey(arena, InspectView::kLeaveKey, true);
    arena.StepFrames(2);
    FeedKey(arena, InspectView::kLeaveKey, false);
    arena.StepFrames(1);
    // The model is gone by now and its view with it, so only the kept pointer, through Obj, and
    // the input controller are asked here.
    Trace("escape: model kept %d, controls locked %d", static_cast<bool>(Obj<GameObject>(s_Flyer)),
          input->get_ControlsLocked());
}

TEST_F(SceneToolTest, InspectionTurnsByAsDirectionWithBothKeysAndEscapeEndsIt)
{
    const ArenaRun run = Run(&Inspections);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "4 inspecting: controls locked 1");
    EXPECT_EQ(run.m_Trace[1], "64 both held a second: turned by 10");
    EXPECT_EQ(run.m_Trace[2], "125 then D alone: turned by 0");
    EXPECT_EQ(run.m_Trace[3].substr(run.m_Trace[3].find(' ')), " escape: model kept 0, controls locked 0");
}
} // namespace
} // namespace Game::Testing
