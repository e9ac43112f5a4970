// The arena's roaming hazards and their emitters, the rising floor hazard
// over its scale tween, and the edge markers a floor probe puts down.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Hazards/EdgeMarkerPlacer.h"
#include "Game/World/Hazards/PatrollingHazard.h"
#include "Game/World/Hazards/PeriodicRespawner.h"
#include "Game/World/Hazards/RoamingHazard.h"
#include "Game/World/Hazards/ScaleTween.h"
#include "Game/World/Hazards/TimedHazard.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
// Hears the emitters' warnings and, on an arena's root, the roaming
// hazards' touch, which makes the hazard stick to the player.
class HazardHearer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HazardHearer, NuvraEngine::ScriptBehaviour)
public:
    // Tracing here shows how often the touch arrives; StartFollowing is what makes the hazard
    // stick, so without a hearer on the root this test could not see the following.
    void OnRoamingHazardTouch(RoamingHazard* hazard)
    {
        Trace("touch heard from %s", Utf8(hazard->get_gameObject()->get_name()).c_str());
        hazard->StartFollowing();
    }
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        // Only warnings that begin with the emitter's prefix are traced (rfind at position 0 is a
        // starts-with test), so other log output cannot disturb the expected lines.
        const std::string text = Utf8(message);
        if (type == NuvraEngine::LogType::Warning && text.rfind("The hazard emitter", 0) == 0)
            Trace("warning: %s", text.c_str());
    }
};

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// A destroyed engine object can still have a non-null pointer; the engine's own conversion reports
// it as gone, which a plain null check would miss.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

std::string Text(Vector2 p)
{
    // Two decimals are kept, so texts compare equal when points agree after rounding; snprintf
    // cuts an overlong text at the buffer's end.
    char text[48];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", p.x, p.y);
    return text;
}

// A hazard whose object never starts: its path is whatever the test puts in.
RoamingHazard* IdleHazard(const char* name, Vector2 candidate, float minStep, float maxStep, int32_t chasePercent)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    RoamingHazard* hazard = object->AddComponent<RoamingHazard>();
    // Lowest and highest are the same on both axes, so the random draw can only give the
    // candidate: (3, 3) becomes x from 3 to 3 and z from 3 to 3.
    hazard->rangeX = Vector2(candidate.x, candidate.x);
    hazard->rangeZ = Vector2(candidate.y, candidate.y);
    hazard->minStep = minStep;
    hazard->maxStep = maxStep;
    // The squares are filled in by hand because the inactive object runs no start-up code; the
    // running hazards further down set only minStep and maxStep.
    hazard->minStepSquared = minStep * minStep;
    hazard->maxStepSquared = maxStep * maxStep;
    hazard->chasePercent = chasePercent;
    // Heading +z into the origin.
    hazard->pathPoints->Add(Vector2(0.0f, -4.0f));
    // The last point is the origin, so the length of whatever NextPoint returns is also the length
    // of the step.
    hazard->pathPoints->Add(Vector2(0.0f, 0.0f));
    return hazard;
}

void RegisterHearer()
{
    // Passed to Run so that HazardHearer is known to the script runtime, beside the arena's usual
    // scripts, before a test adds it or looks up its methods.
    RegisterArenaScripts();
    HazardHearer::VorpexClass();
}

