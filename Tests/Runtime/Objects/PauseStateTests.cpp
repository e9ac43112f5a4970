/*
 * Checks how the process-wide pause state moves between running, a foreground pause and the
 * background, and which side effects each move has. The fake services, VR device and clock and the
 * registered callback append short texts to one list, g_Calls, so one comparison covers both what
 * happened and in which order. The fixture installs the fakes, puts a build settings manager into
 * the manager table, without which SetPauseState does nothing, and returns the state to running
 * around each test. Tests then set the fakes' fields, request a state, and compare the list and
 * the resulting state.
 */
#include "Runtime/Objects/PlayerPauseState.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/PlayerPauseServices.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// The build settings manager: its presence in the manager table means the
// global managers are loaded.
class PauseTestBuildSettings : public GlobalGameManager
{
    NUVRA_DECLARE_STAND_IN_CLASS(PauseTestBuildSettings, ClassIDs::BuildSettings, GlobalGameManager)
public:
    PauseTestBuildSettings(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
};

template <class TransferFunction> void PauseTestBuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(PauseTestBuildSettings)

namespace
{
// What the pause state did, in order, as short texts.
std::vector<std::string> g_Calls;

// Builds texts such as "audio paused true". The expected lists spell them out, so changing a word
// or a space here breaks the comparisons.
std::string Flag(const char* what, bool value)
{
    return std::string(what) + (value ? " true" : " false");
}

// TearDown must unregister this same pointer, or the callback would stay registered for whatever
// runs next in the process.
void OnPauseStateChanged(bool paused)
{
    g_Calls.push_back(Flag("pause changed", paused));
}

// With these defaults the device is present but passive. It overrides requests only while
// m_Enabled and m_PauseOverride are both true; m_KeepsApplicationRunning then decides whether a
// pause turns into running or is waited for and kept as pending.
class FakeVRDevice : public PauseStateVRDevice
{
public:
    bool GetEnabled() override { return m_Enabled; }
    bool GetPauseOverride() override { return m_PauseOverride; }
    bool KeepsApplicationRunning() override { return m_KeepsApplicationRunning; }
    void WaitForPauseOverride() override { g_Calls.push_back("vr wait"); }
    void SetPaused(bool paused) override { g_Calls.push_back(Flag("vr paused", paused)); }

    bool m_Enabled = true;
    bool m_PauseOverride = false;
    bool m_KeepsApplicationRunning = true;
};

class FakePauseServices : public PlayerPauseServices
{
public:
    void SetAudioPaused(bool paused) override { g_Calls.push_back(Flag("audio paused", paused)); }
    std::optional<bool> QueryAudioPause() override { return m_QueryAnswer; }
    void SetCursorInsideScreen(bool inside) override { g_Calls.push_back(Flag("cursor inside", inside)); }
    void SetCursorLockAllowed(bool allowed) override
    {
        g_Calls.push_back(Flag("cursor lock allowed", allowed));
    }
    PauseStateVRDevice* GetVRDevice() override { return m_Device; }

    // Empty means that the query gives no answer; audio then simply follows the new state.
    std::optional<bool> m_QueryAnswer;
    // Not owned. It may point at a test's local device, so it must be null again before that
    // device ends.
    PauseStateVRDevice* m_Device = nullptr;
};

class FrameTimingClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    void MarkAfterPause() override { g_Calls.push_back("restart frame timing"); }
};

class PauseStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both setters return what was installed before. TearDown puts it back, because the fakes
        // are members and end with the fixture.
        m_PreviousServices = SetPlayerPauseServices(&m_Services);
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_BuildSettings = MakeObject<PauseTestBuildSettings>();
        // Has to precede the SetPauseState call below, which is ignored while this slot is empty.
        SetManagerInTable(kBuildSettingsIndex, m_BuildSettings);
        GetGlobalCallbacks().m_PauseStateChanged.Register(&OnPauseStateChanged);

