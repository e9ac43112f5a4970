// Two walkers of the test content follow a scripted player round the
// path course's walls for 600 frames: what their behaviours switch to,
// when they ask for paths and get them, and where they are every 30
// frames is one trace, the same on two runs and equal to the golden list
// in EnemyFollowGolden.txt beside this file. Each run also draws the walls
// and the tracks from above into a PNG, the same bytes on both runs; the
// first is kept as EnemyFollow.png in the test binary's folder.
//
// To write the new list after a change to the enemies' update or path
// following, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='EnemyFollow*'
//
// and read its diff (and the picture) before committing it.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/Game/PlottedRuns.h"
#include "Tests/Support/Game/TopDownPlot.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/PointToPointPath.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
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
using NuvraEngine::Vector3;

class EnemyFollowArenaTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/EnemyFollowGolden.txt";
constexpr int kFrames = 600;
constexpr int kWalkers = 2;
// The player walks at 2 units a second along these corners: west along
// the long wall's far side, round its end and back east on the near side.
constexpr float kPlayerSpeed = 2.0f;
const Vector3 kPlayerRoute[] = {Vector3(0.0f, 0.0f, 6.0f), Vector3(-7.0f, 0.0f, 6.0f), Vector3(-7.0f, 0.0f, -6.0f),
                                Vector3(-1.0f, 0.0f, -6.0f)};

// Where the child writes its picture; set before each run.
std::string s_PlotPath;

// Kept where the collector sees them across frames.
EnemyCharacter* s_Walkers[kWalkers];
Waypath::PointToPointPath* s_SeenPaths[kWalkers];

std::string At(Vector3 position)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f)", static_cast<double>(position.x), static_cast<double>(position.z));
    return text;
}

Vector3 PlayerAt(float seconds) { return PointAlongRoute(kPlayerRoute, seconds * kPlayerSpeed); }

GameObject* Instantiate(const char* path, Vector3 position)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(path));
    return NuvraEngine::CheckedCastTo<GameObject>(
        NuvraEngine::Object::Instantiate(prefab, position, NuvraEngine::Quaternion::get_identity()));
}

void FollowRoundTheWall(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The scenario moves the player; its own steps would fight that.
    player->set_enabled(false);
    NuvraEngine::Transform* playerBody = player->get_transform();
    playerBody->set_position(PlayerAt(0.0f));

    // The course's graphs scanned with its walls in the physics scene.
    Instantiate("Enemies/PathCourse", Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();

    const Vector3 starts[kWalkers] = {Vector3(-2.0f, 0.0f, -8.0f), Vector3(2.0f, 0.0f, -8.0f)};
    const char* names[kWalkers] = {"Walker A", "Walker B"};
    EnemyBehaviour* current[kWalkers] = {};
    float asked[kWalkers] = {};
    for (int walker = 0; walker < kWalkers; ++walker)
    {
        GameObject* object = Instantiate("Enemies/Walker", starts[walker]);
        object->set_name(NewString(names[walker]));
        s_Walkers[walker] = object->GetComponent<EnemyCharacter>();
        s_SeenPaths[walker] = nullptr;
        asked[walker] = -9999.0f;
    }

    TopDownPlot plot(-10.0f, -10.0f, 10.0f, 10.0f, 16);
    plot.Box(-5.0f, -0.5f, 5.0f, 0.5f);
    plot.Box(5.0f, -6.5f, 6.0f, -0.5f);
    const float startTime = NuvraEngine::Time::get_time();
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        playerBody->set_position(PlayerAt(NuvraEngine::Time::get_time() - startTime));
        arena.StepFrames(1);
        plot.Track(0).push_back({playerBody->get_position().x, playerBody->get_position().z});
        for (int walker = 0; walker < kWalkers; ++walker)
        {
            EnemyCharacter* enemy = s_Walkers[walker];
            EnemyBehaviour* now = enemy->get_CurrentBehaviour();
            if (now != current[walker])
            {
                Trace("%s: behaviour %s", names[walker],
                      NuvraEngine::Object::op_Implicit(now) ? Utf8(now->get_Name()).c_str() : "none");
                current[walker] = now;
            }
            if (NuvraEngine::Object::op_Implicit(now))
            {
                if (now->lastRepathTime != asked[walker])
                {
                    Trace("%s: asks for a path from %s to %s", names[walker], At(now->GetFeetPosition()).c_str(),
                          At(playerBody->get_position()).c_str());
                    asked[walker] = now->lastRepathTime;
                }
                if (now->path != s_SeenPaths[walker] && now->path != nullptr)
                {
                    const int32_t points = now->path->points != nullptr ? now->path->points->GetCount() : 0;
                    Trace("%s: gets a path of %d points", names[walker], points);
                    s_SeenPaths[walker] = now->path;
                }
            }
            const Vector3 position = enemy->get_transform()->get_position();
            plot.Track(static_cast<size_t>(walker) + 1).push_back({position.x, position.z});
            if (frame % 30 == 0)
                Trace("%s at %s", names[walker], At(position).c_str());
        }
        if (frame % 30 == 0)
            Trace("player at %s", At(playerBody->get_position()).c_str());
    }
    arena.Expect(plot.WritePNG(s_PlotPath), "the plot is written");
}

TEST_F(EnemyFollowArenaTests, TwoWalkersFollowThePlayerRoundTheWallTheSameWayOnEveryRun)
{
    const std::string root = std::string(NUVRA_GAME_TEST_ROOT) + "/EnemyFollow";
    const std::vector<ArenaRun> runs = RunTwiceWithEqualPlots(root, s_PlotPath, [] { return Run(&FollowRoundTheWall); });
    for (const ArenaRun& run : runs)
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    ExpectGoldenList(kGoldenPath,
                     "# Two walkers following the player round the path course's walls for 600\n"
                     "# frames: behaviour switches, path requests and completions, positions\n"
                     "# every 30 frames.\n",
                     runs[0].m_Trace);
}
} // namespace
} // namespace Game::Testing
