// A run's input: the replay file's touches, controller and keyboard events
// go through the headless backend, the window's mouse, keys, wheel and
// controllers through the desktop one, into the engine's touch tracking,
// controllers, keyboard and input manager, frame by frame.

#include "Classes/Desktop/DesktopPlatform.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Tests/Classes/InputStepsShellEngine.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"

#include "Tests/Support/FakeSocialService.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// What one frame published: touches as "id:phase@x,y+dx,dy" and GUI mouse
// events as "type/button@x,y".
struct FrameInput
{
    // Positions are pixels from the bottom left. As the expected table below shows, phase 0 is a
    // new touch, 1 a moved one, 2 one held still and 3 a lifted one.
    std::vector<std::string> m_Touches;
    // Kept in queue order, so a comparison also checks the order of events. Unlike the touches, y
    // runs downwards here.
    std::vector<std::string> m_MouseEvents;
    bool m_Mouse0 = false;
    // Controller 1's A button (14), any controller's, and its pause (0).
    bool m_Joystick1Button14 = false;
    bool m_JoystickButton14 = false;
    bool m_Joystick1Button0 = false;
    // Key codes held, gone down and gone up in the frame.
    std::vector<int32_t> m_KeysHeld;
    std::vector<int32_t> m_KeysDown;
    std::vector<int32_t> m_KeysUp;
    // Elements 2 and 3 carry the frame's horizontal and vertical wheel movement; the wheel test
    // depends on that order.
    std::array<float, 4> m_MouseDelta{};
    float m_ScrollAxis = 0.0f;
    std::array<float, 2> m_MousePosition{};
    // Mouse buttons 1 (right) and 2 (middle) held.
    bool m_Mouse1 = false;
    bool m_Mouse2 = false;
    bool m_TouchScreen = true;
};

// A format with only two conversions is fine, because printf ignores surplus arguments. %.4g keeps
// four significant digits, enough for whole pixels on a 640 x 960 surface, and drops trailing
// zeros, so 200.0 prints as "200".
std::string Format(const char* format, float a, float b, float c = 0, float d = 0)
{
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b, c, d);
    return text;
}

// A frame that records what the scripts would see.
class InputOnlyShellEngine final : public InputStepsShellEngine
{
    // Reads everything first and resets last. The key-down and key-up lists and the wheel movement
    // belong to one frame, so reading them after the reset at the end would lose them.
    void Frame() override
    {
        FrameInput frame;
        Touch touch;
        // The loop ends at the first index for which GetTouchRecord returns false, so a frame
        // without touches leaves the list empty.
        for (int32_t i = 0; GetTouchRecord(i, touch); ++i)
            frame.m_Touches.push_back(std::to_string(touch.m_FingerId) + ":" + std::to_string(touch.m_Phase) +
                                      Format("@%.4g,%.4g+%.4g,%.4g", touch.m_PositionX, touch.m_PositionY,
                                             touch.m_DeltaPositionX, touch.m_DeltaPositionY));
        GUIEventManager& queue = *GetGUIEventManager();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
        {
            const InputEvent& event = *queue.GetEvent(i);
            // A position with x at FLT_MAX is written as "@far", since the number itself would be
            // unreadable in an expected string. The frame that lifts a touch ends with such an
            // event.
            frame.m_MouseEvents.push_back(std::to_string(event.GetType()) + "/" + std::to_string(event.m_Button) +
                                          (event.m_MousePosition.x == FLT_MAX
                                               ? std::string("@far")
                                               : Format("@%.4g,%.4g", event.m_MousePosition.x, event.m_MousePosition.y)));
        }
        // Without this the next frame would record the same events again. The references taken in
        // the loop are finished with by now, as their values were copied into strings.
        queue.Clear();
        InputManager& input = GetInputManager();
        frame.m_Mouse0 = input.GetMouseButton(0);
        frame.m_Joystick1Button14 = input.GetKey(KeyNameToCode("joystick 1 button 14"));
        frame.m_JoystickButton14 = input.GetKey(KeyNameToCode("joystick button 14"));
        frame.m_Joystick1Button0 = input.GetKey(KeyNameToCode("joystick 1 button 0"));
        // Starts at 1 because code 0 stands for no key; the key table test treats a name that maps
        // to 0 as unknown.
        for (int32_t code = 1; code < kKeyCodeCount; ++code)
        {
            if (input.GetKey(code))
                frame.m_KeysHeld.push_back(code);
            if (input.GetKeyDown(code))
                frame.m_KeysDown.push_back(code);
            if (input.GetKeyUp(code))
                frame.m_KeysUp.push_back(code);
        }
        // Taken before ResetInputAfterFrame, which sets the movement back to zero for the next
        // frame.
        frame.m_MouseDelta = input.GetMouseDelta();
        frame.m_MousePosition = input.GetMousePosition();
        frame.m_Mouse1 = input.GetMouseButton(1);
        frame.m_Mouse2 = input.GetMouseButton(2);
        frame.m_TouchScreen = GetTouchScreenPresent();
        // Axes have to be updated before GetAxis is read and while the wheel movement is still
        // there. The step matches the 1/30 second by which a windowed run advances its clock.
        input.UpdateAxes(1.0f / 30.0f);
        frame.m_ScrollAxis = input.GetAxis("Mouse ScrollWheel");
        input.ResetInputAfterFrame();
        // Frames pile up over the whole test, including those of a second run and any made while
        // starting up. That is why the tests index from the end of this list.
        m_Frames.push_back(frame);
    }

public:
    std::vector<FrameInput> m_Frames;
};

