#pragma once
// HandlerChain: a handler that asks several handlers in turn, from the last
// added to the first. The root becomes a chain [local disk, player data
// archive] once the archive is mounted, so the archive answers first and the
// disk serves what it does not hold. The chain does not own its handlers.
//
//   HandlerChain chain;
//   chain.AddHandler(&local);
//   chain.AddHandler(&archive);   // asked first

#include "Runtime/Files/FileSystemHandler.h"

namespace Nuvra
{
class HandlerChain : public FileSystemHandler
{
public:
    HandlerChain();
    void AddHandler(FileSystemHandler* handler);

    // Reached only for entries that never opened: an opened entry is bound
    // to the member that opened it.
    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead) override;
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t& bytesRead) override;
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten) override;
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t& bytesWritten) override;
    bool Close(FileSystemEntry&) override { return true; }
    bool Seek(FileSystemEntry&, int64_t, uint32_t) override { return false; }
    uint64_t GetPosition(FileSystemEntry&) override { return 0; }
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t GetLength(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    EngineString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "Chain"; }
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
    bool DeleteRecursive(FileSystemEntry& entry) override { return Delete(entry, true); }
    bool ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                   void* context, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    // The first member, from the last added, for which ask answers true.
    template <class Ask> bool FirstSuccess(Ask ask);
    // The first member, from the last added, that holds the entry.
    FileSystemHandler* Owner(FileSystemEntry& entry);

    dynamic_array<FileSystemHandler*> m_Handlers;
};
} // namespace Nuvra
