// Delayed calls over a manual clock: ordering, the passes of a frame each
// mode runs in, repeating calls, cancellation from inside a callback, calls
// of destroyed objects, tear-down, and times that are not numbers.

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The time manager's four values, set by the test.
class ManualClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_FixedTime; }
    double GetFrameTime() const override { return m_FrameTime; }
    double GetActiveTime() const override { return m_InFixedStep ? m_FixedTime : m_FrameTime; }
    int32_t GetFrameCount() const override { return m_FrameCount; }

    double m_FixedTime = 0.0;
    double m_FrameTime = 0.0;
    int32_t m_FrameCount = 0;
    bool m_InFixedStep = false;
};

// The user data of a test call: its name, what it runs when called, and how
// often its clean-up ran.
struct Probe
{
    explicit Probe(std::string name = "") : m_Name(std::move(name)) {}

    std::string m_Name;
    std::function<void()> m_OnCall;
    int m_Cleanups = 0;
};

// "<pass> <name>" for every callback that ran.
std::vector<std::string> g_Runs;
std::string g_Pass;

void RecordCall(Object*, void* userData)
{
    Probe& probe = *static_cast<Probe*>(userData);
    g_Runs.push_back(g_Pass + " " + probe.m_Name);
    if (probe.m_OnCall)
        probe.m_OnCall();
}

void OtherCall(Object* object, void* userData)
{
    RecordCall(object, userData);
}

void CountCleanup(void* userData)
{
    ++static_cast<Probe*>(userData)->m_Cleanups;
}

bool IsProbe(void* userData, void* wanted)
{
    return userData == wanted;
}

using Runs = std::vector<std::string>;
constexpr double kFrameLength = 0.02;

class DelayedCallTest : public ::testing::Test
{
protected:
    DelayedCallTest()
    {
        g_Runs.clear();
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_Manager = static_cast<DelayedCallManager*>(
            ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInTable(kDelayedCallManagerIndex, m_Manager);
        m_Owner = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    }
    // Every test ends with no call whose probe (a local of the test) is
    // still pending, so the tear-down below touches none.
    ~DelayedCallTest() override
    {
        DestroySingleObject(m_Manager); // tear-down; leaves the table
        DestroySingleObject(m_Owner);
        SetTimeManagerInterface(m_PreviousClock);
        g_Runs.clear();
    }

    void Call(Probe& probe, int32_t mode, float delay, float repeatRate = 0.0f)
    {
        GetDelayedCallManager().CallDelayed(&RecordCall, m_Owner->GetInstanceID(), &probe, &CountCleanup,
                                            mode, delay, repeatRate);
    }
    void Pass(const char* name, int32_t mask)
    {
        g_Pass = std::to_string(m_Clock.m_FrameCount) + ":" + name;
        m_Manager->Update(mask);
    }
    // One frame of the player loop with its delayed-call passes; duringUpdate
    // runs where the Update behaviours run.
    void Frame(int fixedSteps, const std::function<void()>& duringUpdate = nullptr)
    {
        ++m_Clock.m_FrameCount;
        m_Clock.m_FrameTime += kFrameLength;
        Pass("startup", 0x04);
        for (int step = 0; step < fixedSteps; ++step)
        {
            m_Clock.m_FixedTime += kFrameLength;
            m_Clock.m_InFixedStep = true;
            Pass("fixed", 0x01);
            m_Clock.m_InFixedStep = false;
        }
        if (duringUpdate)
            duringUpdate();
        Pass("afterUpdate", 0x02);
        Pass("afterLateUpdate", 0x02);
        Pass("endOfFrame", 0x20);
    }

    ManualClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    Object* m_Owner = nullptr;
};

TEST_F(DelayedCallTest, CallsRunByDueTimeAndEqualTimesInCreationOrder)
{
    Probe a{"a"}, b{"b"}, c{"c"}, early{"early"}, notDue{"notDue"};
    Call(a, 0x02, 0.5f);
    Call(notDue, 0x02, 0.75f);
    Call(b, 0x02, 0.5f);
    Call(early, 0x02, 0.25f);
    Call(c, 0x02, 0.5f);
    m_Clock.m_FrameTime = 0.5;
    Pass("p", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:p early", "0:p a", "0:p b", "0:p c"}));
    // Single calls are gone once run, with their clean-up done.
    EXPECT_EQ(a.m_Cleanups, 1);
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &a));
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &notDue));
    EXPECT_EQ(notDue.m_Cleanups, 0);
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(notDue.m_Cleanups, 1);
}

