// The preload manager with operations of its own kind: the order the loader
// thread picks them in, integration in pick order one per step, operations
// held back by scene activation, the frame that must complete everything,
// and what stopping does to operations never started.

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Tests/Runtime/Assets/AssetsTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
TEST_F(PreloadManagerTest, AnEmptyQueueNeverStartsTheLoaderThread)
{
    PreloadManager& manager = GetPreloadManager();
    manager.UpdateFromMainThread();
    EXPECT_FALSE(manager.IntegrateStep(0, 4));
    EXPECT_FALSE(manager.IsLoaderThreadRunning());
    EXPECT_FALSE(manager.HasPendingOperations());
}

TEST_F(PreloadManagerTest, TheHighestPriorityIsPerformedFirstAndEqualOnesInQueueOrder)
{
    struct Case
    {
        std::vector<int32_t> m_Priorities; // in queue order, named a, b, c ...
        std::string m_Performed;
    };
    const Case cases[] = {
        {{0, 5}, "ba"},
        {{5, 0}, "ab"},
        {{3, 3, 3}, "abc"},
        {{1, 7, 7, 2}, "bcda"},
    };
    for (const Case& c : cases)
    {
        // A fresh manager: its thread starts with the first step below, so
        // it finds every operation of the case queued.
        DestroyPreloadManager();
        m_Trace.Clear();
        std::vector<RecordingOperation*> operations;
        for (size_t i = 0; i < c.m_Priorities.size(); ++i)
        {
            RecordingOperation* operation = MakeOperation(std::string(1, static_cast<char>('a' + i)));
            operation->SetPriority(c.m_Priorities[i]);
            operations.push_back(operation);
        }
        // All are queued before the first step starts the thread.
        for (RecordingOperation* operation : operations)
            GetPreloadManager().QueueOperation(operation);
        GetPreloadManager().WaitForAll();
        EXPECT_EQ(m_Trace.Performed(), c.m_Performed);
        EXPECT_EQ(m_Trace.Integrated(), c.m_Performed) << "integrated in pick order";
        for (RecordingOperation* operation : operations)
        {
            EXPECT_TRUE(operation->IsDone());
            AsyncOperation::Release(operation);
        }
    }
}

TEST_F(PreloadManagerTest, AnOperationHeldBeforeActivationHoldsBackEveryLaterOne)
{
    RecordingOperation* held = MakeOperation("a");
    held->m_AllowActivation = false;
    RecordingOperation* second = MakeOperation("b");
    RecordingOperation* third = MakeOperation("c");
    for (RecordingOperation* operation : {held, second, third})
        GetPreloadManager().QueueOperation(operation);

    // Frames pass until all three are performed; none is integrated.
    RunFramesUntil([&] { return third->GetState() == kPreloadOperationPerformed; });
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_EQ(m_Trace.Performed(), "abc");
    EXPECT_EQ(m_Trace.Integrated(), "");
    EXPECT_FALSE(held->IsDone());
    EXPECT_FLOAT_EQ(held->GetProgress(), RecordingOperation::kPerformedProgress);
    EXPECT_EQ(second->GetState(), kPreloadOperationPerformed);

    // Allowed: one per step, in pick order.
    held->m_AllowActivation = true;
    EXPECT_TRUE(GetPreloadManager().IntegrateStep(0, 4));
    EXPECT_EQ(m_Trace.Integrated(), "a");
    EXPECT_TRUE(GetPreloadManager().IntegrateStep(0, 4));
    EXPECT_EQ(m_Trace.Integrated(), "ab");
    EXPECT_TRUE(GetPreloadManager().IntegrateStep(0, 4));
    EXPECT_FALSE(GetPreloadManager().IntegrateStep(0, 4));
    EXPECT_EQ(m_Trace.Integrated(), "abc");
    for (RecordingOperation* operation : {held, second, third})
        AsyncOperation::Release(operation);
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteNowFinishesEverythingInThatFrame)
{
    RecordingOperation* held = MakeOperation("a");
    held->m_AllowActivation = false; // waiting for all ignores activation
    RecordingOperation* urgent = MakeOperation("b");
    urgent->m_MustCompleteNow = true;
    GetPreloadManager().QueueOperation(held);
    GetPreloadManager().QueueOperation(urgent);

    GetPreloadManager().UpdateFromMainThread();
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    EXPECT_EQ(m_Trace.Integrated(), "ab");
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    AsyncOperation::Release(held);
    AsyncOperation::Release(urgent);
}

