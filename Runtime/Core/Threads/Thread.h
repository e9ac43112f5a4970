#pragma once
// Thread: an engine thread over POSIX threads. Every engine thread starts
// and ends through it, so each one gets its temporary allocator
// (MemoryManager::ThreadInitialize) before its body runs and gives it back
// (MemoryManager::ThreadCleanup) after.
//
//   static void* Body(void* userData)
//   {
//       Thread* self = static_cast<Thread*>(userData);
//       while (!self->IsQuitRequested())
//           DoSomeWork();
//       return nullptr;
//   }
//
//   Thread thread;
//   thread.SetName("AsyncReadManager");   // kept in full; Linux sees "AsyncReadManage"
//   if (thread.Run(Body, &thread))
//       ...
//   thread.WaitForExit(true);             // asks the body to quit, then joins
//
// A Thread must be joined (WaitForExit) before it is destroyed; the
// destructor joins one that was not, so the body never outlives its object.

#include "Runtime/Core/Threads/ThreadScheduling.h"

#include <atomic>
#include <cstddef>
#include <ctime>
#include <pthread.h>

namespace Nuvra
{
enum ThreadPriority
{
    kLowestPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighestPriority = 4,
};

class Thread
{
public:
    using EntryFunction = void* (*)(void* userData);

    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. stackSize 0 takes the platform default. The
    // processor mask is stored only (this platform does not pin threads).
    // False, with an error in the log, when the platform cannot create the
    // thread or this Thread is already started; nothing is running then.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processorMask = -1);
    // Joins the thread, first asking its body to quit when signalQuit is set.
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();

    bool IsRunning() const { return m_IsRunning.load(std::memory_order_seq_cst); }
    bool IsQuitRequested() const { return m_IsQuitRequested.load(std::memory_order_seq_cst); }
    // True on the thread this object started.
    bool IsCurrentThread() const;

    // Stored; applied at once when the thread is running.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    // The name is not copied: pass text that outlives the thread. The
    // platform gets it cut to its limit; GetName always answers in full.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    // The scheduler priorities go through; the platform's unless set (before Run).
    void SetScheduling(ThreadScheduling* scheduling);
    int GetProcessorMask() const { return m_ProcessorMask; }

    // Sleeps whole seconds and then the rest in whole microseconds.
    // Negative values sleep 0.
    static void Sleep(double seconds);
    // The platform sleep request for Sleep(seconds).
    static timespec GetSleepDuration(double seconds);

private:
    static void* ThreadEntry(void* argument);
    void ApplyPriority();

    pthread_t m_Thread{};
    bool m_HasThread = false; // false before Run and after the join; owner's side only
    // The started thread's identity as it records it itself, so that the
    // body can recognise its own Thread before Run has even returned.
    std::atomic<pthread_t> m_EntryThreadId{};
    int m_DefaultPriority = 0; // the scheduler's priority right after creation
    int m_ProcessorMask = -1;

    void* m_UserData = nullptr;
    EntryFunction m_EntryFunction = nullptr;

    // Written with a full barrier; other threads read them without locks.
    std::atomic<bool> m_IsRunning{false};
    std::atomic<bool> m_IsQuitRequested{false};

    ThreadPriority m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
    ThreadScheduling* m_Scheduling;
};
} // namespace Nuvra
