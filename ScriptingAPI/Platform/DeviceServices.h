#pragma once
// The device services of namespace NuvraEngine.iOS: ad banners over the
// game's root view (ADBannerView), the release of full-screen interstitials
// (ADInterstitialAd) and the device generation (Device).
//
//   ADBannerView* banner = ADBannerView::Create(0, 1);   // a standard banner at the bottom
//   ADBannerView::add_bannerLoaded(handler);
//   banner->set_visible(true);
//
// Each ad object holds the handle of the shell's native object and releases
// it in its finaliser. The engine raises the static callbacks by calling
// the Fire methods by name, at most once per event and frame, on the main
// thread; an exception from a subscriber stops the rest of that callback.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine::iOS
{
class ADBannerView : public System::Object
{
    VORPEX_CLASS(ADBannerView, System::Object)

    // The handler types: no arguments, no result.
    class BannerClickedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(BannerClickedHandler, System::MulticastDelegate)
        void Invoke();
    };
    class BannerLoadedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(BannerLoadedHandler, System::MulticastDelegate)
        void Invoke();
    };
    class BannerLoadFailedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(BannerLoadFailedHandler, System::MulticastDelegate)
        void Invoke();
    };

    // The constructor (type, layout): the shell makes the banner.
    static ADBannerView* Create(int32_t type, int32_t layout);
    void Construct(int32_t type, int32_t layout);

    static bool IsAvailable(int32_t type);
    bool get_loaded();
    void set_visible(bool value);
    // A position in pixels, passed on as fractions of the screen's size.
    void set_position(Vector2 position);
    void Finalize();

    static void add_bannerClicked(BannerClickedHandler* value);
    static void remove_bannerClicked(BannerClickedHandler* value);
    static void add_bannerLoaded(BannerLoadedHandler* value);
    static void remove_bannerLoaded(BannerLoadedHandler* value);
    // Called by the engine.
    static void FireBannerWasClicked();
    static void FireBannerWasLoaded();
    static void FireBannerFailedToLoad();

    // Internal calls.
    static void* Native_CreateBanner(int32_t type, int32_t layout);
    static void Native_ShowBanner(void* banner, bool show);
    static void Native_MoveBanner(void* banner, Vector2 position);
    static void INTERNAL_CALL_Native_MoveBanner(void* banner, Vector2& position);
    static bool Native_BannerTypeAvailable(int32_t type);
    static bool Native_BannerAdLoaded(void* banner);
    static void Native_DestroyBanner(void* banner);

    void* bannerHandle;
    static BannerClickedHandler* bannerClicked;
    static BannerLoadedHandler* bannerLoaded;
    static BannerLoadFailedHandler* bannerLoadFailed;
};
VORPEX_MANAGED_NAME(ADBannerView, "NuvraEngine.iOS.ADBannerView")

class ADInterstitialAd : public System::Object
{
    VORPEX_CLASS(ADInterstitialAd, System::Object)

    class InterstitialLoadedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(InterstitialLoadedHandler, System::MulticastDelegate)
        void Invoke();
    };
    class InterstitialViewedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(InterstitialViewedHandler, System::MulticastDelegate)
        void Invoke();
    };

    void Finalize();
    static void FireInterstitialWasLoaded();
    static void FireInterstitialWasViewed();

    // Internal call: a zero handle does nothing.
    static void Native_DestroyInterstitial(void* interstitial);

    void* m_NativeHandle;
    static InterstitialLoadedHandler* interstitialLoaded;
    static InterstitialViewedHandler* interstitialViewed;
};
VORPEX_MANAGED_NAME(ADInterstitialAd, "NuvraEngine.iOS.ADInterstitialAd")

class Device : public System::Object
{
    VORPEX_CLASS(Device, System::Object)

    static int32_t get_generation();
};
VORPEX_MANAGED_NAME(Device, "NuvraEngine.iOS.Device")

void RegisterDeviceServiceClasses();
} // namespace NuvraEngine::iOS
