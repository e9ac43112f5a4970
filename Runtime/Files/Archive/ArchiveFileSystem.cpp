/*
 * Keeps the nodes of all served archives in one ordered key map and answers opens, look-ups and
 * listings from it. Mount and AddReader append to m_Readers and then fill the map through
 * AddNodes, while RemoveReader takes the reader out of the list first and lets RemoveNodes repair
 * the map from the readers left. Look-ups by path, such as Open and Exists, turn the path into a
 * key with GetKey and search under m_Mutex. Once Open has attached an ArchiveReadFile to an entry,
 * reads, seeks and position queries go through OpenFileAccess without touching the map.
 */
#include "Runtime/Files/Archive/ArchiveFileSystem.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveReadFile.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/OpenFileAccess.h"
#include "Runtime/Files/PathUtilities.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Nuvra
{
namespace
{
// The cast is unchecked, so the entry's open file must be one that Open of this class attached.
// Callers test for null, which stands for an entry with no open file.
ArchiveReadFile* FileOf(FileSystemEntry& entry)
{
    return static_cast<ArchiveReadFile*>(OpenFileAccess::FileOf(entry));
}

// GetKey expects a "/" or the end of the path right after the mount point, so the mount point
// itself must not end in one. "/app/Data/" becomes "/app/Data", "/" becomes empty, and null counts
// as empty.
EngineString StripTrailingSlash(const char* text)
{
    EngineString result(text != nullptr ? text : "");
    if (!result.empty() && result.back() == '/')
        result.pop_back();
    return result;
}
} // namespace

ArchiveFileSystem::ArchiveFileSystem(const char* mountPoint)
    : m_MountPoint(StripTrailingSlash(mountPoint)), m_Readers(kMemFile)
{
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    for (auto& [path, reader] : m_Archives)
        reader->Release();
}

bool ArchiveFileSystem::Mount(const char* archivePath, const char* prefix)
{
    if (archivePath == nullptr)
        return false;
    ArchiveStorageReader* reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (reader == nullptr)
        return false; // out of memory, reported by the memory manager
    if (reader->Open(archivePath, 0) != 0)
    {
        reader->Release();
        return false;
    }
    // The prefix must be set before AddNodes runs, because it becomes part of every key.
    reader->SetMountPrefix(prefix != nullptr ? prefix : "");
    {
        ScopedMutexLock lock(m_Mutex);
        // The emplace comes before the other changes, so a path that is already mounted leaves
        // m_Readers and m_Nodes as they were and only the new reader is dropped.
        if (!m_Archives.emplace(EngineString(archivePath), reader).second)
        {
            reader->ReleaseFile();
            reader->Release();
            return false;
        }
        m_Readers.push_back(reader);
        AddNodes(reader);
    }
    // The archive's file stays closed until a file inside it opens.
    reader->ReleaseFile();
    return true;
}

bool ArchiveFileSystem::AddReader(ArchiveStorageReader* reader)
{
    // Null is accepted as nothing to add, which keeps null pointers out of m_Readers, where
    // RemoveNodes would dereference them.
    if (reader == nullptr)
        return true;
    ScopedMutexLock lock(m_Mutex);
    m_Readers.push_back(reader);
    AddNodes(reader);
    return true;
}

bool ArchiveFileSystem::RemoveReader(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Mutex);
    for (size_t i = 0; i < m_Readers.size(); ++i)
    {
        if (m_Readers[i] != reader)
            continue;
        // Shifting the tail down keeps the order added, which RemoveNodes relies on to pick the
        // latest holder: taking B out of [A, B, C] leaves [A, C]. The reader must leave the list
        // before RemoveNodes runs, or its keys would be handed straight back to it.
        std::copy(m_Readers.begin() + i + 1, m_Readers.end(), m_Readers.begin() + i);
        m_Readers.pop_back();
        RemoveNodes(reader);
        break;
    }
    return true;
}

bool ArchiveFileSystem::HasArchives()
{
    ScopedMutexLock lock(m_Mutex);
    return !m_Readers.empty();
}

void ArchiveFileSystem::AddNodes(ArchiveStorageReader* reader)
{
    // A reader whose directory is not known yet (a legacy web stream before
    // its first read) has no nodes to serve.
    if (!reader->IsDirectoryAvailable())
        return;
    // Prefix and path are joined without a separator, so prefix "a/" with node "b" gives "a/b",
    // while prefix "a" would give "ab". The map stores the address of each node, so the reader's
    // node list must stay in place for as long as its nodes are served.
    const EngineString& prefix = reader->GetMountPrefix();
    for (const ArchiveNode& node : reader->GetNodes())
        m_Nodes[prefix + node.m_Path] = NodeRef{reader, &node};
}

