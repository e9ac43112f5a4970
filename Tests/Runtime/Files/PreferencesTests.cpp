#include "Runtime/Files/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Nuvra
{
namespace
{
std::string Key(const char* name)
{
    return std::string("NuvraTest.") + name;
}

TEST(Preferences, SwitchesAreStoredAsYesOrNo)
{
    // The process-wide store is made on first use under the application
    // root: point that at a folder of this test's own.
    char folder[] = "/tmp/nuvra-preferences-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("NUVRA_APPLICATION_ROOT", folder, 1);

    const std::string key = Key("Switch");
    EXPECT_TRUE(GetPreferenceBool(key, true)); // absent: the default
    EXPECT_FALSE(GetPreferenceBool(key, false));
    SetPreferenceBool(key, true);
    EXPECT_EQ(GetPreferenceString(key), "yes");
    EXPECT_TRUE(GetPreferenceBool(key, false));
    SetPreferenceBool(key, false);
    EXPECT_EQ(GetPreferenceString(key), "no");
    EXPECT_FALSE(GetPreferenceBool(key, true));

    // Any other text leaves the default.
    SetPreferenceString(key, "Yes");
    EXPECT_TRUE(GetPreferenceBool(key, true));
    EXPECT_FALSE(GetPreferenceBool(key, false));
    EXPECT_EQ(GetPreferenceString(Key("Missing")), "");
    std::filesystem::remove_all(folder);
}
} // namespace
} // namespace Nuvra
