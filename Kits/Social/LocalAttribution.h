#pragma once
// The attribution client's local backend: records the start (key and
// application identifier) and each launch report; nothing leaves the
// machine. The developer key is kept only in memory and never logged.

#include "Kits/Social/AttributionService.h"

#include <cstdint>
#include <string>

namespace Nuvra::Social
{
class LocalAttribution : public AttributionService
{
public:
    void Start(std::string_view developerKey, std::string_view applicationId) override;
    void ReportLaunch() override;

    bool IsStarted() const { return m_Started; }
    const std::string& GetDeveloperKey() const { return m_DeveloperKey; }
    const std::string& GetApplicationId() const { return m_ApplicationId; }
    int32_t GetLaunchReports() const { return m_LaunchReports; }

private:
    bool m_Started = false;
    std::string m_DeveloperKey;
    std::string m_ApplicationId;
    int32_t m_LaunchReports = 0;
};
} // namespace Nuvra::Social