void Roaming(GameArena& arena)
{
    FakeServices fakes;
    // At (20, 20) the player is well outside the -5 to 5 ranges used here, so a chase point cannot
    // be mistaken for a random one.
    PlayerCharacter* player = MakeZonePlayer(fakes, arena, Vector3(20.0f, 0.0f, 20.0f));

    // With a chase chance of 100 percent a random point can come only from the rule against two
    // chases in a row. The step limits of 1 and 100 leave the trip of about 24 units between (3,
    // 3) and the player alone.
    RoamingHazard* chaser = IdleHazard("Chaser", Vector2(3.0f, 3.0f), 1.0f, 100.0f, 100);
    std::string kinds;
    for (int32_t i = 0; i < 6; ++i)
    {
        const Vector2 next = chaser->NextPoint();
        // NextPoint only returns the point; adding it here makes it the last point for the next
        // round, as the path's own growth would.
        chaser->pathPoints->Add(next);
        // Counts as a chase only if the player's position comes through without being clamped or
        // moved aside.
        kinds += next == Vector2(20.0f, 20.0f) ? "player " : "random ";
    }
    Trace("chase 100: %s", kinds.c_str());

    struct Case
    {
        const char* name;
        Vector2 candidate;
        float minStep;
        float maxStep;
    };
    // Each candidate breaks one rule, except the last, which must come back unchanged. The two
    // straight cases move aside along (-z, x) of their own direction: heading (0, 1) shifts x by
    // -0.2, heading (0, -1) shifts it by +0.2.
    for (const Case& c : {Case{"too near", {1.0f, 0.0f}, 3.0f, 100.0f}, Case{"too far", {10.0f, 0.0f}, 1.0f, 5.0f},
                          Case{"straight on", {0.0f, 4.0f}, 1.0f, 100.0f},
                          Case{"straight back", {0.0f, -3.0f}, 1.0f, 100.0f}, Case{"a turn", {3.0f, 3.0f}, 1.0f, 100.0f}})
    {
        // A chase chance of 0 keeps the player out of it, and a new hazard for each case starts
        // again from the same two points.
        const Vector2 next = IdleHazard(c.name, c.candidate, c.minStep, c.maxStep, 0)->NextPoint();
        Trace("%s: %s, %.3f from the last point", c.name, Text(next).c_str(), next.get_magnitude());
    }

    // A path repeats for a seed.
    std::string paths[2];
    for (std::string& path : paths)
    {
        // Seeding inside the loop puts the generator back in the same state for both rounds; no
        // frame is stepped in between, so no other script draws from it.
        NuvraEngine::Random::set_seed(7);
        RoamingHazard* hazard = IdleHazard("Seeded", Vector2(0.0f, 0.0f), 2.0f, 6.0f, 0);
        hazard->rangeX = hazard->rangeZ = Vector2(-5.0f, 5.0f);
        // Drops the two points the helper put in, so InitPath starts from an empty list and the
        // count below is its own.
        hazard->pathPoints->Clear();
        hazard->InitPath();
        for (int32_t i = 0; i < hazard->pathPoints->GetCount(); ++i)
            path += Text((*hazard->pathPoints)[i]);
    }
    // Each point's text has one opening bracket, so counting them counts points: 4 make one cubic
    // segment of start, two controls and end.
    Trace("seed 7 twice: %zu points each, same %d", std::count(paths[0].begin(), paths[0].end(), '('),
          paths[0] == paths[1]);

    // A running hazard: a frame longer than its one-second segments.
    GameObject* object = GameObject::New(NewString("Roamer"));
    // The path has only x and z; the height of 0.5 is given here to show that moving along it
    // leaves y alone.
    object->get_transform()->set_position(Vector3(0.0f, 0.5f, 0.0f));
    RoamingHazard* roamer = object->AddComponent<RoamingHazard>();
    roamer->rangeX = roamer->rangeZ = Vector2(-5.0f, 5.0f);
    roamer->minStep = 2.0f;
    roamer->maxStep = 6.0f;
    roamer->segmentDuration = 1.0f;
    // 30 frames of 1/60 s are half of the one-second segment, so the path must still have its
    // first 4 points.
    arena.StepFrames(30);
    const Vector3 at = object->get_transform()->get_position();
    Trace("after 0.5 s: %d points, height %.2f, start away from the player %d", roamer->pathPoints->GetCount(), at.y,
          (Vector2(at.x, at.z) - Vector2(20.0f, 20.0f)).get_magnitude() > 6.0f);
    // The player touches it: the arena root hears it once and the hazard
    // sticks to the player; other colliders do nothing.
    GameObject* arenaRoot = GameObject::New(NewString("Arena Root"));
    arenaRoot->AddComponent<HazardHearer>();
    GameObject* touchObject = GameObject::New(NewString("Touch Roamer"));
    // The hearer sits on the parent, not on the hazard, so a traced touch has travelled up to the
    // arena's root.
    touchObject->get_transform()->set_parent(arenaRoot->get_transform());
    RoamingHazard* touched = touchObject->AddComponent<RoamingHazard>();
    touched->rangeX = touched->rangeZ = Vector2(-5.0f, 5.0f);
    // One frame lets the hazard start before it is touched.
    arena.StepFrames(1);
    GameObject* crate = GameObject::New(NewString("Crate"));
    // The handler is called directly, not through physics, so each touch happens exactly once and
    // in a known order. The crate lacks the player tag and must leave no trace; the foot's second
    // touch must leave none either.
    touched->OnTriggerEnter(crate->AddComponent<NuvraEngine::BoxCollider>());
    NuvraEngine::Collider* foot = player->GetComponentInChildren<NuvraEngine::Collider>();
    touched->OnTriggerEnter(foot);
    touched->OnTriggerEnter(foot);
    arena.StepFrames(2);
    const Vector3 stuck = touched->get_transform()->get_position();
    Trace("touched: following %d, at the player %d", touched->followPlayer,
          Vector3::Distance(stuck, player->get_transform()->get_position()) < 1e-4f);
    // Stands in for a long frame: 2.5 s gone on a path whose segment lasts 1 s. Evaluate is called
    // by hand so that no normal update comes between the change and the reading.
    roamer->elapsed = 2.5f;
    const Vector3 late = roamer->Evaluate();
    const int32_t n = roamer->pathPoints->GetCount();
    // Neighbouring segments share a point, so one more segment adds 3 points, 4 becoming 7, and
    // the newest segment is the last four. Only one second is taken off in a frame: 2.5 - 1 leaves
    // t at 1.5, where the curve runs on past its end.
    const Vector2 past = RoamingHazard::CubicBezier(1.5f, (*roamer->pathPoints)[n - 4], (*roamer->pathPoints)[n - 3],
                                                    (*roamer->pathPoints)[n - 2], (*roamer->pathPoints)[n - 1]);
    Trace("2.5 s in one frame: %d points, evaluated at t 1.5 %d", n,
          (Vector2(late.x, late.z) - past).get_magnitude() < 1e-4f);
}

