/*
 * Starts, prioritises and joins one POSIX thread per object. Run prepares the shared state and
 * creates the thread on ThreadEntry, which calls the caller's function between the memory
 * manager's setup and cleanup. Quitting is cooperative: SignalQuit only sets a flag that the body
 * has to poll. m_IsRunning follows the body, while m_HasThread follows the unjoined handle, so a
 * thread whose body has ended must still be joined before Run accepts another.
 */
#include "Runtime/Core/Threads/Thread.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace Nuvra
{
Thread::Thread() : m_Scheduling(&GetPlatformThreadScheduling()) {}

Thread::~Thread()
{
    // A body still running would write to this object after it is gone.
    if (m_HasThread && !IsCurrentThread())
        WaitForExit(true);
}

void Thread::SetScheduling(ThreadScheduling* scheduling)
{
    m_Scheduling = scheduling != nullptr ? scheduling : &GetPlatformThreadScheduling();
}

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processorMask)
{
    const char* const name = m_Name != nullptr ? m_Name : "";
    if (m_HasThread)
    {
        ErrorString(FormatString("Thread '%s' is already running", name).c_str());
        return false;
    }

    // The new thread may run before pthread_create returns, so everything it reads or writes is
    // set first. Raising m_IsRunning afterwards could overwrite the false stored by a body that
    // has already ended.
    m_IsQuitRequested.store(false, std::memory_order_seq_cst);
    m_EntryThreadId.store(pthread_t{}, std::memory_order_seq_cst);
    m_EntryFunction = entry;
    m_UserData = userData;
    m_ProcessorMask = processorMask;
    m_IsRunning.store(true, std::memory_order_seq_cst);

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    int result = 0;
    if (stackSize != 0)
    {
        result = pthread_attr_init(&attributes);
        if (result == 0)
        {
            // Set only once the attributes exist, so they are destroyed below even when the stack
            // size is refused and no thread is created.
            usedAttributes = &attributes;
            result = pthread_attr_setstacksize(&attributes, stackSize);
        }
    }
    if (result == 0)
        result = pthread_create(&m_Thread, usedAttributes, ThreadEntry, this);
    if (usedAttributes != nullptr)
        pthread_attr_destroy(usedAttributes);

    if (result != 0)
    {
        // Nothing was started: no handle to join, nothing running.
        m_IsRunning.store(false, std::memory_order_seq_cst);
        ErrorString(FormatString("Could not create thread '%s': %s", name, std::strerror(result)).c_str());
        return false;
    }
    m_HasThread = true;

    int policy = 0;
    int priority = 0;
    // Read before ApplyPriority changes anything: this is the level that kNormalPriority returns
    // to later.
    if (m_Scheduling->GetScheduling(m_Thread, policy, priority))
        m_DefaultPriority = priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
    return true;
}

void* Thread::ThreadEntry(void* argument)
{
    Thread* const thread = static_cast<Thread*>(argument);
    thread->m_EntryThreadId.store(pthread_self(), std::memory_order_seq_cst);
    GetMemoryManager().ThreadInitialize(0);
    if (thread->m_Name != nullptr)
        SetCurrentThreadName(thread->m_Name);

    void* const result = thread->m_EntryFunction(thread->m_UserData);

    // The last touch of the Thread object: the owner may join and destroy it
    // as soon as it sees the body has ended.
    thread->m_IsRunning.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();

    // Tested after the quit request, so a body that calls this on itself still has its quit flag
    // set, though nothing is joined.
    if (IsCurrentThread())
    {
        // Joining itself would fail; the handle stays so the owner can still join.
        ErrorString(
            FormatString("***Thread '%s' tried to join itself!***", m_Name != nullptr ? m_Name : "").c_str());
        return;
    }

    if (m_HasThread)
    {
        // Blocks until the thread ends; without a quit request that is however long the body
        // takes. The body's return value is dropped.
        const int result = pthread_join(m_Thread, nullptr);
        if (result != 0)
            ErrorString(FormatString("Error joining threads: %d", result).c_str());
        m_HasThread = false;
        // Identities are reused once a thread is joined.
        m_EntryThreadId.store(pthread_t{}, std::memory_order_seq_cst);
    }
    m_IsRunning.store(false, std::memory_order_seq_cst);
}

void Thread::SignalQuit()
{
    m_IsQuitRequested.store(true, std::memory_order_seq_cst);
}

bool Thread::IsCurrentThread() const
{
    const pthread_t started = m_EntryThreadId.load(std::memory_order_seq_cst);
    // A zero identity means that no started thread is recorded, so it must not be compared as a
    // real one.
    return started != pthread_t{} && pthread_equal(started, pthread_self()) != 0;
}

void Thread::SetPriority(ThreadPriority priority)
{
    if (priority == m_Priority)
        return;
    m_Priority = priority;
    // Otherwise the value is only stored, and the next Run applies it if it is not
    // kNormalPriority.
    if (m_HasThread && IsRunning())
        ApplyPriority();
}

void Thread::ApplyPriority()
{
    int policy = 0;
    int current = 0;
    if (!m_Scheduling->GetScheduling(m_Thread, policy, current))
        return;
    const int minimum = m_Scheduling->GetMinPriority(policy);
    const int maximum = m_Scheduling->GetMaxPriority(policy);
    int wanted = minimum;
    switch (m_Priority)
    {
    case kHighestPriority:
        wanted = maximum;
        break;
    case kNormalPriority:
        wanted = m_DefaultPriority;
        break;
    case kBelowNormalPriority:
        // Halfway between the minimum and the default, rounded down: with minimum 1 and default 50
        // this gives 1 + 49 / 2 = 25.
        wanted = minimum + (m_DefaultPriority - minimum) / 2;
        break;
    default:
        wanted = minimum;
        break;
    }
    if (wanted != current)
        m_Scheduling->SetPriority(m_Thread, policy, wanted);
}

timespec Thread::GetSleepDuration(double seconds)
{
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(seconds > 0.0))
        seconds = 0.0;
    // Whole seconds from the value as a 32-bit float, the rest in whole microseconds.
    const float wholeSeconds = std::floor(static_cast<float>(seconds));
    // The float may round up past the value (0.99999999 becomes 1.0f): no negative rest then.
    const double rest = seconds - static_cast<double>(wholeSeconds);
    // The cast drops any part of a microsecond: 2.5 seconds gives 2 whole seconds and 500000
    // microseconds, stored as 500000000 nanoseconds.
    const long microseconds = rest > 0.0 ? static_cast<long>(rest * 1000000.0) : 0;
    return timespec{static_cast<time_t>(wholeSeconds), microseconds * 1000L};
}

void Thread::Sleep(double seconds)
{
    timespec request = GetSleepDuration(seconds);
    timespec remaining{};
    // A signal handler can cut the sleep short; it then resumes with the time left, not the full
    // request.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}
} // namespace Nuvra
