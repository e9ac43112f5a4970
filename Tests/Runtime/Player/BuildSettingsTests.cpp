// The build settings: scene names and files, the packed version, the hash
// look-ups over stored data in any order, and the scene-list seam.

#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Objects/SceneLoadInfo.h"
#include "Runtime/Objects/SceneLoadInfoSources.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
Hash128 MakeHash(uint64_t low, uint64_t high)
{
    Hash128 hash;
    hash.m_Low = low;
    hash.m_High = high;
    return hash;
}

class BuildSettingsTest : public ::testing::Test
{
protected:
    BuildSettingsTest() { m_Build = MakeManager<BuildSettings>(); }
    ~BuildSettingsTest() override
    {
        if (m_Build != nullptr)
            DestroySingleObject(m_Build);
    }
    void SetScenes(std::initializer_list<const char*> paths)
    {
        m_Build->scenes.clear();
        for (const char* path : paths)
            m_Build->scenes.push_back(EngineString(path));
        m_Build->AwakeAfterLoad(kAwakeLoadedFromFile);
    }

    BuildSettings* m_Build = nullptr;
};

TEST_F(BuildSettingsTest, LevelFileNamesFollowTheSceneList)
{
    SetScenes({"Assets/Menu.unity", "Assets/Forest.unity", "Assets/Boss.unity"});
    for (int index : {0, 1, 2})
        EXPECT_EQ(m_Build->GetLevelFileName(index), ("level" + std::to_string(index)).c_str());
    EXPECT_EQ(m_Build->GetLevelFileName(-1), "");
    EXPECT_EQ(m_Build->GetLevelFileName(3), "");
}

TEST_F(BuildSettingsTest, SceneNamesMatchTheLastComponentOrThePathAfterTheFirstFolder)
{
    SetScenes({"Assets/Menu.unity", "Assets/Scenes/Boss.unity", "Other/Boss.unity", "Assets/My.Levels/Cave",
               "Top.scene"});
    struct Case
    {
        const char* m_Name;
        int m_Index;
    };
    for (const Case& c : {Case{"boss", 1}, Case{"Scenes/Boss", 1}, Case{"SCENES/BOSS", 1}, Case{"Assets/Scenes/Boss", -1},
                          Case{"Boss.unity", -1}, Case{"Cave", 3}, Case{"My.Levels/Cave", 3}, Case{"Top", 4},
                          Case{"menu", 0}, Case{"", -1}, Case{"Nowhere", -1}})
        EXPECT_EQ(m_Build->GetSceneIndex(c.m_Name), c.m_Index) << c.m_Name;
    EXPECT_EQ(m_Build->GetSceneIndex(nullptr), -1);
}

TEST_F(BuildSettingsTest, VersionTextsPackInReleaseOrder)
{
    // No version text stored counts as 1.6.0.
    EXPECT_EQ(m_Build->GetIntVersion(), ParseVersionNumber("1.6.0"));
    const uint32_t focusNotifications = ParseVersionNumber("2.6.1f3");
    for (const char* version : {"5.0.0f4", "5.6.7f1", "5.3.4p1", "5.6.0b11"})
    {
        m_Build->m_Version = version;
        m_Build->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_GT(m_Build->GetIntVersion(), focusNotifications) << version;
    }
    m_Build->m_Version = "2.6.1f2";
    m_Build->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_LT(m_Build->GetIntVersion(), focusNotifications);
}