TEST_F(DelayedCallTest, CallMadeByACallbackWaitsForTheNextPassEvenWhenDue)
{
    // The new calls land after the one the walk visits next, so only their
    // creation during the pass holds them back.
    Probe now{"now"}, past{"past"}, maker{"maker"}, other{"other"};
    maker.m_OnCall = [&]
    {
        Call(now, 0x02, 0.0f);
        Call(past, 0x02, -0.25f);
    };
    Call(maker, 0x02, 0.0f);
    Call(other, 0x02, 0.5f);
    m_Clock.m_FrameTime = 1.0;
    Pass("first", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:first maker", "0:first other"}));
    Pass("second", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:first maker", "0:first other", "0:second past", "0:second now"}));
}

// Where in the frame each kind of call first runs.
TEST_F(DelayedCallTest, EachModeRunsInItsOwnPasses)
{
    struct Case
    {
        const char* m_What;
        int32_t m_Mode;
        float m_Delay;
        bool m_MadeDuringUpdate; // else before frame 1
        int m_FixedStepsInFrame1;
        const char* m_FirstRun;
    };
    const Case cases[] = {
        {"coroutine wait, next frame", 0x0A, 0.0f, true, 1, "2:afterUpdate"},
        {"start call from an added component", 0x07, -10.0f, true, 1, "1:afterUpdate"},
        {"start call before the frame", 0x07, -10.0f, false, 1, "1:startup"},
        {"end of frame", 0x20, 0.0f, false, 1, "1:endOfFrame"},
        {"fixed step", 0x01, 0.0f, false, 1, "1:fixed"},
        {"fixed step in a frame without one", 0x01, 0.0f, false, 0, "2:fixed"},
        {"invoke", 0x03, 0.03f, false, 1, "2:fixed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        m_Clock = ManualClock{};
        g_Runs.clear();
        Probe probe{"x"};
        if (!c.m_MadeDuringUpdate)
            Call(probe, c.m_Mode, c.m_Delay);
        Frame(c.m_FixedStepsInFrame1,
              [&]
              {
                  if (c.m_MadeDuringUpdate)
                      Call(probe, c.m_Mode, c.m_Delay);
              });
        Frame(1);
        Frame(1);
        EXPECT_EQ(g_Runs, Runs{std::string(c.m_FirstRun) + " x"});
        EXPECT_EQ(probe.m_Cleanups, 1);
    }
}

TEST_F(DelayedCallTest, SceneLoadedPassRunsOnlyItsOwnCalls)
{
    Probe loaded{"loaded"}, start{"start"};
    Call(loaded, 0x10, 0.0f);
    Call(start, 0x07, -10.0f);
    // Neither the scene-loaded nor the end-of-frame pass runs a start call.
    Pass("sceneLoaded", 0x10);
    Pass("endOfFrame", 0x20);
    EXPECT_EQ(g_Runs, (Runs{"0:sceneLoaded loaded"}));
    Frame(1);
    EXPECT_EQ(g_Runs, (Runs{"0:sceneLoaded loaded", "1:startup start"}));
}

TEST_F(DelayedCallTest, RepeatingCallsKeepRunningWithoutTheirCleanUpUntilCancelled)
{
    // An asynchronous-operation poll: rate -1 keeps it due, 0x08 holds it to
    // once per frame.
    Probe poll{"poll"};
    Call(poll, 0x0A, 0.0f, -1.0f);
    Frame(1);
    Frame(0);
    Frame(1);
    EXPECT_EQ(g_Runs, (Runs{"1:afterUpdate poll", "2:afterUpdate poll", "3:afterUpdate poll"}));
    EXPECT_EQ(poll.m_Cleanups, 0);
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(poll.m_Cleanups, 1);
    Frame(1);
    EXPECT_EQ(g_Runs.size(), 3u);

    // A positive rate moves the due time on from the old due time.
    g_Runs.clear();
    Probe invoke{"invoke"};
    m_Clock = ManualClock{};
    Call(invoke, 0x02, 0.0f, 0.25f);
    const std::pair<double, const char*> passes[] = {
        {0.0, "t0"}, {0.2, "t0.2"}, {0.25, "t0.25"}, {0.3, "t0.3"}, {0.5, "t0.5"}};
    for (const auto& [time, name] : passes)
    {
        m_Clock.m_FrameTime = time;
        Pass(name, 0x02);
    }
    EXPECT_EQ(g_Runs, (Runs{"0:t0 invoke", "0:t0.25 invoke", "0:t0.5 invoke"}));
    EXPECT_EQ(invoke.m_Cleanups, 0);
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(invoke.m_Cleanups, 1);
}

TEST_F(DelayedCallTest, CallbackMayCancelTheCallVisitedNext)
{
    Probe a{"a"}, b{"b"}, c{"c"};
    a.m_OnCall = [&] { m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &b); };
    Call(a, 0x02, 0.0f);
    Call(b, 0x02, 0.0f);
    Call(c, 0x02, 0.0f);
    Pass("p", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:p a", "0:p c"}));
    EXPECT_EQ(b.m_Cleanups, 1);

    // A repeating call that cancels itself from its own callback ends there.
    Probe self{"self"};
    self.m_OnCall = [&]
    { m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &self); };
    Call(self, 0x02, 0.0f, -1.0f);
    Pass("q", 0x02);
    Pass("r", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:p a", "0:p c", "0:q self"}));
    EXPECT_EQ(self.m_Cleanups, 1);
}

TEST_F(DelayedCallTest, CancellationMatchesObjectCallbackAndPredicate)
{
    Object* other = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Probe mine{"mine"}, mineOther{"mineOther"}, kept{"kept"}, othersObject{"othersObject"};
    Call(mine, 0x02, 1.0f);
    Call(kept, 0x02, 1.0f);
    m_Manager->CallDelayed(&OtherCall, m_Owner->GetInstanceID(), &mineOther, &CountCleanup, 0x02, 1.0f, 0.0f);
    m_Manager->CallDelayed(&RecordCall, other->GetInstanceID(), &othersObject, &CountCleanup, 0x02, 1.0f,
                           0.0f);

    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &mine);
    EXPECT_EQ(mine.m_Cleanups, 1);
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr));

    m_Manager->CancelCallDelayedEither(m_Owner->GetInstanceID(), &RecordCall, &OtherCall);
    EXPECT_EQ(kept.m_Cleanups, 1);
    EXPECT_EQ(mineOther.m_Cleanups, 1);
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr));
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &OtherCall, nullptr, nullptr));
    EXPECT_EQ(othersObject.m_Cleanups, 0);
    EXPECT_TRUE(m_Manager->HasDelayedCall(other->GetInstanceID(), &RecordCall, nullptr, nullptr));

    // A clean-up that cancels further calls does not upset the walk.
    Probe first{"first"}, second{"second"};
    m_Manager->CallDelayed(
        &RecordCall, other->GetInstanceID(), &first,
        [](void* data)
        {
            CountCleanup(data);
            GetDelayedCallManager().CancelCallDelayed(0, &OtherCall, nullptr, nullptr);
        },
        0x02, 2.0f, 0.0f);
    m_Manager->CallDelayed(&OtherCall, 0, &second, &CountCleanup, 0x02, 2.0f, 0.0f);
    m_Manager->CancelCallDelayed(other->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(first.m_Cleanups, 1);
    EXPECT_EQ(second.m_Cleanups, 1);
    EXPECT_EQ(othersObject.m_Cleanups, 1);
    DestroySingleObject(other);
}

