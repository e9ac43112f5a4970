// The presentation behaviours in the running arena: the lagged follow and
// rotation, the pointer pan and the limited turn, the stretch, the glow's
// modes and revert, the far look's material swap, the lightning bolt over a
// fake emitter, and the trail width scaler.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Presentation/AimHintLabel.h"
#include "Game/Combat/Presentation/FollowBehaviours.h"
#include "Game/Combat/Presentation/LightningBolt.h"
#include "Game/Combat/Presentation/PulsingFollower.h"
#include "Game/Combat/Presentation/StageInfoLabels.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/Core/EngineSeams/LegacyEmitterPort.h"
#include "Game/Enemies/Presentation/MaterialPresentation.h"
#include "Game/Enemies/Presentation/PlayerGlowController.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "Tests/Support/Game/ArenaScripts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Adds nothing to its base; it gives these scenarios a suite name of their own. The variant test
// in the nested namespace further down uses it too, found through the enclosing namespace.
class PresentationBehaviourTest : public CoreArenaTest
{
};

// Makes a named object, under a parent if one is given, and hands back the bare object so that the
// caller can add its components before the next frame runs.
GameObject* MakeObject(const char* name, Vector3 at, GameObject* parent = nullptr)
{
    GameObject* object = GameObject::New(NewString(name));
    // The parent comes first because `at` is a world position. Set before parenting, it would
    // depend on how the parenting treats the object's present place.
    if (parent != nullptr)
        object->get_transform()->set_parent(parent->get_transform());
    object->get_transform()->set_position(at);
    return object;
}

// Signed degrees in -180..180 to two places, so a pitch of -3 reads as -3
// and not 357, and a rest reads 0 and not -0.
float Signed(float degrees)
{
    // Euler angles are read here as 0 to 360, so one subtraction is enough: 355 becomes -5, while
    // 180 itself stays 180.
    const float signedDegrees = degrees > 180.0f ? degrees - 360.0f : degrees;
    // A tiny negative angle rounds to negative zero: 359.999 becomes about -0.001, then
    // round(-0.1) gives -0. Adding positive zero turns that into +0, so the printed text has no
    // minus sign to break the string comparison.
    return std::round(signedDegrees * 100.0f) / 100.0f + 0.0f;
}

// ---------------------------------------------------------------------------

// Speed 10: a 0.05 s frame lerps by 0.5 (half the gap per axis), a 0.1 s
// frame by 1 (lands). The orphan never moves; re-enabling re-captures the
// offset from the local position the object then has.
void FollowsWithLag(GameArena& arena)
{
    FakeServices fakes;
    GameObject* parent = MakeObject("Parent", Vector3::get_zero());
    GameObject* child = MakeObject("Child", Vector3(1.0f, 0.0f, 0.0f), parent);
    LaggedFollow* follow = child->AddComponent<LaggedFollow>();
    // Has no parent, so neither lagged behaviour on it has anything to follow. It shares the scene
    // and the frames with the followed pair.
    GameObject* orphan = MakeObject("Orphan", Vector3(7.0f, 0.0f, 0.0f));
    orphan->AddComponent<LaggedFollow>();
    orphan->AddComponent<LaggedRotation>();
    // Runs one frame before anything moves, so that the follower takes its offset (1, 0, 0) from
    // the untouched pair.
    arena.StepFrames(1);
    parent->get_transform()->set_position(Vector3(4.0f, 8.0f, -4.0f));
    // Moving the parent carries the child along to (5, 8, -4), which is already the place it
    // should reach. Putting it back at its old world position opens the gap that the follow then
    // has to close.
    child->get_transform()->set_position(Vector3(1.0f, 0.0f, 0.0f));
    // The goal is the parent plus the offset, (5, 8, -4). From x = 1 the two half steps give 3 and
    // 4, and the full step lands on 5; y goes 4, 6, 8 in the same way.
    for (const double dt : {0.05, 0.05, 0.1})
    {
        arena.StepFramesOf(1, dt);
        const Vector3 p = child->get_transform()->get_position();
        Trace("dt %.2f child (%.2f, %.2f, %.2f)", dt, p.x, p.y, p.z);
    }
    follow->set_enabled(false);
    // Changed while the follow is off, so that enabling it finds a new local position. With the
    // parent back at the origin the new offset leads to (0, 2, 0), where the old one would lead to
    // (1, 0, 0).
    child->get_transform()->set_localPosition(Vector3(0.0f, 2.0f, 0.0f));
    follow->set_enabled(true);
    parent->get_transform()->set_position(Vector3::get_zero());
    // At speed 10 a 0.1 s frame covers the whole gap, so a single frame is enough to tell which
    // offset is in use.
    arena.StepFramesOf(1, 0.1);
    const Vector3 p = child->get_transform()->get_position();
    Trace("re-enabled child (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    // Turned by hand after the behaviours have already run, so a rotation behaviour that pulled it
    // back to an earlier facing would show in the yaw.
    orphan->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 30.0f, 0.0f));
    arena.StepFramesOf(3, 0.1);
    Trace("orphan x %.2f yaw %.1f", orphan->get_transform()->get_position().x,
          orphan->get_transform()->get_eulerAngles().y);
}

