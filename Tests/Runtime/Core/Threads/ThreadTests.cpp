#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace Nuvra
{
namespace
{
struct PollingBody
{
    Thread* m_Thread = nullptr;
    std::atomic<int> m_Polls{0};
    std::atomic<bool> m_Ended{false};
    std::atomic<bool> m_SawQuitAtEnd{false};
};

void* PollUntilQuit(void* userData)
{
    PollingBody* const body = static_cast<PollingBody*>(userData);
    while (!body->m_Thread->IsQuitRequested())
    {
        body->m_Polls.fetch_add(1);
        Thread::Sleep(0);
    }
    body->m_Ended = true;
    return nullptr;
}

void* CountThenEnd(void* userData)
{
    PollingBody* const body = static_cast<PollingBody*>(userData);
    for (int poll = 0; poll < 1000; ++poll)
        body->m_Polls.fetch_add(1);
    body->m_SawQuitAtEnd = body->m_Thread->IsQuitRequested();
    body->m_Ended = true;
    return nullptr;
}

TEST(ThreadThreaded, WaitForExitWithQuitStopsABodyThatPollsForIt)
{
    Thread thread;
    PollingBody body;
    body.m_Thread = &thread;
    ASSERT_TRUE(thread.Run(PollUntilQuit, &body));
    EXPECT_TRUE(thread.IsRunning());

    // The body loops until quit is requested: returning at all shows the request reached it.
    thread.WaitForExit(true);
    EXPECT_TRUE(body.m_Ended);
    EXPECT_TRUE(thread.IsQuitRequested());
    EXPECT_FALSE(thread.IsRunning());
}

TEST(ThreadThreaded, WaitForExitWithoutQuitLetsTheBodyFinishByItself)
{
    Thread thread;
    PollingBody body;
    body.m_Thread = &thread;
    ASSERT_TRUE(thread.Run(CountThenEnd, &body));
    thread.WaitForExit(false);
    EXPECT_TRUE(body.m_Ended);
    EXPECT_EQ(body.m_Polls.load(), 1000);
    EXPECT_FALSE(body.m_SawQuitAtEnd) << "no quit request was sent";
}

struct NameProbe
{
    char m_PlatformName[64] = {};
    bool m_HadTempAllocator = false;
};

// True when the calling thread's temporary requests are served by its own
// stack allocator (a thread without one has them served elsewhere).
bool TempAllocationsAreThreadLocal()
{
    void* const memory = LabelledAlloc(64, 16, kMemTempAlloc, 0, "", 0);
    const bool local = GetMemoryManager().GetAllocator(kMemTempAlloc)->Contains(memory);
    LabelledFree(memory, kMemTempAlloc);
    return local;
}

void* ProbeNameAndAllocator(void* userData)
{
    NameProbe* const probe = static_cast<NameProbe*>(userData);
    pthread_getname_np(pthread_self(), probe->m_PlatformName, sizeof(probe->m_PlatformName));
    probe->m_HadTempAllocator = TempAllocationsAreThreadLocal();
    return nullptr;
}

TEST(ThreadThreaded, LongNameIsCutForThePlatformAndKeptInFull)
{
    Thread thread;
    thread.SetName("BatchDeleteObjects");
    NameProbe probe;
    ASSERT_TRUE(thread.Run(ProbeNameAndAllocator, &probe));
    thread.WaitForExit(false);
    EXPECT_STREQ(probe.m_PlatformName, "BatchDeleteObje"); // Linux keeps 15 bytes
    EXPECT_STREQ(thread.GetName(), "BatchDeleteObjects");
}

TEST(ThreadThreaded, BodyRunsWithItsOwnTemporaryAllocator)
{
    Thread thread;
    NameProbe probe;
    ASSERT_TRUE(thread.Run(ProbeNameAndAllocator, &probe));
    thread.WaitForExit(false);
    EXPECT_TRUE(probe.m_HadTempAllocator);

    // A thread started around the engine has none: the check can fail.
    bool plainThreadHasOne = true;
    std::thread([&] { plainThreadHasOne = TempAllocationsAreThreadLocal(); }).join();
    EXPECT_FALSE(plainThreadHasOne);
}

void* JoinItself(void* userData)
{
    static_cast<Thread*>(userData)->WaitForExit(false);
    return nullptr;
}

TEST(ThreadThreaded, JoiningItselfIsReportedAndTheOwnerCanStillJoin)
{
    LogCapture log;
    Thread thread;
    thread.SetName("Self Joiner");
    ASSERT_TRUE(thread.Run(JoinItself, &thread));
    thread.WaitForExit(false);

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u) << "no join error follows: the owner's join succeeded";
    EXPECT_EQ(entries[0].m_Message, "***Thread 'Self Joiner' tried to join itself!***");
    EXPECT_EQ(entries[0].m_Mode, 0x1u);
    EXPECT_FALSE(thread.IsRunning());
}

// A scheduler with a real range (Linux's default policy has a single level).
class FakeScheduling : public ThreadScheduling
{
public:
    static constexpr int kPolicy = 7;
    static constexpr int kMinimum = 10;
    static constexpr int kMaximum = 40;
    static constexpr int kDefault = 30;

    bool GetScheduling(pthread_t, int& policy, int& priority) override
    {
        policy = kPolicy;
        priority = m_Current;
        return true;
    }
    bool SetPriority(pthread_t, int policy, int priority) override
    {
        EXPECT_EQ(policy, kPolicy);
        m_Current = priority;
        ++m_SetCount;
        return true;
    }
    int GetMinPriority(int) override { return kMinimum; }
    int GetMaxPriority(int) override { return kMaximum; }

    int m_Current = kDefault;
    int m_SetCount = 0;
};

TEST(ThreadThreaded, PrioritiesMapOntoTheSchedulerRange)
{
    FakeScheduling scheduling;
    Thread thread;
    thread.SetScheduling(&scheduling);
    thread.SetPriority(kBelowNormalPriority);
    PollingBody body;
    body.m_Thread = &thread;
    ASSERT_TRUE(thread.Run(PollUntilQuit, &body));

    // Started below normal: min + (default - min) / 2.
    EXPECT_EQ(scheduling.m_Current, 20);

    struct Case
    {
        ThreadPriority m_Priority;
        int m_Expected;
    };
    const Case cases[] = {
        {kNormalPriority, 30},  // the default recorded at start
        {kHighestPriority, 40}, // max
        {kLowestPriority, 10},  // min
        {kNormalPriority, 30},
    };
    for (const Case& c : cases)
    {
        thread.SetPriority(c.m_Priority);
        EXPECT_EQ(scheduling.m_Current, c.m_Expected) << "priority " << c.m_Priority;
    }

    // An unchanged priority is not applied again.
    const int sets = scheduling.m_SetCount;
    thread.SetPriority(kNormalPriority);
    EXPECT_EQ(scheduling.m_SetCount, sets);
    thread.WaitForExit(true);
}

TEST(ThreadCreation, FailureIsReportedAndNothingIsJoined)
{
    LogCapture log;
    Thread thread;
    thread.SetName("Too Big");
    PollingBody body;
    body.m_Thread = &thread;
    // No address space holds a stack of a petabyte.
    const size_t impossibleStack = size_t(1) << 50;
    EXPECT_FALSE(thread.Run(PollUntilQuit, &body, impossibleStack));
    EXPECT_FALSE(thread.IsRunning());

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message.rfind("Could not create thread 'Too Big'", 0), 0u) << entries[0].m_Message;
    EXPECT_EQ(entries[0].m_Mode, 0x1u);

    thread.WaitForExit(true); // no handle: nothing to join, nothing logged
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(body.m_Polls.load(), 0);
}

