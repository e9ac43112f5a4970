// The player's delayed animation state and its facing attachment in the
// running arena: states set a while later land on the frame their wait
// ends, in the order of their ends; the attachment goes to the anchor the
// mode and the camera's side pick, never twice, and only while allowed.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Both scenarios start here. The two frames stepped before the lock are why their traces begin at
// frame 2. The animator is added last, so the states the scenarios set go to a fresh component.
PlayerCharacter* MakeLockedPlayer(FakeServices& fakes, GameArena& arena)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(2);
    // Locked, the frame's own facing leaves the states to the calls here.
    player->SetControlsLocked(true, true);
    player->animator = player->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    return player;
}

// Starts two overlapping waits and traces only the frames on which the state differs from the one
// last seen, so an early, late or missing change shows up as a different line.
void DelayedStates(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeLockedPlayer(fakes, arena);
    // A known state that neither wait sets, so both landings count as changes.
    player->SetAnimState(1, false);
    // The later start ends first: each wait runs on its own.
    player->StartAnimStateAfter(3, false, 0.25f);
    player->StartAnimStateAfter(5, false, 0.1f);
    Trace("started: state %d", player->get_AnimState());
    int last = player->get_AnimState();
    // The longer wait lands on frame 16; the frames up to 24 would show a state that changed again
    // afterwards.
    for (int frame = 1; frame <= 24; ++frame)
    {
        // The step comes before the read, so "frame 7" means the state after seven steps.
        arena.StepFrames(1);
        if (player->get_AnimState() != last)
        {
            last = player->get_AnimState();
            Trace("frame %d: state %d", frame, last);
        }
    }
}

