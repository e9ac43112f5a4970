#include "Runtime/Lighting/GI/HLRTThreadGroup.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

#include <pthread.h>

namespace Nuvra
{
namespace
{
const char* const kWorkerThreadName = "EnlightenWorker";
} // namespace

HLRTThreadGroup::HLRTThreadGroup(int32_t threadCount)
    : m_ThreadCount(threadCount), m_Threads(kMemDynamicArray), m_Slots(kMemDynamicArray)
{
}

HLRTThreadGroup::~HLRTThreadGroup()
{
    DestroyThreads();
}

void HLRTThreadGroup::CreateThreads()
{
    DestroyThreads();
    const int count = GetNumThreads() > 0 ? GetNumThreads() : 0;
    m_Threads.resize(count);
    m_Slots.resize(count);
    for (int i = 0; i < count; ++i)
    {
        m_Threads[i] = nullptr;
        m_Slots[i] = nullptr;
    }
    for (int i = 0; i < count; ++i)
    {
        m_Threads[i] = NUVRA_NEW(Thread, kMemGI)();
        WorkerSlot* slot = NUVRA_NEW(WorkerSlot, kMemGI)();
        if (slot != nullptr)
        {
            slot->m_Wake = NUVRA_NEW(Semaphore, kMemGI)();
            slot->m_Done = NUVRA_NEW(Semaphore, kMemGI)();
        }
        m_Slots[i] = slot;
    }
    PrintConsole("Setting up %d worker threads for Enlighten.\n", m_ThreadCount);
    for (int i = 0; i < count; ++i)
    {
        WorkerSlot* slot = m_Slots[i];
        Thread* thread = m_Threads[i];
        if (slot == nullptr || thread == nullptr || slot->m_Wake == nullptr || slot->m_Done == nullptr)
            continue;
        slot->m_Task = nullptr;
        slot->m_Thread = thread;
        slot->m_Wake->Reset();
        thread->SetName(kWorkerThreadName);
        // Halfway between the lowest and the default priority. Set here,
        // before the start, so that Run applies it as soon as the thread
        // exists: the worker changing its own Thread record would race the
        // owner's Run, which is still filling it in.
        thread->SetPriority(kBelowNormalPriority);
        thread->Run(&HLRTThreadGroup::WorkerLoop, slot, 0, -1);
    }
}

void* HLRTThreadGroup::WorkerLoop(void* userData)
{
    WorkerSlot* slot = static_cast<WorkerSlot*>(userData);
    Thread& thread = *slot->m_Thread;
    PrintConsole("  Thread -> id: %lx -> priority: %d \n", static_cast<unsigned long>(pthread_self()),
                 static_cast<int>(thread.GetPriority()));
    while (!thread.IsQuitRequested())
    {
        slot->m_Wake->WaitForSignal();
        // The quit flag is set with a full barrier before the wake signal,
        // so a worker woken to stop sees it here and runs nothing.
        if (thread.IsQuitRequested())
            break;
        if (slot->m_Task != nullptr)
            GIKit::RunThreadTask(*slot->m_Task);
        slot->m_Task = nullptr;
        slot->m_Wake->Reset(); // extra signals are discarded
        slot->m_Done->Signal();
    }
    return nullptr;
}

void HLRTThreadGroup::Execute(GIKit::ThreadTask* tasks, const char*)
{
    const size_t count = m_Slots.size();
    for (size_t i = 0; i < count; ++i)
    {
        WorkerSlot* slot = m_Slots[i];
        if (slot == nullptr || slot->m_Thread == nullptr || !slot->m_Thread->IsRunning())
        {
            // A worker that could not start: its share runs here, so no task is lost.
            GIKit::RunThreadTask(tasks[i]);
            continue;
        }
        slot->m_Task = &tasks[i];
        slot->m_Done->Reset();
        slot->m_Wake->Signal();
    }
    for (size_t i = 0; i < count; ++i)
    {
        WorkerSlot* slot = m_Slots[i];
        if (slot != nullptr && slot->m_Thread != nullptr && slot->m_Thread->IsRunning())
            slot->m_Done->WaitForSignal();
    }
}

void HLRTThreadGroup::DestroyThreads()
{
    for (size_t i = 0; i < m_Threads.size(); ++i)
    {
        Thread* thread = m_Threads[i];
        if (thread == nullptr)
            continue;
        thread->SignalQuit();
        if (WorkerSlot* slot = m_Slots[i]; slot != nullptr && slot->m_Wake != nullptr)
            slot->m_Wake->Signal();
        thread->WaitForExit(true);
    }
    for (Thread*& thread : m_Threads)
    {
        NUVRA_DELETE(thread, kMemGI);
        thread = nullptr;
    }
    for (WorkerSlot*& slot : m_Slots)
    {
        if (slot != nullptr)
        {
            NUVRA_DELETE(slot->m_Wake, kMemGI);
            NUVRA_DELETE(slot->m_Done, kMemGI);
        }
        NUVRA_DELETE(slot, kMemGI);
        slot = nullptr;
    }
}

HLRTThreadGroup* CreateHLRTThreadGroup(int32_t threadCount)
{
    return NUVRA_NEW(HLRTThreadGroup, kMemGI)(threadCount);
}

void DestroyHLRTThreadGroup(HLRTThreadGroup* group)
{
    NUVRA_DELETE(group, kMemGI);
}
} // namespace Nuvra