TEST_F(DelayedCallTest, CallOfADestroyedObjectRunsOnlyItsCleanUp)
{
    Object* doomed = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Probe single{"single"}, repeating{"repeating"};
    m_Manager->CallDelayed(&RecordCall, doomed->GetInstanceID(), &single, &CountCleanup, 0x02, 0.5f, 0.0f);
    m_Manager->CallDelayed(&RecordCall, doomed->GetInstanceID(), &repeating, &CountCleanup, 0x02, 0.5f, 1.0f);
    const int32_t doomedID = doomed->GetInstanceID();
    DestroySingleObject(doomed);
    m_Clock.m_FrameTime = 1.0;
    Pass("p", 0x02);
    EXPECT_EQ(g_Runs, Runs{});
    EXPECT_EQ(single.m_Cleanups, 1);
    EXPECT_EQ(repeating.m_Cleanups, 1);
    EXPECT_FALSE(m_Manager->HasDelayedCall(doomedID, &RecordCall, nullptr, nullptr));
}

TEST_F(DelayedCallTest, TearDownRunsPendingDestroysOfLiveObjectsAndEveryCleanUp)
{
    Object* target = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Object* gone = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t targetID = target->GetInstanceID();
    static int s_Destroyed = 0;
    s_Destroyed = 0;
    auto destroy = [](Object* object, void*)
    {
        ++s_Destroyed;
        DestroySingleObject(object);
    };
    m_Manager->CallDelayed(destroy, targetID, nullptr, nullptr, 0x43, 5.0f, 0.0f);
    m_Manager->CallDelayed(destroy, gone->GetInstanceID(), nullptr, nullptr, 0x43, 5.0f, 0.0f);
    DestroySingleObject(gone);
    Probe plain{"plain"};
    Call(plain, 0x02, 5.0f);

    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_EQ(s_Destroyed, 1);
    EXPECT_EQ(FindInObjectIDMap(targetID), nullptr);
    EXPECT_EQ(g_Runs, Runs{}); // without 0x40 nothing runs on tear-down
    EXPECT_EQ(plain.m_Cleanups, 1);
    EXPECT_EQ(GetManagerFromTable(kDelayedCallManagerIndex), nullptr);
}

