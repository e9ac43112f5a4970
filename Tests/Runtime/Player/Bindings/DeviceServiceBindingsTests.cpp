// The ad and device classes of namespace NuvraEngine.iOS from scripts: the
// banner's calls reach the shell's ad services with the banner's handle,
// the finalisers release what the handles hold, and ad events recorded for
// the next frame reach the scripts' handlers once per frame, in order.

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Platform/DeviceInformation.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/AdPlatformServices.h"
#include "ScriptingAPI/Platform/DeviceServices.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using NuvraEngine::iOS::ADBannerView;
using NuvraEngine::iOS::ADInterstitialAd;

// A script's ad handler: records its name when called.
class AdListener : public System::Object
{
    VORPEX_CLASS(AdListener, System::Object)
    void Heard();
    // A borrowed pointer that must outlive the listener. Bind is given string literals, which last
    // for the whole run.
    const char* m_Name;
};

namespace
{
// Kept at namespace scope because a handler call brings nothing but the listener itself. TearDown
// empties it, so each test counts from zero.
std::vector<std::string> s_AdHeard;

// Stands in for the shell and writes the calls it receives as text, in order, so a test can
// compare the whole sequence at once.
class RecordingAdServices final : public AdPlatformServices
{
public:
    void* CreateBanner(int32_t type, int32_t layout) override
    {
        Record("create " + std::to_string(type) + " " + std::to_string(layout));
        // The address of a member serves as the handle. It is compared but never read through, so
        // m_Banner's value doesn't matter.
        return &m_Banner;
    }
    void ShowBanner(void* banner, bool show) override { Record(Named(banner) + (show ? " show" : " hide")); }
    void MoveBanner(void* banner, float x, float y) override
    {
        // std::to_string prints floats with six decimals, so 0.25f is recorded as "0.250000".
        Record(Named(banner) + " move " + std::to_string(x) + " " + std::to_string(y));
    }
    // Answers without recording, so reading the loaded state adds nothing to m_Calls. A handle
    // other than m_Banner is not loaded, even while m_Loaded is true.
    bool BannerAdLoaded(void* banner) override { return banner == &m_Banner && m_Loaded; }
    void DestroyBanner(void* banner) override { Record("destroy " + Named(banner)); }
    void DestroyInterstitial(void* interstitial) override { Record("destroy interstitial " + Named(interstitial)); }

    std::string Named(void* handle) const { return handle == &m_Banner ? "banner" : "other"; }
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

    int m_Banner = 0;
    bool m_Loaded = false;
    std::vector<std::string> m_Calls;
};

class DeviceServiceBindings : public ::testing::Test
{
protected:
    // The services are a member of the fixture, so the previous pointer has to go back in
    // TearDown, before m_Services is destroyed.
    void SetUp() override { m_Previous = SetAdPlatformServices(&m_Services); }
    void TearDown() override
    {
        SetAdPlatformServices(m_Previous);
        // The handler lists are static and outlast a test. Left filled, they would let listeners
        // from one test be called in the next.
        ADBannerView::bannerClicked = nullptr;
        ADBannerView::bannerLoaded = nullptr;
        ADBannerView::bannerLoadFailed = nullptr;
        s_AdHeard.clear();
    }

    // Handler picks the delegate class while the target method stays Heard, so one listener type
    // can serve the loaded and the clicked lists alike.
    template <class Handler>
    static Handler* Bind(const char* name)
    {
        AdListener* listener = Vorpex::New<AdListener>();
        listener->m_Name = name;
        return static_cast<Handler*>(
            Vorpex::NewDelegate(Handler::VorpexClass(), listener, AdListener::VorpexClass()->FindMethod("Heard", 0, 0)));
    }

    RecordingAdServices m_Services;
    AdPlatformServices* m_Previous = nullptr;
};
} // namespace

void AdListener::Heard()
{
    s_AdHeard.push_back(m_Name);
}

