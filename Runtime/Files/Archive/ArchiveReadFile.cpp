#include "Runtime/Files/Archive/ArchiveReadFile.h"

#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystemTypes.h"

#include <algorithm>

namespace Nuvra
{
ArchiveReadFile::ArchiveReadFile(ArchiveStorageReader* reader, const ArchiveNode* node)
    : m_Reader(reader), m_Node(node)
{
    if (m_Reader == nullptr || m_Node == nullptr)
    {
        m_Reader = nullptr;
        return;
    }
    m_Reader->Retain();
    // When the archive's file does not open, the reads of this file fail;
    // the count stays balanced either way.
    m_Reader->AcquireFile();
}

ArchiveReadFile::~ArchiveReadFile()
{
    Close();
}

bool ArchiveReadFile::Close()
{
    if (m_Reader != nullptr)
    {
        m_Reader->ReleaseFile();
        m_Reader->Release();
        m_Reader = nullptr;
    }
    return true;
}

bool ArchiveReadFile::ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (m_Reader == nullptr || offset > m_Node->m_Size)
        return false;
    const uint64_t count = std::min(length, m_Node->m_Size - offset);
    const bool ok = m_Reader->Read(m_Node->m_Offset + offset, count, buffer, bytesRead);
    m_Position = offset + (ok ? bytesRead : 0);
    return ok;
}

bool ArchiveReadFile::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return ReadAt(m_Position, length, buffer, bytesRead);
}

bool ArchiveReadFile::WriteAt(uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Write(uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveReadFile::Seek(int64_t offset, uint32_t origin)
{
    if (m_Reader == nullptr)
        return false;
    // Unsigned arithmetic: a target before the node's start wraps to a huge
    // value and fails the bound check like one past the end.
    const uint64_t size = m_Node->m_Size;
    uint64_t target;
    if (origin == kFileSeekCurrent)
        target = m_Position + static_cast<uint64_t>(offset);
    else if (origin == kFileSeekEnd)
        target = size - static_cast<uint64_t>(offset);
    else
        target = static_cast<uint64_t>(offset);
    if (target >= size)
        return false;
    m_Position = target;
    return true;
}

uint64_t ArchiveReadFile::GetLength()
{
    return m_Node != nullptr ? m_Node->m_Size : 0;
}
} // namespace Nuvra
