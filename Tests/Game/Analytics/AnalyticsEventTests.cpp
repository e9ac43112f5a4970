// The event builders and the entry point: what each builder puts in its
// table, the area rule, the empty user event, and the settings access and
// logging rules of AnalyticsSdk.
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Keys = AnalyticsParameterKeys;

std::vector<std::string> KeysOf(const Item& item)
{
    std::vector<std::string> keys;
    for (const auto& entry : item.Parameters->Entries())
        keys.emplace_back(entry.first);
    return keys;
}

std::string Text(const Item& item, int key)
{
    const AnalyticsValue* value = item.Parameters->Find(Keys::Get(key));
    return value != nullptr ? value->ToText() : "<absent>";
}

class AnalyticsEventTest : public ::testing::Test
{
protected:
    // Not playing: the settings load, but the client does not start.
    void SetUp() override { platform.playing = false; }
    Testing::AnalyticsTestPlatform platform;
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();
};

TEST(AnalyticsParameterKeysTest, ThirtyEightDistinctTexts)
{
    std::set<std::string> texts;
    for (int i = 0; i < Keys::kCount; ++i)
        texts.emplace(Keys::Get(i));
    EXPECT_EQ(texts.size(), 38u);
    EXPECT_EQ(texts.count(""), 0u);
}

TEST_F(AnalyticsEventTest, DesignEventHoldsIdAndAreaThenOptionalValue)
{
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    api->designEvents.NewEvent("boss:down");
    api->designEvents.NewEvent("boss:time", 12.5f);
    // Before the first delivered batch design events wait in the hold list.
    ASSERT_EQ(queue.holdList.size(), 2u);
    EXPECT_TRUE(queue.sendList.empty());
    EXPECT_EQ(KeysOf(queue.holdList[0]), (std::vector<std::string>{std::string(Keys::Get(5)), std::string(Keys::Get(7))}));
    EXPECT_EQ(queue.holdList[0].category, AnalyticsCategory::Design);
    EXPECT_EQ(Text(queue.holdList[1], Keys::kValue), "12.5");
}

TEST_F(AnalyticsEventTest, AreaIsTheSceneUnlessACustomAreaIsSet)
{
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    platform.sceneName = "Hub";
    api->errorEvents.NewEvent(ErrorSeverity::Warning, "low memory");
    AnalyticsSdk::get_Settings()->set_CustomArea("Tutorial");
    for (const char* scene : {"Hub", "Level2"})
    {
        platform.sceneName = scene;
        api->purchaseEvents.NewEvent("potion", "coins", -3);
    }
    ASSERT_EQ(queue.holdList.size(), 3u);
    EXPECT_EQ(Text(queue.holdList[0], Keys::kArea), "Hub");
    EXPECT_EQ(Text(queue.holdList[0], Keys::kSeverity), "Warning");
    EXPECT_EQ(Text(queue.holdList[0], Keys::kMessage), "low memory");
    EXPECT_EQ(Text(queue.holdList[1], Keys::kArea), "Tutorial");
    EXPECT_EQ(Text(queue.holdList[2], Keys::kArea), "Tutorial");
    EXPECT_EQ(Text(queue.holdList[2], Keys::kAmount), "-3");
    EXPECT_EQ(Text(queue.holdList[2], Keys::kCurrency), "coins");
    EXPECT_EQ(queue.holdList[2].category, AnalyticsCategory::Purchase);
}

