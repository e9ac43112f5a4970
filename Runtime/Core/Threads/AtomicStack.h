#pragma once
// AtomicStack: a lock-free last-in, first-out list of nodes, safe for any
// number of pushing and popping threads. Nodes are records whose first word
// is the link (AtomicNode); the stack never allocates or frees them, so a
// node must stay valid memory for the life of the stack (the job system's
// pools recycle their nodes and free them only at shutdown).
//
//   AtomicStack* stack = CreateAtomicStack();
//   stack->Push(node);
//   if (AtomicNode* top = stack->Pop())
//       ...
//   DestroyAtomicStack(stack);

#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicTaggedPair.h"

namespace Nuvra
{
class AtomicStack
{
public:
    AtomicStack() = default;
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    void Push(AtomicNode* node) { PushAll(node, node); }
    // Pushes the chain first..last (linked through their links) in one step;
    // first becomes the top.
    void PushAll(AtomicNode* first, AtomicNode* last);
    // The top node, or null when the stack is empty.
    AtomicNode* Pop();
    // The whole chain from the top, or null; the stack is empty afterwards.
    AtomicNode* PopAll();
    bool IsEmpty() const { return m_Top.LoadPointer() == nullptr; }

private:
    // (top node, change counter): every change raises the counter.
    AtomicTaggedPair m_Top;
};

// Allocated with label "Thread", 16-byte aligned.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
} // namespace Nuvra
