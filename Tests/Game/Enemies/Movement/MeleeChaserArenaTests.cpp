// The game's melee chaser in its own main scene, round the two walls of a
// path course laid on the floor: it grows in, chases a scripted player
// round the long wall's end and down past the short wall, wanders while
// the player stands beyond its chase range, and chases again when the
// player comes back. What it switches to and when, what its conditions
// answer at each switch, its scale while it grows and where both are
// every 60 frames is one trace, the same on two runs and equal to the
// golden list in MeleeChaserGolden.txt beside this file. Each run also
// draws the walls and both tracks from above into a PNG, the same bytes on
// both runs; the first is kept as MeleeChaser.png in the test binary's
// folder.
//
// To write the new list after a change to the chaser's content or its
// behaviours, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='MeleeChaser*'
//
// and read its diff (and the picture) before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/Game/PlottedRuns.h"
#include "Tests/Support/Game/TopDownPlot.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Conditions/BehaviourCondition.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/PlayerCharacter.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"


#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class MeleeChaserArenaTest : public GameContentArenaTest<MeleeChaserArenaTest>
{
public:
    static constexpr const char* kBundleName = "melee-chaser-main";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/Movement/MeleeChaserGolden.txt";
constexpr int kFrames = 1650;
// The player's walk: from beside the chaser west along the long wall's
// near side, round its end, east along its far side and south past the
// short wall, at 2 units a second (the chaser's own speed). Then it stands
// far off (the chaser wanders), and at kReturnFrame comes back close (it
// chases again).
constexpr float kPlayerSpeed = 2.0f;
const Vector3 kPlayerRoute[] = {Vector3(-1.0f, 0.0f, -6.0f), Vector3(-6.5f, 0.0f, -6.0f),
                                Vector3(-6.5f, 0.0f, 2.0f), Vector3(7.5f, 0.0f, 2.0f),
                                Vector3(7.5f, 0.0f, -3.0f)};
constexpr int kAwayFrame = 1050;
constexpr int kReturnFrame = 1350;
const Vector3 kAwaySpot(-8.0f, 0.0f, 8.0f);
const Vector3 kChaserStart(2.0f, 0.0f, -8.0f);

std::string s_PlotPath;
EnemyCharacter* s_Chaser;

Vector3 PlayerAt(float seconds) { return PointAlongRoute(kPlayerRoute, seconds * kPlayerSpeed); }

// The path course's two walls and a grid over the floor round them that
// the scene's walls, obstacles and low walls block.
void LayCourse()
{
    WallAt("Course Wall Long", Vector3(0.0f, 1.0f, 0.0f), Vector3(10.0f, 2.0f, 1.0f));
    WallAt("Course Wall Short", Vector3(5.5f, 1.0f, -3.5f), Vector3(1.0f, 2.0f, 6.0f));
    Waypath::GridGraph* graph = Waypath::GridGraph::New();
    graph->center = Vector3(0.0f, 0.0f, 0.0f);
    graph->width = 20;
    graph->depth = 20;
    graph->nodeSize = 1.0f;
    graph->maxClimb = 0.4f;
    graph->maxSlope = 90.0f;
    graph->walkableMask = 1 << 10;
    graph->obstacleMask = (1 << 11) | (1 << 17) | (1 << 18);
    Waypath::WaypathCore* core = InactivePathCore({graph});
    core->maxNearestNodeDistance = 4.0f;
    core->get_gameObject()->SetActive(true);
}

// Each condition of a behaviour as T or F, asked as its start test asks it.
std::string Answers(EnemyBehaviour* behaviour)
{
    std::string text;
    for (int32_t at = 0; at < behaviour->conditions->GetCount(); ++at)
        text += (*behaviour->conditions)[at]->Evaluate(behaviour) ? "T" : "F";
    return text;
}

std::string Selection()
{
    std::string text;
    System::Collections::Generic::List<EnemyBehaviour*>* all = s_Chaser->get_Behaviours();
    for (int32_t at = 0; at < all->GetCount(); ++at)
        text += std::string(at == 0 ? "" : ", ") + Utf8((*all)[at]->label) + " " + Answers((*all)[at]);
    return text;
}

void ChaseRoundTheWalls(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(4242);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The scenario moves the player; its own steps would fight that.
    player->set_enabled(false);
    // The chaser's hits land on the player; the walk is about the chase, so
    // the player outlives them.
    DevConsole::get_Instance()->NoDeath = true;
    NuvraEngine::Transform* playerBody = player->get_transform();
    playerBody->set_position(PlayerAt(0.0f));
    LayCourse();
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();

    GameObject* chaser = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", kChaserStart);
    s_Chaser = chaser->GetComponent<EnemyCharacter>();
    TopDownPlot plot(-10.0f, -10.0f, 10.0f, 10.0f, 16);
    plot.Box(-5.0f, -0.5f, 5.0f, 0.5f);
    plot.Box(5.0f, -6.5f, 6.0f, -0.5f);

    EnemyBehaviour* current = nullptr;
    bool began = false;
    const float startTime = NuvraEngine::Time::get_time();
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        if (frame < kAwayFrame)
            playerBody->set_position(PlayerAt(NuvraEngine::Time::get_time() - startTime));
        else if (frame < kReturnFrame)
            playerBody->set_position(kAwaySpot);
        else if (frame == kReturnFrame)
        {
            // Back within range, 3 units north of the chaser.
            const Vector3 at = chaser->get_transform()->get_position();
            playerBody->set_position(Vector3(at.x, 0.0f, at.z + 3.0f));
        }
        arena.StepFrames(1);
        const Vector3 enemyAt = chaser->get_transform()->get_position();
        const Vector3 playerAt = playerBody->get_position();
        plot.Track(0).push_back({playerAt.x, playerAt.z});
        plot.Track(1).push_back({enemyAt.x, enemyAt.z});
        // Every selection: a new current behaviour, a begin of the same one
        // again, or its end with nothing else able to start (it then runs
        // on as the fallback without a beginning).
        EnemyBehaviour* now = s_Chaser->get_CurrentBehaviour();
        const bool running = Obj<EnemyBehaviour>(now) && now->get_Running();
        if (now != current || running != began)
        {
            Trace("chaser: %s %s (%s)", Obj<EnemyBehaviour>(now) ? Utf8(now->label).c_str() : "none",
                  running ? "begun" : "as fallback", Selection().c_str());
            current = now;
            began = running;
        }
        if (frame <= 70 && frame % 10 == 0)
            Trace("chaser scale %.2f, can act %d",
                  static_cast<double>(chaser->get_transform()->get_localScale().x), s_Chaser->get_CanAct());
        if (frame % 60 == 0)
            Trace("chaser at %s, player at %s", XZ(enemyAt).c_str(), XZ(playerAt).c_str());
    }
    arena.Expect(plot.WritePNG(s_PlotPath), "the plot is written");
}

TEST_F(MeleeChaserArenaTest, TheMeleeChaserGrowsInChasesRoundTheWallsWandersOutOfRangeAndChasesAgain)
{
    const std::string root = std::string(NUVRA_GAME_TEST_ROOT) + "/MeleeChaser";
    const std::vector<ArenaRun> runs = RunTwiceWithEqualPlots(root, s_PlotPath, [] { return Run(&ChaseRoundTheWalls); });
    ExpectGoldenList(kGoldenPath,
                     "# The melee chaser in the main scene round the path course's walls for 1650\n"
                     "# frames: behaviour switches with every condition's answer (T or F, in\n"
                     "# list order), its scale while it grows in, positions every 60 frames.\n",
                     runs[0].m_Trace);
}
} // namespace
} // namespace Game::Testing