TEST_F(CoreArenaTest, TheRoamingPathChasesClampsAndNudgesItsStepsAndAddsOneSegmentAFrame)
{
    // The scenario runs in an arena of its own and hands back an exit code, a log and a trace. The
    // exit code is asserted first, because a trace cut short by a failed run would only confuse
    // the comparison.
    const ArenaRun run = Run(&Roaming, &RegisterHearer);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each trace line starts with the frame it was written in, so these strings fix the timing as
    // well as the values.
    const std::vector<std::string> expected = {
        // Never two chase points in a row.
        "2 chase 100: player random player random player random ",
        // Out to exactly minStep, in to exactly maxStep.
        "2 too near: (3.00, 0.00), 3.000 from the last point",
        "2 too far: (5.00, 0.00), 5.000 from the last point",
        // Straight on (0°) and straight back (180°) move aside by 0.2.
        "2 straight on: (-0.20, 4.00), 4.005 from the last point",
        "2 straight back: (0.20, -3.00), 3.007 from the last point",
        "2 a turn: (3.00, 3.00), 4.243 from the last point",
        "2 seed 7 twice: 4 points each, same 1",
        "32 after 0.5 s: 4 points, height 0.50, start away from the player 1",
        "33 touch heard from Touch Roamer",
        "35 touched: following 1, at the player 1",
        // One segment more, and the frame's t past its end.
        "35 2.5 s in one frame: 7 points, evaluated at t 1.5 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The trace can match while a script logs errors, so the log is checked as well.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

std::string Segment(HazardEmitter* emitter)
{
    // Before the first spawn and after a removal there is no hazard to ask, so this must come
    // before the component is read.
    if (!Alive(emitter->currentHazard))
        return "none";
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", emitter->currentHazard->GetComponent<RoamingHazard>()->segmentDuration);
    return text;
}

void Emitting(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    // Hooked up before the emitter exists, so none of its warnings is missed. Heard is static,
    // hence the null target, and it is found by name through the class registration at the end.
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   HazardHearer::VorpexClass()->FindMethod("Heard", 3, 0))));
    GameObject* root = GameObject::New(NewString("Arena Root"));
    GameObject* prefab = GameObject::New(NewString("Roamer Prefab"));
    // The prefab is an ordinary active object in the scene, so it is parked 30 units down, away
    // from the hazards made from it.
    prefab->get_transform()->set_position(Vector3(0.0f, -30.0f, 0.0f));
    RoamingHazard* roaming = prefab->AddComponent<RoamingHazard>();
    roaming->rangeX = roaming->rangeZ = Vector2(-5.0f, 5.0f);
    roaming->minStep = 2.0f;
    roaming->maxStep = 6.0f;
    GameObject* object = GameObject::New(NewString("Emitter A"));
    object->get_transform()->set_parent(root->get_transform());
    HazardEmitter* emitter = object->AddComponent<HazardEmitter>();
    emitter->hazardPrefab = prefab;
    emitter->respawnDelay = 0.5f;
    // The barrel is a free object of its own, so the direction it faces later can only come from
    // the emitter turning it.
    emitter->aimPart = GameObject::New(NewString("Barrel"));
    // Ten frames without a spawn show that a new emitter waits: the hazard comes only after
    // Restart.
    arena.StepFrames(10);
    Trace("new: speed %.1f, hazard %s", emitter->speed, Segment(emitter).c_str());
    emitter->Restart();
    int32_t frames = 0;
    // The cap of 100 frames, over three times the expected wait, keeps a hazard that never comes
    // from hanging the run.
    while (!Alive(emitter->currentHazard) && frames < 100)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("recycled: a hazard %d frames later, segments %s, under the arena %d", frames, Segment(emitter).c_str(),
          emitter->currentHazard->get_transform()->get_parent() == root->get_transform());
    // Gives the hazard time to move, so the barrel has to follow it and not just face the place
    // where it appeared.
    arena.StepFrames(20);
    const Vector3 toHazard = (emitter->currentHazard->get_transform()->get_position() -
                              emitter->aimPart->get_transform()->get_position())
                                 .get_normalized();
    // A dot product above 0.999 means the barrel points within about 2.6 degrees of the hazard.
    Trace("the barrel faces the hazard %d",
          Vector3::Dot(emitter->aimPart->get_transform()->get_forward(), toHazard) > 0.999f);
    // The segment length is 9 divided by the speed and reaches the living hazard at once: 9 / 9
    // gives 1.00 with no frame stepped.
    emitter->set_Speed(9.0f);
    Trace("speed 9: segments %s", Segment(emitter).c_str());
    // Zero has no usable quotient: the emitter stores the speed but leaves the hazard's 1.00 in
    // place. The warning is logged inside the setter, so it is traced ahead of the line below.
    emitter->set_Speed(0.0f);
    Trace("speed 0: speed %.1f, segments %s", emitter->speed, Segment(emitter).c_str());
    // A negative speed is refused in the same way and gets its own warning; the 3 straight after
    // it shows that a good speed takes hold again, 9 / 3 = 3.00.
    emitter->set_Speed(-2.0f);
    emitter->set_Speed(3.0f);
    Trace("speed 3: segments %s", Segment(emitter).c_str());
    emitter->RemoveHazard();
    // 60 frames are twice the respawn delay of 0.5 s, so a hazard still absent by then was removed
    // for good, unlike after Restart.
    arena.StepFrames(60);
    Trace("removed: hazard %s a second later", Segment(emitter).c_str());
}

