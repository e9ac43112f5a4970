#pragma once
// MainThreadCallbackQueue: work that background threads hand back to the
// main thread. Any thread posts an item; the player loop runs every posted
// item once per frame on the main thread (ProcessMainThreadCallbacks).
//
//   struct ReportDone : MainThreadCallback
//   {
//       void Run() override { ... }                  // on the main thread
//   };
//   PostMainThreadCallback(NUVRA_NEW(ReportDone, kMemMessageLoop)());
//   ...
//   ProcessMainThreadCallbacks();                    // player loop, main thread
//
// Lock-free: a queue of nodes and a stack of free nodes (8 made with the
// queue; more when they run out, recycled after use). Items and nodes use
// label "MessageLoop". The queue is made by the runtime's initialisation and
// destroyed at its clean-up.

#include <atomic>
#include <cstddef>

#include "Runtime/Core/Threads/AtomicStack.h"

namespace Nuvra
{
class AtomicQueue;
struct AtomicQueueNode;

// One work item: allocated with label "MessageLoop"; the queue runs it once
// and then destroys and frees it.
class MainThreadCallback
{
public:
    virtual ~MainThreadCallback() = default;
    virtual void Run() = 0;
};

class MainThreadCallbackQueue
{
public:
    static constexpr int kInitialFreeNodes = 8;

    MainThreadCallbackQueue();
    ~MainThreadCallbackQueue(); // items still queued are destroyed without running
    MainThreadCallbackQueue(const MainThreadCallbackQueue&) = delete;
    MainThreadCallbackQueue& operator=(const MainThreadCallbackQueue&) = delete;

    // Any thread. The queue owns the item from here on; false (the item
    // destroyed unrun) only when no node can be had.
    bool Post(MainThreadCallback* item);
    // Main thread: runs every queued item, oldest first, including items
    // posted while it runs.
    void Process();

    // Nodes made so far, the queue's dummy included (recycling keeps it flat).
    size_t GetNodeCount() const { return m_NodeCount.load(std::memory_order_relaxed); }

private:
    AtomicQueueNode* TakeNode();
    AtomicQueueNode* NewNode();
    static void DestroyItem(MainThreadCallback* item);

    AtomicStack m_FreeNodes;
    AtomicQueue* m_Queue = nullptr;
    std::atomic<size_t> m_NodeCount{0};
};

// The process's queue. Posting before the runtime is initialised or after
// its clean-up destroys the item unrun and answers false.
bool PostMainThreadCallback(MainThreadCallback* item);
void ProcessMainThreadCallbacks();
} // namespace Nuvra
