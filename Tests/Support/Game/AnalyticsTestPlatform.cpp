/*
 * Runs the analytics client against real engine web requests, a settable clock and a local
 * collector server. The platform installs itself with ready-made settings and a fresh temporary
 * folder, and StepFrame moves the clock and ticks the client. Requests travel to the collector,
 * which checks their signature, stores them as batches and answers according to its mode. Its
 * mutex guards the mode, the batches and the probe count, which handlers and the test both use.
 */
#include "Tests/Support/Game/AnalyticsTestPlatform.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/Digests.h"
#include "Runtime/Network/Linux/WebConnection.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "ScriptingAPI/Network/WWWText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace Game::Testing
{
namespace
{
// Released requests may still be ending on the web queue's threads; they
// must be joined before the engine's memory goes at exit.
class WebQueueEnvironment final : public ::testing::Environment
{
public:
    // Google Test calls this after the last test has run, and it owns the environment registered
    // below.
    void TearDown() override { Nuvra::WebConnectionShutdown(); }
};
::testing::Environment* const s_WebQueueEnvironment = ::testing::AddGlobalTestEnvironment(new WebQueueEnvironment);

// One engine web request, polled the way the client polls it.
class EngineRequest final : public AnalyticsRequest
{
public:
    EngineRequest(const std::string& url, const std::optional<std::string>& body,
                  const std::map<std::string, std::string>& headers)
    {
        Nuvra::WWWHeaders native;
        for (const auto& [name, value] : headers)
            native.emplace(name.c_str(), value.c_str());
        // A missing body is passed as null with length -1, while an empty one keeps its pointer
        // with length 0, so the two remain distinct.
        m_Www = Nuvra::CreateWWW(url.c_str(), body ? body->data() : nullptr, body ? static_cast<int64_t>(body->size()) : -1,
                                 native, false, Nuvra::Hash128(), 0);
    }
    ~EngineRequest() override
    {
        if (m_Www != nullptr)
            Nuvra::DisposeWWW(m_Www, true);
    }
    // A request that could not be created counts as done, which ends the polling; GetError then
    // reports "no request".
    bool IsDone() const override { return m_Www == nullptr || m_Www->IsDone(); }
    std::string GetError() const override
    {
        return m_Www != nullptr ? std::string(m_Www->GetError().c_str()) : std::string("no request");
    }
    std::string GetText() const override
    {
        if (m_Www == nullptr || m_Www->GetData() == nullptr)
            return std::string();
        // Built from pointer and length because the data is raw bytes: a zero byte inside does not
        // cut the text short.
        return std::string(reinterpret_cast<const char*>(m_Www->GetData()), m_Www->GetDataLength());
    }
    std::map<std::string, std::string> GetResponseHeaders() const override
    {
        std::map<std::string, std::string> result;
        if (m_Www == nullptr)
            return result;
        // emplace keeps the first value if a key comes up again.
        for (const auto& [key, value] : NuvraEngine::ParseWWWResponseHeaders(m_Www->GetResponseHeaders().c_str()))
            result.emplace(key, value);
        return result;
    }
    void SetThreadPriority(int priority) override
    {
        if (m_Www != nullptr)
            m_Www->SetThreadPriority(priority);
    }

private:
    Nuvra::WWW* m_Www = nullptr;
};

std::string NewFolder()
{
    std::random_device device;
    // Two random numbers make up the name, so test processes running side by side are very
    // unlikely to share a folder.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nuvra-analytics-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path);
    return path.string();
}
} // namespace

AnalyticsTestPlatform::AnalyticsTestPlatform() : folder(NewFolder())
{
    settings = std::make_shared<AnalyticsSettings>();
    settings->gameKey = "game";
    settings->secretKey = "secret";
    // The settings are filled in before the platform is installed, and the reset comes last, so
    // the client starts over with this platform already in place.
    m_Previous = SetAnalyticsPlatform(this);
    AnalyticsSdk::Reset();
}

AnalyticsTestPlatform::~AnalyticsTestPlatform()
{
    // The client is reset while this platform is still installed and its folder still exists; only
    // then does the previous platform return.
    AnalyticsSdk::Reset();
    SetAnalyticsPlatform(m_Previous);
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing, which matters in
    // a destructor. The failure is ignored.
    std::filesystem::remove_all(folder, error);
}

std::shared_ptr<AnalyticsSettings> AnalyticsTestPlatform::LoadSettings(const std::string& path, std::string& error)
{
    ++settingsLoads;
    // A test clears the settings pointer to act out a missing resource. Otherwise the caller
    // shares the test's own object, so later edits to it are seen on both sides.
    if (!settings)
        error = "no resource at " + path;
    return settings;
}

AnalyticsRequestPtr AnalyticsTestPlatform::StartRequest(const std::string& url, const std::optional<std::string>& body,
                                                        const std::map<std::string, std::string>& headers)
{
    ++requestsStarted;
    return std::make_shared<EngineRequest>(url, body, headers);
}

void AnalyticsTestPlatform::StepFrame()
{
    // Time advances by a fixed step, whatever the real frame took: 60 calls add about one second.
    now += 1.0f / 60.0f;
    AnalyticsSdk::Tick();
}

bool AnalyticsTestPlatform::StepUntil(const std::function<bool()>& condition, int maxFrames)
{
    // The condition is checked before each frame and once more after the last. With maxFrames at
    // 300 the clock moves at most about 5 seconds, while the sleeps take at least 0.6 seconds of
    // real time.
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (condition())
            return true;
        StepFrame();
        // Answers arrive on the transfer threads; give them a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

AnalyticsCollector::AnalyticsCollector(std::string gameKey, std::string secretKey)
    : m_GameKey(std::move(gameKey)), m_SecretKey(std::move(secretKey))
{
    // One handler per route, at a target made of version, game key and route. A client using
    // another game key therefore reaches none of them. The handlers capture this object, so it
    // must stay at its address while the server can call them.
    for (const char* route : Names::kAnalyticsRoutes)
    {
        const std::string target = std::string("/") + Names::kAnalyticsApiVersion + "/" + m_GameKey + "/" + route;
        server.SetHandler(target, [this, route](const Nuvra::Testing::HttpRequest& request) {
            return Answer(route, request);
        });
    }
    server.SetHandler(std::string("/") + Names::kAnalyticsApiVersion + Names::kAnalyticsProbePath,
                      [this](const Nuvra::Testing::HttpRequest&) {
                          // Probes are only counted; they carry no signature check and ignore the
                          // mode.
                          std::lock_guard<std::mutex> lock(m_Mutex);
                          ++m_Probes;
                          Nuvra::Testing::HttpResponse response;
                          response.body = "{\"status\":\"ok\"}";
                          return response;
                      });
}

std::string AnalyticsCollector::Host() const
{
    return "127.0.0.1:" + std::to_string(server.Port());
}

void AnalyticsCollector::SetMode(CollectorMode mode)
{
    // Applies to requests that take the lock after this; one already being answered keeps the
    // earlier mode.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Mode = mode;
}

std::vector<AnalyticsCollector::Batch> AnalyticsCollector::Batches() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returns a copy, so the test can go through it while further requests arrive.
    return m_Batches;
}

size_t AnalyticsCollector::BatchCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Batches.size();
}

