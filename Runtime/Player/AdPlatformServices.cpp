/*
 * Keeps the ad implementation in use in a slot that starts on a do-nothing object, so callers get
 * a usable reference without a null check.
 */
#include "Runtime/Player/AdPlatformServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullAdPlatformServices final : public AdPlatformServices
{
public:
    void* CreateBanner(int32_t, int32_t) override { return nullptr; }
    void ShowBanner(void*, bool) override {}
    void MoveBanner(void*, float, float) override {}
    bool BannerAdLoaded(void*) override { return false; }
    void DestroyBanner(void*) override {}
    void DestroyInterstitial(void*) override {}
};

NullAdPlatformServices s_NullServices;
// Constant-initialised, so the slot is ready before any dynamic initialiser in the program reads
// or fills it.
constinit ServiceSlot<AdPlatformServices> s_Services(s_NullServices);
} // namespace

AdPlatformServices& GetAdPlatformServices()
{
    return s_Services.Get();
}

AdPlatformServices* SetAdPlatformServices(AdPlatformServices* services)
{
    return s_Services.Install(services);
}
} // namespace Nuvra
