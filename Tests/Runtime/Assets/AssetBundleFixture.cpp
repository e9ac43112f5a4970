/*
 * Builds asset bundles as bytes and runs them through a stream load. A BundleSpec becomes a
 * serialized file, then an archive entry, then a series of pieces fed to an operation that the
 * preload manager integrates. StoreBundleFile is the shorter route: it leaves the serialized file
 * on disk under a name the persistent manager can find, with no archive around it. SetUp and
 * TearDown give each test its own bundle manager, while one environment for the whole process
 * supplies the application root.
 */
#include "Tests/Runtime/Assets/AssetBundleFixture.h"

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include "Runtime/Player/Caching/DownloadCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace Nuvra::Testing
{
namespace
{
// The application root of this binary (the download cache lives below it):
// a fresh folder, removed at the end.
class ApplicationRootEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X's, so this has to be a writable array, not
        // a pointer to a literal.
        char folder[] = "/tmp/nuvra-assets-root-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Root = folder;
        // The final 1 overwrites a value inherited from the shell.
        setenv("NUVRA_APPLICATION_ROOT", m_Root.c_str(), 1);
    }
    void TearDown() override
    {
        DestroyCachingManager();
        std::error_code ignored;
        // With an error_code, a failed removal is reported there and not thrown.
        std::filesystem::remove_all(m_Root, ignored);
    }
    std::string m_Root;
};
::testing::Environment* const s_RootEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationRootEnvironment);

constexpr uint64_t kArchiveChunkSize = 4096;
// Shared by MakeBundleFile and MakeArchive and never reset, so names don't repeat within a
// process: a first MakeBundleArchive call writes file1, then archive2.
int s_TemporaryFileNumber = 0;

std::string ReadFileBytes(const std::string& path)
{
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

LoadHandle::~LoadHandle()
{
    // A handle that was never fed holds no operation and has nothing to release.
    if (m_Operation == nullptr)
        return;
    AsyncOperation::Release(m_Operation);
    AsyncOperation::Release(m_Operation);
}

std::vector<std::string> LoggedTexts(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const LogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.m_Message);
    return texts;
}

void AssetBundleFixture::SetUp()
{
    // A fresh manager per test, over whatever interface the scene fixture installs.
    DestroyAssetBundleManager();
    SceneLoadFixture::SetUp();
    CreateAssetBundleManager();
}

void AssetBundleFixture::TearDown()
{
    // Bundles still loaded go first, with their files and folders.
    dynamic_array<int32_t> bundles(kMemTempAlloc);
    // The IDs are gathered before the first unload, because unloading takes objects out of the map
    // being searched.
    FindAllObjectIDsOfClass(ClassIDs::AssetBundle, bundles, true);
    for (int32_t id : bundles)
    {
        AssetBundle* bundle = dynamic_cast<AssetBundle*>(FindInObjectIDMap(id));
        // Bundles without an archive reader, such as those a test resolves from a stored file,
        // don't go through UnloadAssetBundle here.
        if (bundle != nullptr && bundle->m_ArchiveReader != nullptr)
            UnloadAssetBundle(bundle, true);
    }
    DestroyAssetBundleManager();
    SceneLoadFixture::TearDown();
}

int32_t AssetBundleFixture::IDOf(const StoredRef& ref)
{
    return m_Manager->PathAndPathIDToInstanceID(ref.m_File.c_str(), ref.m_PathID);
}

// The objects exist only to be written: they are made, linked, saved to a temporary file and
// destroyed, and the file's bytes are the result. With m_Textures = 2 the textures get path IDs 2
// and 3; ID 1 stays free for the bundle object.
std::string AssetBundleFixture::MakeBundleFile(const std::string& fileName, const BundleSpec& spec)
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> made;
    std::map<int64_t, Object*> own;
    for (int64_t pathID = 2; pathID <= spec.m_Textures + 1; ++pathID)
    {
        Object* texture = MakeTestObject<StandInTexture2D>();
        made.push_back(texture);
        own[pathID] = texture;
        const bool script = std::count(spec.m_ScriptPathIDs.begin(), spec.m_ScriptPathIDs.end(), pathID) != 0;
        writer.AddObject(*texture, pathID, script ? int32_t(ClassIDs::ScriptAsset) : -1);
    }
    // References into other files go through the writer's external references.
    std::map<std::string, int32_t> externals;
    // Turns a StoredRef into a pointer the writer can store. A reference to this same file must
    // name a texture made above, since own.at throws for any other path ID, the bundle object's
    // included.
    auto reference = [&](const StoredRef& ref)
    {
        if (ref.m_File == fileName)
            return PPtr<Object>(own.at(ref.m_PathID));
        auto found = externals.find(ref.m_File);
        // Each external file is added once; later references to it reuse the index.
        if (found == externals.end())
            found = externals.emplace(ref.m_File, writer.AddExternalReference(ref.m_File.c_str())).first;
        const int32_t id = IDOf(ref);
        // Ties the instance ID to its file index and path ID, so the writer can translate the
        // pointer when it meets it in the bundle's tables.
        writer.MapExternalObject(id, found->second, ref.m_PathID);
        return PPtr<Object>::FromInstanceID(id);
    };
    // Without the bundle object, the spec's name, dependencies, preload table and container are
    // ignored.
    if (spec.m_WithBundleObject)
    {
        AssetBundle* bundle = MakeTestObject<AssetBundle>();
        made.push_back(bundle);
        bundle->SetName(spec.m_Name.c_str());
        bundle->m_AssetBundleName = spec.m_Name.c_str();
        for (const std::string& dependency : spec.m_Dependencies)
            bundle->m_Dependencies.emplace_back(dependency.c_str());
        bundle->m_IsStreamedSceneAssetBundle = spec.m_Scenes;
        // Order matters: container entries select their slice of this table by index and size.
        for (const StoredRef& ref : spec.m_PreloadTable)
            bundle->m_PreloadTable.push_back(reference(ref));
        for (const BundleContainerEntry& entry : spec.m_Container)
            bundle->m_Container.emplace(
                entry.m_Key.c_str(),
                AssetInfo{entry.m_PreloadIndex, entry.m_PreloadSize, reference(entry.m_Asset)});
        writer.AddObject(*bundle, kBundlePathID);
    }
    const std::string path = m_Folder.Path(("file" + std::to_string(++s_TemporaryFileNumber)).c_str());
    EXPECT_TRUE(writer.WriteToFile(path.c_str()));
    for (Object* object : made)
        DestroySingleObject(object);
    return ReadFileBytes(path);
}