size_t AnalyticsCollector::ProbeCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Probes;
}

Nuvra::Testing::HttpResponse AnalyticsCollector::Answer(const std::string& route,
                                                        const Nuvra::Testing::HttpRequest& request)
{
    Batch batch;
    batch.route = route;
    batch.body = request.body;
    // The expected signature is the MD5 hex digest of the body with the secret key appended: body
    // "{}" and key "secret" hash as "{}secret". The comparison is exact, including letter case.
    batch.signatureValid = request.Header(Names::kAnalyticsSignatureHeader) == Vorpex::Md5Hex(request.body + m_SecretKey);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Stored before the signature verdict, so batches answered with 401 or an error status are
    // counted too.
    m_Batches.push_back(batch);
    Nuvra::Testing::HttpResponse response;
    if (!batch.signatureValid)
    {
        response.status = 401;
        response.reason = "Unauthorized";
        response.body = "{\"status\":\"bad signature\"}";
        return response;
    }
    // The mode matters only for correctly signed requests, since a bad signature has already
    // returned 401.
    switch (m_Mode)
    {
        case CollectorMode::Accept: response.body = "{\"status\":\"ok\"}"; break;
        case CollectorMode::ErrorStatus:
            response.status = 500;
            response.reason = "Internal Server Error";
            response.body = "{\"status\":\"busy\"}";
            break;
        case CollectorMode::Refuse:
            response.status = 400;
            response.reason = "Bad Request";
            response.body = "{\"message\":\"unknown game key\",\"status\":\"refused\"}";
            break;
        case CollectorMode::Slow:
            response.body = "{\"status\":\"ok\"}";
            response.stallAfterBytes = 0;
            break;
        case CollectorMode::StatusTextError:
            response.status = 599; // no standard reason: the server's own is reported
            response.reason = "202 Accepted Later";
            response.body = "queued";
            break;
    }
    return response;
}
} // namespace Game::Testing
