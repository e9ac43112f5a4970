#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include "Runtime/Core/Memory/MemoryManager.h"

namespace Nuvra
{
void ThreadSharedObject::Release(MemLabel label)
{
    // Release so that this holder's writes to the object happen before the
    // count drops; acquire so that the thread that sees zero also sees every
    // other holder's writes before it runs the destructor.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~ThreadSharedObject();
    LabelledFree(this, label);
}
} // namespace Nuvra
