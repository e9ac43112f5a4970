#pragma once
// What the ad classes of the scripting API ask of the platform shell:
// banners over the root view and the release of interstitials. A banner is
// an opaque handle the shell made and owns until DestroyBanner. The shell
// installs its implementation; until then no banner can be made (null
// handles) and every other call does nothing. Main thread only.
//
//   SetAdPlatformServices(&s_ShellAds);           // the shell's start-up
//   void* banner = GetAdPlatformServices().CreateBanner(0, 1);

#include <cstdint>

namespace Nuvra
{
class AdPlatformServices
{
public:
    virtual ~AdPlatformServices() = default;
    virtual void* CreateBanner(int32_t type, int32_t layout) = 0;
    virtual void ShowBanner(void* banner, bool show) = 0;
    // x and y are fractions of the root view's size; x is not used.
    virtual void MoveBanner(void* banner, float x, float y) = 0;
    virtual bool BannerAdLoaded(void* banner) = 0;
    virtual void DestroyBanner(void* banner) = 0;
    virtual void DestroyInterstitial(void* interstitial) = 0;
};

// The banner types a platform offers: 0 banner, 1 medium rectangle.
inline bool IsAdBannerTypeAvailable(int32_t type)
{
    return type == 0 || type == 1;
}

AdPlatformServices& GetAdPlatformServices();
// Installs (null: back to the null services); answers the one replaced.
AdPlatformServices* SetAdPlatformServices(AdPlatformServices* services);
} // namespace Nuvra
