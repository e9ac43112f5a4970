#pragma once
// GPU buffers of the OpenGL ES device: one GL buffer with its frame stamps
// (DataBufferGLES), the process-wide pool that recycles released buffers
// once the GPU is done with them (DataBufferPoolGLES), and the constant
// buffer sets with CPU shadow copies of the GLSL programs
// (UniformBufferSetGLES).
//
//   DataBufferGLES* buffer = GetDataBufferPool().AcquireBuffer(65536, 1, false);
//   buffer->Upload(0, size, vertices);
//   buffer->MarkUsed();                        // drawn from this frame
//   GetDataBufferPool().ReleaseBuffer(buffer); // reused once the GPU is past it
//   GetDataBufferPool().AdvanceFrame();        // once per frame
//
// Everything runs on the thread that owns the GL context, through the
// current API object.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Nuvra
{
class DataBufferPoolGLES;

constexpr int32_t kDataBufferUsageCount = 11;
constexpr uint32_t kInvalidBufferTargetGLES = 0xDEADDEADu;

// The buffer-target index of a usage kind (0xDEADDEAD above 10).
uint32_t UsageToTargetGLES(int32_t kind);
// The GL usage of a usage kind (GL_DYNAMIC_DRAW above 10, without a message).
uint32_t UsageToGLUsageGLES(int32_t kind);

class DataBufferGLES
{
public:
    DataBufferGLES(DataBufferPoolGLES& pool, int32_t size, int32_t kind, bool clear);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void Allocate(int32_t size, const void* data);
    void EnsureSize(int32_t size);
    void Upload(int32_t offset, int32_t size, const void* data);
    void MarkWritten();
    void* Map(int32_t offset, int32_t length, uint32_t access);
    void FlushMapped(int32_t offset, int32_t length);
    void Unmap();
    void CopyFrom(const DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset,
                  int32_t size);
    void MarkUsed();
    bool IsInUse() const;

    uint32_t GetBuffer() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetUsage() const { return m_Kind; }
    uint32_t GetGLUsage() const { return m_GLUsage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetAllocationFrame() const { return m_AllocationFrame; }
    uint32_t GetLastWriteFrame() const { return m_LastWriteFrame; }
    uint32_t GetLastUseFrame() const { return m_LastUseFrame; }
    // For context loss: the GL object is gone with the context.
    void ForgetBuffer() { m_Buffer = 0; }

private:
    int32_t Target() const;

    DataBufferPoolGLES& m_Pool;
    uint32_t m_Buffer = 0;
    int32_t m_Size;
    int32_t m_Kind;
    uint32_t m_GLUsage;
    bool m_Allocated = false;
    bool m_ReadOnlyMapping = false;
    uint32_t m_AllocationFrame = 0;
    uint32_t m_LastWriteFrame = 0;
    uint32_t m_LastUseFrame = 0;
};

class DataBufferPoolGLES
{
public:
    DataBufferPoolGLES();
    ~DataBufferPoolGLES();
    DataBufferPoolGLES(const DataBufferPoolGLES&) = delete;
    DataBufferPoolGLES& operator=(const DataBufferPoolGLES&) = delete;

    DataBufferGLES* AcquireBuffer(int32_t size, int32_t kind, bool clear);
    void ReleaseBuffer(DataBufferGLES* buffer);
    void AdvanceFrame();
    void DiscardAllBuffers();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    uint32_t GetLastCompletedFrame() const { return m_LastCompletedFrame; }
    bool IsInUse(uint32_t lastUseFrame) const
    {
        return lastUseFrame <= m_CurrentFrame && m_LastCompletedFrame < lastUseFrame;
    }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int32_t kind) const { return m_Free[kind].size(); }

private:
    struct Fence
    {
        void* sync;
        uint32_t frame;
    };
    void AddToFreeList(DataBufferGLES* buffer);
    void Trim();
    void DestroyAll(bool forgetGLObjects);

    uint32_t m_CurrentFrame = 4;
    uint32_t m_LastCompletedFrame = 0;
    std::vector<DataBufferGLES*> m_Pending;
    std::multimap<int32_t, DataBufferGLES*> m_Free[kDataBufferUsageCount];
    std::vector<Fence> m_Fences;
};

// The pool, made on first call.
DataBufferPoolGLES& GetDataBufferPool();
// Deletes every pooled buffer with its GL buffer and frees the pool.
void DestroyDataBufferPool();

class UniformBufferSetGLES
{
public:
    struct Entry
    {
        uint8_t* shadow;
        int32_t size;
        DataBufferGLES* buffer;
        int16_t binding;
        bool dirty;
    };

    UniformBufferSetGLES() = default;
    ~UniformBufferSetGLES() { Clear(); }
    UniformBufferSetGLES(const UniformBufferSetGLES&) = delete;
    UniformBufferSetGLES& operator=(const UniformBufferSetGLES&) = delete;

    void AddBuffer(int32_t identifier, int32_t size);
    int32_t FindBuffer(int32_t identifier, int32_t binding, int32_t size);
    void SetData(int32_t entry, int32_t offset, const void* source, int32_t length);
    void Apply();
    void MarkUsed();
    void Clear();

    size_t GetCount() const { return m_Entries.size(); }
    const Entry& GetEntry(int32_t index) const { return m_Entries[index]; }

private:
    // The whole identifier and size: buffers that differ in either never
    // share an entry.
    static uint64_t MakeKey(int32_t identifier, int32_t size)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(identifier)) |
               (static_cast<uint64_t>(static_cast<uint32_t>(size)) << 32);
    }
    std::vector<uint64_t> m_Keys;
    std::vector<Entry> m_Entries;
};
} // namespace Nuvra
