// The three service clients as the game reaches them: the managed static
// classes forwarding to the installed service, the Game Center local
// backend's sign-in, achievements and banners, the attribution record and
// the marketing queue.

#include "Kits/Social/SocialClasses.h"
#include "Kits/Social/SocialServices.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra::SocialTests
{
using ::Social::AttributionClient;
using ::Social::GameCenterPlugin;
using ::Social::MarketingClient;
using Social::LocalGameCenter;
using Social::LocalMarketing;
using Social::MarketingEntry;

// Counts the plugin's events as a game script subscribed to them would.
class EventCounter : public System::Object
{
    VORPEX_CLASS(EventCounter, System::Object)
    void OnAuthenticated() { ++s_Authenticated; }
    void OnBanner() { ++s_Banners; }
    // Static, so tests read the counts without an instance. They outlive each test, and SetUp has
    // to zero them.
    static int s_Authenticated;
    static int s_Banners;
};
int EventCounter::s_Authenticated = 0;
int EventCounter::s_Banners = 0;

// SetUp looks both handlers up by name and parameter count, so a handler missing from this list or
// renamed would not be found there.
VORPEX_BEGIN_CLASS(EventCounter, "SocialTests", "EventCounter", "SocialTests.dll", kTypeAttributePublic)
    VORPEX_METHOD(OnAuthenticated)
    VORPEX_METHOD(OnBanner)
VORPEX_END_CLASS()

namespace
{
// The test fake: records every call it is given, in order.
class RecordingGameCenter : public Social::GameCenterService
{
public:
    void AuthenticateLocalPlayer() override { m_Calls.push_back("authenticate"); }
    bool IsLocalPlayerAuthenticated() override
    {
        // Queries are recorded as well as commands, so the call list also shows how often the
        // plugin asks.
        m_Calls.push_back("authenticated?");
        return m_Authenticated;
    }
    void ReportAchievement(std::string_view identifier, double percent) override
    {
        // The percent is cut to a whole number to keep the record easy to compare: 100.0 is
        // written as 100.
        m_Calls.push_back("report " + std::string(identifier) + " " + std::to_string(static_cast<int>(percent)));
    }
    void ResetAchievements() override { m_Calls.push_back("reset"); }
    void ShowAchievementsView() override { m_Calls.push_back("show"); }
    void SetShowsCompletionBanner(bool show) override { m_Calls.push_back(show ? "banner on" : "banner off"); }

    bool m_Authenticated = false;
    std::vector<std::string> m_Calls;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The result is
// true only for exactly ArgumentException: a derived class, another managed exception or no
// exception gives false, and an exception of any other C++ type passes through to the test.
bool RaisesArgumentException(void (*call)())
{
    try
    {
        call();
    }
    catch (const Vorpex::ManagedException& exception)
    {
        return exception.GetException()->GetScriptingClass() == System::ArgumentException::VorpexClass();
    }
    return false;
}

class ServiceClients : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, since SetUp already creates an object and
    // delegates of managed classes.
    static void SetUpTestSuite() { ::Social::RegisterSocialClasses(); }

    void SetUp() override
    {
        EventCounter::s_Authenticated = 0;
        EventCounter::s_Banners = 0;
        m_Counter = Vorpex::New<EventCounter>();
        // Both delegates are bound to the one counter object and kept in the fixture, because
        // TearDown needs them again to unsubscribe.
        m_OnAuthenticated = static_cast<GameCenterPlugin::LocalPlayerAuthenticatedHandler*>(Vorpex::NewDelegate(
            GameCenterPlugin::LocalPlayerAuthenticatedHandler::VorpexClass(), m_Counter,
            EventCounter::VorpexClass()->FindMethod("OnAuthenticated", 0, 0)));
        m_OnBanner = static_cast<GameCenterPlugin::AchievementBannerShownHandler*>(
            Vorpex::NewDelegate(GameCenterPlugin::AchievementBannerShownHandler::VorpexClass(), m_Counter,
                                EventCounter::VorpexClass()->FindMethod("OnBanner", 0, 0)));
        // The events are static and outlast a test, so each subscription here is matched by a
        // removal in TearDown. A delegate left behind would count the next test's events a second
        // time.
        GameCenterPlugin::add_LocalPlayerAuthenticated(m_OnAuthenticated);
        GameCenterPlugin::add_AchievementBannerShown(m_OnBanner);
    }

    void TearDown() override
    {
        GameCenterPlugin::remove_LocalPlayerAuthenticated(m_OnAuthenticated);
        GameCenterPlugin::remove_AchievementBannerShown(m_OnBanner);
        // Services are installed by address and belong to a single test, m_GameCenter among them.
        // Clearing the pointers keeps the next test from reaching an object that is gone.
        Social::SetGameCenterService(nullptr);
        Social::SetMarketingService(nullptr);
    }

    // A local backend on the test's own frame count, installed.
    LocalGameCenter& InstallLocalGameCenter()
    {
        // Call this before the first plugin call of a test; until then calls do not reach
        // m_GameCenter, and raising m_Frame has no effect on the backend that answers.
        Social::SetGameCenterService(&m_GameCenter);
        return m_GameCenter;
    }

    int32_t m_Frame = 10;
    // The lambda reads m_Frame at each call, so a test moves the backend's clock just by
    // incrementing the member.
    LocalGameCenter m_GameCenter{[this] { return m_Frame; }};
    // Managed references in static data, where the collector looks (the
    // fixture itself lives in plain heap memory).
    static inline EventCounter* m_Counter = nullptr;
    static inline GameCenterPlugin::LocalPlayerAuthenticatedHandler* m_OnAuthenticated = nullptr;
    static inline GameCenterPlugin::AchievementBannerShownHandler* m_OnBanner = nullptr;
};
} // namespace

TEST_F(ServiceClients, LocalSignInSucceedsOnTheNextFrameAndRaisesTheEventOnce)
{
    InstallLocalGameCenter();
    EXPECT_FALSE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    // Asked in frame 10. The answer is due from frame 11, which the test reaches by raising
    // m_Frame.
    GameCenterPlugin::AuthenticateLocalPlayer();
    // Still the frame it was asked in: no answer yet.
    EXPECT_FALSE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    EXPECT_EQ(EventCounter::s_Authenticated, 0);
    ++m_Frame;
    EXPECT_TRUE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    // Between the count of 0 and this one only the frame number changed and the property was read,
    // so it is the read that completes the sign-in and raises the event.
    EXPECT_EQ(EventCounter::s_Authenticated, 1);
    // Asking again once signed in changes nothing and raises nothing.
    GameCenterPlugin::AuthenticateLocalPlayer();
    ++m_Frame;
    EXPECT_TRUE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    EXPECT_EQ(EventCounter::s_Authenticated, 1);
}

TEST_F(ServiceClients, RefusedSignInStaysFalseRaisesNothingAndMayBeAskedAgain)
{
    LocalGameCenter& gameCenter = InstallLocalGameCenter();
    gameCenter.SetRefusesAuthentication(true);
    LogCapture log;
    GameCenterPlugin::AuthenticateLocalPlayer();
    // The first read is in the frame of the request and the others in the four frames after it, so
    // the refusal is seen both before and after it is due.
    for (int frame = 0; frame < 5; ++frame, ++m_Frame)
        EXPECT_FALSE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    EXPECT_EQ(EventCounter::s_Authenticated, 0);
    // Five reads leave a single log entry: the refusal is reported once, not at every poll.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Game Center: the local player could not be authenticated");

    // A refusal does not stick: once the backend accepts, a new request follows the usual path and
    // answers one frame later.
    gameCenter.SetRefusesAuthentication(false);
    GameCenterPlugin::AuthenticateLocalPlayer();
    ++m_Frame;
    EXPECT_TRUE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    EXPECT_EQ(EventCounter::s_Authenticated, 1);
}

TEST_F(ServiceClients, AchievementsKeepTheHighestPercentAndResetClearsThem)
{
    LocalGameCenter& gameCenter = InstallLocalGameCenter();
    {
        // Not signed in: nothing is kept.
        LogCapture log;
        // The report is dropped with a log entry instead of being held until sign-in, so goal_1
        // has no stored value when the loop below begins.
        GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_1"), 40.0);
        EXPECT_EQ(gameCenter.GetAchievementCount(), 0u);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    GameCenterPlugin::AuthenticateLocalPlayer();
    ++m_Frame;
    GameCenterPlugin::SetShowsCompletionBanner(true);
    // The values rise to completion and then fall. The 60 that follows must neither lower the
    // stored 100 nor count as a new completion.
    for (double percent : {40.0, 100.0, 60.0})
        GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_1"), percent);
    EXPECT_EQ(gameCenter.GetAchievementPercent("goal_1"), 100.0);
    // The banner shows when the achievement first completes, not again.
    EXPECT_EQ(EventCounter::s_Banners, 1);
    // A percent above the range is cut to 100 and counts as completing the achievement, so this
    // single report raises the second banner.
    GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_2"), 250.0);
    EXPECT_EQ(gameCenter.GetAchievementPercent("goal_2"), 100.0);
    EXPECT_EQ(EventCounter::s_Banners, 2);
    {
        LogCapture log;
        GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_3"), std::nan(""));
        // The value -1 stands for an achievement with no record. A percent that is not a number is
        // logged and stores nothing, not even a zero.
        EXPECT_EQ(gameCenter.GetAchievementPercent("goal_3"), -1.0);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    // A missing identifier is an error of the caller and raises, unlike a bad percent, which is
    // only logged.
    EXPECT_TRUE(RaisesArgumentException([] { GameCenterPlugin::ReportAchievement(nullptr, 100.0); }));

    {
        LogCapture log;
        GameCenterPlugin::ShowAchievementsView();
        ASSERT_EQ(log.Entries().size(), 1u);
        // goal_1 and goal_2 both stand at 100. goal_3 was never stored, so it does not count as
        // reported.
        EXPECT_EQ(log.Entries()[0].m_Message, "Game Center achievements view: 2 reported, 2 completed");
    }
    GameCenterPlugin::ResetAchievements();
    EXPECT_EQ(gameCenter.GetAchievementCount(), 0u);
    EXPECT_EQ(gameCenter.GetAchievementPercent("goal_1"), -1.0);
    // Without banners a completion raises nothing.
    GameCenterPlugin::SetShowsCompletionBanner(false);
    // After the reset this is a first completion again and would show a banner if they were on.
    // The count staying at 2 is due to the switch alone.
    GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_1"), 100.0);
    EXPECT_EQ(EventCounter::s_Banners, 2);
}

TEST_F(ServiceClients, PluginCallsReachTheInstalledServiceInOrder)
{
    RecordingGameCenter fake;
    Social::SetGameCenterService(&fake);
    GameCenterPlugin::AuthenticateLocalPlayer();
    EXPECT_FALSE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    // Changing the fake between two reads shows that the plugin asks the service each time and
    // keeps no answer of its own.
    fake.m_Authenticated = true;
    EXPECT_TRUE(GameCenterPlugin::get_IsLocalPlayerAuthenticated());
    GameCenterPlugin::SetShowsCompletionBanner(true);
    GameCenterPlugin::ReportAchievement(Vorpex::NewString("goal_7"), 100.0);
    GameCenterPlugin::ResetAchievements();
    GameCenterPlugin::ShowAchievementsView();
    // One entry per plugin call, in call order; both sign-in reads appear, and the report carries
    // its identifier and percent unchanged.
    EXPECT_EQ(fake.m_Calls, (std::vector<std::string>{"authenticate", "authenticated?", "authenticated?", "banner on",
                                                      "report goal_7 100", "reset", "show"}));
    // Taking the fake out puts the local backend back.
    Social::SetGameCenterService(nullptr);
    EXPECT_EQ(&Social::GetGameCenterService(), &Social::GetLocalGameCenter());
}

TEST_F(ServiceClients, AttributionRecordsTheStartAndTheLaunchOnceAndNeverLogsTheKey)
{
    Social::LocalAttribution attribution;
    // Installed by address from a local object. TearDown does not reset this service, so the test
    // does so itself at its end.
    Social::SetAttributionService(&attribution);
    // Opened before the first client call, so the refused launch is captured too and the message
    // list below is complete.
    LogCapture log;
    AttributionClient::ReportLaunch(); // before the start: refused
    AttributionClient::Start(Vorpex::NewString(""), Vorpex::NewString("app.id"));
    EXPECT_FALSE(attribution.IsStarted());
    AttributionClient::Start(Vorpex::NewString("secret-key"), Vorpex::NewString("app.id"));
    AttributionClient::ReportLaunch();
    EXPECT_TRUE(attribution.IsStarted());
    EXPECT_EQ(attribution.GetDeveloperKey(), "secret-key");
    EXPECT_EQ(attribution.GetApplicationId(), "app.id");
    // Two launches were asked for, but the one before the start was refused and is not counted.
    EXPECT_EQ(attribution.GetLaunchReports(), 1);
    // A second start does not replace the first: the stored key stays, and the call only leaves a
    // log entry.
    AttributionClient::Start(Vorpex::NewString("other-key"), Vorpex::NewString("other.id"));
    EXPECT_EQ(attribution.GetDeveloperKey(), "secret-key");
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        messages.push_back(entry.m_Message);
        // Searching for a part of the key also catches a message that would hold it shortened.
        EXPECT_EQ(entry.m_Message.find("secret"), std::string::npos) << entry.m_Message;
    }
    // The messages match the refused launch, the refused start, the accepted start and the
    // repeated start. The accepted launch logs nothing, so there are four messages for five calls.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Attribution: launch not reported: the client is not started",
                            "Attribution: the client needs a developer key and an application identifier; not started",
                            "Attribution: client started for application \"app.id\"",
                            "Attribution: the client is already started"}));
    Social::SetAttributionService(nullptr);
}

