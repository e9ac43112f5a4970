/*
 * Gives scripts ad banners, interstitial events and the device generation, passing requests to the
 * native side through named internal calls. A banner object is little more than a native handle:
 * Create allocates the object, Construct fills in the handle, the instance methods hand it on and
 * Finalize gives it up. Events travel the other way: a Fire method raises the handlers held in a
 * static field, so they belong to the class and not to one ad. The blocks at the end describe the
 * classes to the runtime, and RegisterDeviceServiceClasses touches each of them.
 */
#include "ScriptingAPI/Platform/DeviceServices.h"

#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine::iOS
{
using Nuvra::Vorpex::CombineHandler;
using Nuvra::Vorpex::InternalCall;
using Nuvra::Vorpex::RemoveHandler;

namespace
{
// The size of the screen scripts see, as Screen answers it.
float ScreenWidth()
{
    // Converted to float here so that set_position divides in floating point; with integers, 160 /
    // 320 would give 0 instead of 0.5.
    return static_cast<float>(InternalCall<"NuvraEngine.Screen::get_width", int32_t()>::Invoke());
}

float ScreenHeight()
{
    return static_cast<float>(InternalCall<"NuvraEngine.Screen::get_height", int32_t()>::Invoke());
}
} // namespace

// The handler types share one body. They take no parameters, so DynamicInvoke gets a null argument
// list.
#define NUVRA_HANDLER_INVOKE(Handler)                                                                                  \
    void Handler::Invoke() { DynamicInvoke(nullptr); }
NUVRA_HANDLER_INVOKE(ADBannerView::BannerClickedHandler)
NUVRA_HANDLER_INVOKE(ADBannerView::BannerLoadedHandler)
NUVRA_HANDLER_INVOKE(ADBannerView::BannerLoadFailedHandler)
NUVRA_HANDLER_INVOKE(ADInterstitialAd::InterstitialLoadedHandler)
NUVRA_HANDLER_INVOKE(ADInterstitialAd::InterstitialViewedHandler)
#undef NUVRA_HANDLER_INVOKE

ADBannerView::BannerClickedHandler* ADBannerView::bannerClicked = nullptr;
// One field serves all banners. A subscriber hears about each of them, and since the handlers take
// no arguments it is not told which banner an event concerns.
ADBannerView::BannerLoadedHandler* ADBannerView::bannerLoaded = nullptr;
ADBannerView::BannerLoadFailedHandler* ADBannerView::bannerLoadFailed = nullptr;

// Takes two steps because New is given no arguments: the object exists first, and Construct then
// obtains its native banner. Use the object only after both.
ADBannerView* ADBannerView::Create(int32_t type, int32_t layout)
{
    ADBannerView* banner = Nuvra::Vorpex::New<ADBannerView>();
    banner->Construct(type, layout);
    return banner;
}

// Run this once per object. A second call would overwrite bannerHandle, and Finalize could then
// release only the newer banner.
void ADBannerView::Construct(int32_t type, int32_t layout)
{
    bannerHandle = Native_CreateBanner(type, layout);
}

// Needs no banner, so a script can ask before it calls Create with the same type number.
bool ADBannerView::IsAvailable(int32_t type)
{
    return Native_BannerTypeAvailable(type);
}

// Asks the native side on each call and caches nothing, so the answer may change between two
// calls.
bool ADBannerView::get_loaded()
{
    return Native_BannerAdLoaded(bannerHandle);
}

void ADBannerView::set_visible(bool value)
{
    Native_ShowBanner(bannerHandle, value);
}

void ADBannerView::set_position(Vector2 position)
{
    // On a 320 x 480 screen, position (160, 120) becomes (0.5, 0.25). Nothing is clamped: x = 400
    // gives 1.25. The size is read at the time of the call, so after a change of screen size the
    // position has to be set again for the same pixel.
    Vector2 fractions{position.x / ScreenWidth(), position.y / ScreenHeight()};
    Native_MoveBanner(bannerHandle, fractions);
}

// Releases the native banner but leaves bannerHandle as it was, so no other method may be called
// on the object afterwards.
void ADBannerView::Finalize()
{
    // The base finaliser has nothing to do, so whatever the release raises
    // may leave at once.
    Native_DestroyBanner(bannerHandle);
}

void ADBannerView::add_bannerClicked(BannerClickedHandler* value)
{
    // The static field itself is passed because the helper has to store the combined handler back
    // into it; there is no result to assign.
    CombineHandler(bannerClicked, value);
}

void ADBannerView::remove_bannerClicked(BannerClickedHandler* value)
{
    // Works on the same field as add_bannerClicked, so a handler taken out here is no longer
    // raised by FireBannerWasClicked.
    RemoveHandler(bannerClicked, value);
}

void ADBannerView::add_bannerLoaded(BannerLoadedHandler* value)
{
    CombineHandler(bannerLoaded, value);
}

void ADBannerView::remove_bannerLoaded(BannerLoadedHandler* value)
{
    RemoveHandler(bannerLoaded, value);
}

// Static and without arguments, so the engine can call it by name without holding a banner object.
void ADBannerView::FireBannerWasClicked()
{
    Nuvra::Vorpex::RaiseHandler(bannerClicked);
}

void ADBannerView::FireBannerWasLoaded()
{
    // The field is handed over untested; it is null while nobody has subscribed.
    Nuvra::Vorpex::RaiseHandler(bannerLoaded);
}

// The cause of the failure is not passed on, as the handler type has no parameter for it.
void ADBannerView::FireBannerFailedToLoad()
{
    Nuvra::Vorpex::RaiseHandler(bannerLoadFailed);
}

// The caller owns the returned handle and must end it with Native_DestroyBanner; Construct and
// Finalize form that pair.
void* ADBannerView::Native_CreateBanner(int32_t type, int32_t layout)
{
    return InternalCall<"NuvraEngine.iOS.ADBannerView::Native_CreateBanner", void*(int32_t, int32_t)>::Invoke(type,
                                                                                                                layout);
}

void ADBannerView::Native_ShowBanner(void* banner, bool show)
{
    InternalCall<"NuvraEngine.iOS.ADBannerView::Native_ShowBanner", void(void*, bool)>::Invoke(banner, show);
}

void ADBannerView::Native_MoveBanner(void* banner, Vector2 position)
{
    // The internal call takes the vector by address. Position is this method's own copy, which
    // lives until the call returns, so the caller's vector cannot be changed through it.
    INTERNAL_CALL_Native_MoveBanner(banner, position);
}

void ADBannerView::INTERNAL_CALL_Native_MoveBanner(void* banner, Vector2& position)
{
    // Expects fractions of the screen, not pixels; set_position has already done the division.
    InternalCall<"NuvraEngine.iOS.ADBannerView::INTERNAL_CALL_Native_MoveBanner", void(void*, Vector2&)>::Invoke(
        banner, position);
}

bool ADBannerView::Native_BannerTypeAvailable(int32_t type)
{
    return InternalCall<"NuvraEngine.iOS.ADBannerView::Native_BannerTypeAvailable", bool(int32_t)>::Invoke(type);
}

bool ADBannerView::Native_BannerAdLoaded(void* banner)
{
    return InternalCall<"NuvraEngine.iOS.ADBannerView::Native_BannerAdLoaded", bool(void*)>::Invoke(banner);
}

// Ends the handle's life: neither Native_ShowBanner, Native_MoveBanner nor Native_BannerAdLoaded
// may be given it after this.
void ADBannerView::Native_DestroyBanner(void* banner)
{
    InternalCall<"NuvraEngine.iOS.ADBannerView::Native_DestroyBanner", void(void*)>::Invoke(banner);
}

// Kept apart from the banner fields, so interstitial events never reach banner subscribers.
ADInterstitialAd::InterstitialLoadedHandler* ADInterstitialAd::interstitialLoaded = nullptr;
ADInterstitialAd::InterstitialViewedHandler* ADInterstitialAd::interstitialViewed = nullptr;

void ADInterstitialAd::Finalize()
{
    // The handle needs no test here because the internal call ignores zero.
    Native_DestroyInterstitial(m_NativeHandle);
}

void ADInterstitialAd::FireInterstitialWasLoaded()
{
    Nuvra::Vorpex::RaiseHandler(interstitialLoaded);
}

// Raises a different field from FireInterstitialWasLoaded, so a script can follow loading and
// viewing separately.
void ADInterstitialAd::FireInterstitialWasViewed()
{
    Nuvra::Vorpex::RaiseHandler(interstitialViewed);
}

void ADInterstitialAd::Native_DestroyInterstitial(void* interstitial)
{
    InternalCall<"NuvraEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial", void(void*)>::Invoke(interstitial);
}

// Hands back the engine's plain number; no enum gives names to its values here.
int32_t Device::get_generation()
{
    return InternalCall<"NuvraEngine.iOS.Device::get_generation", int32_t()>::Invoke();
}

// The Fire methods are private to scripts but must be listed, since the engine finds them by these
// strings. Renaming one in C++ alone changes nothing for the engine; changing the string breaks
// its callback.
VORPEX_BEGIN_CLASS(ADBannerView, "NuvraEngine.iOS", "ADBannerView", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(bannerHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bannerClicked, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(bannerLoaded, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(bannerLoadFailed, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD_EX("IsAvailable", &Self::IsAvailable, kMethodPublic | kMethodStatic)
    VORPEX_METHOD(get_loaded)
    VORPEX_METHOD(set_visible)
    VORPEX_METHOD(set_position)
    VORPEX_METHOD(add_bannerClicked)
    VORPEX_METHOD(remove_bannerClicked)
    VORPEX_METHOD(add_bannerLoaded)
    VORPEX_METHOD(remove_bannerLoaded)
    VORPEX_METHOD_EX("FireBannerWasClicked", &Self::FireBannerWasClicked, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("FireBannerWasLoaded", &Self::FireBannerWasLoaded, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("FireBannerFailedToLoad", &Self::FireBannerFailedToLoad, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

#define NUVRA_HANDLER_CLASS(Owner, Handler)                                                                            \
    VORPEX_BEGIN_CLASS(Owner::Handler, "NuvraEngine.iOS", #Handler, kEngineImageName,                                  \
                       kTypeAttributePublic | kTypeAttributeSealed)                                                    \
        VORPEX_DECLARED_IN(Owner)                                                                                      \
        VORPEX_METHOD(Invoke)                                                                                          \
    VORPEX_END_CLASS()
NUVRA_HANDLER_CLASS(ADBannerView, BannerClickedHandler)
NUVRA_HANDLER_CLASS(ADBannerView, BannerLoadedHandler)
NUVRA_HANDLER_CLASS(ADBannerView, BannerLoadFailedHandler)
NUVRA_HANDLER_CLASS(ADInterstitialAd, InterstitialLoadedHandler)
NUVRA_HANDLER_CLASS(ADInterstitialAd, InterstitialViewedHandler)
#undef NUVRA_HANDLER_CLASS

VORPEX_BEGIN_CLASS(ADInterstitialAd, "NuvraEngine.iOS", "ADInterstitialAd", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(interstitialLoaded, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(interstitialViewed, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD_EX("FireInterstitialWasLoaded", &Self::FireInterstitialWasLoaded, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("FireInterstitialWasViewed", &Self::FireInterstitialWasViewed, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Device, "NuvraEngine.iOS", "Device", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_generation", &Self::get_generation, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

void RegisterDeviceServiceClasses()
{
    // The returned classes are dropped, as the calls are made for their effect alone. Each owner
    // is followed by the handler types declared in it. A class added above needs its own line here
    // too.
    ADBannerView::VorpexClass();
    ADBannerView::BannerClickedHandler::VorpexClass();
    ADBannerView::BannerLoadedHandler::VorpexClass();
    ADBannerView::BannerLoadFailedHandler::VorpexClass();
    ADInterstitialAd::VorpexClass();
    ADInterstitialAd::InterstitialLoadedHandler::VorpexClass();
    ADInterstitialAd::InterstitialViewedHandler::VorpexClass();
    Device::VorpexClass();
}
} // namespace NuvraEngine::iOS
