/*
 * Serves files by path from a sorted map of nodes, where a node with data is a file and one
 * without is a directory. GetKey turns a path into its map key, so spellings that differ in case
 * or prefix meet at one node. Open has OpenFile find or make the node under m_Mutex and puts a
 * MemoryFile into the entry; reads, writes and seeks then go to that file through OpenFileAccess,
 * until Close destroys it. The map owns one reference on the data of each file and a MemoryFile
 * opened on it holds another, so a count of 1 means that no open file uses it.
 */
#include "Runtime/Files/MemoryFileSystem.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileData.h"
#include "Runtime/Files/OpenFileAccess.h"
#include "Runtime/Files/PathUtilities.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
MemoryFileSystem::MemoryFileSystem(const char* prefix) : m_Prefix(prefix != nullptr ? prefix : "")
{
    // Stored without its slash, "mem:/" becomes "mem:", which also matches a bare "mem:" naming
    // the root. Code that builds full paths has to put the slash back.
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    // The root directory has the empty key. Delete and Move both refuse that key, so the root node
    // lasts as long as the map.
    m_Nodes.emplace(Key(), MemoryFileNode());
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& [key, node] : m_Nodes)
    {
        // Gives up the map's own reference only; data that an open file still holds lives on until
        // that file lets go.
        if (node.m_Data != nullptr)
            node.m_Data->Release(kMemFile);
    }
}

// Finds the prefix anywhere in the path and drops it with whatever stands before it, then
// normalizes the rest. With the prefix "mem:", "mem:/Cache/A.bin" leaves "/Cache/A.bin" and ends
// as "cache/a.bin". The prefix is compared before letters are lowered, so its own case matters. A
// null path gives the root key.
MemoryFileSystem::Key MemoryFileSystem::GetKey(const char* path) const
{
    if (path == nullptr)
        return Key();
    const char* rest = path;
    if (!m_Prefix.empty())
    {
        const char* found = std::strstr(path, m_Prefix.c_str());
        if (found != nullptr)
            rest = found + m_Prefix.size();
    }
    while (*rest == '/')
        ++rest;
    Key key(rest);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool MemoryFileSystem::IsDescendant(const Key& key, const Key& directory)
{
    if (directory.empty())
        return !key.empty();
    // The size test comes first because it makes the index valid. The slash test keeps siblings
    // out: for directory "a", "a/b" passes, while "a-b" has '-' at index 1 and fails. The
    // directory itself is not its own descendant.
    return key.size() > directory.size() && key[directory.size()] == '/' &&
           key.compare(0, directory.size(), directory) == 0;
}

MemoryFile* MemoryFileSystem::FileOf(FileSystemEntry& entry)
{
    // The cast is unchecked: it relies on the entry having been opened by this handler, whose
    // OpenFile makes nothing but MemoryFile objects. A closed entry gives null.
    return static_cast<MemoryFile*>(OpenFileAccess::FileOf(entry));
}

// ---------------------------------------------------------------------------
// Open files

MemoryFile* MemoryFileSystem::OpenFile(FileSystemEntry& entry, uint32_t mode)
{
    ScopedMutexLock lock(m_Mutex);
    const Key key = GetKey(entry.Path());
    if (mode == kFileOpenRead)
    {
        auto found = m_Nodes.find(key);
        if (found == m_Nodes.end())
            return nullptr;
        MemoryFileNode& node = found->second;
        // Only an open writer turns a reader away; earlier readers leave the node in the reading
        // state and do not count here.
        if (node.m_Data != nullptr && node.m_State == kMemoryNodeOpenForWriting)
            return nullptr;
        node.m_State = kMemoryNodeOpenForReading;
        // A directory node has no data: the file gets empty data of its own.
        return NUVRA_NEW(MemoryFile, kMemFile)(kMemFile, node.m_Data, kFileOpenRead);
    }

    auto found = m_Nodes.find(key);
    // Every mode except reading creates a missing file, without asking for a parent directory
    // node.
    if (found == m_Nodes.end())
    {
        MemoryFileNode node;
        node.m_Data = NUVRA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, kMemoryFileBlockSize);
        // Out of memory (reported): no node, since one without data would
        // stand for a directory.
        if (node.m_Data == nullptr)
            return nullptr;
        found = m_Nodes.emplace(key, node).first;
    }
    MemoryFileNode& node = found->second;
    // Directories cannot be written, and a second writer is refused. Existing readers do not stop
    // a writer; they go on sharing the same data.
    if (node.m_Data == nullptr || node.m_State == kMemoryNodeOpenForWriting)
        return nullptr;
    MemoryFile* file = NUVRA_NEW(MemoryFile, kMemFile)(kMemFile, node.m_Data, mode);
    if (file == nullptr)
        return nullptr; // out of memory, reported
    // Set only once the file exists, so running out of memory leaves the node's state as it was.
    node.m_State = kMemoryNodeOpenForWriting;
    bool ready = true;
    // Write mode starts from empty content and append mode starts at the end. The remaining mode
    // keeps both the content and the initial position.
    if (mode == kFileOpenWrite)
        ready = file->SetLength(0);
    else if (mode == kFileOpenAppend)
        ready = file->Seek(0, kFileSeekEnd);
    // The file is returned closed rather than as null, so that Attach finds it invalid, destroys
    // it and records the error in the entry.
    if (!ready)
        file->Close();
    return file;
}

