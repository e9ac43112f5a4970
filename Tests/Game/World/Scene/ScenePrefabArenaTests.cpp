// The small scene components as content places them: the test prefabs of
// the scene pieces, instantiated in the running arena. A ping-pong patrol
// walks its three points, a light blinks on game time, a delayed activator
// wakes its target after half a second, and a screen log stacks three lines
// written in one frame under a scaled root, the styled one leaving when its
// time runs out.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Core/PlacedPrefab.h"

#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/World/Scene/PatrolWaypointMover.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"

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


class ScenePrefabArenaTest : public CoreArenaTest
{
};

void PlacedScenePieces(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    GameObject* route = PlacePrefab("Scene/PatrolRoute", Vector3(0, 0, 0));
    GameObject* light = PlacePrefab("Scene/BlinkingLight", Vector3(5, 0, 0));
    GameObject* activator = PlacePrefab("Scene/DelayedActivator", Vector3(-5, 0, 0));
    GameObject* log = PlacePrefab("Scene/ScreenLog", Vector3::get_zero());
    PatrolWaypointMover* post = ChildNamed(route, "Patrol Post")->get_gameObject()->GetComponent<PatrolWaypointMover>();
    NuvraEngine::Light* lamp = light->GetComponent<NuvraEngine::Light>();
    GameObject* target = ChildNamed(activator, "Activated Target")->get_gameObject();
    ScreenLogList* lines = log->GetComponent<ScreenLogList>();
    // The flow controller settles into its first state before the lines
    // are written: an entry leaves when the state changes.
    arena.StepFrames(5);

    lines->AddEntry(NewString("first"));
    lines->AddEntry(NewString("second"));
    lines->AddEntry(NewString("third"));
    lines->AddEntry(1, NewString("styled"));
    std::string offsets;
    for (int32_t i = 0; i < lines->entries->GetCount(); ++i)
        offsets += (i ? ", " : "") + std::to_string(static_cast<int>(
                                          (*lines->entries)[i]->get_View()->get_transform()->get_localPosition().y));
    // Under the interface's scaled root an entry takes the root's scale,
    // not the world scale it was made with.
    Trace("three lines at %s, scale %.6f", offsets.c_str(),
          (*lines->entries)[0]->get_View()->get_transform()->get_lossyScale().x);

    std::vector<std::string> visits;
    int32_t lastIndex = post->index;
    bool targetShown = false;
    float lastRed = lamp->get_color().r;
    int32_t lastLines = lines->entries->GetCount();
    for (int32_t frame = 0; frame < 150; ++frame)
    {
        arena.StepFrames(1);
        if (post->index != lastIndex)
            visits.push_back(std::to_string(lastIndex));
        lastIndex = post->index;
        if (target->get_activeSelf() != targetShown)
        {
            targetShown = target->get_activeSelf();
            Trace("target %s", targetShown ? "activated" : "deactivated");
        }
        if (lamp->get_color().r != lastRed)
        {
            lastRed = lamp->get_color().r;
            Trace("light %s", lastRed > 0.5f ? "colour A" : "colour B");
        }
        if (lines->entries->GetCount() != lastLines)
        {
            lastLines = lines->entries->GetCount();
            Trace("screen log holds %d lines", lastLines);
        }
    }
    std::string joined;
    for (const std::string& visit : visits)
        joined += (joined.empty() ? "" : ", ") + visit;
    Trace("patrol visits %s", joined.c_str());
}

TEST_F(ScenePrefabArenaTest, ThePlacedPatrolLightActivatorAndScreenLogRunOnTheirClocks)
{
    const ArenaRun run = Run(&PlacedScenePieces);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The three plain lines stack 50 apart; the styled one stands at
        // its style's position.
        "5 three lines at 0, 50, 100, 0, scale 0.001302",
        // Colour B from the start, then a change every half second.
        "31 light colour A",
        "32 target activated",
        // The styled line's lifetime runs on the unscaled clock, a frame ahead of game time.
        "35 screen log holds 3 lines",
        "62 light colour B",
        "93 light colour A",
        "124 light colour B",
        "155 light colour A",
        "155 patrol visits 1, 2, 1, 0, 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
