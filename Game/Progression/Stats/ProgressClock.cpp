/*
 * Supplies a replaceable clock that counts seconds of local wall time, and converts such seconds
 * to and from text. The zone offset is already inside the value, so formatting uses gmtime_r and
 * parsing uses plain calendar arithmetic; applying the zone again would shift the result.
 */
#include "Game/Progression/Stats/ProgressClock.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Game
{
namespace
{
ProgressClock s_SystemClock;
constinit Nuvra::ServiceSlot<ProgressClock> s_Clock(s_SystemClock);

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1970-01-01 the year becomes 1969, the era 4 and the day of the year 306, and the result
    // is 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}
} // namespace

int64_t ProgressClock::GetLocalSeconds()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // At two hours ahead of UTC this adds 7200.
    return static_cast<int64_t>(now) + static_cast<int64_t>(local.tm_gmtoff);
}

ProgressClock& GetProgressClock()
{
    return s_Clock.Get();
}

ProgressClock* SetProgressClock(ProgressClock* clock)
{
    return s_Clock.Install(clock);
}

void FormatLocalDate(int64_t seconds, char (&text)[64])
{
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&value, &parts);
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
}

bool ParseLocalDate(const char* text, int64_t& seconds)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    // The %n does not add to the count of six, and its position lets trailing text be rejected.
    if (text == nullptr ||
        std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6 ||
        text[consumed] != 0)
        return false;
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] || hour > 23 || minute > 59 ||
        second > 59 || hour < 0 || minute < 0 || second < 0)
        return false;
    // Written only on success: "1970-01-02 00:01:00" gives 86460.
    seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}
} // namespace Game