bool MemoryFileSystem::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    // Append is the highest mode accepted. The test has to precede OpenFile, which treats any mode
    // other than reading as a writing one and would create a node for it.
    if (mode > kFileOpenAppend)
        return false;
    MemoryFile* file = OpenFile(entry, mode);
    if (file == nullptr)
        return false;
    return OpenFileAccess::Attach(entry, this, this, file);
}

bool MemoryFileSystem::ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                              uint64_t& bytesRead)
{
    return OpenFileAccess::ReadAt(entry, offset, length, buffer, bytesRead);
}

bool MemoryFileSystem::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return OpenFileAccess::Read(entry, length, buffer, bytesRead);
}

bool MemoryFileSystem::WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                               uint64_t& bytesWritten)
{
    return OpenFileAccess::WriteAt(entry, offset, length, data, bytesWritten);
}

bool MemoryFileSystem::Write(FileSystemEntry& entry, uint64_t length, const void* data,
                             uint64_t& bytesWritten)
{
    return OpenFileAccess::Write(entry, length, data, bytesWritten);
}

bool MemoryFileSystem::Close(FileSystemEntry& entry)
{
    MemoryFile* file = FileOf(entry);
    if (file == nullptr)
        return false;
    // The file must be destroyed before the count is read below, because it holds a reference
    // itself. With one reader left beside a closing writer the count is still 2, so the node stays
    // in the writing state until that reader closes too.
    NUVRA_DELETE(file, kMemFile);
    entry.m_LastError = FileSystemError::None;
    entry.m_OpenFile = nullptr;
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(GetKey(entry.Path()));
    // Idle again once no open file shares the node's data.
    if (found != m_Nodes.end() &&
        (found->second.m_Data == nullptr || found->second.m_Data->GetReferenceCount() == 1))
        found->second.m_State = kMemoryNodeIdle;
    return true;
}

bool MemoryFileSystem::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    return OpenFileAccess::Seek(entry, offset, origin);
}

uint64_t MemoryFileSystem::GetPosition(FileSystemEntry& entry)
{
    return OpenFileAccess::GetPosition(entry);
}

bool MemoryFileSystem::SetLength(FileSystemEntry& entry, uint64_t length)
{
    return OpenFileAccess::SetLength(entry, length);
}

uint64_t MemoryFileSystem::GetLength(FileSystemEntry& entry)
{
    // An open entry asks its file directly; only a closed one needs the lookup by path, which
    // answers 0 for a missing file or a directory.
    if (MemoryFile* file = FileOf(entry))
        return file->GetLength();
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(GetKey(entry.Path()));
    if (found == m_Nodes.end() || found->second.m_Data == nullptr)
        return 0;
    return found->second.m_Data->GetSize();
}

// ---------------------------------------------------------------------------
// Paths

