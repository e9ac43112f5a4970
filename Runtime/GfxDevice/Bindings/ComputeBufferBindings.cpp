// Native bodies of NuvraEngine.ComputeBuffer, a pointer wrapper: the
// handle field holds the engine's compute-buffer record. Uploads and the
// counter copy go through the record, which clamps them to the buffer.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"

namespace Nuvra
{
namespace
{
using ManagedComputeBuffer = NuvraEngine::ComputeBuffer;

// Null stands for a missing managed object as well as for an empty handle, so callers cannot tell
// the two apart.
ComputeBuffer* RecordOf(ManagedComputeBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ComputeBuffer*>(buffer->m_NativeHandle) : nullptr;
}

void ComputeBuffer_InitBuffer(ManagedComputeBuffer* buffer, int32_t count, int32_t stride, int32_t type)
{
    // The record is made before the managed object is tested. From here the handle owns it until
    // DestroyBuffer; with no object to hold it, it is deleted at once.
    ComputeBuffer* record = NUVRA_NEW(ComputeBuffer, kMemNewDelete)(count, stride, static_cast<uint32_t>(type));
    if (buffer != nullptr)
        buffer->m_NativeHandle = record;
    else
        NUVRA_DELETE(record, kMemNewDelete);
}

void ComputeBuffer_DestroyBuffer(ManagedComputeBuffer* buffer)
{
    // The handle is left as it is; the managed release clears it.
    if (ComputeBuffer* record = RecordOf(buffer))
        NUVRA_DELETE(record, kMemNewDelete);
}

void ComputeBuffer_InternalSetData(ManagedComputeBuffer* self, System::Array* data, int32_t elementSize)
{
    ComputeBuffer* record = RecordOf(self);
    // This comes before the data checks, so a buffer without a record raises even when there is
    // nothing to upload. The code below relies on the raise not returning.
    if (record == nullptr)
        RaiseNullReferenceException("GetRef");
    if (data == nullptr || data->GetLength() <= 0 || elementSize <= 0)
        return;
    // Both factors are widened before the product: 200,000,000 elements of 16 bytes make
    // 3,200,000,000, which a 32-bit signed product could not hold.
    const size_t size = static_cast<size_t>(elementSize) * static_cast<size_t>(data->GetLength());
    record->SetData(data->GetElementAddress(0, elementSize), size);
}

void ComputeBuffer_CopyCount(ManagedComputeBuffer* source, ManagedComputeBuffer* destination,
                             int32_t destinationOffset)
{
    // Either record may be null when it is passed on. A negative offset becomes a large unsigned
    // one, -4 turning into 4294967292, so it reads as far beyond the buffer.
    ComputeBuffer::CopyCount(RecordOf(source), RecordOf(destination), static_cast<uint32_t>(destinationOffset));
}
} // namespace

ComputeBufferID ComputeBufferIDOf(NuvraEngine::ComputeBuffer* buffer)
{
    // The ID is asked of the record on every call and not kept here.
    const ComputeBuffer* record = RecordOf(buffer);
    return record != nullptr ? record->GetBufferID() : 0;
}

void RegisterComputeBufferBindings()
{
    // Each string pairs a managed method with its body above, so renaming the managed method means
    // changing its string too.
    RegisterInternalCall("NuvraEngine.ComputeBuffer::InitBuffer", &ComputeBuffer_InitBuffer);
    RegisterInternalCall("NuvraEngine.ComputeBuffer::DestroyBuffer", &ComputeBuffer_DestroyBuffer);
    RegisterInternalCall("NuvraEngine.ComputeBuffer::InternalSetData", &ComputeBuffer_InternalSetData);
    RegisterInternalCall("NuvraEngine.ComputeBuffer::CopyCount", &ComputeBuffer_CopyCount);
}
} // namespace Nuvra
