// The level's small world components in the running arena: the ambient
// light's grey from the level brightness, the offsets and the player's
// setting; the push zone's pushes while objects stay inside; the ground
// spawner's single spawn on the ground or the nearest walkable node.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Run/World/AmbientLightController.h"
#include "Game/Run/World/GroundSpawner.h"
#include "Game/Run/World/PushZone.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/World/Spawning/EnemySpawner.h"
#include "Game/World/Pool/Collectible.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class WorldComponentTest : public CoreArenaTest
{
};

// Reads the red channel alone, which is enough because the controller's colour is a grey with
// equal channels.
float SceneAmbient() { return Nuvra::GetRenderSettings()->GetAmbientSkyColor().r; }

// One set of inputs for the ambient light. The cases run in order on the same controller, so each
// case sets every input and takes nothing over from the one before.
struct AmbientCase
{
    const char* m_Name;
    bool m_HasState;
    // In these cases 2 stands for a running level and 0 for none. The mode is stored in the flow
    // state, so it has no effect when m_HasState is false.
    int32_t m_LocationMode;
    int32_t m_GameMode;
    int32_t m_Level;
    float m_DeviceOffset;
    float m_UserBrightness;
};

// Entry 0 outside levels, then levels 1 to 3.
constexpr float kLevelBrightness[] = {0.2f, 0.3f, 0.5f, 0.9f};

// In game mode 1 the value of level 1, 0.3, is used whatever the level is, so level 9 raises
// nothing there. Without a running level entry 0 is used, and without a flow state the result is
// the setting alone.
constexpr AmbientCase kAmbientCases[] = {
    {"level value 0.5, offsets 0, setting 0.5", true, 2, 0, 2, 0.0f, 0.5f},
    {"sum above 1.5 is white", true, 2, 0, 3, 0.1f, 1.0f},
    {"sum below 0.5 is black", true, 2, 0, 1, -0.1f, 0.0f},
    {"game mode 1 on level 3", true, 2, 1, 3, 0.0f, 0.5f},
    {"game mode 1 on a level past the list", true, 2, 1, 9, 0.0f, 0.5f},
    {"no level running", true, 0, 0, 3, 0.0f, 0.5f},
    {"no flow state", false, 2, 0, 3, 0.0f, 0.7f},
};

void Ambient(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    GameFlowController* flow = GameFlowController::get_Instance();
    auto* controller = GameObject::New(NewString("Ambient"))->AddComponent<AmbientLightController>();
    // Traced before another frame is stepped: the component wakes inside AddComponent, so the
    // instance and the starting values must already be in place.
    Trace("awake: instance %d, setting %.2f, device offset %.2f", AmbientLightController::get_Instance() == controller,
          AmbientLightController::GetUserBrightness(), controller->DeviceOffset);
    // Add appends, so an entry's index equals its level number only because the list starts out
    // empty.
    for (float value : kLevelBrightness)
        controller->LevelBrightness->Add(value);
    for (const AmbientCase& c : kAmbientCases)
    {
        GameState* state = nullptr;
        if (c.m_HasState)
        {
            state = Nuvra::Vorpex::New<StartupState>();
            state->locationMode = c.m_LocationMode;
        }
        flow->currentState = state;
        flow->set_GameMode(c.m_GameMode);
        GameFlowController::set_CurrentLevel(c.m_Level);
        controller->DeviceOffset = c.m_DeviceOffset;
        // The setting goes in last. The loop never calls Apply, yet the scene light traced below
        // has to match the new colour, so the other inputs must be in place before this call.
        controller->SetUserBrightness(c.m_UserBrightness);
        const NuvraEngine::Color colour = controller->ComputeAmbientColour();
        Trace("%s: (%.2f, %.2f, %.2f, %.2f), scene %.2f", c.m_Name, colour.r, colour.g, colour.b, colour.a,
              SceneAmbient());
    }

    // A level past the list raises the list's exception and the scene keeps
    // the light it had (level 2 with the last setting, 0.7).
    auto* state = Nuvra::Vorpex::New<StartupState>();
    state->locationMode = 2;
    flow->currentState = state;
    flow->set_GameMode(0);
    GameFlowController::set_CurrentLevel(2);
    // Sets a known light before the failing refresh: 0.5 for level 2 plus the remaining setting
    // 0.7, minus 0.5, gives 0.7.
    controller->Apply();
    // The list has four entries with indices 0 to 3, so level 4 is the first one past its end.
    GameFlowController::set_CurrentLevel(4);
    try
    {
        GetFloorServices().RefreshAmbientLight();
        Trace("level past the list: nothing raised");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("level past the list: out of range %d, scene %.2f",
              raised.GetException()->GetScriptingClass() == System::ArgumentOutOfRangeException::VorpexClass(),
              SceneAmbient());
    }

    // A second controller gives way to the first.
    GameObject* second = GameObject::New(NewString("Second"));
    second->AddComponent<AmbientLightController>();
    // Destruction takes effect at the end of a frame, so the second object can be checked only
    // after one step. The whole object goes, not just its component.
    arena.StepFrames(1);
    Trace("second: alive %d, instance kept %d", NuvraEngine::Object::op_Implicit(second),
          AmbientLightController::get_Instance() == controller);
}

