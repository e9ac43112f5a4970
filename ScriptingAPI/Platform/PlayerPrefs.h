#pragma once
// NuvraEngine.PlayerPrefs: the small persistent key-value store of scripts:
// integers, floats and texts under text keys, kept across runs. Each entry
// keeps the kind it was written with; a getter of another kind answers its
// default. Every "@" of a key names the same entry as "_". A write the
// engine refuses raises PlayerPrefsWriteException and stores nothing.
//
//   PlayerPrefs::SetInt(NewString("bestWave"), 12);
//   int32_t best = PlayerPrefs::GetInt(NewString("bestWave"));      // 0 when absent
//   PlayerPrefs::Save();                                            // to disk now

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class PlayerPrefsWriteException : public System::Exception
{
    VORPEX_CLASS(PlayerPrefsWriteException, System::Exception)
    // The constructor: the message goes to the base exception.
    static PlayerPrefsWriteException* New(System::String* message);

    // What the three setters raise with.
    static constexpr const char* kWriteRefusedMessage = "Could not store preference value";
};
VORPEX_MANAGED_NAME(PlayerPrefsWriteException, "NuvraEngine.PlayerPrefsWriteException")

class PlayerPrefs : public System::Object
{
    VORPEX_CLASS(PlayerPrefs, System::Object)

    // Raise PlayerPrefsWriteException when the engine refuses the write.
    static void SetInt(System::String* key, int32_t value);
    static void SetFloat(System::String* key, float value);
    static void SetString(System::String* key, System::String* value);

    static int32_t GetInt(System::String* key, int32_t defaultValue);
    static int32_t GetInt(System::String* key) { return GetInt(key, 0); }
    static float GetFloat(System::String* key, float defaultValue);
    static float GetFloat(System::String* key) { return GetFloat(key, 0.0f); }
    // A null default comes back as the empty string.
    static System::String* GetString(System::String* key, System::String* defaultValue);
    static System::String* GetString(System::String* key);
    static bool HasKey(System::String* key);
    static void DeleteKey(System::String* key);
    // Every key of the store, whoever wrote it.
    static void DeleteAll();
    static void Save();

    // Internal calls: true when stored.
    static bool TrySetInt(System::String* key, int32_t value);
    static bool TrySetFloat(System::String* key, float value);
    static bool TrySetSetString(System::String* key, System::String* value);
};
VORPEX_MANAGED_NAME(PlayerPrefs, "NuvraEngine.PlayerPrefs")
} // namespace NuvraEngine
