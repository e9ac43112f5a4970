/*
 * Recycles GL buffers by frame number instead of waiting for the GPU. Each use stamps a buffer
 * with the pool's current frame, and a released buffer stays pending until that frame is known to
 * be complete, then moves to a free list sorted by size. AdvanceFrame drives this: it polls
 * fences, raises the completed frame and trims buffers idle too long. The uniform sets sit on top,
 * collecting values in CPU memory and uploading a block when it has changed. For them the order is
 * SetData, Apply, draw, MarkUsed.
 */
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
GLInterfaceGLES& Api()
{
    // Dereferenced unchecked, so an API object must be current; teardown paths test for one before
    // coming here.
    return *GetCurrentGLInterfaceGLES();
}

DataBufferPoolGLES* gDataBufferPool = nullptr;

// An idle buffer lives this many frames, less one frame per 6000 bytes, at
// most 50 frames less.
constexpr uint32_t kTrimInterval = 10;
constexpr double kTrimFrames = 59.0;
constexpr double kTrimFramesPerByte = 0.00016666666;
constexpr double kTrimSizeCap = 50.0;
} // namespace

uint32_t UsageToTargetGLES(int32_t kind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t copyOr = caps.hasCopyBuffer ? uint32_t(kGLESCopyWriteBuffer) : uint32_t(kGLESArrayBuffer);
    // With copy buffers available, most kinds go through the copy-write target, which leaves the
    // array and element bindings alone. Mali keeps the native targets for kinds 0-2 and 4-6: kind
    // 5 gives the element target there and copy-write elsewhere.
    if (kind >= 0 && kind <= 2)
        return caps.isMaliGpu ? uint32_t(kGLESArrayBuffer) : copyOr;
    if (kind >= 4 && kind <= 6)
        return caps.isMaliGpu ? uint32_t(kGLESElementArrayBuffer)
                              : (caps.hasCopyBuffer ? uint32_t(kGLESCopyWriteBuffer)
                                                    : uint32_t(kGLESElementArrayBuffer));
    if (kind == 3 || (kind >= 7 && kind <= 10))
        return copyOr;
    return kInvalidBufferTargetGLES;
}

uint32_t UsageToGLUsageGLES(int32_t kind)
{
    switch (kind)
    {
    case 0:
    case 4:
    case 7:
        return GL_STATIC_DRAW;
    case 2:
    case 6:
        return GL_STREAM_DRAW;
    case 3:
        return GL_STATIC_COPY;
    default:
        return GL_DYNAMIC_DRAW;
    }
}

DataBufferGLES::DataBufferGLES(DataBufferPoolGLES& pool, int32_t size, int32_t kind, bool clear)
    : m_Pool(pool), m_Size(size), m_Kind(kind), m_GLUsage(UsageToGLUsageGLES(kind))
{
    // An invalid kind is only reported. The buffer still works through the default target, and is
    // deleted on release instead of being pooled.
    if (kind < 0 || kind >= kDataBufferUsageCount)
        PrintConsole("ERROR: Invalid DataBufferGLES usage: %d\n", kind);
    // Without clear no GL buffer is made yet; the first Upload, Map or CopyFrom creates it, so a
    // full upload can pass its data at creation.
    if (clear)
    {
        Allocate(size, nullptr);
        if (GetGraphicsCaps().hasClearBuffer)
            Api().ClearBufferData(m_Buffer, Target());
        else
            Api().ClearBufferSubData(m_Buffer, Target(), 0, m_Size);
    }
}

DataBufferGLES::~DataBufferGLES()
{
    // Without an API object the context and its buffers are gone already.
    if (m_Buffer != 0 && GetCurrentGLInterfaceGLES() != nullptr)
        Api().DeleteBuffer(m_Buffer);
}

int32_t DataBufferGLES::Target() const
{
    // An invalid kind has no target; its buffer still needs a binding point.
    const uint32_t target = UsageToTargetGLES(m_Kind);
    return target == kInvalidBufferTargetGLES ? static_cast<int32_t>(GetGraphicsCaps().defaultBufferTarget)
                                              : static_cast<int32_t>(target);
}

void DataBufferGLES::Allocate(int32_t size, const void* data)
{
    // An existing GL name is kept and only its storage is replaced, which discards the old
    // contents.
    if (m_Buffer != 0 && m_Buffer != kGLESStale)
        Api().BufferData(m_Buffer, Target(), size, data, m_GLUsage);
    else
        m_Buffer = Api().CreateBuffer(Target(), size, data, m_GLUsage);
    m_Size = size;
    m_AllocationFrame = m_Pool.GetCurrentFrame();
    m_Allocated = true;
}

