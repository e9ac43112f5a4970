/*
 * Answers the engine's questions about the machine by asking the system and keeping usable answers
 * in file-level statics. Texts come from uname, the locale variables or the preferences, are
 * copied to the heap once, and are then handed out as plain pointers. Two pure table lookups turn
 * a model text into a generation number and a language text into a language number, and the cached
 * queries feed them. The Get functions at the end are thin entry points that add defaults where a
 * text may be missing. The caches have no lock, so a first call must not race with another.
 */
#include "Runtime/Platform/DeviceInformation.h"

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace Nuvra
{
namespace
{
// The process's kept answers: texts are never freed once made.
const char* s_VendorIdentifier = nullptr;
// For these texts null means "not answered yet", so a query that got nothing asks again on its
// next call.
const char* s_AdvertisingIdentifier = nullptr;
const char* s_DeviceName = nullptr;
const char* s_SystemName = nullptr;
const char* s_SystemVersion = nullptr;
const char* s_MachineModel = nullptr;
const char* s_PreferredLanguage = nullptr;
// 0 doubles as "not computed" and "unrecognised model", so an unrecognised model is classified
// again on each call.
int32_t s_Generation = 0;
// -1 is no language number; the unknown language (42) is therefore kept like any other answer.
int32_t s_Language = -1;

// Returns a heap copy that is deliberately kept for the life of the process, so pointers given to
// callers stay valid. Null when the allocation fails; the cache then stays empty and a later call
// can retry.
const char* KeepCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return nullptr;
    // The extra byte copies the terminating zero along with the text.
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The decimal number right after the prefix; 0 when no digit follows.
int32_t NumberAfter(const char* text, const char* prefix)
{
    // The text must already be known to start with the prefix, since the scan begins at the
    // prefix's length without checking. "iPad4,7" after "iPad4," gives 7.
    int32_t number = 0;
    for (const char* digit = text + std::strlen(prefix); *digit >= '0' && *digit <= '9'; ++digit)
    {
        number = number * 10 + (*digit - '0');
        // Stopping past 100000 bounds the result at 1000009, so a long run of digits cannot
        // overflow the 32-bit number.
        if (number > 100000)
            break;
    }
    return number;
}

bool ReadUname(struct utsname& names)
{
    return uname(&names) == 0;
}

// Builds a random identifier of 16 bytes, written as uppercase hexadecimal in groups of 4, 2, 2, 2
// and 6 bytes.
std::string MakeIdentifier()
{
    std::random_device device;
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(device() & 0xFF);
    // These two masks replace the fixed bits and leave the rest random: a seventh byte of 0xAB
    // becomes 0x4B, a ninth byte of 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    // 32 hexadecimal digits, 4 hyphens and the terminating zero make exactly 37 characters.
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Generated on the first run and kept in the preferences from then on.
const char* KeptIdentifier(const char*& cache, const char* key)
{
    // The cache is a reference to the caller's static, so one function serves both identifiers,
    // each under its own preference key.
    if (cache != nullptr)
        return cache;
    // An empty stored text counts as missing and is replaced by a new identifier.
    std::string identifier = GetPreferenceString(key, "");
    if (identifier.empty())
    {
        // Written out with the preferences at the next pause or shutdown.
        identifier = MakeIdentifier();
        SetPreferenceString(key, identifier);
    }
    cache = KeepCopy(identifier);
    return cache;
}

// "en_US.UTF-8" -> "en-US"; the C locale names no language.
std::string LanguageFromLocale(const char* locale)
{
    if (locale == nullptr || locale[0] == '\0' || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0 ||
        StartsWith(locale, "C."))
        return std::string();
    std::string language(locale);
    // Cuts the encoding, the modifier and further list entries, whichever comes first:
    // "de_DE@euro" becomes "de_DE" here and "de-DE" below.
    const size_t end = language.find_first_of(".@:");
    if (end != std::string::npos)
        language.resize(end);
    for (char& c : language)
        if (c == '_')
            c = '-';
    return language;
}
} // namespace

// Maps a model text to a generation number by testing exact names and prefixes first and whole
// families last. The order matters: the bare "iPhone", "iPad" and "iPod" tests would swallow the
// specific models if they ran earlier. Texts of no family, such as "x86_64", give 0.
int32_t DeviceGenerationForModel(const char* model)
{
    if (model == nullptr)
        return 0;
    struct Prefixed
    {
        const char* m_Prefix;
        int32_t m_Generation;
    };
    if (std::strcmp(model, "iPhone2,1") == 0)
        return 3;
    // A generation of -1 marks a prefix whose answer depends on the number after the comma; that
    // is settled in the loop below.
    static constexpr Prefixed kPhones[] = {
        {"iPhone3,", 8},   {"iPhone4,", 11},  {"iPhone5,", -1},  {"iPhone6,", 18},  {"iPhone7,2", 21},
        {"iPhone7,1", 22}, {"iPhone8,1", 25}, {"iPhone8,2", 26}, {"iPhone8,4", 29}, {"iPhone9,1", 31},
        {"iPhone9,3", 31}, {"iPhone9,2", 32}, {"iPhone9,4", 32},
    };
    for (const Prefixed& phone : kPhones)
    {
        if (!StartsWith(model, phone.m_Prefix))
            continue;
        if (phone.m_Generation >= 0)
            return phone.m_Generation;
        // "iPhone5,2" gives 13 and "iPhone5,3" gives 17.
        return NumberAfter(model, phone.m_Prefix) > 2 ? 17 : 13;
    }
    if (std::strcmp(model, "iPod4,1") == 0)
        return 9;
    if (StartsWith(model, "iPod5,"))
        return 14;
    if (StartsWith(model, "iPad2,"))
        return NumberAfter(model, "iPad2,") > 4 ? 15 : 10;
    if (StartsWith(model, "iPad3,"))
        return NumberAfter(model, "iPad3,") > 3 ? 16 : 12;
    if (StartsWith(model, "iPad4,"))
    {
        const int32_t n = NumberAfter(model, "iPad4,");
        // "iPad4,3" gives 19, "iPad4,4" gives 20 and "iPad4,7" gives 23.
        return n >= 7 ? 23 : n >= 4 ? 20 : 19;
    }
    // A number not matched in this block or the next falls through to the family test: "iPad6,11"
    // ends as 10002.
    if (StartsWith(model, "iPad5,"))
    {
        const int32_t n = NumberAfter(model, "iPad5,");
        if (n == 1 || n == 2)
            return 28;
        if (n >= 3)
            return 24;
    }
    if (StartsWith(model, "iPad6,"))
    {
        const int32_t n = NumberAfter(model, "iPad6,");
        if (n == 7 || n == 8)
            return 27;
        if (n == 3 || n == 4)
            return 30;
    }
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

// Takes the numbers DeviceGenerationForModel returns: "iPad2,1" is generation 10 and gives 132,
// while "iPad2,5" is 15 and gives 163. The family fallbacks 10001 to 10003 have densities too. A
// generation added to the model table needs a case here, or it reports 0.
float DeviceDPIForGeneration(int32_t generation)
{
    switch (generation)
    {
    case 3:
    case 15:
        return 163.0f;
    case 10:
        return 132.0f;
    case 12:
    case 16:
    case 19:
    case 24:
    case 27:
    case 30:
    case 10002:
        return 264.0f;
    case 8:
    case 9:
    case 11:
    case 13:
    case 14:
    case 17:
    case 18:
    case 20:
    case 21:
    case 23:
    case 25:
    case 28:
    case 29:
    case 31:
    case 10001:
    case 10003:
        return 326.0f;
    case 22:
    case 26:
    case 32:
        return 401.0f;
    default:
        return 0.0f;
    }
}

int32_t SystemLanguageForCode(const char* language)
{
    if (language == nullptr)
        return kSystemLanguageUnknown;
    struct Prefixed
    {
        const char* m_Prefix;
        int32_t m_Language;
    };
    // Tested before the two-letter table, whose "zh" entry would otherwise catch these:
    // "zh-Hant-TW" gives 41, while "zh-CN" matches nothing here and gives 6 below.
    static constexpr Prefixed kChinese[] = {{"zh-Hans", 40}, {"zh-Hant", 41}, {"zh-HK", 41}, {"zh-TW", 41}};
    for (const Prefixed& chinese : kChinese)
    {
        if (StartsWith(language, chinese.m_Prefix))
            return chinese.m_Language;
    }
    // Several codes share a number: "he" and "iw" give 17, "id" and "in" 20, "no" and "nb" 26,
    // "hr" and "sr" 31.
    static constexpr Prefixed kTwoLetter[] = {
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31}, {"cs", 7},
        {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16},
        {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23},
        {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31},
        {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    static_assert(std::size(kTwoLetter) == 44);
    for (const Prefixed& code : kTwoLetter)
    {
        // Comparing two characters ignores the region, so "en-US" and "en-GB" both give 10. The
        // match is case-sensitive.
        if (std::strncmp(language, code.m_Prefix, 2) == 0)
            return code.m_Language;
    }
    return kSystemLanguageUnknown;
}

bool IsStylusCapableGeneration(int32_t generation)
{
    return generation == 27 || generation == 30;
}

const char* DeviceAdvertisingIdentifier()
{
    return KeptIdentifier(s_AdvertisingIdentifier, "NuvraDeviceAdvertisingIdentifier");
}

bool DeviceAdvertisingTrackingEnabled()
{
    // No advertising service asks to track this machine.
    return false;
}

const char* DeviceVendorIdentifier()
{
    return KeptIdentifier(s_VendorIdentifier, "NuvraDeviceVendorIdentifier");
}

const char* DeviceName()
{
    if (s_DeviceName != nullptr)
        return s_DeviceName;
    // The names live in this local structure, so the chosen field has to be copied before the
    // function returns. The system name, version and machine queries follow the same pattern.
    struct utsname names;
    if (ReadUname(names) && names.nodename[0] != '\0')
        s_DeviceName = KeepCopy(names.nodename);
    return s_DeviceName;
}

const char* DeviceSystemName()
{
    if (s_SystemName != nullptr)
        return s_SystemName;
    struct utsname names;
    if (ReadUname(names) && names.sysname[0] != '\0')
        s_SystemName = KeepCopy(names.sysname);
    return s_SystemName;
}

const char* DeviceSystemVersion()
{
    if (s_SystemVersion != nullptr)
        return s_SystemVersion;
    struct utsname names;
    if (ReadUname(names) && names.release[0] != '\0')
        s_SystemVersion = KeepCopy(names.release);
    return s_SystemVersion;
}

const char* DeviceMachineModel()
{
    if (s_MachineModel != nullptr)
        return s_MachineModel;
    struct utsname names;
    if (ReadUname(names) && names.machine[0] != '\0')
        s_MachineModel = KeepCopy(names.machine);
    // Unlike the other uname texts this one is never null, which lets GetProcessorType read its
    // first character unchecked.
    return s_MachineModel != nullptr ? s_MachineModel : "";
}

int32_t DeviceProcessorCount()
{
    return GetProcessorCount();
}

// Takes the first variable that names a language and keeps the result. Null when none of them
// does, which GetSystemLanguage turns into the unknown language.
const char* DevicePreferredLanguage()
{
    if (s_PreferredLanguage != nullptr)
        return s_PreferredLanguage;
    // The first of the user's languages, as the locale settings order them.
    const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* variable : variables)
    {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string first(value);
        // LANGUAGE holds a colon-separated list, of which the first entry is used: "de:en" gives
        // "de".
        if (std::strcmp(variable, "LANGUAGE") == 0)
            first = first.substr(0, first.find(':'));
        const std::string language = LanguageFromLocale(first.c_str());
        // A value naming no language does not end the search: with LC_ALL set to "C" and LANG to
        // "fr_FR.UTF-8" the answer is "fr-FR".
        if (language.empty())
            continue;
        s_PreferredLanguage = KeepCopy(language);
        break;
    }
    return s_PreferredLanguage;
}

int32_t DeviceGeneration()
{
    if (s_Generation == 0)
        s_Generation = DeviceGenerationForModel(DeviceMachineModel());
    return s_Generation;
}

bool DeviceIsStylusCapable()
{
    return IsStylusCapableGeneration(DeviceGeneration());
}

const char* GetDeviceModel()
{
    return DeviceMachineModel();
}

// The engine's unique identifier is the vendor one; it stays the same between runs as long as the
// preferences keep it.
const char* GetDeviceUniqueIdentifier()
{
    return DeviceVendorIdentifier();
}

const char* GetDeviceName()
{
    return DeviceName();
}

const char* GetSystemName()
{
    return DeviceSystemName();
}

const char* GetSystemVersion()
{
    return DeviceSystemVersion();
}

EngineString GetOperatingSystem()
{
    // A part the system does not give shows as empty rather than "(null)".
    const char* name = GetSystemName();
    const char* version = GetSystemVersion();
    // The blank is written even when a part is empty.
    return FormatString("%s %s", name != nullptr ? name : "", version != nullptr ? version : "");
}

EngineString GetProcessorType()
{
    const char* model = DeviceMachineModel();
    return EngineString(model[0] != '\0' ? model : "UNKNOWN");
}

// Reports 0 on every machine; no frequency is looked up.
int32_t GetProcessorFrequency()
{
    return 0;
}

int32_t GetSystemMemorySize()
{
    return GetPhysicalMemoryMB();
}

int32_t GetSystemLanguage()
{
    if (s_Language == -1)
        s_Language = SystemLanguageForCode(DevicePreferredLanguage());
    return s_Language;
}

int32_t GetDeviceGeneration()
{
    return DeviceGeneration();
}
} // namespace Nuvra
