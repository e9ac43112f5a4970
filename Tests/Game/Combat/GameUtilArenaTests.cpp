// GameUtil in a running scene: the layers resolved from the project's layer
// table with the base mask built from them, and turning a transform toward
// points (limited, at once, not at all within the dead zone) with the
// signed angle to a point read before each turn.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

class GameUtilArenaTests : public CoreArenaTest
{
};

void LayersAndTurns(GameArena& arena)
{
    std::string layers;
    for (int32_t index = 0; index < GameUtil::kLayerCount; ++index)
        layers += (index == 0 ? "" : " ") + std::to_string(GameUtil::GetLayer(index));
    Trace("layers %s; base mask %d", layers.c_str(), GameUtil::get_BaseMask());

    NuvraEngine::Transform* body = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Body"))->get_transform();
    // Each row: start yaw, point, limit (negative: turn at once).
    const struct
    {
        float m_Yaw;
        Vector3 m_Point;
        float m_Limit;
    } rows[] = {
        {0.0f, Vector3(10, 3, 0), 30.0f},
        {0.0f, Vector3(-10, -3, 0), 30.0f},
        {0.0f, Vector3(10, 0, 0), 120.0f},
        {0.0f, Vector3(-5, 0, -5), -1.0f},
        {0.0f, Vector3(0.0005f, 0, 0), 30.0f},
    };
    for (const auto& row : rows)
    {
        body->set_position(Vector3(0, 0, 0));
        body->set_rotation(Quaternion::Euler(0.0f, row.m_Yaw, 0.0f));
        const float before = GameUtil::SignedAngleTo(body, row.m_Point);
        if (row.m_Limit < 0.0f)
            GameUtil::TurnTowards(body, row.m_Point);
        else
            GameUtil::TurnTowardsLimited(body, row.m_Point, row.m_Limit);
        // Yaw in (-180, 180], rounded to a tenth.
        float yaw = body->get_eulerAngles().y;
        if (yaw > 180.0f)
            yaw -= 360.0f;
        Trace("from %g to (%g, %g) by %g: angle %.1f, yaw %.1f", static_cast<double>(row.m_Yaw),
              static_cast<double>(row.m_Point.x), static_cast<double>(row.m_Point.z),
              static_cast<double>(row.m_Limit), static_cast<double>(before), std::round(yaw * 10.0f) / 10.0);
    }
    arena.StepFrames(1);
}

TEST_F(GameUtilArenaTests, LayersComeFromTheLayerTableAndTurnsStopAtTheirLimitOrFaceThePoint)
{
    const ArenaRun run = Run(&LayersAndTurns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Menu picking (12, 13), base (14) and character parts (15) make the
    // base mask; floor 10, walls 11, players 8.
    const std::vector<std::string> expected = {
        "0 layers 12 13 14 15 16 17 18 10 19 11 20 21 22 23 24 25 8; base mask 61440",
        "0 from 0 to (10, 0) by 30: angle 90.0, yaw 30.0",
        "0 from 0 to (-10, 0) by 30: angle -90.0, yaw -30.0",
        "0 from 0 to (10, 0) by 120: angle 90.0, yaw 90.0",
        "0 from 0 to (-5, -5) by -1: angle -135.0, yaw -135.0",
        "0 from 0 to (0.0005, 0) by 30: angle 90.0, yaw 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
