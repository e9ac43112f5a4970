/*
 * Routes copy-buffer reads and writes through one slot holding the current store, with an
 * in-process string as its fallback.
 */
#include "Runtime/Core/Utilities/SystemCopyBuffer.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class EngineCopyBuffer final : public SystemCopyBufferStore
{
public:
    EngineString Get() override { return m_Text; }
    void Set(const char* text) override { m_Text = text; }

private:
    EngineString m_Text;
};

EngineCopyBuffer& OwnBuffer()
{
    static EngineCopyBuffer buffer;
    return buffer;
}

ServiceSlot<SystemCopyBufferStore>& Slot()
{
    // OwnBuffer() finishes constructing its static first, so the fallback outlives the slot:
    // function statics are destroyed in reverse order of construction.
    static ServiceSlot<SystemCopyBufferStore> slot(OwnBuffer());
    return slot;
}
} // namespace

EngineString GetSystemCopyBuffer()
{
    return Slot().Get().Get();
}

void SetSystemCopyBuffer(const char* text)
{
    Slot().Get().Set(text != nullptr ? text : "");
}

SystemCopyBufferStore* SetSystemCopyBufferStore(SystemCopyBufferStore* store)
{
    return Slot().Install(store);
}
} // namespace Nuvra
