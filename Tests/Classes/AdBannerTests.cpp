// Ad banners and interstitials over the root view with the local ad
// service: placement by layout code, moves, hiding while rotating, the
// engine's pause around ad actions and the deferred event flags.

#include "Classes/Ads/AdBanners.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NotificationCenter.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Classes/UI/NuvraViewControllerBase.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Tests/Classes/RecordingShellEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class AdBannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Portrait size in points; the expected centres and edges in the tests are worked out from
        // it.
        m_Root.m_Width = 375.0f;
        m_Root.m_Height = 667.0f;
        // The pending flags are read through free functions, not through the fixture, so one left
        // by an earlier test could satisfy a later check. Delivering until none is pending gives
        // every test a clear start.
        for (int32_t event = 0; event < kPlatformEventCount; ++event)
            while (IsPlatformEventPending(static_cast<PlatformEvent>(event)))
                DeliverPlatformEvents();
    }

    // The local service's answers arrive on the next run-loop turn.
    void AnswerRequests() { m_Platform.GetRunLoop().RunPending(); }

    ManualPlayerClock m_Clock;
    HeadlessPlatform m_Platform{HeadlessConfig{}, m_Clock};
    RecordingShellEngine m_Engine;
    TouchView m_Root;
    // Declared last because it takes references to the engine, platform and root view; it is
    // therefore also destroyed first, while they still exist.
    ShellAdServices m_Ads{m_Engine, m_Platform, m_Root};
};

// Gives access to banner methods that the services do not offer by handle. Pass only handles that
// have not been destroyed, since the lookup answers null for a released one.
NuvraADBanner& Banner(ShellAdServices& ads, void* handle)
{
    NuvraADBanner* banner = ads.FindBanner(handle);
    EXPECT_NE(banner, nullptr);
    return *banner;
}
} // namespace

TEST_F(AdBannerTest, ShownBannersArePlacedByTheirLayoutCode)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Type;
        // For a rectangle the low two bits are the vertical place (0 top, 1 bottom, 2 centre) and
        // the next two the horizontal one (0 left, 1 right, 2 centre). So 6 is 2 + (1 << 2),
        // centre and right, and 9 is 1 + (2 << 2), bottom and centre.
        int32_t m_Layout;
        float m_X; // expected centre
        float m_Y;
    };
    // Parent 375 x 667; a standard banner is 375 x 50, a medium rectangle 300 x 250.
    for (const Case& c : {Case{"rectangle centre-right (6)", 1, 6, 375.0f - 150.0f, 667.0f / 2.0f},
                          Case{"rectangle top-left (0)", 1, 0, 150.0f, 125.0f},
                          Case{"rectangle bottom-centre (9)", 1, 9, 375.0f / 2.0f, 667.0f - 125.0f},
                          Case{"banner bottom, horizontal field ignored (9)", 0, 9, 375.0f / 2.0f, 667.0f - 25.0f},
                          Case{"banner reads only bit 0 (2 is top)", 0, 2, 375.0f / 2.0f, 25.0f},
                          Case{"banner bottom right (5)", 0, 5, 375.0f / 2.0f, 667.0f - 25.0f}})
    {
        void* handle = m_Ads.CreateBanner(c.m_Type, c.m_Layout);
        NuvraADBanner& banner = Banner(m_Ads, handle);
        // The layout takes effect on showing; until then a banner sits below the root view.
        m_Ads.ShowBanner(handle, true);
        EXPECT_FLOAT_EQ(banner.CenterX(), c.m_X) << c.m_Name;
        EXPECT_FLOAT_EQ(banner.CenterY(), c.m_Y) << c.m_Name;
        m_Ads.DestroyBanner(handle);
    }
    // Each pass released its own banner, so none may be left.
    EXPECT_EQ(m_Ads.GetBannerCount(), 0u);
}

TEST_F(AdBannerTest, AHiddenBannerSitsBelowTheBottomEdgeAndAUserPositionIsKeptForItsFields)
{
    // The value 3 in both fields (15 in all) selects the user's position vertically and
    // horizontally.
    void* handle = m_Ads.CreateBanner(1, 3 | (3 << 2));
    NuvraADBanner& banner = Banner(m_Ads, handle);
    EXPECT_FALSE(banner.adVisible());
    EXPECT_GE(banner.view().m_Y, m_Root.m_Height) << "made out of sight";

    // A position given while hidden is only remembered; the view stays off screen until ShowBanner
    // applies it.
    banner.positionForUserLayout(100.0f, 200.0f);
    EXPECT_GE(banner.view().m_Y, m_Root.m_Height);
    m_Ads.ShowBanner(handle, true);
    EXPECT_FLOAT_EQ(banner.CenterX(), 100.0f);
    EXPECT_FLOAT_EQ(banner.CenterY(), 200.0f);
    m_Ads.ShowBanner(handle, false);
    EXPECT_GE(banner.view().m_Y, m_Root.m_Height) << "hiding moves it off screen";
}