bool MemoryFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && std::strstr(path, m_Prefix.c_str()) != nullptr;
}

EngineString MemoryFileSystem::ToAbsolutePath(const char* path)
{
    // JoinPath supplies the slash that the constructor removed: "mem:" and "cache/a.bin" give
    // "mem:/cache/a.bin".
    return JoinPath(std::string_view(m_Prefix.data(), m_Prefix.size()), path != nullptr ? path : "");
}

bool MemoryFileSystem::IsAbsolutePath(const char* path)
{
    // Stricter than HandlesPath, which accepts the prefix at any position: here the path must
    // begin with it.
    return path != nullptr && std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void MemoryFileSystem::Attach(FileSystemEntry& entry)
{
    // Only routes later calls to this handler; no file is opened and no node is looked up or
    // created.
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
}

void MemoryFileSystem::Detach(FileSystemEntry&) {}

bool MemoryFileSystem::GetParentPath(const char* path, EngineString& parent)
{
    if (path == nullptr)
        return false;
    // The parent is filled in even when the answer is false. False is possible for an existing
    // file, since "mem:/a/b.bin" can be stored without a node for "mem:/a".
    parent = DeleteLastPathComponent(path);
    ScopedMutexLock lock(m_Mutex);
    return m_Nodes.count(GetKey(parent.c_str())) != 0;
}

const char* MemoryFileSystem::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

// ---------------------------------------------------------------------------
// Nodes

bool MemoryFileSystem::Exists(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    // Only a node of its own counts: a folder that merely appears within the keys of its files
    // does not exist here.
    return m_Nodes.count(GetKey(entry.Path())) != 0;
}

bool MemoryFileSystem::IsDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(GetKey(entry.Path()));
    return found != m_Nodes.end() && found->second.m_Data == nullptr;
}

bool MemoryFileSystem::IsSymlink(FileSystemEntry&)
{
    return false;
}

FileTimestamp MemoryFileSystem::GetModificationTime(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(GetKey(entry.Path()));
    return found != m_Nodes.end() ? found->second.m_ModificationTime : FileTimestamp();
}

bool MemoryFileSystem::IsLocked(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(GetKey(entry.Path()));
    return found != m_Nodes.end() && found->second.m_Data != nullptr &&
           found->second.m_State == kMemoryNodeOpenForWriting;
}

bool MemoryFileSystem::SetFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    return false;
}

bool MemoryFileSystem::CreateFile(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    const Key key = GetKey(entry.Path());
    // A directory under the same key blocks the file as well, because both kinds share one map.
    if (m_Nodes.count(key) != 0)
        return false;
    MemoryFileNode node;
    node.m_Data = NUVRA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, kMemoryFileBlockSize);
    if (node.m_Data == nullptr)
        return false; // out of memory, reported; no data would make it a directory
    m_Nodes.emplace(key, node);
    return true;
}

bool MemoryFileSystem::CreateDirectory(FileSystemEntry& entry)
{
    ScopedMutexLock lock(m_Mutex);
    // A node without data is a directory. emplace leaves an existing node alone, so the answer is
    // false when the key is taken by either kind.
    return m_Nodes.emplace(GetKey(entry.Path()), MemoryFileNode()).second;
}

bool MemoryFileSystem::Delete(FileSystemEntry& entry, bool recursive)
{
    const Key key = GetKey(entry.Path());
    if (key.empty())
        return false;
    ScopedMutexLock lock(m_Mutex);
    auto found = m_Nodes.find(key);
    if (found == m_Nodes.end())
        return false;
    if (found->second.m_Data != nullptr)
    {
        found->second.m_Data->Release(kMemFile);
        m_Nodes.erase(found);
        return true;
    }
    // Descendants sort from key + "/" on; keys that merely share the prefix
    // ("a-b" next to "a") are not among them.
    Key childPrefix = key;
    childPrefix.push_back('/');
    auto first = m_Nodes.lower_bound(childPrefix);
    auto last = first;
    while (last != m_Nodes.end() && IsDescendant(last->first, key))
        ++last;
    // Checked before anything is released, so refusing a directory that has content leaves the map
    // unchanged.
    if (first != last && !recursive)
        return false;
    for (auto it = first; it != last; ++it)
    {
        // Nodes do not release their data when erased, so this pass has to come before the range
        // is removed.
        if (it->second.m_Data != nullptr)
            it->second.m_Data->Release(kMemFile);
    }
    m_Nodes.erase(first, last);
    m_Nodes.erase(key);
    return true;
}

