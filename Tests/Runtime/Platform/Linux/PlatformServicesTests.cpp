/*
 * Checks the Linux services for thread names, the application root folder, the processor count and
 * the monotonic clock.
 */
#include "Runtime/Platform/Linux/PlatformServices.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Nuvra
{
namespace
{
TEST(PlatformThreadName, LongNamesAreCutToFifteenBytesAtCharacterBoundaries)
{
    const struct
    {
        const char* name;
        const char* platformName;
    } cases[] = {
        {"Worker Thread", "Worker Thread"},
        {"AsyncReadManager", "AsyncReadManage"},
        {"BatchDeleteObjects", "BatchDeleteObje"},
        {"", ""},
        // Eight bytes, then two-byte letters: the fifteenth byte would split the fourth.
        {"Thread  \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "Thread  \xC3\xA9\xC3\xA9\xC3\xA9"},
        {"Thread \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", "Thread \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    // "Thread" and two spaces take 8 bytes, three accented letters bring it to 14, and the fourth
    // would end at 16, so 14 bytes remain. With one space, 7 + 8 = 15 fits exactly.
    for (const auto& c : cases)
        EXPECT_EQ(TruncateThreadName(c.name), c.platformName) << c.name;
    EXPECT_EQ(TruncateThreadName(nullptr), "");
}

TEST(PlatformFolders, ApplicationRootFollowsTheEnvironment)
{
    const char* saved = std::getenv("NUVRA_APPLICATION_ROOT");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string savedValue = saved ? saved : "";

    // This variable is used as it stands, while XDG_DATA_HOME gets "/nuvra" appended.
    setenv("NUVRA_APPLICATION_ROOT", "/tmp/nuvra-root", 1);
    EXPECT_EQ(GetApplicationRootPath(), "/tmp/nuvra-root");
    unsetenv("NUVRA_APPLICATION_ROOT");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(GetApplicationRootPath(), "/tmp/xdg/nuvra");

    if (saved)
        setenv("NUVRA_APPLICATION_ROOT", savedValue.c_str(), 1);
}

TEST(PlatformDevice, ProcessorCountAndClockAreSane)
{
    EXPECT_GE(GetProcessorCount(), 1);
    const uint64_t first = GetMonotonicClockNanoseconds();
    // Less or equal, since two readings may fall on the same tick.
    EXPECT_LE(first, GetMonotonicClockNanoseconds());
}
} // namespace
} // namespace Nuvra