void ArchiveFileSystem::RemoveNodes(ArchiveStorageReader* reader)
{
    // Only the keys this reader serves go; a key that an archive added later
    // took over stays with it.
    std::set<EngineString, std::less<EngineString>, STLAllocator<EngineString, kMemFile, 16>> orphaned;
    for (auto it = m_Nodes.begin(); it != m_Nodes.end();)
    {
        if (it->second.m_Reader == reader)
        {
            orphaned.insert(it->first);
            it = m_Nodes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    if (orphaned.empty())
        return;
    // A key the reader had taken over goes back to the latest remaining
    // archive that holds it: walking in the order added, later ones overwrite.
    for (ArchiveStorageReader* other : m_Readers)
    {
        if (!other->IsDirectoryAvailable())
            continue;
        const EngineString& prefix = other->GetMountPrefix();
        for (const ArchiveNode& node : other->GetNodes())
        {
            // Only orphaned keys are assigned. Writing the others too would be needless, since
            // their current entries already belong to the latest archive holding them.
            EngineString key = prefix + node.m_Path;
            if (orphaned.count(key) != 0)
                m_Nodes[std::move(key)] = NodeRef{other, &node};
        }
    }
}

const ArchiveFileSystem::NodeRef* ArchiveFileSystem::FindNode(const EngineString& key) const
{
    auto found = m_Nodes.find(key);
    return found != m_Nodes.end() ? &found->second : nullptr;
}

EngineString ArchiveFileSystem::GetKey(const char* path) const
{
    // With mount point "/app/Data" (9 characters), "/app/Data/x" is advanced to "/x" and yields
    // "x", and "/app/Data" itself yields the empty key. A path outside the mount point loses just
    // its leading "/", so relative paths work as keys directly.
    if (path == nullptr)
        return EngineString();
    const size_t mountLength = m_MountPoint.size();
    // The mount point is dropped only when a folder boundary follows it:
    // "/app/Data2/x" is not inside "/app/Data".
    if (std::strncmp(path, m_MountPoint.c_str(), mountLength) == 0 &&
        (path[mountLength] == '\0' || path[mountLength] == '/'))
        path += mountLength;
    if (*path == '/')
        ++path;
    return EngineString(path);
}

bool ArchiveFileSystem::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    if (mode != kFileOpenRead)
        return false;
    NodeRef found{};
    {
        ScopedMutexLock lock(m_Mutex);
        const NodeRef* ref = FindNode(GetKey(entry.Path()));
        if (ref == nullptr)
            return false;
        // Taken under the lock: the reader stays alive even when its archive
        // is removed (and released by its owner) right after.
        found = *ref;
        found.m_Reader->Retain();
    }
    // Opening the archive's file happens outside the lock.
    ArchiveReadFile* file = NUVRA_NEW(ArchiveReadFile, kMemFile)(found.m_Reader, found.m_Node);
    // This drops the reference taken under the lock, which covers the file's construction. It
    // comes before the null test so that a failed allocation gives it back as well.
    found.m_Reader->Release();
    if (file == nullptr)
    {
        entry.m_LastError = FileSystemError::Failed; // out of memory, reported
        return false;
    }
    return OpenFileAccess::Attach(entry, this, this, file);
}

bool ArchiveFileSystem::ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                               uint64_t& bytesRead)
{
    return OpenFileAccess::ReadAt(entry, offset, length, buffer, bytesRead);
}

bool ArchiveFileSystem::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return OpenFileAccess::Read(entry, length, buffer, bytesRead);
}

bool ArchiveFileSystem::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveFileSystem::Write(FileSystemEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveFileSystem::Close(FileSystemEntry& entry)
{
    ArchiveReadFile* file = FileOf(entry);
    if (file == nullptr)
        return false;
    NUVRA_DELETE(file, kMemFile);
    // Clearing the pointer makes a second Close return false instead of deleting the file twice,
    // and lets GetLength fall back to the node map.
    entry.m_OpenFile = nullptr;
    entry.m_LastError = FileSystemError::None;
    return true;
}

bool ArchiveFileSystem::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    return OpenFileAccess::Seek(entry, offset, origin);
}

