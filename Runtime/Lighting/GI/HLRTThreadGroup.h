#pragma once
// HLRTThreadGroup: the fixed group of engine threads ("EnlightenWorker")
// onto which the GI kit's worker fans out a solve. Execute hands thread i
// task i and blocks until every thread has finished its task; between
// calls the threads sleep on their wake semaphores.
//
//   HLRTThreadGroup* group = CreateHLRTThreadGroup(2);   // nothing runs yet
//   group->CreateThreads();                              // the kit does this
//   group->Execute(tasks, "stage");                      // from the kit's worker
//   DestroyHLRTThreadGroup(group);                       // stops the threads
//
// Hand-off (per worker, two semaphores): the caller writes the task pointer,
// resets done and signals wake; the worker runs the task, clears the
// pointer, resets wake and signals done. The caller reads nothing of a slot
// before its done signal, and the semaphore calls order the writes on both
// sides. Execute is not re-entrant: one caller (the kit's worker) at a time.

#include "Platform/GIKit/KitThreadGroup.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Semaphore;
class Thread;

class HLRTThreadGroup final : public GIKit::ThreadGroup
{
public:
    // One worker's hand-off record.
    struct WorkerSlot
    {
        Thread* m_Thread = nullptr;
        const GIKit::ThreadTask* m_Task = nullptr; // null when idle
        Semaphore* m_Wake = nullptr;
        Semaphore* m_Done = nullptr;
    };

    explicit HLRTThreadGroup(int32_t threadCount);
    ~HLRTThreadGroup() override;

    void CreateThreads() override;
    void DestroyThreads() override;
    int GetNumThreads() const override { return m_ThreadCount; }
    void Execute(GIKit::ThreadTask* tasks, const char* stageName) override;

    // The threads while they exist (tests read their names).
    const dynamic_array<Thread*>& GetThreads() const { return m_Threads; }

private:
    static void* WorkerLoop(void* userData);

    int32_t m_ThreadCount;
    dynamic_array<Thread*> m_Threads;
    dynamic_array<WorkerSlot*> m_Slots;
};

// Allocated with the "GI" label; the threads start at CreateThreads.
HLRTThreadGroup* CreateHLRTThreadGroup(int32_t threadCount);
void DestroyHLRTThreadGroup(HLRTThreadGroup* group);
} // namespace Nuvra