TEST_F(AdBannerTest, AMoveCentresTheBannerWithItsTopEdgeAtTheFractionOfTheHeight)
{
    void* handle = m_Ads.CreateBanner(1, 6);
    NuvraADBanner& banner = Banner(m_Ads, handle);
    m_Ads.ShowBanner(handle, true);
    // The horizontal argument has no effect: even -3 leaves the centre at 187.5.
    for (float x : {0.9f, 0.0f, 0.5f, -3.0f})
    {
        m_Ads.MoveBanner(handle, x, 0.0f);
        EXPECT_FLOAT_EQ(banner.view().m_Y, 0.0f) << x;
        EXPECT_FLOAT_EQ(banner.CenterX(), 375.0f / 2.0f) << x;
    }
    // The fraction sets the top edge, not the centre: 0.5 puts the top at 333.5, so the centre of
    // this 250-point rectangle lies at 458.5.
    m_Ads.MoveBanner(handle, 0.9f, 0.5f);
    EXPECT_FLOAT_EQ(banner.view().m_Y, 667.0f * 0.5f);
}

TEST_F(AdBannerTest, LoadsFailuresAndActionsRaiseTheirFlagsAndPauseOnlyWhenStayingInTheApplication)
{
    void* first = m_Ads.CreateBanner(0, 1);
    void* second = m_Ads.CreateBanner(0, 0);
    // The request was made on creation, but its answer waits for the run loop.
    EXPECT_FALSE(m_Ads.BannerAdLoaded(first));
    AnswerRequests();
    EXPECT_TRUE(m_Ads.BannerAdLoaded(first));
    EXPECT_TRUE(m_Ads.BannerAdLoaded(second));
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventBannerLoaded));

    NuvraADBanner& banner = Banner(m_Ads, first);
    // Drops the calls recorded so far, so that the next Take holds only what the ad action caused.
    m_Engine.Take();
    EXPECT_TRUE(banner.bannerViewActionShouldBegin(true));
    EXPECT_TRUE(m_Engine.Take().empty()) << "leaving the application leaves the pause to its background handling";
    // False means the ad opens inside the application: the game pauses at the start and resumes
    // when the action finishes.
    EXPECT_TRUE(banner.bannerViewActionShouldBegin(false));
    banner.bannerViewActionDidFinish();
    EXPECT_EQ(m_Engine.Take(), (std::vector<std::string>{"SetPause(true)", "SetPause(false)"}));
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventBannerClicked));
}

TEST_F(AdBannerTest, AFailedLoadPrintsTheErrorAndMovesTheBannerOutOfSight)
{
    // Set before the run loop answers, so that the banner's first request already fails.
    m_Ads.GetAdService().SetFilling(false);
    m_Ads.GetAdService().SetErrorText("no fill here");
    void* handle = m_Ads.CreateBanner(0, 0);
    NuvraADBanner& banner = Banner(m_Ads, handle);
    m_Ads.ShowBanner(handle, true);
    // Shown at the top before any answer has come, so the later move off screen can only stem from
    // the failure.
    EXPECT_FLOAT_EQ(banner.view().m_Y, 0.0f);
    ::testing::internal::CaptureStdout();
    AnswerRequests();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ADBannerView error: no fill here\n");
    // The failure hides the banner although the script's last request was to show it.
    EXPECT_FALSE(banner.adVisible());
    EXPECT_FALSE(m_Ads.BannerAdLoaded(handle));
    EXPECT_GE(banner.view().m_Y, m_Root.m_Height);
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventBannerFailedToLoad));
}

TEST_F(AdBannerTest, ABannerHidesWhileTheInterfaceRotatesAndComesBackOnlyWhenShown)
{
    void* shown = m_Ads.CreateBanner(0, 0);
    void* notShown = m_Ads.CreateBanner(0, 0);
    m_Ads.ShowBanner(shown, true);
    // Both banners are hidden for the turn, whether shown or not.
    GetNotificationCenter().Post(kNuvraInterfaceWillChangeOrientation, nullptr);
    EXPECT_TRUE(Banner(m_Ads, shown).isHidden());
    EXPECT_TRUE(Banner(m_Ads, notShown).isHidden());
    // The root view is resized between the two notices because the second one lays banners out
    // from its current size; a standard banner spans the full width, now 667.
    m_Root.m_Width = 667.0f;
    m_Root.m_Height = 375.0f;
    GetNotificationCenter().Post(kNuvraInterfaceDidChangeOrientation, nullptr);
    EXPECT_FALSE(Banner(m_Ads, shown).isHidden());
    EXPECT_FLOAT_EQ(Banner(m_Ads, shown).view().m_Width, 667.0f) << "laid out again for the new size";
    EXPECT_TRUE(Banner(m_Ads, notShown).isHidden());
}

