#pragma once
// The analytics client's settings: the keys, the identity mode, logging,
// archive and timing switches, read by every part of the client through
// AnalyticsSdk::get_Settings, and the client's runtime state that lives
// beside them (the online flag, the delivery counters).
//
// The game key and the secret are settings of the data (the settings text
// resource); nothing in code holds a key, and neither is ever logged.

#include "Game/Analytics/Client/AnalyticsCategory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Game
{
struct AnalyticsWatchEntry
{
    int kind = 0;
    std::string eventId;
};

// An analytics event that shows the ad banner: event class 0 for design
// events, 1 for the client's second class, and the event's identifier.
struct BannerTrigger
{
    int eventClass = 0;
    std::string eventId;
};

// A settings check message and its kind: 0 none, 2 warning, 3 error.
using AnalyticsCheckMessage = std::pair<std::string, int>;

class AnalyticsSettings
{
public:
    static constexpr const char* kDefaultBuild = "0.1";
    static constexpr const char* clientVersion = "1.0";

    std::string customArea;
    std::string gameKey;
    std::string secretKey;
    std::string build = kDefaultBuild;
    bool infoLog = true;
    bool verboseLogging = false;
    bool collectInEditor = true;
    bool allowCarrierNetwork = true;
    bool useArchive = true;
    bool newSessionOnResume = true;
    bool sendDeviceInfo = true;
    int64_t maxArchiveSize = 2000;
    bool customUserId = false;
    float submitInterval = 10.0f;
    std::vector<AnalyticsWatchEntry> watchList;
    std::vector<int> checkList;
    // The collector's host and port for this data ("127.0.0.1:9" in the
    // shipped content); empty keeps the built-in host.
    std::string collectorHost;
    // The feedback window's button image: the path of a texture resource
    // (empty: the button shows a text instead).
    std::string feedbackButtonImage;

    // The ad banner manager's switches (see AdBannerManager).
    bool bannersEnabled = true;
    bool bannerArmByCall = true;
    bool bannerArmByPlayTime = false;
    bool bannerArmByLaunches = false;
    int bannerPlayTimeSeconds = 300;
    int bannerLaunchThreshold = 1;
    bool bannerOnArm = false;
    bool bannerOnStart = true;
    int bannerType = 0;
    int bannerLayout = 0;
    float bannerPosition[2] = {0.0f, 0.0f};
    float bannerSeconds = 10.0f;
    std::vector<BannerTrigger> bannerEventTriggers;

    // Runtime state, not stored.
    bool online = false;
    int totalDelivered = 0;
    int totalFailed = 0;
    int delivered[kAnalyticsCategoryCount] = {};
    int failed[kAnalyticsCategoryCount] = {};

    void set_CustomArea(std::string area) { customArea = std::move(area); }

    // Settings from the resource's JSON object: a key per field, texts,
    // bools and numbers of the field's kind; missing keys keep the
    // defaults, unknown keys are ignored. Null with the reason for text
    // that is no such object or a value of the wrong kind.
    static std::shared_ptr<AnalyticsSettings> FromText(const std::string& text, std::string& error);

    std::vector<AnalyticsCheckMessage> GetCheckMessages() const;
    AnalyticsCheckMessage GetFirstCheckMessage() const;
};
} // namespace Game
