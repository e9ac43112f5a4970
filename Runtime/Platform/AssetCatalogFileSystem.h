#pragma once
// AssetCatalogFileSystem: the read-only "res:" files of the application.
// "res:name" (any number of "/" after the root) names the file "name" of the
// folder "res" beside "Data" in the bundle folder. Names that would leave
// that folder ("..", absolute paths) name nothing. Everything that would
// change or list the folder is refused.
//
//   AssetCatalogFileSystem* catalog = CreateAssetCatalogFileSystem(bundlePath);  // registered
//   FileSystemEntry entry("res:/levels.json");
//   DestroyAssetCatalogFileSystem(catalog);                                      // unregistered

#include "Runtime/Files/FileSystemHandler.h"

namespace Nuvra
{
class AssetCatalogFileSystem final : public FileSystemHandler
{
public:
    // root: the path prefix it claims; folder: where its files lie.
    AssetCatalogFileSystem(const char* root, const char* folder);
    ~AssetCatalogFileSystem() override;

    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead) override;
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
    const char* GetName() override { return "AssetCatalog"; }
    bool GetParentPath(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsSymlink(FileSystemEntry& entry) override;
    FileTimestamp GetModificationTime(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive, void* context,
                   uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

private:
    // The file behind a path; empty for names outside the folder.
    EngineString FilePathOf(const char* path) const;
    bool Refuse(FileSystemEntry& entry);

    EngineString m_Root;
    EngineString m_Folder;
};

// Makes the player's "res:" handler over JoinPath(bundlePath, "res") and registers it.
AssetCatalogFileSystem* CreateAssetCatalogFileSystem(const char* bundlePath);
// Unregisters and frees it; null is ignored.
void DestroyAssetCatalogFileSystem(AssetCatalogFileSystem* handler);
} // namespace Nuvra
