// The input kit over the engine's own input: a replay file run by the
// headless shell in-process (its controllers become the kit's joysticks,
// its keys reach the keyboard), and a window on SDL's dummy driver whose
// key presses reach the scripts' Input in their frame.

#include "Classes/Desktop/DesktopPlatform.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "ScriptingAPI/Platform/Input.h"
#include "Tests/Classes/InputStepsShellEngine.h"
#include "Tests/Kits/Joyline/JoylineTestFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::JoylineTests
{
namespace
{
using ::Joyline::JoylineKit;

// Counts the loops KitShellEngine has run since SetUp. The kit reads it through ShellFrame as its
// frame number, so a test that wants fresh answers outside a loop has to raise it by hand.
int32_t s_ShellFrame = 0;
int32_t ShellFrame()
{
    return s_ShellFrame;
}

// A frame in which a script step runs with the frame's input.
class KitShellEngine final : public Testing::InputStepsShellEngine
{
public:
    // Runs once per loop and may be empty. The tests' lambdas capture their own locals by
    // reference, so no loop may run after those locals are gone.
    std::function<void()> m_Script;

private:
    void Frame() override
    {
        // The count rises before the script so that its queries belong to a new kit frame. The
        // input reset comes last, because a reset before the script would take away the key
        // presses it is there to read.
        ++s_ShellFrame;
        if (m_Script)
            m_Script();
        GetInputManager().ResetInputAfterFrame();
    }
};

class JoylineEngineSource : public JoylineTest
{
protected:
    void SetUp() override
    {
        JoylineTest::SetUp();
        // The engine's controllers, not the scripted source.
        Joyline::SetDeviceSource(nullptr);
        Joyline::SetFrameSource(&ShellFrame);
        s_ShellFrame = 0;
        ResetShellFlags();
        ResetMobileScreenState();
        CreateScreenManager();
        // 640 by 960 pixels is the 320 by 480 point ShellScreen of both tests at its scale of 2.
        RenderSurfaceBase color{};
        color.m_Width = 640;
        color.m_Height = 960;
        RenderSurfaceBase depth{};
        EngineSurfaceRecreated(&color, &depth);
        GetGUIEventManager()->Clear();
    }
    void TearDown() override
    {
        ResetTouchSlots();
        GetGUIEventManager()->Clear();
        ReleaseScreenManager();
        ResetMobileScreenState();
        ResetShellFlags();
        JoylineTest::TearDown();
    }

    // What player 0 read: "<replay frame>:<action>" per press.
    std::vector<std::string> RunReplay(const ReplayFile& replay, int64_t frames)
    {
        // Holds raw loop numbers, since which of them is the replay's frame 0 is known only after
        // the run.
        std::vector<std::pair<int32_t, std::string>> loops;
        m_Engine.m_Script = [&loops] {
            for (const char* action : {"Fire", "Dash"})
                if (JoylineKit::GetPlayer(0)->GetButtonDown(Vorpex::NewString(action)))
                    loops.emplace_back(s_ShellFrame, action);
        };
        HeadlessConfig config;
        config.m_Screen = ShellScreen{320.0f, 480.0f, 2.0f};
        HeadlessPlatform platform(config, m_Clock);
        NuvraAppController controller(m_Engine, platform, "/bundle");
        RunHeadless(controller, platform, replay, frames);
        // The launch runs loops of its own before the replay's frame 0; the
        // replay's frames are the last ones.
        const int32_t firstFrameLoop = s_ShellFrame - static_cast<int32_t>(frames) + 1;
        // With 9 frames after a launch of 2 loops the count ends at 11, the first replay loop is
        // 11 - 9 + 1 = 3, and a press in loop 6 is listed as frame 3.
        std::vector<std::string> presses;
        for (const auto& [loop, action] : loops)
            presses.push_back(std::to_string(loop - firstFrameLoop) + ":" + action);
        return presses;
    }

    // Both are handed to the platform and controller that the tests build as locals, so as members
    // they outlive them.
    ManualPlayerClock m_Clock;
    KitShellEngine m_Engine;
};

// Button A gives Fire, B gives Dash and space gives Fire as well. A has to be let go in frame 4,
// or Fire would still be held in frame 7 and space would bring no new press.
TEST_F(JoylineEngineSource, ReplayedControllersAndKeysPressPlayerZerosActionsInTheirFrame)
{
    StartKit(kTestKitData);
    const ReplayFile replay = ParseReplayText(
        "{\"frame\": 1, \"event\": \"controllerConnect\", \"profile\": \"extended\", \"vendor\": \"Acme\"}\n"
        "{\"frame\": 3, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 1}\n"
        "{\"frame\": 4, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 0}\n"
        "{\"frame\": 5, \"event\": \"key\", \"key\": \"nosuchkey\", \"down\": true}\n"
        "{\"frame\": 6, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonB\", \"value\": 1}\n"
        "{\"frame\": 7, \"event\": \"key\", \"key\": \"space\", \"down\": true}\n");
    // The bad key is reported with its line and left out; the rest runs.
    ASSERT_EQ(replay.m_Problems.size(), 1u);
    // Lines count from 1: the unknown key stands on the text's fourth line, though its event is
    // for frame 5.
    EXPECT_EQ(replay.m_Problems[0].m_Line, 4);

    const std::vector<std::string> presses = RunReplay(replay, 9);
    const std::vector<std::string> expected = {"3:Fire", "6:Dash", "7:Fire"};
    EXPECT_EQ(presses, expected);
    // The kit evaluates once per frame number, so without this step the count could still be the
    // last loop's.
    ++s_ShellFrame;
    EXPECT_EQ(JoylineKit::get_controllers()->get_joystickCount(), 0) << "the run's controllers went with its backend";
}

TEST_F(JoylineEngineSource, AWindowKeyPressReachesInputGetKeyDownAndTheKitInItsFrame)
{
    StartKit(kTestKitData);
    // SDL picks its video driver when the subsystem starts, so the variable is set first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL counts subsystem starts, so this one is paired with the SDL_QuitSubSystem at the end,
    // after the block has destroyed the platform.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::vector<std::string> seen;
    m_Engine.m_Script = [&seen] {
        seen.push_back(std::string(NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Space) ? "key" : "-") + "/" +
                       (JoylineKit::GetPlayer(0)->GetButtonDown(Vorpex::NewString("Fire")) ? "fire" : "-"));
    };
    DesktopConfig config;
    config.m_Screen = ShellScreen{320.0f, 480.0f, 2.0f};
    config.m_Rendering = false;
    {
        DesktopPlatform platform(config, m_Clock);
        ASSERT_TRUE(platform.IsOpen());
        NuvraAppController controller(m_Engine, platform, "/bundle");
        platform.SetController(&controller);
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
        platform.GetRunLoop().RunPending();
        for (int frame = 0; frame < 3; ++frame)
        {
            if (frame == 1)
            {
                // No key-up follows, so space is still down in frame 2, where the expected "-/-"
                // shows that a press lasts one frame.
                SDL_Event event{};
                event.type = SDL_KEYDOWN;
                event.key.keysym.sym = SDLK_SPACE;
                event.key.keysym.scancode = SDL_SCANCODE_SPACE;
                SDL_PushEvent(&event);
            }
            // Leaves exactly one entry to compare: a pass that ran two loops or none would fail.
            seen.clear();
            platform.ProcessEvents();
            platform.GetRunLoop().RunPending();
            m_Clock.Advance(1.0 / 30.0);
            ASSERT_NE(platform.GetDisplayLink(), nullptr);
            ASSERT_TRUE(platform.GetDisplayLink()->Poll());
            platform.GetRunLoop().RunPending();
            const std::vector<std::string> expected = {frame == 1 ? "key/fire" : "-/-"};
            EXPECT_EQ(seen, expected) << "frame " << frame;
        }
        controller.applicationWillTerminate();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
} // namespace Nuvra::JoylineTests
