#pragma once
// What Application asks of the platform shell: opening a URL in the
// desktop's browser and the network's reachability. The shell installs its
// implementation; until then the null one opens nothing and reports the
// network unreachable (0). Tests install recording fakes.
//
//   SetApplicationPlatformServices(&s_DesktopServices);   // the shell's start-up
//   GetApplicationPlatformServices().OpenPlatformURL(url);

#include <cstdint>

namespace Nuvra
{
class ApplicationPlatformServices
{
public:
    virtual ~ApplicationPlatformServices() = default;
    // The script's text, unchanged. An implementation hands it to the
    // opener as one argument, never through a shell, and never lets a text
    // that starts with "-" read as an option.
    virtual void OpenPlatformURL(const char* url) = 0;
    // 0 unreachable, 1 through the carrier's data network, 2 through a local network.
    virtual int32_t GetInternetReachability() = 0;
};

ApplicationPlatformServices& GetApplicationPlatformServices();
// Installs (null: back to the null services); answers the one replaced.
ApplicationPlatformServices* SetApplicationPlatformServices(ApplicationPlatformServices* services);
} // namespace Nuvra
