// The player's bindings cover every internal call of their managed classes
// that the API's list names, and register nothing the list does not name.

#include "Platform/Vorpex/InternalCalls.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
namespace
{
// "[Class] count" lines open a class; the names follow, one a line.
std::map<std::string, std::vector<std::string>> ReadListedNames()
{
    std::map<std::string, std::vector<std::string>> classes;
    std::ifstream file(std::string(NUVRA_SCRIPTING_TEST_DATA) + "/InternalCallNames.txt");
    std::string line;
    std::string current;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
            current = line.substr(1, line.find(']') - 1);
        else
            classes[current].push_back(line);
    }
    return classes;
}

TEST(PlayerBindingsCompleteness, EveryCallOfThePlayersClassesIsRegistered)
{
    const std::map<std::string, std::vector<std::string>> listed = ReadListedNames();
    ASSERT_FALSE(listed.empty());
    struct Expected
    {
        const char* m_Class;
        size_t m_Count;
    };
    for (const Expected& expected : {Expected{"NuvraEngine.Time", 12}, Expected{"NuvraEngine.PlayerPrefs", 10},
                                     Expected{"NuvraEngine.Application", 13}, Expected{"NuvraEngine.Profiler", 1},
                                     Expected{"NuvraEngine.AsyncOperation", 7},
                                     Expected{"NuvraEngine.SceneManagement.SceneManager", 3},
                                     Expected{"NuvraEngine.SceneManagement.Scene", 1},
                                     Expected{"NuvraEngine.TextAsset", 2}, Expected{"NuvraEngine.Debug", 3}})
    {
        const auto found = listed.find(expected.m_Class);
        ASSERT_NE(found, listed.end()) << expected.m_Class;
        EXPECT_EQ(found->second.size(), expected.m_Count) << expected.m_Class;
        for (const std::string& name : found->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }

    // A misspelt registration name would never be called.
    std::map<std::string, bool> all;
    for (const auto& [className, names] : listed)
        for (const std::string& name : names)
            all[name] = true;
    for (const std::string& name : Vorpex::GetInternalCallNames())
    {
        const bool isApiName = name.rfind("NuvraEngine.", 0) == 0;
        EXPECT_TRUE(!isApiName || all.count(name) != 0) << "registered but not an internal call of the API: " << name;
    }
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
