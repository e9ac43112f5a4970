// The game's burrower and teleporter harassing a scripted player on an
// open floor grid: the player walks a square, the burrower dives near him
// and surfaces beyond him, the teleporter vanishes and reappears behind
// him. The phases with their frames, the positions at each phase and the
// teleport's samples rejected and accepted are one trace, the same on two
// runs and equal to the golden list in EvasiveHarassGolden.txt beside this
// file. To write the new list after a change to either enemy, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='EvasiveHarass*'
//
// and read its diff before committing it.

#include "Tests/Game/Enemies/Evasive/EvasiveFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/Behaviours/Evasive/EnemyBurrowBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyTeleportBehaviour.h"
#include "ScriptingAPI/Math/Random.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class EvasiveHarassArenaTest : public GameContentArenaTest<EvasiveHarassArenaTest>
{
public:
    static constexpr const char* kBundleName = "evasive-harass-main";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Enemies/Evasive/EvasiveHarassGolden.txt";
constexpr int kFrames = 900;

// The player's walk: a square of side 4 round the origin, a unit per second.
Vector3 PlayerAt(int frame)
{
    const float along = std::fmod(static_cast<float>(frame) / 60.0f, 16.0f);
    const int side = static_cast<int>(along / 4.0f);
    const float into = along - 4.0f * static_cast<float>(side);
    switch (side)
    {
    case 0:
        return Vector3(-2.0f + into, 0.0f, -2.0f);
    case 1:
        return Vector3(2.0f, 0.0f, -2.0f + into);
    case 2:
        return Vector3(2.0f - into, 0.0f, 2.0f);
    default:
        return Vector3(-2.0f, 0.0f, 2.0f - into);
    }
}

void Harass(GameArena& arena)
{
    FakeServices fakes;
    NuvraEngine::Random::set_seed(1234);
    PlayerCharacter* player = EvasiveScene(arena, PlayerAt(0));
    GameObject* burrowerObject = InstantiatePrefab("Prefabs/Enemies/Burrower", Vector3(-4.5f, 0.0f, 4.5f));
    GameObject* teleporterObject = InstantiatePrefab("Prefabs/Enemies/Teleporter", Vector3(4.5f, 0.0f, 4.5f));
    EnemyCharacter* burrower = burrowerObject->GetComponent<EnemyCharacter>();
    EnemyCharacter* teleporter = teleporterObject->GetComponent<EnemyCharacter>();
    EnemyTeleportBehaviour* teleport = teleporterObject->GetComponent<EnemyTeleportBehaviour>();
    EnemyBehaviour* burrowerCurrent = nullptr;
    EnemyBehaviour* teleporterCurrent = nullptr;
    bool under = false;
    float coneBefore = 0.0f;
    Vector3 last = teleporterObject->get_transform()->get_position();
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        const Vector3 walked = PlayerAt(frame);
        const Vector3 previous = player->get_transform()->get_position();
        player->get_transform()->set_position(walked);
        if ((walked - previous).get_sqrMagnitude() > 0.0f)
            player->get_transform()->set_forward(walked - previous);
        arena.StepFrames(1);
        const std::string at = "player " + XZ(walked);
        EnemyBehaviour* now = burrower->get_CurrentBehaviour();
        if (now != burrowerCurrent)
        {
            Trace("burrower: %s at %s, %s", Obj<EnemyBehaviour>(now) ? Utf8(now->label).c_str() : "none",
                  XZ(burrowerObject->get_transform()->get_position()).c_str(), at.c_str());
            burrowerCurrent = now;
        }
        if (burrower->get_HitImmune() != under)
        {
            under = burrower->get_HitImmune();
            Trace("burrower %s at %s, %s", under ? "dives" : "surfaces",
                  XZ(burrowerObject->get_transform()->get_position()).c_str(), at.c_str());
        }
        now = teleporter->get_CurrentBehaviour();
        if (now != teleporterCurrent)
        {
            Trace("teleporter: %s at %s, %s", Obj<EnemyBehaviour>(now) ? Utf8(now->label).c_str() : "none",
                  XZ(teleporterObject->get_transform()->get_position()).c_str(), at.c_str());
            teleporterCurrent = now;
        }
        const Vector3 here = teleporterObject->get_transform()->get_position();
        if ((here - last).get_magnitude() > 1.0f)
        {
            const float rejected = (teleport->cone - coneBefore) / teleport->coneStep;
            Trace("teleporter reappears at %s, %.1f from the player, samples rejected %.0f, accepted 1, %s",
                  XZ(here).c_str(), static_cast<double>(std::sqrt(EnemyBehaviour::XZSqrDistance(here, walked))),
                  static_cast<double>(rejected), at.c_str());
        }
        last = here;
        if (!teleport->get_Running())
            coneBefore = teleport->cone;
    }
}

TEST_F(EvasiveHarassArenaTest, ABurrowerAndATeleporterHarassAWalkingPlayer)
{
    const ArenaRun first = Run(&Harass);
    const ArenaRun second = Run(&Harass);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    // Two dives and three reappearances at least.
    const std::string trace = ::testing::PrintToString(first.m_Trace);
    int dives = 0;
    int reappearances = 0;
    for (const std::string& line : first.m_Trace)
    {
        dives += line.find("burrower dives") != std::string::npos ? 1 : 0;
        reappearances += line.find("teleporter reappears") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(dives, 2) << trace;
    EXPECT_GE(reappearances, 3) << trace;
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kGoldenPath,
                     "# The game's burrower and teleporter for 900 frames round a player walking\n"
                     "# a square of side 4: behaviour switches, dives and surfacings, and each\n"
                     "# reappearance with its samples, every one with the positions.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