TEST_F(CoreArenaTest, TheEmitterHandsItsSpeedToItsHazardAndRespawnsItAfterARecycle)
{
    // Run gets RegisterHearer here as well, because the scenario looks up Heard through the class.
    const ArenaRun run = Run(&Emitting, &RegisterHearer);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "10 new: speed 3.0, hazard none",
        // 9 / 3: the prefab's own 3 would hide a wrong speed, so speed 9 follows.
        // Half a second: the countdown reaches 0 on the 31st frame of 1/60 s.
        "41 recycled: a hazard 31 frames later, segments 3.00, under the arena 1",
        "61 the barrel faces the hazard 1",
        "61 speed 9: segments 1.00",
        // No speed gives no segment length: the hazard keeps its own, and
        // each such speed is named once.
        "61 warning: The hazard emitter \"Emitter A\" got speed 0.000000; its hazard keeps its segment duration.",
        "61 speed 0: speed 0.0, segments 1.00",
        "61 warning: The hazard emitter \"Emitter A\" got speed -2.000000; its hazard keeps its segment duration.",
        "61 speed 3: segments 3.00",
        "121 removed: hazard none a second later",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

constexpr float kRiseZ = 30.0f;
// Set while Rising builds its scene and read by StartSize and TraceRise, so neither helper may be
// called before that.
RisingHazard* s_Rise;
NuvraEngine::ParticleSystem* s_Sparks;


void Obstacle(const char* name, Vector3 at)
{
    GameObject* block = GameObject::New(NewString(name));
    // Layer 11 is the one MakeFloorGraphs treats as obstacles. The block is 0.8 wide, so it fits
    // inside a 1-unit cell, and the grid keeps its old answer until that part is rebuilt.
    block->set_layer(11);
    block->get_transform()->set_position(at);
    block->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(0.8f, 1.0f, 0.8f));
}

