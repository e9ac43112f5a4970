/*
 * Turns a JSON object into a map of texts and reads entries back as text, boolean or number.
 * LoadFromBundle reads the file and hands its content to LoadFromText, which replaces the map. The
 * getters convert on each call and treat an absent key as empty text.
 */
#include "Classes/ShellInfo.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Nuvra
{
bool ShellInfo::LoadFromBundle(const std::string& bundlePath)
{
    const std::string path = bundlePath + "/" + kShellInfoFileName;
    std::ifstream file(path);
    if (!file)
        return false;
    std::stringstream text;
    text << file.rdbuf();
    return LoadFromText(text.str(), path);
}

bool ShellInfo::LoadFromText(const std::string& text, const std::string& source)
{
    // Cleared before parsing, so damaged text leaves no keys from an earlier load behind.
    m_Values.clear();
    // The last argument turns parse exceptions off; bad input comes back as a discarded value
    // instead.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        const std::string message = "The information file " + source + " is not a JSON object; its keys are ignored";
        ErrorString(message.c_str());
        return false;
    }
    for (const auto& [key, value] : document.items())
        m_Values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

std::string ShellInfo::GetString(const char* key) const
{
    const auto found = m_Values.find(key);
    return found != m_Values.end() ? found->second : std::string();
}

bool ShellInfo::GetBool(const char* key) const
{
    const std::string value = GetString(key);
    if (value.empty())
        return false;
    const char first = value[0];
    // Only the first letter counts here: "YES" is true, while "false" falls through to atoi, which
    // gives 0.
    if (first == 't' || first == 'T' || first == 'y' || first == 'Y')
        return true;
    return std::atoi(value.c_str()) != 0;
}

int ShellInfo::GetInt(const char* key) const
{
    const std::string value = GetString(key);
    // atoi alone would read "true" as 0.
    if (value == "true")
        return 1;
    return std::atoi(value.c_str());
}

ShellInfo& GetShellInfo()
{
    static ShellInfo info;
    return info;
}
} // namespace Nuvra
