#pragma once
// A small preference store over the platform's user defaults: texts, and
// yes/no switches stored as "yes" or "no".
//
//   SetPreferenceBool("ShowFPS", true);
//   if (GetPreferenceBool("ShowFPS", false)) ...

#include <string>

namespace Nuvra
{
// The stored text; empty when absent.
std::string GetPreferenceString(const std::string& key);
// True for "yes", false for "no", defaultValue for anything else or nothing.
bool GetPreferenceBool(const std::string& key, bool defaultValue);
void SetPreferenceString(const std::string& key, const std::string& value);
void SetPreferenceBool(const std::string& key, bool value);
} // namespace Nuvra