TEST_F(AnalyticsEventTest, UserEvents)
{
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    api->userEvents.NewEvent(0);
    EXPECT_TRUE(queue.sendList.empty());
    EXPECT_TRUE(queue.holdList.empty());
    EXPECT_EQ(platform.warnings.size(), 1u);

    AnalyticsUserEvents::Attributes attributes;
    attributes[AnalyticsUserEvents::kAttributeCount - 1] = "last";
    attributes[0] = "first";
    api->userEvents.NewEvent(2, 1990, std::nullopt, attributes);
    // User events may go out before the first delivered batch.
    ASSERT_EQ(queue.sendList.size(), 1u);
    const Item& item = queue.sendList[0];
    EXPECT_EQ(item.Parameters->Find(Keys::Get(Keys::kGender))->kind, AnalyticsValue::Kind::Char);
    EXPECT_EQ(KeysOf(item), (std::vector<std::string>{std::string(Keys::Get(17)), std::string(Keys::Get(18)),
                                                      std::string(Keys::Get(22)), std::string(Keys::Get(37))}));
    EXPECT_EQ(Text(item, Keys::kGender), "F");
}

TEST_F(AnalyticsEventTest, ErrorParametersJoinTheDetail)
{
    AnalyticsTablePtr table =
        AnalyticsSdk::get_Api()->errorEvents.BuildParameters(ErrorSeverity::Critical, "crash", "at Update");
    EXPECT_EQ(table->Find(Keys::Get(Keys::kMessage))->text, "crash\nat Update");
    EXPECT_EQ(table->Find(Keys::Get(Keys::kSeverity))->text, "Critical");
    EXPECT_TRUE(queue.holdList.empty());
}

TEST_F(AnalyticsEventTest, EventsInTheEditorNeedTheSetting)
{
    platform.editor = true;
    AnalyticsSdk::get_Settings()->collectInEditor = false;
    AnalyticsSdk::get_Api()->designEvents.NewEvent("a");
    EXPECT_TRUE(queue.holdList.empty());
    AnalyticsSdk::get_Settings()->collectInEditor = true;
    AnalyticsSdk::get_Api()->designEvents.NewEvent("a");
    EXPECT_EQ(queue.holdList.size(), 1u);
}

TEST_F(AnalyticsEventTest, SettingsLoadOnceAndTheHolderNeverChanges)
{
    AnalyticsApi* before = AnalyticsSdk::get_Api();
    EXPECT_NE(AnalyticsSdk::get_Settings(), nullptr);
    EXPECT_NE(AnalyticsSdk::get_Settings(), nullptr);
    EXPECT_EQ(AnalyticsSdk::get_Api(), before);
    EXPECT_EQ(platform.settingsLoads, 1);
    EXPECT_EQ(before->submitter.gameKey, "game");
}

TEST(AnalyticsSdkTest, AMissingResourceIsReportedOnceAndLoggingStillWorks)
{
    Testing::AnalyticsTestPlatform platform;
    platform.settings = nullptr;
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    EXPECT_EQ(AnalyticsSdk::get_Settings(), nullptr);
    EXPECT_EQ(AnalyticsSdk::get_Settings(), nullptr);
    EXPECT_EQ(AnalyticsSdk::get_Api(), api);
    EXPECT_EQ(platform.settingsLoads, 1);
    ASSERT_EQ(platform.warnings.size(), 1u);

    AnalyticsSdk::Log("info", false);
    AnalyticsSdk::LogWarning("warn");
    AnalyticsSdk::LogError("err");
    EXPECT_TRUE(platform.logs.empty());
    EXPECT_EQ(platform.warnings.back(), "warn");
    EXPECT_EQ(platform.errors, std::vector<std::string>{"err"});
}

TEST(AnalyticsSdkTest, LoggingFollowsTheSwitches)
{
    Testing::AnalyticsTestPlatform platform;
    platform.playing = false;
    platform.settings->infoLog = false;
    AnalyticsSdk::Log("plain", false);
    AnalyticsSdk::Log("verbose off", true);
    platform.settings->verboseLogging = true;
    AnalyticsSdk::Log("verbose on", true);
    AnalyticsSdk::LogWarning("w");
    AnalyticsSdk::LogError("e");
    EXPECT_EQ(platform.logs, std::vector<std::string>{"verbose on"});
    EXPECT_EQ(platform.warnings, std::vector<std::string>{"w"});
    EXPECT_EQ(platform.errors, std::vector<std::string>{"e"});
}
} // namespace
} // namespace Game
