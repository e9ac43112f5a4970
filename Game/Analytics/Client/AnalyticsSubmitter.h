#pragma once
// AnalyticsSubmitter: turns a batch into one signed HTTP request per event
// category (a JSON array of the events' tables, signed with MD5 of the
// body and the game's secret), decides from each answer whether its items
// were delivered, failed or refused, and probes the collector's
// reachability. While the client believes it is offline a batch goes to the
// archive (reported delivered) or fails, and only the probe asks the
// collector whether it is back.

#include "Game/Analytics/Client/AnalyticsRoutines.h"
#include "Game/Analytics/Client/Item.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Game
{
class AnalyticsSettings;

class AnalyticsSubmitter
{
public:
    using ResultCallback = std::function<void(const ItemList&, bool)>;
    using FailedCallback = std::function<void(const ItemList*)>;

    std::string gameKey;
    std::string secretKey;

    void Submit(const ItemList& items, const ResultCallback& onResult, const FailedCallback& onFailed, bool silent,
                const std::string& gameKeyOverride, const std::string& secretKeyOverride);
    void SendCategory(const std::map<AnalyticsCategory, ItemList>& groups, const ResultCallback& onResult,
                      const FailedCallback& onFailed, bool silent, std::string gameKeyOverride,
                      std::string secretKeyOverride);

    static std::string BuildEventsUrl(const std::string& route, const std::string& key);
    static std::string BuildBaseUrl();
    static std::string GetScheme();
    // One JSON array of one object per table, every value a JSON string
    // (escaped: a quote or control character in a value keeps the body
    // valid JSON).
    static std::string WriteBatch(const std::vector<AnalyticsTablePtr>& tables);
    static std::string Sign(const std::string& text);
    static AnalyticsRequestPtr CreateRequest(const std::string& url, const std::string& body,
                                             const std::string& signature);
    static bool IsServerAnswer(const AnalyticsRequest& request);
    static std::unique_ptr<AnalyticsRoutine> ProbeRoutine(AnalyticsSettings* settings, bool report);

    // The collector's host ("name" or "name:port").
    static const std::string& get_Host() { return s_Host; }
    static void set_Host(std::string host) { s_Host = std::move(host); }
    static const std::string& GetRoute(AnalyticsCategory category);

private:
    static std::string s_Host;
};
} // namespace Game