// Gives each test its own input manager, screen manager, clock and recording engine, and offers
// two ways to drive them: Run for a replay text and RunWindowed for SDL events.
class HeadlessInputTest : public ::testing::Test
{
protected:
    // Runs once before the first test. Classes must be registered before the registry is
    // initialized, and all of this must be done before the constructor can produce an InputManager
    // by its class ID.
    static void SetUpTestSuite()
    {
        RegisterEngineClasses();
        RegisterPlayerClasses();
        GetClassRegistry().InitializeClasses();
        InitializeManagerTableClassIDs();
        InputManager::InitializeClass();
    }

    HeadlessInputTest()
    {
        ResetShellFlags();
        m_Input = static_cast<InputManager*>(
            ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Loads the default axes, among them the "Mouse ScrollWheel" axis that Frame reads and the
        // wheel test checks.
        m_Input->ResetToDefaults();
        SetManagerInTable(kInputManagerIndex, m_Input);
        ResetMobileScreenState();
        CreateScreenManager();
        // The 320 x 480 point screen at 2 pixels per point.
        RenderSurfaceBase color{};
        // 320 x 2 and 480 x 2, the same size that Run and RunWindowed configure. Expected
        // positions in the tests rest on this height: y becomes 960 - 2 * y.
        color.m_Width = 640;
        color.m_Height = 960;
        RenderSurfaceBase depth{};
        EngineSurfaceRecreated(&color, &depth);
        // Starts the first recorded frame from an empty queue, whatever the setup or an earlier
        // test has put in it.
        GetGUIEventManager()->Clear();
    }
    // Touch slots, the GUI queue, the screen state and the shell flags are global, so they are put
    // back here to keep one test's input out of the next.
    ~HeadlessInputTest() override
    {
        ResetTouchSlots();
        GetGUIEventManager()->Clear();
        ReleaseScreenManager();
        ResetMobileScreenState();
        DestroySingleObject(m_Input);
        // Empties the slot so that the table does not keep a pointer to the destroyed manager.
        SetManagerInTable(kInputManagerIndex, nullptr);
        ResetShellFlags();
    }

    // Plays a replay, one JSON object per line, for the given number of frames. Platform and
    // controller are locals, so whatever the backend registered goes when this returns, while
    // m_Input and m_Engine keep their state for the checks.
    void Run(const char* replayText, int64_t frames)
    {
        const ReplayFile replay = ParseReplayText(replayText);
        // The message indexes the first problem, which is fine because gtest evaluates it only
        // when the assertion fails. A failure leaves this helper, not the calling test.
        ASSERT_TRUE(replay.m_Problems.empty()) << replay.m_Problems[0].m_Reason;
        HeadlessConfig config;
        config.m_Screen = ShellScreen{320.0f, 480.0f, 2.0f};
        HeadlessPlatform platform(config, m_Clock);
        NuvraAppController controller(m_Engine, platform, "/bundle");
        RunHeadless(controller, platform, replay, frames);
    }

    // A windowed run on SDL's dummy video driver: before each display-link
    // frame, that frame's step pushes its SDL events (or attaches devices).
    void RunWindowed(const std::vector<std::function<void()>>& steps)
    {
        // Must be set before the video subsystem starts, as SDL picks its driver then. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never gets focus, and SDL drops the
        // presses of a controller while no window of the process has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // SDL counts subsystem starts, so this one pairs with the SDL_QuitSubSystem at the end,
        // whatever the platform starts or stops itself.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        DesktopConfig config;
        config.m_Screen = ShellScreen{320.0f, 480.0f, 2.0f};
        config.m_Rendering = false;
        // A test may open more than one window, as the virtual controller test does, so flags left
        // by the previous run are cleared here as well as in the constructor.
        ResetShellFlags();
        {
            // The inner scope destroys the controller first and then the platform, both before SDL
            // is shut down below.
            DesktopPlatform platform(config, m_Clock);
            ASSERT_TRUE(platform.IsOpen());
            NuvraAppController controller(m_Engine, platform, "/bundle");
            platform.SetController(&controller);
            controller.applicationDidFinishLaunching();
            controller.applicationDidBecomeActive();
            // Finishes work queued by launching before the first step, so that it does not mix
            // with the first step's input.
            platform.GetRunLoop().RunPending();
            for (const std::function<void()>& step : steps)
            {
                // The order makes one step one frame: events are queued, turned into engine input,
                // and only then does the clock move on and the display link fire. Polling before
                // the clock advances would find no frame due.
                step();
                platform.ProcessEvents();
                platform.GetRunLoop().RunPending();
                m_Clock.Advance(1.0 / 30.0);
                ASSERT_NE(platform.GetDisplayLink(), nullptr);
                // Poll has to report a tick for every step, because the tests match steps to
                // recorded frames by position.
                ASSERT_TRUE(platform.GetDisplayLink()->Poll());
                platform.GetRunLoop().RunPending();
            }
            controller.applicationWillTerminate();
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // Produced in the constructor and destroyed in the destructor. It outlives each run, so tests
    // can ask it for keys still held after a run has ended.
    InputManager* m_Input = nullptr;
    ManualPlayerClock m_Clock;
    InputOnlyShellEngine m_Engine;
};

// Takes window points with y downwards from the top left. SDL_Event is a union, so only the member
// that fits the type is filled in.
void PushMouse(uint32_t type, int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.x = x;
        event.motion.y = y;
        // Marks the left button as held, which makes this a drag. The hover test builds its own
        // motion event with no button set.
        event.motion.state = SDL_BUTTON_LMASK;
    }
    else
    {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&event);
}

// What the scripts see over six frames of a tap at (100, 200), a drag to
// (120, 190) over the second frame and a lift in the fifth.
struct ExpectedFrame
{
    std::vector<std::string> m_Touches;
    std::vector<std::string> m_MouseEvents;
    bool m_Mouse0;
};
// The tap at (100, 200) becomes touch x 2 * 100 = 200 and y 960 - 2 * 200 = 560, while the GUI
// event keeps y downwards at 400. The drag to (120, 190) gives 240,580, a delta of +40,+20. Frame
// 3 has no input, so the touch is reported as held still with no GUI event. The lift frame already
// reads mouse button 0 as up.
const ExpectedFrame kTapDragLift[] = {
    {{}, {}, false},
    {{"0:0@200,560+0,0"}, {"2/0@200,400", "0/0@200,400"}, true},
    {{"0:1@240,580+40,20"}, {"3/0@240,380"}, true},
    {{"0:2@240,580+0,0"}, {}, true},
    {{"0:3@240,580+0,0"}, {"1/0@240,380", "1/0@far"}, false},
    {{}, {}, false},
};

// Shared by the replay and the window test, so both backends must produce exactly the same six
// frames.
void ExpectTapDragLift(const std::vector<FrameInput>& frames)
{
    // Guards the iterator arithmetic below, which would step before the start of a shorter list.
    ASSERT_GE(frames.size(), 6u);
    const std::vector<FrameInput> ticks(frames.end() - 6, frames.end());
    for (size_t frame = 0; frame < 6; ++frame)
    {
        EXPECT_EQ(ticks[frame].m_Touches, kTapDragLift[frame].m_Touches) << "frame " << frame;
        EXPECT_EQ(ticks[frame].m_MouseEvents, kTapDragLift[frame].m_MouseEvents) << "frame " << frame;
        EXPECT_EQ(ticks[frame].m_Mouse0, kTapDragLift[frame].m_Mouse0) << "frame " << frame;
    }
}

TEST_F(HeadlessInputTest, ATapDragAndLiftArePublishedFrameByFrame)
{
    // Id 7 is published as finger 0. The two moves in frame 2 merge into one with the whole delta:
    // 100 to 120 points is 40 pixels. Frame 3 is left out on purpose to get a touch that is held
    // still.
    Run("{\"frame\": 1, \"event\": \"touch\", \"id\": 7, \"phase\": \"began\", \"x\": 100, \"y\": 200}\n"
        "{\"frame\": 2, \"event\": \"touch\", \"id\": 7, \"phase\": \"moved\", \"x\": 110, \"y\": 200}\n"
        "{\"frame\": 2, \"event\": \"touch\", \"id\": 7, \"phase\": \"moved\", \"x\": 120, \"y\": 190}\n"
        "{\"frame\": 4, \"event\": \"touch\", \"id\": 7, \"phase\": \"ended\", \"x\": 120, \"y\": 190}\n",
        6);
    ExpectTapDragLift(m_Engine.m_Frames);
}

TEST_F(HeadlessInputTest, AMousePressDragAndReleaseInTheWindowAreTheSameTouch)
{
    // One step for each replay frame of the test above, with empty steps where nothing happens, so
    // the same table applies.
    RunWindowed({
        [] {},
        [] { PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200); },
        [] {
            PushMouse(SDL_MOUSEMOTION, 110, 200);
            PushMouse(SDL_MOUSEMOTION, 120, 190);
            // Other buttons and touch-screen emulation are not the mouse touch.
            SDL_Event right{};
            right.type = SDL_MOUSEBUTTONDOWN;
            right.button.button = SDL_BUTTON_RIGHT;
            SDL_PushEvent(&right);
            SDL_Event emulated{};
            emulated.type = SDL_MOUSEBUTTONUP;
            emulated.button.button = SDL_BUTTON_LEFT;
            // SDL gives this id to mouse events it makes from touches. Were this release taken for
            // the mouse's own, the touch would end in frame 2 instead of frame 4.
            emulated.button.which = SDL_TOUCH_MOUSEID;
            SDL_PushEvent(&emulated);
        },
        [] {},
        [] { PushMouse(SDL_MOUSEBUTTONUP, 120, 190); },
        [] { PushMouse(SDL_MOUSEMOTION, 10, 10); },
    });
    // The last step moves the mouse with the left button marked as held but after the release; the
    // sixth frame must still be empty, so a motion alone starts no touch.
    ExpectTapDragLift(m_Engine.m_Frames);
}

// A desk's mouse is a mouse as well: it is where it hovers, and every
// button is the engine's mouse button; only the left one also touches.
TEST_F(HeadlessInputTest, TheWindowsMouseHoversAndPressesEveryButtonOnADeskWithoutATouchScreen)
{
    // Here "which" is the button, not SDL's field of that name, which stays 0 and so names an
    // ordinary mouse.
    const auto button = [](uint32_t type, uint8_t which, int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    };
    RunWindowed({
        [] {},
        [] {
            SDL_Event hover{};
            hover.type = SDL_MOUSEMOTION;
            hover.motion.x = 100;
            hover.motion.y = 200;
            SDL_PushEvent(&hover);
        },
        [&] { button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 190); },
        [&] { button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 120, 190); },
        [&] {
            button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 120, 190);
            button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 120, 190);
        },
    });
    ASSERT_GE(m_Engine.m_Frames.size(), 4u);
    // Drops the first, empty step: tick 0 is the hover, 1 the right press, 2 the middle press and
    // 3 both releases.
    const std::vector<FrameInput> ticks(m_Engine.m_Frames.end() - 4, m_Engine.m_Frames.end());
    // 320 x 480 points at 2 pixels a point, the engine's origin bottom left.
    EXPECT_NEAR(ticks[0].m_MousePosition[0], 200.0f, 1e-3f);
    // 960 - 2 * 200 = 560, the same conversion as for touches.
    EXPECT_NEAR(ticks[0].m_MousePosition[1], 560.0f, 1e-3f);
    EXPECT_TRUE(ticks[0].m_Touches.empty()) << "hovering touches nothing";
    EXPECT_FALSE(ticks[0].m_Mouse0 || ticks[0].m_Mouse1);
    EXPECT_NEAR(ticks[1].m_MousePosition[0], 240.0f, 1e-3f);
    EXPECT_NEAR(ticks[1].m_MousePosition[1], 580.0f, 1e-3f);
    EXPECT_TRUE(ticks[1].m_Mouse1);
    EXPECT_FALSE(ticks[1].m_Mouse0);
    EXPECT_TRUE(ticks[1].m_Touches.empty()) << "only the left button touches";
    // The right button gets no event in this frame and stays held from the one before.
    EXPECT_TRUE(ticks[2].m_Mouse1 && ticks[2].m_Mouse2);
    EXPECT_FALSE(ticks[3].m_Mouse1 || ticks[3].m_Mouse2);
    // SDL's dummy video has no touch device.
    EXPECT_FALSE(ticks[3].m_TouchScreen);
}

