#pragma once
// The wall clock the progress tracker reads for the first-launch date and
// the days since: local time as seconds since 1970-01-01 00:00 (the local
// offset folded in). The game reads the system clock; tests install a
// clock that answers what they set.

#include <cstdint>

namespace Game
{
class ProgressClock
{
public:
    virtual ~ProgressClock() = default;
    virtual int64_t GetLocalSeconds();
};
ProgressClock& GetProgressClock();
ProgressClock* SetProgressClock(ProgressClock* clock);

// "yyyy-MM-dd HH:mm:ss" of local seconds, and back; false for text that is
// not a date in that form.
void FormatLocalDate(int64_t seconds, char (&text)[64]);
bool ParseLocalDate(const char* text, int64_t& seconds);
} // namespace Game
