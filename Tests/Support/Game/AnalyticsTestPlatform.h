#pragma once
// The analytics client's platform for tests: a manual clock, a fresh
// persistent folder, recorded log lines and client objects, fixed device
// answers, and real HTTP through the engine's web requests. The collector
// beside it is a loopback HTTP server that checks each batch's signature
// header against MD5 of the body and the secret, keeps the bodies, and
// answers as the case asks.
//
//   AnalyticsTestPlatform platform;            // installed until destroyed
//   AnalyticsCollector collector("game", "secret");
//   platform.settings->collectorHost = collector.Host();
//   platform.StepUntil([&] { return collector.BatchCount() == 1; });

#include "Game/Analytics/Client/AnalyticsPlatform.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Game::Testing
{
class AnalyticsTestPlatform : public AnalyticsPlatform
{
public:
    AnalyticsTestPlatform();
    ~AnalyticsTestPlatform() override;

    float GetTime() override { return now; }
    std::string GetActiveSceneName() override { return sceneName; }
    bool IsEditor() override { return editor; }
    bool IsPlaying() override { return playing; }
    int GetInternetReachability() override { return reachability; }
    std::string GetPersistentDataPath() override { return folder; }
    std::optional<std::string> QueryVendorId() override { return vendorId; }
    std::optional<std::vector<std::string>> GetHardwareAddresses() override { return addresses; }
    std::string GetDeviceUniqueIdentifier() override { return "device-unique"; }
    std::string GetDeviceModel() override { return "Test Model"; }
    std::string GetOperatingSystem() override { return operatingSystem; }
    void Log(const std::string& text) override { logs.push_back(text); }
    void LogWarning(const std::string& text) override { warnings.push_back(text); }
    void LogError(const std::string& text) override { errors.push_back(text); }
    std::shared_ptr<AnalyticsSettings> LoadSettings(const std::string& path, std::string& error) override;
    AnalyticsRequestPtr StartRequest(const std::string& url, const std::optional<std::string>& body,
                                     const std::map<std::string, std::string>& headers) override;
    void CreateClientObject(const std::string& name) override { objects.push_back(name); }

    // Advances the clock by one 1/60 s frame and runs the client's routines.
    void StepFrame();
    // Frames until the condition holds; false after the bounded count.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200);

    float now = 0.0f;
    std::string sceneName = "Main";
    bool editor = false;
    bool playing = true;
    int reachability = 2;
    std::string folder;
    std::optional<std::string> vendorId = std::string("VENDOR-1234");
    std::optional<std::vector<std::string>> addresses = std::vector<std::string>();
    std::string operatingSystem = "Linux Debian 12.5";
    // What the settings load answers; null: the resource is missing.
    std::shared_ptr<AnalyticsSettings> settings;
    int settingsLoads = 0;
    std::vector<std::string> logs;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    std::vector<std::string> objects;
    int requestsStarted = 0;

private:
    AnalyticsPlatform* m_Previous = nullptr;
};

// How the collector answers the next batches.
enum class CollectorMode
{
    Accept,
    ErrorStatus,
    Refuse,
    // An error status whose reason phrase begins with a delivered status text.
    StatusTextError,
    // An accepted answer held back until the server's stalls are released.
    Slow,
};

class AnalyticsCollector
{
public:
    AnalyticsCollector(std::string gameKey, std::string secretKey);

    std::string Host() const;
    void SetMode(CollectorMode mode);

    struct Batch
    {
        std::string route;
        std::string body;
        bool signatureValid = false;
    };
    std::vector<Batch> Batches() const;
    size_t BatchCount() const;
    size_t ProbeCount() const;

    Nuvra::Testing::LoopbackHttpServer server;

private:
    Nuvra::Testing::HttpResponse Answer(const std::string& route, const Nuvra::Testing::HttpRequest& request);

    std::string m_GameKey;
    std::string m_SecretKey;
    mutable std::mutex m_Mutex;
    CollectorMode m_Mode = CollectorMode::Accept;
    std::vector<Batch> m_Batches;
    size_t m_Probes = 0;
};
} // namespace Game::Testing
