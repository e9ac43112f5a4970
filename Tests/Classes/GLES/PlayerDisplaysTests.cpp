// The player's display list over the shell's display manager: the loop
// counts the connected screens and renders only the displays the manager
// calls active, and a camera aimed at a second display takes that display's
// surface size.

#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include "Classes/PlayerSeams.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Player/CameraPlayerServices.h"

namespace Nuvra::Testing
{
namespace
{
const RenderingSurfaceParams kBaseline{0, -1, -1, 0, 0, 0};

TEST_F(DisplaySurfaceRender, ThePlayersDisplayListAnswersOverTheDisplayManager)
{
    Rebuild(64, 32, kBaseline);
    InstallPlayerSeams();
    InstallCameraPlayerServices();
    PlayerLoopNeighbours& loop = GetPlayerLoopNeighbours();
    CameraDisplaySource& cameras = GetCameraDisplaySource();
    int32_t width = 0, height = 0;
    EXPECT_EQ(loop.GetDisplayCount(), 1);
    EXPECT_FALSE(cameras.GetDisplaySize(1, width, height));

    m_Manager->screenDidConnect(&m_SecondScreen);
    EXPECT_EQ(loop.GetDisplayCount(), 2);
    EXPECT_TRUE(loop.IsDisplayActive(0));
    EXPECT_FALSE(loop.IsDisplayActive(1)) << "only display 0 renders";
    EXPECT_FALSE(cameras.IsDisplayActive(1));
    ASSERT_TRUE(cameras.GetDisplaySize(1, width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);
    EXPECT_FALSE(cameras.GetDisplaySize(2, width, height));

    m_Manager->screenDidDisconnect(&m_SecondScreen);
    EXPECT_EQ(loop.GetDisplayCount(), 1);
    EXPECT_FALSE(cameras.GetDisplaySize(1, width, height));

    RemoveCameraPlayerServices();
    RemovePlayerSeams();
    EXPECT_EQ(SetPlayerDisplayList(nullptr), nullptr) << "the list leaves with the seams";
}
} // namespace
} // namespace Nuvra::Testing
