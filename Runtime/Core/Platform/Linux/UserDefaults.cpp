#include "Runtime/Core/Platform/Linux/UserDefaults.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Core/Platform/Linux/WholeWrite.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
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

// False for a dangling backslash or an unknown escape: the line is damaged.
bool Unescape(std::string_view text, std::string& out)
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
    for (size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1))
    {
        const std::string folder = filePath.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

constexpr const char* kIntegerTag = "int";
constexpr const char* kFloatTag = "float";
constexpr const char* kStringTag = "string";
constexpr const char* kDamagedFileSuffix = ".damaged";
// A preferences file past this is no file this store wrote (settings and
// input maps are a few kilobytes): it is kept aside unread.
constexpr size_t kMaxUserDefaultsFileBytes = 1024 * 1024;

bool ParseInteger(std::string_view text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(std::string_view text, float& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// One line: "<type>\t<key>\t<value>" or the untagged "<key>\t<value>".
bool ParseLine(std::string_view line, std::string& key, UserDefaultValue& value)
{
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos)
        return false;
    const size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos)
    {
        value = UserDefaultValue::String("");
        return Unescape(line.substr(0, firstTab), key) && Unescape(line.substr(firstTab + 1), value.m_String);
    }
    if (line.find('\t', secondTab + 1) != std::string_view::npos)
        return false;
    const std::string_view tag = line.substr(0, firstTab);
    std::string text;
    if (!Unescape(line.substr(firstTab + 1, secondTab - firstTab - 1), key) || !Unescape(line.substr(secondTab + 1), text))
        return false;
    if (tag == kStringTag)
    {
        value = UserDefaultValue::String(std::move(text));
        return true;
    }
    if (tag == kIntegerTag)
    {
        value = UserDefaultValue::Integer(0);
        return ParseInteger(text, value.m_Integer);
    }
    if (tag == kFloatTag)
    {
        value = UserDefaultValue::Float(0.0f);
        return ParseFloat(text, value.m_Float);
    }
    return false;
}
} // namespace

UserDefaultValue UserDefaultValue::Integer(int32_t value)
{
    UserDefaultValue result;
    result.m_Type = UserDefaultType::kInteger;
    result.m_Integer = value;
    return result;
}

UserDefaultValue UserDefaultValue::Float(float value)
{
    UserDefaultValue result;
    result.m_Type = UserDefaultType::kFloat;
    result.m_Float = value;
    return result;
}

UserDefaultValue UserDefaultValue::String(std::string value)
{
    UserDefaultValue result;
    result.m_Type = UserDefaultType::kString;
    result.m_String = std::move(value);
    return result;
}

size_t ParseUserDefaults(std::string_view text, std::map<std::string, UserDefaultValue>& entries)
{
    size_t damaged = 0;
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos)
            end = text.size();
        std::string key;
        UserDefaultValue value;
        if (ParseLine(text.substr(position, end - position), key, value))
            entries[std::move(key)] = std::move(value);
        else
            ++damaged;
        position = end + 1;
    }
    return damaged;
}

std::string FormatUserDefaults(const std::map<std::string, UserDefaultValue>& entries)
{
    std::string text;
    for (const auto& [key, value] : entries)
    {
        switch (value.m_Type)
        {
        case UserDefaultType::kInteger:
            text += kIntegerTag;
            text += '\t' + Escape(key) + '\t' + std::to_string(value.m_Integer);
            break;
        case UserDefaultType::kFloat:
        {
            // The shortest text that reads back as the same float.
            char digits[64];
            const auto result = std::to_chars(digits, digits + sizeof(digits), value.m_Float);
            text += kFloatTag;
            text += '\t' + Escape(key) + '\t' + std::string(digits, result.ptr);
            break;
        }
        case UserDefaultType::kString:
            text += kStringTag;
            text += '\t' + Escape(key) + '\t' + Escape(value.m_String);
            break;
        }
        text += '\n';
    }
    return text;
}

UserDefaultsStore::UserDefaultsStore(std::string filePath) : m_FilePath(std::move(filePath)) {}

