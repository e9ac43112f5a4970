#pragma once
// StatLine: the text forms of the statistics that the results and records
// screens show. Times are integer milliseconds and read h, m, s with the
// separator text between them; a best time at or above the no-record mark
// has no time at all.
//
//   StatLine::FormatPlayTime(5400000, ":");   // "1:30:00"

#include <cstdint>
#include <string>

namespace Game
{
class StatLine
{
public:
    // The stored best time of a profile that never finished a run.
    static constexpr int64_t kNoRecordMs = 6039999;
    static constexpr int64_t kLargestRecordMs = 1000000000;
    // Whether a stored best time is a real record.
    static bool IsRecordTime(int64_t ms) { return ms != kNoRecordMs && ms <= kLargestRecordMs && ms >= 0; }
    // Whole seconds (half to even), then h, mm and ss.
    static std::string FormatRecordTime(int64_t ms, const std::string& separator);
    // The seconds are cut, never rounded up: a remainder of 59.99 s stays
    // in its minute.
    static std::string FormatPlayTime(int64_t ms, const std::string& separator);
    static std::string Format(int64_t hours, int64_t minutes, int64_t seconds, const std::string& separator);
};
} // namespace Game
