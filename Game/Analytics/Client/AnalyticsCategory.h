#pragma once
// The four kinds of analytics event and the five error severities, with
// the member-name texts the archive and the batches carry.

#include <optional>
#include <string_view>

namespace Game
{
enum class AnalyticsCategory : int
{
    User = 0,
    Design = 1,
    Purchase = 2,
    Error = 3,
};
inline constexpr int kAnalyticsCategoryCount = 4;

enum class ErrorSeverity : int
{
    Critical = 0,
    Error = 1,
    Warning = 2,
    Info = 3,
    Debug = 4,
};

std::string_view CategoryName(AnalyticsCategory category);
// The category whose name is exactly the text; none for any other text.
std::optional<AnalyticsCategory> CategoryFromName(std::string_view name);
std::string_view SeverityName(ErrorSeverity severity);
} // namespace Game
