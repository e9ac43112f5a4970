#pragma once
// Ad banners and interstitials over the root view. There is no ad network:
// a local ad service answers every request on the next turn of the main
// run loop, with an ad or with an error, as it is configured. Ad events
// reach scripts one frame later through the engine's deferred event flags.
//
//   ShellAdServices ads(engine, platform, rootTouchView);
//   SetAdPlatformServices(&ads);                 // scripts' banners land here
//
// A banner is placed by its layout code: -1 manual (centred on a stored
// user position); otherwise bits 0-1 the vertical field (0 top, 1 bottom,
// 2 centre, 3 user position) and bits 2-3 the horizontal one (0 left,
// 1 right, 2 centre, 3 user position). A standard banner (type 0) reads only
// bit 0 and is always centred horizontally. A banner the game does not
// show sits just below the parent's bottom edge. Main thread only.

#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/AdPlatformServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class ShellEngine;
class ShellPlatform;
class NuvraADBanner;
class NuvraInterstitialAd;

inline constexpr int32_t kAdLayoutManual = -1;
inline constexpr int32_t kAdBannerTypeBanner = 0;
inline constexpr int32_t kAdBannerTypeMediumRectangle = 1;

// Answers ad requests on the next run-loop turn: with an ad while it is
// filling, otherwise with its error text.
class LocalAdService
{
public:
    explicit LocalAdService(ShellPlatform& platform) : m_Platform(platform), m_Alive(std::make_shared<bool>(true)) {}

    void SetFilling(bool filling) { m_Filling = filling; }
    bool IsFilling() const { return m_Filling; }
    void SetErrorText(std::string text) { m_ErrorText = std::move(text); }

    void RequestBannerAd(NuvraADBanner& banner);
    void RequestInterstitialAd(NuvraInterstitialAd& interstitial);
    // A banner or interstitial going away: its pending answer is dropped.
    void Forget(const void* requester);

private:
    // The answer runs on the next run-loop turn unless the requester was forgotten.
    void Request(const void* requester, std::function<void()> filled, std::function<void(const char*)> failed);

    ShellPlatform& m_Platform;
    bool m_Filling = true;
    std::string m_ErrorText = "No ad is available.";
    std::vector<const void*> m_Waiting;
    // Answers still queued on the run loop when the service goes find it gone.
    std::shared_ptr<bool> m_Alive;
};

class NuvraADBanner
{
public:
    // Made hidden (below the parent's bottom edge) and laid out at once.
    NuvraADBanner(const TouchView& parent, int32_t layout, int32_t type, ShellEngine& engine, LocalAdService& ads);
    ~NuvraADBanner();
    NuvraADBanner(const NuvraADBanner&) = delete;
    NuvraADBanner& operator=(const NuvraADBanner&) = delete;

    void layoutBanner(int32_t layout);
    // The centre of the banner in the parent's points, for the manual layout.
    void positionForUserLayout(float x, float y);
    void showBanner(bool show);
    void layoutBannerImpl();
    // x and y fractions of the parent's size; x is not used: the banner is
    // centred horizontally with its top edge at y times the parent's height.
    void Move(float x, float y);

    // What the platform's banner reports.
    void bannerViewDidLoadAd();
    void bannerViewDidFailToReceiveAd(const char* error);
    bool bannerViewActionShouldBegin(bool willLeaveApplication);
    void bannerViewActionDidFinish();

    bool adVisible() const { return m_ShowingBanner; }
    bool isBannerLoaded() const { return m_Loaded; }
    // Hidden while the interface rotates.
    bool isHidden() const { return m_Hidden; }
    int32_t GetType() const { return m_Type; }
    // The banner's frame in the parent's points.
    const TouchView& view() const { return m_View; }
    float CenterX() const { return m_View.m_X + m_View.m_Width * 0.5f; }
    float CenterY() const { return m_View.m_Y + m_View.m_Height * 0.5f; }

private:
    float layoutXImpl() const;
    float layoutYImpl() const;
    void SizeThatFits(float& width, float& height) const;

    const TouchView& m_Parent;
    ShellEngine& m_Engine;
    LocalAdService& m_Ads;
    TouchView m_View;
    float m_UserX = 0.0f;
    float m_UserY = 0.0f;
    int32_t m_Layout;
    int32_t m_Type;
    bool m_ShowingBanner = false;
    bool m_Hidden = false;
    bool m_Loaded = false;
};

class NuvraInterstitialAd
{
public:
    NuvraInterstitialAd(ShellEngine& engine, ShellPlatform& platform, LocalAdService& ads, bool autoReload);
    ~NuvraInterstitialAd();
    NuvraInterstitialAd(const NuvraInterstitialAd&) = delete;
    NuvraInterstitialAd& operator=(const NuvraInterstitialAd&) = delete;

    // Presents the loaded interstitial over the game.
    void show();
    void reloadAD();

    // What the platform's interstitial reports.
    void interstitialAdDidLoad();
    void interstitialAdDidUnload();
    void interstitialAdDidFail(const char* error);
    bool interstitialAdActionShouldBegin(bool willLeaveApplication);
    void interstitialAdActionDidFinish();

    bool isLoaded() const { return m_Loaded; }
    // How many platform interstitials were made (each load makes one).
    int32_t GetLoadCount() const { return m_LoadCount; }

private:
    void LoadAd();
    void UnloadAd();
    void HandleReloadAd();

    ShellEngine& m_Engine;
    ShellPlatform& m_Platform;
    LocalAdService& m_Ads;
    bool m_AutoReload;
    bool m_DidShowAd = false;
    bool m_HasAd = false;
    bool m_Loaded = false;
    int32_t m_LoadCount = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The scripts' ad calls over the root view: the banners they made, owned
// here until they are released.
class ShellAdServices final : public AdPlatformServices
{
public:
    ShellAdServices(ShellEngine& engine, ShellPlatform& platform, const TouchView& root);
    ~ShellAdServices() override;

    void* CreateBanner(int32_t type, int32_t layout) override;
    void ShowBanner(void* banner, bool show) override;
    void MoveBanner(void* banner, float x, float y) override;
    bool BannerAdLoaded(void* banner) override;
    void DestroyBanner(void* banner) override;
    void DestroyInterstitial(void* interstitial) override;

    LocalAdService& GetAdService() { return m_Ads; }
    // The live banner a handle names, or null.
    NuvraADBanner* FindBanner(void* handle) const;
    size_t GetBannerCount() const { return m_Banners.size(); }
    // An interstitial made by the shell (scripts cannot make one).
    NuvraInterstitialAd* CreateInterstitial(bool autoReload);

private:
    ShellEngine& m_Engine;
    ShellPlatform& m_Platform;
    const TouchView& m_Root;
    LocalAdService m_Ads;
    std::vector<std::unique_ptr<NuvraADBanner>> m_Banners;
    std::vector<std::unique_ptr<NuvraInterstitialAd>> m_Interstitials;
};
} // namespace Nuvra
