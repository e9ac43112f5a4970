// The offline archive: lines per batch, the size limit, reading back in
// file order with deletion, and lines from outside that are skipped.
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Game
{
namespace
{
class AnalyticsArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform.playing = false;
        AnalyticsSdk::get_Settings();
    }

    AnalyticsArchive& archive() { return AnalyticsSdk::get_Api()->archive; }

    uintmax_t FileSize() { return std::filesystem::file_size(archive().GetPath()); }

    void WriteFile(const std::string& bytes)
    {
        std::ofstream(archive().GetPath(), std::ios::binary) << bytes;
    }

    Testing::AnalyticsTestPlatform platform;
};

TEST_F(AnalyticsArchiveTest, BatchesComeBackAsItemsOfTheirCategoriesInFileOrder)
{
    platform.settings->maxArchiveSize = 10000;
    ASSERT_TRUE(archive().Append("[{\"event_id\":\"a b  c\"},{\"event_id\":\"d\"}]", AnalyticsCategory::Design));
    ASSERT_TRUE(archive().Append("[{\"message\":\"oops\"}]", AnalyticsCategory::Error));
    platform.now = 42.0f;
    const ItemList items = archive().ReadAll();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].category, AnalyticsCategory::Design);
    // Only the first space separates the name: spaces in the body survive.
    EXPECT_EQ(items[0].Parameters->Find("event_id")->text, "a b  c");
    EXPECT_EQ(items[1].Parameters->Find("event_id")->text, "d");
    EXPECT_EQ(items[2].category, AnalyticsCategory::Error);
    EXPECT_EQ(items[2].time, 42.0f);
    EXPECT_FALSE(std::filesystem::exists(archive().GetPath()));
    EXPECT_TRUE(archive().ReadAll().empty());
}

TEST_F(AnalyticsArchiveTest, TheLimitCountsBodyBytesOnly)
{
    ASSERT_EQ(platform.settings->maxArchiveSize, 2000);
    EXPECT_FALSE(archive().Append(std::string(2001, 'x'), AnalyticsCategory::Design));
    EXPECT_FALSE(std::filesystem::exists(archive().GetPath()));
    EXPECT_TRUE(archive().Append(std::string(1990, 'x'), AnalyticsCategory::Design));
    EXPECT_FALSE(archive().Append(std::string(11, 'x'), AnalyticsCategory::Design));

    // An empty body fits while the file is at most the limit.
    WriteFile(std::string(2000, 'y'));
    EXPECT_TRUE(archive().Append("", AnalyticsCategory::Design));
    WriteFile(std::string(2001, 'y'));
    EXPECT_FALSE(archive().Append("", AnalyticsCategory::Design));
    EXPECT_EQ(FileSize(), 2001u);
}

TEST_F(AnalyticsArchiveTest, LinesThatAreNotBatchesAreSkippedAndTheRestIsRead)
{
    WriteFile("Design [{\"a\":\"1\"}]\n"
              "nospace\n"
              "Unknown [{\"a\":\"2\"}]\n"
              "Design [1, 2]\n"
              "Design {\"a\":\"3\"}\n"
              "Error [{\"a\":\"4\"}, 5]\n"
              "Design [{\"a\":\n"
              "User [{\"a\":\"6\"}]\r\n");
    const ItemList items = archive().ReadAll();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Parameters->Find("a")->text, "1");
    EXPECT_EQ(items[1].category, AnalyticsCategory::User);
    EXPECT_EQ(items[1].Parameters->Find("a")->text, "6");
    EXPECT_FALSE(std::filesystem::exists(archive().GetPath()));
}
} // namespace
} // namespace Game
