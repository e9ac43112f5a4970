/*
 * Answers ad requests locally and keeps the banners and interstitials that make them. A requester
 * asks LocalAdService for an ad, and a later turn of the main run loop calls its did-load or
 * did-fail method. The service holds bare pointers to its requesters, so one that goes away must
 * call Forget, as both destructors do. ShellAdServices owns the objects and uses their addresses
 * as handles. Showing, moving or turning a banner ends in layoutBannerImpl, which works out its
 * frame again.
 */
#include "Classes/Ads/AdBanners.h"

#include "Classes/ShellEngine.h"
#include "Classes/ShellPlatform.h"
#include "Classes/UI/ViewControllerListeners.h"
#include "Runtime/Platform/EngineEntryPoints.h"

#include <algorithm>
#include <cstdio>

namespace Nuvra
{
namespace
{
// Standard banners fill the width at the platform's banner height; a
// medium rectangle has its fixed size.
constexpr float kBannerHeight = 50.0f;
constexpr float kWideBannerHeight = 66.0f;
constexpr float kWideParentWidth = 768.0f;
constexpr float kMediumRectangleWidth = 300.0f;
constexpr float kMediumRectangleHeight = 250.0f;

// The banner's centre along one side for a layout field: 0 at the start,
// 1 at the end, 2 in the middle, 3 the user's position.
float FieldCentre(int32_t field, float parent, float banner, float user)
{
    // With a parent of 320 and a banner of 300, field 0 gives 150, field 1 gives 170 and field 2
    // gives 160.
    switch (field)
    {
    case 0:
        return banner * 0.5f;
    case 1:
        return parent - banner * 0.5f;
    case 2:
        return parent * 0.5f;
    default:
        return user;
    }
}
} // namespace

// --- LocalAdService ----------------------------------------------------------

void LocalAdService::Request(const void* requester, std::function<void()> filled,
                             std::function<void(const char*)> failed)
{
    // The entry in m_Waiting is what permits the answer: once Forget has removed it, the queued
    // call returns without touching the requester.
    m_Waiting.push_back(requester);
    m_Platform.PerformOnMainRunLoop([this, alive = std::weak_ptr<bool>(m_Alive), requester, filled = std::move(filled),
                                     failed = std::move(failed)]() {
        // Tested before m_Waiting is read, because this dangles too once the service is destroyed.
        if (alive.expired())
            return;
        auto waiting = std::find(m_Waiting.begin(), m_Waiting.end(), requester);
        if (waiting == m_Waiting.end())
            return;
        // Removed before the callback runs, as a callback can request again at once (a failed
        // interstitial reloads). That adds to m_Waiting, which could invalidate the iterator, and
        // the new request needs an entry of its own.
        m_Waiting.erase(waiting);
        if (m_Filling)
            filled();
        else
            failed(m_ErrorText.c_str());
    });
}

void LocalAdService::RequestBannerAd(NuvraADBanner& banner)
{
    // Capturing the banner by reference relies on ~NuvraADBanner calling Forget.
    Request(&banner, [&banner]() { banner.bannerViewDidLoadAd(); },
            [&banner](const char* error) { banner.bannerViewDidFailToReceiveAd(error); });
}

void LocalAdService::RequestInterstitialAd(NuvraInterstitialAd& interstitial)
{
    Request(&interstitial, [&interstitial]() { interstitial.interstitialAdDidLoad(); },
            [&interstitial](const char* error) { interstitial.interstitialAdDidFail(error); });
}

void LocalAdService::Forget(const void* requester)
{
    std::erase(m_Waiting, requester);
}

// --- NuvraADBanner -----------------------------------------------------------

NuvraADBanner::NuvraADBanner(const TouchView& parent, int32_t layout, int32_t type, ShellEngine& engine,
                             LocalAdService& ads)
    : m_Parent(parent), m_Engine(engine), m_Ads(ads), m_Layout(layout), m_Type(type)
{
    ViewControllerListener listener;
    // A shown banner is hidden for the turn and laid out again after it. One not being shown stays
    // hidden until showBanner clears the flag.
    listener.m_InterfaceWillChangeOrientation = [this](const void*) { m_Hidden = true; };
    listener.m_InterfaceDidChangeOrientation = [this](const void*) {
        if (!m_ShowingBanner)
            return;
        m_Hidden = false;
        layoutBannerImpl();
    };
    RegisterViewControllerListener(this, listener);
    // The first centre is worked out from these bounds: in a parent 480 high it lies at 480 + 480
    // = 960, already below the bottom edge. The same layout pass then sets the fitting size.
    m_View.m_Width = m_Parent.m_Width;
    m_View.m_Height = m_Parent.m_Height;
    layoutBannerImpl();
    RegisterTouchView(&m_View, 1);
    m_Ads.RequestBannerAd(*this);
}

NuvraADBanner::~NuvraADBanner()
{
    UnregisterViewControllerListener(this);
    UnregisterTouchView(&m_View);
    m_Ads.Forget(this);
}

void NuvraADBanner::SizeThatFits(float& width, float& height) const
{
    if (m_Type == kAdBannerTypeMediumRectangle)
    {
        width = kMediumRectangleWidth;
        height = kMediumRectangleHeight;
        return;
    }
    width = m_Parent.m_Width;
    // The wide height starts at exactly 768: a parent 767 wide gets 50, one 768 wide gets 66.
    height = m_Parent.m_Width >= kWideParentWidth ? kWideBannerHeight : kBannerHeight;
}

// A standard banner is as wide as its parent, so its centre is the middle even in the manual
// layout. A rectangle reads bits 2-3: layout 6 (binary 0110) has field 1 there, and in a parent
// 320 wide its centre is 320 - 150 = 170.
float NuvraADBanner::layoutXImpl() const
{
    const float parent = m_Parent.m_Width;
    const float banner = m_View.m_Width;
    const bool rectangle = m_Type == kAdBannerTypeMediumRectangle;
    if (m_Layout == kAdLayoutManual)
        return rectangle ? m_UserX : parent * 0.5f;
    if (!rectangle)
        return parent * 0.5f;
    return FieldCentre((m_Layout >> 2) & 3, parent, banner, m_UserX);
}

float NuvraADBanner::layoutYImpl() const
{
    const float parent = m_Parent.m_Height;
    const float banner = m_View.m_Height;
    // Tested before the layout code, so a manual banner leaves the screen too. At a height of 50
    // in a parent 480 high the centre is 530 and the top edge 505.
    if (!m_ShowingBanner)
        return parent + banner;
    if (m_Layout == kAdLayoutManual)
        return m_UserY;
    // Layout 2 centres a rectangle vertically, but its lowest bit is 0, so it puts a standard
    // banner at the top.
    const int32_t field = m_Type == kAdBannerTypeMediumRectangle ? (m_Layout & 3) : (m_Layout & 1);
    return FieldCentre(field, parent, banner, m_UserY);
}

void NuvraADBanner::layoutBannerImpl()
{
    // The centre comes from the current bounds, then the bounds take the
    // size that fits, keeping the centre.
    const float x = layoutXImpl();
    const float y = layoutYImpl();
    float width = 0.0f;
    float height = 0.0f;
    SizeThatFits(width, height);
    m_View.m_Width = width;
    m_View.m_Height = height;
    m_View.m_X = x - width * 0.5f;
    m_View.m_Y = y - height * 0.5f;
}

void NuvraADBanner::layoutBanner(int32_t layout)
{
    m_Layout = layout;
    layoutBannerImpl();
}

void NuvraADBanner::positionForUserLayout(float x, float y)
{
    m_UserX = x;
    m_UserY = y;
    layoutBannerImpl();
}

void NuvraADBanner::showBanner(bool show)
{
    m_Hidden = false;
    m_ShowingBanner = show;
    layoutBannerImpl();
}

void NuvraADBanner::Move(float, float y)
{
    // Half the height turns a top edge into a centre: y = 0.5 with a banner 50 high in a parent
    // 480 high gives 25 + 240 = 265, so the top edge is at 240. The position takes effect once the
    // layout is manual.
    positionForUserLayout(m_Parent.m_Width * 0.5f, m_View.m_Height * 0.5f + y * m_Parent.m_Height);
    layoutBanner(kAdLayoutManual);
}

void NuvraADBanner::bannerViewDidLoadAd()
{
    m_Loaded = true;
    SetPlatformEventPending(kPlatformEventBannerLoaded);
}

void NuvraADBanner::bannerViewDidFailToReceiveAd(const char* error)
{
    std::printf("ADBannerView error: %s\n", error != nullptr ? error : "");
    std::fflush(stdout);
    m_Loaded = false;
    // A failed banner also stops being shown, so the layout pass below moves it off screen until
    // showBanner(true) is called again.
    m_ShowingBanner = false;
    SetPlatformEventPending(kPlatformEventBannerFailedToLoad);
    layoutBannerImpl();
}

bool NuvraADBanner::bannerViewActionShouldBegin(bool willLeaveApplication)
{
    // Leaving the application pauses it through its own background handling.
    if (!willLeaveApplication)
        m_Engine.SetPause(true);
    return true;
}

void NuvraADBanner::bannerViewActionDidFinish()
{
    m_Engine.SetPause(false);
    SetPlatformEventPending(kPlatformEventBannerClicked);
}

// --- NuvraInterstitialAd -----------------------------------------------------

NuvraInterstitialAd::NuvraInterstitialAd(ShellEngine& engine, ShellPlatform& platform, LocalAdService& ads,
                                         bool autoReload)
    : m_Engine(engine), m_Platform(platform), m_Ads(ads), m_AutoReload(autoReload)
{
    LoadAd();
}

NuvraInterstitialAd::~NuvraInterstitialAd()
{
    // The listener from show() holds this and is still registered if the root view has not come
    // back yet.
    UnregisterViewControllerListener(this);
    UnloadAd();
}

void NuvraInterstitialAd::LoadAd()
{
    UnloadAd();
    m_HasAd = true;
    ++m_LoadCount;
    m_Ads.RequestInterstitialAd(*this);
}

void NuvraInterstitialAd::UnloadAd()
{
    m_Ads.Forget(this);
    m_HasAd = false;
    m_Loaded = false;
}

void NuvraInterstitialAd::reloadAD()
{
    UnloadAd();
    LoadAd();
}

// Without m_AutoReload the interstitial stays empty until reloadAD, which loads whatever the flag
// says.
void NuvraInterstitialAd::HandleReloadAd()
{
    UnloadAd();
    if (m_AutoReload)
        LoadAd();
}

void NuvraInterstitialAd::show()
{
    // While it covers the game the root view disappears (the engine pauses)
    // and comes back when it is dismissed (the engine resumes).
    ViewControllerListener listener;
    listener.m_ViewDidDisappear = [this](const void*) { m_Engine.SetPause(true); };
    // The listener lasts for one presentation: it takes itself off as the root view returns.
    listener.m_ViewWillAppear = [this](const void*) {
        m_Engine.SetPause(false);
        UnregisterViewControllerListener(this);
    };
    RegisterViewControllerListener(this, listener);
    m_DidShowAd = true;
}

void NuvraInterstitialAd::interstitialAdDidLoad()
{
    m_Loaded = true;
    SetPlatformEventPending(kPlatformEventInterstitialLoaded);
}

void NuvraInterstitialAd::interstitialAdDidUnload()
{
    HandleReloadAd();
}

void NuvraInterstitialAd::interstitialAdDidFail(const char* error)
{
    std::printf("ADInterstitialAd error: %s\n", error != nullptr ? error : "");
    std::fflush(stdout);
    reloadAD();
}

bool NuvraInterstitialAd::interstitialAdActionShouldBegin(bool)
{
    SetPlatformEventPending(kPlatformEventInterstitialViewed);
    return true;
}

void NuvraInterstitialAd::interstitialAdActionDidFinish()
{
    // Only the first finish after show() counts. The reload waits for the run loop, so the ad is
    // not replaced inside its own callback, and the weak pointer covers an interstitial destroyed
    // in between.
    if (!m_DidShowAd)
        return;
    m_DidShowAd = false;
    m_Platform.PerformOnMainRunLoop([this, alive = std::weak_ptr<bool>(m_Alive)]() {
        if (!alive.expired())
            HandleReloadAd();
    });
}

// --- ShellAdServices ---------------------------------------------------------

ShellAdServices::ShellAdServices(ShellEngine& engine, ShellPlatform& platform, const TouchView& root)
    : m_Engine(engine), m_Platform(platform), m_Root(root), m_Ads(platform)
{
}

// m_Ads is declared ahead of the banner and interstitial lists and so is destroyed after them;
// their destructors still call Forget on it.
ShellAdServices::~ShellAdServices() = default;

NuvraADBanner* ShellAdServices::FindBanner(void* handle) const
{
    // The handle is only compared as an address, so null or an unknown one gives null.
    for (const auto& banner : m_Banners)
        if (banner.get() == handle)
            return banner.get();
    return nullptr;
}

void* ShellAdServices::CreateBanner(int32_t type, int32_t layout)
{
    // The vector holds pointers, so a banner's address, its handle, stays the same when the list
    // grows.
    m_Banners.push_back(std::make_unique<NuvraADBanner>(m_Root, layout, type, m_Engine, m_Ads));
    return m_Banners.back().get();
}

void ShellAdServices::ShowBanner(void* handle, bool show)
{
    if (NuvraADBanner* banner = FindBanner(handle))
        banner->showBanner(show);
}

void ShellAdServices::MoveBanner(void* handle, float x, float y)
{
    if (NuvraADBanner* banner = FindBanner(handle))
        banner->Move(x, y);
}

bool ShellAdServices::BannerAdLoaded(void* handle)
{
    NuvraADBanner* banner = FindBanner(handle);
    return banner != nullptr && banner->isBannerLoaded();
}

void ShellAdServices::DestroyBanner(void* handle)
{
    std::erase_if(m_Banners, [handle](const std::unique_ptr<NuvraADBanner>& banner) { return banner.get() == handle; });
}

NuvraInterstitialAd* ShellAdServices::CreateInterstitial(bool autoReload)
{
    m_Interstitials.push_back(std::make_unique<NuvraInterstitialAd>(m_Engine, m_Platform, m_Ads, autoReload));
    return m_Interstitials.back().get();
}

void ShellAdServices::DestroyInterstitial(void* handle)
{
    std::erase_if(m_Interstitials,
                  [handle](const std::unique_ptr<NuvraInterstitialAd>& ad) { return ad.get() == handle; });
}
} // namespace Nuvra