uint64_t ArchiveFileSystem::GetPosition(FileSystemEntry& entry)
{
    return OpenFileAccess::GetPosition(entry);
}

uint64_t ArchiveFileSystem::GetLength(FileSystemEntry& entry)
{
    // An open file answers for itself without the lock, even if its archive has been removed from
    // the map since. Otherwise the size comes from the node, and an unknown key gives 0.
    if (ArchiveReadFile* file = FileOf(entry))
        return file->GetLength();
    ScopedMutexLock lock(m_Mutex);
    const NodeRef* ref = FindNode(GetKey(entry.Path()));
    return ref != nullptr ? ref->m_Node->m_Size : 0;
}

bool ArchiveFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && std::strstr(path, m_MountPoint.c_str()) != nullptr;
}

EngineString ArchiveFileSystem::ToAbsolutePath(const char* path)
{
    return JoinPath(m_MountPoint, path != nullptr ? path : "");
}

bool ArchiveFileSystem::IsAbsolutePath(const char* path)
{
    return path != nullptr && std::strncmp(path, m_MountPoint.c_str(), m_MountPoint.size()) == 0;
}

void ArchiveFileSystem::Attach(FileSystemEntry& entry)
{
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
}

bool ArchiveFileSystem::GetParentPath(const char* path, EngineString& parent)
{
    // The parent is written even when the result is false; the result tells whether the parent has
    // a node of its own. The qualified name selects the free function rather than this method.
    parent = Nuvra::GetParentPath(path != nullptr ? path : "");
    ScopedMutexLock lock(m_Mutex);
    return FindNode(GetKey(parent.c_str())) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    const NodeRef* ref = FindNode(GetKey(entry.Path()));
    return ref != nullptr && (ref->m_Node->m_Flags & kArchiveNodeDirectory) != 0;
}

bool ArchiveFileSystem::Move(FileSystemEntry& source, FileSystemEntry&)
{
    source.m_LastError = FileSystemError::NotSupported;
    return false;
}

bool ArchiveFileSystem::Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                                  void*, uint32_t filter)
{
    // Results take the form of the request: with mount point "/app/Data", asking for
    // "/app/Data/dir" reports "/app/Data/dir/a", while asking for "dir" reports "dir/a".
    const bool absolute = IsAbsolutePath(entry.Path());
    EngineString directory = GetKey(entry.Path());
    if (!directory.empty() && directory.back() == '/')
        directory.pop_back();

    ScopedMutexLock lock(m_Mutex);
    auto it = m_Nodes.begin();
    EngineString childPrefix;
    if (!directory.empty())
    {
        if (FindNode(directory) == nullptr)
            return false;
        childPrefix = directory + "/";
        // Keys are ordered byte by byte, so the children follow their prefix
        // in one run ("dir/a" before "dir/b"; "dir.txt" and "dir2" lie outside it).
        it = m_Nodes.lower_bound(childPrefix);
    }
    else if (m_Nodes.empty())
    {
        return false;
    }

    for (; it != m_Nodes.end(); ++it)
    {
        const EngineString& key = it->first;
        // For the root the prefix is empty and matches every key, so the walk covers the whole
        // map.
        if (key.compare(0, childPrefix.size(), childPrefix) != 0)
            break;
        // A "/" after the prefix marks a deeper entry: under "dir/", the key "dir/a" is listed and
        // "dir/sub/x" is skipped unless the listing is recursive.
        if (!recursive && key.find('/', childPrefix.size()) != EngineString::npos)
            continue;
        DirectoryEntryInfo info;
        const EngineString path = absolute ? m_MountPoint + "/" + key : key;
        // One byte is kept for the terminator, so a longer path is cut to fit m_Path. The name
        // given to the filter is taken from this copy.
        const size_t length = std::min(path.size(), kFileSystemPathCapacity - 1);
        std::memcpy(info.m_Path, path.data(), length);
        info.m_Path[length] = '\0';
        info.m_IsDirectory = (it->second.m_Node->m_Flags & kArchiveNodeDirectory) != 0;
        const char* slash = std::strrchr(info.m_Path, '/');
        const char* name = slash != nullptr ? slash + 1 : info.m_Path;
        if (!IsRemovedByEnumerationFilter(name, info.m_IsDirectory, filter))
            out.push_back(info);
    }
    return true;
}

bool ArchiveFileSystem::Exists(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    return FindNode(GetKey(entry.Path())) != nullptr;
}
} // namespace Nuvra
