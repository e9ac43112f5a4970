#pragma once
// System.DateTime: a point in time as 100-nanosecond ticks since
// 0001-01-01 00:00:00, with a kind (unspecified, UTC or local) in the top
// two bits of the one stored word, as the class library keeps it.
//
//   System::DateTime date = System::DateTime::UnixEpoch().AddSeconds(86400.0);   // 1970-01-02 00:00:00
//   date.get_Kind() == System::DateTimeKind::Unspecified;
//
// Seconds are added as whole milliseconds (the value times 1000, rounded
// half away from zero), so fractions below a millisecond are dropped.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace System
{
class String;

enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

struct DateTime
{
    VORPEX_VALUE_TYPE(DateTime)

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    uint64_t m_DateData;

    static DateTime FromTicks(int64_t ticks, DateTimeKind kind);
    static DateTime get_MinValue() { return FromTicks(0, DateTimeKind::Unspecified); }
    // 1970-01-01 00:00:00, kind unspecified.
    static DateTime UnixEpoch() { return FromTicks(kUnixEpochTicks, DateTimeKind::Unspecified); }
    // The local time: the run's calendar origin plus the player clock, so
    // that timed behaviour stays repeatable (the origin is settable for tests).
    static DateTime get_Now();
    static void SetNowOrigin(int64_t unixSeconds);

    int64_t get_Ticks() const { return static_cast<int64_t>(m_DateData & kTicksMask); }
    DateTimeKind get_Kind() const { return static_cast<DateTimeKind>(m_DateData >> kKindShift); }
    // A result outside the calendar raises System.ArgumentOutOfRangeException.
    DateTime AddSeconds(double seconds) const;
    // Year, month (1-12), day (1-31), hour, minute, second of the value.
    void GetParts(int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute, int32_t& second) const;
    // "yyyy-MM-dd HH:mm:ss".
    String* ToString();

private:
    static constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    static constexpr int kKindShift = 62;
};
VORPEX_MANAGED_NAME(DateTime, "System.DateTime")
} // namespace System