int32_t WalkableAt(Vector3 at)
{
    Waypath::NearestNodeConstraint* any = Waypath::NearestNodeConstraint::New();
    // Without this the search would pass over a blocked cell and return the nearest walkable one,
    // so the answer could be 1 even where a block stands.
    any->constrainWalkability = false;
    const Waypath::NNInfo info = Waypath::WaypathCore::active->GetNearest(at, any);
    // No node near the point also counts as not walkable.
    return info.node != nullptr && info.node->walkable ? 1 : 0;
}

// Reads the start size from the native particle system behind the script component, so it is the
// value the hazard's writes really reached.
float StartSize() { return Nuvra::NativeReceiver<Nuvra::ParticleSystem>(s_Sparks).GetInitialModule().startSize.scalar; }

// Each frame's changes: warning, growth, fully up, snapped back.
void TraceRise(int32_t frame, std::string& seen)
{
    // Height alone separates down from the rest, which works because the start scale has y 0; done
    // then tells growing from fully up.
    const float height = s_Rise->get_transform()->get_localScale().y;
    const std::string now = std::string(s_Rise->warningObject->get_activeSelf() ? "warning" : "-") +
                            (height > 0.0f ? (s_Rise->done ? " up" : " growing") : " down");
    // Writes only when the state differs from the last one. The text starts empty, so the first
    // frame always gives a line.
    if (now != seen)
        Trace("frame %d: %s", frame, (seen = now).c_str());
}

