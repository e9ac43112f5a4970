// The transform tweens in the running arena: moves, scales, looks,
// rotations, shakes and punches; paths, splines and named paths; the
// transform requests; the one-frame steps; the game's facade; and a
// rendered scene of a cube on a closed path, a punched and a shaken one.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/Tween/TweenArenaSupport.h"

#include "Game/Presentation/Tween.h"
#include "Game/Presentation/Tween/NamedTweenPath.h"
#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Box;
using NuvraEngine::BoxFloat;
using NuvraEngine::GameObject;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;
using System::Collections::Hashtable;

// Makes the object most scenarios here work on: it carries a TweenProbe and stands at a world
// position, the origin by default. Rotation and scale are left as created, which is why a punched
// object is later expected back at scale (1, 1, 1).
GameObject* Host(const char* name, Vector3 at = Vector3(0, 0, 0))
{
    GameObject* object = GameObject::New(NewString(name));
    object->AddComponent<TweenProbe>();
    object->get_transform()->set_position(at);
    return object;
}

// Formats a vector for a trace line that is compared as text, so one fixed precision matters.
// Values printed through Describe do not pass through here, which is why some expected lines still
// hold "-0.000".
std::string V(Vector3 v)
{
    // Without this, a tiny negative such as -0.0002 would print as "-0.000" and fail a text
    // comparison against "0.000". Anything nearer to zero than half a thousandth becomes a plain
    // 0.
    char text[96];
    // Whole thousandths, with -0 written as 0.
    auto c = [](float f) { return std::fabs(f) < 0.0005f ? 0.0 : static_cast<double>(f); };
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", c(v.x), c(v.y), c(v.z));
    return text;
}

// Reads a request's table straight from the engine's registry. The newest request sits at index 0,
// so calling this right after a request gives that request's entry; another request made in
// between would shift it.
Hashtable* Queued(int32_t index = 0)
{
    return static_cast<Hashtable*>(TweenEngine::GetRegistry()->get_Item(index));
}

// Gives the first tween component on the object, or null when it has none. The scenarios step one
// frame after a request before they read fields through it, and must do so before the tween ends,
// since finished tweens are gone.
TweenEngine* TweenOn(GameObject* object)
{
    System::ArrayOf<TweenEngine*>* tweens = object->GetComponents<TweenEngine>();
    return tweens->GetLength() > 0 ? (*tweens)[0] : nullptr;
}

// Copies the listed points, in order, into a managed array, the form in which "path" entries and
// splines take them.
System::ArrayOf<Vector3>* Points(std::initializer_list<Vector3> points)
{
    System::ArrayOf<Vector3>* array = Nuvra::Vorpex::NewArray<Vector3>(static_cast<int32_t>(points.size()));
    int32_t i = 0;
    for (const Vector3& p : points)
        (*array)[i++] = p;
    return array;
}

// Table entries are managed objects, so a plain bool has to be boxed with its class before it can
// stand beside a key such as "islocal".
System::Object* BoxBool(bool value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &value);
}

// Counts the captured entries of exactly one log type over the whole capture so far, so the result
// is a running total and not the number since the last call.
int Count(const Nuvra::LogCapture& log, Nuvra::LogType type)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_LogType == type ? 1 : 0;
    return count;
}

// Each test runs one scenario function in the arena and judges it from outside, by the exit code,
// the log and the traced lines that come back in an ArenaRun. A scenario therefore reports by
// tracing text, and the test holds the expected text.
class TweenTransformTest : public CoreArenaTest
{
protected:
    // Host puts a TweenProbe on its objects, so the probes are registered with every run started
    // here. The rendered test starts its run another way and passes the same registration itself.
    static ArenaRun RunTween(GameArena::Scenario scenario) { return Run(scenario, &RegisterTweenProbes); }
};

// ---------------------------------------------------------------------------

