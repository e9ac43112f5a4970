/*
 * Supplies the fallback answers a handler inherits when it leaves out an optional path operation.
 * A refusal is the failing value of the return type (false, null or a zero timestamp), so a
 * HandlerChain that tries members until one succeeds passes over it.
 */
#include "Runtime/Files/FileSystemHandler.h"

#include "Runtime/Files/FileSystemEntry.h"

namespace Nuvra
{
bool FileSystemHandler::GetParentPath(const char*, EngineString&)
{
    return false;
}

const char* FileSystemHandler::GetLastPathComponent(const char*)
{
    return nullptr;
}

bool FileSystemHandler::IsSymlink(FileSystemEntry& entry)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return false;
}

FileTimestamp FileSystemHandler::GetModificationTime(FileSystemEntry& entry)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return FileTimestamp();
}

bool FileSystemHandler::IsLocked(FileSystemEntry& entry)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return false;
}

// Unlike IsLocked above, this and CreateFile leave m_LastError as it was, so only the return value
// tells of the refusal.
bool FileSystemHandler::SetFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    return false;
}

bool FileSystemHandler::CreateFile(FileSystemEntry&)
{
    return false;
}

// Not a refusal: it runs the derived class's own Delete, which is pure virtual here.
bool FileSystemHandler::DeleteRecursive(FileSystemEntry& entry)
{
    return Delete(entry, true);
}

bool FileSystemHandler::ResolveSymlink(FileSystemEntry& entry, FileSystemEntry&)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return false;
}

bool FileSystemHandler::Copy(FileSystemEntry& source, FileSystemEntry&)
{
    source.m_LastError = FileSystemError::NotSupported;
    return false;
}

bool FileSystemHandler::Move(FileSystemEntry& source, FileSystemEntry&)
{
    source.m_LastError = FileSystemError::NotSupported;
    return false;
}
} // namespace Nuvra