VORPEX_BEGIN_CLASS(AdListener, "Tests", "AdListener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(Heard)
VORPEX_END_CLASS()

TEST_F(DeviceServiceBindings, ABannerForwardsToTheShellWithItsHandleAndItsFinaliserReleasesIt)
{
    ADBannerView* banner = ADBannerView::Create(1, 6);
    EXPECT_EQ(banner->bannerHandle, &m_Services.m_Banner);
    banner->set_visible(true);
    EXPECT_FALSE(banner->get_loaded());
    // The flag changes after the banner was made and the next read sees it, so get_loaded has to
    // ask the services each time and not keep its first answer.
    m_Services.m_Loaded = true;
    EXPECT_TRUE(banner->get_loaded());
    ADBannerView::Native_MoveBanner(banner->bannerHandle, NuvraEngine::Vector2{0.25f, 0.5f});
    // Called directly, so the release happens at a known point and its entry can be expected last
    // in the list.
    banner->Finalize();
    EXPECT_EQ(m_Services.m_Calls, (std::vector<std::string>{"create 1 6", "banner show", "banner move 0.250000 0.500000",
                                                             "destroy banner"}));

    // A banner the shell could not make, and an interstitial with no native
    // object, have nothing to release.
    m_Services.m_Calls.clear();
    // With a null handle neither set_visible nor Finalize may reach the services, since either
    // would leave an entry in m_Calls.
    banner->bannerHandle = nullptr;
    banner->set_visible(true);
    EXPECT_FALSE(banner->get_loaded());
    banner->Finalize();
    ADInterstitialAd* interstitial = Vorpex::New<ADInterstitialAd>();
    interstitial->Finalize();
    EXPECT_TRUE(m_Services.m_Calls.empty());
    // Borrows the banner's address because Named recognises it: the entry then shows that the
    // interstitial's own handle was passed on.
    interstitial->m_NativeHandle = &m_Services.m_Banner;
    interstitial->Finalize();
    EXPECT_EQ(m_Services.m_Calls, (std::vector<std::string>{"destroy interstitial banner"}));
    // Cleared so that a later finalisation has nothing to release. The address belongs to this
    // fixture and is invalid once the test is over.
    interstitial->m_NativeHandle = nullptr;
}

TEST_F(DeviceServiceBindings, OnlyTheTwoBannerTypesAreAvailableAndTheGenerationIsTheDevicesOwn)
{
    // The values lie on both sides of the accepted pair: -1 just below 0, 2 just above 1, and 1000
    // far outside.
    for (int32_t type : {-1, 0, 1, 2, 3, 1000})
        EXPECT_EQ(ADBannerView::IsAvailable(type), type == 0 || type == 1) << type;
    EXPECT_EQ(NuvraEngine::iOS::Device::get_generation(), GetDeviceGeneration());
}

TEST_F(DeviceServiceBindings, AdEventsReachTheHandlersOncePerFrameInTheOrderTheySubscribed)
{
    ADBannerView::add_bannerLoaded(Bind<ADBannerView::BannerLoadedHandler>("first"));
    // Kept in a variable because remove_bannerLoaded needs this delegate again further down.
    ADBannerView::BannerLoadedHandler* second = Bind<ADBannerView::BannerLoadedHandler>("second");
    ADBannerView::add_bannerLoaded(second);
    ADBannerView::add_bannerClicked(Bind<ADBannerView::BannerClickedHandler>("clicked"));

    // Two loads in one frame, then a click: one call each, the click first.
    SetPlatformEventPending(kPlatformEventBannerLoaded);
    // A pending event is a mark and not a count, so marking it twice before delivery still gives
    // each handler one call.
    SetPlatformEventPending(kPlatformEventBannerLoaded);
    SetPlatformEventPending(kPlatformEventBannerClicked);
    EXPECT_TRUE(s_AdHeard.empty()) << "nothing before the frame's delivery";
    DeliverPlatformEvents();
    // The click was marked last and is heard first, so delivery does not follow the order of
    // marking. Within the loaded list, the order of subscription holds.
    EXPECT_EQ(s_AdHeard, (std::vector<std::string>{"clicked", "first", "second"}));
    // The first delivery used up the marks. A second one finds none, and the total stays at three.
    DeliverPlatformEvents();
    EXPECT_EQ(s_AdHeard.size(), 3u);

    s_AdHeard.clear();
    ADBannerView::remove_bannerLoaded(second);
    SetPlatformEventPending(kPlatformEventBannerLoaded);
    // No subscriber: nothing happens.
    SetPlatformEventPending(kPlatformEventBannerFailedToLoad);
    SetPlatformEventPending(kPlatformEventInterstitialLoaded);
    DeliverPlatformEvents();
    EXPECT_EQ(s_AdHeard, (std::vector<std::string>{"first"}));
}

TEST_F(DeviceServiceBindings, AHandlerOfAnotherTypeCannotJoinAList)
{
    // The cast silences the C++ compiler only. The object is still a BannerClickedHandler at run
    // time, so the refusal has to come from the check made while subscribing.
    auto* clicked = reinterpret_cast<ADBannerView::BannerLoadedHandler*>(Bind<ADBannerView::BannerClickedHandler>("clicked"));
    // Alone it would become the list: the type check refuses it.
    EXPECT_EQ(ScriptingTests::CatchManaged([&] { ADBannerView::add_bannerLoaded(clicked); }).m_ClassName,
              "InvalidCastException");
    // The refusal must come before the list is written, or the wrong delegate would stay in it.
    EXPECT_EQ(ADBannerView::bannerLoaded, nullptr);
    // Beside a handler of the list's type the runtime's combination refuses it.
    ADBannerView::add_bannerLoaded(Bind<ADBannerView::BannerLoadedHandler>("loaded"));
    EXPECT_TRUE(ScriptingTests::CatchManaged([&] { ADBannerView::add_bannerLoaded(clicked); }).m_WasRaised);
    // Fired directly, with no pending mark. Hearing just "loaded" shows that the failed
    // combination left the earlier list as it was.
    ADBannerView::FireBannerWasLoaded();
    EXPECT_EQ(s_AdHeard, (std::vector<std::string>{"loaded"}));
}
} // namespace Nuvra::PlayerBindingTests
