#pragma once
// The input kit's test world: engine, player and scripting classes, the
// managed runtime with the engine's and the content image, a loaded input
// manager for the keyboard and mouse, a scripted joystick source and a frame
// counter the tests advance by hand, and managed hooks that record the
// kit's events.
//
//   StartKit(kTestKitData);                 // through a manager's Awake
//   uint64_t pad = m_Source.Connect("Pad", 6, 10);
//   NextFrame();
//   EXPECT_TRUE(Player0()->GetButtonDown(Name("Fire")));

#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
class InputManager;
class TextAsset;
}

namespace JoylineTests
{
// Static callbacks for the kit's delegates; what they heard goes to s_Heard.
class KitHooks : public System::Object
{
    VORPEX_CLASS(KitHooks, System::Object)
    static void OnConnected(Joyline::ControllerStatusEventArgs* args);
    static void OnPreDisconnect(Joyline::ControllerStatusEventArgs* args);
    static void OnDisconnected(Joyline::ControllerStatusEventArgs* args);
    // Copies s_Axes and s_Buttons into player 0's "Touch" controller by index.
    static void FeedTouch();
    // s_Axes[index], 0 past its end.
    static float AxisAt(int32_t index);
    // Raises System.InvalidOperationException, as a faulty game handler would.
    static void Fail(Joyline::ControllerStatusEventArgs* args);

    static std::vector<std::string> s_Heard;
    static std::vector<float> s_Axes;
    static std::vector<bool> s_Buttons;
};
} // namespace JoylineTests

namespace Nuvra::JoylineTests
{
// The text, or "(null)".
std::string Utf8(System::String* text);

// Actions 0-3, a user-assignable category 0 and a fixed one 1, a second
// player, a "Touch" custom controller (2 axes, 4 buttons) for player 0 and
// default maps for the joystick, the keyboard and the custom controller.
extern const char* const kTestKitData;

// Template joystick elements of a scripted 6-axis, 10-button device.
constexpr int32_t kLeftStickX = 0;
constexpr int32_t kRightStickX = 2;
constexpr int32_t kRightStickY = 3;
constexpr int32_t kButtonB = 7;
constexpr int32_t kButtonA = 8;

class JoylineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager on a new object holding the text as its data; its Awake
    // starts the kit.
    void StartKit(const char* dataText);
    // The next frame: the input manager's one-frame edges end, the stamp moves.
    void NextFrame();
    static System::String* Name(const char* text);
    static ::Joyline::KitPlayer* Player0() { return ::Joyline::JoylineKit::GetPlayer(0); }
    // A delegate of the hooks' method.
    static System::MulticastDelegate* Hook(Vorpex::ScriptingClass* delegateClass, const char* method, int32_t arguments);
    // The scripted pad connected and seen by the kit; answers its kit id.
    int32_t ConnectPad(uint64_t& key, const char* name = "Pad");

    Joyline::ScriptedDeviceSource m_Source;
    InputManager* m_Input = nullptr;

private:
    std::vector<int32_t> m_Objects;
};
} // namespace Nuvra::JoylineTests
