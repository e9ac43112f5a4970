// GI data blocks read into the store: the file of each tag under its hash's
// sub-folder, probe positions with their stored count checked against the
// file, and failed reads that leave no record behind.

#include "Platform/GIKit/KitBlocks.h"
#include "Platform/GIKit/KitStream.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/ProbeSetPositions.h"
#include "Runtime/Lighting/GI/RadiosityData.h"
#include "Tests/Runtime/Lighting/GI/GIRuntimeTestScene.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Lays out a 32-bit count followed by 16 bytes, four floats, per stored probe. The count is
// written as given, so it can disagree with what follows. The floats simply count up, so probe i
// holds 4i to 4i + 3.
std::vector<uint8_t> PositionBytes(uint32_t count, size_t storedProbes)
{
    std::vector<uint8_t> bytes(4 + storedProbes * 16);
    std::memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < storedProbes * 4; ++i)
    {
        const float value = float(i);
        std::memcpy(bytes.data() + 4 + i * 4, &value, 4);
    }
    return bytes;
}

using GIDataStreamsTest = LightingTest;

TEST_F(GIDataStreamsTest, ACoreIsReadFromTheSubFolderOfItsHashsFirstByte)
{
    GIRuntimeTestScene scene;
    // A first byte below 0x10 shows that the sub-folder keeps its leading zero: "0a".
    uint8_t bytes[16] = {0x0a, 0x01};
    Hash128 hash;
    std::memcpy(&hash, bytes, 16);
    std::vector<uint8_t> core;
    GIKit::VectorStream out(core);
    ASSERT_TRUE(GIKit::WriteSystemCore(out, GIKit::Guid{7, 8}, 4, 2));
    const std::string name = "0a/0a010000000000000000000000000000.rsc.neo";
    std::filesystem::create_directories(scene.Folder() + "/0a");
    scene.WriteBlock(hash, "rsc", core);
    // Checks where the scene helper wrote the file, so that a failing load below cannot be blamed
    // on a misplaced file.
    ASSERT_TRUE(std::filesystem::exists(scene.Folder() + "/" + name));

    RadiosityDataStore store;
    // The tag is passed bare although the file ends in .rsc.neo: the platform suffix is added on
    // the way to the file.
    ASSERT_TRUE(LoadSystemBlock(store, scene.Folder().c_str(), hash, "rsc"));
    const RadiosityData* data = store.FindSystem(hash);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->m_Core, nullptr);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    EXPECT_EQ(data->m_Core->m_SystemGuid, (GIKit::Guid{7, 8}));
    EXPECT_EQ(data->m_Core->m_OutputHeight, 2u);
}

TEST_F(GIDataStreamsTest, ProbePositionsAreCheckedAgainstTheFileBeforeTheyAreRead)
{
    // A count of 0 is a valid file of four bytes. Three probes need 4 + 3 * 16 = 52 bytes, so the
    // 36 of the short case fail. The largest count would ask for about 64 GiB from a file of 20
    // bytes, which is why the check must come before the read.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
        uint32_t count;
    } cases[] = {
        {"only a count of 0", PositionBytes(0, 0), true, 0},
        {"three probes", PositionBytes(3, 3), true, 3},
        {"one probe short", PositionBytes(3, 2), false, 0},
        {"a count no file could hold", PositionBytes(0xffffffffu, 1), false, 0},
        {"not even a count", {1, 2}, false, 0},
    };
    GIRuntimeTestScene scene;
    uint8_t tag = 0x60;
    for (const Case& c : cases)
    {
        // The tag goes up with each case, so every case has its own hash and file, and nothing
        // from an earlier case can be picked up.
        const Hash128 hash = GIRuntimeTestScene::MakeHash(tag++);
        scene.WriteBlock(hash, "pos", c.bytes);
        RadiosityDataStore store;
        LogCapture log;
        EXPECT_EQ(LoadProbeSetBlock(store, scene.Folder().c_str(), hash, "pos"), c.read) << c.name;
        if (!c.read)
        {
            EXPECT_EQ(store.FindProbeSet(hash), nullptr) << c.name << ": a failed read creates no record";
            const std::string expected =
                std::string("Failed reading from: '") + GIDataFileName(hash, "pos").c_str() + "'.\n";
            // Exactly one message is allowed, so a rejected count must not be reported a second
            // time at another level.
            ASSERT_EQ(log.Entries().size(), 1u) << c.name;
            EXPECT_EQ(log.Entries()[0].m_Message, expected) << c.name;
            continue;
        }
        const ProbeSetData* data = store.FindProbeSet(hash);
        // This holds for the count of 0 as well: an empty set still gets a positions object, and
        // only a failed read leaves none.
        ASSERT_TRUE(data != nullptr && data->m_Positions != nullptr) << c.name;
        ASSERT_EQ(data->m_Positions->GetCount(), c.count) << c.name;
        if (c.count == 3)
        {
            // The third probe starts at float 2 * 4 = 8 and ends at 11, which proves the 16-byte
            // stride and that the count is not taken for data.
            EXPECT_FLOAT_EQ(data->m_Positions->GetData()[2].x, 8.0f);
            EXPECT_FLOAT_EQ(data->m_Positions->GetData()[2].w, 11.0f);
        }
        EXPECT_TRUE(log.Entries().empty()) << c.name;
    }
}

TEST_F(GIDataStreamsTest, AMissingBlockLeavesTheRecordLoadedSoFarAlone)
{
    GIRuntimeTestScene scene;
    const Hash128 hash = GIRuntimeTestScene::MakeHash(0x50);
    // The tag given last is the block left out of the scene, which is why rsc loads below and caw
    // does not.
    scene.WriteSystemBlocks(hash, GIFixtureDescription{}, "caw");
    RadiosityDataStore store;
    // A successful load comes first so that a record exists for the failing one to damage.
    ASSERT_TRUE(LoadSystemBlock(store, scene.Folder().c_str(), hash, "rsc"));
    LogCapture log;
    EXPECT_FALSE(LoadSystemBlock(store, scene.Folder().c_str(), hash, "caw"));
    const RadiosityData* data = store.FindSystem(hash);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->m_Core, nullptr);
    EXPECT_EQ(data->m_ClusterAlbedo, nullptr);
    // Asked before and after the failing load: the first shows that looking up an unknown hash
    // creates nothing, the second that the failed load does not either.
    EXPECT_EQ(store.FindSystem(GIRuntimeTestScene::MakeHash(0x51)), nullptr);
    EXPECT_FALSE(LoadSystemBlock(store, scene.Folder().c_str(), GIRuntimeTestScene::MakeHash(0x51), "iws"));
    EXPECT_EQ(store.FindSystem(GIRuntimeTestScene::MakeHash(0x51)), nullptr) << "no record for a failed read";
}
} // namespace
} // namespace Nuvra::Testing