TEST_F(HeadlessInputTest, AReplaysMouseEventsMoveAndPressTheMouseWhileTouchesStayPossible)
{
    // Button 1 in a replay is the engine's button 1, the right one, with no conversion from SDL's
    // numbering.
    Run("{\"frame\": 1, \"event\": \"mouse\", \"x\": 100, \"y\": 200}\n"
        "{\"frame\": 2, \"event\": \"mouse\", \"x\": 120, \"y\": 190, \"button\": 1, \"down\": true}\n"
        "{\"frame\": 3, \"event\": \"mouse\", \"x\": 120, \"y\": 190, \"button\": 1, \"down\": false}\n",
        4);
    ASSERT_GE(m_Engine.m_Frames.size(), 4u);
    // The run has four frames, so tick n is replay frame n and tick 0 has no input.
    const std::vector<FrameInput> ticks(m_Engine.m_Frames.end() - 4, m_Engine.m_Frames.end());
    EXPECT_NEAR(ticks[1].m_MousePosition[0], 200.0f, 1e-3f);
    EXPECT_NEAR(ticks[1].m_MousePosition[1], 560.0f, 1e-3f);
    EXPECT_FALSE(ticks[1].m_Mouse1);
    EXPECT_NEAR(ticks[2].m_MousePosition[0], 240.0f, 1e-3f);
    EXPECT_NEAR(ticks[2].m_MousePosition[1], 580.0f, 1e-3f);
    EXPECT_TRUE(ticks[2].m_Mouse1);
    EXPECT_FALSE(ticks[3].m_Mouse1);
    EXPECT_TRUE(ticks[3].m_TouchScreen) << "the replayed screen takes touches";
}

