#include "Game/Analytics/Client/AnalyticsSubmitter.h"

#include "Game/Analytics/Client/AnalyticsJson.h"
#include "Game/Analytics/Client/AnalyticsParameterKeys.h"
#include "Game/Analytics/Client/AnalyticsQueue.h"
#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/Digests.h"

#include <cstdio>
#include <cstdlib>

namespace Game
{
std::string AnalyticsSubmitter::s_Host = Names::kAnalyticsHost;

namespace
{
using Keys = AnalyticsParameterKeys;

const std::string& IdentityUserId()
{
    return AnalyticsSdk::get_Api()->deviceInfo.get_UserId();
}

// A JSON string of the bytes: quotes, backslashes and control characters
// escaped, every other byte (UTF-8 included) as it is.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (const char ch : text)
    {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                {
                    char escape[8];
                    std::snprintf(escape, sizeof(escape), "\\u%04x", c);
                    out += escape;
                }
                else
                    out.push_back(ch);
                break;
        }
    }
}

std::string ValueText(const AnalyticsTablePtr& answer, std::string_view key)
{
    if (!answer)
        return std::string();
    const AnalyticsValue* value = answer->Find(key);
    return value != nullptr ? value->ToText() : std::string();
}

bool HasAcceptedStatus(const AnalyticsTablePtr& answer)
{
    return answer && answer->Contains(Names::kAnalyticsStatusKey) &&
           ValueText(answer, Names::kAnalyticsStatusKey) == Names::kAnalyticsAcceptedText;
}

AnalyticsTablePtr ParseAnswer(const std::string& text)
{
    AnalyticsValue value = AnalyticsJson::Parse(text);
    return value.kind == AnalyticsValue::Kind::Table ? value.table : nullptr;
}

bool Logging(bool silent)
{
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    return !silent && settings != nullptr && settings->infoLog;
}

class SendRequest final : public AnalyticsRoutine
{
public:
    SendRequest(AnalyticsRequestPtr request, AnalyticsSubmitter::ResultCallback onResult,
                AnalyticsSubmitter::FailedCallback onFailed, bool silent, std::string url, std::string body,
                ItemList items)
        : m_Request(std::move(request)), m_OnResult(std::move(onResult)), m_OnFailed(std::move(onFailed)),
          m_Silent(silent), m_Url(std::move(url)), m_Body(std::move(body)), m_Items(std::move(items))
    {
    }

    bool MoveNext(AnalyticsWait& wait) override
    {
        if (!m_Waited)
        {
            m_Waited = true;
            if (!m_Request)
            {
                if (!m_Silent)
                    AnalyticsSdk::LogWarning("Analytics: the request could not be made.");
                m_OnFailed(&m_Items);
                return false;
            }
            m_Request->SetThreadPriority(0);
            wait.request = m_Request;
            return true;
        }
        if (Logging(m_Silent))
        {
            // The signature is derived from the secret: it is never logged.
            AnalyticsSdk::LogInfo("Analytics request: " + m_Url);
            AnalyticsSdk::LogInfo("Analytics body: " + m_Body);
        }
        const std::string error = m_Request->GetError();
        const std::string text = m_Request->GetText();
        const AnalyticsTablePtr answer = ParseAnswer(text);
        // A refusal is read from the answer first, whatever the status: a
        // collector that refuses the key says so with an error status, and
        // that answer must stop the client, not count as a failed batch
        // (nor, with a 2xx status line, as delivered).
        if (answer && ValueText(answer, Keys::Get(Keys::kMessage)) == Names::kAnalyticsRefusalMessage &&
            ValueText(answer, Names::kAnalyticsStatusKey) == Names::kAnalyticsRefusalStatus)
        {
            if (!m_Silent)
                AnalyticsSdk::LogWarning("Analytics: the collector refused the game key (" + text +
                                         "); the client stops.");
            m_OnFailed(nullptr);
            return false;
        }
        const bool serverAnswer = AnalyticsSubmitter::IsServerAnswer(*m_Request);
        if (!error.empty() && !serverAnswer)
        {
            if (!m_Silent)
                AnalyticsSdk::LogWarning("Analytics: the request failed: " + error);
            if (error.find(Names::kAnalyticsStopErrorText) != std::string::npos)
                m_OnFailed(nullptr);
            else
                m_OnFailed(&m_Items);
            return false;
        }
        if (HasAcceptedStatus(answer) || serverAnswer)
        {
            if (Logging(m_Silent))
                AnalyticsSdk::LogInfo("Analytics answer: " + text);
            m_OnResult(m_Items, true);
            return false;
        }
        if (!m_Silent)
            AnalyticsSdk::LogWarning("Analytics: the collector did not accept the batch: " + text);
        m_OnFailed(&m_Items);
        return false;
    }

private:
    AnalyticsRequestPtr m_Request;
    AnalyticsSubmitter::ResultCallback m_OnResult;
    AnalyticsSubmitter::FailedCallback m_OnFailed;
    bool m_Silent;
    std::string m_Url;
    std::string m_Body;
    ItemList m_Items;
    bool m_Waited = false;
};

