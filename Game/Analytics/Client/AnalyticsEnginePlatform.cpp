// The analytics client's platform in the running game: the managed API's
// clock, scene, application state, device answers, log, resources, web
// requests and game objects.

#include "Game/Analytics/Client/AnalyticsComponents.h"
#include "Game/Analytics/Client/AnalyticsDeviceInfo.h"
#include "Game/Analytics/Client/AnalyticsPlatform.h"
#include "Platform/Vorpex/Digests.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/NetworkInterfaces.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/Network/WWWText.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstring>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// One managed WWW, held through a strong handle: the client keeps its
// requests in native memory, which the collector does not scan.
class ManagedRequest final : public AnalyticsRequest
{
public:
    explicit ManagedRequest(NuvraEngine::WWW* www)
        : m_Handle(Nuvra::Vorpex::GCHandleNew(www, Nuvra::Vorpex::GCHandleKind::kStrong))
    {
    }
    ~ManagedRequest() override
    {
        if (NuvraEngine::WWW* www = Get())
            www->Dispose();
        Nuvra::Vorpex::GCHandleFree(m_Handle);
    }
    bool IsDone() const override { return Get() == nullptr || Get()->get_isDone(); }
    std::string GetError() const override { return Get() != nullptr ? Utf8(Get()->get_error()) : "no request"; }
    std::string GetText() const override { return Get() != nullptr ? Utf8(Get()->get_text()) : std::string(); }
    std::map<std::string, std::string> GetResponseHeaders() const override
    {
        std::map<std::string, std::string> result;
        if (Get() == nullptr)
            return result;
        for (const auto& [key, value] : NuvraEngine::ParseWWWResponseHeaders(Utf8(Get()->get_responseHeadersString())))
            result.emplace(key, value);
        return result;
    }
    void SetThreadPriority(int priority) override
    {
        if (Get() != nullptr)
            Get()->set_threadPriority(priority);
    }

private:
    NuvraEngine::WWW* Get() const { return static_cast<NuvraEngine::WWW*>(Nuvra::Vorpex::GCHandleTarget(m_Handle)); }
    uint32_t m_Handle;
};

class EnginePlatform final : public AnalyticsPlatform
{
public:
    static constexpr size_t kMaxVendorIdFileBytes = 256;

    float GetTime() override { return NuvraEngine::Time::get_time(); }
    std::string GetActiveSceneName() override { return Utf8(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name()); }
    bool IsEditor() override { return NuvraEngine::Application::get_isEditor(); }
    bool IsPlaying() override { return NuvraEngine::Application::get_isPlaying(); }
    int GetInternetReachability() override
    {
        return static_cast<int>(NuvraEngine::Application::get_internetReachability());
    }
    std::string GetAbsoluteURL() override { return Utf8(NuvraEngine::Application::get_absoluteURL()); }
    std::string GetPersistentDataPath() override { return Utf8(NuvraEngine::Application::get_persistentDataPath()); }

    // This system's vendor identifier: a UUID made once and kept in the
    // persistent data folder.
    std::optional<std::string> QueryVendorId() override
    {
        const std::string folder = GetPersistentDataPath();
        if (folder.empty())
            return std::string(AnalyticsDeviceInfo::kNoVendorMarker);
        const std::string path = folder + "/analytics-vendor-id";
        // The id is 36 characters: anything much longer (or not a regular
        // file) is no id this client wrote, and is never read whole.
        std::vector<uint8_t> bytes;
        std::string error;
        std::string id;
        if (System::IO::File::Exists(path) && System::IO::File::ReadAllBytes(path, kMaxVendorIdFileBytes, bytes, error))
            id.assign(bytes.begin(), bytes.end());
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        if (id.size() != 36)
        {
            id = Vorpex::NewGuidText();
            // Replace-on-complete: a full disk keeps the previous file (or
            // none), never a 0-byte id, and is reported.
            if (!System::IO::File::WriteAllBytes(path, reinterpret_cast<const uint8_t*>(id.data()), id.size(), error))
                LogWarning("Analytics: the vendor id could not be kept: " + error);
        }
        return "VENDOR-" + id;
    }
    std::optional<std::vector<std::string>> GetHardwareAddresses() override
    {
        const std::optional<std::vector<Vorpex::NetworkInterfaceInfo>> interfaces = Vorpex::GetNetworkInterfaces();
        if (!interfaces)
            return std::nullopt;
        std::vector<std::string> addresses;
        for (const Vorpex::NetworkInterfaceInfo& info : *interfaces)
            addresses.push_back(info.physicalAddress);
        return addresses;
    }
    std::string GetDeviceUniqueIdentifier() override
    {
        return Utf8(NuvraEngine::SystemInfo::get_deviceUniqueIdentifier());
    }
    std::string GetDeviceModel() override { return Utf8(NuvraEngine::SystemInfo::get_deviceModel()); }
    std::string GetOperatingSystem() override { return Utf8(NuvraEngine::SystemInfo::get_operatingSystem()); }

    void Log(const std::string& text) override { NuvraEngine::Debug::Log(NewString(text.c_str())); }
    void LogWarning(const std::string& text) override { NuvraEngine::Debug::LogWarning(NewString(text.c_str())); }
    void LogError(const std::string& text) override { NuvraEngine::Debug::LogError(NewString(text.c_str())); }

    std::shared_ptr<AnalyticsSettings> LoadSettings(const std::string& path, std::string& error) override
    {
        auto* text = dynamic_cast<NuvraEngine::TextAsset*>(NuvraEngine::Resources::Load(NewString(path.c_str())));
        if (text == nullptr)
        {
            error = "no settings text at " + path;
            return nullptr;
        }
        return AnalyticsSettings::FromText(Utf8(text->get_text()), error);
    }

    AnalyticsRequestPtr StartRequest(const std::string& url, const std::optional<std::string>& body,
                                     const std::map<std::string, std::string>& headers) override
    {
        System::ArrayOf<uint8_t>* bytes = nullptr;
        if (body)
        {
            bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(body->size()));
            if (!body->empty())
                std::memcpy(bytes->GetElementAddress(0, 1), body->data(), body->size());
        }
        System::ArrayOf<System::String*>* pairs =
            Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(headers.size() * 2));
        int32_t index = 0;
        for (const auto& [name, value] : headers)
        {
            *static_cast<System::String**>(pairs->GetElementAddress(index++, sizeof(void*))) = NewString(name.c_str());
            *static_cast<System::String**>(pairs->GetElementAddress(index++, sizeof(void*))) = NewString(value.c_str());
        }
        return std::make_shared<ManagedRequest>(NuvraEngine::WWW::New(NewString(url.c_str()), bytes, pairs));
    }

    void CreateClientObject(const std::string& name) override
    {
        NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString(name.c_str()));
        NuvraEngine::Object::DontDestroyOnLoad(object);
    }
};
} // namespace

void InstallAnalyticsEnginePlatform()
{
    static EnginePlatform platform;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SetAnalyticsPlatform(&platform);
}
} // namespace Game
