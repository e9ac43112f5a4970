#pragma once
// AtomicQueue: a lock-free first-in, first-out queue of 32-byte nodes for any
// number of producers and consumers.
//
// The queue always holds one dummy node; the first item is the dummy's
// successor. Dequeue hands out the *former dummy* carrying the first item's
// three payload words, and the item's own node stays behind as the new
// dummy. A caller that keeps a pointer to its node must therefore take the
// returned node as its node from then on.
//
//   AtomicQueue* queue = CreateAtomicQueue();
//   node->m_Data[0] = item;
//   queue->Enqueue(node);
//   if (AtomicQueueNode* out = queue->Dequeue())
//       Use(out->m_Data[0]);           // `out` is usually not `node`
//   DestroyAtomicQueue(queue);

#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicTaggedPair.h"

namespace Nuvra
{
class AtomicQueue
{
public:
    // `dummy` becomes the queue's first dummy node.
    explicit AtomicQueue(AtomicQueueNode* dummy);
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(AtomicQueueNode* node) { EnqueueAll(node, node); }
    // Appends the chain first..last (linked through their links) in one step.
    void EnqueueAll(AtomicQueueNode* first, AtomicQueueNode* last);
    // A node carrying the first item's payload, or null when the queue is empty.
    AtomicQueueNode* Dequeue();
    bool IsEmpty() const;

    // The current dummy; DestroyAtomicQueue frees it.
    AtomicQueueNode* GetDummy() const { return static_cast<AtomicQueueNode*>(m_Head.LoadPointer()); }

private:
    // (head = the dummy, change counter).
    AtomicTaggedPair m_Head;
    // The last node; producers swap themselves in here.
    AtomicQueueNode* m_Tail;
};

// The queue and its dummy node are allocated with label "Thread".
AtomicQueue* CreateAtomicQueue();
void DestroyAtomicQueue(AtomicQueue* queue);
} // namespace Nuvra
