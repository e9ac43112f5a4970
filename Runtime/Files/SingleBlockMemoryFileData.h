#pragma once
// SingleBlockMemoryFileData: memory file data held in one contiguous byte
// array. It can serve caller memory in place: borrowed bytes are read and
// written where they are and never grow (a write is cut at their end), while
// bytes handed over with ownership are freed with the data's label.
//
//   uint8_t header[64] = ...;
//   MemoryFileData* data = NUVRA_NEW(SingleBlockMemoryFileData, kMemFile)(
//       kMemFile, header, sizeof(header), false);   // borrows header
//   data->Read(0, 16, signature);
//   data->Release(kMemFile);                        // header is untouched

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/MemoryFileData.h"

#include <cstdint>

namespace Nuvra
{
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With bytes: wraps length bytes in place, as both the content and the
    // room. takeOwnership hands them over (they must come from the labelled
    // allocator with label); otherwise they are only borrowed. Without
    // bytes: empty content with room for length bytes, owned.
    SingleBlockMemoryFileData(MemLabel label, void* bytes, uint64_t length, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    bool LockData(void*& pointer) override;
    void UnlockData(void* pointer) override;
    uint64_t Read(uint64_t offset, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t offset, uint64_t length, const void* data) override;
    // Growing past borrowed memory copies the content into owned memory.
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    // Whether the bytes are the caller's, served in place.
    bool IsBorrowed();

private:
    // Moves the content into owned room for capacity bytes; false (with an
    // error in the log, nothing changed) when the memory cannot be had.
    bool Reserve(uint64_t capacity);
    // Zeroes the bytes between the content's end and newEnd, so that growth
    // never exposes stale memory.
    void ZeroGap(uint64_t newEnd);

    MemLabel m_Label;
    uint8_t* m_Bytes = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Capacity = 0;
    bool m_Borrowed = false;
    Mutex m_Mutex; // guards everything above but the label
};
} // namespace Nuvra