        // The state is process-wide: start every test running, with no
        // request held back by a device.
        FakeVRDevice releasing;
        // Works together with the defaults: enabled, overriding and keeping the application
        // running is the combination that drops a pending pause.
        releasing.m_PauseOverride = true;
        m_Services.m_Device = &releasing;
        ApplyVRPauseOverride(kPauseStateRunning);
        m_Services.m_Device = nullptr;
        SetPauseState(kPauseStateRunning, false);
        g_Calls.clear();
    }

    void TearDown() override
    {
        // Without a device nothing can hold back the running request below. That request in turn
        // has to come before the manager is destroyed.
        m_Services.m_Device = nullptr;
        SetPauseState(kPauseStateRunning, false);
        GetGlobalCallbacks().m_PauseStateChanged.Unregister(&OnPauseStateChanged);
        DestroySingleObject(m_BuildSettings);
        SetTimeManagerInterface(m_PreviousClock);
        SetPlayerPauseServices(m_PreviousServices);
        g_Calls.clear();
    }

    // Moves to state without notifying and forgets what that did.
    void StartIn(uint32_t state)
    {
        SetPauseState(state, false);
        // A failed ASSERT returns from StartIn only: the test goes on, with the calls of this move
        // still in g_Calls.
        ASSERT_EQ(GetPauseState(), state);
        g_Calls.clear();
    }

    FakePauseServices m_Services;
    FakeVRDevice m_Device; // present only where a test installs it
    FrameTimingClock m_Clock;
    PauseTestBuildSettings* m_BuildSettings = nullptr;
    PlayerPauseServices* m_PreviousServices = nullptr;
    TimeManagerInterface* m_PreviousClock = nullptr;
};

using Calls = std::vector<std::string>;

// States are plain numbers here: 0 is running, 1 the foreground pause, 2 the background. m_Result
// differs from m_To where the request is refused.
struct TransitionCase
{
    const char* m_Name;
    uint32_t m_From;
    uint32_t m_To;
    bool m_Notify;
    std::optional<bool> m_QueryAnswer; // the optional audio pause query
    uint32_t m_Result;
    Calls m_Calls;
};

// Turning m_Notify off removes only the "pause changed" text. Entering 1 tells neither the
// callback nor the device, yet leaving it for 0 tells both. From 2 a request for 1 is refused. The
// cursor calls belong to entering 2 and have no counterpart on the way back.
const TransitionCase kTransitions[] = {
    {"to the background",
     0,
     2,
     true,
     std::nullopt,
     2,
     {"audio paused true", "restart frame timing", "cursor inside false", "cursor lock allowed false",
      "pause changed true", "vr paused true"}},
    {"to the background without notifying",
     0,
     2,
     false,
     std::nullopt,
     2,
     {"audio paused true", "restart frame timing", "cursor inside false", "cursor lock allowed false",
      "vr paused true"}},
    {"foreground pause", 0, 1, true, std::nullopt, 1, {"audio paused true", "restart frame timing"}},
    {"foreground pause while in the background", 2, 1, true, std::nullopt, 2, {}},
    {"back from the background",
     2,
     0,
     true,
     std::nullopt,
     0,
     {"audio paused false", "restart frame timing", "pause changed false", "vr paused false"}},
    {"back while the pause query keeps audio paused",
     2,
     0,
     true,
     true,
     0,
     {"audio paused true", "restart frame timing", "pause changed false", "vr paused false"}},
    {"back while the pause query lets audio run",
     1,
     0,
     true,
     false,
     0,
     {"audio paused false", "restart frame timing", "pause changed false", "vr paused false"}},
    {"from a foreground pause to the background",
     1,
     2,
     true,
     std::nullopt,
     2,
     {"audio paused true", "restart frame timing", "cursor inside false", "cursor lock allowed false",
      "pause changed true", "vr paused true"}},
    {"running again", 0, 0, true, std::nullopt, 0, {}},
    {"paused again", 1, 1, true, std::nullopt, 1, {}},
    {"in the background again", 2, 2, true, std::nullopt, 2, {}},
};

TEST_F(PauseStateTest, TransitionsPauseAudioRestartTimingAndNotifyOnlyOnRunningAndBackground)
{
    // A device that is present but does not override pauses is only told.
    m_Services.m_Device = &m_Device;
    for (const TransitionCase& testCase : kTransitions)
    {
        SCOPED_TRACE(testCase.m_Name);
        m_Services.m_QueryAnswer = std::nullopt;
        // Goes through running first, because a background state left by the previous row would
        // refuse a direct move to 1.
        SetPauseState(kPauseStateRunning, false);
        StartIn(testCase.m_From);
        // Set after StartIn, so that the answer affects only the move under test.
        m_Services.m_QueryAnswer = testCase.m_QueryAnswer;

        SetPauseState(testCase.m_To, testCase.m_Notify);

        EXPECT_EQ(g_Calls, testCase.m_Calls);
        EXPECT_EQ(GetPauseState(), testCase.m_Result);
    }
}