class ProbeRoutineImpl final : public AnalyticsRoutine
{
public:
    ProbeRoutineImpl(AnalyticsSettings* settings, bool report) : m_Settings(settings), m_Report(report) {}

    bool MoveNext(AnalyticsWait& wait) override
    {
        AnalyticsPlatform& platform = GetAnalyticsPlatform();
        switch (m_Step)
        {
            case 0:
                if (platform.GetInternetReachability() == 1 && m_Settings != nullptr && !m_Settings->allowCarrierNetwork)
                {
                    SetOnline(false);
                    return Report(wait);
                }
                m_Request = platform.StartRequest(AnalyticsSubmitter::BuildBaseUrl() + Names::kAnalyticsProbePath,
                                                  std::nullopt, {});
                m_Step = 1;
                if (m_Request)
                {
                    wait.request = m_Request;
                    return true;
                }
                [[fallthrough]];
            case 1:
            {
                bool online = false;
                if (m_Request)
                {
                    online = AnalyticsSubmitter::IsServerAnswer(*m_Request) ||
                             (m_Request->GetError().empty() && HasAcceptedStatus(ParseAnswer(m_Request->GetText())));
                }
                SetOnline(online);
                return Report(wait);
            }
            case 2: return IdentityWait(wait);
            default: return false;
        }
    }

private:
    void SetOnline(bool online)
    {
        if (m_Settings != nullptr)
            m_Settings->online = online;
    }

    bool Report(AnalyticsWait& wait)
    {
        if (!m_Report)
            return false;
        AnalyticsSdk::LogInfo(m_Settings != nullptr && m_Settings->online ? "Analytics: the collector is reachable."
                                                                           : "Analytics: offline.");
        if (m_Settings == nullptr || !AnalyticsSdk::get_Api()->userEvents.SendStartUserEvent(*m_Settings))
        {
            AnalyticsSdk::LogWarning("Analytics: the start-up user event could not be made.");
            return false;
        }
        m_Step = 2;
        return IdentityWait(wait);
    }

    bool IdentityWait(AnalyticsWait& wait)
    {
        if (m_Settings->customUserId && IdentityUserId().empty())
        {
            wait.seconds = 5.0f;
            return true;
        }
        AnalyticsQueue::Flush();
        GetAnalyticsPlatform().CreateClientObject(Names::kAnalyticsPostStartObject);
        m_Step = 3;
        return false;
    }

    AnalyticsSettings* m_Settings;
    bool m_Report;
    int m_Step = 0;
    AnalyticsRequestPtr m_Request;
};
} // namespace

const std::string& AnalyticsSubmitter::GetRoute(AnalyticsCategory category)
{
    static const std::string routes[kAnalyticsCategoryCount] = {Names::kAnalyticsRoutes[0], Names::kAnalyticsRoutes[1],
                                                                Names::kAnalyticsRoutes[2], Names::kAnalyticsRoutes[3]};
    return routes[static_cast<int>(category) & 3];
}