void Rising(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeZonePlayer(fakes, arena, Vector3(-20.0f, 0.0f, 0.0f));
    MakeOpenRoom();
    MakeFloorGraphs("Rise Graphs", kRiseZ);
    // Cell centres of the grid, inside the box the hazard rebuilds.
    const Vector3 here(0.5f, 0.0f, kRiseZ + 0.5f);
    // The grid spans x -8 to 8 and z 26 to 34, so cell centres lie on halves. The rebuilt box, 6 x
    // 6 around the hazard at z 32, spans x -3 to 3 and z 29 to 35 and holds both points.
    const Vector3 later(-2.5f, 0.0f, kRiseZ + 2.5f);
    // Placed after the grid was made, so its cell still reads walkable until the hazard has it
    // rebuilt. Half a unit up puts the underside of the 1-high block on the floor.
    Obstacle("Before The Rise", here + Vector3(0.0f, 0.5f, 0.0f));

    GameObject* object = GameObject::New(NewString("Rising Floor"));
    // Kept inactive until every field is set, since enabling the hazard starts its first cycle.
    object->SetActive(false);
    object->get_transform()->set_position(Vector3(0.0f, 0.0f, kRiseZ + 2.0f));
    GameObject* warning = GameObject::New(NewString("Warning"));
    warning->get_transform()->set_parent(object->get_transform());
    GameObject* sparks = GameObject::New(NewString("Sparks"));
    sparks->get_transform()->set_parent(object->get_transform());
    s_Sparks = sparks->AddComponent<NuvraEngine::ParticleSystem>();
    s_Rise = object->AddComponent<RisingHazard>();
    s_Rise->warningObject = warning;
    s_Rise->startScale = Vector3(1.0f, 0.0f, 1.0f);
    s_Rise->endScale = Vector3(1.0f, 1.0f, 1.0f);
    s_Rise->duration = 0.5f;
    s_Rise->ease = 3; // t squared
    // Equal ends take the chance out of the first delay: the rise starts 1 s after enabling, with
    // no seed needed.
    s_Rise->firstDelayMin = s_Rise->firstDelayMax = 1.0f;
    s_Rise->holdTime = 1.0f;
    // As long as the warning's lead of half a second, so in later cycles the warning comes as soon
    // as the hazard has re-armed.
    s_Rise->rearmDelay = 0.5f;
    s_Rise->scaleParticles = true;
    s_Rise->particleSizeEnd = 2.0f;
    s_Rise->graphBoxSize = Vector3(6.0f, 2.0f, 6.0f);
    object->SetActive(true);
    Trace("enabled: warning %d, scale %.2f, walkable where the block stands %d", warning->get_activeSelf(),
          s_Rise->get_transform()->get_localScale().y, WalkableAt(here));

    std::string seen;
    bool sized = false;
    // Starts at 3 because MakeZonePlayer used two frames. The end at 380 falls inside the third
    // growth, which begins at 367 and takes 30 frames, so the player's death interrupts a rise.
    for (int32_t frame = 3; frame <= 380; ++frame)
    {
        arena.StepFrames(1);
        TraceRise(frame, seen);
        const float height = s_Rise->get_transform()->get_localScale().y;
        // The flag keeps this to the first frame above 0.2. Early in the growth both curves are
        // near 0 and could not be told apart.
        if (!sized && height > 0.2f)
        {
            sized = true;
            // The scale is t squared, so its root gives back t: the root of 0.226 is 0.475, and a
            // size running evenly from 0 to 2 must then be 0.950. Had the size followed the eased
            // scale, it would be about 0.45.
            Trace("mid-growth: scale %.3f, start size %.3f, size linear in t %d", height, StartSize(),
                  std::fabs(StartSize() - 2.0f * std::sqrt(height)) < 1e-3f);
        }
        // The floor has been fully up since frame 93 and drops at 153, so the first rebuild is
        // over by now. The second block goes down only after this check, so that rebuild cannot
        // have seen it.
        if (frame == 150)
        {
            Trace("after the first rise: walkable where the block stands %d", WalkableAt(here));
            Obstacle("After The Rise", later + Vector3(0.0f, 0.5f, 0.0f));
        }
        // The second rise has come and gone, from 215 to 305; the later cell still reading
        // walkable shows that it rebuilt nothing.
        if (frame == 330)
            Trace("after the second rise: walkable where the later block stands %d", WalkableAt(later));
    }
    // The player dies while the third cycle grows.
    player->isDead = true;
    // 120 frames leave room for a restart to show: after the first drop the warning came back 32
    // frames later, which here would be frame 413.
    for (int32_t frame = 381; frame <= 500; ++frame)
    {
        arena.StepFrames(1);
        TraceRise(frame, seen);
    }
    Trace("dead player: stopped %d, scale %.2f, start size %.2f", s_Rise->stopped,
          s_Rise->get_transform()->get_localScale().y, StartSize());
    // A rebuild would have found the later block.
    Waypath::WaypathCore::active->Scan();
    // The counterpart to the check at frame 330: the same cell now turns unwalkable, so the block
    // was a real obstacle all along and only a rebuild was lacking.
    Trace("rescanned: walkable where the later block stands %d", WalkableAt(later));
}

