#pragma once
// Memory file data: the bytes behind an in-memory file, shared by reference
// count between the open files over it. Two kinds live here:
// MultiBlocksMemoryFileData keeps the content in fixed-size blocks that are
// allocated on first write (unwritten blocks read as zeros), and
// RingBufferMemoryFileData streams from one writer thread to one reader
// thread, recycling the blocks the reader no longer needs. The third kind,
// SingleBlockMemoryFileData (its own header), serves one contiguous array.
//
//   MemoryFileData* data = NUVRA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
//   data->Write(20000, 1, &byte);          // size 20,001; bytes before read as zeros
//   data->Read(0, sizeof(buffer), buffer);
//   data->Release(kMemFile);               // destroyed with the last reference

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
// Block size of every multi-block memory file in the engine.
constexpr uint64_t kMemoryFileBlockSize = 8192;

class MemoryFileData
{
public:
    MemoryFileData() = default;
    virtual ~MemoryFileData() = default;
    MemoryFileData(const MemoryFileData&) = delete;
    MemoryFileData& operator=(const MemoryFileData&) = delete;

    // The reference count starts at 1 (the creator's reference).
    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys and frees the data with label.
    void Release(MemLabel label);
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    // One contiguous pointer to the whole content; the data stays locked
    // until UnlockData. False when the kind has no contiguous view.
    virtual bool LockData(void*& pointer) = 0;
    virtual void UnlockData(void* pointer) = 0;
    virtual uint64_t Read(uint64_t offset, uint64_t length, void* buffer) = 0;
    virtual uint64_t Write(uint64_t offset, uint64_t length, const void* data) = 0;
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;

private:
    // acq_rel on release: every write to the data happens before the last
    // holder destroys it.
    std::atomic<int32_t> m_ReferenceCount{1};
};

class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    MultiBlocksMemoryFileData(MemLabel label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    bool LockData(void*& pointer) override;
    void UnlockData(void* pointer) override;
    uint64_t Read(uint64_t offset, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t offset, uint64_t length, const void* data) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

private:
    MemLabel m_Label;
    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks; // a null slot is a block never written
    uint64_t m_Size = 0;
    Mutex m_Mutex;
};

class RingBufferMemoryFileData : public MemoryFileData
{
public:
    RingBufferMemoryFileData(MemLabel label, uint64_t blockSize);
    ~RingBufferMemoryFileData() override;

    // Flow control: while on, a writer waits once more than
    // kRingBufferMaxHeldBlocks blocks of unread data are held.
    void SetBlocking(bool blocking);
    // Recycles the leading blocks that lie wholly before position.
    void DiscardBefore(uint64_t position);

    bool LockData(void*& pointer) override;
    void UnlockData(void* pointer) override;
    uint64_t Read(uint64_t offset, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t offset, uint64_t length, const void* data) override;
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    static constexpr uint64_t kRingBufferMaxHeldBlocks = 7;

private:
    // Pointer and room in the block that holds position; null below the
    // held range.
    uint8_t* GetWritePointer(uint64_t position, uint64_t& room);

    MemLabel m_Label;
    uint64_t m_Discarded = 0;
    dynamic_array<uint8_t*> m_Blocks;
    dynamic_array<uint8_t*> m_FreeBlocks;
    uint64_t m_Available = 0;
    uint64_t m_BlockSize;
    Mutex m_Mutex;
    bool m_Closing = false;
    bool m_NonBlocking = true;
    Semaphore m_Space;
};
} // namespace Nuvra
