#pragma once
// The player's preferences: typed entries (integers, floats, texts) behind
// the scripts' PlayerPrefs and the engine's own saved settings, over the
// platform's user-defaults store. Yes/no switches are texts "yes" or "no".
// Every "@" in a key is stored as "_", so the two name one entry.
//
//   SetPreferenceInt("NuvraGraphicsQuality", 3);
//   int quality = GetPreferenceInt("NuvraGraphicsQuality", 2);
//   SetPreferenceBool("ShowFPS", true);
//   SyncPreferences();                // pause, shutdown, PlayerPrefs.Save
//
// A typed read answers the default unless the entry has the asked type.
// Changes are written to disk by SyncPreferences only. Main thread.

#include <cstdint>
#include <string>

namespace Nuvra
{
bool SetPreferenceInt(const std::string& key, int32_t value);
bool SetPreferenceFloat(const std::string& key, float value);
// False, keeping whatever the key held, when the value is not valid UTF-8.
bool SetPreferenceString(const std::string& key, const std::string& value);
void SetPreferenceBool(const std::string& key, bool value);

int32_t GetPreferenceInt(const std::string& key, int32_t defaultValue);
float GetPreferenceFloat(const std::string& key, float defaultValue);
std::string GetPreferenceString(const std::string& key, const std::string& defaultValue = "");
// True for the text "yes", false for "no", defaultValue for anything else.
bool GetPreferenceBool(const std::string& key, bool defaultValue);

bool HasPreferenceKey(const std::string& key);
void DeletePreferenceKey(const std::string& key);
// Removes every key the store holds.
void DeleteAllPreferences();
// Writes the store to disk now; false (with an error) when it cannot.
bool SyncPreferences();
} // namespace Nuvra
