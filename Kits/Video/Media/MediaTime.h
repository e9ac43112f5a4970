#pragma once
// MediaTime: a time as the media layer keeps it, a value counted in units
// of 1/timescale seconds with flags (bit 0: the time is valid). Times of
// different time scales compare exactly, by cross-multiplying.
//
//   MediaTime t = MediaTimeMakeWithSeconds(1.7, 1);   // {2, 1, valid}
//   MediaTimeGetSeconds(t) == 2.0;

#include <cstdint>

namespace Nuvra::Media
{
inline constexpr uint32_t kMediaTimeFlagValid = 1;
// The time scale the player's clock readings are kept in: 1/600 s holds
// every frame time of 24, 25, 30 and 60 frames a second exactly.
inline constexpr int32_t kMediaPlayerTimeScale = 600;

struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;

    bool IsValid() const { return (flags & kMediaTimeFlagValid) != 0 && timescale > 0; }
};

inline MediaTime MediaTimeMake(int64_t value, int32_t timescale)
{
    return MediaTime{value, timescale, timescale > 0 ? kMediaTimeFlagValid : 0u};
}
inline MediaTime MediaTimeZero()
{
    return MediaTimeMake(0, 1);
}
// Rounded to the nearest unit of the time scale; an invalid time for a
// time scale of 0 or less.
MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale);
// 0 for an invalid time.
double MediaTimeGetSeconds(const MediaTime& time);
// -1, 0 or 1; an invalid time compares as zero.
int MediaTimeCompare(const MediaTime& a, const MediaTime& b);
inline bool MediaTimeEqual(const MediaTime& a, const MediaTime& b)
{
    return MediaTimeCompare(a, b) == 0;
}
} // namespace Nuvra::Media
