// Stream loads of asset bundles: bytes fed in small pieces become a stored
// archive in a memory folder, mounted in place and opened; the checks on
// the way (serialized files, CRC, files already open, the bundle object)
// with their error codes and messages, and the state a failure leaves.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/Assets/AssetBundleFixture.h"

#include <gtest/gtest.h>

#include <cctype>

namespace Nuvra::Testing
{
namespace
{
constexpr const char* kHeroes = "CAB-heroes";
// What GetArchiveMountPath(kHeroes) followed by kHeroes gives; the two constants have to change
// together.
constexpr const char* kHeroesFile = "archive:/CAB-heroes/CAB-heroes";

class AssetBundleLoadTest : public AssetBundleFixture
{
protected:
    // Two textures, at path IDs 2 and 3. The one container entry names texture 2 and takes the
    // slice of size 1 at index 0 of the preload table, which is texture 3. The self argument must
    // equal the name the file is made under, so that both references stay inside the file.
    static BundleSpec Heroes(const char* self = kHeroesFile)
    {
        BundleSpec spec;
        spec.m_Textures = 2;
        spec.m_Name = "heroes";
        spec.m_PreloadTable = {{self, 3}};
        spec.m_Container = {{"a/hero.png", 0, 1, {self, 2}}};
        return spec;
    }
    // Nothing of a bundle is left in the file system or the persistent manager.
    void ExpectNothingMounted(const char* path)
    {
        EXPECT_FALSE(m_Manager->IsStreamLoaded(path)) << path;
        // This asks about the file system as a whole, not about path, so the helper fits only
        // where no other bundle is still mounted.
        EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
    }
};

TEST(AssetBundleMountPrefix, FollowsTheFirstEntrysNameWithCase)
{
    // CAB- and CustomAssetBundle- names get a folder of their own. BuildPlayer- names also lose
    // their extension, so Level1 and Level1.sharedAssets share one folder. Everything else,
    // including the same prefixes in lower case, goes to the root.
    const std::pair<const char*, const char*> cases[] = {
        {"CAB-1234", "archive:/CAB-1234/"},
        {"CustomAssetBundle-7", "archive:/CustomAssetBundle-7/"},
        {"BuildPlayer-Level1.sharedAssets", "archive:/BuildPlayer-Level1/"},
        {"BuildPlayer-Level1", "archive:/BuildPlayer-Level1/"},
        {"cab-1234", "archive:/"},
        {"buildplayer-x", "archive:/"},
        {"Level1", "archive:/"},
    };
    for (const auto& [name, mount] : cases)
        EXPECT_EQ(GetArchiveMountPath(name), mount) << name;
}

TEST_F(AssetBundleLoadTest, AStreamedBundleIsStoredInMemoryMountedInPlaceAndRegistered)
{
    const std::string bytes = MakeBundleArchive(kHeroes, Heroes());
    LoadHandle watched;
    // Fed by hand and not through Load, so that progress can be read between pieces.
    watched.m_Operation =
        NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("http://host/heroes");
    float last = 0.0f;
    for (size_t at = 0; at < bytes.size(); at += 61)
    {
        ASSERT_TRUE(watched->FeedData(bytes.data() + at, std::min<size_t>(61, bytes.size() - at)));
        EXPECT_GE(watched->GetProgress(), last);
        // Feeding alone never passes 0.9; the rest is kept for the bundle itself, and 1.0 shows up
        // after integration.
        EXPECT_LE(watched->GetProgress(), 0.9f);
        last = watched->GetProgress();
    }
    EXPECT_EQ(watched->GetArchiveSize(), bytes.size());
    ASSERT_TRUE(watched->FinishFeeding());
    EXPECT_FLOAT_EQ(watched->GetProgress(), 0.9f) << "all bytes, no bundle yet";
    // A good stream is not done until it is integrated, whereas a failed one is done as soon as
    // feeding ends.
    EXPECT_FALSE(watched->IsDone());

    // The archive went to a memory folder named after its first entry.
    const std::string folder = watched->GetFolderPath().c_str();
    // 15 characters of prefix and 32 hex digits make 47. This is an ASSERT because the substr
    // below subtracts 32 from the size, which would wrap around on a shorter string.
    ASSERT_EQ(folder.size(), std::string("mem:/CAB-heroes").size() + 32) << folder;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(folder.rfind("mem:/CAB-heroes", 0), 0u) << folder;
    // The cast keeps a negative char out of isxdigit, where it would be undefined behaviour.
    for (char c : folder.substr(folder.size() - 32))
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << folder;
    // No cache key was set, so the archive belongs to a memory folder and not to the download
    // cache.
    EXPECT_FALSE(watched->IsCacheEntryFolder());
    EXPECT_TRUE(FileExists((folder + "/__data").c_str()));

    GetPreloadManager().QueueOperation(watched.m_Operation);
    AssetBundleLoadFromStreamAsyncOperation* operation = watched.m_Operation;
    RunFramesUntil([operation] { return operation->IsDone(); });
    AssetBundle* bundle = watched->GetAssetBundle();
    ASSERT_NE(bundle, nullptr) << watched->GetErrorText().c_str();
    EXPECT_EQ(watched->GetProgress(), 1.0f);
    EXPECT_EQ(GetAssetBundleManager()->FindBundleByName(EngineString("heroes")), bundle);
    // 1 comes with a stored bundle object; a load that finds none, with the checks off, ends with
    // 0.
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
    EXPECT_EQ(bundle->m_FolderPath, folder.c_str());
    EXPECT_TRUE(m_Manager->IsStreamLoaded(kHeroesFile));
    // Its assets load from the mounted archive.
    const int32_t hero = IDOf({kHeroesFile, 2});
    // Resolving the ID reads the texture through the mount, so this covers more than the bundle
    // object being present.
    ASSERT_NE(ResolveInstanceId(hero), nullptr);
    dynamic_array<int32_t> slice(kMemTempAlloc);
    EXPECT_TRUE(bundle->AppendPreloadRange(hero, slice));
    // The range holds what the asset brings along, texture 3, and not the asset itself.
    EXPECT_EQ(std::vector<int32_t>(slice.begin(), slice.end()), std::vector<int32_t>{IDOf({kHeroesFile, 3})});

    UnloadAssetBundle(bundle, true);
    // Looked up in the map and not resolved, since resolving could try to load the object again.
    EXPECT_EQ(FindInObjectIDMap(hero), nullptr) << "unloaded with its objects";
    EXPECT_FALSE(DirectoryExists(folder.c_str())) << "a memory folder goes with its bundle";
    EXPECT_EQ(GetAssetBundleManager()->FindBundleByName(EngineString("heroes")), nullptr);
    ExpectNothingMounted(kHeroesFile);
}

TEST_F(AssetBundleLoadTest, TheFirstEntryDecidesWhereTheFilesAreMounted)
{
    // One name for each kind of mount: a folder of its own, a folder without the extension, and
    // the root, where the file becomes archive:/cab-1234.
    for (const char* entry : {"CAB-1234", "BuildPlayer-Level1.sharedAssets", "cab-1234"})
    {
        SCOPED_TRACE(entry);
        const std::string path = (GetArchiveMountPath(entry) + entry).c_str();
        LoadHandle load;
        AssetBundle* bundle = LoadBundle(load, MakeBundleArchive(entry, Heroes(path.c_str())));
        ASSERT_NE(bundle, nullptr);
        EXPECT_TRUE(m_Manager->IsStreamLoaded(path.c_str())) << path;
        EXPECT_NE(ResolveInstanceId(IDOf({path, 2})), nullptr);
        // Unloaded within the loop, because ExpectNothingMounted needs the file system free of
        // other bundles.
        UnloadAssetBundle(bundle, true);
        ExpectNothingMounted(path.c_str());
    }
}

TEST_F(AssetBundleLoadTest, BadStreamsFailWithTheirCodeAndLogItOnceWhenIntegrated)
{
    const std::string good = MakeBundleArchive(kHeroes, Heroes());
    struct Case
    {
        const char* m_What;
        std::string m_Bytes;
        int32_t m_Code;
        bool m_RefusedWhileFeeding;
    };
    // Code 4 stands for archives that can be read but whose entries are unacceptable, code 9 for
    // data that isn't a whole archive. Both entries with bad paths carry a proper bundle file, so
    // the path alone gets them refused. A truncated or empty stream has no wrong piece in it, so
    // the failure appears only when feeding finishes.
    const Case cases[] = {
        {"no serialized file", MakeArchive({ArchiveEntry{"CAB-text", std::string(3000, 't'), 0}}), 4, true},
        {"an entry climbing out", MakeArchive({ArchiveEntry{"../CAB-x", MakeBundleFile("x", Heroes("x"))}}),
         4, true},
        {"an absolute entry", MakeArchive({ArchiveEntry{"/tmp/CAB-x", MakeBundleFile("y", Heroes("y"))}}), 4,
         true},
        {"not an archive", std::string(500, 'x'), 9, true},
        {"truncated", good.substr(0, good.size() / 2), 9, false},
        {"nothing", std::string(), 9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        LogCapture log;
        LoadHandle load;
        load.m_Operation = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("bad");
        bool refused = false;
        // Feed would hide whether a piece was refused, so the loop is written out here. Empty
        // input skips it and goes straight to FinishFeeding.
        for (size_t at = 0; at < c.m_Bytes.size(); at += 50)
        {
            if (!load->FeedData(c.m_Bytes.data() + at, std::min<size_t>(50, c.m_Bytes.size() - at)))
            {
                refused = true;
                break;
            }
        }
        EXPECT_EQ(refused, c.m_RefusedWhileFeeding);
        if (refused)
        {
            EXPECT_FALSE(load->FeedData(c.m_Bytes.data(), 1)) << "later feeds are refused too";
        }
        EXPECT_FALSE(load->FinishFeeding());
        EXPECT_EQ(load->GetErrorCode(), c.m_Code);
        // Code and text are already set at this point; only the logging waits for integration.
        EXPECT_EQ(load->GetErrorText(),
                  AssetBundleLoadFromAsyncOperation::FormatErrorMessage(c.m_Code, "bad"));
        EXPECT_TRUE(load->IsDone());
        EXPECT_TRUE(LoggedTexts(log).empty()) << "nothing is logged before integration";

        // A failed operation is queued like a good one, because integrating it is what logs the
        // error.
        GetPreloadManager().QueueOperation(load.m_Operation);
        AssetBundleLoadFromStreamAsyncOperation* operation = load.m_Operation;
        RunFramesUntil([operation] { return operation->GetState() == kPreloadOperationIntegrated; });
        // Comparing the whole list also proves that the message was logged just once.
        EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{load->GetErrorText().c_str()});
        EXPECT_EQ(load->GetAssetBundle(), nullptr);
    }
    EXPECT_FALSE(GetAssetBundleFileSystem().IsRegistered());
}

TEST_F(AssetBundleLoadTest, TheCrcIsCheckedWhereItIsComputedAndZeroSkipsIt)
{
    const std::string file = MakeBundleFile(kHeroesFile, Heroes());
    // The sum covers the serialized file's own bytes, not the archive around them, so one value
    // serves all three storages however they are compressed.
    const uint32_t crc = Crc32(file.data(), file.size());
    struct Storage
    {
        const char* m_What;
        bool m_SourceLz4;
        bool m_StoreLz4;
    };
    // What happens depends on whether source and storage agree: raw stored as LZ4 is converted,
    // while raw to raw and LZ4 to LZ4 are copied.
    const Storage storages[] = {
        {"re-encoded: the converter sums", false, true},
        {"copied raw: summed when opened", false, false},
        {"copied LZ4: summed through the decoder when opened", true, true},
    };
    for (const Storage& storage : storages)
    {
        const std::string bytes = MakeArchive({ArchiveEntry{kHeroes, file}}, storage.m_SourceLz4);
        // The right sum, zero for no check, and a wrong one: XOR with a nonzero constant always
        // differs from crc.
        for (const uint32_t expected : {crc, 0u, crc ^ 0x5a5au})
        {
            SCOPED_TRACE(FormatString("%s, expected %x", storage.m_What, expected).c_str());
            LogCapture log;
            LoadHandle load;
            LoadOptions options;
            options.m_ExpectedCrc = expected;
            options.m_CompressStorage = storage.m_StoreLz4;
            Load(load, bytes, options, "http://host/heroes");
            if (expected != (crc ^ 0x5a5au))
            {
                AssetBundle* bundle = load->GetAssetBundle();
                ASSERT_NE(bundle, nullptr) << load->GetErrorText().c_str();
                // Without this the next round would fail as already loaded, since it mounts the
                // same files.
                UnloadAssetBundle(bundle, true);
                continue;
            }
            EXPECT_EQ(load->GetErrorCode(), kAssetBundleInvalidCrc);
            // The message gives the expected sum first and the computed one second, both in hex.
            const std::string message =
                FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load "
                             "AssetBundle 'http://host/heroes'",
                             expected, crc)
                    .c_str();
            EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{message});
            ExpectNothingMounted(kHeroesFile);
        }
    }
}

