#pragma once
// The API's internal-call names by managed class, as InternalCallNames.txt
// lists them, for the binding libraries' completeness tests.
//
//   const auto listed = ReadListedInternalCallNames();
//   for (const std::string& name : listed.at("NuvraEngine.Time")) ...

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
// "[Class] count" lines open a class; the names follow, one a line.
inline std::map<std::string, std::vector<std::string>> ReadListedInternalCallNames()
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
} // namespace Nuvra::ScriptingTests
