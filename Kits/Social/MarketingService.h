#pragma once
// The marketing-analytics client's native side: lifecycle collection, its
// pause, and named actions with string properties. By default the local
// backend (LocalMarketing) queues them in memory and sends nothing.
//
//   GetMarketingService().StartLifecycleCollection();
//   GetMarketingService().TrackAction("launch", {{"source", "game"}, {"build", "1"}});
//
// Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nuvra::Social
{
using ActionProperties = std::vector<std::pair<std::string, std::string>>;

class MarketingService
{
public:
    virtual ~MarketingService() = default;
    virtual void StartLifecycleCollection() = 0;
    virtual void PauseLifecycleCollection() = 0;
    virtual void TrackAction(std::string_view action, ActionProperties properties) = 0;
};

MarketingService& GetMarketingService();
// Installs a service (null: back to the local backend); answers the one replaced.
MarketingService* SetMarketingService(MarketingService* service);
} // namespace Nuvra::Social