// Regression: the hash tables were binary-searched in whatever order the
// file stored them.
TEST_F(BuildSettingsTest, HashesAreFoundWhateverOrderTheFileStoredThemIn)
{
    BuildSettings* stored = MakeManager<BuildSettings>();
    for (int32_t classID : {114, -3, 1, 83, 4})
        stored->runtimeClassHashes.push_back({classID, StoredHash128{MakeHash(static_cast<uint64_t>(classID), 7)}});
    for (uint64_t low : {9u, 2u, 5u})
        stored->scriptHashes.push_back(
            {StoredHash128{MakeHash(low, low == 2 ? 1 : 0)}, StoredHash128{MakeHash(low * 10, low * 100)}});
    stored->scriptHashes.push_back({StoredHash128{MakeHash(2, 0)}, StoredHash128{MakeHash(1, 1)}});
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*stored, kTransferNoFlags);
    DestroySingleObject(stored);

    ReadFieldsFromBytes(*m_Build, bytes, kTransferNoFlags);
    for (int32_t classID : {114, -3, 1, 83, 4})
        EXPECT_EQ(m_Build->GetRuntimeClassHash(classID), MakeHash(static_cast<uint64_t>(classID), 7)) << classID;
    EXPECT_EQ(m_Build->GetRuntimeClassHash(5), Hash128()) << "an absent class has the all-zero hash";
    EXPECT_EQ(m_Build->GetScriptHash(MakeHash(9, 0)), MakeHash(90, 900));
    EXPECT_EQ(m_Build->GetScriptHash(MakeHash(2, 1)), MakeHash(20, 200)); // the first word decides first
    EXPECT_EQ(m_Build->GetScriptHash(MakeHash(2, 0)), MakeHash(1, 1));
    EXPECT_EQ(m_Build->GetScriptHash(MakeHash(3, 0)), Hash128());
}

TEST_F(BuildSettingsTest, StoredFormKeepsEveryFieldAndTheReservedBytes)
{
    BuildSettings* stored = MakeManager<BuildSettings>();
    stored->scenes.push_back(EngineString("Assets/A.unity"));
    stored->preloadedPlugins.push_back(EngineString("libplugin"));
    stored->isEmbedded = true;
    stored->usesOnMouseEvents = false;
    for (int i = 0; i < BuildSettings::kReservedByteCount; ++i)
        stored->m_Reserved[i] = static_cast<uint8_t>(i + 1);
    stored->m_Version = "5.6.7f1";
    stored->m_AuthToken = "token";
    stored->m_GraphicsAPIs.push_back(11);
    stored->m_GraphicsAPIs.push_back(8);
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*stored, kTransferNoFlags);
    DestroySingleObject(stored);

    // scenes (4 + 4 + 14 + 2 pad), plugins (4 + 4 + 9 + 3 pad), 14 one-byte fields and 2 pad.
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 60),
              (std::vector<uint8_t>{1, 2, 3, 4, 1, 5, 6, 7, 8, 9, 1, 1, 0, 10, 0, 0}));

    ReadFieldsFromBytes(*m_Build, bytes, kTransferNoFlags);
    m_Build->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(m_Build->GetScenes().size(), 1u);
    EXPECT_EQ(m_Build->preloadedPlugins[0], "libplugin");
    EXPECT_TRUE(m_Build->isEmbedded);
    EXPECT_FALSE(m_Build->usesOnMouseEvents);
    EXPECT_EQ(m_Build->m_Reserved[9], 10);
    EXPECT_EQ(m_Build->m_AuthToken, "token");
    EXPECT_EQ(m_Build->m_GraphicsAPIs.size(), 2u);
    EXPECT_EQ(m_Build->GetIntVersion(), ParseVersionNumber("5.6.7f1"));
    EXPECT_EQ(WriteFieldsToBytes(*m_Build, kTransferNoFlags), bytes);
}

TEST_F(BuildSettingsTest, TheSceneManagerResolvesNamesThroughTheLoadedSettingsOnly)
{
    SetScenes({"Assets/Menu.unity", "Assets/Levels/Forest.unity"});
    SceneLoadInfo info;
    ASSERT_TRUE(ResolveSceneLoadInfo("forest", -1, info));
    EXPECT_EQ(info.m_LoadPath, "level1");
    EXPECT_EQ(info.m_Path, "Assets/Levels/Forest.unity");
    EXPECT_EQ(info.m_BuildIndex, 1);
    EXPECT_EQ(GetSceneLoadInfoSources().GetSceneCount(), 2);

    DestroySingleObject(m_Build);
    m_Build = nullptr;
    EXPECT_EQ(GetSceneLoadInfoSources().GetSceneCount(), 0);
    LogCapture log; // the unknown scene is reported
    EXPECT_FALSE(ResolveSceneLoadInfo("forest", -1, info));
    EXPECT_EQ(log.Entries().size(), 1u);
}
} // namespace
} // namespace Nuvra::Testing
