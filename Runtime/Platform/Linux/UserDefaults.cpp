/*
 * Keeps text settings in a map and mirrors the whole map to one file. Reading or changing a value
 * takes the store's mutex and loads the file if that has not been tried yet, so LoadOnce and Save
 * rely on the caller holding the lock. A change goes into the map first; the escaped map is then
 * written out in full. The free functions at the end share one store for the process.
 */
#include "Runtime/Platform/Linux/UserDefaults.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/Linux/PlatformServices.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
// Escaping leaves exactly one raw tab per line, the one LoadOnce splits at. A key made of a, tab
// and b is written as the four characters a\tb.
std::string Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        switch (c)
        {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// False for a dangling backslash or an unknown escape: the line is skipped.
bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Creates every missing folder of the file's parent path.
bool CreateParentFolders(const std::string& filePath)
{
    // The search starts at 1 so that the leading slash of an absolute path is not taken for a
    // folder. For /a/b/file this makes /a and then /a/b; the last part has no slash after it and
    // is left alone.
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1))
    {
        const std::string folder = filePath.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
} // namespace

UserDefaultsStore::UserDefaultsStore(std::string filePath) : m_FilePath(std::move(filePath)) {}

void UserDefaultsStore::LoadOnce()
{
    if (m_IsLoaded)
        return;
    // Set before reading, so a missing file counts as loaded and empty and is not tried again.
    m_IsLoaded = true;
    std::ifstream file(m_FilePath);
    std::string line;
    while (std::getline(file, line))
    {
        const size_t tab = line.find('\t');
        std::string key, value;
        if (tab == std::string::npos || !Unescape(line.substr(0, tab), key) || !Unescape(line.substr(tab + 1), value))
            continue;
        // When a key stands on several lines, the last one wins.
        m_Values[key] = value;
    }
}

bool UserDefaultsStore::Save() const
{
    if (!CreateParentFolders(m_FilePath))
        return false;
    const std::string temporaryPath = m_FilePath + ".tmp";
    {
        std::ofstream file(temporaryPath, std::ios::trunc);
        for (const auto& [key, value] : m_Values)
            file << Escape(key) << '\t' << Escape(value) << '\n';
        // Flushing brings buffered write errors into the stream state while the rename can still
        // be called off.
        file.flush();
        if (!file)
        {
            std::remove(temporaryPath.c_str());
            return false;
        }
    }
    return std::rename(temporaryPath.c_str(), m_FilePath.c_str()) == 0;
}

std::string UserDefaultsStore::GetString(const std::string& key, const std::string& defaultValue)
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    // Looked up with find because operator[] would insert an empty entry, which the next Save
    // would write out.
    const auto found = m_Values.find(key);
    return found != m_Values.end() ? found->second : defaultValue;
}

bool UserDefaultsStore::SetString(const std::string& key, const std::string& value)
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    m_Values[key] = value;
    if (Save())
        return true;
    std::string message = "Could not write the user defaults file " + m_FilePath + ": " + std::strerror(errno);
    ErrorString(message.c_str());
    return false;
}

namespace
{
UserDefaultsStore& GetProcessUserDefaults()
{
    // Made on first use and never destroyed: preferences may be read while
    // statics are torn down.
    static UserDefaultsStore* const store =
        new UserDefaultsStore(GetApplicationRootPath() + "/Preferences/UserDefaults");
    return *store;
}
} // namespace

std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue)
{
    return GetProcessUserDefaults().GetString(key, defaultValue);
}

bool SetUserDefaultString(const std::string& key, const std::string& value)
{
    return GetProcessUserDefaults().SetString(key, value);
}
} // namespace Nuvra
