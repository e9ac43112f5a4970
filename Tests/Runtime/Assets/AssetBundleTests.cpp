// The asset-bundle object's table of contents: the indexes rebuilt after
// every transfer (short names, assets by instance ID with the first key
// winning), preload slices (empty ones, ones past the table), and bundles
// stored with the two older layouts.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// The first stored layout: assets by name and the main asset, no slices.
class AssetBundleV1 : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(AssetBundleV1, ClassIDs::AssetBundle, NamedObject)
public:
    AssetBundleV1(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // Entries hold a bare reference with no index or size, so a reader of this layout has to
    // supply the slice itself.
    std::multimap<EngineString, PPtr<Object>> m_Container;
    PPtr<Object> m_MainAsset;
};

// The second: every field but the runtime compatibility.
class AssetBundleV2 : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(AssetBundleV2, ClassIDs::AssetBundle, NamedObject)
public:
    AssetBundleV2(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // The preload index and size of each AssetInfo below select a run of this table.
    dynamic_array<PPtr<Object>> m_PreloadTable{kMemDynamicArray};
    std::multimap<EngineString, AssetInfo> m_Container;
    AssetInfo m_MainAsset;
    EngineString m_AssetBundleName;
    std::vector<EngineString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle = false;
};

template <class TransferFunction> void AssetBundleV1::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The version goes with the stored fields and must stay 1, or the file would no longer stand
    // for the first layout.
    transfer.SetVersion(1);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
}

template <class TransferFunction> void AssetBundleV2::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Field names, their order and both Align calls are part of the stored second layout; changing
    // one here changes what the version-two test proves.
    transfer.SetVersion(2);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    transfer.Align();
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    // The bool before this leaves the stream off alignment, so the layout ends with padding.
    transfer.Align();
}
NUVRA_IMPLEMENT_OBJECT_CLASS(AssetBundleV1)
NUVRA_IMPLEMENT_OBJECT_CLASS(AssetBundleV2)

namespace
{
constexpr const char* kFile = "bundle-cab";

class AssetBundleTest : public SceneLoadFixture
{
protected:
    // Textures at path IDs 1..count, then the bundle (built by fill from
    // the textures) at count + 1; the bundle read back from the file.
    template <class Bundle, class Fill> AssetBundle* StoreBundle(int count, Fill fill)
    {
        // The textures have to exist before fill runs, because the references it stores are made
        // from live objects.
        std::vector<Object*> textures;
        for (int i = 0; i < count; ++i)
            textures.push_back(MakeTestObject<StandInTexture2D>());
        Bundle* bundle = MakeTestObject<Bundle>();
        // This is the object's own name, separate from m_AssetBundleName. The test for bad slices
        // looks for it in the logged error.
        bundle->SetName("heroes");
        fill(*bundle, textures);
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // Path IDs start at 1, so textures[i] is found again through IDOf(i + 1). With a count of
        // 4 the textures take 1 to 4 and the bundle takes 5.
        for (int i = 0; i < count; ++i)
            writer.AddObject(*textures[size_t(i)], i + 1);
        writer.AddObject(*bundle, count + 1);
        const std::string path = m_Folder.Path(kFile);
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        // Must come before any ID is resolved: the manager knows the file as kFile and needs the
        // remap to find it in the temporary folder.
        m_Manager->SetPathRemap(kFile, path.c_str());
        // The originals go before the bundle is resolved, so that what the tests inspect comes
        // from the file and not from the objects that were written.
        DestroySingleObject(bundle);
        for (Object* texture : textures)
            DestroySingleObject(texture);
        // A bundle that fails to load comes back as null, which is why each caller asserts on the
        // result before using it.
        return dynamic_pptr_cast<AssetBundle>(ResolveInstanceId(IDOf(count + 1)));
    }
    // Also answers for a path ID that no written object has, which the tests use to get an asset
    // the bundle doesn't list.
    int32_t IDOf(int64_t pathID) { return m_Manager->PathAndPathIDToInstanceID(kFile, pathID); }
    // Checks the answer of AppendPreloadRange as well as the IDs it appends, since an unknown
    // asset (false) and an asset with an empty slice (true) both leave the list empty.
    std::vector<int32_t> Slice(const AssetBundle& bundle, int32_t assetID, bool expectFound = true)
    {
        dynamic_array<int32_t> out(kMemTempAlloc);
        EXPECT_EQ(bundle.AppendPreloadRange(assetID, out), expectFound);
        return std::vector<int32_t>(out.begin(), out.end());
    }
    static AssetInfo Info(int32_t index, int32_t size, Object* asset) { return AssetInfo{index, size, PPtr<Object>(asset)}; }
};

TEST(AssetBundleShortName, IsTheLastComponentWithoutItsLastExtension)
{
    // The extension is looked for only after the last slash, so "dir.x/file" keeps "file". A
    // component that starts with its only dot, or a key ending in a slash, gives an empty short
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/Foo.prefab", "Foo"}, {"c/Foo.mat", "Foo"}, {"plain", "plain"}, {"Foo.tar.gz", "Foo.tar"},
        {"x/.x", ""},              {".x", ""},           {"dir.x/file", "file"}, {"dir/", ""},
    };
    for (const auto& [key, shortName] : cases)
        EXPECT_EQ(GetAssetBundleShortName(EngineString(key)), shortName) << key;
}

