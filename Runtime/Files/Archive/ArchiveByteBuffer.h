#pragma once
// ArchiveByteBuffer: a byte buffer whose size comes from archive data (a
// block's sizes, a table's size). Its memory is drawn with the may-fail
// option, so a size the machine cannot serve becomes a failed read instead
// of the end of the process. Growing does not keep the contents: every user
// fills the buffer after sizing it.
//
//   ArchiveByteBuffer window(kMemFile);
//   if (!window.Resize(block.m_UncompressedSize))
//       return kDecodeFailed;

#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ArchiveByteBuffer
{
public:
    explicit ArchiveByteBuffer(MemLabel label) : m_Label(label) {}
    ~ArchiveByteBuffer() { Free(); }
    ArchiveByteBuffer(const ArchiveByteBuffer&) = delete;
    ArchiveByteBuffer& operator=(const ArchiveByteBuffer&) = delete;

    // False (and empty) when the memory cannot be had.
    bool Resize(size_t size)
    {
        if (size > m_Capacity)
        {
            Free();
            m_Data = static_cast<uint8_t*>(NUVRA_MALLOC_NULL(m_Label, size));
            if (m_Data == nullptr)
                return false;
            m_Capacity = size;
        }
        m_Size = size;
        return true;
    }
    void Free()
    {
        if (m_Data != nullptr)
            NUVRA_FREE(m_Label, m_Data);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }
    void Clear() { m_Size = 0; }

    uint8_t* Data() { return m_Data; }
    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

private:
    MemLabel m_Label;
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace Nuvra
