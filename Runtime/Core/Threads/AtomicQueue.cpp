#include "Runtime/Core/Threads/AtomicQueue.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
AtomicQueue::AtomicQueue(AtomicQueueNode* dummy) : m_Tail(dummy)
{
    dummy->SetNext(nullptr);
    m_Head.Store(dummy, 0);
}

void AtomicQueue::EnqueueAll(AtomicQueueNode* first, AtomicQueueNode* last)
{
    last->SetNext(nullptr);
    // Claim the tail first; only this producer links to `previous`, so the
    // link can be a plain release store. Between the exchange and the store
    // the chain is briefly cut after `previous`: consumers then see the queue
    // end at `previous`, which is correct for items not yet published.
    AtomicQueueNode* const previous = __atomic_exchange_n(&m_Tail, last, __ATOMIC_ACQ_REL);
    __atomic_store_n(&previous->m_Next, static_cast<AtomicNode*>(first), __ATOMIC_RELEASE);
}

AtomicQueueNode* AtomicQueue::Dequeue()
{
    TaggedPair seen = m_Head.LoadForUpdate();
    for (;;)
    {
        AtomicQueueNode* const head = static_cast<AtomicQueueNode*>(seen.m_Pointer);
        // Acquire: pairs with the producer's release store of the link, so
        // the payload written before Enqueue is visible.
        AtomicQueueNode* const next =
            static_cast<AtomicQueueNode*>(__atomic_load_n(&head->m_Next, __ATOMIC_ACQUIRE));
        if (next == nullptr)
            return nullptr;
        // Copy the payload before the exchange: afterwards `next` is the
        // dummy and another consumer may already be overwriting it. If the
        // exchange fails these words are discarded.
        void* data[AtomicQueueNode::kDataWords];
        for (int word = 0; word < AtomicQueueNode::kDataWords; ++word)
            data[word] = next->LoadData(word);
        if (m_Head.CompareAndSwap(seen, TaggedPair{next, seen.m_Counter + 1}))
        {
            // `head` left the queue with the exchange; it is ours now.
            for (int word = 0; word < AtomicQueueNode::kDataWords; ++word)
                head->StoreData(word, data[word]);
            return head;
        }
    }
}

bool AtomicQueue::IsEmpty() const
{
    const AtomicQueueNode* const head = static_cast<const AtomicQueueNode*>(m_Head.LoadPointer());
    return __atomic_load_n(&head->m_Next, __ATOMIC_ACQUIRE) == nullptr;
}

AtomicQueue* CreateAtomicQueue()
{
    AtomicQueueNode* const dummy = NUVRA_NEW(AtomicQueueNode, kMemThread)();
    if (dummy == nullptr)
        return nullptr;
    AtomicQueue* const queue = NUVRA_NEW(AtomicQueue, kMemThread)(dummy);
    if (queue == nullptr)
        NUVRA_DELETE(dummy, kMemThread);
    return queue;
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    NUVRA_DELETE(queue->GetDummy(), kMemThread);
    NUVRA_DELETE(queue, kMemThread);
}
} // namespace Nuvra
