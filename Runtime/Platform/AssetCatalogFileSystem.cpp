/*
 * Serves read-only files whose paths start with a root prefix from a folder on disk. Opening maps
 * the path to a file, loads all of it into memory and hangs the buffer on the entry; reads, seeks
 * and length queries then work on that buffer until Close frees it. Existence, and the length of
 * an entry that is not open, are answered from the disk instead. Operations that would change
 * files fail. The create function registers the handler with the file system, and the destroy
 * function unregisters it before deleting it.
 */
#include "Runtime/Platform/AssetCatalogFileSystem.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/PathUtilities.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace Nuvra
{
namespace
{
constexpr const char* kAssetCatalogRoot = "res:";
constexpr const char* kAssetCatalogFolder = "res";

// An open file: the whole asset's data, as the catalog hands it out.
struct OpenAsset
{
    explicit OpenAsset(MemLabel label) : m_Data(label) {}
    dynamic_array<uint8_t> m_Data;
    uint64_t m_Position = 0;
};

// Accepts the empty path that FilePathOf returns for a refused name and reports false for it.
// Directories fail as well, and size is written only on success.
bool RegularFileSize(const EngineString& path, uint64_t& size)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

// Null while the entry is not open, which callers must check. The cast is unchecked, so m_OpenFile
// must have been set by this handler's Open.
OpenAsset* AssetOf(FileSystemEntry& entry)
{
    return static_cast<OpenAsset*>(entry.m_OpenFile);
}
} // namespace

AssetCatalogFileSystem::AssetCatalogFileSystem(const char* root, const char* folder) : m_Root(root), m_Folder(folder)
{
}

AssetCatalogFileSystem::~AssetCatalogFileSystem() = default;

// Turns a rooted path into a path on disk, or an empty string when the name is refused. With the
// root "res:", both "res:ui/a.png" and "res:/ui/a.png" become "ui/a.png" inside m_Folder.
EngineString AssetCatalogFileSystem::FilePathOf(const char* path) const
{
    std::string_view name(path);
    // substr shortens itself to the text available, so a path shorter than the root simply
    // compares unequal.
    if (name.substr(0, m_Root.size()) != std::string_view(m_Root.c_str(), m_Root.size()))
        return EngineString();
    name.remove_prefix(m_Root.size());
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    // Names come from scripts and data: never let one reach outside the folder.
    if (name.empty() || PathHasParentComponent(name) || name.find('\\') != std::string_view::npos)
        return EngineString();
    return JoinPath(m_Folder, name);
}

// Fails with NotSupported recorded, so the caller can tell this from a plain false answer.
bool AssetCatalogFileSystem::Refuse(FileSystemEntry& entry)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return false;
}

// Only the exact read mode is accepted, and an entry that is already open is refused, which keeps
// its buffer from being overwritten and leaked. A missing file and an empty one both give
// NotFound.
bool AssetCatalogFileSystem::Open(FileSystemEntry& entry, uint32_t mode, uint32_t)
{
    if (mode != kFileOpenRead || entry.m_OpenFile != nullptr)
        return false;
    const EngineString file = FilePathOf(entry.Path());
    uint64_t size = 0;
    if (!RegularFileSize(file, size) || size == 0)
    {
        entry.m_LastError = FileSystemError::NotFound;
        return false;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr)
    {
        entry.m_LastError = FileSystemError::NotFound;
        return false;
    }
    OpenAsset* asset = NUVRA_NEW(OpenAsset, kMemFile)(kMemFile);
    if (asset == nullptr)
    {
        std::fclose(stream);
        entry.m_LastError = FileSystemError::Failed;
        return false;
    }
    asset->m_Data.resize_uninitialized(size);
    // The size check catches a buffer that could not grow, before fread writes into it. A short
    // read also counts as failure, because the rest of the buffer would be uninitialised.
    const bool complete = asset->m_Data.size() == size && std::fread(asset->m_Data.data(), 1, size, stream) == size;
    std::fclose(stream);
    if (!complete)
    {
        NUVRA_DELETE(asset, kMemFile);
        entry.m_LastError = FileSystemError::Failed;
        return false;
    }
    // The entry takes over the buffer only once it is complete; from here Close is what frees it.
    entry.m_OpenFile = asset;
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
    entry.m_LastError = FileSystemError::None;
    return true;
}

// Reads what is left when the request runs past the end: with 10 bytes, offset 8 and length 5, it
// copies 2 and leaves the position at 10. An offset beyond the end still succeeds with 0 bytes.
bool AssetCatalogFileSystem::ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                                    uint64_t& bytesRead)
{
    OpenAsset* asset = AssetOf(entry);
    if (asset == nullptr)
        return false;
    const uint64_t size = asset->m_Data.size();
    uint64_t count = 0;
    if (offset <= size)
    {
        // Comparing with size - offset avoids the overflow that offset + length could cause; the
        // test above keeps the subtraction from wrapping.
        count = length < size - offset ? length : size - offset;
        if (count > 0)
            std::memcpy(buffer, asset->m_Data.data() + offset, count);
    }
    // Positioned reads move the shared position too, so a following Read continues from here.
    asset->m_Position = offset + count;
    bytesRead = count;
    return true;
}

bool AssetCatalogFileSystem::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    OpenAsset* asset = AssetOf(entry);
    if (asset == nullptr)
        return false;
    return ReadAt(entry, asset->m_Position, length, buffer, bytesRead);
}

bool AssetCatalogFileSystem::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool AssetCatalogFileSystem::Write(FileSystemEntry&, uint64_t, const void*, uint64_t&)
{
    return false;
}

