// Native bodies of NuvraEngine.PlayerPrefs over the player's preferences
// store. Keys and texts arrive as managed UTF-16: one that does not convert
// to UTF-8 (an unpaired surrogate) is refused rather than turned into the
// empty text, which would store under the empty key or store "" and still
// report success. A refused setter answers false (the managed side raises
// PlayerPrefsWriteException); a refused key reads as absent.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

#include <string>

namespace Nuvra
{
namespace
{
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-8 of the text; a null text is the empty one. False for a text with an
// unpaired surrogate, which has no UTF-8 form.
bool TryConvertToUtf8(const System::String* text, std::string& utf8)
{
    utf8.clear();
    if (text == nullptr)
        return true;
    const char16_t* units = text->GetChars();
    const int32_t length = text->GetLength();
    for (int32_t i = 0; i < length; ++i)
    {
        if (IsHighSurrogate(units[i]))
        {
            if (i + 1 >= length || !IsLowSurrogate(units[i + 1]))
                return false;
            ++i;
        }
        else if (IsLowSurrogate(units[i]))
            return false;
    }
    const EngineString converted = Vorpex::StringToUtf8(text);
    utf8.assign(converted.data(), converted.size());
    return true;
}

bool PlayerPrefs_TrySetInt(System::String* key, int32_t value)
{
    std::string utf8Key;
    return TryConvertToUtf8(key, utf8Key) && SetPreferenceInt(utf8Key, value);
}

bool PlayerPrefs_TrySetFloat(System::String* key, float value)
{
    std::string utf8Key;
    return TryConvertToUtf8(key, utf8Key) && SetPreferenceFloat(utf8Key, value);
}

bool PlayerPrefs_TrySetSetString(System::String* key, System::String* value)
{
    std::string utf8Key;
    std::string utf8Value;
    return TryConvertToUtf8(key, utf8Key) && TryConvertToUtf8(value, utf8Value) &&
           SetPreferenceString(utf8Key, utf8Value);
}

int32_t PlayerPrefs_GetInt(System::String* key, int32_t defaultValue)
{
    std::string utf8Key;
    return TryConvertToUtf8(key, utf8Key) ? GetPreferenceInt(utf8Key, defaultValue) : defaultValue;
}

float PlayerPrefs_GetFloat(System::String* key, float defaultValue)
{
    std::string utf8Key;
    return TryConvertToUtf8(key, utf8Key) ? GetPreferenceFloat(utf8Key, defaultValue) : defaultValue;
}

System::String* PlayerPrefs_GetString(System::String* key, System::String* defaultValue)
{
    // The default goes through the same conversion, so a null default comes
    // back as the empty string.
    std::string utf8Default;
    TryConvertToUtf8(defaultValue, utf8Default);
    std::string utf8Key;
    const std::string text =
        TryConvertToUtf8(key, utf8Key) ? GetPreferenceString(utf8Key, utf8Default) : utf8Default;
    return Vorpex::NewString(text.data(), text.size());
}

bool PlayerPrefs_HasKey(System::String* key)
{
    std::string utf8Key;
    return TryConvertToUtf8(key, utf8Key) && HasPreferenceKey(utf8Key);
}

void PlayerPrefs_DeleteKey(System::String* key)
{
    std::string utf8Key;
    if (TryConvertToUtf8(key, utf8Key))
        DeletePreferenceKey(utf8Key);
}

void PlayerPrefs_DeleteAll()
{
    DeleteAllPreferences();
}

void PlayerPrefs_Save()
{
    SyncPreferences();
}
} // namespace

void RegisterPlayerPrefsBindings()
{
    RegisterInternalCall("NuvraEngine.PlayerPrefs::TrySetInt", &PlayerPrefs_TrySetInt);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::TrySetFloat", &PlayerPrefs_TrySetFloat);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::TrySetSetString", &PlayerPrefs_TrySetSetString);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::GetInt", &PlayerPrefs_GetInt);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::GetFloat", &PlayerPrefs_GetFloat);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::GetString", &PlayerPrefs_GetString);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::HasKey", &PlayerPrefs_HasKey);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::DeleteKey", &PlayerPrefs_DeleteKey);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::DeleteAll", &PlayerPrefs_DeleteAll);
    RegisterInternalCall("NuvraEngine.PlayerPrefs::Save", &PlayerPrefs_Save);
}
} // namespace Nuvra