void MovesScalesLooks(GameArena& arena)
{
    // The number that opens each expected line is the count of frames stepped so far: 2 after this
    // step and the next single one, 32 after thirty more. Adding or removing a step anywhere
    // shifts the numbers of all later lines.
    arena.StepFrames(1);
    // A local move to a Transform reaches the goal's world position, written
    // as a local position.
    GameObject* parent = Host("Parent", Vector3(10, 0, 0));
    GameObject* child = Host("Child");
    child->get_transform()->set_parent(parent->get_transform());
    // Set after the parenting, so the child starts at the parent's origin, world (10, 0, 0). The
    // expected local end (3, 1, 0) then lies at world (13, 1, 0), which tells the local reading of
    // the goal apart from a world move to (3, 1, 0).
    child->get_transform()->set_localPosition(Vector3(0, 0, 0));
    GameObject* goal = Host("Goal", Vector3(3, 1, 0));
    TweenEngine::MoveTo(child, Table({{"position", goal->get_transform()}, {"time", BoxFloat(0.25f)},
                                      {"islocal", BoxBool(true)}}));
    // A move by (0, 0, 5) in its own space on an object turned about y.
    GameObject* turned = Host("Turned");
    // A yaw of 90 turns the object's own z axis onto world x, so a move by (0, 0, 5) in its own
    // space has to end at (5, 0, 0). A move in world space would end at (0, 0, 5).
    turned->get_transform()->set_eulerAngles(Vector3(0, 90, 0));
    TweenEngine::MoveBy(turned, Vector3(0, 0, 5), 0.25f);
    // Scale by and scale add.
    GameObject* by = Host("By");
    by->get_transform()->set_localScale(Vector3(1, 3, 1));
    // The start scale is 3 on y because 1 * 2 and 1 + 1 give the same 2 on x and z. On y the two
    // requests part: scaling by 2 gives 6, adding 1 gives 4.
    TweenEngine::ScaleBy(by, Vector3(2, 2, 2), 0.25f);
    GameObject* add = Host("Add");
    add->get_transform()->set_localScale(Vector3(1, 3, 1));
    TweenEngine::ScaleAdd(add, Vector3(1, 1, 1), 0.25f);
    // A look from yaw 350 to a target at yaw 10 turns the short way.
    GameObject* looker = Host("Looker");
    looker->get_transform()->set_eulerAngles(Vector3(0, 350, 0));
    // The target lies in the direction of yaw 10, with 0.0174533 turning degrees into radians.
    // Going from 350 the short way is +20, so the stored end is 370 and not 10; an end of 10 would
    // sweep back through 340 degrees.
    TweenEngine::LookTo(looker, Vector3(std::sin(10.0f * 0.0174533f), 0, std::cos(10.0f * 0.0174533f)), 0.25f);
    // A look about y only keeps the start pitch and roll.
    GameObject* yawOnly = Host("YawOnly");
    yawOnly->get_transform()->set_eulerAngles(Vector3(20, 0, 10));
    // Seen from the origin, (5, 5, 0) lies to the side and above, so a free look would also tilt
    // the object. Held to y, the result is yaw 90 with the starting 20 and 10 untouched.
    TweenEngine::LookTo(yawOnly, Table({{"looktarget", Box(Vector3(5, 5, 0))}, {"axis", Text("y")},
                                        {"time", BoxFloat(0.25f)}}));
    // A body is moved through the physics step.
    GameObject* bodyPrefab = NuvraEngine::Resources::Load<GameObject>(NewString("Tween/BodyCube"));
    GameObject* body = NuvraEngine::Object::Instantiate<GameObject>(bodyPrefab);
    TweenEngine::MoveTo(body, Vector3(0, 0, 4), 0.25f);
    // One frame lets the requests become running tweens, whose fields can then be read. In
    // vectorTargets, index 1 holds the end value.
    arena.StepFrames(1);
    const float lookEnd = (*TweenOn(looker)->vectorTargets)[1].y;
    Trace("look end angle %.1f, physics %d", static_cast<double>(lookEnd), TweenOn(body)->usesPhysics);
    // Thirty frames outlast every 0.25 second tween started above, so what follows reads resting
    // values and expects no tween to be left.
    arena.StepFrames(30);
    Trace("child local %s", V(child->get_transform()->get_localPosition()).c_str());
    Trace("turned %s", V(turned->get_transform()->get_position()).c_str());
    Trace("scale by %s, add %s", V(by->get_transform()->get_localScale()).c_str(),
          V(add->get_transform()->get_localScale()).c_str());
    const Vector3 yaw = yawOnly->get_transform()->get_eulerAngles();
    Trace("looker yaw %.1f; yaw only %s", static_cast<double>(looker->get_transform()->get_eulerAngles().y),
          V(yaw).c_str());
    Trace("body %s", V(body->get_transform()->get_position()).c_str());
    Trace("tweens left %d", TweenEngine::CountTweens());
}

