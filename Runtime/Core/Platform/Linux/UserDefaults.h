#pragma once
// The platform's user-defaults store: typed values (32-bit integers,
// single-precision floats, texts) under text keys that survive the process.
// On Linux it is one file under the application root
// ("<root>/Preferences/UserDefaults"), read on first use and rewritten whole
// by Sync (through a temporary file and a rename), so a crash never leaves
// half a file behind. Changes stay in memory until Sync.
//
//   UserDefaultsStore& store = GetProcessUserDefaults();
//   store.Set("Quality", UserDefaultValue::Integer(3));
//   UserDefaultValue value;
//   if (store.Find("Quality", value) && value.m_Type == UserDefaultType::kInteger) ...
//   store.Sync();
//
// File format: one entry per line, "<type>\t<key>\t<value>" with the type
// "int", "float" or "string"; backslash, tab and line feed inside keys and
// values are written as \\, \t and \n. A line "<key>\t<value>" (as files were
// written before values had types) is a text. The file is outside input: a
// file with damaged lines, or one that cannot be read, is reported once and
// renamed aside ("<file>.damaged") before the next write replaces it, so
// nothing is overwritten silently. Thread-safe.

#include "Runtime/Core/Threads/Mutex.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvra
{
enum class UserDefaultType : uint8_t
{
    kInteger,
    kFloat,
    kString,
};

struct UserDefaultValue
{
    UserDefaultType m_Type = UserDefaultType::kString;
    int32_t m_Integer = 0;
    float m_Float = 0.0f;
    std::string m_String;

    static UserDefaultValue Integer(int32_t value);
    static UserDefaultValue Float(float value);
    static UserDefaultValue String(std::string value);
    friend bool operator==(const UserDefaultValue&, const UserDefaultValue&) = default;
};

// Parses the text of a store file into entries (a later line of the same
// key replaces an earlier one); answers the number of damaged lines, which
// are left out.
size_t ParseUserDefaults(std::string_view text, std::map<std::string, UserDefaultValue>& entries);
// The text of a store file holding the entries.
std::string FormatUserDefaults(const std::map<std::string, UserDefaultValue>& entries);

class UserDefaultsStore
{
public:
    explicit UserDefaultsStore(std::string filePath);

    // False when the key is absent.
    bool Find(const std::string& key, UserDefaultValue& value);
    void Set(const std::string& key, UserDefaultValue value);
    void Remove(const std::string& key);
    std::vector<std::string> GetKeys();
    // Writes the entries when they changed since the last write (or when
    // the file must be replaced); false, with an error, when it cannot.
    bool Sync();

    // A text entry, or defaultValue when the key is absent or not a text.
    std::string GetString(const std::string& key, const std::string& defaultValue);
    void SetString(const std::string& key, const std::string& value);

    const std::string& GetFilePath() const { return m_FilePath; }

private:
    void LoadOnce();
    bool Save();

    const std::string m_FilePath;
    Mutex m_Mutex;
    bool m_IsLoaded = false;
    bool m_Changed = false;
    // The file on disk was damaged or unreadable: keep it aside before writing.
    bool m_KeepFileAside = false;
    std::map<std::string, UserDefaultValue> m_Values;
};

// The process-wide store under the application root, made on first use.
UserDefaultsStore& GetProcessUserDefaults();
std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue);
void SetUserDefaultString(const std::string& key, const std::string& value);
} // namespace Nuvra