void AnalyticsSubmitter::Submit(const ItemList& items, const ResultCallback& onResult, const FailedCallback& onFailed,
                                bool silent, const std::string& gameKeyOverride, const std::string& secretKeyOverride)
{
    const bool ownKeys = !gameKey.empty() && !secretKey.empty();
    const bool overrideKeys = !gameKeyOverride.empty() && !secretKeyOverride.empty();
    if (!ownKeys && !overrideKeys)
    {
        if (!silent)
            AnalyticsSdk::LogError("Analytics: the game key and secret key are not set; nothing is sent.");
        return;
    }
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    const AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    std::map<AnalyticsCategory, ItemList> groups;
    for (const Item& item : items)
    {
        if (item.Parameters)
        {
            AnalyticsTable& table = *item.Parameters;
            if (!table.Contains(Keys::Get(Keys::kUserId)))
                table.Set(Keys::Get(Keys::kUserId), AnalyticsValue::Text(api->deviceInfo.get_UserId()));
            if (!table.Contains(Keys::Get(Keys::kSessionId)))
                table.Set(Keys::Get(Keys::kSessionId), AnalyticsValue::Text(api->deviceInfo.get_SessionId()));
            if (!table.Contains(Keys::Get(Keys::kBuild)))
                table.Set(Keys::Get(Keys::kBuild),
                          AnalyticsValue::Text(settings != nullptr ? settings->build : std::string()));
        }
        groups[item.category].push_back(item);
    }
    SendCategory(groups, onResult, onFailed, silent, gameKeyOverride, secretKeyOverride);
}

void AnalyticsSubmitter::SendCategory(const std::map<AnalyticsCategory, ItemList>& groups,
                                      const ResultCallback& onResult, const FailedCallback& onFailed, bool silent,
                                      std::string gameKeyOverride, std::string secretKeyOverride)
{
    if (gameKeyOverride.empty())
        gameKeyOverride = gameKey;
    if (secretKeyOverride.empty())
        secretKeyOverride = secretKey;
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    AnalyticsApi* api = AnalyticsSdk::get_Api();
    bool probeStarted = false;
    for (const auto& [category, items] : groups)
    {
        if (items.empty())
            continue;
        const std::string url = BuildEventsUrl(GetRoute(category), gameKeyOverride);
        std::vector<AnalyticsTablePtr> tables;
        bool misfiled = false;
        for (const Item& item : items)
        {
            if (item.category != category)
                misfiled = true;
            if (!item.Parameters)
                continue;
            AnalyticsValue* user = item.Parameters->Find(Keys::Get(Keys::kUserId));
            if (user == nullptr || user->IsNull())
                item.Parameters->Set(Keys::Get(Keys::kUserId), AnalyticsValue::Text(api->deviceInfo.get_UserId()));
            tables.push_back(item.Parameters);
        }
        if (misfiled)
        {
            AnalyticsSdk::LogWarning("Analytics: an event was grouped under another category.");
            onFailed(&items);
            continue;
        }
        const std::string body = WriteBatch(tables);
        const bool online = settings != nullptr && settings->online;
        if (!online)
        {
            // Offline the batch is archived or failed, and no batch request
            // goes out: its answer would complete the same items a second
            // time. Only the probe asks whether the collector is back.
            if (settings != nullptr && settings->useArchive && !silent)
            {
                // Reported delivered only once the archive holds it; a full
                // or unwritable archive keeps the items for a retry.
                if (!api->archive.Append(body, category))
                {
                    AnalyticsSdk::LogWarning(
                        "Analytics: offline, and the batch could not be archived; it is kept for a retry.");
                    onFailed(&items);
                    continue;
                }
                AnalyticsSdk::LogInfo("Analytics: offline; the batch is archived.");
                onResult(items, true);
                if (!probeStarted)
                {
                    probeStarted = true;
                    AnalyticsSdk::StartRoutine(ProbeRoutine(settings, false));
                }
            }
            else
            {
                if (!silent)
                    AnalyticsSdk::LogWarning("Analytics: offline; the batch is kept for a retry.");
                onFailed(&items);
            }
            continue;
        }
        const std::string signature = Sign(body + secretKeyOverride);
        AnalyticsSdk::StartRoutine(std::make_unique<SendRequest>(CreateRequest(url, body, signature), onResult, onFailed,
                                                                 silent, url, body, items));
    }
}