TEST_F(TweenTransformTest, MovesScalesAndLooksReachTheirEnds)
{
    const ArenaRun run = RunTween(&MovesScalesLooks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 look end angle 370.0, physics 1",
        "32 child local (3.000, 1.000, 0.000)",
        "32 turned (5.000, 0.000, 0.000)",
        "32 scale by (2.000, 6.000, 2.000), add (2.000, 4.000, 2.000)",
        "32 looker yaw 10.0; yaw only (20.000, 90.000, 10.000)",
        "32 body (0.000, 0.000, 4.000)",
        "32 tweens left 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void PathMoves(GameArena& arena)
{
    // Steps before the log capture is made, so that messages of the first frame stay out of the
    // error count below.
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // Closed once the current position is put in front: the ends wrap, so
    // the tangents at the start and the end are one.
    GameObject* loop = Host("Loop", Vector3(0, 0, 0));
    // The object's own position goes in front, giving four points: (0, 0, 0), (2, 0, 0), (2, 0,
    // 2), (0, 0, 0). The spline needs one more control point at each end, so vectorTargets holds
    // six.
    TweenEngine::MoveTo(loop, Table({{"path", Points({Vector3(2, 0, 0), Vector3(2, 0, 2), Vector3(0, 0, 0)})},
                                     {"time", BoxFloat(0.5f)}, {"easing", BoxEase(EaseKind::Linear)}}));
    // From-current false jumps to the first point.
    GameObject* jump = Host("Jump", Vector3(-5, 0, 0));
    // The object stands at (-5, 0, 0), off the path. With "fromcurrent" false that position is not
    // added as a first point, so after one frame the object is already at (0, 0, 0) instead of
    // travelling there.
    TweenEngine::MoveTo(jump, Table({{"path", Points({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)})},
                                     {"fromcurrent", BoxBool(false)}, {"time", BoxFloat(0.5f)}}));
    // One point: an error, and the tween goes.
    GameObject* lone = Host("Lone", Vector3(0, 0, 0));
    TweenEngine::MoveTo(lone, Table({{"path", Points({Vector3(1, 0, 0)})}}));
    arena.StepFrames(1);
    // For the closed path the added front point copies the one before the end, and the added back
    // point copies the one after the start: c[0] = c[3] = (2, 0, 2) and c[5] = c[2] = (2, 0, 0).
    System::ArrayOf<Vector3>* c = TweenOn(loop)->vectorTargets;
    const int32_t last = c->GetLength() - 1;
    Trace("loop control %d points: front %s = %s, back %s = %s", c->GetLength(), V((*c)[0]).c_str(),
          V((*c)[last - 2]).c_str(), V((*c)[last]).c_str(), V((*c)[2]).c_str());
    // The curve's tangent where it leaves the start and where it comes back.
    const Vector3 leaving = 0.5f * ((*c)[2] - (*c)[0]);
    const Vector3 entering = 0.5f * ((*c)[last] - (*c)[last - 2]);
    TweenEngine::TweenSpline* spline = TweenOn(loop)->pathSpline;
    Trace("tangent at start %s, at end %s; curve from %s to %s", V(leaving).c_str(), V(entering).c_str(),
          V(spline->PointAt(0)).c_str(), V(spline->PointAt(1)).c_str());
    Trace("jump at %s", V(jump->get_transform()->get_position()).c_str());
    Trace("lone: %d error, tween %d", Count(log, Nuvra::kLogTypeError), TweenOn(lone) != nullptr);
    // Outlasts both half-second paths. The loop then stands on its start again and the jumper on
    // its last point.
    arena.StepFrames(40);
    Trace("loop back at %s, jump at %s, %d tweens", V(loop->get_transform()->get_position()).c_str(),
          V(jump->get_transform()->get_position()).c_str(), TweenEngine::CountTweens());
}

TEST_F(TweenTransformTest, PathMovesCloseTheirLoopsJumpToTheStartAndRefuseOnePoint)
{
    const ArenaRun run = RunTween(&PathMoves);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The run's errors are not required to be empty here, because the path of one point logs one
    // on purpose; the trace counts it instead.
    const std::vector<std::string> expected = {
        "2 loop control 6 points: front (2.000, 0.000, 2.000) = (2.000, 0.000, 2.000), back (2.000, 0.000, 0.000) = "
        "(2.000, 0.000, 0.000)",
        "2 tangent at start (0.000, 0.000, -1.000), at end (0.000, 0.000, -1.000); curve from (0.000, 0.000, 0.000) to "
        "(0.000, 0.000, 0.000)",
        "2 jump at (0.000, 0.000, 0.000)",
        "2 lone: 1 error, tween 0",
        "42 loop back at (0.000, 0.000, 0.000), jump at (2.000, 0.000, 0.000), 0 tweens",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void RotationsShakesPunches(GameArena& arena)
{
    arena.StepFrames(1);
    // The shake draws random offsets, so the seed is fixed before it is requested. The check that
    // it moved more than 0.05 in x then meets the same numbers on every run.
    NuvraEngine::Random::set_seed(239);
    GameObject* to = Host("To");
    to->get_transform()->set_eulerAngles(Vector3(0, 10, 0));
    // From 10 to 350 the short way is -20, so the stored end is -10. Once the tween has ended the
    // angle reads as 350 again, since angles are read back between 0 and 360.
    TweenEngine::RotateTo(to, Vector3(0, 350, 0), 0.25f);
    GameObject* by = Host("By");
    by->get_transform()->set_eulerAngles(Vector3(0, 0, 90));
    // The amount counts whole turns, so 0.5 about y is 180 degrees. The object is rolled by 90,
    // which lays its up axis along world -x. A turn about world y would also flip forward but
    // would swing up to +x; keeping up shows that the turn is about the object's own axis.
    TweenEngine::RotateBy(by, Vector3(0, 0.5f, 0), 0.25f);
    // A shake in x only, with a speed entry that a shake does not read.
    GameObject* shake = Host("Shake", Vector3(1, 2, 3));
    // The three start coordinates differ, so a mix-up of axes would show. With no amount on y and
    // z, these must stay at exactly 2 and 3.
    TweenEngine::ShakePosition(shake, Table({{"amount", Box(Vector3(1, 0, 0))}, {"time", BoxFloat(0.5f)},
                                             {"speed", BoxFloat(100.0f)}}));
    GameObject* punch = Host("Punch");
    TweenEngine::PunchScale(punch, Table({{"amount", Box(Vector3(1, -1, 0))}, {"time", BoxFloat(0.5f)},
                                          {"speed", BoxFloat(100.0f)}}));
    arena.StepFrames(1);
    // Describe gives just the type name for the easing, so this line shows that the punch's table
    // holds an EaseKind. The number behind it is checked in the Requests scenario.
    Trace("rotate to end %s; punch easing %s", V((*TweenOn(to)->vectorTargets)[1]).c_str(),
          Describe(Queued(0)->GetText("easing")).c_str());
    // Taken after the first tween frame, when forward still reads (0, 0, 1), so it serves as the
    // start direction for the comparison at the end.
    const Vector3 forwardBefore = by->get_transform()->get_forward();
    const Vector3 upBefore = by->get_transform()->get_up();
    bool steady = true;
    float widest = 0.0f;
    // Steps one frame at a time so that the widest swing is seen on the way; at the end alone the
    // shake would read as no movement. Thirty-two frames run past the half second, so the loop
    // also leaves both objects at rest.
    for (int frame = 0; frame < 32; ++frame)
    {
        arena.StepFrames(1);
        const Vector3 at = shake->get_transform()->get_position();
        steady = steady && at.y == 2.0f && at.z == 3.0f;
        widest = std::max(widest, std::fabs(at.x - 1.0f));
    }
    Trace("rotate to at %s", V(to->get_transform()->get_eulerAngles()).c_str());
    Trace("rotate by: forward %s from %s, up kept %d", V(by->get_transform()->get_forward()).c_str(),
          V(forwardBefore).c_str(), (by->get_transform()->get_up() - upBefore).get_sqrMagnitude() < 1e-6f);
    Trace("shake: y and z kept %d, moved in x %d, back at %s, tweens %d", steady, widest > 0.05f,
          V(shake->get_transform()->get_position()).c_str(), TweenEngine::CountTweens(shake));
    Trace("punch back at %s, tweens %d", V(punch->get_transform()->get_localScale()).c_str(),
          TweenEngine::CountTweens(punch));
    // The curve is back at 0 when its time reaches 1, which is what brings a punched object back
    // to its starting scale.
    Trace("punch curve 0.075: %.4f, 1: %.4f, mirrored %d", static_cast<double>(TweenEngine::PunchCurve(1, 0.075f)),
          static_cast<double>(TweenEngine::PunchCurve(1, 1.0f)), TweenEngine::PunchCurve(1, 0.2f) != 0.0f);
}

TEST_F(TweenTransformTest, RotationsTurnTheShortWayAndShakesAndPunchesEndWhereTheyBegan)
{
    const ArenaRun run = RunTween(&RotationsShakesPunches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 rotate to end (0.000, -10.000, 0.000); punch easing Game.EaseKind",
        "34 rotate to at (0.000, 350.000, 0.000)",
        "34 rotate by: forward (0.000, 0.000, -1.000) from (0.000, 0.000, 1.000), up kept 1",
        "34 shake: y and z kept 1, moved in x 1, back at (1.000, 2.000, 3.000), tweens 0",
        "34 punch back at (1.000, 1.000, 1.000), tweens 0",
        "34 punch curve 0.075: 0.5946, 1: 0.0000, mirrored 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// The punch offsets frame by frame: a negative amplitude mirrors the curve.
void PunchFrames(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* punch = Host("Punch");
    // Amounts of 1 and -1 on x and y make the two offsets cancel: if x reads 1.3, y must read 0.7.
    // The 0 on z must leave that axis at exactly 1.
    TweenEngine::PunchScale(punch, Table({{"amount", Box(Vector3(1, -1, 0))}, {"time", BoxFloat(0.5f)}}));
    bool mirrored = true;
    // Checks each frame while the half-second punch is under way. One failing frame keeps the flag
    // false for good, and the 29 steps after the first give the 30 in the expected line.
    for (int frame = 0; frame < 29; ++frame)
    {
        arena.StepFrames(1);
        const Vector3 s = punch->get_transform()->get_localScale();
        mirrored = mirrored && std::fabs((s.x - 1.0f) + (s.y - 1.0f)) < 1e-6f && s.z == 1.0f;
    }
    Trace("mirrored every frame %d", mirrored);
}

TEST_F(TweenTransformTest, ANegativePunchAmplitudeMirrorsThePositiveCurve)
{
    const ArenaRun run = RunTween(&PunchFrames);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"30 mirrored every frame 1"});
}

// ---------------------------------------------------------------------------

void PathsAndSplines(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // Evenly spaced points on a line make the answers easy to work out: the length is 2, and half
    // of the way is the middle point (1, 0, 0).
    System::ArrayOf<Vector3>* straight = Points({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)});
    Trace("straight: length %.4f, at 0.5 %s, at 0 %s, at 1 %s", static_cast<double>(TweenEngine::PathLength(straight)),
          V(TweenEngine::PathPoint(straight, 0.5f)).c_str(), V(TweenEngine::PathPoint(straight, 0.0f)).c_str(),
          V(TweenEngine::PathPoint(straight, 1.0f)).c_str());
    // Two points are enough for a path and give a straight line: a quarter of (4, 0, 8) is (1, 0,
    // 2).
    System::ArrayOf<Vector3>* two = Points({Vector3(0, 0, 0), Vector3(4, 0, 8)});
    Trace("two points at 0.25: %s", V(TweenEngine::PathPoint(two, 0.25f)).c_str());
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(5, -1, 2);
    // Built directly from control points, with no end points added. The first and last merely
    // shape the curve, so it runs from p1 at 0 to p2 at 1 and never visits p0 or p3.
    TweenEngine::TweenSpline* four = TweenEngine::TweenSpline::New(Points({p0, p1, p2, p3}));
    // The Catmull-Rom value halfway between p1 and p2, worked out by hand. The mean is (2, 2, 0.5)
    // and the correction 0.0625 * (-1, 5, -1), giving (1.9375, 2.3125, 0.4375), which prints as
    // (1.938, 2.312, 0.438).
    const Vector3 middle = 0.5f * (p1 + p2) + 0.0625f * ((p1 - p0) + (p2 - p3));
    Trace("four: 0 %s, 1 %s, 0.5 %s = %s", V(four->PointAt(0)).c_str(), V(four->PointAt(1)).c_str(),
          V(four->PointAt(0.5f)).c_str(), V(middle).c_str());
    System::ArrayOf<Vector3>* five = Points({p0, p1, p2, p3, Vector3(7, 7, 7)});
    // Five control points give two sections, p1 to p2 and p2 to p3, so 0.5 falls exactly on p2.
    // That is the element overwritten next; the answer stays (3, 2, 1) because the spline kept its
    // own points.
    TweenEngine::TweenSpline* fiveSpline = TweenEngine::TweenSpline::New(five);
    (*five)[2] = Vector3(100, 100, 100);
    Trace("five at 0.5: %s (a copy)", V(fiveSpline->PointAt(0.5f)).c_str());
    TweenEngine::TweenSpline* three = TweenEngine::TweenSpline::New(Points({p0, p1, p2}));
    // A section needs four control points, so three give an index error as soon as a point is
    // asked for. The same happens for a time below 0 on a valid spline. Raised runs the call and
    // gives the name of the exception thrown.
    Trace("three points: %s; below 0: %s", Raised([&] { three->PointAt(0.5f); }).c_str(),
          Raised([&] { four->PointAt(-0.5f); }).c_str());

    // Named paths: found in any letter case, as a copy; a second of one
    // name fails and the first stays; an unknown name answers null.
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Tween/FivePath"));
    GameObject* first = NuvraEngine::Object::Instantiate<GameObject>(prefab);
    // Works because the prefab has been instantiated just before: that is what makes the path
    // known by name.
    System::ArrayOf<Vector3>* nodes = NamedTweenPath::GetPath(NewString("FIVE nodes"));
    Trace("found %d nodes, third %s", nodes != nullptr ? nodes->GetLength() : -1, V((*nodes)[2]).c_str());
    (*nodes)[2] = Vector3(9, 9, 9);
    // Asks a second time after the first answer was overwritten. If GetPath handed out the stored
    // array, this would read (9, 9, 9).
    Trace("copy: third again %s", V((*NamedTweenPath::GetPath(NewString("five nodes")))[2]).c_str());
    GameObject* second = NuvraEngine::Object::Instantiate<GameObject>(prefab);
    (void)second;
    // Reads the table of paths itself and not through GetPath, because that gives the component,
    // and the components of the two instances have to be told apart. Their points are alike.
    NamedTweenPath* registered =
        static_cast<NamedTweenPath*>(NamedTweenPath::GetPaths()->get_Item(NewString("five nodes")));
    Trace("second of the name: %d exception, first stays %d", Count(log, Nuvra::kLogTypeException),
          registered == first->GetComponent<NamedTweenPath>());
    // The capture already holds the exception from the second instance, so the message about the
    // unknown name is found by the growth in entries, here one line.
    const size_t logsBefore = log.Entries().size();
    const bool unknown = NamedTweenPath::GetPath(NewString("nowhere")) == nullptr;
    const std::vector<Nuvra::LogCapture::Entry> after = log.Entries();
    Trace("unknown: null %d, %d line: %s", unknown, static_cast<int>(after.size() - logsBefore),
          after.size() > logsBefore ? after.back().m_Message.c_str() : "none");
}

TEST_F(TweenTransformTest, PathFunctionsSplinesAndNamedPaths)
{
    const ArenaRun run = RunTween(&PathsAndSplines);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 straight: length 2.0000, at 0.5 (1.000, 0.000, 0.000), at 0 (0.000, 0.000, 0.000), at 1 (2.000, 0.000, "
        "0.000)",
        "1 two points at 0.25: (1.000, 0.000, 2.000)",
        "1 four: 0 (1.000, 2.000, 0.000), 1 (3.000, 2.000, 1.000), 0.5 (1.938, 2.312, 0.438) = (1.938, 2.312, 0.438)",
        "1 five at 0.5: (3.000, 2.000, 1.000) (a copy)",
        "1 three points: System.IndexOutOfRangeException; below 0: System.IndexOutOfRangeException",
        "1 found 5 nodes, third (2.000, 0.000, 0.000)",
        "1 copy: third again (2.000, 0.000, 0.000)",
        "1 second of the name: 1 exception, first stays 1",
        "1 unknown: null 1, 1 line: Tween path not found: no path has that name.",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Requests(GameArena& arena)
{
    // No further frame is stepped in this scenario. Everything traced below is what a request does
    // during the call itself: the table it queues and the pose it sets at once.
    arena.StepFrames(1);
    // Move-to with a Transform goal: three snapshots that stay put.
    GameObject* mover = Host("Mover");
    GameObject* goal = Host("Goal", Vector3(1, 2, 3));
    goal->get_transform()->set_localScale(Vector3(2, 2, 2));
    TweenEngine::MoveTo(mover, Table({{"position", goal->get_transform()}, {"time", BoxFloat(5.0f)}}));
    // Moves the goal after the request. The queued position must still read (1, 2, 3); a table
    // that kept the Transform itself would follow it to (9, 9, 9).
    goal->get_transform()->set_position(Vector3(9, 9, 9));
    Hashtable* q = Queued();
    Trace("snapshots: position %s, rotation %s, scale %s, %d entries", Describe(q->GetText("position")).c_str(),
          Describe(q->GetText("rotation")).c_str(), Describe(q->GetText("scale")).c_str(), q->get_Count());
    GameObject* plain = Host("Plain");
    TweenEngine::MoveTo(plain, Table({{"position", Box(Vector3(1, 0, 0))}, {"time", BoxFloat(5.0f)}}));
    // The plain goal gives 6 entries against 8 above. The difference is the rotation and scale
    // that a Transform goal adds.
    Trace("vector goal: %d entries (%s %s)", Queued()->get_Count(), Describe(Queued()->GetText("kind")).c_str(),
          Describe(Queued()->GetText("variant")).c_str());

    // Move-from along a path that ends where the object stands: the same
    // length; elsewhere one longer, ending at the prior position.
    GameObject* home = Host("Home", Vector3(2, 0, 0));
    // The object stands at (2, 0, 0), already the last path point, so nothing is appended. It is
    // put at the first point, (0, 0, 5), within the call.
    TweenEngine::MoveFrom(home, Table({{"path", Points({Vector3(0, 0, 5), Vector3(2, 0, 0)})}}));
    auto* homePath = static_cast<System::ArrayOf<Vector3>*>(Queued()->GetText("path"));
    Trace("from home: %d points, object at %s", homePath->GetLength(), V(home->get_transform()->get_position()).c_str());
    GameObject* away = Host("Away", Vector3(7, 0, 0));
    // From (7, 0, 0) the same two points do not lead back to where the object stood, so that
    // position is appended as the third. It has to be noted before the object is moved to the
    // start of the path.
    TweenEngine::MoveFrom(away, Table({{"path", Points({Vector3(0, 0, 5), Vector3(2, 0, 0)})}}));
    auto* awayPath = static_cast<System::ArrayOf<Vector3>*>(Queued()->GetText("path"));
    Trace("from away: %d points ending %s, object at %s", awayPath->GetLength(), V((*awayPath)[2]).c_str(),
          V(away->get_transform()->get_position()).c_str());
    GameObject* lift = Host("Lift", Vector3(1, 2, 3));
    // Giving one axis changes that axis alone: the object jumps from (1, 2, 3) to (1, 8, 3), and
    // the goal is its whole former position. The value is a boxed integer, so number entries need
    // not be floats.
    TweenEngine::MoveFrom(lift, Table({{"y", BoxInt(8)}}));
    Trace("from y: object at %s, goal %s", V(lift->get_transform()->get_position()).c_str(),
          Describe(Queued()->GetText("position")).c_str());

    // Rotate-from a Transform with the local flag: the local angles become
    // the transform's world angles.
    GameObject* pivot = Host("Pivot");
    pivot->get_transform()->set_eulerAngles(Vector3(0, 30, 0));
    GameObject* spinner = Host("Spinner");
    spinner->get_transform()->set_parent(pivot->get_transform());
    spinner->get_transform()->set_localEulerAngles(Vector3(0, 0, 0));
    GameObject* facing = Host("Facing");
    facing->get_transform()->set_eulerAngles(Vector3(0, 45, 0));
    // The pivot is turned by 30 and the model by 45. The local angle becomes 45 and not 15, so the
    // spinner does not end up facing as the model does; the way back leads to its former local
    // angles.
    TweenEngine::RotateFrom(spinner, Table({{"rotation", facing->get_transform()}, {"islocal", BoxBool(true)}}));
    Trace("rotate from: local %s, goal %s", V(spinner->get_transform()->get_localEulerAngles()).c_str(),
          Describe(Queued()->GetText("rotation")).c_str());

    // Look-from about y: only the yaw changes at once, and a rotation back.
    GameObject* watcher = Host("Watcher");
    watcher->get_transform()->set_eulerAngles(Vector3(10, 0, 5));
    // The target (5, 5, 0) lies at yaw 90. Pitch 10 and roll 5 stay, and the former angles become
    // the goal of a tween queued as "rotate", not as a look.
    TweenEngine::LookFrom(watcher, Table({{"looktarget", Box(Vector3(5, 5, 0))}, {"axis", Text("y")}}));
    Trace("look from: at %s, kind %s, goal %s", V(watcher->get_transform()->get_eulerAngles()).c_str(),
          Describe(Queued()->GetText("kind")).c_str(), Describe(Queued()->GetText("rotation")).c_str());

    // A punch given easing 5 eases with 32; priming queues a move of nothing.
    GameObject* kicked = Host("Kicked");
    TweenEngine::PunchPosition(kicked, Table({{"amount", Box(Vector3(1, 0, 0))}, {"easing", BoxInt(5)}}));
    // Stays -1 if the entry cannot be unboxed, so a missing easing shows in the trace as a value
    // no expected line holds.
    int32_t punchEase = -1;
    if (const auto* ease = static_cast<const EaseKind*>(Nuvra::Vorpex::UnboxValue(Queued()->GetText("easing"))))
        punchEase = static_cast<int32_t>(*ease);
    Trace("punch easing %d", punchEase);
    GameObject* primed = Host("Primed");
    TweenEngine::PrimeObject(primed);
    Trace("prime: %s %s, amount %s, time %s", Describe(Queued()->GetText("kind")).c_str(),
          Describe(Queued()->GetText("variant")).c_str(), Describe(Queued()->GetText("amount")).c_str(),
          Describe(Queued()->GetText("time")).c_str());
    // A missing target is an error before anything moves.
    Trace("null target: %s", Raised([] { TweenEngine::MoveFrom(nullptr, Vector3(1, 1, 1), 1.0f); }).c_str());
    // The requests above include five-second moves that were never run, so they are dropped before
    // the scenario returns.
    TweenEngine::StopTweens();
}

TEST_F(TweenTransformTest, RequestsSnapshotGoalsAndSetUpFromStatesAtOnce)
{
    const ArenaRun run = RunTween(&Requests);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 snapshots: position (1.000, 2.000, 3.000), rotation (-0.000, 0.000, 0.000), scale (2.000, 2.000, 2.000), 8 "
        "entries",
        "1 vector goal: 6 entries ('move' 'to')",
        "1 from home: 2 points, object at (0.000, 0.000, 5.000)",
        "1 from away: 3 points ending (7.000, 0.000, 0.000), object at (0.000, 0.000, 5.000)",
        "1 from y: object at (1.000, 8.000, 3.000), goal (1.000, 2.000, 3.000)",
        "1 rotate from: local (0.000, 45.000, 0.000), goal (-0.000, 0.000, 0.000)",
        "1 look from: at (10.000, 90.000, 5.000), kind 'rotate', goal (10.000, 0.000, 5.000)",
        "1 punch easing 32",
        "1 prime: 'move' 'by', amount (0.000, 0.000, 0.000), time 0.0000",
        "1 null target: System.NullReferenceException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Steps(GameArena& arena)
{
    // One long frame of 0.1 seconds makes the scaling by frame time visible: FloatStep(0, 10, 2)
    // gives 0 + 10 * 2 * 0.1 = 2.
    arena.StepFramesOf(1, 0.1);
    Trace("float step %.4f at frame time %.3f", static_cast<double>(TweenEngine::FloatStep(0, 10, 2)),
          static_cast<double>(NuvraEngine::Time::get_deltaTime()));
    // Returns to the arena's usual frame length; the damped steps below depend on the current
    // frame time.
    arena.StepFrames(1);
    // Two move steps toward one goal cover the same share of what is left:
    // each starts from zero velocity.
    GameObject* follower = Host("Follower");
    // Both steps happen in the same frame with the same frame time, so they can differ only by
    // velocity carried over. Dividing each by the distance still open before it, 10 and then 10 -
    // first, makes them comparable.
    TweenEngine::MoveStep(follower, Vector3(10, 0, 0), 1.0f);
    const float first = follower->get_transform()->get_position().x;
    TweenEngine::MoveStep(follower, Vector3(10, 0, 0), 1.0f);
    const float second = follower->get_transform()->get_position().x - first;
    Trace("move steps: %.4f then %.4f of what was left", static_cast<double>(first / 10.0f),
          static_cast<double>(second / (10.0f - first)));
    // A rotate step with only a duration turns toward (0, 0, 0).
    GameObject* turner = Host("Turner");
    turner->get_transform()->set_eulerAngles(Vector3(0, 40, 0));
    TweenEngine::RotateStep(turner, Table({{"time", BoxInt(1)}}));
    Trace("rotate step toward zero %d", turner->get_transform()->get_eulerAngles().y < 40.0f);
    // Orienting to the path leaves a look target in the caller's table.
    GameObject* orienting = Host("Orienting");
    // The table is kept in a variable because the result is read from it: the step adds a
    // "looktarget" entry to the very table passed in, so a caller who uses the table again finds
    // it there.
    Hashtable* table = Table({{"position", Box(Vector3(0, 0, 10))}, {"orienttopath", BoxBool(true)}});
    TweenEngine::MoveStep(orienting, table);
    Trace("orient: look target %s", Describe(table->GetText("looktarget")).c_str());
    // A look step about y changes only the y angle.
    GameObject* yaw = Host("Yaw");
    yaw->get_transform()->set_eulerAngles(Vector3(10, 0, 20));
    TweenEngine::LookStep(yaw, Table({{"looktarget", Box(Vector3(5, 5, 0))}, {"axis", Text("y")}}));
    const Vector3 angles = yaw->get_transform()->get_eulerAngles();
    Trace("look step y: x %.3f, z %.3f, y turned %d", static_cast<double>(angles.x), static_cast<double>(angles.z),
          angles.y > 1.0f);
    // A move with a look target turns toward it after the frame's step.
    GameObject* runner = Host("Runner");
    // A look time of 0.0001 is far shorter than a frame, so the turn is practically complete each
    // frame. The runner starts out facing +z, and three frames later its forward reads (1, 0, 0),
    // toward the target.
    TweenEngine::MoveTo(runner, Table({{"position", Box(Vector3(10, 0, 0))}, {"looktarget", Box(Vector3(10, 0, 0))},
                                       {"looktime", BoxFloat(0.0001f)}, {"easing", BoxEase(EaseKind::Linear)}}));
    arena.StepFrames(3);
    const Vector3 at = runner->get_transform()->get_position();
    const Vector3 ahead = runner->get_transform()->get_forward();
    Trace("runner at x>0 %d, facing the target %s", at.x > 0.0f, V(ahead).c_str());
    // The runner is still on its way after three frames, so its tween is stopped here.
    TweenEngine::StopTweens();
}

TEST_F(TweenTransformTest, OneFrameStepsDampFromRestAndLookAfterTheFramesMove)
{
    const ArenaRun run = RunTween(&Steps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    // Checked with ASSERT because the lines are then read by index; with fewer lines those reads
    // would run past the end.
    ASSERT_EQ(run.m_Trace.size(), 6u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 float step 2.0000 at frame time 0.100");
    // Both steps cover one share: the second did not start with the first's
    // velocity.
    const std::string& steps = run.m_Trace[1];
    // Cuts out the six characters after each label, a digit, the point and four decimals, and
    // compares them with each other. The share itself is not fixed by this test, just that both
    // steps have the same one.
    EXPECT_EQ(steps.substr(steps.find("move steps: ") + 12, 6), steps.substr(steps.find("then ") + 5, 6)) << steps;
    EXPECT_EQ(run.m_Trace[2], "2 rotate step toward zero 1");
    EXPECT_EQ(run.m_Trace[3], "2 orient: look target (0.000, 0.000, 1.451)");
    EXPECT_EQ(run.m_Trace[4], "2 look step y: x 10.000, z 20.000, y turned 1");
    EXPECT_EQ(run.m_Trace[5], "5 runner at x>0 1, facing the target (1.000, 0.000, 0.000)");
}

// ---------------------------------------------------------------------------

// A card of the room card map moved through the game's facade: it glides to
// its target with ease 27 and hears its completion once; a second card
// stopped halfway stays where it stood.
void Facade(GameArena& arena)
{
    // The expected "16 Card ended" counts from this frame: the card's 0.25 seconds end 15 frames
    // later, which puts a frame at a sixtieth of a second.
    arena.StepFrames(1);
    GameObject* card = Host("Card");
    // Stopping an object that has no tweens must do no harm; the move that follows still has to
    // run.
    Tween::StopAll(card);
    Tween::MoveTo(card, TweenArgs::Move(27, 0.25f, Vector3(0, 4, 0), card, NewString("Ended")));
    GameObject* other = Host("Other");
    Tween::MoveTo(other, TweenArgs::Move(27, 1.0f, Vector3(8, 0, 0), other, NewString("Ended")));
    // Half of the other card's one-second move, and past the end of the first card's.
    arena.StepFrames(30);
    Tween::StopAll(other);
    const Vector3 stopped = other->get_transform()->get_position();
    // Gives the stopped card time to finish its second, had the stop not held. Its position must
    // compare equal to the last bit, and no "ended" line for it may appear in the trace.
    arena.StepFrames(30);
    Trace("card at %s, tweens %d", V(card->get_transform()->get_position()).c_str(), TweenEngine::CountTweens(card));
    // Ease 27 overshoots the goal halfway through.
    Trace("other kept %d at x %.2f", other->get_transform()->get_position() == stopped, static_cast<double>(stopped.x));
}

TEST_F(TweenTransformTest, TheFacadeGlidesACardAndStopsAnother)
{
    const ArenaRun run = RunTween(&Facade);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "16 Card ended",
        "61 card at (0.000, 4.000, 0.000), tweens 0",
        "61 other kept 1 at x 8.65",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

std::string s_FrameFolder;

// A cube along the closed named path, a second punched in scale, a third
// shaken (seeded), seen from above; four frames written and each frame's
// positions traced.
void RenderedScene(GameArena& arena)
{
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    arena.Expect(NuvraEngine::Object::op_Implicit(view), "the arena has a main camera");
    // Everything below works through the camera, so a missing one is reported to the arena and the
    // scenario ends here.
    if (!NuvraEngine::Object::op_Implicit(view))
        return;
    view->set_orthographic(true);
    view->set_orthographicSize(5.0f);
    view->get_transform()->set_position(Vector3(0, 20, 0));
    // Looking straight down, the usual up direction would lie along the line of sight, so world z
    // is given as up. With a size of 5 and a square picture, x and z from -5 to 5 are in view.
    view->get_transform()->LookAt(Vector3(0, 0, 0), Vector3(0, 0, 1));
    // Seeded before the shake is requested, since the shaken positions are part of the golden
    // trace.
    NuvraEngine::Random::set_seed(2391);
    // Has to come before the walker's move, which looks the path up by the name "loop"; without an
    // instance in the scene there is no such path.
    GameObject* pathObject =
        NuvraEngine::Object::Instantiate<GameObject>(NuvraEngine::Resources::Load<GameObject>(NewString("Tween/ClosedPath")));
    (void)pathObject;
    GameObject* cube = NuvraEngine::Resources::Load<GameObject>(NewString("Tween/Cube"));
    GameObject* red = NuvraEngine::Resources::Load<GameObject>(NewString("Tween/RedCube"));
    GameObject* walker = NuvraEngine::Object::Instantiate<GameObject>(cube);
    walker->get_transform()->set_position(Vector3(-3, 0, -2));
    GameObject* punched = NuvraEngine::Object::Instantiate<GameObject>(red);
    punched->get_transform()->set_position(Vector3(2, 0, 2));
    GameObject* shaken = NuvraEngine::Object::Instantiate<GameObject>(cube);
    shaken->get_transform()->set_position(Vector3(-2, 0, 2.5f));
    TweenEngine::MoveTo(walker, Table({{"path", NamedTweenPath::GetPath(NewString("loop"))},
                                       {"time", BoxFloat(1.5f)}, {"easing", BoxEase(EaseKind::Linear)}}));
    TweenEngine::PunchScale(punched, Vector3(1.5f, 1.5f, 1.5f), 1.5f);
    TweenEngine::ShakePosition(shaken, Vector3(0.8f, 0, 0.8f), 1.5f);
    // Of the 91 passes, those at 0, 30, 60 and 90 write a picture in place of the plain step.
    // Every fifth pass traces, so the golden list holds 19 lines. Changing either interval changes
    // the golden file.
    for (int frame = 0; frame <= 90; ++frame)
    {
        if (frame % 30 == 0)
            arena.CaptureFrame(s_FrameFolder + "/TweenFrame" + std::to_string(frame) + ".png");
        else
            arena.StepFrames(1);
        if (frame % 5 == 0)
            Trace("walker %s punched %s shaken %s", V(walker->get_transform()->get_position()).c_str(),
                  V(punched->get_transform()->get_localScale()).c_str(),
                  V(shaken->get_transform()->get_position()).c_str());
    }
}

// Joined by the compiler from two string literals, so the macro has to be a literal as well.
constexpr const char* kRenderGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/Tween/TweenTransformGolden.txt";

TEST_F(TweenTransformTest, ARenderedSceneMovesPunchesAndShakesCubesOnItsGoldenTrace)
{
    s_FrameFolder = NUVRA_GAME_TEST_ROOT;
    // Goes past RunTween because a rendered run also needs the picture size, here 320 by 320.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &RenderedScene, 320, 320, &RegisterTweenProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    // Uses the same steps and file names as the scenario. Just the existence of each picture is
    // checked; what the cubes do is judged by the trace.
    for (int frame = 0; frame <= 90; frame += 30)
    {
        const std::string path = s_FrameFolder + "/TweenFrame" + std::to_string(frame) + ".png";
        std::FILE* file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr) << path;
        if (file != nullptr)
            std::fclose(file);
    }
    ExpectGoldenList(kRenderGolden,
                     "# A cube on the closed named path \"Loop\", a punched and a seeded shaken cube: every fifth\n"
                     "# frame's walker position, punched scale and shaken position.\n",
                     run.m_Trace);
}
} // namespace
} // namespace Game::Testing
