#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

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
    for (const auto& c : cases)
        EXPECT_EQ(TruncateThreadName(c.name), c.platformName) << c.name;
    EXPECT_EQ(TruncateThreadName(nullptr), "");
}

// Regression: a root named by the caller's environment was shared by every
// test process, so start-up tests read the preferences others left there.
// The ctest entry PrivateApplicationRootUnderANamedRoot runs this with one named.
TEST(PlatformFolders, TheTestProcessHasAFreshApplicationRootOfItsOwn)
{
    const std::string root = GetApplicationRootPath();
    const size_t slash = root.rfind('/');
    ASSERT_NE(slash, std::string::npos) << root;
    EXPECT_EQ(root.compare(slash + 1, 16, "nuvra-test-root-"), 0) << root;
    EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
}

TEST(PlatformFolders, ApplicationRootFollowsTheEnvironment)
{
    const char* saved = std::getenv("NUVRA_APPLICATION_ROOT");
    const std::string savedValue = saved ? saved : "";

    setenv("NUVRA_APPLICATION_ROOT", "/tmp/nuvra-root", 1);
    EXPECT_EQ(GetApplicationRootPath(), "/tmp/nuvra-root");
    unsetenv("NUVRA_APPLICATION_ROOT");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(GetApplicationRootPath(), "/tmp/xdg/nuvra");

    if (saved)
        setenv("NUVRA_APPLICATION_ROOT", savedValue.c_str(), 1);
}

TEST(PlatformFolders, EachFolderIsComputedOnceBelowOneRoot)
{
    const char* saved = std::getenv("NUVRA_APPLICATION_ROOT");
    const std::string savedValue = saved ? saved : "";

    setenv("NUVRA_APPLICATION_ROOT", "/tmp/nuvra-folders-first", 1);
    const struct
    {
        const std::string& (*getter)();
        const char* name;
    } folders[] = {
        {&GetDocumentsFolderPath, "/Documents"},
        {&GetLibraryFolderPath, "/Library"},
        {&GetCachesFolderPath, "/Caches"},
        {&GetExecutableFolderPath, nullptr},
    };
    std::vector<std::string> first;
    for (const auto& folder : folders)
        first.push_back(folder.getter());
    // The folders share one root, whichever it was when first asked.
    const std::string& documents = first[0];
    ASSERT_GT(documents.size(), std::string("/Documents").size());
    const std::string root = documents.substr(0, documents.size() - std::string("/Documents").size());
    EXPECT_EQ(first[1], root + "/Library");
    EXPECT_EQ(first[2], root + "/Caches");
    EXPECT_EQ(first[3].find('/'), 0u) << first[3];

    // A second call answers the same text without asking again: a moved
    // root does not move them.
    setenv("NUVRA_APPLICATION_ROOT", "/tmp/nuvra-folders-second", 1);
    for (size_t index = 0; index < std::size(folders); ++index)
    {
        const std::string& again = folders[index].getter();
        EXPECT_EQ(again, first[index]);
        EXPECT_EQ(&again, &folders[index].getter());
    }

    if (saved)
        setenv("NUVRA_APPLICATION_ROOT", savedValue.c_str(), 1);
    else
        unsetenv("NUVRA_APPLICATION_ROOT");
}

TEST(PlatformDevice, ProcessorCountAndClockAreSane)
{
    EXPECT_GE(GetProcessorCount(), 1);
    const uint64_t first = GetMonotonicClockNanoseconds();
    EXPECT_LE(first, GetMonotonicClockNanoseconds());
}
} // namespace
} // namespace Nuvra
