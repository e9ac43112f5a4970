// Every internal call of the GUI classes whose natives live here is
// registered: the API's list of names, class by class.

#include "Platform/Vorpex/InternalCalls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace Nuvra
{
namespace
{
TEST(IMGUIBindingsCompleteness, EveryListedCallOfTheGUIClassesIsRegistered)
{
    const std::map<std::string, int> expected = {
        {"NuvraEngine.Event", 19},     {"NuvraEngine.GUIUtility", 14},   {"NuvraEngine.GUIClip", 5},
        {"NuvraEngine.GUIStyle", 53},  {"NuvraEngine.GUIStyleState", 6}, {"NuvraEngine.GUISettings", 1},
        {"NuvraEngine.RectOffset", 13}, {"NuvraEngine.GUI", 19},
        {"NuvraEngine.GUILayoutUtility", 2}};
    std::ifstream file(std::string(NUVRA_SCRIPTING_TEST_DATA) + "/InternalCallNames.txt");
    ASSERT_TRUE(file.good());
    std::map<std::string, int> listed;
    std::map<std::string, int> registered;
    std::set<std::string> names;
    std::string line;
    while (std::getline(file, line))
    {
        const size_t separator = line.find("::");
        if (line.empty() || line[0] == '#' || line[0] == '[' || separator == std::string::npos)
            continue;
        const std::string className = line.substr(0, separator);
        if (expected.count(className) == 0)
            continue;
        ++listed[className];
        names.insert(line);
        if (Vorpex::IsInternalCallRegistered(line.c_str()))
            ++registered[className];
        else
            ADD_FAILURE() << "not registered: " << line;
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(registered, expected);
    // A misspelt registration would never be called: every registered name
    // of these classes is one the API uses.
    for (const std::string& name : Vorpex::GetInternalCallNames())
    {
        const size_t separator = name.find("::");
        if (separator != std::string::npos && expected.count(name.substr(0, separator)) != 0)
        {
            EXPECT_EQ(names.count(name), 1u) << "registered but not listed: " << name;
        }
    }
}
} // namespace
} // namespace Nuvra
