#include "Runtime/Core/Callbacks/MainThreadCallbackQueue.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

namespace Nuvra
{
MainThreadCallbackQueue::MainThreadCallbackQueue()
{
    AtomicQueueNode* dummy = NewNode();
    if (dummy == nullptr)
        return;
    m_Queue = NUVRA_NEW(AtomicQueue, kMemMessageLoop)(dummy);
    for (int i = 0; i < kInitialFreeNodes; ++i)
    {
        if (AtomicQueueNode* node = NewNode())
            m_FreeNodes.Push(node);
    }
}

MainThreadCallbackQueue::~MainThreadCallbackQueue()
{
    if (m_Queue != nullptr)
    {
        while (AtomicQueueNode* node = m_Queue->Dequeue())
        {
            DestroyItem(static_cast<MainThreadCallback*>(node->LoadData(0)));
            NUVRA_DELETE(node, kMemMessageLoop);
        }
        NUVRA_DELETE(m_Queue->GetDummy(), kMemMessageLoop);
        NUVRA_DELETE(m_Queue, kMemMessageLoop);
    }
    while (AtomicNode* node = m_FreeNodes.Pop())
        NUVRA_DELETE(static_cast<AtomicQueueNode*>(node), kMemMessageLoop);
}

AtomicQueueNode* MainThreadCallbackQueue::NewNode()
{
    AtomicQueueNode* node = NUVRA_NEW(AtomicQueueNode, kMemMessageLoop)();
    if (node != nullptr)
        m_NodeCount.fetch_add(1, std::memory_order_relaxed);
    return node;
}

AtomicQueueNode* MainThreadCallbackQueue::TakeNode()
{
    // Free nodes stay valid memory for the life of the queue (freed only by
    // the destructor), as the lock-free stack requires.
    if (AtomicNode* node = m_FreeNodes.Pop())
        return static_cast<AtomicQueueNode*>(node);
    return NewNode();
}

void MainThreadCallbackQueue::DestroyItem(MainThreadCallback* item)
{
    if (item == nullptr)
        return;
    // Freed at the start of the most derived object, where it was allocated.
    void* memory = dynamic_cast<void*>(item);
    item->~MainThreadCallback();
    LabelledFree(memory, kMemMessageLoop);
}

bool MainThreadCallbackQueue::Post(MainThreadCallback* item)
{
    if (item == nullptr)
        return false;
    AtomicQueueNode* node = m_Queue != nullptr ? TakeNode() : nullptr;
    if (node == nullptr)
    {
        DestroyItem(item);
        return false;
    }
    node->StoreData(0, item);
    // The queue's release store of the link publishes the item to the main
    // thread, whose dequeue acquires it.
    m_Queue->Enqueue(node);
    return true;
}

void MainThreadCallbackQueue::Process()
{
    if (m_Queue == nullptr)
        return;
    while (AtomicQueueNode* node = m_Queue->Dequeue())
    {
        MainThreadCallback* item = static_cast<MainThreadCallback*>(node->LoadData(0));
        // The node that came out is ours alone (the queue kept the item's own
        // node as its new dummy); recycle it before running the item, which
        // may post again.
        m_FreeNodes.Push(node);
        if (item == nullptr)
            continue;
        item->Run();
        DestroyItem(item);
    }
}

namespace
{
DeferredStatic<MainThreadCallbackQueue> s_MainThreadCallbackQueue("MessageLoop", "MainThreadCallbackQueue",
                                                                  kMemMessageLoop,
                                                                  kDeferredStaticCreateAtRuntimeInit, 0);
} // namespace

bool PostMainThreadCallback(MainThreadCallback* item)
{
    if (MainThreadCallbackQueue* queue = s_MainThreadCallbackQueue.GetIfExists())
        return queue->Post(item);
    if (item != nullptr)
    {
        // Nothing will ever run it: say so rather than lose work silently.
        ErrorString("A main-thread callback was posted while the runtime is not running; it is dropped.");
        void* memory = dynamic_cast<void*>(item);
        item->~MainThreadCallback();
        LabelledFree(memory, kMemMessageLoop);
    }
    return false;
}

void ProcessMainThreadCallbacks()
{
    if (!IsMainThread())
    {
        ErrorString("ProcessMainThreadCallbacks must be called on the main thread.");
        return;
    }
    if (MainThreadCallbackQueue* queue = s_MainThreadCallbackQueue.GetIfExists())
        queue->Process();
}
} // namespace Nuvra
