// The game's melee chaser on an open floor grid with a player standing in
// its way: it grows in, chases, dashes through the player (the touch hits
// it) and chases again. Its behaviour switches, its position at every
// frame of each dash and the hits the player takes with their amounts are
// one trace, the same on two runs and equal to the golden list in
// MeleeChaserDashGolden.txt beside this file.
//
// To write the new list after a change to the chaser's content or the
// dash, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='MeleeChaserDash*'
//
// and read its diff before committing it.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/Behaviours/Melee/EnemyDashBehaviour.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class MeleeChaserDashArenaTest : public GameContentArenaTest<MeleeChaserDashArenaTest>
{
public:
    static constexpr const char* kBundleName = "melee-chaser-dash-main";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/Melee/MeleeChaserDashGolden.txt";
constexpr int kFrames = 420;
const Vector3 kChaserStart(0.5f, 0.0f, -6.5f);
const Vector3 kPlayerSpot(0.5f, 0.0f, 0.5f);

void DashThroughThePlayer(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(4242);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The player stands still where the chaser comes for it.
    player->set_enabled(false);
    player->get_transform()->set_position(kPlayerSpot);
    TouchablePlayer(player);
    Waypath::GridGraph* graph = FloorGrid(Vector3(0.0f, 0.0f, 0.0f));
    graph->width = 20;
    graph->depth = 20;
    Waypath::WaypathCore* core = InactivePathCore({graph});
    core->maxNearestNodeDistance = 4.0f;
    core->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();

    GameObject* chaser = InstantiatePrefab("Prefabs/Enemies/MeleeChaser", kChaserStart);
    EnemyCharacter* enemy = chaser->GetComponent<EnemyCharacter>();
    EnemyDashBehaviour* dash = chaser->GetComponent<EnemyDashBehaviour>();
    EnemyBehaviour* current = nullptr;
    float health = player->health;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        arena.StepFrames(1);
        EnemyBehaviour* now = enemy->get_CurrentBehaviour();
        if (now != current)
        {
            Trace("chaser: %s", Obj<EnemyBehaviour>(now) ? Utf8(now->label).c_str() : "none");
            current = now;
        }
        if (dash->dashing)
            Trace("dash step at %s", XZ(chaser->get_transform()->get_position()).c_str());
        if (player->health != health)
        {
            Trace("player hit for %.0f", static_cast<double>(health - player->health));
            health = player->health;
        }
        if (frame % 30 == 0)
            Trace("chaser at %s", XZ(chaser->get_transform()->get_position()).c_str());
    }
}

TEST_F(MeleeChaserDashArenaTest, TheMeleeChaserChasesDashesThroughThePlayerAndChasesAgain)
{
    const ArenaRun first = Run(&DashThroughThePlayer);
    const ArenaRun second = Run(&DashThroughThePlayer);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kGoldenPath,
                     "# The melee chaser on an open floor for 420 frames, the player standing\n"
                     "# in its way: behaviour switches, its position at every dash step, the\n"
                     "# player's hits with their amounts, positions every 30 frames.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
