#pragma once
// MemoryFileSystem: a file-system handler over named files kept in memory,
// claiming every path that contains its prefix ("mem:/" for the file
// system's own instance). Keys are case-insensitive for ASCII; files and
// folders are independent map entries, so a file needs no parent folder.
// Readers may share a file; a writer refuses other writers and new readers
// until the last holder closes.
//
//   MemoryFileSystem memory("mem:/");
//   GetFileSystem()->RegisterHandler(&memory);
//   FileSystemEntry entry("mem:/cache/a.bin");      // served by memory

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

#include <map>
#include <string>

namespace Nuvra
{
class MemoryFile;
class MultiBlocksMemoryFileData;

// Node states.
enum MemoryFileNodeState : uint32_t
{
    kMemoryNodeOpenForReading = 1,
    kMemoryNodeOpenForWriting = 2,
    kMemoryNodeIdle = 8,
};

struct MemoryFileNode
{
    MultiBlocksMemoryFileData* m_Data = nullptr; // null for a directory
    FileTimestamp m_ModificationTime;
    uint32_t m_State = kMemoryNodeIdle;
};

class MemoryFileSystem : public FileSystemHandler
{
public:
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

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
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetLength(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    EngineString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry& entry) override;
    const char* GetName() override { return "Memory"; }
    bool GetParentPath(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsSymlink(FileSystemEntry& entry) override;
    FileTimestamp GetModificationTime(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool DeleteRecursive(FileSystemEntry& entry) override;
    bool ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                   void* context, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

    // The node key of a path: the text after the prefix, without leading
    // "/" and one trailing "/", ASCII letters lowered.
    using Key = std::basic_string<char, std::char_traits<char>, STLAllocator<char, kMemFile, 16>>;
    Key GetKey(const char* path) const;

private:
    using NodeMap = std::map<Key, MemoryFileNode, std::less<Key>,
                             STLAllocator<std::pair<const Key, MemoryFileNode>, kMemFile, 16>>;

    MemoryFile* OpenFile(FileSystemEntry& entry, uint32_t mode);
    static bool IsDescendant(const Key& key, const Key& directory);
    static MemoryFile* FileOf(FileSystemEntry& entry);

    Key m_Prefix;
    NodeMap m_Nodes;
    Mutex m_Mutex; // guards m_Nodes and every node
};
} // namespace Nuvra
