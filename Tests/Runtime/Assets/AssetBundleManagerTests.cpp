// The asset-bundle manager: preload lists completed across bundle
// dependencies and put into loading order, bundles by name, and levels by
// the bundle that carries them.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/Assets/AssetBundleFixture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
class AssetBundleManagerTest : public AssetBundleFixture
{
protected:
    // Asked for anew on each call, because the fixture destroys and creates the manager around
    // every test.
    AssetBundleManager& Manager() { return *GetAssetBundleManager(); }
    // CollectPreloadData works in place: the list goes in as the requested IDs and comes back
    // completed, filtered and sorted. The copies in and out let the expectations compare plain
    // vectors.
    std::vector<int32_t> Collect(std::vector<int32_t> ids, const std::vector<EngineString>& names,
                                 int32_t mode)
    {
        dynamic_array<int32_t> list(kMemTempAlloc);
        list.assign(ids.begin(), ids.end());
        Manager().CollectPreloadData(nullptr, names, mode, list);
        return std::vector<int32_t>(list.begin(), list.end());
    }
    // Loads the bundle object from a file put in place by StoreBundleFile. No stream load takes
    // part, so the bundle isn't registered, and tests that need its name register it themselves.
    AssetBundle* LoadStoredBundle(const StoredRef& ref)
    {
        return dynamic_cast<AssetBundle*>(ResolveInstanceId(IDOf(ref)));
    }
};

TEST_F(AssetBundleManagerTest, WithoutDependencyNamesTheListIsOnlyFilteredAndSorted)
{
    BundleSpec a;
    a.m_Textures = 4;
    a.m_ScriptPathIDs = {5};
    a.m_WithBundleObject = false;
    BundleSpec b;
    b.m_Textures = 2;
    b.m_WithBundleObject = false;
    StoreBundleFile("a", a);
    StoreBundleFile("b", b);
    // The number in each variable is the path ID minus one: a4 is path ID 5, the script.
    const int32_t a1 = IDOf({"a", 2}), a3 = IDOf({"a", 4}), a4 = IDOf({"a", 5}), b1 = IDOf({"b", 2});

    // Scripts first although listed late; then file order and place in the file; twice stays twice.
    EXPECT_EQ(Collect({a3, b1, a1, a4, a1}, {}, AssetBundleManager::kCollectAll),
              (std::vector<int32_t>{a4, a1, a1, a3, b1}));
    EXPECT_EQ(Collect({a3, b1, a1, a4, a1}, {}, AssetBundleManager::kCollectScriptsOnly),
              (std::vector<int32_t>{a4}));
    // A dependency name adds nothing by itself; slices are followed only from IDs in the list.
    EXPECT_EQ(Collect({}, {EngineString("anything")}, AssetBundleManager::kCollectAll),
              (std::vector<int32_t>{}));
}

TEST_F(AssetBundleManagerTest, DependencySlicesAreFollowedDepthFirstOnceEachAndLoadedObjectsBringNothing)
{
    // common (textures 2, 3, 4): 2 brings 3; 3 and 4 bring nothing.
    BundleSpec common;
    common.m_Textures = 3;
    common.m_Name = "common";
    common.m_PreloadTable = {{"common", 3}};
    common.m_Container = {
        {"c/one", 0, 1, {"common", 2}}, {"c/two", 0, 0, {"common", 3}}, {"c/three", 0, 0, {"common", 4}}};
    // heroes depends on common: 2 brings common's 2 and its own script 4; 3 brings common's 4.
    BundleSpec heroes;
    heroes.m_Textures = 3;
    heroes.m_ScriptPathIDs = {4};
    heroes.m_Name = "heroes";
    heroes.m_Dependencies = {"common"};
    heroes.m_PreloadTable = {{"common", 2}, {"heroes", 4}, {"common", 4}};
    heroes.m_Container = {{"h/one", 0, 2, {"heroes", 2}}, {"h/two", 2, 1, {"heroes", 3}}};
    BundleSpec loose;
    loose.m_Textures = 1;
    loose.m_WithBundleObject = false;
    StoreBundleFile("common", common);
    StoreBundleFile("heroes", heroes);
    StoreBundleFile("loose", loose);
    const int32_t c1 = IDOf({"common", 2}), c2 = IDOf({"common", 3});
    const int32_t h1 = IDOf({"heroes", 2}), h2 = IDOf({"heroes", 3}), h3 = IDOf({"heroes", 4});
    const int32_t l1 = IDOf({"loose", 2});
    for (const StoredRef& ref : {StoredRef{"common", kBundlePathID}, StoredRef{"heroes", kBundlePathID}})
    {
        AssetBundle* bundle = LoadStoredBundle(ref);
        ASSERT_NE(bundle, nullptr);
        Manager().RegisterAssetBundle(*bundle);
    }
    // Path ID 4 of common is what h2's slice would bring if h2 were not loaded yet.
    ASSERT_NE(ResolveInstanceId(h2), nullptr) << "h2 is loaded: common's 3 must not come along";

    // h1 is not loaded, so its slice adds c1 and the script h3, and c1 in turn adds c2 through
    // heroes' dependency on common. h2 stays in the list, but its slice is skipped. l1 belongs to
    // no bundle and stands alone. h1 was passed twice and comes out once, unlike a1 in the test
    // without names.
    EXPECT_EQ(Collect({h1, h2, l1, h1}, {EngineString("heroes")}, AssetBundleManager::kCollectAll),
              (std::vector<int32_t>{h3, c1, c2, h1, h2, l1}));
    // h3 is not among the IDs passed in, so the script filter has to run after the slices have
    // been followed.
    EXPECT_EQ(Collect({h1, h2, l1, h1}, {EngineString("heroes")}, AssetBundleManager::kCollectScriptsOnly),
              (std::vector<int32_t>{h3}));
    // A name no loaded bundle has brings nothing.
    EXPECT_EQ(Collect({h1}, {EngineString("missing")}, AssetBundleManager::kCollectAll),
              (std::vector<int32_t>{h1}));
}