// The number that opens an expected line is the count of frames stepped so far, so a changed step
// count in the scenario shifts the lines after it as well.
TEST_F(PresentationBehaviourTest, LaggedFollowClosesHalfTheGapAtAFrameOfAFiftiethLandsAtATenthAndRecapturesWhenEnabled)
{
    const ArenaRun run = Run(&FollowsWithLag);
    // Asserted before the trace is compared: a run that ended badly stops here and prints its log,
    // which says more than a list of missing trace lines.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 dt 0.05 child (3.00, 4.00, -2.00)",
        "3 dt 0.05 child (4.00, 6.00, -3.00)",
        "4 dt 0.10 child (5.00, 8.00, -4.00)",
        "5 re-enabled child (0.00, 2.00, 0.00)",
        "8 orphan x 7.00 yaw 30.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Pans(GameArena& arena)
{
    // Declared ahead of the other locals, so it is the last of them to be destroyed when the
    // scenario returns.
    FakeServices fakes;
    GameObject* backdrop = MakeObject("Backdrop", Vector3::get_zero());
    PanWithPointer* pan = backdrop->AddComponent<PanWithPointer>();
    // The size is read from the running screen rather than written down, so the corners and the
    // centre are right at whatever resolution the arena uses.
    const float w = static_cast<float>(NuvraEngine::Screen::get_width());
    const float h = static_cast<float>(NuvraEngine::Screen::get_height());
    // Puts the pointer somewhere and lets the pan ease for 240 frames, long enough for the angles
    // to match to two places. The scenario looks at where the pan comes to rest, not at the path
    // it takes there.
    const auto settle = [&](const char* where, float x, float y) {
        Nuvra::GetInputManager().SetMousePosition(x, y);
        arena.StepFrames(240);
        const Vector3 e = pan->get_transform()->get_localEulerAngles();
        // The pitch runs against the pointer's height: a pointer at the top gives -3, one at the
        // bottom gives 3. The yaw has the same sign as the pointer's side.
        Trace("%s pitch %.2f yaw %.2f", where, Signed(e.x) + 0.0f, Signed(e.y) + 0.0f);
    };
    settle("top right", w, h);
    settle("bottom left", 0.0f, 0.0f);
    // Coming back from a corner shows that the pan is worked out from the pointer's place and does
    // not pile up from one position to the next.
    settle("centre", w * 0.5f, h * 0.5f);
}

TEST_F(PresentationBehaviourTest, PanWithPointerSettlesAtItsDegreesAtACornerAndReturnsAtTheCentre)
{
    const ArenaRun run = Run(&Pans);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "240 top right pitch -3.00 yaw 5.00",
        "480 bottom left pitch 3.00 yaw -5.00",
        "720 centre pitch 0.00 yaw 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Calls the static offset function directly, so it needs no arena, no object and no real screen.
// That is also how it can try a width of zero.
TEST(PanWithPointerOffsetTest, AScreenWithoutSizeGivesNoOffsetAndRangeWidensTheCorner)
{
    struct Case
    {
        Vector3 pointer;
        float width, height, range;
        Vector2 expected;
    };
    // The offset runs from -1 to 1 about the middle of the screen. In the second row the height
    // still counts: (30 - 50) / 50 = -0.4, while the zero width gives 0 for x. In the fourth, the
    // corner's 1 is divided by the range of 2, giving 0.5. In the last, a pointer far outside the
    // screen is held at 1 and -1.
    const Case cases[] = {
        {Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, 1.0f, Vector2(0.0f, 0.0f)},
        {Vector3(50.0f, 30.0f, 0.0f), 0.0f, 100.0f, 1.0f, Vector2(0.0f, -0.4f)},
        {Vector3(100.0f, 100.0f, 0.0f), 100.0f, 100.0f, 1.0f, Vector2(1.0f, 1.0f)},
        {Vector3(100.0f, 0.0f, 0.0f), 100.0f, 100.0f, 2.0f, Vector2(0.5f, -0.5f)},
        {Vector3(500.0f, -500.0f, 0.0f), 100.0f, 100.0f, 1.0f, Vector2(1.0f, -1.0f)},
    };
    for (const Case& c : cases)
    {
        const Vector2 offset = PanWithPointer::PointerOffset(c.pointer, c.width, c.height, c.range);
        EXPECT_FLOAT_EQ(offset.x, c.expected.x);
        EXPECT_FLOAT_EQ(offset.y, c.expected.y);
        // Dividing by a zero size would give 0 / 0, which is not a number. Asking for it by name
        // makes that failure plain in the output.
        EXPECT_FALSE(std::isnan(offset.x) || std::isnan(offset.y));
    }
}

// ---------------------------------------------------------------------------

// The turner with a destroyed target keeps its facing; the stretch reaches
// its target and is flat with the target on it.
void TurnsAndStretches(GameArena& arena)
{
    FakeServices fakes;
    GameObject* goal = MakeObject("Goal", Vector3(10.0f, 0.0f, 0.0f));
    // The goal lies along +x, which is a yaw of 90 from the turner's rest. At 90 degrees per
    // second a 0.25 s frame can turn it by 22.5, so it stops a quarter of the way there and the
    // limit can be seen.
    TurnTowardTarget* turner = MakeObject("Turner", Vector3::get_zero())->AddComponent<TurnTowardTarget>();
    turner->target = goal->get_transform();
    turner->turnSpeed = 90.0f;
    GameObject* tether = MakeObject("Tether", Vector3::get_zero());
    StretchToTarget* stretch = tether->AddComponent<StretchToTarget>();
    stretch->target = goal->get_transform();
    arena.StepFramesOf(1, 0.25);
    // The tether stands at the origin and the goal 10 units away, so its z scale becomes that
    // distance, 10, within the one frame.
    Trace("turned yaw %.1f, stretch z %.2f", turner->get_transform()->get_eulerAngles().y,
          tether->get_transform()->get_localScale().z);
    // The turner keeps its reference to the destroyed goal, while the stretch is given a new
    // target. The frames that follow therefore test a lost target on one and a zero distance on
    // the other.
    NuvraEngine::Object::Destroy(goal);
    GameObject* on = MakeObject("On", Vector3::get_zero());
    stretch->target = on->get_transform();
    // Two more frames of 0.25 s would bring the yaw to 67.5 if the turner went on turning; the
    // expected 22.5 shows that it did not.
    arena.StepFramesOf(2, 0.25);
    Trace("after the target went yaw %.1f, stretch z %.2f", turner->get_transform()->get_eulerAngles().y,
          tether->get_transform()->get_localScale().z);
}

TEST_F(PresentationBehaviourTest, ATurnerStopsWithItsTargetGoneAndAStretchOntoItsOwnPositionIsFlat)
{
    const ArenaRun run = Run(&TurnsAndStretches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 turned yaw 22.5, stretch z 10.00",
        "3 after the target went yaw 22.5, stretch z 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

Material* NamedMaterial(const char* name)
{
    // The shader hardly matters here, since the tests compare materials by name alone. Any name
    // given must be unique within a scenario for the traces to tell slots apart.
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->set_name(NewString(name));
    return material;
}

std::string Name(NuvraEngine::Object* object)
{
    // The engine's own truth test covers a null pointer as well as a destroyed object, so an empty
    // material slot reads as "none" and its name is never asked for.
    return NuvraEngine::Object::op_Implicit(object) ? Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str() : "none";
}

// Joins the names in slot order, as in "near+rim". It reads the shared materials, because reading
// the per-renderer ones would itself make copies and change the names under test.
std::string MaterialNames(NuvraEngine::Renderer* renderer)
{
    System::ArrayOf<Material*>* materials = renderer->get_sharedMaterials();
    std::string names;
    for (int32_t i = 0; i < materials->GetLength(); ++i)
        names += (i > 0 ? "+" : "") + Name((*materials)[i]);
    return names;
}

// Adds the renderer and fills its slots in the order given. The array is exactly as long as the
// list, which is how the one-material cases below are made.
NuvraEngine::MeshRenderer* RendererWith(GameObject* object, std::vector<Material*> materials)
{
    NuvraEngine::MeshRenderer* renderer = object->AddComponent<NuvraEngine::MeshRenderer>();
    System::ArrayOf<Material*>* array = Nuvra::Vorpex::NewArray<Material*>(static_cast<int32_t>(materials.size()));
    for (size_t i = 0; i < materials.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = materials[i];
    renderer->set_sharedMaterials(array);
    return renderer;
}

// The far look only beyond farDistance (5 exactly keeps the near look), a
// write only when the look changes (the appended marker survives), and a
// one-material renderer reported once and kept.
void SwapsMaterials(GameArena& arena)
{
    FakeServices fakes;
    GameObject* enemy = MakeObject("Enemy", Vector3::get_zero());
    NuvraEngine::MeshRenderer* renderer = RendererWith(enemy, {NamedMaterial("near"), NamedMaterial("rim")});
    DistanceMaterialSwap* swap = enemy->AddComponent<DistanceMaterialSwap>();
    swap->swapRenderer = renderer;
    swap->farDistance = 5.0f;
    swap->farMaterial = NamedMaterial("far");
    // Gives the swap a frame to start with its fields filled in before React is called by hand.
    arena.StepFrames(1);
    // The first player is 40 units up, yet the near look holds: the distance is taken on the
    // ground, where 3 and 4 give exactly 5. With z at 4.1 it is the root of 25.81, about 5.08, and
    // the far look comes on.
    for (const Vector3 player : {Vector3(3.0f, 40.0f, 4.0f), Vector3(3.0f, 0.0f, 4.1f), Vector3(0.0f, 0.0f, 9.0f),
                                 Vector3(1.0f, 0.0f, 1.0f)})
    {
        swap->React(player);
        // Traced before the marker below is placed, so a line shows the marker left by the player
        // before it.
        Trace("player (%.1f, %.1f) %s", player.x, player.z, MaterialNames(renderer).c_str());
        // A write while the look holds would drop this marker.
        System::ArrayOf<Material*>* marked = renderer->get_sharedMaterials();
        (*marked)[1] = NamedMaterial(("rim after " + std::to_string(static_cast<int>(player.z))).c_str());
        renderer->set_sharedMaterials(marked);
    }
    GameObject* single = MakeObject("Single", Vector3::get_zero());
    NuvraEngine::MeshRenderer* one = RendererWith(single, {NamedMaterial("only")});
    DistanceMaterialSwap* lone = single->AddComponent<DistanceMaterialSwap>();
    lone->swapRenderer = one;
    lone->farDistance = 1.0f;
    lone->farMaterial = NamedMaterial("far");
    arena.StepFrames(1);
    // Far, near and far again: the limit is crossed on every call, which gives the swap three
    // occasions to write or to report. The test expects the material untouched and a single log
    // entry.
    lone->React(Vector3(9.0f, 0.0f, 0.0f));
    lone->React(Vector3(0.0f, 0.0f, 0.0f));
    lone->React(Vector3(9.0f, 0.0f, 0.0f));
    Trace("single %s", MaterialNames(one).c_str());
}

// Both middle lines read "rim after 4" because the marker's name cuts 4.1 down to 4. The marker in
// the second slot also outlives the changes to far and back to near, which shows that the swap
// replaces the first slot alone.
TEST_F(PresentationBehaviourTest, TheFarLookSwapsOnlyTheFirstMaterialOnlyWhenTheLookChangesAndRefusesAOneMaterialRenderer)
{
    const ArenaRun run = Run(&SwapsMaterials);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 player (3.0, 4.0) near+rim",
        "1 player (3.0, 4.1) far+rim after 4",
        "1 player (0.0, 9.0) far+rim after 4",
        "1 player (1.0, 1.0) near+rim after 9",
        "2 single only",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Adds one for each log entry that holds the message. The count has to be exactly 1, so a
    // report on every call fails as surely as no report at all. The run still exits with 0, so a
    // logged error does not fail it by itself.
    int errors = 0;
    for (const std::string& entry : run.m_Log)
        errors += entry.find("DistanceMaterialSwap: the renderer needs two materials, it has 1") !=
                  std::string::npos;
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(run.m_Log);
}

// The overlay goes into the second slot two frames after start, the first
// kept; a one-material renderer is reported and left as it is.
void AppendsOverlays(GameArena& arena)
{
    FakeServices fakes;
    GameObject* pair = MakeObject("Pair", Vector3::get_zero());
    NuvraEngine::MeshRenderer* two = RendererWith(pair, {NamedMaterial("base"), NamedMaterial("old")});
    ExtraMaterialAppender* appender = pair->AddComponent<ExtraMaterialAppender>();
    appender->overlayRenderer = two;
    appender->overlayMaterial = NamedMaterial("overlay");
    GameObject* single = MakeObject("Single", Vector3::get_zero());
    NuvraEngine::MeshRenderer* one = RendererWith(single, {NamedMaterial("only")});
    ExtraMaterialAppender* lone = single->AddComponent<ExtraMaterialAppender>();
    lone->overlayRenderer = one;
    lone->overlayMaterial = NamedMaterial("overlay");
    // Traces after every single frame, so that a write one frame early or late shows up as a
    // changed line. The fourth frame shows that the overlay stays once written.
    for (int frame = 0; frame < 4; ++frame)
    {
        arena.StepFrames(1);
        Trace("pair %s, single %s", MaterialNames(two).c_str(), MaterialNames(one).c_str());
    }
}

TEST_F(PresentationBehaviourTest, TheOverlayTakesTheSecondSlotTwoFramesInAndAOneMaterialRendererIsLeft)
{
    const ArenaRun run = Run(&AppendsOverlays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Started in frame 1, it waits out frames 1 and 2 and writes in 3.
    const std::vector<std::string> expected = {
        "1 pair base+old, single only",
        "2 pair base+old, single only",
        "3 pair base+overlay, single only",
        "4 pair base+overlay, single only",
    };
    EXPECT_EQ(run.m_Trace, expected);
    int errors = 0;
    for (const std::string& entry : run.m_Log)
        errors += entry.find("ExtraMaterialAppender: the renderer needs two materials, it has 1") !=
                  std::string::npos;
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

struct GlowRig
{
    PlayerGlowController* glow;
    GameObject* modes[3];
    NuvraEngine::MeshRenderer* renderer;
};

// Builds a model with the controller on it, three mode objects, an extra object and one body
// renderer beneath it, then wires them into the controller. It runs no frame, so the caller must
// step one before making calls.
GlowRig MakeGlowRig()
{
    GlowRig rig{};
    GameObject* model = MakeObject("Model", Vector3::get_zero());
    rig.glow = model->AddComponent<PlayerGlowController>();
    for (int i = 0; i < 3; ++i)
        rig.modes[i] = MakeObject(("Mode" + std::to_string(i)).c_str(), Vector3::get_zero(), model);
    // The mode objects are left active here. The first traced line shows just mode 2 on, so
    // switching the others off is the controller's work and not the rig's.
    rig.glow->modeObject0 = rig.modes[0];
    rig.glow->modeObject1 = rig.modes[1];
    rig.glow->modeObject2 = rig.modes[2];
    rig.glow->extraObject = MakeObject("Extra", Vector3::get_zero(), model);
    rig.renderer = RendererWith(MakeObject("Body", Vector3::get_zero(), model), {NamedMaterial("base")});
    // The list has to be made before the renderer can be added to it. With one renderer in it, a
    // single material name tells the whole state.
    rig.glow->glowRenderers = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Renderer*>>();
    rig.glow->glowRenderers->Add(rig.renderer);
    rig.glow->colourProperty = NewString("_Color");
    rig.glow->glowColour = NuvraEngine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    // The names differ from one another and from "base", so the traced material says which of the
    // three calls came last.
    rig.glow->materialMode0 = NamedMaterial("short");
    rig.glow->materialMode1 = NamedMaterial("flash");
    rig.glow->materialMode2 = NamedMaterial("full");
    return rig;
}

// Gives every mode a fixed place: "-1-" means that mode 1 alone is active. Two modes on at once
// would show as two digits, which a plain index could not express.
std::string Shown(const GlowRig& rig)
{
    std::string shown;
    for (int i = 0; i < 3; ++i)
        shown += rig.modes[i]->get_activeSelf() ? std::to_string(i) : "-";
    return shown + (rig.glow->extraObject->get_activeSelf() ? " extra" : "");
}

void TraceGlow(const char* what, const GlowRig& rig)
{
    Trace("%s modes %s level %.2f target %.2f material %s", what, Shown(rig).c_str(), rig.glow->level,
          rig.glow->targetLevel, MaterialNames(rig.renderer).c_str());
}

// The three calls select their mode object and material; a flash reverts
// to rest after its time, restarted by a second flash; a time factor of 0
// holds the level; a flash of no duration never reverts.
void GlowsThroughModes(GameArena& arena)
{
    FakeServices fakes;
    GlowRig rig = MakeGlowRig();
    arena.StepFrames(1);
    // The three calls come within one frame, so the first lines show what each one does at once:
    // it picks the mode and material and puts the level at 0.8 with no easing.
    rig.glow->ShowFull();
    TraceGlow("full", rig);
    rig.glow->Flash(true);
    TraceGlow("long flash", rig);
    rig.glow->FlashShort();
    TraceGlow("short flash", rig);
    // Stops at 0.6 s, before the short flash's revert is due, so that the second flash finds it
    // still waiting.
    arena.StepFramesOf(6, 0.1);
    rig.glow->Flash(false);
    // Now 1.2 s have passed since the short flash but 0.6 s since the newer one. A leftover revert
    // would already have lowered the target, so the expected 0.80 shows that it was dropped.
    arena.StepFramesOf(6, 0.1);
    TraceGlow("0.6 s after the second flash", rig);
    // Brings the time since the second flash to 1.1 s. The revert sets the target to 0.2 and one
    // step of 4 x 0.1 = 0.4 takes the level from 0.8 to 0.4, so it is caught halfway down.
    arena.StepFramesOf(5, 0.1);
    TraceGlow("1.1 s after it", rig);
    rig.glow->ClearTarget();
    // The second argument scales the time. At 0 the level stays at 0.4 although the target is now
    // 0; at 1 the same 0.1 s moves it by 0.4, exactly down to 0.
    rig.glow->Approach(0.1f, 0.0f);
    TraceGlow("stopped time", rig);
    rig.glow->Approach(0.1f, 1.0f);
    TraceGlow("one step", rig);
    // A duration of 0 means no revert, not an immediate one. Thirty frames of 0.1 s are well past
    // the 1 s after which the earlier flash fell back, and the level still stands at 0.6.
    rig.glow->SetLevelAndRevert(0.6f, 0.0f);
    arena.StepFramesOf(30, 0.1);
    TraceGlow("no-duration flash 3 s on", rig);
}

TEST_F(PresentationBehaviourTest, TheGlowsCallsPickTheirModesAFlashRevertsAfterItsTimeRestartedByTheNextAndStoppedTimeHoldsTheLevel)
{
    const ArenaRun run = Run(&GlowsThroughModes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 full modes --2 extra level 0.80 target 0.80 material full",
        "1 long flash modes -1- extra level 0.80 target 0.80 material flash",
        "1 short flash modes 0-- extra level 0.80 target 0.80 material short",
        // The first flash's revert (due at 1.0 s) was replaced at 0.6 s.
        "13 0.6 s after the second flash modes -1- extra level 0.80 target 0.80 material flash",
        // The revert ran at 1.0 s; one 0.1 s step at 4 per second since.
        // The colour is set on the renderer's own copy of its material.
        "18 1.1 s after it modes -1- extra level 0.40 target 0.20 material flash (Instance)",
        "18 stopped time modes -1- extra level 0.40 target 0.00 material flash (Instance)",
        "18 one step modes -1- extra level 0.00 target 0.00 material flash (Instance)",
        "48 no-duration flash 3 s on modes -1- extra level 0.60 target 0.60 material flash (Instance)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// Holds the particle arrays the bolt hands back, as a legacy emitter would.
class HoldingEmitter : public LegacyEmitterPort
{
public:
    void SetEmit(NuvraEngine::Component*, bool on) override { m_Emitting = on; }
    void Emit(NuvraEngine::Component*, int32_t count) override
    {
        // Adds up the counts of all calls, while the array below is replaced on each call and has
        // the length of the latest one. The two agree as long as Emit is called once.
        m_Emitted += count;
        m_Particles = Nuvra::Vorpex::NewArray<NuvraEngine::Particle>(count);
    }
    System::ArrayOf<NuvraEngine::Particle>* GetParticles(NuvraEngine::Component*) override { return m_Particles; }
    void SetParticles(NuvraEngine::Component*, System::ArrayOf<NuvraEngine::Particle>* particles) override
    {
        m_Particles = particles;
        // Counts the times an array is handed back, which is how a scenario tells that the bolt
        // has stopped redrawing.
        ++m_Handed;
    }
    // Starts as true, so a traced 0 can come only from the bolt having switched the emission off.
    bool m_Emitting = true;
    int m_Emitted = 0;
    int m_Handed = 0;
    // Stays null until the first Emit or SetParticles, so a reader must know that one of them has
    // happened, or test for null.
    System::ArrayOf<NuvraEngine::Particle>* m_Particles = nullptr;
};

// Adding positive zero turns -0 into 0 before printing, since "-0.00" would not match the expected
// text.
void TracePoint(const char* what, Vector3 p) { Trace("%s (%.2f, %.2f, %.2f)", what, p.x + 0.0f, p.y + 0.0f, p.z + 0.0f); }

void StrikesFromTheSky(GameArena& arena)
{
    FakeServices fakes;
    HoldingEmitter emitter;
    // The port is shared by the whole process and now points at a local of this function. The
    // previous one has to be put back before returning, or later calls would reach an object that
    // no longer exists.
    LegacyEmitterPort* previous = SetLegacyEmitterPort(&emitter);
    GameObject* target = MakeObject("Target", Vector3(6.0f, 3.0f, -2.0f));
    GameObject* boltObject = MakeObject("Bolt", Vector3::get_zero());
    LightningBolt* bolt = boltObject->AddComponent<LightningBolt>();
    bolt->target = target->get_transform();
    bolt->scale = 3.0f;
    bolt->startLight = MakeObject("StartLight", Vector3::get_zero())->get_transform();
    bolt->endLight = MakeObject("EndLight", Vector3::get_zero())->get_transform();
    arena.StepFrames(1);
    // Read after the first frame, because the bolt moves itself: it was made at the origin and the
    // trace expects it at a height of 25.
    const Vector3 own = boltObject->get_transform()->get_position();
    // Takes away the target's x and z but leaves y alone, so x and z are the sideways distance
    // from the target. The start point is random within the reach, so the check compares squares,
    // x² + z² against 2² = 4, and not exact places.
    const Vector3 sky = own - Vector3(6.0f, 0.0f, -2.0f);
    Trace("emitting %d, emitted %d, particles %d, sky y %.2f within 2: %d", emitter.m_Emitting ? 1 : 0,
          emitter.m_Emitted, emitter.m_Particles->GetLength(), own.y,
          sky.x * sky.x + sky.z * sky.z <= 4.0f ? 1 : 0);
    for (int frame = 0; frame < 2; ++frame)
    {
        // Taken afresh on each pass, because the bolt may hand back a different array during the
        // frames stepped below. A reference kept from before could then show old points.
        const NuvraEngine::Particle& first = (*emitter.m_Particles)[0];
        const NuvraEngine::Particle& last = (*emitter.m_Particles)[99];
        Trace("first at own position %d, start light on it %d, end light on the last %d, energy %.0f",
              first.m_Position == own ? 1 : 0, bolt->startLight->get_transform()->get_position() == first.m_Position ? 1 : 0,
              bolt->endLight->get_transform()->get_position() == last.m_Position ? 1 : 0, last.m_Energy);
        // Seven frames on, the same checks run on a shape that has had time to change, so the
        // pinned ends are shown to hold beyond the first drawing.
        arena.StepFrames(7);
    }
    // The last point's height: 0.5 plus the noise's push, at most `scale`
    // times the noise's range of about one.
    const float lastY = (*emitter.m_Particles)[99].m_Position.y;
    // The allowance comes to 3 x 0.99 + 0.01 = 2.98, so the height may lie between -2.48 and 3.48.
    // The noise makes an exact value unfit for a trace, so just the outcome of the comparison is
    // printed.
    Trace("last point near half a unit up %d", std::fabs(lastY - 0.5f) < 3.0f * 0.99f * 1.0f + 0.01f ? 1 : 0);
    NuvraEngine::Object::Destroy(target);
    // Lets one frame pass before the baseline is taken, so that whatever the bolt still does in
    // the frame of the loss is not counted against it.
    arena.StepFrames(1);
    const int handed = emitter.m_Handed;
    // A point from the middle is watched, since the first one is pinned and would look unchanged
    // even on a bolt that was still being redrawn.
    const Vector3 frozen = (*emitter.m_Particles)[50].m_Position;
    arena.StepFrames(10);
    Trace("target gone: handed again %d, shape kept %d", emitter.m_Handed - handed,
          (*emitter.m_Particles)[50].m_Position == frozen ? 1 : 0);
    SetLegacyEmitterPort(previous);
}

// The frames add up as 1, then 7 and 7 for the two passes, then 1 and 10 after the target is
// destroyed, which makes 26.
TEST_F(PresentationBehaviourTest, ABoltFromTheSkyStartsHighNearItsTargetPinsItsFirstPointAndFreezesWhenTheTargetGoes)
{
    const ArenaRun run = Run(&StrikesFromTheSky);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 emitting 0, emitted 100, particles 100, sky y 25.00 within 2: 1",
        "1 first at own position 1, start light on it 1, end light on the last 1, energy 1",
        "8 first at own position 1, start light on it 1, end light on the last 1, energy 1",
        "15 last point near half a unit up 1",
        "26 target gone: handed again 0, shape kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// zigs 0: no emit call, no points, the lights stay put.
void DrawsNothingWithoutZigs(GameArena& arena)
{
    FakeServices fakes;
    HoldingEmitter emitter;
    LegacyEmitterPort* previous = SetLegacyEmitterPort(&emitter);
    LightningBolt* bolt = MakeObject("Bolt", Vector3::get_zero())->AddComponent<LightningBolt>();
    bolt->target = MakeObject("Target", Vector3(3.0f, 0.0f, 0.0f))->get_transform();
    bolt->zigs = 0;
    bolt->fromSky = false;
    // Set away from the origin, and from both the bolt and its target, so that a light moved to
    // any of them would show in the trace.
    bolt->endLight = MakeObject("EndLight", Vector3(1.0f, 2.0f, 3.0f))->get_transform();
    arena.StepFrames(3);
    TracePoint("end light", bolt->endLight->get_transform()->get_position());
    // The -1 keeps "no array at all" apart from an empty array. The expected 0 means that an array
    // without particles did reach the emitter.
    Trace("emitted %d, handed %d particles", emitter.m_Emitted,
          emitter.m_Particles != nullptr ? emitter.m_Particles->GetLength() : -1);
    SetLegacyEmitterPort(previous);
}

TEST_F(PresentationBehaviourTest, ABoltWithoutZigsDrawsNothingAndLeavesItsLights)
{
    const ArenaRun run = Run(&DrawsNothingWithoutZigs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 end light (1.00, 2.00, 3.00)",
        "3 emitted 0, handed 0 particles",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void ScalesTrails(GameArena& arena)
{
    FakeServices fakes;
    GameObject* root = MakeObject("Trails", Vector3::get_zero());
    TrailWidthScaler* scaler = root->AddComponent<TrailWidthScaler>();
    NuvraEngine::TrailRenderer* a = MakeObject("A", Vector3::get_zero(), root)->AddComponent<NuvraEngine::TrailRenderer>();
    NuvraEngine::TrailRenderer* b = MakeObject("B", Vector3::get_zero(), root)->AddComponent<NuvraEngine::TrailRenderer>();
    // The two trails differ in every width, so a scaler that copied one trail's widths to the
    // other would show. The zero end width has to stay zero.
    a->set_startWidth(0.5f);
    a->set_endWidth(0.25f);
    b->set_startWidth(1.0f);
    b->set_endWidth(0.0f);
    arena.StepFrames(1);
    // Each call multiplies the widths the trails have at that moment, so two calls compound: 0.5
    // goes to 1 and then 2, and 0.25 goes to 0.5 and then 1. Callers who want a fixed width must
    // not call it repeatedly.
    scaler->ScaleWidths(2.0f);
    scaler->ScaleWidths(2.0f);
    Trace("a %.2f..%.2f b %.2f..%.2f", a->get_startWidth(), a->get_endWidth(), b->get_startWidth(), b->get_endWidth());
}

TEST_F(PresentationBehaviourTest, ScalingTrailWidthsByTwoTwiceMakesEveryTrailFourTimesAsWide)
{
    const ArenaRun run = Run(&ScalesTrails);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 a 2.00..1.00 b 4.00..0.00"});
}

// ---------------------------------------------------------------------------

// The follower leaves its enemy's hierarchy, stands at its height over the
// enemy, sounds only on a step that grows by more than minGrowth, and goes
// the frame after its enemy went.
void PulsesAndFollows(GameArena& arena)
{
    FakeServices fakes;
    // Gives the enemy a parent, so that there is a place in the hierarchy for the follower to move
    // up to.
    GameObject* room = MakeObject("Room", Vector3::get_zero());
    GameObject* enemy = MakeObject("Enemy", Vector3(2.0f, 0.0f, 3.0f), room);
    GameObject* blobObject = MakeObject("Blob", Vector3(2.0f, 0.0f, 3.0f), enemy);
    PulsingFollower* blob = blobObject->AddComponent<PulsingFollower>();
    blob->minScale = 1.0f;
    blob->maxScale = 2.0f;
    blob->scaleFactor = 1.0f;
    blob->height = 1.5f;
    blob->growSpeed = 1.0f;
    arena.StepFrames(1);
    // Moved after the follower has left the enemy's hierarchy, so it no longer gets carried along.
    // Its new place, 1.5 above (-4, 0, 1), has to come from its own following.
    enemy->get_transform()->set_position(Vector3(-4.0f, 0.0f, 1.0f));
    arena.StepFrames(1);
    const Vector3 p = blobObject->get_transform()->get_position();
    Trace("blob under the room %d at (%.1f, %.1f, %.1f)", blobObject->get_transform()->get_parent() == room->get_transform() ? 1 : 0,
          p.x, p.y, p.z);
    // From a scale of 2 the targets ask for growth of 0.8, 1.5 and 2.5. minGrowth is not set here,
    // so the scenario relies on the component's default lying between the small step and the
    // larger ones.
    for (const float target : {2.8f, 3.5f, 4.5f})
    {
        // Set again for each target, along with the scale, so that a sound played for one target
        // cannot silence the next and every step starts from 2.
        blob->soundReady = true;
        blob->get_transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
        // The counter keeps running across the loop, so the sounds of one step are the difference
        // from the value before it.
        const int before = blob->soundsPlayed;
        blob->SetTarget(target);
        Trace("2 toward %.1f: sounds %d", target, blob->soundsPlayed - before);
    }
    // The follower is under the room by now, so destroying the enemy does not take it along as a
    // child. Its going a frame later is its own doing.
    NuvraEngine::Object::Destroy(enemy);
    arena.StepFrames(1);
    Trace("blob alive after its enemy went %d", NuvraEngine::Object::op_Implicit(blobObject) ? 1 : 0);
}

TEST_F(PresentationBehaviourTest, APulsingFollowerStandsOverItsEnemySoundsOnlyOnABigGrowthAndGoesAfterIt)
{
    const ArenaRun run = Run(&PulsesAndFollows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 blob under the room 1 at (-4.0, 1.5, 1.0)",
        "2 2 toward 2.8: sounds 0",
        "2 2 toward 3.5: sounds 1",
        "2 2 toward 4.5: sounds 1",
        "3 blob alive after its enemy went 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The console's lines on the first stage: one fills the first label and
// hides the second, two fill both, three also show the extra object;
// another stage leaves the prefab's texts.
void ShowsStageLines(GameArena&)
{
    FakeServices fakes;
    struct Case
    {
        int32_t m_Stage;
        std::vector<const char*> m_Lines;
    };
    // The list with no lines is there to show that nothing changes: both texts stay, the second
    // label is not hidden and the extra object stays off.
    const std::vector<Case> cases = {{0, {"a"}}, {0, {"a", "b"}}, {0, {"a", "b", "c"}}, {1, {"a", "b", "c"}}, {0, {}}};
    for (const Case& c : cases)
    {
        // Every case builds a new set of labels, so a label hidden by one case cannot carry over
        // into the next.
        GameObject* root = MakeObject("Stage Info", Vector3::get_zero());
        StageInfoLabels* info = root->AddComponent<StageInfoLabels>();
        for (const char* name : {"First", "Second"})
        {
            UILabel* label = MakeObject(name, Vector3::get_zero(), root)->AddComponent<UILabel>();
            label->SetText(NewString("-"));
            info->labels->Add(label);
        }
        info->extraObject = MakeObject("Extra", Vector3::get_zero(), root);
        // Switched off beforehand, so that a traced 1 proves that ShowLines turned it on.
        info->extraObject->SetActive(false);
        auto* lines = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
        for (const char* line : c.m_Lines)
            lines->Add(NewString(line));
        info->ShowLines(c.m_Stage, lines);
        UILabel* first = (*info->labels)[0];
        UILabel* second = (*info->labels)[1];
        Trace("stage %d, %d lines: %s %s%s extra %d", c.m_Stage, static_cast<int>(c.m_Lines.size()),
              Utf8(first->get_text()).c_str(), Utf8(second->get_text()).c_str(),
              second->get_gameObject()->get_activeSelf() ? "" : " (hidden)",
              info->extraObject->get_activeSelf() ? 1 : 0);
    }
}

TEST_F(PresentationBehaviourTest, StageInfoLabelsShowTheConsoleLinesOnlyOnTheFirstStage)
{
    const ArenaRun run = Run(&ShowsStageLines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 stage 0, 1 lines: a - (hidden) extra 0",
        "0 stage 0, 2 lines: a b extra 0",
        "0 stage 0, 3 lines: a b extra 1",
        "0 stage 1, 3 lines: - - extra 0",
        "0 stage 0, 0 lines: - - extra 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A repeating, self-hiding hint of 0.5 s: hidden and shown again every half
// second (the first frame at or past it) until the input controller dismisses it; its text from the list
// the debug overlay picks; the controller's block hides it; the scale tween
// takes the label's start and the hint's end.
void ShowsAimHints(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({});
    InputController* input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    GameObject* root = MakeObject("Aim Hint", Vector3::get_zero());
    AimHintLabel* hintLabel = root->AddComponent<AimHintLabel>();
    GameObject* text = MakeObject("Text", Vector3::get_zero(), root);
    hintLabel->label = text->AddComponent<UILabel>();
    // The tween is disabled at first, so that the label keeps its scale until a show sets the
    // tween's ends and duration.
    auto* pulse = text->AddComponent<Kite::KiteTweenScale>();
    pulse->set_enabled(false);
    hintLabel->tweenA = pulse;
    hintLabel->startA = Vector3(1.0f, 1.0f, 1.0f);
    // The two lists hold different texts at the same index. Which one appears tells the list that
    // was used: the first with the overlay on, the second with it off.
    hintLabel->keysPrimary->Add(NewString("debug text"));
    hintLabel->keysSecondary->Add(NewString("plain text"));
    AimHint* hint = Nuvra::Vorpex::New<AimHint>();
    hint->useTweenA = true;
    hint->endA = Vector3(2.0f, 2.0f, 1.0f);
    hint->displayTime = 0.5f;
    hint->repeat = true;
    hint->autoHide = true;
    hint->fontSize = 40;
    hintLabel->hints->Add(hint);
    arena.StepFrames(1);
    // Reads the text object's own active flag and not the one that follows its parents. In the
    // last step, where the root is inactive, "hidden" therefore still speaks of the label itself.
    auto state = [&] {
        return std::string(text->get_activeSelf() ? "shown" : "hidden") + " '" + Utf8(hintLabel->label->get_text()) +
               "'";
    };
    // Kinds count from 1: kind 1 is the first hint in the list, and kind 2, past the end of a list
    // of one, gives null instead of an error.
    Trace("started: %s, kind 1 %d, kind 2 %d", state().c_str(), hintLabel->HintFor(1) == hint ? 1 : 0,
          hintLabel->HintFor(2) == nullptr ? 1 : 0);
    // Set before the show, because the text is picked when the hint is shown; switching the
    // overlay does not rewrite a text already up.
    DevConsole::get_Instance()->ShowOverlay = false;
    hintLabel->Show(hintLabel->HintFor(1));
    Trace("shown: %s, size %d, tween %.1f -> %.1f over %.1f", state().c_str(), hintLabel->label->get_fontSize(),
          pulse->from.x, pulse->to.x, pulse->duration);
    // Each self-hiding show clears the record's pending flag: set it again
    // every frame and note the frames (of 1/60 s) in which a show ran.
    std::string shows;
    // Raised once before the loop, so that a show in the very first frame would be noticed as
    // well.
    hint->pending = true;
    // A half second is 30 frames of 1/60 s, met either exactly or one frame late. This gives 31,
    // 61 and 92. The next show would fall after frame 120, so the loop ends with the label up.
    for (int frame = 1; frame <= 120; ++frame)
    {
        arena.StepFrames(1);
        if (!hint->pending)
            shows += std::to_string(frame) + " ";
        hint->pending = true;
    }
    Trace("while repeating: %s, shows at %s", state().c_str(), shows.c_str());
    input->targetingBlocked = true;
    // The flag is plain data, so the label is asked to look at it again. The hint is still live
    // underneath, which is why clearing the flag brings the same text back with no new show.
    hintLabel->RefreshVisibility();
    Trace("blocked: %s", state().c_str());
    input->targetingBlocked = false;
    hintLabel->RefreshVisibility();
    Trace("unblocked: %s", state().c_str());
    input->set_TargetPicked(true);
    hintLabel->Dismiss();
    // Sixty frames are a full second, two of the hint's periods, so a repeat that survived the
    // dismissal would have come back by now.
    arena.StepFrames(60);
    Trace("dismissed: %s, picked %d", state().c_str(), input->get_TargetPicked() ? 1 : 0);
    DevConsole::get_Instance()->ShowOverlay = true;
    // Without repeat and self-hiding the label simply stays up, so the trace taken right after the
    // show concerns nothing but the text.
    hint->repeat = false;
    hint->autoHide = false;
    hintLabel->Show(hint);
    Trace("overlay up: %s", state().c_str());
    // With the HUD hidden under a panel a self-hiding, repeating hint is
    // not shown (and starts no routine on the inactive object).
    hintLabel->Dismiss();
    hint->repeat = true;
    hint->autoHide = true;
    // Deactivated after Dismiss has hidden the label, so a show that ignored the inactive parent
    // would still turn the label's own flag on and be seen. Starting a routine there would add a
    // log entry, which the test also checks for.
    root->SetActive(false);
    hintLabel->Show(hint);
    arena.StepFrames(1);
    Trace("under a panel: %s", state().c_str());
}

TEST_F(PresentationBehaviourTest, ARepeatingAimHintComesBackUntilDismissedFollowsTheOverlayAndTheBlock)
{
    const ArenaRun run = Run(&ShowsAimHints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 started: hidden 'aim_hint_idle', kind 1 1, kind 2 1",
        "1 shown: shown 'plain text', size 40, tween 1.0 -> 2.0 over 0.5",
        "121 while repeating: shown 'plain text', shows at 31 61 92 ",
        "121 blocked: hidden 'plain text'",
        "121 unblocked: shown 'plain text'",
        "181 dismissed: hidden 'plain text', picked 0",
        "181 overlay up: shown 'debug text'",
        "182 under a panel: hidden 'debug text'",
    };
    // No error entry once the scenario runs (start-up entries are frame -1).
    for (const std::string& entry : run.m_Log)
        EXPECT_EQ(entry.rfind("-1 ", 0), 0u) << entry;
    EXPECT_EQ(run.m_Trace, expected);
}

// On the game's own content: the HUD prefab's stage labels under the main
// scene's UI root show the console's three lines on the first stage.
class StageInfoContentTest : public GameContentArenaTest<StageInfoContentTest>
{
public:
    static constexpr const char* kBundleName = "stage-info-content";
};

void ShowsTheHudsStageLines(GameArena& arena)
{
    arena.StepFrames(3);
    DevConsole* console = DevConsole::get_Instance();
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Prefabs/Panel_Hud"));
    GameObject* uiRoot = GameObject::Find(NewString("UI Root"));
    // Checked together and followed by a return, since the lines below use all three and a missing
    // one would end in a null access instead of a readable message.
    arena.Expect(NuvraEngine::Object::op_Implicit(console) && prefab != nullptr && uiRoot != nullptr,
                 "the console, the HUD prefab and the UI root are there");
    if (!NuvraEngine::Object::op_Implicit(console) || prefab == nullptr || uiRoot == nullptr)
        return;
    // Filled before the HUD is instantiated, so the lines are already there when its stage labels
    // start.
    console->TextLines = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    for (const char* line : {"build 7", "seed 1234", "arena"})
        console->TextLines->Add(NewString(line));
    GameObject* hud = NuvraEngine::Object::Instantiate<GameObject>(prefab);
    hud->get_transform()->set_parent(uiRoot->get_transform());
    // Gives the new HUD two frames to start and fill its labels, which with the three before makes
    // the 5 in the expected lines.
    arena.StepFrames(2);
    // The true includes inactive objects, so the stage info is found even if its part of the HUD
    // is switched off.
    auto* infos = hud->GetComponentsInChildren<StageInfoLabels>(true);
    arena.Expect(infos->GetLength() == 1, "the HUD holds one stage info");
    if (infos->GetLength() != 1)
        return;
    StageInfoLabels* info = (*infos)[0];
    for (int32_t i = 0; i < info->labels->GetCount(); ++i)
    {
        UILabel* label = (*info->labels)[i];
        // Asks whether the label is active along with all its parents, so it also covers the place
        // under the UI root.
        Trace("label %d '%s' shown %d", i, Utf8(label->get_text()).c_str(),
              label->get_gameObject()->get_activeInHierarchy() ? 1 : 0);
    }
    Trace("stage %d, more shown %d", GameFlowController::get_StageIndex(),
          info->extraObject->get_activeInHierarchy() ? 1 : 0);
}

TEST_F(StageInfoContentTest, TheHudsStageLabelsShowTheConsoleLinesOnTheFirstStage)
{
    const ArenaRun run = Run(&ShowsTheHudsStageLines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Three lines: the first two labels show them and "More" comes on.
    const std::vector<std::string> expected = {
        "5 label 0 'build 7' shown 1",
        "5 label 1 'seed 1234' shown 1",
        "5 stage 0, more shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected) << ::testing::PrintToString(run.m_Trace);
}
} // namespace
} // namespace Game::Testing

// The random variant starter hands its target one variant: a receiver
// that counts what it is handed.
namespace Game::Testing::PresentationVariant
{
// Records the hand-over as it happens: how often, with what, and whether the receiver was enabled
// at that moment. The last of these cannot be found out later, because the starter enables its
// target afterwards.
class VariantStarterReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(VariantStarterReceiver, NuvraEngine::ScriptBehaviour)
public:
    void SetVariant(System::Object* variant)
    {
        ++received;
        enabledWhenHanded = get_enabled();
        last = variant;
    }
    int32_t received;
    bool enabledWhenHanded;
    System::Object* last;
};

// Passed to Run beside the scenario. It registers the shared arena scripts and then this receiver,
// which the scenario needs before it can add one as a component.
void RegisterVariantReceiver()
{
    RegisterArenaScripts();
    VariantStarterReceiver::VorpexClass();
}

// Thirty starters over the variants "a", "b", "c": each target is disabled
// on waking, handed one variant while still disabled, enabled after, and
// never handed another; across the thirty every variant comes up.
void StartsVariants(GameArena& arena)
{
    FakeServices fakes;
    // A fixed seed makes the draws the same on every run, so the expectation that all three
    // variants come up cannot fail by chance.
    NuvraEngine::Random::set_seed(77);
    constexpr int kStarters = 30;
    std::vector<VariantStarterReceiver*> receivers;
    for (int i = 0; i < kStarters; ++i)
    {
        GameObject* object = GameObject::New(NewString("Variant Prop"));
        // Kept inactive while the components are added and wired, so that the starter wakes with
        // its target and variants already set.
        object->SetActive(false);
        VariantStarterReceiver* receiver = object->AddComponent<VariantStarterReceiver>();
        RandomVariantStarter* starter = object->AddComponent<RandomVariantStarter>();
        starter->target = receiver;
        starter->variants = Nuvra::Vorpex::NewArray<System::Object*>(3);
        for (int32_t v = 0; v < 3; ++v)
            (*starter->variants)[v] = NewString(std::string(1, static_cast<char>('a' + v)).c_str());
        // Activation wakes the starter at once. The line traced before any frame shows the first
        // target disabled and nothing handed over yet, so the two happen at different times.
        object->SetActive(true);
        receivers.push_back(receiver);
    }
    Trace("woken: first target enabled %d, handed %d", receivers[0]->get_enabled() ? 1 : 0, receivers[0]->received);
    arena.StepFrames(5);
    std::string seen;
    int handedOnce = 0;
    int enabledAfter = 0;
    int disabledWhenHanded = 0;
    // The sums are read together: 30 handed once makes the other two meaningful, since a receiver
    // that was never handed anything would have no recorded state to speak of.
    for (VariantStarterReceiver* receiver : receivers)
    {
        handedOnce += receiver->received == 1 ? 1 : 0;
        enabledAfter += receiver->get_enabled() ? 1 : 0;
        disabledWhenHanded += receiver->enabledWhenHanded ? 0 : 1;
        // The cast to a string holds because the scenario puts nothing but strings into the
        // variants.
        const std::string variant = receiver->last != nullptr ? Utf8(static_cast<System::String*>(receiver->last)) : "";
        // Works as a set because each variant is a single letter, so a letter is found exactly
        // when it has been added before.
        if (seen.find(variant) == std::string::npos)
            seen += variant;
    }
    // The letters are added in the order of the draws, so sorting makes the text depend on which
    // variants came up and not on when.
    std::sort(seen.begin(), seen.end());
    Trace("handed once %d, disabled when handed %d, enabled after %d, variants seen %s", handedOnce,
          disabledWhenHanded, enabledAfter, seen.c_str());
}

TEST_F(PresentationBehaviourTest, ARandomVariantStarterHandsItsTargetOneVariantOnceAndEnablesIt)
{
    const ArenaRun run = Run(&StartsVariants, &RegisterVariantReceiver);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 woken: first target enabled 0, handed 0",
        "5 handed once 30, disabled when handed 30, enabled after 30, variants seen abc",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace Game::Testing::PresentationVariant

// Stands outside the namespaces and so spells out the full class name. A new field or method of
// the receiver has to be listed here for the runtime to know it. The last object is marked as not
// serialized, unlike the two fields before it.
VORPEX_BEGIN_CLASS(Game::Testing::PresentationVariant::VariantStarterReceiver, "Game", "VariantStarterReceiver",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(received, kFieldPublic)
    VORPEX_FIELD(enabledWhenHanded, kFieldPublic)
    VORPEX_FIELD(last, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetVariant)
VORPEX_END_CLASS()
