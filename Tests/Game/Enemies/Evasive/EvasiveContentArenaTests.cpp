// The test content's evasive enemies as authored: the burrower's drawn
// speed and overshoot, its two renderers, marker and dig placeholder; the
// hider's material and delay; a teleporter in each axis mode searching
// round a player who walks along +x facing +z; and the event-driven
// teleporter driven by its clip's events.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Game/Enemies/Strikes/StrikeFixtures.h"

#include "Game/Enemies/Behaviours/Evasive/EnemyBurrowBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyHideBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyTeleportBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

std::string NameOf(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object) ? Utf8(object->get_name()) : std::string("none");
}

PlayerCharacter* WalkingPlayer()
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    player->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.5f));
    player->get_transform()->set_rotation(NuvraEngine::Quaternion::get_identity());
    player->Move(Vector3(1.0f, 0.0f, 0.0f));
    player->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.5f));
    return player;
}

// The core, the strike tests' grid scanned and the walking player.
void GridWithWalkingPlayer(GameArena& arena)
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(204);
    PlaceStrikeGrid();
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    WalkingPlayer();
}

void EvasiveContent(GameArena& arena)
{
    FakeServices fakes;
    GridWithWalkingPlayer(arena);

    GameObject* burrowerObject = InstantiatePrefab("Enemies/Burrower", Vector3(-4.5f, 0.0f, -4.5f));
    GameObject* hiderObject = InstantiatePrefab("Enemies/Hider", Vector3(-4.5f, 0.0f, 4.5f));
    arena.StepFrames(1);
    EnemyBurrowBehaviour* burrow = burrowerObject->GetComponent<EnemyBurrowBehaviour>();
    EnemyCharacter* burrower = burrow->get_Owner();
    // Free to start, the burrow has dived on the first update: its marker shows.
    Trace("burrow: speed %.2f in [%.1f, %.1f], overshoot %.2f in [%.1f, %.1f], renderers %d, marker %s shown %d, "
          "immune %d, dig %s, material %s",
          static_cast<double>(burrow->currentTravelSpeed), static_cast<double>(burrow->travelSpeedMin),
          static_cast<double>(burrow->travelSpeedMax), static_cast<double>(burrow->currentOvershoot),
          static_cast<double>(burrow->overshootMin), static_cast<double>(burrow->overshootMax),
          burrower->get_Renderers()->GetCount(), NameOf(burrow->undergroundMarker).c_str(),
          burrow->undergroundMarker->get_activeSelf(), burrower->get_HitImmune(), NameOf(burrow->digEffectPrefab).c_str(),
          NameOf(burrow->burrowMaterial).c_str());
    EnemyHideBehaviour* hide = hiderObject->GetComponent<EnemyHideBehaviour>();
    Trace("hide: delay %.2f, material %s, colliders %d, saved looks %d", static_cast<double>(hide->hide->delay),
          NameOf(hide->hide->hideMaterial).c_str(), hide->hideColliders->GetLength(),
          hide->hide->savedMaterials->GetLength());
    NuvraEngine::Object::Destroy(burrowerObject);
    NuvraEngine::Object::Destroy(hiderObject);

    // A post facing -x for the teleporter that follows its target's facing.
    GameObject* post = Marker("Post", Vector3(0.5f, 0.0f, 0.5f));
    post->get_transform()->set_forward(Vector3(-1.0f, 0.0f, 0.0f));
    for (const char* name : {"TeleporterBehind", "TeleporterFacing", "TeleporterMovement"})
    {
        GameObject* object = InstantiatePrefab((std::string("Enemies/") + name).c_str(), Vector3(4.5f, 0.0f, 4.5f));
        arena.StepFrames(1);
        EnemyTeleportBehaviour* teleport = object->GetComponent<EnemyTeleportBehaviour>();
        teleport->get_Owner()->assignedTarget = post;
        teleport->get_Owner()->behavioursPaused = true;
        teleport->FindDestination();
        Trace("%s: facing %d, target kind %d, found %d at %s", name, teleport->useFacing, teleport->target->kind,
              teleport->found, XZ(teleport->destination).c_str());
        NuvraEngine::Object::Destroy(object);
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, TheTestEvasiveEnemiesCarryTheirBehavioursAsAuthored)
{
    const ArenaRun run = Run(&EvasiveContent, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(LogWithoutEmptySounds(run));
    // The player at (0.5, 0.5) faces +z and walks along +x; the post faces -x.
    const std::vector<std::string> expected = {
        "burrow: speed 5.29 in [4.5, 5.5], overshoot 2.70 in [2.5, 3.5], renderers 2, marker Mound shown 1, immune 1, "
        "dig Dig Effect, material Test Burrower Burrow",
        "hide: delay 0.75, material Test Hider Ghost, colliders 2, saved looks 2",
        "TeleporterBehind: facing 0, target kind 0, found 1 at (0.50, -3.50)",
        "TeleporterFacing: facing 1, target kind 8, found 1 at (-2.50, 0.50)",
        "TeleporterMovement: facing 1, target kind 0, found 1 at (4.50, 0.50)",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// The event-driven teleporter selects its teleport by itself, which raises
// the clip's bool; the clip calls the vanish sound at 0.1 s (heard 0.2 s
// later), the search at 0.3 s, the appear sound at 0.6 s (heard 0.3 s
// later). Nothing in the behaviour ends it: it stays busy.
void EventTeleport(GameArena& arena)
{
    FakeServices fakes;
    GridWithWalkingPlayer(arena);
    GameObject* object = InstantiatePrefab("Enemies/TeleporterEvents", Vector3(4.5f, 0.0f, 4.5f));
    arena.StepFrames(1);
    EnemyTeleportBehaviour* teleport = object->GetComponent<EnemyTeleportBehaviour>();
    EnemyCharacter* enemy = teleport->get_Owner();
    teleport->cone = 500.0f;
    TakeSounds(fakes);
    Vector3 last = object->get_transform()->get_position();
    bool searching = false;
    for (int frame = 1; frame <= 72; ++frame)
    {
        arena.StepFrames(1);
        const std::string sounds = TakeSounds(fakes);
        if (sounds != "silent")
            Trace("frame %d: %s", frame, sounds.c_str());
        if (teleport->searching != searching)
        {
            searching = teleport->searching;
            Trace("frame %d: searching %d, cone %.0f", frame, searching, static_cast<double>(teleport->cone));
        }
        if (object->get_transform()->get_position() != last)
        {
            last = object->get_transform()->get_position();
            Trace("frame %d: arrived at %s", frame, XZ(last).c_str());
        }
    }
    Trace("after 1.2 s: current %s, state %d", Utf8(enemy->get_CurrentBehaviour()->label).c_str(), teleport->state);
}

TEST_F(CoreArenaTest, AnEventDrivenTeleportSearchesAndSoundsOnlyFromItsClipsEvents)
{
    const ArenaRun run = Run(&EventTeleport, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "frame 19: searching 1, cone 60",
        "frame 20: event event:/Enemies/GuardBreak",
        "frame 20: searching 0, cone 60",
        "frame 20: arrived at (0.50, -3.50)",
        "frame 56: event event:/Enemies/Blocked",
        "after 1.2 s: current teleport, state 2",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
