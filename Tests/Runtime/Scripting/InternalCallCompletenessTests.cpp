// Which internal calls of the managed API have native bodies registered.
// InternalCallNames.txt lists every registration name the API needs, class
// by class with the build's count; the bindings register theirs as their
// subsystems land. The report shows, class by class, how far that is.

#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
struct ClassEntry
{
    std::string m_Name;
    int m_Count = 0;
    std::vector<std::string> m_Members;
};

// Parses the data file: "[Class] count" opens a class, other lines are
// names, "#" lines and blank lines are skipped. Format faults are reported
// through errors.
std::vector<ClassEntry> ReadInternalCallNames(std::vector<std::string>& errors)
{
    std::vector<ClassEntry> classes;
    std::ifstream file(std::string(NUVRA_SCRIPTING_TEST_DATA) + "/InternalCallNames.txt");
    if (!file)
    {
        errors.push_back("InternalCallNames.txt cannot be read");
        return classes;
    }
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            const size_t close = line.find(']');
            ClassEntry entry;
            entry.m_Name = line.substr(1, close - 1);
            entry.m_Count = std::atoi(line.c_str() + close + 1);
            classes.push_back(entry);
            continue;
        }
        if (classes.empty() || line.rfind(classes.back().m_Name + "::", 0) != 0)
        {
            errors.push_back("name outside its class: " + line);
            continue;
        }
        classes.back().m_Members.push_back(line);
    }
    return classes;
}

TEST(InternalCallCompleteness, TheListHoldsEveryNameOfTheBuildOnce)
{
    std::vector<std::string> errors;
    const std::vector<ClassEntry> classes = ReadInternalCallNames(errors);
    EXPECT_TRUE(errors.empty()) << errors.front();

    std::set<std::string> names;
    int total = 0;
    for (const ClassEntry& entry : classes)
    {
        EXPECT_EQ(static_cast<int>(entry.m_Members.size()), entry.m_Count) << entry.m_Name;
        total += entry.m_Count;
        for (const std::string& name : entry.m_Members)
            EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
    }
    EXPECT_EQ(classes.size(), 110u);
    EXPECT_EQ(total, 886);
    EXPECT_EQ(names.size(), 886u);
}

TEST(InternalCallCompleteness, ReportsWhatIsRegisteredAndRegistersNothingUnlisted)
{
    std::vector<std::string> errors;
    const std::vector<ClassEntry> classes = ReadInternalCallNames(errors);
    ASSERT_FALSE(classes.empty());
    RegisterAllInternalCalls();

    std::set<std::string> listed;
    int registeredTotal = 0;
    std::printf("Internal calls registered, by managed class:\n");
    for (const ClassEntry& entry : classes)
    {
        int registered = 0;
        for (const std::string& name : entry.m_Members)
        {
            listed.insert(name);
            registered += Vorpex::IsInternalCallRegistered(name.c_str()) ? 1 : 0;
        }
        registeredTotal += registered;
        std::printf("  %-58s %3d / %3d\n", entry.m_Name.c_str(), registered, entry.m_Count);
    }
    std::printf("  %-58s %3d / %3d\n", "all", registeredTotal, 883);

    // A binding registered under a name the API does not use would never be
    // called: a misspelt name shows up here rather than as a missing method.
    for (const std::string& name : Vorpex::GetInternalCallNames())
    {
        if (name.rfind("NuvraEngine.", 0) == 0)
        {
            EXPECT_TRUE(listed.count(name) != 0) << "registered but not an internal call of the API: " << name;
        }
    }
}
} // namespace
} // namespace Nuvra
