/*
 * Keeps the attribution key, application identifier and launch count in memory; Start must succeed
 * once before ReportLaunch counts anything.
 */
#include "Kits/Social/LocalAttribution.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra::Social
{
void LocalAttribution::Start(std::string_view developerKey, std::string_view applicationId)
{
    // Tested before any state changes, so a rejected start can be followed by a valid one.
    if (developerKey.empty() || applicationId.empty())
    {
        ErrorString("Attribution: the client needs a developer key and an application identifier; not started");
        return;
    }
    // The first successful start wins: later keys and identifiers are ignored.
    if (m_Started)
    {
        WarningString("Attribution: the client is already started");
        return;
    }
    m_Started = true;
    m_DeveloperKey.assign(developerKey);
    m_ApplicationId.assign(applicationId);
    LogString(FormatString("Attribution: client started for application \"%s\"", m_ApplicationId.c_str()).c_str());
}

void LocalAttribution::ReportLaunch()
{
    if (!m_Started)
    {
        WarningString("Attribution: launch not reported: the client is not started");
        return;
    }
    ++m_LaunchReports;
}
} // namespace Nuvra::Social