TEST_F(AdBannerTest, AReleasedBannerLeavesTouchesNotificationsAndItsPendingAnswer)
{
    void* handle = m_Ads.CreateBanner(0, 0);
    // Destroyed before the run loop has turned, so the load request is still unanswered.
    m_Ads.DestroyBanner(handle);
    EXPECT_EQ(m_Ads.FindBanner(handle), nullptr);
    AnswerRequests();
    EXPECT_FALSE(IsPlatformEventPending(kPlatformEventBannerLoaded)) << "no answer reaches a released banner";
    // Nothing is checked here: the notice must simply find no observer left behind by the released
    // banner.
    GetNotificationCenter().Post(kNuvraInterfaceWillChangeOrientation, nullptr);

    // Handles a script made up, or already released, are ignored.
    int local = 0;
    // One handle is stale and the other is the address of an int, so a handle has to be looked up
    // before it is used as a banner.
    for (void* unknown : {handle, static_cast<void*>(&local)})
    {
        m_Ads.ShowBanner(unknown, true);
        m_Ads.MoveBanner(unknown, 0.0f, 0.5f);
        EXPECT_FALSE(m_Ads.BannerAdLoaded(unknown));
        m_Ads.DestroyBanner(unknown);
        m_Ads.DestroyInterstitial(unknown);
    }
}

TEST_F(AdBannerTest, AnInterstitialPausesWhileItCoversTheGameAndReloadsAfterUse)
{
    // Creating the interstitial already starts the first load.
    NuvraInterstitialAd* ad = m_Ads.CreateInterstitial(true);
    EXPECT_EQ(ad->GetLoadCount(), 1);
    AnswerRequests();
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventInterstitialLoaded));

    m_Engine.Take();
    ad->show();
    EXPECT_TRUE(ad->interstitialAdActionShouldBegin(false));
    EXPECT_TRUE(IsPlatformEventPending(kPlatformEventInterstitialViewed));
    // The first disappearance pauses and the appearance resumes. The second disappearance must add
    // nothing, and the exact list also shows that neither show nor the action's start pauses by
    // itself.
    GetNotificationCenter().Post(kNuvraViewDidDisappear, nullptr);
    GetNotificationCenter().Post(kNuvraViewWillAppear, nullptr);
    GetNotificationCenter().Post(kNuvraViewDidDisappear, nullptr);
    EXPECT_EQ(m_Engine.Take(), (std::vector<std::string>{"SetPause(true)", "SetPause(false)"}))
        << "the listener leaves once the game is back";

    ad->interstitialAdActionDidFinish();
    EXPECT_EQ(ad->GetLoadCount(), 1) << "the reload waits for the run loop";
    AnswerRequests();
    EXPECT_EQ(ad->GetLoadCount(), 2);
    // The single show was used up by the first finish, so this one queues no load.
    ad->interstitialAdActionDidFinish();
    AnswerRequests();
    EXPECT_EQ(ad->GetLoadCount(), 2) << "a finish without a show reloads nothing";
}

TEST_F(AdBannerTest, AnInterstitialReloadsAfterAFailureEvenWithoutAutoReload)
{
    m_Ads.GetAdService().SetFilling(false);
    NuvraInterstitialAd* ad = m_Ads.CreateInterstitial(false);
    ::testing::internal::CaptureStdout();
    // One turn delivers the failure and starts the second load. The error is printed once, so that
    // second request is still open afterwards.
    AnswerRequests();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ADInterstitialAd error: No ad is available.\n");
    EXPECT_EQ(ad->GetLoadCount(), 2);
    ad->interstitialAdDidUnload();
    EXPECT_EQ(ad->GetLoadCount(), 2) << "without auto-reload an unload does not load again";
    // Released with a request outstanding; the last run-loop turn must not reach it.
    m_Ads.DestroyInterstitial(ad);
    AnswerRequests();
}
TEST_F(AdBannerTest, ReplayEventsSetWhetherTheLocalServiceFills)
{
    // Lets the replay's ad events act on the same service that the checks read.
    m_Platform.SetAdService(&m_Ads.GetAdService());
    // The second replay turns filling off and on again, so ending with true shows that adsFill
    // undoes adsNoFill.
    for (const auto& [text, filling] : {std::pair{"{\"frame\": 1, \"event\": \"adsNoFill\"}\n", false},
                                        std::pair{"{\"frame\": 1, \"event\": \"adsNoFill\"}\n"
                                                  "{\"frame\": 2, \"event\": \"adsFill\"}\n",
                                                  true}})
    {
        const ReplayFile replay = ParseReplayText(text);
        ASSERT_TRUE(replay.m_Problems.empty());
        ResetShellFlags();
        NuvraAppController controller(m_Engine, m_Platform, "/bundle");
        ::testing::internal::CaptureStdout();
        // Four frames cover the events at frames 1 and 2.
        RunHeadless(controller, m_Platform, replay, 4);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_Ads.GetAdService().IsFilling(), filling) << text;
    }
    ResetShellFlags();
    // The platform outlives m_Ads, which owns the service, so the pointer is cleared before the
    // fixture is torn down.
    m_Platform.SetAdService(nullptr);
}
} // namespace Nuvra::Testing