TEST_F(ServiceClients, MarketingQueueKeepsTheOrderAndDropsTheOldestPastCapacity)
{
    // The capacity of 4 is exactly filled by the first four entries below, so the next one forces
    // a drop.
    LocalMarketing marketing(4);
    Social::SetMarketingService(&marketing);
    // Properties travel as two parallel arrays: the key and the value at the same index form a
    // pair, and their order is kept in the queue.
    auto* keys = Vorpex::NewArray<System::String*>(2);
    auto* values = Vorpex::NewArray<System::String*>(2);
    (*keys)[0] = Vorpex::NewString("source");
    (*values)[0] = Vorpex::NewString("game");
    (*keys)[1] = Vorpex::NewString("build");
    (*values)[1] = Vorpex::NewString("7");
    MarketingClient::StartLifecycleCollection();
    MarketingClient::TrackAction(Vorpex::NewString("launch"), keys, values);
    MarketingClient::PauseLifecycleCollection();
    MarketingClient::StartLifecycleCollection();
    // Start, pause, start: the last call decides the state, while the queue keeps all three as
    // entries of their own.
    EXPECT_TRUE(marketing.IsCollecting());

    using Kind = MarketingEntry::Kind;
    // Reads the queue afresh at each call, so the same helper serves before and after the
    // overflow.
    auto kinds = [&marketing] {
        std::vector<Kind> result;
        for (const MarketingEntry& entry : marketing.GetQueue())
            result.push_back(entry.m_Kind);
        return result;
    };
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::kLifecycleStart, Kind::kAction, Kind::kLifecyclePause,
                                          Kind::kLifecycleStart}));
    // This refers to an entry inside the queue, so its checks stay ahead of the next TrackAction,
    // which pushes the oldest entry out and shifts the rest.
    const MarketingEntry& action = marketing.GetQueue()[1];
    EXPECT_EQ(action.m_Action, "launch");
    EXPECT_EQ(action.m_Properties, (Social::ActionProperties{{"source", "game"}, {"build", "7"}}));

    // A fifth entry pushes out the first.
    MarketingClient::TrackAction(Vorpex::NewString("resume"), nullptr, nullptr);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::kAction, Kind::kLifecyclePause, Kind::kLifecycleStart,
                                          Kind::kAction}));
    EXPECT_EQ(marketing.GetQueue().back().m_Action, "resume");
    EXPECT_TRUE(marketing.GetQueue().back().m_Properties.empty());
    // The drop is counted, so a lost entry can be noticed even though the queue's length stays at
    // 4.
    EXPECT_EQ(marketing.GetDroppedCount(), 1u);

    // Mismatched properties and unnamed actions never reach the queue.
    EXPECT_TRUE(RaisesArgumentException(
        [] { MarketingClient::TrackAction(Vorpex::NewString("x"), Vorpex::NewArray<System::String*>(1), nullptr); }));
    {
        LogCapture log;
        // An action without a name does not raise; it is logged once and ignored.
        MarketingClient::TrackAction(nullptr, nullptr, nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    // The newest entry is still the one from before the two bad calls, so neither of them was
    // queued.
    EXPECT_EQ(marketing.GetQueue().back().m_Action, "resume");
}
} // namespace Nuvra::SocialTests
