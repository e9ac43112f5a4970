// The lifecycle base and the small world behaviours in the running arena:
// a subclass's hooks reached through the base's messages, the waypoint
// mover's walk, hold and snap-back, the kill volume's choice of what to
// remove, and the origin pin.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/AttackObject.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Attractor.h"
#include "Game/World/Behaviours/KillVolume.h"
#include "Game/World/Behaviours/OriginPin.h"
#include "Game/World/Behaviours/Waypoint.h"
#include "Game/World/Behaviours/WaypointMover.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// A room object that overrides the three hooks and registers none of its
// own messages: the engine reaches them through the base's entries.
class HookedRoomObject : public Attractor
{
    VORPEX_CLASS(HookedRoomObject, Attractor)
public:
    void Awake() override
    {
        // The base hook runs before the trace in each override, so the base's own work is not lost
        // and a line appears only once that work has returned.
        Attractor::Awake();
        Trace("hooked awake");
    }
    void Start() override
    {
        Attractor::Start();
        Trace("hooked start");
    }
    void Update() override
    {
        Attractor::Update();
        // The count goes up on every call but only the first two leave a line: the scenario steps
        // three frames, and the third update brings the count to 3 and stays silent. The expected
        // trace needs the count to start at 0.
        if (++updates <= 2)
            Trace("hooked update");
    }
    int32_t updates;
};
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::HookedRoomObject, "Game", "ArenaHookedRoomObject", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(updates, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class WorldBehaviourTest : public CoreArenaTest
{
};

// Passed to Run only by the test that adds a HookedRoomObject. The arena's own scripts are
// registered first, then asking for VorpexClass brings in the class defined above.
void RegisterBehaviourScripts()
{
    RegisterArenaScripts();
    HookedRoomObject::VorpexClass();
}

// Asks the engine's conversion to bool instead of comparing with null. The tests hold plain
// pointers to objects that may be removed during a frame, and such a pointer does not become null
// by itself.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

GameObject* MakeObject(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    return object;
}

void TracePosition(const char* what, NuvraEngine::Component* component)
{
    const Vector3 p = component->get_transform()->get_position();
    // Adding 0.0f turns a negative zero into a positive one, so a coordinate of -0.0 prints as
    // 0.00 and the text still matches the expected line.
    Trace("%s (%.2f, %.2f, %.2f)", what, p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
}

// ---------------------------------------------------------------------------

void Hooks(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Hooked"))->AddComponent<HookedRoomObject>();
    arena.StepFrames(3);
}

TEST_F(WorldBehaviourTest, ASubclassOverridingTheHooksIsReachedThroughTheBaseMessages)
{
    const ArenaRun run = Run(&Hooks, &RegisterBehaviourScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number comes from Trace and counts the frames already stepped: the first frame
    // gives 0, the second 1. The third update adds no line, because the hook stops tracing after
    // two.
    const std::vector<std::string> expected = {
        "0 hooked awake",
        "0 hooked start",
        "0 hooked update",
        "1 hooked update",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

WaypointMover* AddMover(GameObject* object, std::vector<std::pair<GameObject*, float>> stops)
{
    // The mover is returned without being switched on; the caller decides whether to call
    // set_Active. An empty list of stops gives an array of length 0, not a null one.
    WaypointMover* mover = object->AddComponent<WaypointMover>();
    mover->waypoints = Nuvra::Vorpex::NewArray<Waypoint*>(static_cast<int32_t>(stops.size()));
    for (size_t i = 0; i < stops.size(); ++i)
    {
        Waypoint* waypoint = Nuvra::Vorpex::New<Waypoint>();
        waypoint->waypointObject = stops[i].first;
        waypoint->wait = stops[i].second;
        (*mover->waypoints)[static_cast<int32_t>(i)] = waypoint;
    }
    return mover;
}

WaypointMover* s_Walker;

// A at x 6 (wait 1), B at x 6, z 4 (wait 2): 6 units in the first second,
// held at A for two, then 4 units at the speed B's wait gives (2 per s).
void WalksTheWaypoints(GameArena& arena)
{
    FakeServices fakes;
    GameObject* a = MakeObject("A", Vector3(6.0f, 0.0f, 0.0f));
    GameObject* b = MakeObject("B", Vector3(6.0f, 0.0f, 4.0f));
    s_Walker = AddMover(MakeObject("Walker", Vector3::get_zero()), {{a, 1.0f}, {b, 2.0f}});
    s_Walker->set_Active(true);
    // Samples fall at frames 30, 60, 120, 180, 240, 300 and 360, at 60 frames a second. The first
    // lies halfway through the leg to A, where 6 units a second for half a second give x 3.
    for (const int frames : {30, 30, 60, 60, 60, 60, 60})
    {
        arena.StepFrames(frames);
        TracePosition("walker", s_Walker);
    }
}

TEST_F(WorldBehaviourTest, AMoverSwitchedOnWalksToEachWaypointInItsWaitAndHoldsThroughTheNextWait)
{
    const ArenaRun run = Run(&WalksTheWaypoints);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // B's leg starts at frame 182, so frame 240 is 58 frames in: 58 / 60 * 2 = 1.93. Frame 300
    // gives 118 / 60 * 2 = 3.93. By frame 360 the same sum would pass 4, and the walker has
    // stopped at B.
    const std::vector<std::string> expected = {
        "30 walker (3.00, 0.00, 0.00)",
        "60 walker (6.00, 0.00, 0.00)",
        "120 walker (6.00, 0.00, 0.00)",
        "180 walker (6.00, 0.00, 0.00)",
        // Waits end on frame boundaries, so B's leg starts two frames after
        // 3 s; from there it covers 2 units a second, B's wait's speed.
        "240 walker (6.00, 0.00, 1.93)",
        "300 walker (6.00, 0.00, 3.93)",
        "360 walker (6.00, 0.00, 4.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

WaypointMover* s_Idle;
WaypointMover* s_Empty;
WaypointMover* s_Instant;
GameObject* s_Cart;

// The mover never switched on by code (its serialized switch does not
// count), one without waypoints, and one whose only leg has no time.
void HoldsOrDoesNothing(GameArena& arena)
{
    FakeServices fakes;
    GameObject* stop = MakeObject("Stop", Vector3(0.0f, 0.0f, 9.0f));
    s_Cart = MakeObject("Cart", Vector3::get_zero());
    GameObject* rider = MakeObject("Rider", Vector3(1.0f, 0.0f, 0.0f));
    // The cart is still at the origin here, so the rider's offset from it equals its world
    // position, x 1. Later moves of the cart then shift the rider by the same amount.
    rider->get_transform()->set_parent(s_Cart->get_transform());
    s_Idle = AddMover(rider, {{stop, 1.0f}});
    // Writes the field directly and does not go through set_Active, which is the difference
    // between this mover and the other two.
    s_Idle->active = true;
    s_Empty = AddMover(MakeObject("Empty", Vector3(0.0f, 0.0f, -3.0f)), {});
    s_Empty->set_Active(true);
    // A wait of 0 leaves no time to divide the distance by. One frame is enough for this mover to
    // stand at the stop.
    s_Instant = AddMover(MakeObject("Instant", Vector3(-5.0f, 0.0f, 0.0f)), {{stop, 0.0f}});
    s_Instant->set_Active(true);
    arena.StepFrames(1);
    TracePosition("instant", s_Instant);
    // Before the three frames the cart puts the rider at x 2, 3 and 4, and each trace must show it
    // back at x 1. The empty mover is set to z -4, -5 and -6 and must stay where it was put,
    // neither walking nor snapping back.
    for (int frame = 0; frame < 3; ++frame)
    {
        // The cart carries the rider away before every frame.
        s_Cart->get_transform()->set_position(Vector3(static_cast<float>(frame + 1), 0.0f, 0.0f));
        s_Empty->get_transform()->set_position(Vector3(0.0f, 0.0f, -3.0f - static_cast<float>(frame + 1)));
        arena.StepFrames(1);
        TracePosition("rider", s_Idle);
        TracePosition("empty", s_Empty);
    }
    // Longer than the rider's wait of one second: had its mover been running, it would have
    // reached the stop at z 9 by now. The instant mover is traced again to show that it stays at
    // its only waypoint.
    arena.StepFrames(90);
    TracePosition("rider", s_Idle);
    TracePosition("instant", s_Instant);
}

TEST_F(WorldBehaviourTest, AMoverNotSwitchedOnSnapsBackAnEmptyOneDoesNothingAndALegWithoutTimeEndsAtOnce)
{
    const ArenaRun run = Run(&HoldsOrDoesNothing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 instant (0.00, 0.00, 9.00)",
        "2 rider (1.00, 0.00, 0.00)",
        "2 empty (0.00, 0.00, -4.00)",
        "3 rider (1.00, 0.00, 0.00)",
        "3 empty (0.00, 0.00, -5.00)",
        "4 rider (1.00, 0.00, 0.00)",
        "4 empty (0.00, 0.00, -6.00)",
        "94 rider (1.00, 0.00, 0.00)",
        "94 instant (0.00, 0.00, 9.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

GameObject* s_Pinned;

void PinsToTheOrigin(GameArena& arena)
{
    FakeServices fakes;
    s_Pinned = MakeObject("Pinned", Vector3(3.0f, 1.0f, -2.0f));
    s_Pinned->AddComponent<OriginPin>();
    arena.StepFrames(1);
    TracePosition("pinned", s_Pinned->get_transform());
    // Moved away a second time, after the first frame has already pinned it: a pin that acted only
    // once at the start would leave y at 5 here.
    s_Pinned->get_transform()->set_position(Vector3(0.0f, 5.0f, 0.0f));
    arena.StepFrames(1);
    TracePosition("pinned", s_Pinned->get_transform());
}

TEST_F(WorldBehaviourTest, TheOriginPinPutsItsObjectBackAtTheOriginEveryFrame)
{
    const ArenaRun run = Run(&PinsToTheOrigin);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 pinned (0.00, 0.00, 0.00)", "2 pinned (0.00, 0.00, 0.00)"};
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

std::vector<std::string> s_Warnings;

// A plain function writing to a file-level list, since it is registered by its address and can
// capture nothing. The text is copied into a string, so the entry does not depend on the message
// buffer afterwards.
void RecordWarning(const char* message, const char*, Nuvra::LogType type, bool)
{
    if (type == Nuvra::kLogTypeWarning)
        s_Warnings.emplace_back(message);
}

// One watched object with its label for the trace. The component is null when there is none to
// report; where set, it is judged apart from its object, because an enemy's object can stay while
// its component goes. Both pointers may outlive what they point to, so test them with Alive before
// any other use.
struct Fallen
{
    const char* m_Label;
    GameObject* m_Watched;
    NuvraEngine::Component* m_Component;
};
std::vector<Fallen> s_Fallen;

// A negative layer or a null tag leaves the object's own default in place. The radius of 0.2 keeps
// neighbours two units apart from touching.
GameObject* Solid(const char* name, Vector3 at, int32_t layer, const char* tag)
{
    GameObject* object = MakeObject(name, at);
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.2f);
    if (layer >= 0)
        object->set_layer(layer);
    if (tag != nullptr)
        object->set_tag(NewString(tag));
    return object;
}

EnemyCharacter* FallingEnemy(const char* name, Vector3 at, bool dead)
{
    GameObject* object = MakeObject(name, at);
    // The object is switched off while it is put together, so root and bodyTransform are filled
    // before SetActive(true) brings the enemy into play. Health and isDead are written after that,
    // so the activation cannot overwrite them.
    object->SetActive(false);
    object->set_tag(NewString("Enemy"));
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.2f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    object->SetActive(true);
    enemy->health->current = 100.0f;
    enemy->isDead = dead;
    return enemy;
}

// One volume around the origin, one fallen object of each sort in it, each
// two units from the next.
void DropIntoTheVolume(bool modeOne)
{
    // The flow controller is asked for because the next line sets the game mode on its instance.
    MakeCore({.m_FlowController = true});
    GameFlowController::get_Instance()->set_GameMode(modeOne ? 1 : 0);
    GameObject* volume = MakeObject("Kill Volume", Vector3::get_zero());
    auto* box = volume->AddComponent<NuvraEngine::BoxCollider>();
    // Reaches from x -20 to 20 and one unit up and down. The nine positions run from x -16 to 0,
    // and the highest collider, the brute's arm at y 0.5, ends at 0.7, so everything starts
    // inside.
    box->set_size(Vector3(40.0f, 2.0f, 2.0f));
    box->set_isTrigger(true);
    // The volume carries the body, as Solid adds none to the objects it makes. Kinematic and
    // without gravity, it stays at the origin while the frames run.
    auto* body = volume->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(true);
    volume->AddComponent<KillVolume>();

    const int32_t ragdolls = GameUtil::get_Layer11();
    const int32_t parts = GameUtil::get_Layer3();
    float x = -18.0f;
    // Adds before it returns, so the first object stands at x -16, not -18. Each call moves on;
    // objects that share a place read the position from their parent instead.
    auto next = [&x]() { return Vector3(x += 2.0f, 0.0f, 0.0f); };
    // Both kill volume scenarios fill this list, so it is emptied first to keep an earlier run's
    // entries out of the trace.
    s_Fallen.clear();

    GameObject* hero = Solid("Hero", next(), -1, "Player");
    s_Fallen.push_back({"protected", hero, nullptr});

    GameObject* blade = MakeObject("Blade", next());
    AttackObject* attack = blade->AddComponent<AttackObject>();
    // The collider sits on a child in the ragdoll layer while the AttackObject is on the parent.
    // The blade must come out switched off, not removed, so the attack has to win over the layer
    // rule.
    Solid("Edge", blade->get_transform()->get_position(), ragdolls, nullptr)
        ->get_transform()
        ->set_parent(blade->get_transform());
    s_Fallen.push_back({"attack object", blade, attack});

    s_Fallen.push_back({"ragdoll", Solid("Ragdoll", next(), ragdolls, nullptr), nullptr});

    // The brute itself has no collider: only its loose part falls in.
    GameObject* brute = MakeObject("Brute", next());
    brute->set_layer(parts);
    brute->set_tag(NewString("Enemy"));
    // An untagged step between the arm and the tagged brute: the volume has to look past the
    // direct parent to find the enemy that goes with the part.
    GameObject* limbHolder = MakeObject("Shoulder", brute->get_transform()->get_position());
    limbHolder->set_layer(parts);
    limbHolder->get_transform()->set_parent(brute->get_transform());
    Solid("PartArm", brute->get_transform()->get_position() + Vector3(0.0f, 0.5f, 0.0f), ragdolls, nullptr)
        ->get_transform()
        ->set_parent(limbHolder->get_transform());
    s_Fallen.push_back({"part's enemy", brute, nullptr});

    // Only the lid has a collider, but the crate is what is watched: removing a stray must take
    // its root too.
    GameObject* crate = MakeObject("Crate", next());
    Solid("Lid", crate->get_transform()->get_position(), -1, nullptr)->get_transform()->set_parent(crate->get_transform());
    s_Fallen.push_back({"stray's root", crate, nullptr});

    // Built just like the crate and its lid, with only the names and the place differing, yet here
    // the root must stay and the stone alone go. Both are watched to tell the two outcomes apart.
    GameObject* level = MakeObject("Level Props", next());
    GameObject* stone = Solid("Stone", level->get_transform()->get_position(), -1, nullptr);
    stone->get_transform()->set_parent(level->get_transform());
    s_Fallen.push_back({"level root", level, nullptr});
    s_Fallen.push_back({"level's stone", stone, nullptr});

    EnemyCharacter* living = FallingEnemy("Living", next(), false);
    s_Fallen.push_back({"living enemy", living->get_gameObject(), living});
    EnemyCharacter* dead = FallingEnemy("Dead", next(), true);
    s_Fallen.push_back({"dead enemy", dead->get_gameObject(), dead});
    // Has the enemy tag but no EnemyCharacter, so there is no component to take away and the
    // object itself must go.
    s_Fallen.push_back({"tagged, no enemy", Solid("Husk", next(), -1, "Enemy"), nullptr});
}

void TraceFallen()
{
    for (const Fallen& fallen : s_Fallen)
    {
        std::string state = Alive(fallen.m_Watched) ? "kept" : "removed";
        // Alive is asked again first, so that a removed object is never queried for its active
        // state.
        if (Alive(fallen.m_Watched) && !fallen.m_Watched->get_activeSelf())
            state += ", switched off";
        if (fallen.m_Component != nullptr)
            state += Alive(fallen.m_Component) ? ", component kept" : ", component removed";
        Trace("%s: %s", fallen.m_Label, state.c_str());
    }
    // Warnings follow the objects, after all ten of their lines. In the mode one scenario nothing
    // is recorded, so this loop adds no line there.
    for (const std::string& warning : s_Warnings)
        Trace("warning: %s", warning.c_str());
}

void KillsWhatFalls(GameArena& arena)
{
    FakeServices fakes;
    s_Warnings.clear();
    // Registered before the volume exists, so no warning from it is missed, and taken off again
    // with the same function before the results are traced.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&RecordWarning);
    DropIntoTheVolume(false);
    arena.StepFrames(3);
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&RecordWarning);
    TraceFallen();
}

TEST_F(WorldBehaviourTest, TheKillVolumeDismissesAttacksTakesPartsWithTheirEnemyAndSparesTheProtectedAndLevelRoots)
{
    const ArenaRun run = Run(&KillsWhatFalls);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 protected: kept",
        "3 attack object: kept, switched off, component kept",
        "3 ragdoll: removed",
        "3 part's enemy: removed",
        "3 stray's root: removed",
        "3 level root: kept",
        "3 level's stone: removed",
        "3 living enemy: kept, component removed",
        "3 dead enemy: kept, component removed",
        "3 tagged, no enemy: removed",
        "3 warning: Kill volume left a protected object alone: Hero",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void IgnoresInModeOne(GameArena& arena)
{
    FakeServices fakes;
    s_Warnings.clear();
    DropIntoTheVolume(true);
    arena.StepFrames(3);
    TraceFallen();
}

TEST_F(WorldBehaviourTest, TheKillVolumeRemovesNothingInGameModeOne)
{
    const ArenaRun run = Run(&IgnoresInModeOne);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    for (const std::string& line : run.m_Trace)
        EXPECT_EQ(line.find("removed"), std::string::npos) << line;
    // The loop above would also pass on an empty trace. Ten lines mean one for each watched object
    // and no warning among them.
    EXPECT_EQ(run.m_Trace.size(), 10u) << ::testing::PrintToString(run.m_Trace);
}
} // namespace
} // namespace Game::Testing
