// Game controllers as joysticks, tilt turned to the content orientation,
// the sampling thread's start rules, and a reader racing the sampler.

#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Platform/GameControllers.h"
#include "Tests/Runtime/Platform/InputTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace Nuvra::Testing
{
namespace
{
class GameControllerTest : public InputWorldTest
{
protected:
    // The base constructor has already built the input manager here. Controller state is
    // process-wide, so it is reset before this fixture's source goes in, and the earlier source is
    // remembered for the destructor.
    GameControllerTest()
    {
        ResetGameControllers();
        m_Previous = SetGameControllerSource(&m_Source);
    }
    // The earlier source goes back before m_Source is destroyed, so the global pointer never
    // outlives the object it points at.
    ~GameControllerTest() override
    {
        SetGameControllerSource(m_Previous);
        ResetGameControllers();
    }

    bool Key(const char* name) const { return m_Input->GetKey(KeyNameToCode(name)); }
    // One step from frame to frame: the old frame's key edges are dropped first, then the new
    // state is published. Tests change m_Source, call this, and only then look at keys and axes.
    void Frame()
    {
        EndFrame();
        PublishTouches();
    }

    ListedControllerSource m_Source;
    GameControllerSource* m_Previous = nullptr;
};

ControllerState Pad(ControllerProfile profile, const char* vendor = "Acme", bool attached = false)
{
    ControllerState state;
    state.m_Profile = profile;
    state.m_VendorName = vendor;
    state.m_Attached = attached;
    return state;
}

TEST_F(GameControllerTest, ButtonsAreKeysOfTheirJoystickAndOfAnyJoystick)
{
    m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad));
    const int32_t second = m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad));
    m_Source.SetElement(second, kControllerButtonA, 1.0f);
    Frame();
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_FALSE(Key("joystick 1 button 14"));
    // A button can also be read as the axis of the same number: A is button 14 and axis 14.
    EXPECT_EQ(m_Input->GetJoystickAxisValue(2, 14), 1.0f);
    EXPECT_EQ(m_Input->GetJoystickAxisValue(1, 14), 0.0f);

    // The release has to clear the any-joystick key as well as the numbered one.
    m_Source.SetElement(second, kControllerButtonA, 0.0f);
    Frame();
    EXPECT_FALSE(Key("joystick 2 button 14"));
    EXPECT_FALSE(Key("joystick button 14"));
    EXPECT_EQ(m_Input->GetJoystickAxisValue(2, 14), 0.0f);
}

TEST_F(GameControllerTest, ProfilesReportTheirAxes)
{
    const int32_t extended = m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad));
    const int32_t basic = m_Source.Connect(Pad(ControllerProfile::kGamepad));
    m_Source.SetElement(extended, kControllerLeftStickY, 1.0f);
    m_Source.SetElement(extended, kControllerRightStickX, -0.5f);
    m_Source.SetElement(basic, kControllerDpadUp, 1.0f);
    m_Source.SetElement(basic, kControllerDpadLeft, 1.0f);
    m_Source.SetElement(basic, kControllerLeftTrigger, 1.0f); // no trigger on the basic profile
    Frame();
    EXPECT_EQ(m_Input->GetJoystickAxisValue(1, 1), -1.0f) << "stick up reads negative";
    EXPECT_EQ(m_Input->GetJoystickAxisValue(1, 2), -0.5f);
    // Named axes are worked out from the joystick values in ProcessInput, so it runs before
    // GetAxisRaw is read.
    m_Input->ProcessInput();
    EXPECT_EQ(m_Input->GetAxisRaw("Vertical"), 1.0f) << "the default axis turns it back";

    // On the basic profile the d-pad drives axes 0 and 1. Left and up both read -1, the same signs
    // as a stick pushed left or up.
    EXPECT_EQ(m_Input->GetJoystickAxisValue(2, 0), -1.0f);
    EXPECT_EQ(m_Input->GetJoystickAxisValue(2, 1), -1.0f);
    // The d-pad directions are buttons too: up is 4 and left is 7, while 5 stays up because that
    // direction was not pressed. Axis 4 mirrors button 4.
    EXPECT_TRUE(Key("joystick 2 button 4"));
    EXPECT_TRUE(Key("joystick 2 button 7"));
    EXPECT_FALSE(Key("joystick 2 button 5"));
    EXPECT_FALSE(Key("joystick 2 button 10"));
    EXPECT_EQ(m_Input->GetJoystickAxisValue(2, 4), 1.0f);
}

TEST_F(GameControllerTest, APausePressHoldsButtonZeroForOneFrame)
{
    m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad));
    // The source counts controllers from 0 while key names count from 1, so index 0 is joystick 1.
    // No release is ever sent for a pause press; the next frame has to clear the button by itself.
    m_Source.PressPause(0);
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));
    EXPECT_FALSE(Key("joystick button 0"));
    // Two presses between two frames cancel out.
    m_Source.PressPause(0);
    m_Source.PressPause(0);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));
}

