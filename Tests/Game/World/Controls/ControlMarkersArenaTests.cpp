// The gizmo marker draws only while no game flow runs (the editor's scene
// layout); the two name tables agree on their shared names.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/World/Controls/ControlMarkers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// Drives a gizmo marker inside an arena, where the body leaves trace lines that the test compares
// once the run is over, and checks the two name tables directly, without an arena. Order matters
// in the body: the first draw has to come before MakeCore brings up the flow controller.
class ControlMarkersArenaTest : public CoreArenaTest
{
};

void DrawsWithoutAFlow(GameArena& arena)
{
    GizmoMarker* marker =
        NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Marked"))->AddComponent<GizmoMarker>();
    marker->OnDrawGizmos();
    Trace("no flow: draws %d", GizmoMarker::ShouldDraw());
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    marker->OnDrawGizmos();
    Trace("flow running: draws %d", GizmoMarker::ShouldDraw());
}

TEST_F(ControlMarkersArenaTest, TheGizmoMarkerDrawsOnlyWhileNoGameFlowRuns)
{
    const ArenaRun run = Run(&DrawsWithoutAFlow);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the count of frames stepped so far, so the single StepFrames call
    // turns 0 into 1.
    const std::vector<std::string> expected = {"0 no flow: draws 1", "1 flow running: draws 0"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
}

TEST(ControlNameTablesTest, TheDeviceTableExtendsTheModeTableByOneName)
{
    // Every mode name must have the same index in the device table; "Touch" is then the extra one,
    // 2 there and -1 here.
    for (const NamedIndex& entry : ControlModeNames::kTable)
        EXPECT_EQ(InputDeviceNames::IndexOf(entry.name), entry.index) << entry.name;
    EXPECT_EQ(InputDeviceNames::IndexOf("Touch"), 2);
    EXPECT_EQ(ControlModeNames::IndexOf("Touch"), -1);
    EXPECT_EQ(InputDeviceNames::IndexOf("touch"), -1) << "names are matched exactly";
}
} // namespace
} // namespace Game::Testing
