#pragma once
// The four event builders: each fills a parameter table from its arguments
// and the settings and hands it to the queue with its category. The area of
// an event is the settings' custom area when set, else the active scene's
// name.
//
//   AnalyticsSdk::get_Api()->designEvents.NewEvent("boss:defeated", 12.5f);

#include "Game/Analytics/Client/AnalyticsCategory.h"
#include "Game/Analytics/Client/AnalyticsValue.h"

#include <array>
#include <optional>
#include <string>

namespace Game
{
class AnalyticsSettings;

class AnalyticsDesignEvents
{
public:
    void NewEvent(const std::string& eventId) { NewEvent(eventId, std::nullopt); }
    void NewEvent(const std::string& eventId, std::optional<float> value);
};

class AnalyticsPurchaseEvents
{
public:
    void NewEvent(const std::string& itemId, const std::string& currency, int amount);
};

class AnalyticsErrorEvents
{
public:
    static constexpr const char* kDetailSeparator = "\n";
    void NewEvent(ErrorSeverity severity, const std::string& message);
    void NewEvent(ErrorSeverity severity, const std::string& message, bool ignored)
    {
        (void)ignored;
        NewEvent(severity, message);
    }
    AnalyticsTablePtr BuildParameters(ErrorSeverity severity, const std::string& message, const std::string& detail);
};

class AnalyticsUserEvents
{
public:
    // Attributes for keys 22 to 35 and 37, in index order.
    static constexpr int kAttributeCount = 15;
    using Attributes = std::array<std::optional<std::string>, kAttributeCount>;

    void NewEvent(int gender, std::optional<int> birthYear = std::nullopt, std::optional<int> friendCount = std::nullopt,
                  const Attributes& attributes = Attributes());
    // The session's first user event: vendor id, platform, device and
    // client version. False when there is no vendor answer.
    bool SendStartUserEvent(const AnalyticsSettings& settings);

    static constexpr const char* kPlatformText = "linux";
    static constexpr const char* kOsPrefix = "linux ";
    static constexpr const char* kClientVersionPrefix = "nuvra ";
    static constexpr const char* kVendorPrefix = "VENDOR-";
};

// The attribute slot of a key index (22-35, 37); -1 for any other index.
int UserAttributeSlot(int keyIndex);
} // namespace Game
