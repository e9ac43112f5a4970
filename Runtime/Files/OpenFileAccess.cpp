/*
 * Gives file-system handlers one shared way to run operations on the file an entry holds,
 * including the check for an entry that is not open. Attach puts the file in place and the other
 * functions fetch it through FileOf. No lock is taken here, and destroying an attached file is
 * left to the handler that closes the entry.
 */
#include "Runtime/Files/OpenFileAccess.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"

namespace Nuvra::OpenFileAccess
{
bool Attach(FileSystemEntry& entry, FileSystemHandler* handler, FileAccessorHandler* accessor, IFile* file)
{
    // Attach owns the file from the call on, so the caller must not use it after a false answer.
    // The entry's handlers and m_OpenFile keep their earlier values then.
    if (!file->IsValid())
    {
        NUVRA_DELETE(file, kMemFile);
        entry.m_LastError = FileSystemError::Failed;
        return false;
    }
    entry.m_Handler = handler;
    entry.m_AccessorHandler = accessor;
    entry.m_OpenFile = file;
    return true;
}

IFile* FileOf(const FileSystemEntry& entry)
{
    // Unchecked cast: m_OpenFile must hold an IFile pointer, as Attach stores it.
    return static_cast<IFile*>(entry.m_OpenFile);
}

bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    // Cleared first, so the count is defined even when no file is open.
    bytesRead = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->ReadAt(offset, length, buffer, bytesRead);
}

bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->Read(length, buffer, bytesRead);
}

bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->WriteAt(offset, length, data, bytesWritten);
}

bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    IFile* file = FileOf(entry);
    return file != nullptr && file->Write(length, data, bytesWritten);
}

bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t GetPosition(FileSystemEntry& entry)
{
    IFile* file = FileOf(entry);
    // A file at its start also answers 0, so this value does not tell whether the entry is open.
    return file != nullptr ? file->GetPosition() : 0;
}

bool SetLength(FileSystemEntry& entry, uint64_t length)
{
    IFile* file = FileOf(entry);
    return file != nullptr && file->SetLength(length);
}
} // namespace Nuvra::OpenFileAccess
