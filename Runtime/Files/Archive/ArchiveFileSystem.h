#pragma once
// ArchiveFileSystem: a file-system handler that serves the files inside one
// or more mounted archives, read-only, under a mount point. The player's data
// archive is mounted this way in front of the local disk; the asset-bundle
// file system keeps one into which loaded bundles are added and removed.
//
//   ArchiveFileSystem archives("/app/Data");
//   archives.Mount("/app/Data/data.nuvra3d", nullptr);
//   FileSystemEntry entry("/app/Data/globalgamemanagers");
//   archives.Attach(entry);
//   FileAccessor file;
//   file.Open(entry, kFileOpenRead, 0);         // an ArchiveReadFile inside
//
// A node's key is its reader's mount prefix followed by the node's path; a
// path's key is the path without the mount point and one leading "/". Of two
// archives holding the same key, the one added later serves it; removing it
// gives the key back to the earlier one.
//
// Lock: m_Mutex guards the readers, the archive map and the node map. Every
// node look-up takes it, because bundles are added and removed on loading
// threads while other threads open files; it is never held while an archive
// is read.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

#include <map>

namespace Nuvra
{
class ArchiveStorageReader;
struct ArchiveNode;

class ArchiveFileSystem : public FileSystemHandler
{
public:
    // One trailing "/" of the mount point is dropped.
    explicit ArchiveFileSystem(const char* mountPoint);
    // Releases the archives it mounted itself; added readers belong to their callers.
    ~ArchiveFileSystem() override;
    ArchiveFileSystem(const ArchiveFileSystem&) = delete;
    ArchiveFileSystem& operator=(const ArchiveFileSystem&) = delete;

    // Opens the archive at archivePath and serves its nodes under prefix
    // (none: the bare node paths). False when it does not open or the same
    // path is mounted already.
    bool Mount(const char* archivePath, const char* prefix);
    // Serves an already opened reader's nodes under the reader's own mount
    // prefix; the caller keeps its reference. Always true.
    bool AddReader(ArchiveStorageReader* reader);
    // Stops serving the reader's nodes; a key another archive also holds goes
    // back to that archive. Always true.
    bool RemoveReader(ArchiveStorageReader* reader);
    bool HasArchives();

    const EngineString& GetMountPoint() const { return m_MountPoint; }

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                uint64_t& bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                 uint64_t& bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t GetLength(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    EngineString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Archive"; }
    bool GetParentPath(const char* path, EngineString& parent) override;
    // The whole path: archive paths are keys, not folders on a disk.
    const char* GetLastPathComponent(const char* path) override { return path; }
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsSymlink(FileSystemEntry&) override { return false; }
    FileTimestamp GetModificationTime(FileSystemEntry&) override { return FileTimestamp(); }
    bool IsLocked(FileSystemEntry&) override { return false; }
    bool SetFlags(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool CreateFile(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool DeleteRecursive(FileSystemEntry&) override { return false; }
    bool ResolveSymlink(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Lock(FileSystemEntry&, uint32_t) override { return false; }
    bool Copy(FileSystemEntry&, FileSystemEntry&) override { return false; }
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                   void* context, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

    // The key of a path: without the mount point (when the path begins with
    // it, at a folder boundary) and without one leading "/".
    EngineString GetKey(const char* path) const;

private:
    struct NodeRef
    {
        ArchiveStorageReader* m_Reader;
        const ArchiveNode* m_Node;
    };
    using NodeMap = std::map<EngineString, NodeRef, std::less<EngineString>,
                             STLAllocator<std::pair<const EngineString, NodeRef>, kMemFile, 16>>;
    using ArchiveMap = std::map<EngineString, ArchiveStorageReader*, std::less<EngineString>,
                                STLAllocator<std::pair<const EngineString, ArchiveStorageReader*>, kMemFile, 16>>;

    // Under m_Mutex.
    void AddNodes(ArchiveStorageReader* reader);
    void RemoveNodes(ArchiveStorageReader* reader);
    const NodeRef* FindNode(const EngineString& key) const;

    EngineString m_MountPoint;
    dynamic_array<ArchiveStorageReader*> m_Readers; // in the order added
    ArchiveMap m_Archives;                          // path -> reader mounted (and owned) here
    NodeMap m_Nodes;
    mutable Mutex m_Mutex;
};
} // namespace Nuvra