TEST_F(PauseStateTest, BeforeTheGlobalManagersAndForUnknownStatesNothingChanges)
{
    ConsoleCapture console;
    LogCapture log;

    // With the slot empty the request is dropped silently: state, calls and log stay as they were.
    SetManagerInTable(kBuildSettingsIndex, nullptr);
    SetPauseState(kPauseStateBackground, true);
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    EXPECT_TRUE(log.Entries().empty());

    SetManagerInTable(kBuildSettingsIndex, m_BuildSettings);
    // The manager is back, so this request is turned down for its value alone, and that logs one
    // error.
    SetPauseState(3, true);
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);

    EXPECT_EQ(g_Calls, Calls{});
}

TEST_F(PauseStateTest, AnOverridingDeviceThatKeepsTheApplicationRunningTurnsPausesIntoRunning)
{
    // Entered before the device is installed; afterwards the same request would be turned into
    // running.
    StartIn(kPauseStateBackground);
    m_Services.m_Device = &m_Device;
    m_Device.m_PauseOverride = true;

    // A paused state reads as running while the device overrides it.
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    EXPECT_EQ(ApplyVRPauseOverride(kPauseStateBackground), kPauseStateRunning);
    // Running is a request the device lets through.
    SetPauseState(kPauseStateRunning, true);
    // The move starts from the stored background state, not from the running that GetPauseState
    // just reported. Measured against the reported value it would be 0 to 0 and cause no calls.
    EXPECT_EQ(g_Calls, (Calls{"audio paused false", "restart frame timing", "pause changed false",
                              "vr paused false"}));
    StartIn(kPauseStateRunning);

    SetPauseState(kPauseStateBackground, true);
    SetPauseState(kPauseStatePaused, true);
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    EXPECT_EQ(g_Calls, Calls{});

    // Disabled, or with its switch off, the device lets every request through.
    for (bool enabled : {false, true})
    {
        // First pass: disabled with the switch on. Second pass: enabled with the switch off. One
        // false flag is enough to end the override.
        m_Device.m_Enabled = enabled;
        m_Device.m_PauseOverride = enabled ? false : true;
        EXPECT_EQ(ApplyVRPauseOverride(kPauseStatePaused), kPauseStatePaused);
        EXPECT_EQ(ApplyVRPauseOverride(kPauseStateBackground), kPauseStateBackground);
    }
    EXPECT_EQ(g_Calls, Calls{});
}

TEST_F(PauseStateTest, ADeviceThatHoldsPausesBackWaitsAndAnswersThePendingRequest)
{
    m_Services.m_Device = &m_Device;
    m_Device.m_PauseOverride = true;
    m_Device.m_KeepsApplicationRunning = false;

    // The request becomes the pending one, so it passes.
    SetPauseState(kPauseStateBackground, true);
    // The wait comes first, before any side effect of the pause.
    EXPECT_EQ(g_Calls, (Calls{"vr wait", "audio paused true", "restart frame timing", "cursor inside false",
                              "cursor lock allowed false", "pause changed true", "vr paused true"}));
    g_Calls.clear();

    // Running is never stored as pending: the device keeps answering the
    // background pause and the player stays paused.
    SetPauseState(kPauseStateRunning, true);
    // The request for 0 is answered with the pending 2, which is already the stored state, so
    // nothing follows the wait.
    EXPECT_EQ(g_Calls, Calls{"vr wait"});
    EXPECT_EQ(GetPauseState(), kPauseStateBackground);

    // Once the device keeps the application running again, the pending
    // request is dropped.
    m_Device.m_KeepsApplicationRunning = true;
    // This read has a side effect: it is the call that drops the pending request.
    EXPECT_EQ(GetPauseState(), kPauseStateRunning);
    m_Device.m_KeepsApplicationRunning = false;
    // The device holds pauses back again, so a request still pending would be answered here with
    // the background. Getting running shows that it is gone.
    EXPECT_EQ(ApplyVRPauseOverride(kPauseStateRunning), kPauseStateRunning);
}
} // namespace
} // namespace Nuvra::Testing
