/*
 * Forwards file operations to the handler named by the accessor's own copy of a FileSystemEntry.
 * Open takes that copy, and every later call passes it back to the handler, which finds its open
 * file there. Without a handler, operations answer false or 0 instead of failing harder.
 */
#include "Runtime/Files/FileAccessor.h"

#include "Runtime/Files/FileSystemHandler.h"

namespace Nuvra
{
FileAccessor::FileAccessor() : m_IsOpen(false) {}

// A destructor cannot return the handler's close result; callers who need it use Close.
FileAccessor::~FileAccessor()
{
    if (m_IsOpen && m_Entry.m_AccessorHandler != nullptr)
        m_Entry.m_AccessorHandler->Close(m_Entry);
}

bool FileAccessor::Open(const FileSystemEntry& entry, uint32_t mode, uint32_t options)
{
    // Copied afresh on each Open, so a retry starts again from the caller's entry.
    m_Entry = entry;
    // The source entry may carry an open file of its own; clearing the pointer keeps this accessor
    // from using it.
    m_Entry.m_OpenFile = nullptr;
    m_IsOpen = true;
    if (m_Entry.m_AccessorHandler == nullptr)
        return false;
    return m_Entry.m_AccessorHandler->Open(m_Entry, mode, options);
}

bool FileAccessor::Open(const char* path, uint32_t mode, uint32_t options)
{
    FileSystemEntry entry(path);
    return Open(entry, mode, options);
}

bool FileAccessor::Read(uint64_t length, void* buffer, uint64_t& bytesRead)
{
    // Cleared before the handler is tested, so the caller sees 0 when there is none.
    bytesRead = 0;
    return m_Entry.m_AccessorHandler != nullptr &&
           m_Entry.m_AccessorHandler->Read(m_Entry, length, buffer, bytesRead);
}

bool FileAccessor::Write(uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.m_AccessorHandler != nullptr &&
           m_Entry.m_AccessorHandler->Write(m_Entry, length, data, bytesWritten);
}

bool FileAccessor::ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    return m_Entry.m_AccessorHandler != nullptr &&
           m_Entry.m_AccessorHandler->ReadAt(m_Entry, offset, length, buffer, bytesRead);
}

bool FileAccessor::WriteAt(uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return m_Entry.m_AccessorHandler != nullptr &&
           m_Entry.m_AccessorHandler->WriteAt(m_Entry, offset, length, data, bytesWritten);
}

// The offset is signed to allow moving backwards; its meaning depends on origin, which is passed
// on unchanged.
bool FileAccessor::Seek(int64_t offset, uint32_t origin)
{
    return m_Entry.m_AccessorHandler != nullptr && m_Entry.m_AccessorHandler->Seek(m_Entry, offset, origin);
}

uint64_t FileAccessor::GetPosition()
{
    // A 0 can mean the start of the file or a missing handler.
    return m_Entry.m_AccessorHandler != nullptr ? m_Entry.m_AccessorHandler->GetPosition(m_Entry) : 0;
}

bool FileAccessor::SetLength(uint64_t length)
{
    return m_Entry.m_AccessorHandler != nullptr && m_Entry.m_AccessorHandler->SetLength(m_Entry, length);
}

uint64_t FileAccessor::GetLength()
{
    return m_Entry.m_AccessorHandler != nullptr ? m_Entry.m_AccessorHandler->GetLength(m_Entry) : 0;
}

bool FileAccessor::Close()
{
    // Closing an accessor that was never opened counts as success.
    if (!m_IsOpen)
        return true;
    return m_Entry.m_AccessorHandler != nullptr && m_Entry.m_AccessorHandler->Close(m_Entry);
}
} // namespace Nuvra
