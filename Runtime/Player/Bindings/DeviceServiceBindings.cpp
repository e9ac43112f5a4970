// Native bodies of the device service classes of the scripting API: ad
// banners and interstitials (through the shell's ad services) and the
// device generation.

#include "Runtime/Platform/DeviceInformation.h"
#include "Runtime/Player/AdPlatformServices.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Nuvra
{
namespace
{
// The pointer answered here is what the other banner calls take. Nothing in this file records it,
// so the managed side has to keep it and give it back through Native_DestroyBanner.
void* ADBannerView_Native_CreateBanner(int32_t type, int32_t layout)
{
    return GetAdPlatformServices().CreateBanner(type, layout);
}

void ADBannerView_Native_ShowBanner(void* banner, bool show)
{
    // A null banner makes the call do nothing. The move and destroy calls keep the same rule, so
    // the ad services get no null handle from here.
    if (banner != nullptr)
        GetAdPlatformServices().ShowBanner(banner, show);
}

// The vector comes by reference and is only read; its two components go on as separate floats.
void ADBannerView_INTERNAL_CALL_Native_MoveBanner(void* banner, NuvraEngine::Vector2& position)
{
    if (banner != nullptr)
        GetAdPlatformServices().MoveBanner(banner, position.x, position.y);
}

// Needs no banner: it asks about a type number, so a script can call it before creating one.
bool ADBannerView_Native_BannerTypeAvailable(int32_t type)
{
    return IsAdBannerTypeAvailable(type);
}

bool ADBannerView_Native_BannerAdLoaded(void* banner)
{
    // The null test must stay on the left: it answers false, not loaded, without asking the ad
    // services.
    return banner != nullptr && GetAdPlatformServices().BannerAdLoaded(banner);
}

void ADBannerView_Native_DestroyBanner(void* banner)
{
    if (banner != nullptr)
        GetAdPlatformServices().DestroyBanner(banner);
}

// Interstitials have only their destruction bound here, with the same null rule as banners.
void ADInterstitialAd_Native_DestroyInterstitial(void* interstitial)
{
    if (interstitial != nullptr)
        GetAdPlatformServices().DestroyInterstitial(interstitial);
}

int32_t Device_get_generation()
{
    return GetDeviceGeneration();
}
} // namespace

// Each text is the managed class with its namespace, then the method after the two colons. It has
// to match the managed declaration letter for letter, and the native parameters have to match in
// order and type, so change both sides together.
void RegisterDeviceServiceBindings()
{
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::Native_CreateBanner", &ADBannerView_Native_CreateBanner);
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::Native_ShowBanner", &ADBannerView_Native_ShowBanner);
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::INTERNAL_CALL_Native_MoveBanner",
                         &ADBannerView_INTERNAL_CALL_Native_MoveBanner);
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::Native_BannerTypeAvailable",
                         &ADBannerView_Native_BannerTypeAvailable);
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::Native_BannerAdLoaded", &ADBannerView_Native_BannerAdLoaded);
    RegisterInternalCall("NuvraEngine.iOS.ADBannerView::Native_DestroyBanner", &ADBannerView_Native_DestroyBanner);
    RegisterInternalCall("NuvraEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial",
                         &ADInterstitialAd_Native_DestroyInterstitial);
    RegisterInternalCall("NuvraEngine.iOS.Device::get_generation", &Device_get_generation);
}
} // namespace Nuvra