TEST_F(HeadlessInputTest, AVirtualGameControllerAndTypedTextReachTheEngine)
{
    // Created before the window opens, with "initial" as its text, so that cancelling has
    // something to restore.
    NativeTouchKeyboard* keyboard = TouchScreenKeyboardCreate(0, false, false, false, false, "initial", "");
    int32_t device = -1;
    SDL_Joystick* joystick = nullptr;
    const auto pushKey = [](SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    };
    RunWindowed({
        [&] {
            // SDL's virtual joystick acts as a plugged-in controller without hardware. It has to
            // be opened, because buttons are set through the joystick handle and not the device
            // index.
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            joystick = SDL_JoystickOpen(device);
        },
        [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED); },
        [&] { SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED); },
        [&] {
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            // The event's text is a fixed array inside SDL_Event, so the literal must stay short
            // enough to fit with its terminator.
            std::strcpy(text.text.text, "typed");
            SDL_PushEvent(&text);
            pushKey(SDLK_ESCAPE);
        },
        [&] {
            // Checked before detaching. The removal is only noticed when events are processed
            // after this step, so the count of 0 is checked in the next one.
            EXPECT_EQ(GetControllerCount(), 1);
            SDL_JoystickClose(joystick);
            SDL_JoystickDetachVirtual(device);
        },
        [&] { EXPECT_EQ(GetControllerCount(), 0) << "unplugged"; },
    });
    ASSERT_GE(m_Engine.m_Frames.size(), 6u);
    // Leaves out the last step, which only checks the count. Tick 0 attaches the device, 1 presses
    // A, 2 presses start, 3 releases start and types, and 4 unplugs.
    const std::vector<FrameInput> ticks(m_Engine.m_Frames.end() - 6, m_Engine.m_Frames.end() - 1);
    EXPECT_FALSE(ticks[0].m_JoystickButton14);
    EXPECT_TRUE(ticks[1].m_Joystick1Button14 && ticks[1].m_JoystickButton14) << "A held";
    // A is never released by the steps, so it must stay held while start goes down and up.
    EXPECT_TRUE(ticks[2].m_Joystick1Button14 && ticks[3].m_Joystick1Button14);
    int32_t pauseFrames = 0;
    for (const FrameInput& frame : ticks)
        pauseFrames += frame.m_Joystick1Button0 ? 1 : 0;
    EXPECT_EQ(pauseFrames, 1) << "one press of start is one frame of button 0";
    EXPECT_TRUE(ticks[2].m_Joystick1Button0);
    EXPECT_TRUE(TouchScreenKeyboardGetWasCanceled(keyboard));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "initial") << "Escape puts the initial text back";
    TouchScreenKeyboardDestroy(keyboard);

    // Enter ends typing with Done.
    keyboard = TouchScreenKeyboardCreate(0, false, false, false, false, "", "");
    // Text and Enter arrive in the same frame and must be handled in that order for the finished
    // text to be "hello".
    RunWindowed({[&] {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, "hello");
        SDL_PushEvent(&text);
        pushKey(SDLK_RETURN);
    }});
    EXPECT_TRUE(TouchScreenKeyboardGetDone(keyboard));
    EXPECT_FALSE(TouchScreenKeyboardGetWasCanceled(keyboard));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "hello");
    TouchScreenKeyboardDestroy(keyboard);
}