// Clearing m_OpenFile makes a second Close return false instead of freeing twice, and lets the
// entry be opened again.
bool AssetCatalogFileSystem::Close(FileSystemEntry& entry)
{
    OpenAsset* asset = AssetOf(entry);
    if (asset == nullptr)
        return false;
    NUVRA_DELETE(asset, kMemFile);
    entry.m_OpenFile = nullptr;
    return true;
}

// A refused seek leaves the position as it was. Moving exactly to the end is allowed, and the next
// Read then returns 0 bytes.
bool AssetCatalogFileSystem::Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin)
{
    OpenAsset* asset = AssetOf(entry);
    if (asset == nullptr)
        return false;
    const int64_t size = static_cast<int64_t>(asset->m_Data.size());
    int64_t target = 0;
    switch (origin)
    {
    case kFileSeekBegin:
        target = offset;
        break;
    case kFileSeekCurrent:
        target = static_cast<int64_t>(asset->m_Position) + offset;
        break;
    case kFileSeekEnd:
        // From the end, the offset counts backwards: with 10 bytes, an offset of 3 lands on 7, and
        // a negative one is refused as past the end.
        target = size - offset;
        break;
    default:
        asset->m_Position = 0;
        return true;
    }
    if (target > size || target < 0)
        return false;
    asset->m_Position = static_cast<uint64_t>(target);
    return true;
}

uint64_t AssetCatalogFileSystem::GetPosition(FileSystemEntry& entry)
{
    OpenAsset* asset = AssetOf(entry);
    return asset != nullptr ? asset->m_Position : 0;
}

bool AssetCatalogFileSystem::SetLength(FileSystemEntry&, uint64_t)
{
    return false;
}

// An open entry answers with the size of its loaded copy, even if the file on disk has changed
// since. Otherwise the disk is asked, and a missing or refused path gives 0.
uint64_t AssetCatalogFileSystem::GetLength(FileSystemEntry& entry)
{
    if (OpenAsset* asset = AssetOf(entry))
        return asset->m_Data.size();
    uint64_t size = 0;
    return RegularFileSize(FilePathOf(entry.Path()), size) ? size : 0;
}

// Tests the prefix alone, so a path can belong to this handler and still be refused by FilePathOf
// when it is opened.
bool AssetCatalogFileSystem::HandlesPath(const char* path)
{
    return std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

EngineString AssetCatalogFileSystem::ToAbsolutePath(const char* path)
{
    return JoinPath(m_Root, path);
}

bool AssetCatalogFileSystem::IsAbsolutePath(const char* path)
{
    return HandlesPath(path);
}

void AssetCatalogFileSystem::Attach(FileSystemEntry& entry)
{
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
}

void AssetCatalogFileSystem::Detach(FileSystemEntry&)
{
}

bool AssetCatalogFileSystem::GetParentPath(const char*, EngineString&)
{
    return false;
}

const char* AssetCatalogFileSystem::GetLastPathComponent(const char*)
{
    return nullptr;
}

bool AssetCatalogFileSystem::IsDirectory(FileSystemEntry&)
{
    return false;
}

bool AssetCatalogFileSystem::IsSymlink(FileSystemEntry& entry)
{
    return Refuse(entry);
}

FileTimestamp AssetCatalogFileSystem::GetModificationTime(FileSystemEntry& entry)
{
    // Called for the recorded error; the returned timestamp is just the default value.
    Refuse(entry);
    return FileTimestamp{};
}

bool AssetCatalogFileSystem::SetFlags(FileSystemEntry&, uint32_t, uint32_t)
{
    return false;
}

bool AssetCatalogFileSystem::CreateFile(FileSystemEntry&)
{
    return false;
}

bool AssetCatalogFileSystem::CreateDirectory(FileSystemEntry&)
{
    return false;
}

bool AssetCatalogFileSystem::Delete(FileSystemEntry&, bool)
{
    return false;
}

bool AssetCatalogFileSystem::ResolveSymlink(FileSystemEntry& entry, FileSystemEntry&)
{
    return Refuse(entry);
}

// Reports success without locking anything.
bool AssetCatalogFileSystem::Lock(FileSystemEntry&, uint32_t)
{
    return true;
}

bool AssetCatalogFileSystem::Copy(FileSystemEntry& source, FileSystemEntry&)
{
    return Refuse(source);
}

bool AssetCatalogFileSystem::Move(FileSystemEntry& source, FileSystemEntry&)
{
    return Refuse(source);
}

bool AssetCatalogFileSystem::Enumerate(FileSystemEntry&, dynamic_array<DirectoryEntryInfo>&, bool, void*, uint32_t)
{
    return false;
}

// An empty file counts as absent, in line with Open, which refuses it too.
bool AssetCatalogFileSystem::Exists(FileSystemEntry& entry)
{
    uint64_t size = 0;
    return RegularFileSize(FilePathOf(entry.Path()), size) && size > 0;
}

// The caller keeps the returned handler and ends it with DestroyAssetCatalogFileSystem. It is
// returned even when there is no file system to register it with.
AssetCatalogFileSystem* CreateAssetCatalogFileSystem(const char* bundlePath)
{
    auto* handler = NUVRA_NEW(AssetCatalogFileSystem, kMemFile)(kAssetCatalogRoot,
                                                                  JoinPath(bundlePath, kAssetCatalogFolder).c_str());
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->RegisterHandler(handler);
    return handler;
}

void DestroyAssetCatalogFileSystem(AssetCatalogFileSystem* handler)
{
    if (handler == nullptr)
        return;
    // Unregister before deleting, so the file system is not left with a pointer to freed memory.
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->UnregisterHandler(handler);
    NUVRA_DELETE(handler, kMemFile);
}
} // namespace Nuvra