TEST_F(AssetBundleTest, TheIndexesFollowTheContainerAfterARead)
{
    AssetBundle* bundle = StoreBundle<AssetBundle>(4, [](AssetBundle& b, std::vector<Object*>& t) {
        for (Object* texture : t)
            b.m_PreloadTable.push_back(PPtr<Object>(texture));
        // Two keys for texture 0: "a/first" sorts first and gives the slice.
        b.m_Container.emplace("b/second", Info(2, 2, t[0]));
        // Added after "b/second" on purpose: the multimap's key order, not the order of insertion,
        // has to decide which slice wins.
        b.m_Container.emplace("a/first", Info(1, 1, t[0]));
        // One key twice, kept in stored order; an empty slice.
        b.m_Container.emplace("dup/Same.png", Info(0, 1, t[1]));
        b.m_Container.emplace("dup/Same.png", Info(3, 1, t[2]));
        // The asset is listed but preloads nothing, which must remain distinct from not being
        // listed.
        b.m_Container.emplace("empty", Info(0, 0, t[3]));
        b.m_AssetBundleName = "heroes";
        b.m_Dependencies = {EngineString("common")};
    });
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetHideFlags(), 61u);
    // The fill leaves this field alone, so 1 is the value a bundle of the current layout carries
    // by itself. The two older layouts read as 0.
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
    EXPECT_EQ(bundle->m_AssetBundleName, "heroes");
    ASSERT_EQ(bundle->m_Dependencies.size(), 1u);

    // Table slot i holds path ID i + 1, so the slice (1, 1) of "a/first" is path ID 2. Had
    // "b/second" won, its slice (2, 2) would give path IDs 3 and 4.
    EXPECT_EQ(Slice(*bundle, IDOf(1)), std::vector<int32_t>{IDOf(2)});
    EXPECT_EQ(Slice(*bundle, IDOf(4)), std::vector<int32_t>{}) << "an empty slice still answers true";
    EXPECT_EQ(Slice(*bundle, IDOf(99), false), std::vector<int32_t>{});
    // Path ID 3 is t[2], stored under the second "dup/Same.png" with index 3, so equal keys still
    // get separate entries in the asset index.
    EXPECT_EQ(bundle->FindAsset(IDOf(3))->second.preloadIndex, 3);

    std::vector<std::pair<std::string, int32_t>> sameEntries;
    // A multimap keeps equal keys in the order they were inserted, so this holds only if the read
    // inserts entries in stored order.
    const auto [first, last] = bundle->m_Container.equal_range(EngineString("dup/Same.png"));
    for (auto entry = first; entry != last; ++entry)
        sameEntries.emplace_back(entry->first.c_str(), entry->second.asset.GetInstanceID());
    EXPECT_EQ(sameEntries, (std::vector<std::pair<std::string, int32_t>>{{"dup/Same.png", IDOf(2)},
                                                                         {"dup/Same.png", IDOf(3)}}));
    std::vector<int32_t> shortSame;
    // Both "dup/Same.png" entries shorten to "Same", and the rebuilt index has to keep them in
    // container order too.
    const auto [sfirst, slast] = bundle->GetShortNameIndex().equal_range(EngineString("Same"));
    for (auto entry = sfirst; entry != slast; ++entry)
        shortSame.push_back(entry->second.asset.GetInstanceID());
    EXPECT_EQ(shortSame, (std::vector<int32_t>{IDOf(2), IDOf(3)}));

    std::vector<EngineString> levels;
    bundle->CollectLevelNames(levels);
    EXPECT_TRUE(levels.empty()) << "a bundle without scenes offers no levels";
}

