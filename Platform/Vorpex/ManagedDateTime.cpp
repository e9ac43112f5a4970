/*
 * Implements the calendar value on a single word holding ticks and kind. Results are built through
 * FromTicks, which checks the range, so AddSeconds and get_Now raise in the same way when they
 * leave the calendar. GetParts splits the ticks into a date, by way of CivilFromDays, and a time
 * of day, and ToString formats those parts. The origin behind get_Now is shared by the whole
 * process and atomic.
 */
#include "Platform/Vorpex/ManagedDateTime.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace System
{
namespace
{
// 2026-01-01 00:00:00 until a run sets its own origin.
std::atomic<int64_t> s_NowOriginSeconds{1'767'225'600};

// Days since 0001-01-01 to year-month-day, proleptic Gregorian calendar.
void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day)
{
    // Shift to days since 0000-03-01, the start of a 400-year era.
    const int64_t z = days + 306;
    // An era is 400 years, or 146097 days, after which the leap-year pattern repeats.
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. Years start in March here,
    // which puts a leap day at the very end of its year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months from March span 153 days (31+30+31+30+31), so month starts follow from integer
    // arithmetic. For 1970-01-01, z is 719468: era 4, yearOfEra 369, dayOfYear 306 and monthIndex
    // 10, which is January.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February belong to the March-based year before, hence the added 1: 369 + 1600 +
    // 1 = 1970.
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}
} // namespace

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    // The upper limit is below 2^62, so valid ticks never reach the kind bits.
    if (ticks < 0 || ticks > kMaxTicks)
        Nuvra::Vorpex::RaiseException(ArgumentOutOfRangeException::VorpexClass(), "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    DateTime date;
    date.m_DateData = static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << kKindShift);
    return date;
}

DateTime DateTime::get_Now()
{
    const double seconds = Nuvra::GetTimeSinceStartup();
    return FromTicks(kUnixEpochTicks + s_NowOriginSeconds.load(std::memory_order_relaxed) * kTicksPerSecond,
                     DateTimeKind::Local)
        .AddSeconds(seconds);
}

void DateTime::SetNowOrigin(int64_t unixSeconds)
{
    // Relaxed: the origin is one independent number.
    s_NowOriginSeconds.store(unixSeconds, std::memory_order_relaxed);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    // The half makes the truncating cast below round: 0.0016 s becomes 2.1, then 2 ms, or 20,000
    // ticks.
    const double milliseconds = seconds * 1000.0 + (seconds >= 0.0 ? 0.5 : -0.5);
    const double limit = static_cast<double>(kMaxTicks / kTicksPerMillisecond);
    const int64_t ticks = get_Ticks();
    // Written as a negation so that NaN is caught too. It runs before the cast, which is undefined
    // for values outside int64_t, and bounds the sum below so that it cannot overflow.
    if (!(milliseconds > -limit && milliseconds < limit))
        return FromTicks(-1, get_Kind());
    // Passing -1 above relies on FromTicks to raise; from here on the amount is finite and in
    // range.
    const int64_t added = static_cast<int64_t>(milliseconds) * kTicksPerMillisecond;
    return FromTicks(ticks + added, get_Kind());
}

void DateTime::GetParts(int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute,
                        int32_t& second) const
{
    const int64_t ticks = get_Ticks();
    // Fractions of a second are dropped here.
    const int64_t totalSeconds = ticks / kTicksPerSecond;
    CivilFromDays(totalSeconds / 86400, year, month, day);
    const int64_t secondOfDay = totalSeconds % 86400;
    hour = static_cast<int32_t>(secondOfDay / 3600);
    minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    second = static_cast<int32_t>(secondOfDay % 60);
}

String* DateTime::ToString()
{
    int32_t year, month, day, hour, minute, second;
    GetParts(year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return Nuvra::Vorpex::NewString(text);
}

VORPEX_BEGIN_VALUE_TYPE(DateTime, "System", "DateTime", ::Nuvra::Vorpex::kCoreLibraryImageName,
                        kTypeAttributePublic | kTypeAttributeSealed | kTypeAttributeSerializable)
VORPEX_FIELD(m_DateData, kFieldPrivate)
VORPEX_METHOD(get_Ticks)
VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace System
