#include "Runtime/Core/Threads/AtomicStack.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    TaggedPair seen = m_Top.LoadForUpdate();
    for (;;)
    {
        last->SetNext(static_cast<AtomicNode*>(seen.m_Pointer));
        // The full barrier of the exchange publishes the nodes' contents
        // (release) before they become reachable from the top.
        if (m_Top.CompareAndSwap(seen, TaggedPair{first, seen.m_Counter + 1}))
            return;
    }
}

AtomicNode* AtomicStack::Pop()
{
    TaggedPair seen = m_Top.LoadForUpdate();
    for (;;)
    {
        AtomicNode* const top = static_cast<AtomicNode*>(seen.m_Pointer);
        if (top == nullptr)
            return nullptr;
        // Another thread may have popped `top` and pushed it elsewhere since
        // we read it; the link read here is then stale, but the counter has
        // moved too, so the exchange below fails and we retry.
        AtomicNode* const next = top->Next();
        if (m_Top.CompareAndSwap(seen, TaggedPair{next, seen.m_Counter + 1}))
            return top;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    TaggedPair seen = m_Top.LoadForUpdate();
    for (;;)
    {
        if (seen.m_Pointer == nullptr)
            return nullptr;
        if (m_Top.CompareAndSwap(seen, TaggedPair{nullptr, seen.m_Counter + 1}))
            return static_cast<AtomicNode*>(seen.m_Pointer);
    }
}

AtomicStack* CreateAtomicStack()
{
    return NUVRA_NEW(AtomicStack, kMemThread)();
}

void DestroyAtomicStack(AtomicStack* stack)
{
    NUVRA_DELETE(stack, kMemThread);
}
} // namespace Nuvra