TEST(ThreadSleep, DurationIsWholeSecondsThenWholeMicroseconds)
{
    struct Case
    {
        double m_Seconds;
        time_t m_WholeSeconds;
        long m_Nanoseconds;
    };
    const Case cases[] = {
        {1.25, 1, 250000000}, {0.0000015, 0, 1000}, // 1.5 microseconds: whole microseconds only
        {2.0, 2, 0},          {0.0, 0, 0},          {-3.0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const timespec duration = Thread::GetSleepDuration(c.m_Seconds);
        EXPECT_EQ(duration.tv_sec, c.m_WholeSeconds) << c.m_Seconds;
        EXPECT_EQ(duration.tv_nsec, c.m_Nanoseconds) << c.m_Seconds;
    }
}
} // namespace
// The main thread is the one that recorded itself last; every other thread,
// including one started by it, is not.
TEST(ThreadIdentity, OnlyTheThreadThatRecordedItselfIsTheMainThread)
{
    RecordMainThread();
    EXPECT_TRUE(IsMainThread());
    bool otherIsMain = true;
    std::thread([&] { otherIsMain = IsMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);

    // Recorded again from another thread, the title moves there.
    bool recorderIsMain = false;
    std::thread(
        [&]
        {
            RecordMainThread();
            recorderIsMain = IsMainThread();
        })
        .join();
    EXPECT_TRUE(recorderIsMain);
    EXPECT_FALSE(IsMainThread());
    RecordMainThread();
    EXPECT_TRUE(IsMainThread());
    EXPECT_TRUE(pthread_equal(GetMainThreadId(), pthread_self()) != 0);
}
} // namespace Nuvra
