#pragma once
// What the analytics client asks of the engine and the device: the clock,
// the scene name, play mode, reachability, the persistent data folder, the
// device's identities, the log, the settings resource, web requests and
// the client's scene objects. The running game installs the engine's
// answers; tests install a backend with a manual clock and a real HTTP
// transport. Without an installed platform every answer is neutral (no
// time, not playing, no network) and nothing is sent.

#include "Game/Analytics/Client/AnalyticsSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
// One web request in flight, as the client polls it once per frame.
class AnalyticsRequest
{
public:
    virtual ~AnalyticsRequest() = default;
    virtual bool IsDone() const = 0;
    // Empty when the request succeeded.
    virtual std::string GetError() const = 0;
    virtual std::string GetText() const = 0;
    // Keys upper-cased, as the web request class reports them; the status
    // line is under "STATUS".
    virtual std::map<std::string, std::string> GetResponseHeaders() const = 0;
    virtual void SetThreadPriority(int priority) = 0;
};
using AnalyticsRequestPtr = std::shared_ptr<AnalyticsRequest>;

class AnalyticsPlatform
{
public:
    virtual ~AnalyticsPlatform() = default;

    // The engine's scaled game time in seconds.
    virtual float GetTime() { return 0.0f; }
    virtual std::string GetActiveSceneName() { return std::string(); }
    virtual bool IsEditor() { return false; }
    virtual bool IsPlaying() { return false; }
    // 0 not reachable, 1 through the carrier network, 2 through a local network.
    virtual int GetInternetReachability() { return 0; }
    virtual std::string GetAbsoluteURL() { return std::string(); }
    virtual std::string GetPersistentDataPath() { return std::string(); }

    // The vendor identifier ("VENDOR-" and a UUID, or "OLD" without one);
    // none when the query gives nothing.
    virtual std::optional<std::string> QueryVendorId() { return std::nullopt; }
    // The physical-address texts of the device's interfaces, in order;
    // none when the query itself failed.
    virtual std::optional<std::vector<std::string>> GetHardwareAddresses() { return std::vector<std::string>(); }
    virtual std::string GetDeviceUniqueIdentifier() { return std::string(); }
    virtual std::string GetDeviceModel() { return std::string(); }
    virtual std::string GetOperatingSystem() { return std::string(); }

    virtual void Log(const std::string& text) { (void)text; }
    virtual void LogWarning(const std::string& text) { (void)text; }
    virtual void LogError(const std::string& text) { (void)text; }

    // The settings resource at the path; none with the reason when it is
    // missing or not analytics settings.
    virtual std::shared_ptr<AnalyticsSettings> LoadSettings(const std::string& path, std::string& error)
    {
        error = "no resource at " + path;
        return nullptr;
    }

    // A POST of the body with the headers, or (no body) a plain GET.
    virtual AnalyticsRequestPtr StartRequest(const std::string& url, const std::optional<std::string>& body,
                                             const std::map<std::string, std::string>& headers)
    {
        (void)url;
        (void)body;
        (void)headers;
        return nullptr;
    }

    // A scene object of the client under the name (the start object, the
    // post-start object, the coroutine host).
    virtual void CreateClientObject(const std::string& name) { (void)name; }
};

AnalyticsPlatform& GetAnalyticsPlatform();
// Installs the platform (null: the neutral one); returns the previous one.
AnalyticsPlatform* SetAnalyticsPlatform(AnalyticsPlatform* platform);
} // namespace Game