void DataBufferGLES::EnsureSize(int32_t size)
{
    // Never shrinks an allocated buffer. Growing goes through Allocate, so contents are not
    // carried over.
    if (m_Allocated && m_Size >= size)
        return;
    Allocate(size, nullptr);
}

void DataBufferGLES::Upload(int32_t offset, int32_t size, const void* data)
{
    if (!m_Allocated)
    {
        // A first write covering the whole buffer creates it with the data in one call. A partial
        // one needs full-size storage first, because BufferSubData can only write into existing
        // storage.
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            m_LastWriteFrame = m_Pool.GetCurrentFrame();
            return;
        }
        Allocate(m_Size, nullptr);
    }
    if (data != nullptr)
        Api().BufferSubData(m_Buffer, Target(), offset, size, data);
    m_LastWriteFrame = m_Pool.GetCurrentFrame();
}

void DataBufferGLES::MarkWritten()
{
    m_LastWriteFrame = m_Pool.GetCurrentFrame();
}

void* DataBufferGLES::Map(int32_t offset, int32_t length, uint32_t access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    // Remembered for Unmap, which must not record a write when the mapping could only read.
    m_ReadOnlyMapping = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return Api().MapBufferRange(m_Buffer, Target(), offset, length, access);
}

void DataBufferGLES::FlushMapped(int32_t offset, int32_t length)
{
    if (GetGraphicsCaps().hasMapBufferRange)
        Api().FlushMappedBufferRange(m_Buffer, Target(), offset, length);
}

void DataBufferGLES::Unmap()
{
    Api().UnmapBuffer(m_Buffer, Target());
    if (!m_ReadOnlyMapping)
        m_LastWriteFrame = m_Pool.GetCurrentFrame();
}

void DataBufferGLES::CopyFrom(const DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset,
                              int32_t size)
{
    // Only the destination is allocated on demand; the source must already have its GL buffer.
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    Api().CopyBufferSubData(source.m_Buffer, m_Buffer, sourceOffset, destinationOffset, size);
    m_LastWriteFrame = m_Pool.GetCurrentFrame();
}

void DataBufferGLES::MarkUsed()
{
    // Call this in every frame whose commands touch the buffer. The stamp is what keeps
    // ReleaseBuffer from recycling it too early.
    m_LastUseFrame = m_Pool.GetCurrentFrame();
}

bool DataBufferGLES::IsInUse() const
{
    return m_Pool.IsInUse(m_LastUseFrame);
}

DataBufferPoolGLES::DataBufferPoolGLES() = default;

DataBufferPoolGLES::~DataBufferPoolGLES()
{
    DestroyAll(false);
}

DataBufferGLES* DataBufferPoolGLES::AcquireBuffer(int32_t size, int32_t kind, bool clear)
{
    if (kind >= 0 && kind < kDataBufferUsageCount)
    {
        auto& list = m_Free[kind];
        auto found = list.lower_bound(size);
        // lower_bound finds the smallest idle buffer that is large enough, and the limit keeps
        // small requests from taking big buffers. A request for 1000 bytes accepts sizes 1000 to
        // 1499. The result may therefore be larger than asked and, without clear, still holds old
        // contents.
        if (found != list.end() && found->first < size * 3 / 2)
        {
            DataBufferGLES* buffer = found->second;
            list.erase(found);
            if (clear)
                Api().ClearBufferSubData(buffer->GetBuffer(), static_cast<int32_t>(UsageToTargetGLES(kind)),
                                         0, buffer->GetSize());
            return buffer;
        }
    }
    return NUVRA_NEW(DataBufferGLES, kMemGfxDevice)(*this, size, kind, clear);
}

void DataBufferPoolGLES::AddToFreeList(DataBufferGLES* buffer)
{
    const int32_t kind = buffer->GetUsage();
    if (kind < 0 || kind >= kDataBufferUsageCount)
    {
        // A buffer of an invalid kind has no list to wait in.
        NUVRA_DELETE(buffer, kMemGfxDevice);
        return;
    }
    m_Free[kind].emplace(buffer->GetSize(), buffer);
}