TEST_F(WorldComponentTest, TheAmbientGreyFollowsLevelOffsetsAndSettingClampedAndAShortListRaises)
{
    const ArenaRun run = Run(&Ambient);
    // The exit code is asserted before the trace is compared, so a run that broke off is reported
    // with its log and not as a puzzling difference in the trace.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of a line is the count of frames stepped so far. The ambient cases all
    // carry 1 because the light changes without a frame passing.
    const std::vector<std::string> expected = {
        "1 awake: instance 1, setting 0.50, device offset 0.00",
        "1 level value 0.5, offsets 0, setting 0.5: (0.50, 0.50, 0.50, 1.00), scene 0.50",
        "1 sum above 1.5 is white: (1.00, 1.00, 1.00, 1.00), scene 1.00",
        "1 sum below 0.5 is black: (0.00, 0.00, 0.00, 1.00), scene 0.00",
        "1 game mode 1 on level 3: (0.30, 0.30, 0.30, 1.00), scene 0.30",
        "1 game mode 1 on a level past the list: (0.30, 0.30, 0.30, 1.00), scene 0.30",
        "1 no level running: (0.20, 0.20, 0.20, 1.00), scene 0.20",
        "1 no flow state: (0.70, 0.70, 0.70, 1.00), scene 0.70",
        "1 level past the list: out of range 1, scene 0.70",
        "2 second: alive 0, instance kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// Records each collectible's push per second of frame time.
class SteeringRecorder final : public ItemSteering
{
public:
    // The recorder installs itself on construction and puts the previous steering back on
    // destruction. As a local variable it therefore catches the pushes of just the function that
    // declares it.
    SteeringRecorder() { m_Previous = SetItemSteering(this); }
    ~SteeringRecorder() override { SetItemSteering(m_Previous); }
    void Steer(Collectible* item, NuvraEngine::Vector3 push) override
    {
        // The push arrives scaled by the frame time. Dividing by it gives a figure that does not
        // depend on the frame length, so the expected numbers can be fixed. Adding 0.0f turns a
        // negative zero into a plain one, which would otherwise print as -0.
        const NuvraEngine::Vector3 perSecond = push / NuvraEngine::Time::get_deltaTime();
        Trace("push %s (%.0f, %.0f, %.0f)", Nuvra::Vorpex::StringToUtf8(item->get_name()).c_str(), perSecond.x + 0.0f,
              perSecond.y + 0.0f, perSecond.z + 0.0f);
    }

private:
    ItemSteering* m_Previous = nullptr;
};

// Builds a collectible on layer 15 and returns its collider, because that is what the zone's
// trigger methods take. The position is set before the components are added, so they wake up at
// the right place.
NuvraEngine::Collider* Item(const char* name, NuvraEngine::Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_layer(GameUtil::get_Layer15());
    object->get_transform()->set_position(at);
    object->AddComponent<Collectible>();
    return object->AddComponent<NuvraEngine::SphereCollider>();
}

NuvraEngine::Collider* ColliderOf(NuvraEngine::Component* component)
{
    return component->GetComponent<NuvraEngine::Collider>();
}

// Calls the zone's trigger methods by hand, so what is inside is decided by these calls and not by
// physics contacts. That is how Outside can be tracked although it lies beyond the radius.
void Push(GameArena& arena)
{
    FakeServices fakes;
    SteeringRecorder recorder;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    auto* zone = GameObject::New(NewString("Zone"))->AddComponent<PushZone>();
    zone->AffectItems = true;
    zone->AffectProjectiles = true;
    zone->Radius = 4.0f;
    // Linear: strength = 1 - distance / radius.
    auto* keys = Nuvra::Vorpex::NewArray<NuvraEngine::Keyframe>(2);
    (*keys)[0] = NuvraEngine::Keyframe(0.0f, 0.0f, 1.0f, 1.0f);
    (*keys)[1] = NuvraEngine::Keyframe(1.0f, 1.0f, 1.0f, 1.0f);
    zone->StrengthCurve = NuvraEngine::AnimationCurve::New(keys);
    arena.StepFrames(1);

    NuvraEngine::Collider* near = Item("Near", NuvraEngine::Vector3(2.0f, 0.0f, 0.0f));
    NuvraEngine::Collider* far = Item("Far", NuvraEngine::Vector3(0.0f, 0.0f, -3.0f));
    NuvraEngine::Collider* outside = Item("Outside", NuvraEngine::Vector3(0.0f, 0.0f, 6.0f));
    zone->OnTriggerEnter(near);
    zone->OnTriggerEnter(far);
    // Outside is 6 away with a radius of 4, so its strength comes out as zero. It is still tracked
    // and reported with a zero push on every later step. The trace lists the three in reverse
    // order of entry.
    zone->OnTriggerEnter(outside);
    // A second entry of a tracked object takes nothing in twice.
    zone->OnTriggerEnter(near);
    Trace("taken in: %d tracked, %d items", zone->Tracked->GetCount(), zone->Items->GetCount());
    arena.StepFrames(1);
    // Leaving while alive, and switched off while inside: neither is pushed.
    zone->OnTriggerExit(near);
    // Switching the object off calls no exit on the zone here. The zone has to notice it during
    // its own update and drop it, which the count of 1 tracked object checks.
    far->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
    Trace("after leaving: %d tracked, %d items", zone->Tracked->GetCount(), zone->Items->GetCount());

    // Projectiles: the flagged one takes the smaller force.
    Projectile* flagged = MakeShot("Flagged", NuvraEngine::Vector3(2.0f, 0.0f, 0.0f), 0.0f,
                                   [](Projectile* shot) { shot->isPooled = true; });
    Projectile* plain = MakeShot("Plain", NuvraEngine::Vector3(-2.0f, 0.0f, 0.0f), 0.0f, nullptr);
    flagged->get_gameObject()->set_layer(GameUtil::get_Layer14());
    plain->get_gameObject()->set_layer(GameUtil::get_Layer14());
    zone->OnTriggerEnter(ColliderOf(flagged));
    zone->OnTriggerEnter(ColliderOf(plain));
    arena.StepFrames(1);
    const float flaggedSpeed = flagged->data.GetSpeed();
    const float plainSpeed = plain->data.GetSpeed();
    Trace("projectiles: plain / flagged speed %.2f", plainSpeed / flaggedSpeed);
    zone->OnTriggerExit(ColliderOf(plain));
    // A projectile whose colliders sit on two children is taken in once, and
    // leaving through either child drops it.
    Projectile* nested = MakeShot("Nested", NuvraEngine::Vector3(0.0f, 0.0f, 2.0f), 0.0f, nullptr);
    NuvraEngine::Collider* parts[2] = {};
    // The loop variable is a reference to the array's pointer, so each new collider is kept for
    // the exit call below.
    for (NuvraEngine::Collider*& part : parts)
    {
        GameObject* child = Child(nested->get_gameObject(), "Part");
        child->set_layer(GameUtil::get_Layer14());
        part = child->AddComponent<NuvraEngine::SphereCollider>();
        zone->OnTriggerEnter(part);
    }
    // Tracked are Outside, Flagged and Nested; the projectiles are the last two. Taking in both
    // children separately would give one more of each.
    Trace("nested taken in: %d tracked, %d projectiles", zone->Tracked->GetCount(), zone->Projectiles->GetCount());
    // The exit comes through the second child, although the first one brought the projectile in.
    // No frame passes between entry and exit, so Nested is never pushed and its speed stays 0.
    zone->OnTriggerExit(parts[1]);
    arena.StepFrames(3);
    Trace("plain left: speed unchanged %d, flagged still pushed %d", plain->data.GetSpeed() == plainSpeed,
          flagged->data.GetSpeed() > flaggedSpeed);
    Trace("nested left: %d tracked, speed %.2f", zone->Tracked->GetCount(), nested->data.GetSpeed());

    // A collectible of the kind that ignores pushes is taken in only as the
    // projectile it carries; without one it is not taken in at all.
    NuvraEngine::Collider* still = Item("Still", NuvraEngine::Vector3(-1.0f, 0.0f, 1.0f));
    still->GetComponent<Collectible>()->Kind = Collectible::kIgnoresPushes;
    Projectile* carried = MakeShot("Carried", NuvraEngine::Vector3(1.0f, 0.0f, 1.0f), 0.0f, nullptr);
    carried->get_gameObject()->set_layer(GameUtil::get_Layer15());
    carried->get_gameObject()->AddComponent<Collectible>()->Kind = Collectible::kIgnoresPushes;
    // Outside and Flagged are still in the lists, so the result is traced as a difference to these
    // counts.
    const int32_t items = zone->Items->GetCount();
    const int32_t projectiles = zone->Projectiles->GetCount();
    zone->OnTriggerEnter(still);
    zone->OnTriggerEnter(ColliderOf(carried));
    Trace("ignoring pushes: %d more items, %d more projectiles", zone->Items->GetCount() - items,
          zone->Projectiles->GetCount() - projectiles);
}

TEST_F(WorldComponentTest, APushZonePushesAwayAlongItsCurveOnlyWhileObjectsStayInside)
{
    const ArenaRun run = Run(&Push);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Near at 2 of 4: half strength of 1500 along +x; far at 3: a quarter
    // along -z; outside the radius: no push.
    const std::vector<std::string> expected = {
        "2 taken in: 3 tracked, 3 items",
        "2 push Outside (0, 0, 0)",
        "2 push Far (0, 0, -375)",
        "2 push Near (750, 0, 0)",
        "3 push Outside (0, 0, 0)",
        "4 after leaving: 1 tracked, 1 items",
        "4 push Outside (0, 0, 0)",
        "5 projectiles: plain / flagged speed 4.00",
        "5 nested taken in: 3 tracked, 2 projectiles",
        "5 push Outside (0, 0, 0)",
        "6 push Outside (0, 0, 0)",
        "7 push Outside (0, 0, 0)",
        "8 plain left: speed unchanged 1, flagged still pushed 1",
        "8 nested left: 2 tracked, speed 0.00",
        "8 ignoring pushes: 0 more items, 1 more projectiles",
    };
    // The whole trace is compared, so a push too many, such as one for Near after it left, fails
    // the test as surely as a missing one.
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

GroundSpawner* AddSpawner(EnemyCharacter* parent, GameObject* prefab, NuvraEngine::Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Spawner"));
    object->get_transform()->set_position(at);
    auto* spawner = object->AddComponent<GroundSpawner>();
    spawner->Parent = parent;
    spawner->Prefab = prefab;
    return spawner;
}

void TraceSpawns(GameObject* under, const char* label)
{
    NuvraEngine::Transform* parent = under->get_transform();
    // Counts all children, including the spawner that the caller put there: 2 means the spawner
    // and one copy, 1 means nothing was spawned. Inactive children count as well.
    Trace("%s: %d spawned", label, parent->get_childCount());
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        const NuvraEngine::Vector3 p = parent->GetChild(i)->get_position();
        Trace("  at (%.2f, %.2f, %.2f)", p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
    }
}

void GroundSpawns(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    // The arena's floor covers x and z in -10 .. 10; the graph reaches past
    // its east edge, where the nodes over nothing are not walkable.
    Waypath::WaypathCore* core = InactivePathCore({FloorGrid(NuvraEngine::Vector3(12.0f, 0.0f, 0.0f))});
    core->get_gameObject()->SetActive(true);
    GameObject* marked = GameObject::New(NewString("Marked"));
    marked->set_layer(GameUtil::get_Layer7());
    marked->set_tag(NewString(GroundSpawner::kMarkedGroundTag));
    // The box covers x 8.5 .. 9.5 and z 0.5 .. 1.5 with its top at 0.1, so the third case's
    // spawner stands on it.
    marked->get_transform()->set_position(NuvraEngine::Vector3(9.0f, 0.05f, 1.0f));
    marked->AddComponent<NuvraEngine::BoxCollider>()->set_size(NuvraEngine::Vector3(1.0f, 0.1f, 1.0f));
    arena.StepFrames(1);
    // The scan follows the frame step, when the floor and the marked box are in place. The search
    // for the nearest walkable node depends on its result.
    core->Scan();

    GameObject* prefab = GameObject::New(NewString("Minion"));
    prefab->SetActive(false);
    // Each case's spawner sits under its own holder, so the spawned copies
    // (parented to the spawner's parent) are counted per case.
    struct Case
    {
        const char* m_Name;
        NuvraEngine::Vector3 m_At;
        bool m_Signal;
    };
    // The second case is past the floor's edge at x 10. The nearest walkable node is at x 9.5, z
    // 0.5, and the copy keeps the spawner's height of 0.3. On marked ground the copy moves to the
    // node as well, from (9.2, 1.3) to (9.5, 1.5).
    const Case cases[] = {
        {"on the floor", NuvraEngine::Vector3(-3.0f, 0.0f, 2.0f), false},
        {"over a hole", NuvraEngine::Vector3(13.2f, 0.3f, 0.2f), false},
        {"over marked ground", NuvraEngine::Vector3(9.2f, 0.1f, 1.3f), false},
        {"signalled true", NuvraEngine::Vector3(-3.0f, 0.0f, 2.0f), true},
    };
    for (const Case& c : cases)
    {
        EnemyCharacter* parent = PlaceInactive("Parent", NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), 0.5f);
        GameObject* holder = GameObject::New(NewString("Holder"));
        GroundSpawner* spawner = AddSpawner(parent, prefab, c.m_At);
        spawner->get_transform()->set_parent(holder->get_transform());
        arena.StepFrames(1);
        // False makes the spawner spawn. True makes no copy but still uses up its one chance, so
        // the false that follows spawns nothing in the last case.
        parent->RaiseSignal(c.m_Signal);
        // The spawner fires once: a second signal of either kind does nothing.
        parent->RaiseSignal(false);
        parent->RaiseSignal(true);
        // The holder also holds the spawner itself.
        TraceSpawns(holder, c.m_Name);
    }
}

TEST_F(WorldComponentTest, AGroundSpawnerSpawnsOnceOnTheGroundOrOnTheNearestWalkableNode)
{
    const ArenaRun run = Run(&GroundSpawns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Nodes of the graph centred at x 12 sit at x 8.5 .. 15.5 and z -3.5 ..
    // 3.5; those over the floor (x below 10) are walkable.
    const std::vector<std::string> expected = {
        "2 on the floor: 2 spawned",
        "2   at (-3.00, 0.00, 2.00)",
        "2   at (-3.00, 0.00, 2.00)",
        "3 over a hole: 2 spawned",
        "3   at (13.20, 0.30, 0.20)",
        "3   at (9.50, 0.30, 0.50)",
        "4 over marked ground: 2 spawned",
        "4   at (9.20, 0.10, 1.30)",
        "4   at (9.50, 0.10, 1.50)",
        "5 signalled true: 1 spawned",
        "5   at (-3.00, 0.00, 2.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void SpawnedEnemies(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // The enemy prefab: its own base value 3 and a spawn sound.
    EnemyCharacter* minion = PlaceInactive("Minion", NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), 0.5f);
    // The base value 3 differs from the 7 given to the spawner, so the traced number shows which
    // of the two was used.
    minion->baseValues = DifficultyInt(3);
    minion->sounds->sound5 = Nuvra::Vorpex::New<SoundEvent>();
    minion->sounds->sound5->path = NewString("event:/minion/spawn");
    auto* owner = GameObject::New(NewString("Owner"))->AddComponent<EnemySpawner>();

    struct Case
    {
        const char* m_Name;
        bool m_UseDifficultyValue;
        bool m_HasOwner;
    };
    const Case cases[] = {
        {"own value, owned", false, true},
        {"spawner's value, owned", true, true},
        {"own value, no owner", false, false},
    };
    for (const Case& c : cases)
    {
        EnemyCharacter* parent = PlaceInactive("Parent", NuvraEngine::Vector3(0.0f, 0.0f, 0.0f), 0.5f);
        // The owner is shared by all cases, so its count grows from 1 to 2 and stays at 2 in the
        // last case, where the parent has no owner.
        parent->set_Spawner(c.m_HasOwner ? owner : nullptr);
        GameObject* holder = GameObject::New(NewString("Holder"));
        GroundSpawner* spawner = AddSpawner(parent, minion->get_gameObject(), NuvraEngine::Vector3(-3.0f, 0.0f, 2.0f));
        spawner->get_transform()->set_parent(holder->get_transform());
        spawner->UseDifficultyValue = c.m_UseDifficultyValue;
        spawner->DifficultyValue = DifficultyInt(7);
        // Clears the recorded calls so that the trace shows one spawn's sounds and none from the
        // case before.
        fakes.m_Presentation.m_Calls.clear();
        arena.StepFrames(1);
        parent->RaiseSignal(false);
        // The spawner itself is the holder's first child.
        auto* spawned = holder->get_transform()->GetChild(1)->get_gameObject()->GetComponent<EnemyCharacter>();
        // The owner is compared with the parent's. In the last case both are null, so owner kept
        // is 1 there too.
        Trace("%s: base value %d, no drops %d, no statistics %d, owner kept %d, owner holds %d, sounds %s", c.m_Name,
              spawned->get_BaseValue(), spawned->death->noDrops, spawned->death->noStatistics,
              spawned->get_Spawner() == parent->get_Spawner(), owner->spawnedObjects->GetCount(),
              ::testing::PrintToString(fakes.m_Presentation.m_Calls).c_str());
    }
}

TEST_F(WorldComponentTest, AGroundSpawnedEnemySoundsDropsNothingJoinsTheOwnerAndTakesItsBaseValue)
{
    const ArenaRun run = Run(&SpawnedEnemies);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 own value, owned: base value 3, no drops 1, no statistics 1, owner kept 1, owner holds 1, "
        "sounds { \"event event:/minion/spawn\" }",
        "3 spawner's value, owned: base value 7, no drops 1, no statistics 1, owner kept 1, owner holds 2, "
        "sounds { \"event event:/minion/spawn\" }",
        "4 own value, no owner: base value 3, no drops 1, no statistics 1, owner kept 1, owner holds 2, "
        "sounds { \"event event:/minion/spawn\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// The game's own push zone prefab carries its strength curve.
class PushZoneContentTest : public GameContentArenaTest<PushZoneContentTest>
{
public:
    static constexpr const char* kBundleName = "push-zone-main";
};

void PushZonePrefab(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* prefab = LevelDatabase::get_Instance()->GetWorldPrefab(NewString("PushZone"));
    auto* zone = prefab != nullptr ? prefab->GetComponent<PushZone>() : nullptr;
    // A missing prefab or curve is traced and ends the function, so the test fails with a readable
    // line and not with a crash.
    if (zone == nullptr || zone->StrengthCurve == nullptr)
    {
        Trace("no push zone curve");
        return;
    }
    // The curve's input is 1 - distance / radius: 0 is the rim, 1 the centre, and 0.25 a point
    // three quarters of the way out. The prefab's curve is sampled directly, with no zone running.
    for (float along : {0.0f, 0.25f, 0.5f, 1.0f})
        Trace("strength at %.2f: %.2f", along, zone->StrengthCurve->Evaluate(along));
}

TEST_F(PushZoneContentTest, ThePushZonePrefabStrengthGrowsTowardsItsCentre)
{
    const ArenaRun run = Run(&PushZonePrefab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    // These are the values of the straight line that the push test builds by hand, so its expected
    // forces also fit the shape of the prefab's curve.
    const std::vector<std::string> expected = {
        "1 strength at 0.00: 0.00",
        "1 strength at 0.25: 0.25",
        "1 strength at 0.50: 0.50",
        "1 strength at 1.00: 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
