// The feedback window drawn by the engine's OpenGL ES renderer on Mesa in
// its three looks: the closed window's button in the bottom right corner,
// the chooser and the first form in the middle of the screen. Each frame
// is written as a PNG beside the test output; the window's areas must
// differ from the camera's clear colour, and what lies outside them must
// keep it.

#include "Game/Analytics/Client/AnalyticsMonitors.h"
#include "Game/Analytics/Client/FeedbackWindow.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"
#include "Tests/Support/PngFileReading.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kClear[3] = {20, 90, 40};

std::string FramePath(int state)
{
    return std::string(NUVRA_GAME_TEST_ROOT) + "/FeedbackWindow" + std::to_string(state) + ".png";
}

void Looks(GameArena& arena)
{
    AnalyticsTestPlatform platform;
    NuvraEngine::GameObject* eye = NuvraEngine::GameObject::New(NewString("Eye"));
    NuvraEngine::Camera* camera = eye->AddComponent<NuvraEngine::Camera>();
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(NuvraEngine::Color(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f));
    NuvraEngine::GameObject* host = NuvraEngine::GameObject::New(NewString("Analytics"));
    FeedbackWindow* window = host->AddComponent<FeedbackWindow>();
    window->showButton = true;
    arena.StepFrames(2);
    for (int state = 0; state < 3; ++state)
    {
        window->state = state == 2 ? 2 : state;
        arena.StepFrames(1);
        arena.CaptureFrame(FramePath(state));
    }
    Trace("drawn");
}

// Whether the pixel (top-left origin) keeps the clear colour.
bool IsClear(const Nuvra::Testing::DecodedPNG& png, int x, int yFromTop)
{
    const uint8_t* p = png.At(x, png.m_Height - 1 - yFromTop);
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - kClear[c]) > 8)
            return false;
    return true;
}

class FeedbackWindowRenderTest : public CoreArenaTest
{
};

TEST_F(FeedbackWindowRenderTest, TheButtonTheChooserAndTheFormDrawWhereTheirStatesPutThem)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &Looks, kWidth, kHeight);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    struct Probe
    {
        int state;
        int x, y;
        bool clear;
    };
    // Button: (W - 55, H - 55, 50, 50); chooser: (W/2 - 200, H/2 - 75, 400, 150);
    // form: (W/2 - 200, H/2 - 150, 400, 300).
    const Probe probes[] = {
        {0, kWidth - 30, kHeight - 30, false}, {0, kWidth / 2, kHeight / 2, true},
        {1, kWidth / 2 - 190, kHeight / 2, false}, {1, kWidth - 30, kHeight - 30, true},
        {1, kWidth / 2, kHeight / 2 - 120, true},  {2, kWidth / 2 - 190, kHeight / 2 - 120, false},
        {2, kWidth / 2 + 190, kHeight / 2 + 120, false}, {2, 10, 10, true},
    };
    for (const Probe& probe : probes)
    {
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(FramePath(probe.state), png)) << FramePath(probe.state);
        ASSERT_EQ(png.m_Width, kWidth);
        EXPECT_EQ(IsClear(png, probe.x, probe.y), probe.clear)
            << "state " << probe.state << " at " << probe.x << "," << probe.y;
    }
}
} // namespace
} // namespace Game::Testing