TEST_F(CoreArenaTest, TheRisingHazardWarnsRisesHoldsAndRearmsRebuildingTheGraphOnceAndStopsWithThePlayer)
{
    const ArenaRun run = Run(&Rising);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 enabled: warning 0, scale 0.00, walkable where the block stands 1",
        "3 frame 3: - down",
        // The first delay of 1 s: the warning half a second ahead.
        "33 frame 33: warning down",
        "63 frame 63: warning growing",
        // t 0.475: the scale eased (t squared), the start size linear (2 t).
        "77 mid-growth: scale 0.226, start size 0.950, size linear in t 1",
        "93 frame 93: warning up",
        "150 after the first rise: walkable where the block stands 0",
        // Up for 1 s, then 0.5 s to re-arm: the warning at once, the rise
        // 0.5 s later.
        "153 frame 153: - down",
        "185 frame 185: warning down",
        "215 frame 215: warning growing",
        "245 frame 245: warning up",
        "305 frame 305: - down",
        // No second rebuild: the block put down after the first stays unseen.
        "330 after the second rise: walkable where the later block stands 1",
        "337 frame 337: warning down",
        "367 frame 367: warning growing",
        // The player dies: back down, for good.
        "381 frame 381: - down",
        "500 dead player: stopped 1, scale 0.00, start size 0.00",
        "500 rescanned: walkable where the later block stands 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// ---------------------------------------------------------------------------

void Markers(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameUtil::InitLayers();
    // A 10 x 10 slab of walkway on a floor layer far from the arena.
    GameObject* slab = GameObject::New(NewString("Walkway"));
    // The layer number comes from GameUtil, so its layers are set up before it is read.
    slab->set_layer(GameUtil::get_Layer5());
    // The slab covers 45 to 55 in x and z with its top at y 0, the height of the points probed
    // below.
    slab->get_transform()->set_position(Vector3(50.0f, -0.5f, 50.0f));
    slab->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(10.0f, 1.0f, 10.0f));
    GameObject* parent = GameObject::New(NewString("Markers"));
    EdgeMarkerPlacer* placer = GameObject::New(NewString("Placer"))->AddComponent<EdgeMarkerPlacer>();
    arena.StepFrames(2);
    GameObject* inside = placer->MarkIfEdge(parent, Vector3(50.0f, 0.0f, 50.0f));
    // This point lies exactly on the east edge, so half of the square around it has no floor; the
    // one before is 5 units from every edge.
    GameObject* edge = placer->MarkIfEdge(parent, Vector3(55.0f, 0.0f, 50.0f));
    // A null marker is a proper result here, so the name and the parent are read only when there
    // is one.
    Trace("inside the floor: marker %d; over its edge: marker %d named %s under the parent %d, markers %d",
          Alive(inside), Alive(edge), Alive(edge) ? Nuvra::Vorpex::StringToUtf8(edge->get_name()).c_str() : "-",
          Alive(edge) && edge->get_transform()->get_parent() == parent->get_transform(),
          parent->get_transform()->get_childCount());
    // Around a point 1 unit in from the slab's east edge.
    placer->get_transform()->set_position(Vector3(54.0f, 0.0f, 50.0f));
    // The parent already holds the marker from the edge check, so the new ones are counted as a
    // difference. Children are counted, not places, so two markers on one spot count twice.
    const int32_t before = parent->get_transform()->get_childCount();
    placer->PlaceAround(parent);
    Trace("around a point 1 in from the edge: %d more markers", parent->get_transform()->get_childCount() - before);
}

