// The movers as content places them: the test prefabs of the movers and the
// small room pieces, instantiated in the running arena. A follower circles
// the walking player, a cubic flight bends toward its moving end, a stretch
// line grows through a pause, a drift goes along its turned forward axis, a
// rider keeps its offset from the post its leader follows, a child group
// starts hidden and spins, and an approaching enemy keeps its approach until
// it has once come near the player. Positions are traced at fixed frames.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"
#include "Tests/Game/Core/PlacedPrefab.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Movers/PlayerFollower.h"
#include "Game/World/Movers/StretchLine.h"
#include "Game/World/Room/ApproachingEnemy.h"
#include "Game/World/Room/ChildGroupToggle.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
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
using NuvraEngine::Transform;
using NuvraEngine::Vector3;


std::string Where(Transform* transform) { return At(transform->get_position()); }

float FlatAngle(Vector3 v) { return std::atan2(v.z, v.x) * 57.29578f; }

class MoverPrefabArenaTest : public CoreArenaTest
{
};

// ---------------------------------------------------------------------------

void WalkingPlayerFollowerAndDrift(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    HoldPlayerTime(player, 1.0f);
    Transform* body = player->get_BodyTransform();
    body->set_position(Vector3::get_zero());
    GameObject* follower = PlacePrefab("Movers/CirclingFollower", Vector3(2, 0, 0));
    GameObject* drift = PlacePrefab("Movers/ForwardDrift", Vector3(0, 0, -20));
    // The player walks 3 units a second along x.
    for (int32_t frame = 1; frame <= 60; ++frame)
    {
        body->set_position(body->get_position() + Vector3(3.0f / 60.0f, 0, 0));
        arena.StepFrames(1);
        if (frame % 20 == 0)
        {
            const Vector3 offset = follower->get_transform()->get_position() - body->get_position();
            Trace("player %s, follower at %.0f degrees and %.2f, drift %s", Where(body).c_str(), FlatAngle(offset),
                  offset.get_magnitude(), Where(drift->get_transform()).c_str());
        }
    }
}