TEST_F(DelayedCallTest, TimesThatAreNotNumbersAreRefusedAndLeaveTheQueueWorking)
{
    // Regression: a NaN due time broke the ordering of every later call.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float m_Delay;
        float m_RepeatRate;
    };
    const Case cases[] = {{nan, 0.0f}, {infinity, 0.0f}, {-infinity, 0.0f}, {0.0f, nan}, {0.0f, infinity}};

    Probe before{"before"}, after{"after"};
    Call(before, 0x02, 0.5f);
    ConsoleCapture console;
    LogCapture log;
    std::vector<Probe> refused(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        Call(refused[i], 0x02, cases[i].m_Delay, cases[i].m_RepeatRate);
    Call(after, 0x02, 0.25f);

    const std::vector<LogCapture::Entry> entries = TestLogEntries(log);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const LogCapture::Entry& entry : entries)
    {
        EXPECT_EQ(entry.m_Message, "Delayed call refused: its delay or repeat rate is not a finite number.");
        EXPECT_EQ(entry.m_Mode, 0x1u);
        EXPECT_EQ(entry.m_InstanceID, m_Owner->GetInstanceID());
    }
    // Each refused call's user data was released at once.
    for (const Probe& probe : refused)
        EXPECT_EQ(probe.m_Cleanups, 1);
    m_Clock.m_FrameTime = 1.0;
    Pass("p", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:p after", "0:p before"}));
}

// Next-frame calls without a delay (a coroutine's yield of null) are kept
// apart from the timed calls; together they must still run as one queue.
TEST_F(DelayedCallTest, NextFrameCallsInterleaveWithTimedCallsByTimeThenCreation)
{
    Probe a{"a"}, timed{"timed"}, b{"b"}, earlier{"earlier"}, later{"later"}, behind{"behind"};
    m_Clock.m_FrameTime = 1.0;
    Call(a, 0x0A, 0.0f);
    // A delay keeps a call with the timed ones: this one is made between a
    // and b and falls due at their time.
    m_Clock.m_FrameTime = 0.5;
    Call(timed, 0x0A, 0.5f);
    m_Clock.m_FrameTime = 1.0;
    Call(b, 0x0A, 0.0f);
    Call(earlier, 0x02, -0.5f);
    Call(later, 0x0A, 0.01f);
    // The clock set back: due before the next-frame calls already queued.
    m_Clock.m_FrameTime = 0.75;
    Call(behind, 0x0A, 0.0f);
    m_Clock.m_FrameTime = 1.0;
    Pass("p", 0x02);
    EXPECT_EQ(g_Runs, (Runs{"0:p earlier"})); // the others wait for the next frame
    Frame(0);
    EXPECT_EQ(g_Runs, (Runs{"0:p earlier", "1:afterUpdate behind", "1:afterUpdate a", "1:afterUpdate timed",
                            "1:afterUpdate b", "1:afterUpdate later"}));
    for (const Probe* probe : {&a, &timed, &b, &earlier, &later, &behind})
        EXPECT_EQ(probe->m_Cleanups, 1) << probe->m_Name;
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr));
}