TEST_F(CoreArenaTest, AnEdgeMarkerGoesWhereTheFloorEndsAndNowhereItCovers)
{
    const ArenaRun run = Run(&Markers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 inside the floor: marker 0; over its edge: marker 1 named Edge Marker under the parent 1, markers 1",
        // Its own square is floored; of the four 2 out, the one past the edge
        // is marked, and from there its three unfloored neighbours; the two
        // beside it each mark the square past the edge again: 1 + 4 + 2.
        "2 around a point 1 in from the edge: 7 more markers",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
// ---------------------------------------------------------------------------

// The room's traps together, as the test prefab "Hazards/Traps" holds them.
void Traps(GameArena& arena)
{
    FakeServices fakes;
    MakeZonePlayer(fakes, arena, Vector3(20.0f, 0.0f, 20.0f));
    MakeOpenRoom();
    // Seeded just before the traps are made, so the random draws of both roaming paths are the
    // same on each run.
    NuvraEngine::Random::set_seed(231);
    GameObject* root = NuvraEngine::Object::Instantiate(
        NuvraEngine::Resources::Load<GameObject>(NewString("Hazards/Traps")));
    TimedHazard* timed = root->GetComponentInChildren<TimedHazard>();
    RisingHazard* rising = root->GetComponentInChildren<RisingHazard>();
    PeriodicRespawner* respawner = root->GetComponentInChildren<PeriodicRespawner>();
    PatrollingHazard* saw = root->GetComponentInChildren<PatrollingHazard>();
    // The order in this array decides which hazard is called A and which B; it is fetched once, so
    // the names hold for the whole run.
    System::ArrayOf<RoamingHazard*>* roamers = root->GetComponentsInChildren<RoamingHazard>();
    Trace("traps: saw hit %.0f, %d roaming hazards", saw->hit.damage, roamers->GetLength());
    // The last state seen of each trap. Starting from off, null and zero makes the first frame
    // report whatever has begun by then: the first instance and both first segments.
    bool on = false;
    bool up = false;
    GameObject* instance = nullptr;
    int32_t segments[2] = {0, 0};
    for (int32_t frame = 3; frame <= 480; ++frame)
    {
        arena.StepFrames(1);
        // All changes of a frame go on one line, in the order of the checks below, which says
        // nothing about which trap moved first within the frame.
        std::string line;
        const auto add = [&line](const std::string& what) { line += (line.empty() ? "" : ", ") + what; };
        // Warnings are seen through the sounds the fake presentation records: from \"event Rise
        // warning\" the first 6 characters are dropped, leaving \"Rise warning\".
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            if (call.find("warning") != std::string::npos && call.rfind("event ", 0) == 0)
                add(call.substr(6));
        // Emptied each frame, or old warnings would be reported again in every later one.
        fakes.m_Presentation.m_Calls.clear();
        if (timed->isOn != on)
            add((on = timed->isOn) ? "timed hazard on" : "timed hazard off");
        // The assignment runs on any change but only a rise is reported; going down silently
        // resets the flag, so that the next rise counts as new.
        if (rising->done != up && (up = rising->done))
            add("risen");
        // Only the pointers are compared, so the old instance is never touched after it has been
        // replaced.
        if (respawner->currentInstance != instance)
        {
            instance = respawner->currentInstance;
            add("respawned");
        }
        for (int32_t i = 0; i < 2; ++i)
        {
            // A path has 1 point plus 3 for each segment: 4 points give 1 and 7 give 2. An empty
            // path gives -1 / 3, which integer division makes 0.
            const int32_t count = ((*roamers)[i]->pathPoints->GetCount() - 1) / 3;
            if (count != segments[i])
                add(std::string(i == 0 ? "A" : "B") + " segment " + std::to_string(segments[i] = count));
        }
        if (!line.empty())
            Trace("%s", line.c_str());
    }
}

TEST_F(CoreArenaTest, TheTrapsScenarioRunsItsHazardsOnTheirOwnClocks)
{
    // No hearer is registered: this scenario uses only the scripts in the prefab.
    const ArenaRun run = Run(&Traps);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each trap keeps its own period: the rising floor warns every 152 frames (33, 185, 337), the
    // timed hazard every 182 (34, 216, 398). They share a line only where their clocks happen to
    // meet, as at frame 337.
    const std::vector<std::string> expected = {
        "2 traps: saw hit 5, 2 roaming hazards",
        // Start: the respawner's first instance, each roaming path's first segment.
        "3 respawned, A segment 1, B segment 1",
        // The rising floor warns 0.5 s before it rises at 1.0 s; the timed
        // hazard 1.0 s before it switches on at 1.5 s.
        "33 Rise warning",
        "34 Timed warning",
        "93 risen",
        "94 timed hazard on",
        // Segments of 2 s.
        "124 A segment 2, B segment 2",
        "155 timed hazard off",
        // Every 3 s a fresh instance.
        "184 respawned",
        // Up 1 s, 0.5 s to re-arm: the warning at once.
        "185 Rise warning",
        "216 Timed warning",
        "245 risen, A segment 3, B segment 3",
        "277 timed hazard on",
        "337 Rise warning, timed hazard off",
        "366 respawned, A segment 4, B segment 4",
        "397 risen",
        "398 Timed warning",
        "459 timed hazard on",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing

// Makes the class and the two listed methods known to the script runtime by name. Emitting finds
// Heard that way, so a method renamed above must be renamed here and in that lookup too.
VORPEX_BEGIN_CLASS(Game::Testing::HazardHearer, "Game", "HazardHearer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnRoamingHazardTouch)
    VORPEX_METHOD(Heard)
VORPEX_END_CLASS()