void AssetBundleFixture::StoreBundleFile(const std::string& fileName, const BundleSpec& spec)
{
    const std::string bytes = MakeBundleFile(fileName, spec);
    const std::string path = m_Folder.Path(fileName.c_str());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is mapped.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    m_Manager->SetPathRemap(fileName.c_str(), path.c_str());
}

std::string AssetBundleFixture::MakeArchive(const std::vector<ArchiveEntry>& entries, bool lz4,
                                            bool tableFirst)
{
    const std::string path = m_Folder.Path(("archive" + std::to_string(++s_TemporaryFileNumber)).c_str());
    ArchiveStorageWriter writer;
    EXPECT_TRUE(writer.Begin(path.c_str(), tableFirst, false));
    EXPECT_TRUE(writer.BeginBlock(lz4 ? kCompressionLz4 : kCompressionNone,
                                  ArchiveStorageWriter::kDefaultLevel, kArchiveChunkSize));
    // Offsets count uncompressed bytes within the block: entries of 3000 and 500 bytes start at 0
    // and 3000.
    uint64_t offset = 0;
    for (const ArchiveEntry& entry : entries)
    {
        EXPECT_TRUE(writer.AddData(entry.m_Bytes.data(), entry.m_Bytes.size()));
        EXPECT_TRUE(writer.AddNode(entry.m_Path.c_str(), entry.m_Flags, offset, entry.m_Bytes.size()));
        offset += entry.m_Bytes.size();
    }
    EXPECT_TRUE(writer.End(nullptr));
    return ReadFileBytes(path);
}

std::string AssetBundleFixture::MakeBundleArchive(const std::string& entryName, const BundleSpec& spec,
                                                  bool lz4)
{
    // The bundle file refers to itself through its mounted path.
    const std::string mounted = (GetArchiveMountPath(entryName.c_str()) + entryName.c_str()).c_str();
    // References in the spec have to spell the mounted path exactly, or MakeBundleFile treats them
    // as pointing to another file.
    return MakeArchive({ArchiveEntry{entryName, MakeBundleFile(mounted, spec)}}, lz4);
}

void AssetBundleFixture::Feed(LoadHandle& load, const std::string& bytes, const LoadOptions& options,
                              const char* name)
{
    // Replaces whatever the handle held without releasing it, so each load needs a fresh
    // LoadHandle.
    load.m_Operation =
        NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)(name != nullptr ? name : "test");
    load->SetExpectedCrc(options.m_ExpectedCrc);
    load->SetCompressStorage(options.m_CompressStorage);
    load->SetCompatibilityChecks(options.m_CompatibilityChecks);
    load->SetCacheKey(EngineString(options.m_CacheKey.c_str()));
    // 250 bytes at the default piece size go in as 97, 97 and 56. Empty input feeds nothing, and a
    // piece size of zero would never advance.
    for (size_t at = 0; at < bytes.size(); at += options.m_PieceSize)
    {
        if (!load->FeedData(bytes.data() + at, std::min(options.m_PieceSize, bytes.size() - at)))
            break;
    }
    // Also called after a refused piece; the outcome is read from the operation, not returned
    // here.
    load->FinishFeeding();
}

void AssetBundleFixture::Load(LoadHandle& load, const std::string& bytes, const LoadOptions& options,
                              const char* name)
{
    Feed(load, bytes, options, name);
    AssetBundleLoadFromStreamAsyncOperation* operation = load.m_Operation;
    GetPreloadManager().QueueOperation(operation);
    // Failed loads reach the integrated state too, so this wait ends for them as well.
    RunFramesUntil([operation] { return operation->GetState() == kPreloadOperationIntegrated; });
}

AssetBundle* AssetBundleFixture::LoadBundle(LoadHandle& load, const std::string& bytes,
                                            const LoadOptions& options)
{
    Load(load, bytes, options);
    // ASSERT macros need a void function, so a failure is recorded and the test goes on; callers
    // check the returned pointer themselves.
    EXPECT_EQ(load->GetErrorText(), "");
    return load->GetAssetBundle();
}
} // namespace Nuvra::Testing