TEST_F(DelayedCallTest, ANextFrameCallThatMovesTheArrayKeepsItsOwnCleanUpAndData)
{
    // The callback queues enough next-frame calls to move the array it sits
    // in several times; its own clean-up and data are those it was queued with.
    constexpr int kMade = 200;
    std::vector<Probe> made;
    made.reserve(kMade);
    for (int i = 0; i < kMade; ++i)
        made.emplace_back("made" + std::to_string(i));
    Probe maker{"maker"};
    static Probe* s_Released = nullptr;
    maker.m_OnCall = [&]
    {
        for (Probe& probe : made)
            Call(probe, 0x0A, 0.0f);
    };
    m_Manager->CallDelayed(&RecordCall, m_Owner->GetInstanceID(), &maker,
                           [](void* userData)
                           {
                               s_Released = static_cast<Probe*>(userData);
                               CountCleanup(userData);
                           },
                           0x0A, 0.0f, 0.0f);
    Frame(0);
    EXPECT_EQ(g_Runs, Runs{"1:afterUpdate maker"});
    EXPECT_EQ(s_Released, &maker);
    EXPECT_EQ(maker.m_Cleanups, 1);
    Frame(0);
    Runs expected{"1:afterUpdate maker"};
    for (const Probe& probe : made)
        expected.push_back("2:afterUpdate " + probe.m_Name);
    EXPECT_EQ(g_Runs, expected);
    for (const Probe& probe : made)
        EXPECT_EQ(probe.m_Cleanups, 1) << probe.m_Name;
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr));
}

TEST_F(DelayedCallTest, NextFrameCallsKeepCancellationDestroyedObjectsAndTearDown)
{
    // Two calls queue themselves again every frame, as yielding coroutines
    // do, for long enough that passed-over entries are compacted several
    // times; one is cancelled by the other's callback part way through.
    Probe first{"first"}, second{"second"};
    int frames = 0;
    first.m_OnCall = [&]
    {
        if (++frames == 50)
            m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &second);
        Call(first, 0x0A, 0.0f);
    };
    second.m_OnCall = [&] { Call(second, 0x0A, 0.0f); };
    Call(first, 0x0A, 0.0f);
    Call(second, 0x0A, 0.0f);
    for (int i = 0; i < 120; ++i)
        Frame(1);
    Runs expected;
    for (int frame = 1; frame <= 120; ++frame)
    {
        expected.push_back(std::to_string(frame) + ":afterUpdate first");
        if (frame < 50)
            expected.push_back(std::to_string(frame) + ":afterUpdate second");
    }
    EXPECT_EQ(g_Runs, expected);
    EXPECT_EQ(first.m_Cleanups, 120);
    EXPECT_EQ(second.m_Cleanups, 50); // 49 runs and the cancelled one
    EXPECT_TRUE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &first));
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, &IsProbe, &second));
    first.m_OnCall = nullptr;
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr);
    EXPECT_EQ(first.m_Cleanups, 121);
    EXPECT_FALSE(m_Manager->HasDelayedCall(m_Owner->GetInstanceID(), &RecordCall, nullptr, nullptr));

    // A destroyed object's next-frame call runs only its clean-up.
    g_Runs.clear();
    Object* doomed = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Probe orphan{"orphan"};
    m_Manager->CallDelayed(&RecordCall, doomed->GetInstanceID(), &orphan, &CountCleanup, 0x0A, 0.0f, 0.0f);
    DestroySingleObject(doomed);
    Frame(1);
    EXPECT_EQ(g_Runs, Runs{});
    EXPECT_EQ(orphan.m_Cleanups, 1);

    // Tear-down: a pending next-frame call of a live object runs when it asks
    // to, and every clean-up runs once, in due order.
    static std::vector<std::string> s_TearDown;
    s_TearDown.clear();
    Probe keepsRunning{"keepsRunning"}, plain{"plain"};
    m_Manager->CallDelayed([](Object*, void*) { s_TearDown.push_back("ran"); }, m_Owner->GetInstanceID(),
                           &keepsRunning, [](void*) { s_TearDown.push_back("keepsRunning released"); }, 0x4A,
                           0.0f, 0.0f);
    m_Manager->CallDelayed(&RecordCall, m_Owner->GetInstanceID(), &plain,
                           [](void*) { s_TearDown.push_back("plain released"); }, 0x0A, 0.0f, 0.0f);
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_EQ(s_TearDown, (std::vector<std::string>{"ran", "keepsRunning released", "plain released"}));
    EXPECT_EQ(g_Runs, Runs{});
}