TEST_F(GameControllerTest, ControllerNames)
{
    m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad, "Acme"));
    m_Source.Connect(Pad(ControllerProfile::kGamepad, "Wired Co", true));
    m_Source.Connect(Pad(ControllerProfile::kGamepad, "Forwarded Remote", true));
    // With 200 letters of vendor the full name cannot fit in 128 bytes; 127 characters and the
    // terminator remain.
    m_Source.Connect(Pad(ControllerProfile::kExtendedGamepad, std::string(200, 'v').c_str()));
    char buffer[128];
    struct Case
    {
        int32_t m_Index;
        const char* m_Name;
    };
    // The number in the name is the index plus one. An attached controller normally reads as
    // wired, but the "Forwarded Remote" one reads as unknown. Index 9 is past the four connected
    // controllers and gives plain "unknown".
    for (const Case& c : {Case{0, "[extended,wireless] joystick 1 by Acme"}, Case{1, "[basic,wired] joystick 2 by Wired Co"},
                          Case{2, "[basic,unknown] joystick 3 by Forwarded Remote"}, Case{9, "unknown"}})
    {
        GetControllerName(c.m_Index, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.m_Name);
    }
    std::vector<EngineString> names;
    GetJoystickNames(names);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "[extended,wireless] joystick 1 by Acme");
    EXPECT_EQ(names[3].size(), 127u) << "a long name is cut to the shell's buffer";

    // The higher index goes first, so removing it cannot shift index 0. The remaining controllers
    // close up: the wired one was joystick 2 and is now joystick 1.
    m_Source.Disconnect(3);
    m_Source.Disconnect(0);
    GetJoystickNames(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "[basic,wired] joystick 1 by Wired Co");
    // Without a source the list comes back empty; names from the call before are not left in the
    // vector.
    SetGameControllerSource(nullptr);
    GetJoystickNames(names);
    EXPECT_TRUE(names.empty());
}

TEST(Accelerometer, OrientationTurnsTheDeviceAxes)
{
    struct Case
    {
        int32_t m_Orientation;
        float m_X, m_Y;
    };
    // The device sample is x 0.1, y -0.9. Orientation 1 keeps it, 2 negates both, 3 gives (-y, x)
    // = (0.9, 0.1) and 4 gives (y, -x) = (-0.9, -0.1). z is the same in all four.
    for (const Case& c : {Case{3, 0.9f, 0.1f}, Case{4, -0.9f, -0.1f}, Case{2, -0.1f, 0.9f}, Case{1, 0.1f, -0.9f}})
    {
        SetAccelerometerContentOrientation(c.m_Orientation);
        // Calling the handler directly keeps the sampling thread out, so the result is ready for
        // the next line.
        AccelerometerHandler({0.1, -0.9, 0.2, 0.0});
        const Vector3f a = GetAcceleration();
        EXPECT_FLOAT_EQ(a.x, c.m_X) << "orientation " << c.m_Orientation;
        EXPECT_FLOAT_EQ(a.y, c.m_Y) << "orientation " << c.m_Orientation;
        EXPECT_FLOAT_EQ(a.z, 0.2f);
    }
    // Orientation and last sample are process-wide and would otherwise carry over into later
    // tests.
    SetAccelerometerContentOrientation(0);
    ClearAcceleration();
}

TEST(Accelerometer, FrequencyDecidesWhetherAndHowOftenToSample)
{
    LatestAccelerometerSource source;
    source.SetSample({0.5, 0.5, 0.5, 0.0});
    ClearAcceleration();
    StartMotionSensors(&source, 0);
    EXPECT_FALSE(IsAccelerometerSampling());
    StartMotionSensors(nullptr, 60);
    EXPECT_FALSE(IsAccelerometerSampling()) << "no accelerometer, no samples";
    // The source holds 0.5, so a zero here shows that neither start took a sample.
    EXPECT_EQ(GetAcceleration().x, 0.0f);

    StartMotionSensors(&source, 60);
    EXPECT_TRUE(IsAccelerometerSampling());
    EXPECT_EQ(GetAccelerometerUpdateInterval(), 1.0f / 60.0f);
    StartMotionSensors(&source, 10); // a second start changes nothing
    EXPECT_EQ(GetAccelerometerUpdateInterval(), 1.0f / 60.0f);
    // The sampling thread reads through a pointer to the local source, so it has to stop before
    // the source goes out of scope.
    StopMotionSensors();
    EXPECT_FALSE(IsAccelerometerSampling());
    ClearAcceleration();
}

// Samples whose three components are always equal: a reader that sees them
// differ saw half of one sample and half of another.
TEST(AccelerometerThreaded, AReaderNeverSeesHalfASample)
{
    class CountingSource final : public AccelerometerSource
    {
    public:
        bool ReadSample(AccelerationSample& sample) override
        {
            // The count gives 1, 2, 3 and so on, so each sample differs from the one before it and
            // a mix of two samples shows up as unequal components.
            const double value = static_cast<double>(++m_Count);
            sample = {value, value, value, 0.0};
            return true;
        }
        // Atomic because the sampling thread raises it while the test thread polls it.
        std::atomic<int32_t> m_Count{0};
    };
    CountingSource source;
    // Orientations 2 to 4 flip the sign of x or y, which would make whole samples look torn.
    SetAccelerometerContentOrientation(0);
    StartMotionSensors(&source, 1000);
    ASSERT_TRUE(IsAccelerometerSampling());
    int32_t torn = 0;
    float lastSeen = 0.0f;
    while (source.m_Count.load() < 50)
    {
        // All three components come from a single call. Separate calls could straddle a new sample
        // and count a difference that is not a torn read.
        const Vector3f a = GetAcceleration();
        if (a.x != a.y || a.y != a.z)
            ++torn;
        lastSeen = a.x;
        std::this_thread::yield();
    }
    StopMotionSensors();
    EXPECT_EQ(torn, 0);
    EXPECT_GT(lastSeen, 0.0f) << "the reader saw samples arrive";
    ClearAcceleration();
}
} // namespace
} // namespace Nuvra::Testing
