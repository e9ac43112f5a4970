/*
 * Binds a path to the handler that serves it and forwards file operations there. An entry holds
 * one claim at a time: an attachment to m_Handler or, when that is null, a retained
 * m_AccessorHandler. Rebinding therefore releases with Unbind, wipes with Clear and only then
 * takes the new claim. An unbound entry is a valid state and answers false, or 0 for its length.
 */
#include "Runtime/Files/FileSystemEntry.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemHandler.h"

#include <cstring>

namespace Nuvra
{
FileSystemEntry::FileSystemEntry()
{
    Clear();
}

FileSystemEntry::FileSystemEntry(const char* path)
{
    Clear();
    Set(path);
}

FileSystemEntry::FileSystemEntry(const FileSystemEntry& other)
{
    Clear();
    CopyBindingFrom(other);
}

FileSystemEntry& FileSystemEntry::operator=(const FileSystemEntry& other)
{
    // Without this test the steps below would wipe the path before copying it from the same
    // object.
    if (this == &other)
        return *this;
    Unbind();
    Clear();
    CopyBindingFrom(other);
    return *this;
}

FileSystemEntry::~FileSystemEntry()
{
    Unbind();
}

void FileSystemEntry::Unbind()
{
    if (m_Handler != nullptr)
        m_Handler->Detach(*this);
    else if (m_AccessorHandler != nullptr)
        m_AccessorHandler->ReleaseForEntry(); // may destroy the handler: nothing of it is used after
}

// Releases nothing: on a bound entry Unbind has to come first, or the claim on the handler is
// lost.
void FileSystemEntry::Clear()
{
    m_Path[0] = '\0';
    m_Handler = nullptr;
    m_AccessorHandler = nullptr;
    m_OpenFile = nullptr;
    m_LastError = FileSystemError::None;
}

// Mirrors Unbind, taking the claim that it later gives back. The open file and the last error are
// not copied from the other entry.
void FileSystemEntry::CopyBindingFrom(const FileSystemEntry& other)
{
    std::memcpy(m_Path, other.m_Path, sizeof(m_Path));
    m_Handler = other.m_Handler;
    m_AccessorHandler = other.m_AccessorHandler;
    if (m_Handler != nullptr)
        m_Handler->Attach(*this);
    else if (m_AccessorHandler != nullptr)
        m_AccessorHandler->RetainForEntry();
}

// The old binding is gone even when the new path is refused. The text must not point into this
// entry's own m_Path, which Clear empties before the text is read.
void FileSystemEntry::Set(const char* path)
{
    Unbind();
    Clear();
    if (path == nullptr)
        return;
    const size_t length = std::strlen(path);
    if (length >= kFileSystemPathCapacity)
    {
        // Cutting the path would resolve a different file: refuse it instead.
        ErrorString(FormatString("Path is too long (%zu characters): %.64s...", length, path).c_str());
        return;
    }
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return;
    std::memcpy(m_Path, path, length + 1);
    for (char* c = m_Path; *c != '\0'; ++c)
    {
        if (*c == '\\')
            *c = '/';
    }
    // Handlers claim the caller's text, before the separator conversion.
    fileSystem->FindHandler(path)->Attach(*this);
}

// "/tmp/a.bin" gives "a.bin" and "/tmp/a/" gives an empty name. The result points into m_Path, so
// it is valid only while the entry lives and keeps its path.
const char* FileSystemEntry::FileName() const
{
    const char* slash = std::strrchr(m_Path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(m_Path, '\\');
    if (backslash != nullptr)
        return backslash + 1;
    return m_Path;
}

bool FileSystemEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileSystemEntry::IsDirectory()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileSystemEntry::IsExistingDirectory()
{
    return IsDirectory() && Exists();
}

bool FileSystemEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

bool FileSystemEntry::CreateDirectory()
{
    return m_Handler != nullptr && m_Handler->CreateDirectory(*this);
}

bool FileSystemEntry::Delete(bool recursive)
{
    return m_Handler != nullptr && m_Handler->Delete(*this, recursive);
}

bool FileSystemEntry::SetFlags(uint32_t mask, uint32_t values)
{
    return m_Handler != nullptr && m_Handler->SetFlags(*this, mask, values);
}

uint64_t FileSystemEntry::GetLength()
{
    return m_AccessorHandler != nullptr ? m_AccessorHandler->GetLength(*this) : 0;
}

bool FileSystemEntry::Lock(uint32_t lockMode, FileAccessor* accessor)
{
    if (m_Handler == nullptr || !m_Handler->Lock(*this, lockMode))
        return false;
    if (accessor != nullptr)
    {
        accessor->m_Entry = *this;
        // Assignment leaves m_OpenFile out, so it is passed on by hand; both entries then hold the
        // same open file.
        accessor->m_Entry.m_OpenFile = m_OpenFile;
    }
    return true;
}

// A null or too long path leaves the entry unbound, and the delete answers false.
bool DeletePath(const char* path, bool recursive)
{
    FileSystemEntry entry(path);
    return entry.Delete(recursive);
}
} // namespace Nuvra