void UserDefaultsStore::LoadOnce()
{
    if (m_IsLoaded)
        return;
    m_IsLoaded = true;
    const auto keepAside = [&](const std::string& problem) {
        const std::string message = "The user defaults file " + m_FilePath + " " + problem + "; it will be kept as " +
                                    m_FilePath + kDamagedFileSuffix;
        ErrorString(message.c_str());
        m_KeepFileAside = true;
    };
    // Not blocking at the open: a FIFO in the file's place must not hang the
    // start. Only a regular file within the cap is read.
    const int descriptor = ::open(m_FilePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        if (errno == ENOENT)
            return; // nothing stored yet
        keepAside(std::string("could not be read: ") + std::strerror(errno));
        return;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(descriptor);
        keepAside("is not a regular file");
        return;
    }
    if (status.st_size > static_cast<off_t>(kMaxUserDefaultsFileBytes))
    {
        ::close(descriptor);
        keepAside("holds " + std::to_string(status.st_size) + " bytes, more than the " +
                  std::to_string(kMaxUserDefaultsFileBytes) + " accepted");
        return;
    }
    std::string text;
    bool readFailed = false;
    char buffer[4096];
    while (text.size() <= kMaxUserDefaultsFileBytes)
    {
        const ssize_t count = ::read(descriptor, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            readFailed = count < 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(descriptor);
    // Grown past the cap while it was read: refused like a large file.
    if (text.size() > kMaxUserDefaultsFileBytes)
    {
        keepAside("grew past the " + std::to_string(kMaxUserDefaultsFileBytes) + " bytes accepted");
        m_Values.clear();
        return;
    }
    if (text.empty() && !readFailed)
    {
        // Every save writes the version line at least: an empty file lost
        // what it held (a full disk, a crash of another program).
        const std::string message = "The user defaults file " + m_FilePath + " is empty; nothing stored is read";
        WarningString(message.c_str());
        return;
    }

    const size_t damaged = ParseUserDefaults(text, m_Values);
    if (damaged > 0 || readFailed)
    {
        const std::string problem =
            readFailed ? std::string("could not be read whole") : "has " + std::to_string(damaged) + " damaged lines";
        const std::string message = "The user defaults file " + m_FilePath + " " + problem + "; it will be kept as " +
                                    m_FilePath + kDamagedFileSuffix;
        ErrorString(message.c_str());
        m_KeepFileAside = true;
    }
}

bool UserDefaultsStore::Save()
{
    if (!CreateParentFolders(m_FilePath))
        return false;
    if (m_KeepFileAside)
    {
        // The damaged file is outside input the user may want back: it is
        // moved aside, never overwritten.
        const std::string asidePath = m_FilePath + kDamagedFileSuffix;
        if (std::rename(m_FilePath.c_str(), asidePath.c_str()) != 0 && errno != ENOENT)
            return false;
        m_KeepFileAside = false;
    }
    // A name of its own per save, so two players saving the same file at
    // once never write into each other's half-written copy.
    std::string temporaryPath = m_FilePath + ".XXXXXX";
    const int fd = ::mkstemp(temporaryPath.data());
    if (fd < 0)
        return false;
    const std::string text = FormatUserDefaults(m_Values);
    bool cancelled = false;
    ::fchmod(fd, 0644);
    // On the disk before the rename makes it the file, so a power cut
    // leaves the old file or the new one, never an empty one.
    const bool complete =
        WriteWhole(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr, cancelled) &&
        ::fsync(fd) == 0;
    if (::close(fd) != 0 || !complete)
    {
        std::remove(temporaryPath.c_str());
        return false;
    }
    if (std::rename(temporaryPath.c_str(), m_FilePath.c_str()) != 0)
    {
        std::remove(temporaryPath.c_str());
        return false;
    }
    // And the rename itself.
    const size_t slash = m_FilePath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : m_FilePath.substr(0, slash == 0 ? 1 : slash);
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0)
    {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

bool UserDefaultsStore::Find(const std::string& key, UserDefaultValue& value)
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    const auto found = m_Values.find(key);
    if (found == m_Values.end())
        return false;
    value = found->second;
    return true;
}

void UserDefaultsStore::Set(const std::string& key, UserDefaultValue value)
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    m_Values[key] = std::move(value);
    m_Changed = true;
}

void UserDefaultsStore::Remove(const std::string& key)
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    if (m_Values.erase(key) > 0)
        m_Changed = true;
}

std::vector<std::string> UserDefaultsStore::GetKeys()
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    std::vector<std::string> keys;
    keys.reserve(m_Values.size());
    for (const auto& entry : m_Values)
        keys.push_back(entry.first);
    return keys;
}

bool UserDefaultsStore::Sync()
{
    ScopedMutexLock lock(m_Mutex);
    LoadOnce();
    if (!m_Changed && !m_KeepFileAside)
        return true;
    if (!Save())
    {
        const std::string message = "Could not write the user defaults file " + m_FilePath + ": " + std::strerror(errno);
        ErrorString(message.c_str());
        return false;
    }
    m_Changed = false;
    return true;
}

std::string UserDefaultsStore::GetString(const std::string& key, const std::string& defaultValue)
{
    UserDefaultValue value;
    if (!Find(key, value) || value.m_Type != UserDefaultType::kString)
        return defaultValue;
    return value.m_String;
}

void UserDefaultsStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, UserDefaultValue::String(value));
}

UserDefaultsStore& GetProcessUserDefaults()
{
    // Made on first use and never destroyed: preferences may be read while
    // statics are torn down.
    static UserDefaultsStore* const store = new UserDefaultsStore(GetApplicationRootPath() + "/Preferences/UserDefaults");
    return *store;
}

std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue)
{
    return GetProcessUserDefaults().GetString(key, defaultValue);
}

void SetUserDefaultString(const std::string& key, const std::string& value)
{
    GetProcessUserDefaults().SetString(key, value);
}
} // namespace Nuvra
