/*
 * Defines the shell's global flags and fills the version flags from a version text.
 * SetSystemVersionFlags checks that text against a table of thresholds through
 * CompareVersionNumeric, which walks both texts one number at a time. ResetShellFlags restores the
 * life-cycle and rendering flags but leaves the version flags and feature switches as they are.
 */
#include "Classes/ShellFlags.h"

#include <cctype>

namespace Nuvra
{
bool iosAtLeast7_0 = false;
bool iosAtLeast8_0 = false;
bool iosAtLeast8_1 = false;
bool iosAtLeast9_0 = false;
bool iosAtLeast9_1 = false;
bool iosAtLeast10_0 = false;
bool featureGyroscope = false;
bool featureTouchType = false;
bool engineReady = false;
bool startScheduled = false;
bool appInactive = false;
bool pausedWhenResigned = false;
bool renderingInitialized = false;
bool skipPresent = false;
bool pumpRunLoop = false;

namespace
{
// The next run of digits as a number (saturating, so a long run cannot
// overflow); the cursor moves past it and one separator.
uint64_t NextComponent(const char*& text)
{
    uint64_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text)))
    {
        // Below this bound, ten times the value plus nine still fits in 64 bits; past it, further
        // digits are skipped.
        if (value < UINT64_MAX / 16)
            value = value * 10 + static_cast<uint64_t>(*text - '0');
        ++text;
    }
    // A run of non-digits is one separator, so "9..1" reads as 9, then 1.
    while (*text != '\0' && !std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    return value;
}
} // namespace

int32_t CompareVersionNumeric(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    // A text that has run out keeps yielding 0, so "8" equals "8.0"; "10.0" against "9.1" is
    // settled at once by 10 > 9.
    while (*a != '\0' || *b != '\0')
    {
        const uint64_t left = NextComponent(a);
        const uint64_t right = NextComponent(b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

void SetSystemVersionFlags(const char* version)
{
    struct Threshold
    {
        const char* m_Version;
        bool* m_Flag;
    };
    const Threshold thresholds[] = {
        {"7.0", &iosAtLeast7_0}, {"8.0", &iosAtLeast8_0}, {"8.1", &iosAtLeast8_1},
        {"9.0", &iosAtLeast9_0}, {"9.1", &iosAtLeast9_1}, {"10.0", &iosAtLeast10_0},
    };
    // A null or empty version compares as 0 and clears all six flags.
    for (const Threshold& threshold : thresholds)
        *threshold.m_Flag = CompareVersionNumeric(version, threshold.m_Version) >= 0;
}

void ResetShellFlags()
{
    engineReady = false;
    startScheduled = false;
    appInactive = false;
    pausedWhenResigned = false;
    renderingInitialized = false;
    skipPresent = false;
    pumpRunLoop = false;
}
} // namespace Nuvra
