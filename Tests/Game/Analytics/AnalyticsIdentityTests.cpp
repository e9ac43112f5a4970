// Identity and start-up: the user id from the vendor answer, the hardware
// address or the device, the session id and resume, the start-up user
// event's attributes and the settings check.
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Platform/Vorpex/NetworkInterfaces.h"
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Game
{
namespace
{
using Keys = AnalyticsParameterKeys;

TEST(AnalyticsIdentityTest, UserIdFromVendorAddressOrDevice)
{
    struct Case
    {
        std::optional<std::string> vendor;
        std::optional<std::vector<std::string>> addresses;
        std::string expected;
    };
    const std::string hashed = AnalyticsDeviceInfo::HashHardwareAddress("0A1B2C3D4E5F");
    for (const Case& c : {Case{"VENDOR-1234", {}, "1234"}, Case{"custom", {}, "custom"},
                          Case{std::nullopt, {}, ""}, Case{"OLD", std::vector<std::string>{}, ""},
                          Case{"OLD", std::vector<std::string>{"", "0A1B2C3D4E5F", "FFFF"}, hashed},
                          Case{"OLD", std::nullopt, "device-unique"}})
    {
        SCOPED_TRACE(c.expected);
        Testing::AnalyticsTestPlatform platform;
        platform.playing = false;
        platform.vendorId = c.vendor;
        platform.addresses = c.addresses;
        EXPECT_EQ(AnalyticsSdk::get_Api()->deviceInfo.get_UserId(), c.expected);
    }
}

TEST(AnalyticsIdentityTest, HardwareAddressHashIsFortyUpperCaseDigits)
{
    EXPECT_EQ(AnalyticsDeviceInfo::HashHardwareAddress("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(AnalyticsIdentityTest, WithoutIdentityTheClientDoesNotStart)
{
    Testing::AnalyticsTestPlatform platform;
    platform.vendorId = "OLD";
    AnalyticsSdk::get_Settings();
    EXPECT_EQ(platform.warnings.size(), 1u);
    EXPECT_TRUE(platform.objects.empty());
    EXPECT_EQ(AnalyticsSdk::get_Runner().Count(), 0u);
    EXPECT_EQ(platform.requestsStarted, 0);
    // Events are still queued, never sent.
    AnalyticsSdk::get_Api()->designEvents.NewEvent("kept");
    EXPECT_EQ(AnalyticsQueue::GetState().holdList.size(), 1u);
}

TEST(AnalyticsIdentityTest, ResumingStartsANewSessionForLaterEvents)
{
    Testing::AnalyticsTestPlatform platform;
    platform.playing = false;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    settings->online = false;
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    auto sessionOfNextEvent = [&] {
        AnalyticsTablePtr table = MakeAnalyticsTable();
        api->submitter.Submit({Item{AnalyticsCategory::Design, table, 0.0f}}, [](const ItemList&, bool) {},
                              [](const ItemList*) {}, false, "", "");
        return table->Find(Keys::Get(Keys::kSessionId))->text;
    };
    const std::string first = sessionOfNextEvent();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(sessionOfNextEvent(), first);
    api->deviceInfo.OnResume(true);
    EXPECT_EQ(sessionOfNextEvent(), first);
    api->deviceInfo.OnResume(false);
    const std::string second = sessionOfNextEvent();
    EXPECT_NE(second, first);
    settings->newSessionOnResume = false;
    api->deviceInfo.OnResume(false);
    EXPECT_EQ(sessionOfNextEvent(), second);
}

TEST(AnalyticsIdentityTest, StartUpUserEventAttributes)
{
    Testing::AnalyticsTestPlatform platform;
    platform.playing = false;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    AnalyticsQueue::State& queue = AnalyticsQueue::GetState();

    ASSERT_TRUE(api->userEvents.SendStartUserEvent(*settings));
    ASSERT_EQ(queue.sendList.size(), 1u);
    const AnalyticsTable& table = *queue.sendList[0].Parameters;
    EXPECT_FALSE(table.Contains(Keys::Get(22)));
    EXPECT_EQ(table.Find(Keys::Get(24))->text, "linux");
    EXPECT_EQ(table.Find(Keys::Get(25))->text, "Test Model");
    EXPECT_EQ(table.Find(Keys::Get(26))->text, "linux 1");
    EXPECT_EQ(table.Find(Keys::Get(27))->text, "linux 12.5");
    EXPECT_EQ(table.Find(Keys::Get(28))->text, std::string("nuvra ") + AnalyticsSettings::clientVersion);

    // A vendor answer without the prefix is sent; no device info when off;
    // a one-word system leaves the versions empty.
    platform.vendorId = "plain-id";
    platform.operatingSystem = "Linux";
    settings->sendDeviceInfo = false;
    ASSERT_TRUE(api->userEvents.SendStartUserEvent(*settings));
    const AnalyticsTable& second = *queue.sendList[1].Parameters;
    EXPECT_EQ(second.Find(Keys::Get(22))->text, "plain-id");
    EXPECT_FALSE(second.Contains(Keys::Get(25)));
    settings->sendDeviceInfo = true;
    ASSERT_TRUE(api->userEvents.SendStartUserEvent(*settings));
    EXPECT_EQ(queue.sendList[2].Parameters->Find(Keys::Get(26))->text, "");

    platform.vendorId = std::nullopt;
    EXPECT_FALSE(api->userEvents.SendStartUserEvent(*settings));
    EXPECT_EQ(queue.sendList.size(), 3u);
}

TEST(AnalyticsSettingsTest, CheckMessagesInOrder)
{
    AnalyticsSettings settings;
    settings.build.clear();
    settings.customUserId = true;
    const std::vector<AnalyticsCheckMessage> messages = settings.GetCheckMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].second, 3);
    EXPECT_EQ(messages[1].second, 3);
    EXPECT_EQ(messages[2].second, 2);
    settings.checkList = {2};
    settings.gameKey = "k";
    settings.secretKey = "s";
    settings.build = "1";
    EXPECT_EQ(settings.GetFirstCheckMessage().second, 0);
}
} // namespace
} // namespace Game

namespace Game
{
namespace
{
TEST(AnalyticsSettingsTest, FromTextReadsFieldsAndRefusesWrongKinds)
{
    std::string error;
    const std::shared_ptr<AnalyticsSettings> settings = AnalyticsSettings::FromText(
        R"({"gameKey":"k","secretKey":"s","useArchive":false,"maxArchiveSize":4096,"submitInterval":2.5,"other":1})",
        error);
    ASSERT_NE(settings, nullptr) << error;
    EXPECT_EQ(settings->gameKey, "k");
    EXPECT_EQ(settings->secretKey, "s");
    EXPECT_FALSE(settings->useArchive);
    EXPECT_EQ(settings->maxArchiveSize, 4096);
    EXPECT_EQ(settings->submitInterval, 2.5f);
    EXPECT_EQ(settings->build, AnalyticsSettings::kDefaultBuild);
    EXPECT_TRUE(settings->infoLog);

    for (const char* text : {"[]", "{\"gameKey\":1}", "{\"infoLog\":\"yes\"}", "{\"maxArchiveSize\":-1}",
                             "{\"maxArchiveSize\":1.5}", "{\"submitInterval\":0}", "{\"build\":\"x\""})
    {
        SCOPED_TRACE(text);
        error.clear();
        EXPECT_EQ(AnalyticsSettings::FromText(text, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(AnalyticsSettingsTest, TheShippedSettingsPointAtAClosedLoopbackPort)
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Analytics/AnalyticsSettings.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    const std::shared_ptr<AnalyticsSettings> settings = AnalyticsSettings::FromText(text, error);
    ASSERT_NE(settings, nullptr) << error;
    EXPECT_EQ(settings->collectorHost.rfind("127.0.0.1:", 0), 0u);
    EXPECT_TRUE(settings->useArchive);
    EXPECT_FALSE(settings->gameKey.empty());
    EXPECT_FALSE(settings->secretKey.empty());
}
} // namespace
} // namespace Game

namespace
{
TEST(NetworkInterfaces, LoopbackHasNoAddressAndOthersAreUpperCaseHex)
{
    const auto interfaces = Vorpex::GetNetworkInterfaces();
    ASSERT_TRUE(interfaces.has_value());
    bool sawLoopback = false;
    for (const Vorpex::NetworkInterfaceInfo& info : *interfaces)
    {
        if (info.name == "lo")
        {
            sawLoopback = true;
            EXPECT_EQ(info.physicalAddress, "");
        }
        for (const char c : info.physicalAddress)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << info.physicalAddress;
        EXPECT_EQ(info.physicalAddress.size() % 2, 0u);
    }
    EXPECT_TRUE(sawLoopback);
}
} // namespace
