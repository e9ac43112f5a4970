/*
 * Tests how threads enter and leave the scripting runtime: the limited slots for foreign threads,
 * nested attachments, objects kept alive by a worker's stack, allocation without an attachment,
 * and an attachment refused for lack of memory. Attachment belongs to a thread, so the checks run
 * on fresh threads that are joined before their results are read. Where several threads must
 * overlap, a mutex and a condition variable fix the order of steps instead of timing.
 */
#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Platform/Vorpex/Vorpex.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Threads that attach, then wait for the test to release them before they
// detach and end, so that several hold slots at the same time.
class HeldThreads
{
public:
    // Destroying a joinable std::thread ends the process, so the threads are released and joined
    // even when a test leaves early. After an explicit ReleaseAndJoin the list is empty and this
    // does nothing more.
    ~HeldThreads() { ReleaseAndJoin(); }

    // Returns only when every thread has tried to attach and has run whileHeld, so the caller can
    // rely on the slots being taken.
    void Start(int count, std::function<void()> whileHeld = {})
    {
        for (int i = 0; i < count; ++i)
        {
            m_Threads.emplace_back([this, whileHeld] {
                const bool attached = AttachCurrentThreadToScripting(ScriptingCurrentDomain()) != nullptr;
                if (attached && whileHeld)
                    whileHeld();
                std::unique_lock<std::mutex> lock(m_Mutex);
                // Counted even when the attachment was refused; otherwise Start would wait forever
                // for that thread.
                ++m_Ready;
                m_Changed.notify_all();
                // The predicate covers spurious wake-ups and a release that came before this
                // thread began to wait.
                m_Changed.wait(lock, [this] { return m_Released; });
                // Unlocked before detaching, so the other released threads can wake and detach
                // without waiting for this one.
                lock.unlock();
                if (attached)
                    DetachCurrentThreadFromScripting();
            });
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Ready == static_cast<int>(m_Threads.size()); });
    }

    void ReleaseAndJoin()
    {
        {
            // The flag changes under the mutex, so a thread cannot test it, miss the notification
            // and then sleep for good.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Released = true;
        }
        m_Changed.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
        m_Threads.clear();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    // Neither this count nor m_Released is reset, so one object serves a single round of Start and
    // ReleaseAndJoin.
    int m_Ready = 0;
    bool m_Released = false;
    std::vector<std::thread> m_Threads;
};

// Joins before returning, so a body may capture the caller's locals by reference and its results
// can be read right afterwards.
template <class Body>
void OnNewThread(Body body)
{
    std::thread thread(body);
    thread.join();
}

TEST(ForeignThreadAttach, FifthThreadIsRefusedWhileFourHoldSlots)
{
    Vorpex::InitializeCollector();
    HeldThreads holders;
    // The holders allocate while attached: their slots are real attachments.
    holders.Start(kForeignThreadSlotCount, [] { ScriptingStringNew("attached"); });

    OnNewThread([] {
        // A refused attachment leaves no trace: the thread has no current record, and a detach
        // finds nothing to undo.
        EXPECT_EQ(AttachCurrentThreadToScripting(ScriptingCurrentDomain()), nullptr);
        EXPECT_EQ(ScriptingThreadCurrent(), nullptr);
        EXPECT_FALSE(DetachCurrentThreadFromScripting());
    });

    // Once the holders have detached the slots are free again.
    holders.ReleaseAndJoin();
    OnNewThread([] {
        EXPECT_NE(AttachCurrentThreadToScripting(ScriptingCurrentDomain()), nullptr);
        EXPECT_TRUE(DetachCurrentThreadFromScripting());
    });
}

// Attachments are counted per thread: two attaches, then a detach leaves one, the next leaves
// none, and a third has nothing to release and returns false.
TEST(ForeignThreadAttach, AttachingTwiceNeedsTwoDetaches)
{
    OnNewThread([] {
        ScriptingThreadPtr first = AttachCurrentThreadToScripting(ScriptingCurrentDomain());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(AttachCurrentThreadToScripting(ScriptingCurrentDomain()), first);
        EXPECT_TRUE(DetachCurrentThreadFromScripting());
        EXPECT_EQ(ScriptingThreadCurrent(), first); // still attached
        EXPECT_TRUE(DetachCurrentThreadFromScripting());
        EXPECT_EQ(ScriptingThreadCurrent(), nullptr);
        EXPECT_FALSE(DetachCurrentThreadFromScripting());
    });
}