TEST_F(AssetBundleTest, SlicesPastTheTableAreEmptiedWithOneErrorNamingTheBundle)
{
    // Has to exist before StoreBundle, because the error is logged while the bundle is being read.
    LogCapture log;
    AssetBundle* bundle = StoreBundle<AssetBundle>(2, [](AssetBundle& b, std::vector<Object*>& t) {
        b.m_PreloadTable.push_back(PPtr<Object>(t[0]));
        b.m_PreloadTable.push_back(PPtr<Object>(t[1]));
        // Index + size wraps in 32 bits; the other ends one past the table.
        b.m_Container.emplace("huge", Info(1, 0x7fffffff, t[0]));
        // 1 + 2 = 3, while the table has two entries.
        b.m_Container.emplace("over", Info(1, 2, t[1]));
        // A negative index needs its own check: -1 + 1 = 0 lies within the table, so testing only
        // the end would let it through.
        b.m_MainAsset = Info(-1, 1, t[0]);
        b.m_IsStreamedSceneAssetBundle = true;
    });
    ASSERT_NE(bundle, nullptr);
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.Entries())
        errors.push_back(entry.m_Message);
    // Three slices are bad, two in the container and the main asset's, yet they share one message.
    // Any other captured message would also fail this.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("heroes"), std::string::npos) << errors[0];
    // Slice expects true here, so the entries must stay in the index with their slices emptied,
    // not be dropped.
    EXPECT_EQ(Slice(*bundle, IDOf(1)), std::vector<int32_t>{});
    EXPECT_EQ(Slice(*bundle, IDOf(2)), std::vector<int32_t>{});
    EXPECT_EQ(bundle->m_MainAsset.preloadSize, 0);

    std::vector<EngineString> levels;
    bundle->CollectLevelNames(levels);
    // For a streamed scene bundle the level names are the container's keys in key order, and
    // emptying the slices leaves them in place.
    EXPECT_EQ(levels, (std::vector<EngineString>{EngineString("huge"), EngineString("over")}));
}

TEST_F(AssetBundleTest, AVersionOneBundleReadsIntoEmptySlices)
{
    AssetBundle* bundle = StoreBundle<AssetBundleV1>(2, [](AssetBundleV1& b, std::vector<Object*>& t) {
        b.m_Container.emplace("a/One.png", PPtr<Object>(t[0]));
        b.m_Container.emplace("b/Two.png", PPtr<Object>(t[1]));
        b.m_MainAsset = PPtr<Object>(t[1]);
    });
    ASSERT_NE(bundle, nullptr);
    // The first layout has no such field, so the read must give 0 and not the 1 of a current
    // bundle.
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    ASSERT_EQ(bundle->m_Container.size(), 2u);
    for (const auto& [key, info] : bundle->m_Container)
    {
        // Version one stores no slices; index and size must both be set to zero for the asset to
        // count as listed with nothing to preload.
        EXPECT_EQ(info.preloadIndex, 0) << key.c_str();
        EXPECT_EQ(info.preloadSize, 0) << key.c_str();
    }
    EXPECT_EQ(bundle->m_MainAsset.asset.GetInstanceID(), IDOf(2));
    EXPECT_EQ(Slice(*bundle, IDOf(1)), std::vector<int32_t>{});
    // The short-name index is rebuilt for converted entries as well.
    EXPECT_EQ(bundle->GetShortNameIndex().count(EngineString("Two")), 1u);
}

TEST_F(AssetBundleTest, AVersionTwoBundleReadsEverythingButTheCompatibility)
{
    AssetBundle* bundle = StoreBundle<AssetBundleV2>(2, [](AssetBundleV2& b, std::vector<Object*>& t) {
        // The table holds only t[1], so the slice (0, 1) of t[0] must answer path ID 2, which
        // shows that table and container were read together.
        b.m_PreloadTable.push_back(PPtr<Object>(t[1]));
        b.m_Container.emplace("a/One.png", Info(0, 1, t[0]));
        b.m_MainAsset = Info(0, 1, t[0]);
        b.m_AssetBundleName = "two";
        b.m_Dependencies = {EngineString("base")};
        b.m_IsStreamedSceneAssetBundle = true;
    });
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 0u);
    EXPECT_EQ(bundle->m_AssetBundleName, "two");
    EXPECT_EQ(bundle->m_Dependencies, std::vector<EngineString>{EngineString("base")});
    EXPECT_TRUE(bundle->m_IsStreamedSceneAssetBundle);
    EXPECT_EQ(Slice(*bundle, IDOf(1)), std::vector<int32_t>{IDOf(2)});
}

// Maps every instance ID to a new one and asks for write-back.
class ShiftingRemap final : public GenerateIDFunctor
{
public:
    // Zero stays zero so that an empty reference doesn't turn into a reference to ID 1000.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == 0 ? 0 : instanceID + 1000; }
};

TEST_F(AssetBundleTest, AfterARemapTheAssetIndexAnswersTheNewIDs)
{
    AssetBundle* bundle = StoreBundle<AssetBundle>(2, [](AssetBundle& b, std::vector<Object*>& t) {
        b.m_PreloadTable.push_back(PPtr<Object>(t[1]));
        b.m_Container.emplace("one", Info(0, 1, t[0]));
    });
    ASSERT_NE(bundle, nullptr);
    ShiftingRemap shift;
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&shift);
    // The remap rewrites the references inside the bundle, which leaves an index keyed by the old
    // instance IDs stale unless it is rebuilt after this transfer.
    bundle->VirtualTransferRemap(remapper);
    // Key and contents both move: the asset is found under its shifted ID, and the preload entry
    // it gives is shifted as well.
    EXPECT_EQ(Slice(*bundle, IDOf(1) + 1000), std::vector<int32_t>{IDOf(2) + 1000});
    EXPECT_EQ(Slice(*bundle, IDOf(1), false), std::vector<int32_t>{});
}
} // namespace
} // namespace Nuvra::Testing
