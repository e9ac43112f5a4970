/*
 * Turns typed preference calls into operations on the one process-wide defaults store. Setters tag
 * the value with its type and getters take a member only when the tag matches. Switches go through
 * the text functions, so they follow the same rules as any other text entry.
 */
#include "Runtime/Files/Preferences.h"

#include "Runtime/Core/Utilities/UnicodeConversion.h"
#include "Runtime/Core/Platform/Linux/UserDefaults.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Keys are stored with every "@" as "_".
std::string StoredKey(const std::string& key)
{
    std::string stored = key;
    std::replace(stored.begin(), stored.end(), '@', '_');
    return stored;
}

// value is meaningful only when this returns true, which is why the getters test the result before
// the type.
bool FindEntry(const std::string& key, UserDefaultValue& value)
{
    return GetProcessUserDefaults().Find(StoredKey(key), value);
}
} // namespace

bool SetPreferenceInt(const std::string& key, int32_t value)
{
    // No integer is refused, so the result is constant; only the text setter can answer false.
    GetProcessUserDefaults().Set(StoredKey(key), UserDefaultValue::Integer(value));
    return true;
}

bool SetPreferenceFloat(const std::string& key, float value)
{
    GetProcessUserDefaults().Set(StoredKey(key), UserDefaultValue::Float(value));
    return true;
}

bool SetPreferenceString(const std::string& key, const std::string& value)
{
    // A text that is not UTF-8 is refused; the entry stays as it was.
    if (!IsValidUTF8(value.data(), value.size()))
        return false;
    GetProcessUserDefaults().Set(StoredKey(key), UserDefaultValue::String(value));
    return true;
}

void SetPreferenceBool(const std::string& key, bool value)
{
    // The result can be dropped because both words are plain ASCII and so pass the UTF-8 check.
    SetPreferenceString(key, value ? "yes" : "no");
}

int32_t GetPreferenceInt(const std::string& key, int32_t defaultValue)
{
    UserDefaultValue value;
    // Nothing is converted between types: an entry stored as the float 3.0 gives defaultValue
    // here, not 3.
    return FindEntry(key, value) && value.m_Type == UserDefaultType::kInteger ? value.m_Integer : defaultValue;
}

float GetPreferenceFloat(const std::string& key, float defaultValue)
{
    UserDefaultValue value;
    return FindEntry(key, value) && value.m_Type == UserDefaultType::kFloat ? value.m_Float : defaultValue;
}

std::string GetPreferenceString(const std::string& key, const std::string& defaultValue)
{
    UserDefaultValue value;
    return FindEntry(key, value) && value.m_Type == UserDefaultType::kString ? value.m_String : defaultValue;
}

bool GetPreferenceBool(const std::string& key, bool defaultValue)
{
    // The comparison is exact, so "Yes", "true" or "1" all end in defaultValue.
    const std::string value = GetPreferenceString(key, "");
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

bool HasPreferenceKey(const std::string& key)
{
    // An entry of any type counts, so true does not promise that a particular typed getter will
    // find its value.
    UserDefaultValue value;
    return FindEntry(key, value);
}

void DeletePreferenceKey(const std::string& key)
{
    GetProcessUserDefaults().Remove(StoredKey(key));
}

void DeleteAllPreferences()
{
    // A snapshot of the keys, each removed on its own.
    UserDefaultsStore& store = GetProcessUserDefaults();
    // These keys come from the store itself, so they are removed as they stand, without passing
    // through StoredKey.
    for (const std::string& key : store.GetKeys())
        store.Remove(key);
}

bool SyncPreferences()
{
    return GetProcessUserDefaults().Sync();
}
} // namespace Nuvra
