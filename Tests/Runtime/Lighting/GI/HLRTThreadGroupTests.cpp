// The GI worker threads: Execute blocks until every worker has run its
// task, set-up and tear-down print and restart as the kit expects, and a
// limiter ends a task after its current step.

#include "Platform/GIKit/KitThreadGroup.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Lighting/GI/HLRTThreadGroup.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Counts its steps; each step takes a moment so a caller that did not
// wait would see it unfinished. Records the name of the thread it ran on.
class CountingTask final : public GIKit::TaskContext
{
public:
    explicit CountingTask(int steps) : m_StepsWanted(steps) {}
    bool Step(void*) override
    {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        m_ThreadName = name;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ++m_Steps < m_StepsWanted;
    }
    const int m_StepsWanted;
    int m_Steps = 0; // read by the caller only after Execute returned
    std::string m_ThreadName;
};

class StopAfter final : public GIKit::TaskLimiter
{
public:
    explicit StopAfter(const CountingTask& task, int steps) : m_Task(task), m_Steps(steps) {}
    bool ShouldStop() const override { return m_Task.m_Steps >= m_Steps; }

private:
    const CountingTask& m_Task;
    int m_Steps;
};

TEST(HLRTThreadGroupThreaded, OneWorkerStillBlocksTheCallerUntilItsTaskIsDone)
{
    ConsoleCapture console;
    HLRTThreadGroup* group = CreateHLRTThreadGroup(1);
    group->CreateThreads();
    CountingTask task(5);
    GIKit::ThreadTask tasks[1] = {{&task, nullptr, nullptr}};
    group->Execute(tasks, "Enlighten Input Lighting");
    EXPECT_EQ(task.m_Steps, 5);
    EXPECT_EQ(task.m_ThreadName, "EnlightenWorker");
    // The group is reusable: a second call runs again.
    CountingTask again(2);
    tasks[0].m_Context = &again;
    group->Execute(tasks, "stage");
    EXPECT_EQ(again.m_Steps, 2);
    DestroyHLRTThreadGroup(group);
}

TEST(HLRTThreadGroupThreaded, EveryWorkerRunsExactlyItsOwnTask)
{
    ConsoleCapture console;
    HLRTThreadGroup group(3);
    group.CreateThreads();
    CountingTask a(1), b(2), c(3);
    GIKit::ThreadTask tasks[3] = {{&a, nullptr, nullptr}, {&b, nullptr, nullptr}, {&c, nullptr, nullptr}};
    group.Execute(tasks, "stage");
    EXPECT_EQ(a.m_Steps, 1);
    EXPECT_EQ(b.m_Steps, 2);
    EXPECT_EQ(c.m_Steps, 3);
}

TEST(HLRTThreadGroupThreaded, CreatingTwiceRestartsTheWorkersAndPrintsEachTime)
{
    ConsoleCapture console;
    HLRTThreadGroup group(2);
    group.DestroyThreads(); // never created: nothing happens
    EXPECT_TRUE(group.GetThreads().empty());
    EXPECT_TRUE(console.Lines().empty());

    group.CreateThreads();
    group.CreateThreads();
    ASSERT_EQ(group.GetThreads().size(), 2u);
    for (const Thread* thread : group.GetThreads())
    {
        EXPECT_STREQ(thread->GetName(), "EnlightenWorker");
        EXPECT_EQ(thread->GetPriority(), kBelowNormalPriority);
    }
    group.DestroyThreads();
    EXPECT_EQ(group.GetThreads()[0], nullptr);

    int setUpLines = 0, threadLines = 0;
    for (const std::string& line : console.Lines())
    {
        setUpLines += line == "Setting up 2 worker threads for Enlighten.";
        threadLines += line.rfind("  Thread -> id: ", 0) == 0 && line.find(" -> priority: 1 ") != std::string::npos;
    }
    EXPECT_EQ(setUpLines, 2);
    EXPECT_EQ(threadLines, 4);
}

TEST(HLRTThreadGroupThreaded, ALimiterEndsTheTaskAfterItsCurrentStep)
{
    ConsoleCapture console;
    HLRTThreadGroup group(1);
    group.CreateThreads();
    CountingTask task(10);
    StopAfter limiter(task, 3);
    GIKit::ThreadTask tasks[1] = {{&task, &limiter, nullptr}};
    group.Execute(tasks, "stage");
    EXPECT_EQ(task.m_Steps, 3);
}
} // namespace
} // namespace Nuvra::Testing
