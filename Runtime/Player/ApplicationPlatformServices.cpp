/*
 * Routes Application's platform requests through a replaceable slot that falls back to an object
 * with no effects.
 */
#include "Runtime/Player/ApplicationPlatformServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullApplicationPlatformServices final : public ApplicationPlatformServices
{
public:
    void OpenPlatformURL(const char*) override {}
    int32_t GetInternetReachability() override { return 0; }
};

NullApplicationPlatformServices s_NullServices;
// The slot refers to s_NullServices rather than owning it; static storage keeps that fallback
// available for calls before the shell's start-up.
constinit ServiceSlot<ApplicationPlatformServices> s_Services(s_NullServices);
} // namespace

ApplicationPlatformServices& GetApplicationPlatformServices()
{
    return s_Services.Get();
}

ApplicationPlatformServices* SetApplicationPlatformServices(ApplicationPlatformServices* services)
{
    return s_Services.Install(services);
}
} // namespace Nuvra