// CallNextFrame is the next-frame call of a coroutine's yield of null: the
// same place in the queue as CallDelayed's, and the same refusals.
TEST_F(DelayedCallTest, CallNextFrameKeepsTheOrderAndRefusalsOfANextFrameCall)
{
    Probe a{"a"}, b{"b"}, timed{"timed"}, behind{"behind"}, notANumber{"notANumber"};
    // A clock that is not a number, with nothing queued yet.
    m_Clock.m_FrameTime = std::numeric_limits<double>::quiet_NaN();
    {
        LogCapture log;
        m_Manager->CallNextFrame(&RecordCall, m_Owner->GetInstanceID(), &notANumber, &CountCleanup);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, "Delayed call refused: its delay or repeat rate is not a finite number.");
    }
    EXPECT_EQ(notANumber.m_Cleanups, 1);
    m_Clock.m_FrameTime = 1.0;
    Call(a, 0x0A, 0.0f);
    m_Manager->CallNextFrame(&RecordCall, m_Owner->GetInstanceID(), &b, &CountCleanup);
    Call(timed, 0x02, 0.0f);
    // The clock set back behind the queued next-frame calls.
    m_Clock.m_FrameTime = 0.75;
    m_Manager->CallNextFrame(&RecordCall, m_Owner->GetInstanceID(), &behind, &CountCleanup);
    m_Clock.m_FrameTime = 1.0;
    Pass("p", 0x02);
    Frame(0);
    EXPECT_EQ(g_Runs, (Runs{"0:p timed", "1:afterUpdate behind", "1:afterUpdate a", "1:afterUpdate b"}));
    for (const Probe* probe : {&a, &b, &timed, &behind, &notANumber})
        EXPECT_EQ(probe->m_Cleanups, 1) << probe->m_Name;
}

// A call that queues the next one for its object each frame, as a coroutine
// yielding null does; it checks that it is handed the object it belongs to.
struct Requeuing
{
    Object* m_Object = nullptr;
    Requeuing* m_StartOnFirstRun = nullptr; // queued once, from this one's first run
    bool m_Again = true;
    int m_Runs = 0;
    int m_WrongObject = 0;
    int m_Cleanups = 0;
};

void CleanupRequeuing(void* userData)
{
    ++static_cast<Requeuing*>(userData)->m_Cleanups;
}

void RunRequeuing(Object* object, void* userData)
{
    Requeuing& call = *static_cast<Requeuing*>(userData);
    if (object != call.m_Object)
        ++call.m_WrongObject;
    if (++call.m_Runs == 1 && call.m_StartOnFirstRun != nullptr)
    {
        GetDelayedCallManager().CallNextFrame(&RunRequeuing, call.m_StartOnFirstRun->m_Object->GetInstanceID(),
                                              call.m_StartOnFirstRun, &CleanupRequeuing);
    }
    if (call.m_Again)
        GetDelayedCallManager().CallNextFrame(&RunRequeuing, object->GetInstanceID(), &call, &CleanupRequeuing);
}

TEST_F(DelayedCallTest, ANextFrameCallMadeForTheRunningObjectKeepsItUntilAnObjectLeavesTheMap)
{
    Object* second = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Object* bystander = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Requeuing other;
    other.m_Object = second;
    Requeuing first;
    first.m_Object = m_Owner;
    // Queued from the first one's run: it must not be handed that run's object.
    first.m_StartOnFirstRun = &other;
    m_Manager->CallNextFrame(&RunRequeuing, m_Owner->GetInstanceID(), &first, &CleanupRequeuing);
    Frame(0);
    Frame(0);
    // Any object leaving the map drops what the queued calls kept...
    DestroySingleObject(bystander);
    Frame(0);
    EXPECT_EQ(first.m_Runs, 3);
    EXPECT_EQ(other.m_Runs, 2);
    // ...and so a destroyed object's call runs only its clean-up.
    DestroySingleObject(second);
    Frame(0);
    Frame(0);
    EXPECT_EQ(first.m_Runs, 5);
    EXPECT_EQ(other.m_Runs, 2);
    EXPECT_EQ(other.m_Cleanups, 3);
    EXPECT_EQ(first.m_WrongObject + other.m_WrongObject, 0);
    first.m_Again = false;
    m_Manager->CancelCallDelayed(m_Owner->GetInstanceID(), &RunRequeuing, nullptr, nullptr);
    EXPECT_EQ(first.m_Cleanups, 6);
}
} // namespace
} // namespace Nuvra::Testing
