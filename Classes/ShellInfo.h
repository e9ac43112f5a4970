#pragma once
// The application's information file: a flat JSON object of keys the shell
// reads at start-up ("UIStatusBarHidden", "UIStatusBarStyle",
// "UISupportedInterfaceOrientations", "UILaunchStoryboardName",
// "Nuvra_LoadingActivityIndicatorStyle"), kept as "Info.json" in the
// bundle folder. A missing or unreadable file leaves every key absent, and
// each reader falls back to its default.

#include <map>
#include <string>

namespace Nuvra
{
inline constexpr const char* kShellInfoFileName = "Info.json";

class ShellInfo
{
public:
    // Reads the bundle's information file; a damaged file is reported through the log.
    bool LoadFromBundle(const std::string& bundlePath);
    bool LoadFromText(const std::string& text, const std::string& source);

    bool Has(const char* key) const { return m_Values.count(key) != 0; }
    // The value as text (numbers and booleans in their JSON form); empty when absent.
    std::string GetString(const char* key) const;
    // The platform's readings: "true"/"yes"/a non-zero number is true; a leading number's value.
    bool GetBool(const char* key) const;
    int GetInt(const char* key) const;

private:
    std::map<std::string, std::string> m_Values;
};

ShellInfo& GetShellInfo();
} // namespace Nuvra
