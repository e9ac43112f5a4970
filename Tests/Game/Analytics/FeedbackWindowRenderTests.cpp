// The feedback window drawn by the engine's OpenGL ES renderer on Mesa in
// its three looks: the closed window's button in the bottom right corner,
// the chooser and the first form in the middle of the screen. Each frame
// is written as a PNG beside the test output; the window's areas must show
// its drawing over the camera's clear colour, and what lies outside them
// must keep it.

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

// Whether anything was drawn over the clear colour inside the rectangle
// (top-left origin, as the GUI places it).
bool Inked(const Nuvra::Testing::DecodedPNG& png, int left, int top, int width, int height)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
        {
            const uint8_t* p = png.At(x, png.m_Height - 1 - y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - kClear[c]) > 24)
                    return true;
        }
    return false;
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
        int left, top, width, height;
        bool inked;
    };
    // Button: (W - 55, H - 55, 50, 50); chooser: (W/2 - 200, H/2 - 75, 400,
    // 150); form: (W/2 - 200, H/2 - 150, 400, 300) with its title at the top
    // and its two buttons at y 260 to 290 of the window.
    const int left = kWidth / 2 - 200;
    const Probe probes[] = {
        {0, kWidth - 55, kHeight - 55, 50, 50, true},
        {0, left, kHeight / 2 - 150, 400, 300, false},
        {1, left, kHeight / 2 - 75, 400, 150, true},
        {1, kWidth - 55, kHeight - 55, 50, 50, false},
        {1, left, kHeight / 2 + 80, 400, 70, false},
        {2, left, kHeight / 2 - 150, 400, 40, true},
        {2, left, kHeight / 2 + 110, 400, 30, true},
        {2, kWidth - 55, kHeight - 55, 50, 50, false},
        {2, 0, 0, kWidth, kHeight / 2 - 150, false},
    };
    for (const Probe& probe : probes)
    {
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(FramePath(probe.state), png)) << FramePath(probe.state);
        ASSERT_EQ(png.m_Width, kWidth);
        EXPECT_EQ(Inked(png, probe.left, probe.top, probe.width, probe.height), probe.inked)
            << "state " << probe.state << " at " << probe.left << "," << probe.top;
    }
}
} // namespace
} // namespace Game::Testing