TEST_F(AssetBundleManagerTest, TheLastBundleOfANameIsFoundAndUnregisteringEitherRemovesTheName)
{
    BundleSpec spec;
    spec.m_Textures = 1;
    spec.m_Name = "shared";
    StoreBundleFile("x", spec);
    // The same name in two different files: the files don't clash, only the names do.
    StoreBundleFile("y", spec);
    AssetBundle* x = LoadStoredBundle({"x", kBundlePathID});
    AssetBundle* y = LoadStoredBundle({"y", kBundlePathID});
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    LogCapture log;
    Manager().RegisterAssetBundle(*x);
    Manager().RegisterAssetBundle(*y);
    // A name has one entry, and the later registration takes it over.
    EXPECT_EQ(Manager().FindBundleByName(EngineString("shared")), y);
    EXPECT_EQ(Manager().FindBundleByName(EngineString("share")), nullptr);
    // Removal goes by name, whichever bundle holds the entry, so y can no longer be found although
    // it is still registered.
    Manager().UnregisterAssetBundle(*x);
    EXPECT_EQ(Manager().FindBundleByName(EngineString("shared")), nullptr) << "x's name entry was y's";
    EXPECT_TRUE(LoggedTexts(log).empty());
    // Unregistering has to cope with a name entry that is already gone.
    Manager().UnregisterAssetBundle(*y);
}

TEST_F(AssetBundleManagerTest, ALevelStaysWithTheFirstBundleThatCarriesIt)
{
    // The key's file name without folder and extension becomes the level name, so
    // Assets/Scenes/Menu.unity and Other/Menu.unity both stand for Menu. The entry names differ,
    // which keeps the two archives on separate mount paths.
    auto sceneBundle = [this](const char* entry, const char* key)
    {
        BundleSpec spec;
        spec.m_Textures = 1;
        spec.m_Scenes = true;
        const std::string self = (GetArchiveMountPath(entry) + entry).c_str();
        spec.m_Container = {{key, 0, 0, {self, 2}}};
        return MakeBundleArchive(entry, spec);
    };
    LoadHandle firstLoad;
    AssetBundle* first = LoadBundle(firstLoad, sceneBundle("BuildPlayer-Menu", "Assets/Scenes/Menu.unity"));
    ASSERT_NE(first, nullptr);
    LogCapture log;
    LoadHandle secondLoad;
    AssetBundle* second = LoadBundle(secondLoad, sceneBundle("BuildPlayer-Extra", "Other/Menu.unity"));
    // A level clash doesn't fail the load; it costs a warning and leaves the level with the first
    // bundle.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LoggedTexts(log),
              std::vector<std::string>{"Level 'Menu' is already registered with another AssetBundle"});
    EXPECT_EQ(log.Entries().at(0).m_Mode & kLogModeWarning, uint32_t(kLogModeWarning));

    // The path is that of the mounted file inside the first bundle, not the scene's key in the
    // container.
    EXPECT_EQ(Manager().GetLevelPath("Menu"), "archive:/BuildPlayer-Menu/BuildPlayer-Menu");
    EXPECT_EQ(GetAssetBundleManagerInterface().GetSceneStreamPath("Menu"),
              "archive:/BuildPlayer-Menu/BuildPlayer-Menu");
    EXPECT_EQ(Manager().GetLevelPath("menu"), "") << "level names are exact";

    UnloadAssetBundle(first, true);
    // The second bundle is still loaded here, but the level isn't passed on to it.
    EXPECT_EQ(Manager().GetLevelPath("Menu"), "") << "the second bundle never took the level";
}
} // namespace
} // namespace Nuvra::Testing