bool MemoryFileSystem::DeleteRecursive(FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::ResolveSymlink(FileSystemEntry&, FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileSystemEntry&, uint32_t)
{
    m_Mutex.Lock();
    m_Mutex.Unlock();
    return false;
}

bool MemoryFileSystem::Copy(FileSystemEntry&, FileSystemEntry&)
{
    return false;
}

bool MemoryFileSystem::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    const Key sourceKey = GetKey(source.Path());
    if (sourceKey.empty())
        return false;
    const Key destinationKey = GetKey(destination.Path());
    ScopedMutexLock lock(m_Mutex);
    auto from = m_Nodes.find(sourceKey);
    // Only files can be moved; a directory would need the keys of all its descendants rewritten.
    if (from == m_Nodes.end() || from->second.m_Data == nullptr)
        return false;
    auto to = m_Nodes.find(destinationKey);
    if (to != m_Nodes.end())
    {
        if (to == from || to->second.m_Data == nullptr || to->second.m_State == kMemoryNodeOpenForWriting)
            return false;
        // The old content goes first, then the source's pointer is taken over together with the
        // map's reference on it. The count stays the same, which is why the source node is erased
        // below without a release.
        to->second.m_Data->Release(kMemFile);
        to->second.m_Data = from->second.m_Data;
    }
    else
    {
        MemoryFileNode node;
        node.m_Data = from->second.m_Data;
        m_Nodes.emplace(destinationKey, node);
    }
    m_Nodes.erase(from);
    return true;
}

bool MemoryFileSystem::Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out,
                                 bool recursive, void*, uint32_t filter)
{
    // Results follow the form of the request: a path that begins with the prefix gets full paths
    // back, any other gets bare keys. Either way names come out in lower case, as the keys are
    // stored.
    const bool full = IsAbsolutePath(entry.Path());
    Key directory = GetKey(entry.Path());
    // GetKey removes a single trailing slash, so "a//" arrives here as "a/" and needs one more
    // removed to match its node.
    if (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    ScopedMutexLock lock(m_Mutex);
    auto it = m_Nodes.begin();
    if (!directory.empty())
    {
        if (m_Nodes.count(directory) == 0)
            return false;
        Key childPrefix = directory;
        childPrefix.push_back('/');
        it = m_Nodes.lower_bound(childPrefix);
    }
    for (; it != m_Nodes.end(); ++it)
    {
        const Key& key = it->first;
        if (!IsDescendant(key, directory))
        {
            if (directory.empty())
                continue; // the root itself
            // Descendants of a directory lie next to each other in the sorted map, so the first
            // key outside ends the listing.
            break;
        }
        // Index of the first character of the child's name. For directory "cache" it is 6, and
        // "cache/sub/x.bin" has another slash at 9, so a listing that is not recursive skips it.
        const size_t childStart = directory.empty() ? 0 : directory.size() + 1;
        if (!recursive && key.find('/', childStart) != Key::npos)
            continue;
        DirectoryEntryInfo info;
        Key path = full ? m_Prefix + "/" + key : key;
        // Longer paths are cut to leave room for the terminator. The filter below then sees the
        // last component of the cut path.
        const size_t length = std::min(path.size(), kFileSystemPathCapacity - 1);
        std::memcpy(info.m_Path, path.data(), length);
        info.m_Path[length] = '\0';
        info.m_IsDirectory = it->second.m_Data == nullptr;
        info.m_ModificationTime = it->second.m_ModificationTime;
        if (IsRemovedByEnumerationFilter(GetLastPathComponent(info.m_Path), info.m_IsDirectory, filter))
            continue;
        out.push_back(info);
    }
    return true;
}
} // namespace Nuvra
