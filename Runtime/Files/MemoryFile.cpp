/*
 * Implements an open file whose bytes live in a reference-counted data object. Positional reads
 * and writes go to that object and then move the file's own position; the sequential forms are the
 * positional ones started there. Several files can share one data object while each keeps its own
 * place. After Close, reads, writes, seeks and length changes fail.
 */
#include "Runtime/Files/MemoryFile.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/MemoryFileData.h"

namespace Nuvra
{
MemoryFile::MemoryFile(MemLabel label, MemoryFileData* data, uint32_t mode)
    : m_Data(data), m_Mode(mode), m_Label(label)
{
    // Shared data gains a reference. Fresh data gets none, so it has to start with a count of one,
    // which Close gives back.
    if (m_Data != nullptr)
        m_Data->Retain();
    else
        m_Data = NUVRA_NEW(MultiBlocksMemoryFileData, label)(label, kMemoryFileBlockSize);
}

MemoryFile::~MemoryFile()
{
    Close();
}

bool MemoryFile::Close()
{
    if (m_Data != nullptr)
    {
        m_Data->Release(m_Label);
        // Makes a second Close, such as the destructor's, do nothing.
        m_Data = nullptr;
    }
    return true;
}

bool MemoryFile::CanRead() const
{
    return m_Mode == kFileOpenRead || m_Mode == kFileOpenReadWrite;
}

bool MemoryFile::ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Data == nullptr || !CanRead())
        return false;
    // Reading at or past the end succeeds with zero bytes and leaves the position alone.
    if (offset >= m_Data->GetSize())
        return true;
    bytesRead = m_Data->Read(offset, length, buffer);
    m_Position = offset + bytesRead;
    return true;
}

bool MemoryFile::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool MemoryFile::WriteAt(uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    // A short write still returns true, so callers must compare bytesWritten with length.
    bytesWritten = m_Data->Write(offset, length, data);
    m_Position = offset + bytesWritten;
    return true;
}

bool MemoryFile::Write(uint64_t length, const void* data, uint64_t& bytesWritten)
{
    return WriteAt(m_Position, length, data, bytesWritten);
}

bool MemoryFile::Seek(int64_t offset, uint32_t origin)
{
    if (m_Data == nullptr)
        return false;
    const int64_t size = static_cast<int64_t>(m_Data->GetSize());
    // A target before the start is refused like one past the end; the
    // overflow checks keep extreme offsets from wrapping into range.
    int64_t target = 0;
    bool overflow;
    if (origin == kFileSeekEnd)
        overflow = __builtin_sub_overflow(size, offset, &target);
    else if (origin == kFileSeekCurrent)
        overflow = __builtin_add_overflow(static_cast<int64_t>(m_Position), offset, &target);
    else
        overflow = false, target = offset;
    // With 100 bytes, 30 from the end gives 70 and -1 gives 101, which is refused; 100 itself is
    // allowed, for appending.
    if (overflow || target < 0 || target > size)
        return false;
    m_Position = static_cast<uint64_t>(target);
    return true;
}

bool MemoryFile::SetLength(uint64_t length)
{
    if (m_Data == nullptr || m_Mode == kFileOpenRead)
        return false;
    m_Data->SetSize(length);
    return true;
}

uint64_t MemoryFile::GetLength()
{
    return m_Data == nullptr ? 0 : m_Data->GetSize();
}
} // namespace Nuvra
