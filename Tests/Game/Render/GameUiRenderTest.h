#pragma once
// The game UI's render scenarios: the game's classes on the toolkit's draw
// backend on Mesa, a 128 × 96 frame stepped at 60 frames a second with the
// end-of-frame calls run, rendered once, written as a PNG beside the test
// output and probed pixel by pixel.

#include "Tests/Kits/Kite/KiteRenderFixture.h"

#include "Game/GameClasses.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace Nuvra::KiteTests
{
class GameUiRenderTest : public KiteRenderTest
{
protected:
    static constexpr int32_t kWidth = 128;
    static constexpr int32_t kHeight = 96;
    static constexpr uint8_t kBackground = 40;

    // A pixel expected within 3 of its colour; from the bottom left, the
    // centre is (64, 48).
    struct Probe
    {
        const char* m_What;
        int32_t m_X, m_Y;
        int m_Red, m_Green, m_Blue;
    };

    GameUiRenderTest() : KiteRenderTest(kWidth, kHeight) {}

    static void SetUpTestSuite()
    {
        RegisterAssetsBindings();
        Game::RegisterGameClasses();
    }
    void SetUp() override
    {
        KiteRenderTest::SetUp();
        Game::UiManager::Instance = nullptr;
        Game::LevelDatabase::set_Instance(nullptr);
    }
    void TearDown() override
    {
        Game::UiManager::Instance = nullptr;
        Game::LevelDatabase::set_Instance(nullptr);
        KiteRenderTest::TearDown();
    }

    ::KiteTests::QuadWidget* Quad(NuvraEngine::GameObject* parent, const char* name, int32_t width, int32_t height,
                                  NuvraEngine::Color colour)
    {
        ::KiteTests::QuadWidget* quad = AddQuad(parent, name, 0, width, height);
        quad->set_Color(colour);
        return quad;
    }
    void Step(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            Frame(1.0 / 60.0);
            GetDelayedCallManager().Update(kEndOfFrame);
        }
    }
    // The frame as it stands, also written as the test's PNG.
    std::vector<uint8_t> RenderFrame()
    {
        ::Kite::ToolkitPanel::UpdateAll();
        GetCameraRenderManager().RenderDisplayCameras(0);
        std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
        return pixels;
    }
    static void ExpectProbes(const std::vector<uint8_t>& pixels, std::initializer_list<Probe> probes)
    {
        for (const Probe& probe : probes)
        {
            const uint8_t* p = &pixels[(static_cast<size_t>(probe.m_Y) * kWidth + probe.m_X) * 4];
            EXPECT_LE(std::abs(p[0] - probe.m_Red), 3) << probe.m_What;
            EXPECT_LE(std::abs(p[1] - probe.m_Green), 3) << probe.m_What;
            EXPECT_LE(std::abs(p[2] - probe.m_Blue), 3) << probe.m_What;
        }
    }
};
} // namespace Nuvra::KiteTests
