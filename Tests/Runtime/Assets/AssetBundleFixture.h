#pragma once
// Fixtures of the asset-bundle tests: bundles made the way a build makes
// them, with our own writers. A bundle file is a serialized file holding
// the AssetBundle object and stand-in textures behind it; an archive packs
// such files (or any bytes) as its entries. Loads feed the archive's bytes
// in small pieces, as a download would.

#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
class AssetBundle;
}

namespace Nuvra::Testing
{
// An object of a stored file: (file path name, path ID).
struct StoredRef
{
    std::string m_File;
    int64_t m_PathID = 0;
};

struct BundleContainerEntry
{
    std::string m_Key;
    int32_t m_PreloadIndex = 0;
    int32_t m_PreloadSize = 0;
    StoredRef m_Asset;
};

// Where a build puts the bundle object in the bundle's first file.
constexpr int64_t kBundlePathID = 1;

struct BundleSpec
{
    int32_t m_Textures = 0;               // stand-in textures at path IDs 2..m_Textures + 1
    std::vector<int64_t> m_ScriptPathIDs; // of those, the ones stored as script assets (class 115)
    bool m_WithBundleObject = true;       // the AssetBundle object at kBundlePathID
    std::string m_Name;                   // m_AssetBundleName
    std::vector<std::string> m_Dependencies;
    bool m_Scenes = false;
    std::vector<StoredRef> m_PreloadTable;
    std::vector<BundleContainerEntry> m_Container;
};

struct ArchiveEntry
{
    std::string m_Path;
    std::string m_Bytes;
    uint32_t m_Flags = 4; // a serialized file
};

struct LoadOptions
{
    uint32_t m_ExpectedCrc = 0;
    bool m_CompressStorage = true;
    bool m_CompatibilityChecks = true;
    size_t m_PieceSize = 97;
    std::string m_CacheKey; // empty: kept in memory
};

// The bundle's stream load, released twice (a new one holds two references).
struct LoadHandle
{
    AssetBundleLoadFromStreamAsyncOperation* m_Operation = nullptr;
    LoadHandle() = default;
    LoadHandle(const LoadHandle&) = delete;
    LoadHandle& operator=(const LoadHandle&) = delete;
    ~LoadHandle();
    AssetBundleLoadFromStreamAsyncOperation* operator->() const { return m_Operation; }
};

class AssetBundleFixture : public SceneLoadFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The serialized file's bytes (written at a temporary path first).
    std::string MakeBundleFile(const std::string& fileName, const BundleSpec& spec);
    // Writes the bundle file and lets the persistent manager find it under fileName.
    void StoreBundleFile(const std::string& fileName, const BundleSpec& spec);
    // An archive of the entries back to back in one block (LZ4 chunks, or
    // raw); with tableFirst the directory comes before the data.
    std::string MakeArchive(const std::vector<ArchiveEntry>& entries, bool lz4 = true,
                            bool tableFirst = true);
    // An archive of one bundle file named entryName.
    std::string MakeBundleArchive(const std::string& entryName, const BundleSpec& spec, bool lz4 = true);

    // Feeds the bytes and finishes; the operation is not queued.
    void Feed(LoadHandle& load, const std::string& bytes, const LoadOptions& options = {},
              const char* name = nullptr);
    // Feeds, finishes, queues on the preload manager and runs frames until done.
    void Load(LoadHandle& load, const std::string& bytes, const LoadOptions& options = {},
              const char* name = nullptr);
    // The registered bundle of a finished load (null on failure).
    AssetBundle* LoadBundle(LoadHandle& load, const std::string& bytes, const LoadOptions& options = {});

    int32_t IDOf(const StoredRef& ref);
};

std::vector<std::string> LoggedTexts(const LogCapture& log);
} // namespace Nuvra::Testing