TEST(ThreadAttach, AttachedThreadsObjectsSurviveACollectionOnTheMainThread)
{
    Vorpex::InitializeCollector();
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    uint32_t weak = 0;
    std::thread worker([&] {
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingCurrentDomain());
        // Held only by this thread's stack while the main thread collects.
        System::String* local = Vorpex::NewString("kept by the worker's stack");
        // A weak handle does not keep its target alive, so it shows whether the collection took
        // the string. It is written before step 1 is set under the mutex, which makes it visible
        // to the main thread.
        weak = ScriptingGCHandleNewWeak(local);
        std::unique_lock<std::mutex> lock(mutex);
        step = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return step == 2; });
        // Reading the string after the collection also keeps the local in use across the wait, so
        // its reference has to stay with this thread.
        EXPECT_STREQ(ScriptingStringToUtf8(local).c_str(), "kept by the worker's stack");
        lock.unlock();
        ScriptingThreadDetach(thread);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return step == 1; });
    }
    // Runs with the mutex free and the worker blocked in its wait, still attached.
    ScriptingCollectGarbage();
    EXPECT_NE(ScriptingGCHandleTarget(weak), nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        step = 2;
    }
    changed.notify_all();
    worker.join();
    // Freed only after the join, when the worker has finished with the string.
    ScriptingGCHandleFree(weak);
}

#ifndef NDEBUG
TEST(ThreadAttach, AllocationFromAnUnattachedThreadAsserts)
{
    Vorpex::InitializeCollector();
    ConsoleCapture console;
    LogCapture log;
    OnNewThread([] { ScriptingStringNew("unattached"); });
    std::vector<LogCapture::Entry> entries;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_LogType == kLogTypeAssert)
            entries.push_back(entry);
    }
    // Must stop the test on failure, since entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_LogType, kLogTypeAssert);
    EXPECT_EQ(entries[0].m_Message, "Managed allocation from a thread that is not attached to the scripting runtime");
}

// A thunk's box comes inline from the thread's batch only while the thread
// is attached: one that took boxes, then left the runtime, asserts as any
// unattached thread does.
TEST(ThreadAttach, ABoxFromAThreadThatLeftTheRuntimeAsserts)
{
    Vorpex::InitializeCollector();
    // The interval is global to the runtime, so it is saved here and put back after the thread has
    // ended.
    const uint32_t interval = Vorpex::GetGCStressInterval();
    Vorpex::SetGCStressInterval(0); // the stress mode would send every box the full way
    ConsoleCapture console;
    LogCapture log;
    int32_t attachedValue = 0;
    int32_t detachedValue = 0;
    OnNewThread([&] {
        ScriptingThreadPtr thread = ScriptingThreadAttach(ScriptingCurrentDomain());
        for (int i = 0; i < 3; ++i)
            attachedValue = *static_cast<int32_t*>(Vorpex::UnboxValue(Vorpex::BoxPrimitive<int32_t>(41)));
        ScriptingThreadDetach(thread);
        // The assertion is logged but the box is still produced, so the value 42 is expected back.
        detachedValue = *static_cast<int32_t*>(Vorpex::UnboxValue(Vorpex::BoxPrimitive<int32_t>(42)));
    });
    Vorpex::SetGCStressInterval(interval);
    int asserts = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        asserts += entry.m_LogType == kLogTypeAssert &&
                   entry.m_Message == "Managed allocation from a thread that is not attached to the scripting runtime";
    // Exactly one: the three boxes made while attached must stay silent, and the one made after
    // detaching must not.
    EXPECT_EQ(asserts, 1);
    EXPECT_EQ(attachedValue, 41);
    EXPECT_EQ(detachedValue, 42);
}
#endif

// Regression: the thread's record was used without checking its allocation.
TEST(ThreadAttach, OutOfMemoryRefusesTheAttachment)
{
    LogCapture log;
    ConsoleCapture console;
    bool refused = false;
    bool attachedLater = false;
    std::thread([&] {
        // Once attached and detached, so that the runtime's own tables exist.
        if (AttachCurrentThreadToScripting(ScriptingCurrentDomain()) != nullptr)
            DetachCurrentThreadFromScripting();
        // Makes one allocation under this label fail, on this thread only. The earlier attach
        // keeps that failure from being spent on tables that are built once.
        FailNextAllocationsOnThisThread(kMemScriptRuntime, 1);
        refused = AttachCurrentThreadToScripting(ScriptingCurrentDomain()) == nullptr;
        // Clears a failure that was not used up, so that the next attach is tried under normal
        // conditions.
        FailNextAllocationsOnThisThread(kMemScriptRuntime, 0);
        attachedLater = AttachCurrentThreadToScripting(ScriptingCurrentDomain()) != nullptr;
        if (attachedLater)
            DetachCurrentThreadFromScripting();
    }).join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(attachedLater);
    EXPECT_FALSE(log.Entries().empty());
}
} // namespace
} // namespace Nuvra