TEST_F(HeadlessInputTest, ControllerAndKeyboardEventsReachTheEngine)
{
    NativeTouchKeyboard* keyboard = TouchScreenKeyboardCreate(0, false, false, false, false, "", "");
    // The connect line comes first within frame 1, since the element event refers to controller 0,
    // which exists only from then on.
    Run("{\"frame\": 1, \"event\": \"controllerConnect\", \"profile\": \"basic\", \"vendor\": \"Acme\"}\n"
        "{\"frame\": 1, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 1}\n"
        "{\"frame\": 2, \"event\": \"keyboardText\", \"text\": \"hello\"}\n"
        "{\"frame\": 2, \"event\": \"keyboardDone\"}\n",
        3);
    // The replay never releases the button, and m_Input outlives the backend, so the key still
    // reads as held after the run.
    EXPECT_TRUE(m_Input->GetKey(KeyNameToCode("joystick 1 button 14")));
    char name[128];
    GetControllerName(0, name, sizeof(name));
    EXPECT_STREQ(name, "unknown") << "the run's controllers went with its backend";
    EXPECT_TRUE(TouchScreenKeyboardGetDone(keyboard));
    EXPECT_EQ(TouchScreenKeyboardGetText(keyboard), "hello");
    TouchScreenKeyboardDestroy(keyboard);
}

