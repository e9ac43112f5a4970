#pragma once
// Nodes of the lock-free stack and queue: any record whose first word is the
// link to the next node.
//
//   struct MyItem : AtomicNode { int m_Value; };   // stack nodes may be any size
//   AtomicQueueNode* node = ...;                     // queue nodes carry three words
//   node->m_Data[0] = payload;
//
// The link is always read and written atomically (relaxed): a thread that
// lost a race may still read the link of a node that another thread has
// already taken and is re-linking. That read is harmless because the
// 128-bit compare-and-swap that follows fails, but it must not be a data race.

namespace Nuvra
{
struct AtomicNode
{
    AtomicNode* m_Next;

    AtomicNode* Next() const { return __atomic_load_n(&m_Next, __ATOMIC_RELAXED); }
    void SetNext(AtomicNode* next) { __atomic_store_n(&m_Next, next, __ATOMIC_RELAXED); }
};

// A queue node: the link and three payload words (32 bytes).
struct AtomicQueueNode : AtomicNode
{
    static constexpr int kDataWords = 3;
    void* m_Data[kDataWords];

    // Payload words are copied between nodes by competing consumers; a losing
    // consumer's copy is discarded, but like the link it must be atomic.
    void* LoadData(int word) const { return __atomic_load_n(&m_Data[word], __ATOMIC_RELAXED); }
    void StoreData(int word, void* value) { __atomic_store_n(&m_Data[word], value, __ATOMIC_RELAXED); }
};
static_assert(sizeof(AtomicQueueNode) == 32, "queue nodes are 32 bytes");
} // namespace Nuvra
