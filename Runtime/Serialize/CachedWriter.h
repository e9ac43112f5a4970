#pragma once
// CachedWriter: the write cursor of the binary writer. It writes inside one
// block of its provider at a time, so a primitive write is a compare and a
// copy; only a block change calls the provider.
//
//   MemoryCacheWriter provider(bytes);
//   CachedWriter writer;
//   writer.Open(&provider);
//   writer.WriteValue(uint32_t(7));       // inline window fast path
//   writer.WriteSpan(blob, blobSize);     // any length
//   writer.Align();                       // zeros up to a multiple of 4
//   bool ok = writer.Finish();
//
// A value that would end exactly at the window's end takes the slow path,
// which already locks the following block, so the cursor never rests at the
// end of a window.

#include "Runtime/Serialize/CacheWriterBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
class CachedWriter
{
public:
    CachedWriter() = default;
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

    // Locks block 0; the cursor is its start.
    void Open(CacheWriterBase* provider);
    // Unlocks the current block and hands the final length to the provider.
    bool Finish();

    // Any length: data longer than a block goes through WriteSpan, so no byte
    // is ever dropped.
    void Write(const void* data, size_t size);
    void WriteSpan(const void* data, size_t size);
    void Align();
    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_Begin) + static_cast<uint64_t>(m_Block) * m_BlockSize;
    }

    // One value at the cursor in the machine's byte order.
    template <class T> void WriteValue(const T& value)
    {
        if (sizeof(T) < static_cast<size_t>(m_End - m_Cursor))
        {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            Write(&value, sizeof(T));
        }
    }
    template <class Byte> void WriteUInt8(Byte value)
    {
        static_assert(sizeof(Byte) == 1, "a byte");
        WriteValue(value);
    }

    CacheWriterBase* GetProvider() const { return m_Provider; }

private:
    uint8_t* m_Cursor = nullptr;
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    int32_t m_Block = -1;
    uint64_t m_BlockSize = 0;
    CacheWriterBase* m_Provider = nullptr;
};
} // namespace Nuvra
