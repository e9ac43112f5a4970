#include "Runtime/Files/Preferences.h"

#include "Runtime/Platform/Linux/UserDefaults.h"

namespace Nuvra
{
std::string GetPreferenceString(const std::string& key)
{
    return GetUserDefaultString(key, "");
}

bool GetPreferenceBool(const std::string& key, bool defaultValue)
{
    const std::string value = GetUserDefaultString(key, "");
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetPreferenceString(const std::string& key, const std::string& value)
{
    SetUserDefaultString(key, value);
}

void SetPreferenceBool(const std::string& key, bool value)
{
    SetUserDefaultString(key, value ? "yes" : "no");
}
} // namespace Nuvra