TEST_F(AssetBundleLoadTest, ASecondLoadOfTheSameFilesFailsAndLeavesTheFirstAlone)
{
    const std::string bytes = MakeBundleArchive(kHeroes, Heroes());
    LoadHandle first;
    AssetBundle* bundle = LoadBundle(first, bytes);
    ASSERT_NE(bundle, nullptr);
    LogCapture log;
    LoadHandle second;
    // The same bytes have the same first entry and so the same mount path, which the first bundle
    // already occupies.
    Load(second, bytes, {}, "again");
    EXPECT_EQ(second->GetErrorCode(), kAssetBundleAlreadyLoaded);
    EXPECT_EQ(LoggedTexts(log),
              std::vector<std::string>{"The AssetBundle 'again' can't be loaded because another "
                                       "AssetBundle with the same files is already loaded."});
    EXPECT_EQ(GetAssetBundleManager()->FindBundleByName(EngineString("heroes")), bundle);
    EXPECT_TRUE(m_Manager->IsStreamLoaded(kHeroesFile));
    EXPECT_TRUE(GetAssetBundleFileSystem().IsRegistered());
    // Texture 3 was not resolved earlier in this test, so the check needs the first bundle's
    // archive to be readable after the failed load. The bundle itself is left for TearDown to
    // unload.
    EXPECT_NE(ResolveInstanceId(IDOf({kHeroesFile, 3})), nullptr) << "the first bundle's files still read";
}