std::string AnalyticsSubmitter::BuildEventsUrl(const std::string& route, const std::string& key)
{
    const std::string separator = Names::kAnalyticsPathSeparator;
    return GetScheme() + s_Host + separator + Names::kAnalyticsApiVersion + separator + key + separator + route;
}

std::string AnalyticsSubmitter::BuildBaseUrl()
{
    return GetScheme() + s_Host + Names::kAnalyticsPathSeparator + Names::kAnalyticsApiVersion;
}

std::string AnalyticsSubmitter::GetScheme()
{
    const std::string absolute = GetAnalyticsPlatform().GetAbsoluteURL();
    return absolute.rfind(Names::kAnalyticsSecureScheme, 0) == 0 ? Names::kAnalyticsSecureScheme
                                                                 : Names::kAnalyticsPlainScheme;
}

std::string AnalyticsSubmitter::WriteBatch(const std::vector<AnalyticsTablePtr>& tables)
{
    std::string out;
    out.push_back('[');
    bool firstTable = true;
    for (const AnalyticsTablePtr& table : tables)
    {
        if (!firstTable)
            out.push_back(',');
        firstTable = false;
        out.push_back('{');
        bool firstEntry = true;
        if (table)
        {
            for (const AnalyticsTable::Entry& entry : table->Entries())
            {
                if (!firstEntry)
                    out.push_back(',');
                firstEntry = false;
                out.push_back('"');
                AppendEscaped(out, entry.first);
                out += "\":\"";
                if (entry.second.kind == AnalyticsValue::Kind::Text)
                    AppendEscaped(out, entry.second.text);
                else
                    AppendEscaped(out, entry.second.ToText());
                out.push_back('"');
            }
        }
        out.push_back('}');
    }
    out.push_back(']');
    return out;
}

std::string AnalyticsSubmitter::Sign(const std::string& text)
{
    return Vorpex::Md5Hex(text, false);
}

AnalyticsRequestPtr AnalyticsSubmitter::CreateRequest(const std::string& url, const std::string& body,
                                                      const std::string& signature)
{
    return GetAnalyticsPlatform().StartRequest(url, body, {{Names::kAnalyticsSignatureHeader, signature}});
}

bool AnalyticsSubmitter::IsServerAnswer(const AnalyticsRequest& request)
{
    const std::string error = request.GetError();
    if (!error.empty() && error.size() >= 3)
    {
        for (const char* status : Names::kAnalyticsDeliveredStatusTexts)
            if (error.compare(0, 3, status) == 0)
                return true;
    }
    const std::map<std::string, std::string> headers = request.GetResponseHeaders();
    const auto line = headers.find(Names::kAnalyticsStatusLineKey);
    if (line == headers.end())
        return false;
    const std::string& value = line->second;
    const size_t first = value.find(' ');
    if (first == std::string::npos)
        return false;
    const size_t second = value.find(' ', first + 1);
    const std::string word = value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (word.empty())
        return false;
    char* end = nullptr;
    const long code = std::strtol(word.c_str(), &end, 10);
    return end == word.c_str() + word.size() && code >= 200 && code <= 299;
}

std::unique_ptr<AnalyticsRoutine> AnalyticsSubmitter::ProbeRoutine(AnalyticsSettings* settings, bool report)
{
    return std::make_unique<ProbeRoutineImpl>(settings, report);
}
} // namespace Game