TEST_F(CoreArenaTest, ADelayedAnimationStateLandsWhenItsOwnWaitEnds)
{
    const ArenaRun run = Run(&DelayedStates);
    // A failed run stops the test here and prints its log, before the trace is compared.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.1 s and 0.25 s at 60 frames a second: 6 and 15 frames, each wait
    // seen over on the frame after (the sum of the frame steps falls a hair
    // short of the exact boundary).
    const std::vector<std::string> expected = {
        "2 started: state 1",
        "9 frame 7: state 5",
        "18 frame 16: state 3",
    };
    // The number before each line is the arena's frame: 2 frames of setup plus 7 in the loop give
    // the 9 of "9 frame 7". The comparison covers order and length, so an extra state change fails
    // too.
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Walks through the attachment's cases in turn: each mode against each camera side, repeated
// placement, removal side by side, the enabled flag and a missing prefab. Each step reports both
// sides, so an instance on the wrong side shows as well as a missing one.
void FacingAttachment(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeLockedPlayer(fakes, arena);
    GameCamera* camera = GameObject::Find(NewString(Names::kCameraObject))->AddComponent<GameCamera>();
    Transform* body = player->get_BodyTransform();
    // With the body at the origin and unrotated, the anchor and camera positions below can be read
    // directly as directions from the body.
    body->set_position(Vector3(0.0f, 0.0f, 0.0f));
    body->set_rotation(NuvraEngine::Quaternion::get_identity());
    Transform* front = GameObject::New(NewString("Front Anchor"))->get_transform();
    Transform* back = GameObject::New(NewString("Back Anchor"))->get_transform();
    front->set_position(Vector3(0.0f, 1.0f, 0.5f));
    back->set_position(Vector3(0.0f, 1.0f, -0.5f));
    front->set_parent(body);
    back->set_parent(body);
    player->facingAttachmentPrefab = GameObject::New(NewString("Facing Prefab"));
    player->facingFrontAnchor = front;
    player->facingBackAnchor = back;
    player->facingAttachmentEnabled = true;

    // Tells an empty or destroyed instance ("-") from one that exists. "on anchor" needs both the
    // right parent and the anchor's own position to within 1e-4, so an instance parented correctly
    // but left at an offset is "misplaced".
    const auto side = [](GameObject* instance, Transform* anchor) -> std::string {
        if (!NuvraEngine::Object::op_Implicit(instance))
            return "-";
        const bool placed = instance->get_transform()->get_parent() == anchor &&
                            (instance->get_transform()->get_position() - anchor->get_position()).get_magnitude() < 1e-4f;
        return placed ? "on anchor" : "misplaced";
    };
    GameObject* seenFront = nullptr;
    GameObject* seenBack = nullptr;
    const auto report = [&](const char* what) {
        // A second placement must keep the instance it already has.
        const bool sameFront = seenFront == nullptr || player->facingFront == nullptr || seenFront == player->facingFront;
        // An empty side before or after counts as unchanged; only one live instance giving way to
        // another is marked "(replaced)".
        const bool sameBack = seenBack == nullptr || player->facingBack == nullptr || seenBack == player->facingBack;
        Trace("%s: front %s, back %s%s", what, side(player->facingFront, front).c_str(),
              side(player->facingBack, back).c_str(), sameFront && sameBack ? "" : " (replaced)");
        seenFront = player->facingFront;
        seenBack = player->facingBack;
    };
    const auto cameraAt = [&](Vector3 where) { camera->get_transform()->set_position(where); };
    // Empties both sides and forgets the seen instances, so the next case starts from nothing. It
    // relies on the attachment being enabled, because a removal while it is off leaves the
    // instances in place.
    const auto clear = [&] {
        player->RemoveFacingAttachment(2);
        seenFront = seenBack = nullptr;
    };

    // The body looks along +z; the camera stands in front, then behind,
    // then exactly beside it (90 degrees: not facing).
    const struct
    {
        // Mode 0 picks the anchor away from the camera, mode 1 the one towards it, mode 2 both. A
        // camera 10 up and 6 ahead is about 59 degrees off the body's +z, still under 90 and so in
        // front; the one beside counts as behind, which gives mode 0 the front anchor.
        const char* what;
        Vector3 camera;
        int mode;
    } places[] = {
        {"camera in front, mode 0", Vector3(0.0f, 10.0f, 6.0f), 0},
        {"camera in front, mode 1", Vector3(0.0f, 10.0f, 6.0f), 1},
        {"camera behind, mode 0", Vector3(0.0f, 10.0f, -6.0f), 0},
        {"camera behind, mode 1", Vector3(0.0f, 10.0f, -6.0f), 1},
        {"camera beside, mode 0", Vector3(6.0f, 0.0f, 0.0f), 0},
        {"camera in front, mode 2", Vector3(0.0f, 10.0f, 6.0f), 2},
    };
    for (const auto& c : places)
    {
        cameraAt(c.camera);
        player->PlaceFacingAttachment(c.mode);
        report(c.what);
        clear();
    }

    cameraAt(Vector3(0.0f, 10.0f, 6.0f));
    player->PlaceFacingAttachment(2);
    report("both");
    // With the camera in front, mode 2 asks for both sides again and mode 1 for the front once
    // more; neither may swap an instance.
    player->PlaceFacingAttachment(2);
    player->PlaceFacingAttachment(1);
    report("both placed again");
    // Kept before the removals, since the player's own fields read as empty afterwards.
    GameObject* oldFront = player->facingFront;
    GameObject* oldBack = player->facingBack;
    // Removal picks its side as placement does: mode 1 takes the front while the camera is in
    // front, and mode 0 then takes the back that is left.
    player->RemoveFacingAttachment(1);
    report("camera in front, remove mode 1");
    player->RemoveFacingAttachment(0);
    report("camera in front, remove mode 0");
    // The old instances are checked one frame after their removal; this step moves the trace from
    // frame 2 to 3.
    arena.StepFrames(1);
    Trace("removed instances gone: front %d, back %d", !NuvraEngine::Object::op_Implicit(oldFront),
          !NuvraEngine::Object::op_Implicit(oldBack));

    player->facingAttachmentEnabled = false;
    player->PlaceFacingAttachment(2);
    report("switched off, place 2");
    player->facingAttachmentEnabled = true;
    player->PlaceFacingAttachment(2);
    player->facingAttachmentEnabled = false;
    // The flag blocks removal as well as placement, so both instances are expected to stay on
    // their anchors.
    player->RemoveFacingAttachment(2);
    report("placed, then switched off, remove 2");
    // Must be on again before clear(), or the two instances would survive into the last case and
    // hide what a missing prefab does.
    player->facingAttachmentEnabled = true;
    clear();
    // With the flag on and no prefab, placing leaves both sides empty and adds nothing to the log
    // the test expects to be empty.
    player->facingAttachmentPrefab = nullptr;
    player->PlaceFacingAttachment(2);
    report("no prefab, place 2");
}

TEST_F(CoreArenaTest, TheFacingAttachmentGoesToTheAnchorTheModeAndTheCamerasSidePick)
{
    const ArenaRun run = Run(&FacingAttachment);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 camera in front, mode 0: front -, back on anchor",
        "2 camera in front, mode 1: front on anchor, back -",
        "2 camera behind, mode 0: front on anchor, back -",
        "2 camera behind, mode 1: front -, back on anchor",
        "2 camera beside, mode 0: front on anchor, back -",
        "2 camera in front, mode 2: front on anchor, back on anchor",
        "2 both: front on anchor, back on anchor",
        "2 both placed again: front on anchor, back on anchor",
        "2 camera in front, remove mode 1: front -, back on anchor",
        "2 camera in front, remove mode 0: front -, back -",
        "3 removed instances gone: front 1, back 1",
        "3 switched off, place 2: front -, back -",
        "3 placed, then switched off, remove 2: front on anchor, back on anchor",
        "3 no prefab, place 2: front -, back -",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