// Takes the buffer back from the caller, who must not touch it afterwards: it may be handed out
// again or, for an invalid kind, deleted at once.
void DataBufferPoolGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInUse())
        m_Pending.push_back(buffer);
    else
        AddToFreeList(buffer);
}

void DataBufferPoolGLES::AdvanceFrame()
{
    GLInterfaceGLES& api = Api();
    if (GetGraphicsCaps().hasFenceSync)
    {
        size_t done = 0;
        for (; done < m_Fences.size(); ++done)
        {
            GLsync sync = static_cast<GLsync>(m_Fences[done].sync);
            // A zero timeout polls without blocking. Fences are queued oldest first, so the first
            // unsignalled one ends the search.
            if (GLES_CALL(api, glClientWaitSync)(sync, 0, 0) != GL_ALREADY_SIGNALED)
                break;
            m_LastCompletedFrame = m_Fences[done].frame;
            GLES_CALL(api, glDeleteSync)(sync);
        }
        m_Fences.erase(m_Fences.begin(), m_Fences.begin() + static_cast<std::ptrdiff_t>(done));
        // The fence must be queued before m_CurrentFrame goes up, so that it covers the commands
        // stamped with this frame. A buffer used in frame 4 stays in use until the fence for frame
        // 4 signals and m_LastCompletedFrame becomes 4.
        m_Fences.push_back({GLES_CALL(api, glFenceSync)(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame});
    }
    else
    {
        // Without fences a frame counts as complete after a fixed delay. The counters start at 4
        // and 0, so a buffer used in frame 4 is free after four advances.
        ++m_LastCompletedFrame;
    }
    ++m_CurrentFrame;

    for (size_t i = 0; i < m_Pending.size();)
    {
        if (m_Pending[i]->IsInUse())
        {
            ++i;
            continue;
        }
        DataBufferGLES* buffer = m_Pending[i];
        // The last element fills the gap, so i stays put and the moved buffer is checked next.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        AddToFreeList(buffer);
    }

    if (m_CurrentFrame % kTrimInterval == 0)
        Trim();
}

void DataBufferPoolGLES::Trim()
{
    for (auto& list : m_Free)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            const uint32_t idle = m_CurrentFrame - buffer->GetLastUseFrame();
            // Large buffers go sooner: 600000 bytes would give 100, capped to 50, so 9 idle frames
            // are enough to reach 59. A buffer never marked used has stamp 0 and counts as idle
            // since frame 0.
            const double sizeShare = std::min(buffer->GetSize() * kTrimFramesPerByte, kTrimSizeCap);
            if (static_cast<double>(idle) + sizeShare >= kTrimFrames && !buffer->IsInUse())
            {
                NUVRA_DELETE(buffer, kMemGfxDevice);
                it = list.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
}

// Covers pending and free buffers only; those still held by callers are not tracked here. With
// forgetGLObjects the names are zeroed first, so the destructors make no GL calls for objects that
// went with the context.
void DataBufferPoolGLES::DestroyAll(bool forgetGLObjects)
{
    auto destroy = [&](DataBufferGLES* buffer)
    {
        if (forgetGLObjects)
            buffer->ForgetBuffer();
        NUVRA_DELETE(buffer, kMemGfxDevice);
    };
    for (DataBufferGLES* buffer : m_Pending)
        destroy(buffer);
    m_Pending.clear();
    for (auto& list : m_Free)
    {
        for (auto& [size, buffer] : list)
            destroy(buffer);
        list.clear();
    }
    if (!forgetGLObjects && !m_Fences.empty() && GetCurrentGLInterfaceGLES() != nullptr)
    {
        for (const Fence& fence : m_Fences)
            GLES_CALL(Api(), glDeleteSync)(static_cast<GLsync>(fence.sync));
    }
    // The frame counters carry on. The next fence to signal has a later frame number and so also
    // completes the frames whose fences were dropped.
    m_Fences.clear();
}

void DataBufferPoolGLES::DiscardAllBuffers()
{
    DestroyAll(true);
}

DataBufferPoolGLES& GetDataBufferPool()
{
    if (gDataBufferPool == nullptr)
        gDataBufferPool = NUVRA_NEW(DataBufferPoolGLES, kMemGfxDevice)();
    return *gDataBufferPool;
}

void DestroyDataBufferPool()
{
    // Buffers still held elsewhere refer to this pool, so none may be stamped or queried for use
    // after this.
    if (gDataBufferPool != nullptr)
        NUVRA_DELETE(gDataBufferPool, kMemGfxDevice);
    gDataBufferPool = nullptr;
}

void UniformBufferSetGLES::AddBuffer(int32_t identifier, int32_t size)
{
    if (size <= 0)
        return;
    const uint64_t key = MakeKey(identifier, size);
    // Adding the same identifier and size again is a no-op, which keeps the existing values.
    if (std::find(m_Keys.begin(), m_Keys.end(), key) != m_Keys.end())
        return;
    // Out of memory is reported by the memory manager; the buffer is then
    // not found and its values are not set.
    auto* shadow = static_cast<uint8_t*>(NUVRA_MALLOC(kMemGfxDevice, static_cast<size_t>(size)));
    if (shadow == nullptr)
        return;
    std::memset(shadow, 0, static_cast<size_t>(size));
    m_Keys.push_back(key);
    // Starting dirty makes the first Apply upload the zeroed shadow over whatever a recycled
    // buffer holds. Binding -1 leaves the entry unbound until FindBuffer sets one.
    m_Entries.push_back({shadow, size, GetDataBufferPool().AcquireBuffer(size, 8, false), -1, true});
}

int32_t UniformBufferSetGLES::FindBuffer(int32_t identifier, int32_t binding, int32_t size)
{
    const auto found = std::find(m_Keys.begin(), m_Keys.end(), MakeKey(identifier, size));
    if (found == m_Keys.end())
        return -1;
    // Keys and entries are appended together, so one index serves both and stays valid until
    // Clear. A negative binding leaves the earlier one in place.
    const auto index = static_cast<int32_t>(found - m_Keys.begin());
    if (binding >= 0)
        m_Entries[index].binding = static_cast<int16_t>(binding);
    return index;
}

void UniformBufferSetGLES::SetData(int32_t entry, int32_t offset, const void* source, int32_t length)
{
    // Offsets come from shader data: a write outside the buffer is dropped.
    if (entry < 0 || static_cast<size_t>(entry) >= m_Entries.size() || source == nullptr || offset < 0 ||
        length <= 0)
        return;
    Entry& target = m_Entries[static_cast<size_t>(entry)];
    // Subtracting avoids the overflow that offset + length could cause. With size 64 and offset
    // 60, a length of 8 exceeds the remaining 4 and is dropped.
    if (length > target.size - offset)
        return;
    uint8_t* destination = target.shadow + offset;
    if (length == 4)
    {
        uint32_t a, b;
        std::memcpy(&a, destination, 4);
        std::memcpy(&b, source, 4);
        // Equal bits leave the entry as it was, which spares an upload. memcpy is used because
        // neither pointer need be aligned.
        if (a == b)
            return;
    }
    else if (std::memcmp(destination, source, static_cast<size_t>(length)) == 0)
    {
        return;
    }
    std::memcpy(destination, source, static_cast<size_t>(length));
    target.dirty = true;
}

void UniformBufferSetGLES::Apply()
{
    DataBufferPoolGLES& pool = GetDataBufferPool();
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        Entry& entry = m_Entries[i];
        const int32_t size = entry.size;
        if (entry.dirty)
        {
            // Overwriting a buffer the GPU may still read would disturb earlier draws, so it is
            // exchanged for another. The whole shadow is uploaded, so nothing has to be copied
            // from the old one.
            if (entry.buffer->IsInUse())
            {
                pool.ReleaseBuffer(entry.buffer);
                entry.buffer = pool.AcquireBuffer(size, 8, false);
            }
            entry.buffer->Upload(0, size, entry.shadow);
        }
        // Bound even when unchanged, since binding points are context state that another set may
        // have taken over.
        if (entry.binding >= 0)
            Api().BindUniformBufferBase(entry.binding, entry.buffer->GetBuffer());
        entry.dirty = false;
    }
}

void UniformBufferSetGLES::MarkUsed()
{
    for (Entry& entry : m_Entries)
        if (entry.buffer != nullptr && entry.binding >= 0)
            entry.buffer->MarkUsed();
}

void UniformBufferSetGLES::Clear()
{
    for (Entry& entry : m_Entries)
    {
        NUVRA_FREE(kMemGfxDevice, entry.shadow);
        if (entry.buffer != nullptr)
            GetDataBufferPool().ReleaseBuffer(entry.buffer);
    }
    m_Entries.clear();
    m_Keys.clear();
}
} // namespace Nuvra
