#pragma once
// The platform's user-defaults store: text values under text keys that
// survive the process. On Linux it is one file under the application root
// ("<root>/Preferences/UserDefaults"), read on first use and rewritten whole
// (through a temporary file and a rename) on every change, so a crash never
// leaves half a file behind.
//
//   SetUserDefaultString("Quality", "high");
//   std::string quality = GetUserDefaultString("Quality", "medium");
//
// File format: one "key<TAB>value" line per entry; backslash, tab and line
// feed inside keys and values are written as \\, \t and \n. Lines that do not
// parse are skipped when reading, never fatal.

#include "Runtime/Core/Threads/Mutex.h"

#include <map>
#include <string>

namespace Nuvra
{
class UserDefaultsStore
{
public:
    explicit UserDefaultsStore(std::string filePath);

    // The stored text, or defaultValue when the key is absent.
    std::string GetString(const std::string& key, const std::string& defaultValue);
    // Stores the text and writes the file; false when the file cannot be written
    // (the value is still kept for this process).
    bool SetString(const std::string& key, const std::string& value);

    const std::string& GetFilePath() const { return m_FilePath; }

private:
    void LoadOnce();
    bool Save() const;

    const std::string m_FilePath;
    Mutex m_Mutex;
    bool m_IsLoaded = false;
    std::map<std::string, std::string> m_Values;
};

// The process-wide store under the application root.
std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue);
bool SetUserDefaultString(const std::string& key, const std::string& value);
} // namespace Nuvra
