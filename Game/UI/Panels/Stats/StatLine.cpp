#include "Game/UI/Panels/Stats/StatLine.h"

#include <cstdio>

namespace Game
{
std::string StatLine::Format(int64_t hours, int64_t minutes, int64_t seconds, const std::string& separator)
{
    char mm[8];
    char ss[8];
    std::snprintf(mm, sizeof mm, "%02lld", static_cast<long long>(minutes));
    std::snprintf(ss, sizeof ss, "%02lld", static_cast<long long>(seconds));
    return std::to_string(hours) + separator + mm + separator + ss;
}

std::string StatLine::FormatRecordTime(int64_t ms, const std::string& separator)
{
    if (ms < 0)
        ms = 0;
    int64_t seconds = ms / 1000;
    const int64_t rest = ms % 1000;
    if (rest > 500 || (rest == 500 && (seconds % 2) != 0))
        ++seconds;
    return Format(seconds / 3600, (seconds / 60) % 60, seconds % 60, separator);
}

std::string StatLine::FormatPlayTime(int64_t ms, const std::string& separator)
{
    if (ms < 0)
        ms = 0;
    const int64_t seconds = ms / 1000;
    return Format(seconds / 3600, (seconds / 60) % 60, seconds % 60, separator);
}
} // namespace Game