TEST_F(AssetBundleLoadTest, AFirstFileWithoutABundleObjectIsRefusedOnlyWithChecksOn)
{
    BundleSpec plain = Heroes();
    // The file then holds just textures 2 and 3; the name and tables from Heroes are not written.
    plain.m_WithBundleObject = false;
    const std::string bytes = MakeBundleArchive(kHeroes, plain);
    {
        LogCapture log;
        LoadHandle load;
        Load(load, bytes, {}, "old");
        EXPECT_EQ(load->GetErrorCode(), kAssetBundleIncompatible);
        EXPECT_EQ(LoggedTexts(log),
                  std::vector<std::string>{"The AssetBundle 'old' could not be loaded because it is "
                                           "not compatible with this newer version of the Nuvra "
                                           "runtime. Rebuild the AssetBundle to fix this error."});
        // The failed mount left the file system and the persistent manager as they were.
        ExpectNothingMounted(kHeroesFile);
        // No half-made bundle object may outlive the failure either.
        dynamic_array<int32_t> bundles(kMemTempAlloc);
        FindAllObjectIDsOfClass(ClassIDs::AssetBundle, bundles, false);
        EXPECT_TRUE(bundles.empty());
    }
    LoadOptions unchecked;
    // The same bytes now load, which also shows that the refused attempt doesn't block a later
    // one.
    unchecked.m_CompatibilityChecks = false;
    LoadHandle load;
    AssetBundle* bundle = LoadBundle(load, bytes, unchecked);
    ASSERT_NE(bundle, nullptr);
    // The bundle returned is an empty one made during the load: no container, no name and
    // compatibility 0, though the file's textures are mounted.
    EXPECT_TRUE(bundle->m_Container.empty());
    EXPECT_TRUE(bundle->m_AssetBundleName.empty());
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    EXPECT_TRUE(m_Manager->IsStreamLoaded(kHeroesFile));
}
} // namespace
} // namespace Nuvra::Testing