TEST_F(HeadlessInputTest, EscapeEndsAPresentedSocialScreenAndOtherwiseReachesTheGame)
{
    Testing::FakeSocialService service;
    Social::SetSocialService(&service);
    int finished = 0;
    // Puts a screen up before the run; the callback counts how often it is closed.
    service.PresentScreen(1, "", 2, [&] { ++finished; });
    Run("{\"frame\": 1, \"event\": \"key\", \"key\": \"escape\", \"down\": true}\n", 2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(m_Input->GetKey(KeyNameToCode("escape"))) << "the game saw the key that ended the screen";
    // The same replay again, now with no screen presented, so the key goes through to the input
    // manager and stays held there.
    Run("{\"frame\": 1, \"event\": \"key\", \"key\": \"escape\", \"down\": true}\n", 2);
    EXPECT_TRUE(m_Input->GetKey(KeyNameToCode("escape")));
    // The service is a local, so the global pointer to it is cleared before it goes out of scope.
    Social::SetSocialService(nullptr);
}

TEST_F(HeadlessInputTest, WindowKeysAreTheEngineKeyCodesFrameByFrame)
{
    struct KeyCase
    {
        SDL_Keycode m_Key;
        const char* m_Name; // "" : the key has no code and is not reported
    };
    const KeyCase kCases[] = {
        {SDLK_SPACE, "space"},
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_RETURN, "return"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_DELETE, "delete"},
        {SDLK_LEFTBRACKET, "["},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_9, "[9]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_KP_EQUALS, "equals"},
        {SDLK_UP, "up"},
        {SDLK_LEFT, "left"},
        {SDLK_PAGEDOWN, "page down"},
        {SDLK_F1, "f1"},
        {SDLK_F15, "f15"},
        {SDLK_RSHIFT, "right shift"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_LCTRL, "left ctrl"},
        {SDLK_RALT, "right alt"},
        {SDLK_LGUI, "left super"},
        {SDLK_PAUSE, "pause"},
        {SDLK_PRINTSCREEN, "print screen"},
        {0xE9, "world 73"}, // é on a French layout
        {SDLK_PERCENT, ""},
        {SDLK_F16, ""},
        {SDLK_AUDIOPLAY, ""},
    };
    const auto pushKey = [](uint32_t type, SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        // Keeps the state consistent with the type, as in a real SDL key event.
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    };
    // Each key goes down in one frame, repeats while held in the next and
    // comes up in the third.
    std::vector<std::function<void()>> steps;
    // Three steps per key, so case n fills ticks 3n to 3n + 2. Each key is up again before the
    // next goes down, which lets the checks demand lists of exactly one code.
    for (const KeyCase& each : kCases)
    {
        // The key is copied because the step runs later, in RunWindowed; pushKey can be held by
        // reference since it lives until the test ends.
        steps.push_back([&pushKey, key = each.m_Key] { pushKey(SDL_KEYDOWN, key); });
        steps.push_back(
            [key = each.m_Key]
            {
                SDL_Event repeat{};
                repeat.type = SDL_KEYDOWN;
                repeat.key.keysym.sym = key;
                // SDL marks auto-repeat this way; the event is otherwise another key-down for a
                // key already held.
                repeat.key.repeat = 1;
                SDL_PushEvent(&repeat);
            });
        steps.push_back([&pushKey, key = each.m_Key] { pushKey(SDL_KEYUP, key); });
    }
    RunWindowed(steps);
    const size_t count = std::size(kCases);
    ASSERT_GE(m_Engine.m_Frames.size(), 3 * count);
    // The 29 cases make 87 steps, and the last 87 frames belong to them. "return", case 4, is
    // therefore found in ticks 12, 13 and 14.
    const std::vector<FrameInput> ticks(m_Engine.m_Frames.end() - 3 * count, m_Engine.m_Frames.end());
    using Codes = std::vector<int32_t>;
    for (size_t index = 0; index < count; ++index)
    {
        const KeyCase& each = kCases[index];
        const FrameInput& down = ticks[3 * index];
        const FrameInput& held = ticks[3 * index + 1];
        const FrameInput& up = ticks[3 * index + 2];
        // An empty name gives an empty list, so the same checks below require that such a key
        // shows up nowhere, neither held nor going down or up.
        const Codes code = *each.m_Name != '\0' ? Codes{KeyNameToCode(each.m_Name)} : Codes{};
        // A misspelt name in the table would give code 0, which Frame never records; failing here
        // points at the name instead of at the backend.
        ASSERT_TRUE(code.empty() || code[0] != 0) << each.m_Name;
        EXPECT_EQ(down.m_KeysDown, code) << each.m_Name;
        EXPECT_EQ(down.m_KeysHeld, code) << each.m_Name;
        EXPECT_EQ(held.m_KeysDown, Codes{}) << each.m_Name << ": a repeat is no new press";
        EXPECT_EQ(held.m_KeysHeld, code) << each.m_Name;
        EXPECT_EQ(up.m_KeysUp, code) << each.m_Name;
        EXPECT_EQ(up.m_KeysHeld, Codes{}) << each.m_Name;
    }
}