TEST_F(PreloadManagerTest, AnOperationWaitingForItsIntegrationKeepsTheLoaderThreadWaiting)
{
    RecordingOperation* collecting = MakeOperation("a");
    collecting->m_MayContinue = false;
    collecting->m_AllowActivation = false;
    RecordingOperation* next = MakeOperation("b");
    GetPreloadManager().QueueOperation(collecting);
    GetPreloadManager().QueueOperation(next);
    RunFramesUntil([&] { return collecting->GetState() == kPreloadOperationPerformed; });
    // However long the main thread waits, b is not performed before a is integrated.
    for (int frame = 0; frame < 5; ++frame)
    {
        GetPreloadManager().UpdateFromMainThread();
        Thread::Sleep(0.002);
    }
    EXPECT_EQ(m_Trace.Performed(), "a");
    collecting->m_AllowActivation = true;
    GetPreloadManager().WaitForAll();
    EXPECT_EQ(m_Trace.Performed(), "ab");
    AsyncOperation::Release(collecting);
    AsyncOperation::Release(next);
}

// --- Continuations ----------------------------------------------------------

TEST_F(PreloadManagerTest, TheContinuationRunsOnceDoneEvenAfterTheCreatorLetGo)
{
    RecordingOperation* operation = MakeOperation("a");
    ContinuationRecord record{operation};
    AsyncOperation::SetCoroutineCallback(operation, &ContinuationRecord::Resume, m_Behaviour, &record,
                                         &ContinuationRecord::Cleanup);
    GetPreloadManager().QueueOperation(operation);
    // The creator's reference goes first: the list's keeps it alive.
    AsyncOperation::Release(operation);
    GetPreloadManager().WaitForAll();
    EXPECT_EQ(record.m_Resumed, 1);
    EXPECT_TRUE(record.m_DoneWhenResumed) << "IsDone answers true inside the callback";
    EXPECT_EQ(record.m_CleanedUp, 1);
    EXPECT_EQ(m_Trace.Destroyed(), "a") << "destroyed after its integration";
}

TEST_F(PreloadManagerTest, StoppingRunsTheCleanupsOfOperationsNeverStartedButNotTheirCallbacks)
{
    RecordingOperation* operations[] = {MakeOperation("a"), MakeOperation("b")};
    ContinuationRecord records[] = {{operations[0]}, {operations[1]}};
    for (int i = 0; i < 2; ++i)
    {
        AsyncOperation::SetCoroutineCallback(operations[i], &ContinuationRecord::Resume, m_Behaviour, &records[i],
                                             &ContinuationRecord::Cleanup);
        GetPreloadManager().QueueOperation(operations[i]);
        AsyncOperation::Release(operations[i]);
    }
    // No step ran: the thread never started and picked nothing.
    StopPreloadManagerThread();
    for (const ContinuationRecord& record : records)
    {
        EXPECT_EQ(record.m_Resumed, 0);
        EXPECT_EQ(record.m_CleanedUp, 1);
    }
    EXPECT_EQ(m_Trace.Performed(), "");
    EXPECT_EQ(m_Trace.Destroyed(), "ab") << "the queue's references were dropped";
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
}

TEST(PreloadManagerBudget, FollowsTheLoaderThreadPriority)
{
    const int32_t expected[][2] = {{0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {5, 4}, {-1, 4}};
    for (const auto& row : expected)
        EXPECT_EQ(PreloadManager::GetBudgetForPriority(row[0]), row[1]) << "priority " << row[0];
}

TEST_F(PreloadManagerTest, AFrameIntegratesWithinItsBudgetOnThePlayerClock)
{
    ManualPlayerClock clock;
    PlayerClock* previous = SetPlayerClock(&clock);
    std::vector<RecordingOperation*> operations;
    for (const char* name : {"a", "b", "c", "d"})
    {
        RecordingOperation* operation = MakeOperation(name);
        // Each integration takes 1.5 ms of the 4 ms budget.
        operation->m_OnIntegrate = [&clock] { clock.Advance(0.0015); };
        operation->m_AllowActivation = false;
        GetPreloadManager().QueueOperation(operation);
        operations.push_back(operation);
    }
    RunFramesUntil([&] { return operations.back()->GetState() == kPreloadOperationPerformed; });
    for (RecordingOperation* operation : operations)
        operation->m_AllowActivation = true;
    // a at 0 ms, b at 1 ms (whole milliseconds), c at 3 ms with 1 ms left;
    // 4.5 ms leave less than 1: the frame's work ends.
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_EQ(m_Trace.Integrated(), "abc");
    GetPreloadManager().UpdateFromMainThread();
    EXPECT_EQ(m_Trace.Integrated(), "abcd");
    SetPlayerClock(previous);
    for (RecordingOperation* operation : operations)
        AsyncOperation::Release(operation);
}
} // namespace
} // namespace Nuvra::Testing
