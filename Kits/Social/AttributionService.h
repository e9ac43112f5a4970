#pragma once
// The attribution client's native side: started once with the developer
// key and the application identifier, then told of the launch. By default
// the local backend (LocalAttribution) records both and sends nothing.
//
//   GetAttributionService().Start(developerKey, applicationId);
//   GetAttributionService().ReportLaunch();
//
// Main thread only.

#include <string_view>

namespace Nuvra::Social
{
class AttributionService
{
public:
    virtual ~AttributionService() = default;
    virtual void Start(std::string_view developerKey, std::string_view applicationId) = 0;
    virtual void ReportLaunch() = 0;
};

AttributionService& GetAttributionService();
// Installs a service (null: back to the local backend); answers the one replaced.
AttributionService* SetAttributionService(AttributionService* service);
} // namespace Nuvra::Social