TEST_F(MoverPrefabArenaTest, APlacedFollowerCirclesTheWalkingPlayerAndADriftGoesAlongItsTurnedForward)
{
    const ArenaRun run = Run(&WalkingPlayerFollowerAndDrift);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // 90 degrees a second about the player, clockwise seen from above,
        // at the offset it had when it started (the player had taken one
        // step); the drift turned a quarter goes along x at 2 a second.
        "21 player 1.00 0.00 0.00, follower at -30 degrees and 1.95, drift 0.66 0.00 -20.00",
        "41 player 2.00 0.00 0.00, follower at -59 degrees and 1.95, drift 1.32 0.00 -20.00",
        "61 player 3.00 0.00 0.00, follower at -89 degrees and 1.95, drift 1.98 0.00 -20.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void FlightAndLineThroughAPause(GameArena& arena)
{
    FakeServices fakes;
    GameObject* flight = PlacePrefab("Movers/CubicFlight", Vector3(0, 0, 20));
    GameObject* line = PlacePrefab("Movers/StretchLine", Vector3(20, 0, 0));
    line->GetComponent<StretchLine>()->Setup(ChildNamed(line, "Line Template")->get_gameObject(),
                                             ChildNamed(line, "Line From"), ChildNamed(line, "Line To"), 1, true,
                                             nullptr, nullptr, false);
    Transform* flyer = ChildNamed(flight, "Flyer");
    Transform* end = ChildNamed(flight, "Flight End");
    // Half a second of pause: the line grows on the unscaled clock, the
    // flight waits on the game's.
    NuvraEngine::Time::set_timeScale(0.0f);
    arena.StepFrames(30);
    Trace("paused: line z %.2f, flyer %s", line->get_transform()->get_localScale().z, Where(flyer).c_str());
    NuvraEngine::Time::set_timeScale(1.0f);
    arena.StepFrames(30);
    Trace("half way: line z %.2f, flyer %s", line->get_transform()->get_localScale().z, Where(flyer).c_str());
    // The end moves away: the rest of the flight bends toward it.
    end->set_position(end->get_position() + Vector3(0, 0, 10));
    arena.StepFrames(15);
    Trace("bending: flyer %s", Where(flyer).c_str());
    arena.StepFrames(16);
    Trace("arrived: flyer %s at the end %s", Where(flyer).c_str(), Where(end).c_str());
}

TEST_F(MoverPrefabArenaTest, APlacedLineGrowsThroughAPauseWhileAPlacedFlightWaitsAndThenBendsTowardItsMovedEnd)
{
    const ArenaRun run = Run(&FlightAndLineThroughAPause);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 paused: line z 2.00, flyer 0.00 0.00 16.00",
        // Half way along (0 0 16), (0 4 -4), (10 4 0), (10 0 20).
        "60 half way: line z 4.00, flyer 5.00 3.00 3.00",
        "75 bending: flyer 8.44 2.25 12.34",
        "91 arrived: flyer 10.00 0.00 30.00 at the end 10.00 0.00 30.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void RidersGroupsAndApproaches(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    Transform* body = player->get_BodyTransform();
    body->set_position(Vector3::get_zero());

    GameObject* pair = PlacePrefab("Movers/AnchoredRider", Vector3(-10, 0, 0));
    GameObject* group = PlacePrefab("Movers/ChildGroup", Vector3(10, 0, 0));
    arena.StepFrames(1);
    Transform* post = ChildNamed(pair, "Anchor Post");
    Transform* rider = ChildNamed(pair, "Rider");
    Transform* piece = ChildNamed(group, "Piece A");
    Trace("rider %s; group pieces shown %d %d %d, inner piece shown %d", Where(rider).c_str(),
          piece->get_gameObject()->get_activeSelf(), ChildNamed(group, "Piece B")->get_gameObject()->get_activeSelf(),
          ChildNamed(group, "Piece C")->get_gameObject()->get_activeSelf(),
          ChildNamed(group, "Inner Piece")->get_gameObject()->get_activeSelf());
    post->set_position(post->get_position() + Vector3(0, 0, 5));
    group->GetComponent<ChildGroupToggle>()->ShowAll();
    arena.StepFrames(30);
    Trace("rider %s; group pieces shown %d, piece A at %s", Where(rider).c_str(),
          piece->get_gameObject()->get_activeSelf(), Where(piece).c_str());

    // The approaching enemy: two behaviours, the last its approach.
    GameObject* object = GameObject::New(NewString("Walker"));
    object->SetActive(false);
    object->get_transform()->set_position(Vector3(5, 0, 0));
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.3f);
    ApproachingEnemy* walker = object->AddComponent<ApproachingEnemy>();
    walker->settings->root = object;
    walker->bodyTransform = object->get_transform();
    EnemyBehaviour* first = object->AddComponent<EnemyBehaviour>();
    EnemyBehaviour* approach = object->AddComponent<EnemyBehaviour>();
    // The first can start, so the enemy's own selection takes it once the
    // approach is no longer forced; the approach is the fallback.
    first->initialised = true;
    first->behaviourEnabled = true;
    walker->behaviours->Add(first);
    walker->behaviours->Add(approach);
    object->SetActive(true);
    const auto name = [&](EnemyBehaviour* b) { return b == approach ? "approach" : b == first ? "first" : "none"; };
    const struct
    {
        const char* where;
        Vector3 at;
    } steps[] = {{"far", Vector3(5, 0, 0)}, {"near", Vector3(2, 0, 0)}, {"far again", Vector3(8, 0, 0)}};
    for (const auto& step : steps)
    {
        object->get_transform()->set_position(step.at);
        walker->set_CurrentBehaviour(nullptr);
        walker->SelectBehaviour();
        Trace("%s: %s, arrived %d", step.where, name(walker->get_CurrentBehaviour()), walker->arrived);
    }
}

TEST_F(MoverPrefabArenaTest, ARiderKeepsItsOffsetAGroupStartsHiddenAndAnApproachEndsNearThePlayer)
{
    const ArenaRun run = Run(&RidersGroupsAndApproaches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Only the direct children are hidden.
        "2 rider -10.00 0.00 3.00; group pieces shown 0 0 0, inner piece shown 1",
        // The post moved 5 along z; the group turned about 46 degrees.
        "32 rider -10.00 0.00 8.00; group pieces shown 1, piece A at 10.69 0.00 -0.72",
        "32 far: approach, arrived 0",
        "32 near: first, arrived 1",
        "32 far again: first, arrived 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
