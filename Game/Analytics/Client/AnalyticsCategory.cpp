/*
 * Translates categories, severities and parameter indexes into fixed texts, and category texts
 * back into values. The tables are indexed by the numeric value, so their order must follow the
 * enums and key indexes. An index outside its table gives an empty view; the other views point at
 * string literals and stay valid for the whole run.
 */
#include "Game/Analytics/Client/AnalyticsCategory.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"

namespace Game
{
namespace
{
constexpr std::string_view kCategoryNames[kAnalyticsCategoryCount] = {"User", "Design", "Purchase", "Error"};
constexpr std::string_view kSeverityNames[] = {"Critical", "Error", "Warning", "Info", "Debug"};

// Too many texts for kCount fail to compile, but too few compile and leave empty keys at the end.
constexpr std::string_view kKeyTexts[AnalyticsParameterKeys::kCount] = {
    "user_id",     "session_id",   "sent_at",      "maker",        "device_kind",  "event_id",
    "value",       "area",         "pos_x",        "pos_y",        "pos_z",        "tag",
    "message",     "currency",     "amount",       "amount_base",  "build",        "gender",
    "birth_year",  "country",      "region",       "friend_count", "vendor_id",    "ad_id",
    "platform",    "device_model", "os_major",     "os_full",      "client_version", "install_source",
    "campaign",    "ad_group",     "ad_name",      "keyword",      "device_key",   "hardware_key",
    "severity",    "attribute",
};
} // namespace

std::string_view CategoryName(AnalyticsCategory category)
{
    const int index = static_cast<int>(category);
    return index >= 0 && index < kAnalyticsCategoryCount ? kCategoryNames[index] : std::string_view();
}

// The comparison is case-sensitive: "Design" gives 1, "design" gives none. Renaming a category
// makes archive lines written under the old name unreadable.
std::optional<AnalyticsCategory> CategoryFromName(std::string_view name)
{
    for (int i = 0; i < kAnalyticsCategoryCount; ++i)
        if (kCategoryNames[i] == name)
            return static_cast<AnalyticsCategory>(i);
    return std::nullopt;
}

std::string_view SeverityName(ErrorSeverity severity)
{
    const int index = static_cast<int>(severity);
    // The 5 is the length of kSeverityNames and has to grow with it.
    return index >= 0 && index < 5 ? kSeverityNames[index] : std::string_view();
}

std::string_view AnalyticsParameterKeys::Get(int index)
{
    return index >= 0 && index < kCount ? kKeyTexts[index] : std::string_view();
}
} // namespace Game
