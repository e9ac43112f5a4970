/*
 * Ties each record to a device buffer and to an engine-wide list. The constructor links the record
 * and then tries to get storage; buffer ID 0 marks a record without it, and the other methods test
 * for that before they call the device.
 */
#include "Runtime/GfxDevice/ComputeBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// The engine-wide list; main thread only, so no lock.
ComputeBuffer* s_First = nullptr;
size_t s_LiveCount = 0;
} // namespace

ComputeBuffer::ComputeBuffer(int32_t count, int32_t stride, uint32_t type) : m_Type(type)
{
    // Linked before any early return, so records without storage are counted too and the
    // destructor can unlink without asking.
    m_Next = s_First;
    if (s_First != nullptr)
        s_First->m_Previous = this;
    s_First = this;
    ++s_LiveCount;

    if (count <= 0 || stride <= 0)
        return;
    m_Count = static_cast<size_t>(count);
    m_Stride = static_cast<size_t>(stride);
    if (!HasGfxDevice() || !GetGraphicsCaps().hasComputeShaders)
        return;
    GfxDevice& device = GetGfxDevice();
    // Ids come from the real device, also when a device client is current.
    m_BufferID = GetRealGfxDevice().AllocComputeBufferId();
    device.CreateComputeBuffer(m_BufferID, m_Count, m_Stride, m_Type);
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_BufferID != 0 && HasGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        // The buffer goes before its ID is given back; otherwise the ID could be handed out again
        // while the old buffer still exists.
        device.DestroyComputeBuffer(m_BufferID);
        GetRealGfxDevice().FreeComputeBufferId(m_BufferID);
    }
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_First = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    --s_LiveCount;
}

void ComputeBuffer::SetData(const void* data, size_t size)
{
    if (data == nullptr || size == 0 || m_BufferID == 0 || !HasGfxDevice())
        return;
    size_t bytes = std::min(m_Count * m_Stride, size);
    // For 64 elements of 16 bytes and 100 bytes of data, 100 becomes 96, six whole elements. The
    // stride can't be 0 here, because a record with a buffer ID has a positive one.
    bytes -= bytes % m_Stride;
    if (bytes != 0)
        GetGfxDevice().SetComputeBufferData(m_BufferID, data, bytes);
}

void ComputeBuffer::CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t offset)
{
    if (source == nullptr || destination == nullptr || source->m_BufferID == 0 || destination->m_BufferID == 0 ||
        !HasGfxDevice())
        return;
    // Other kinds have no hidden counter to copy.
    if ((source->m_Type & (kComputeBufferAppend | kComputeBufferCounter)) == 0)
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_BufferID, destination->m_BufferID, offset);
}

size_t ComputeBuffer::GetLiveCount()
{
    return s_LiveCount;
}
} // namespace Nuvra