TEST_F(HeadlessInputTest, TheWindowsWheelIsTheFramesScrollDelta)
{
    const auto pushWheel = [](float x, float y, uint32_t direction)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = static_cast<int32_t>(x);
        // The cast cuts 0.5 down to 0, so fractions survive only in the precise fields below.
        event.wheel.y = static_cast<int32_t>(y);
        event.wheel.preciseX = x;
        event.wheel.preciseY = y;
        event.wheel.direction = direction;
        SDL_PushEvent(&event);
    };
    RunWindowed({
        [&]
        {
            // A frame's wheel events add up; fractions of a notch count.
            pushWheel(0.0f, 1.0f, SDL_MOUSEWHEEL_NORMAL);
            pushWheel(-1.0f, 0.5f, SDL_MOUSEWHEEL_NORMAL);
        },
        [] {},
        // Where the system turns the wheel round, the engine's up stays up.
        [&] { pushWheel(2.0f, -1.0f, SDL_MOUSEWHEEL_FLIPPED); },
    });
    ASSERT_GE(m_Engine.m_Frames.size(), 3u);
    const std::vector<FrameInput> ticks(m_Engine.m_Frames.end() - 3, m_Engine.m_Frames.end());
    // The two events add up to 0 - 1 = -1 across and 1 + 0.5 = 1.5 up. Reading the whole-number
    // fields would give 1 up instead.
    EXPECT_EQ(ticks[0].m_MouseDelta, (std::array<float, 4>{0.0f, 0.0f, -1.0f, 1.5f}));
    // The axis reports a tenth of the wheel movement: 1.5 notches give 0.15.
    EXPECT_FLOAT_EQ(ticks[0].m_ScrollAxis, 0.15f) << "the default scroll axis follows the vertical wheel";
    EXPECT_EQ(ticks[1].m_MouseDelta, (std::array<float, 4>{})) << "cleared at the frame's end";
    EXPECT_FLOAT_EQ(ticks[1].m_ScrollAxis, 0.0f);
    // The flipped direction reverses both signs: (2, -1) arrives as (-2, 1).
    EXPECT_EQ(ticks[2].m_MouseDelta, (std::array<float, 4>{0.0f, 0.0f, -2.0f, 1.0f}));
}
} // namespace
} // namespace Nuvra::Testing
