/*
 * Shows an ad banner for a limited time when chosen analytics events arrive, through a single
 * manager that outlives scene changes. Events reach OnAnalyticsEvent from the SDK hook, from
 * Notify and from the manager itself, and are ignored until it is armed by play time, launch count
 * or a call. A matching event leads to ShowBanner, whose coroutine hides the banner again and
 * permits the next one. The static instance links the static entry points to the live object, so
 * they do nothing before Awake or after OnDestroy.
 */
#include "Game/World/Analytics/AdBannerManager.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/DeviceServices.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::iOS::ADBannerView;

AdBannerManager* AdBannerManager::instance = nullptr;
// Static, so it holds for the whole process: RecordLaunch runs from Awake, Start and each return
// of focus, yet one launch is counted once.
bool AdBannerManager::launchCounted = false;

namespace
{
// The settings are required: without them every read is a null reference,
// which the engine logs for the callback that read them.
AnalyticsSettings& Settings()
{
    AnalyticsSettings* settings = AnalyticsSdk::get_Settings();
    if (settings == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "The analytics settings are missing: the ad banner manager cannot read them.");
    return *settings;
}

std::string Text(System::String* text) { return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

// Finds the callback by its registered name, so the strings passed in must match the VORPEX_METHOD
// entries at the end. Each call builds a new delegate; OnDestroy hands over one with the same
// target and method, not the same object.
template <class Handler>
Handler* HandlerOf(AdBannerManager* manager, const char* method)
{
    return static_cast<Handler*>(Nuvra::Vorpex::NewDelegate(Handler::VorpexClass(), manager,
                                                            AdBannerManager::VorpexClass()->FindMethod(method, 0, 0)));
}
} // namespace

void AdBannerManager::Awake()
{
    if (NuvraEngine::Object::op_Implicit(instance))
    {
        AnalyticsSdk::LogWarning("Ad banners: a second banner manager woke; it removes itself.");
        // The duplicate leaves before it touches the hook or the instance, which stay with the
        // first manager.
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    // Set before RecordLaunch, which may call the static Arm, and that reaches the manager through
    // instance.
    instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    m_PreviousHook = AnalyticsSdk::SetEventHook(&AdBannerManager::OnClientEvent);
    m_HookInstalled = true;
    // Runs ahead of the bannersEnabled test, so launches count even with banners off. If it arms
    // the manager, the banner does not exist yet and ShowBanner only keeps the reason.
    RecordLaunch();

    const AnalyticsSettings& settings = Settings();
    if (!settings.bannersEnabled)
        return;
    int32_t type = 0;
    if (ADBannerView::IsAvailable(1) &&
        std::to_string(NuvraEngine::iOS::Device::get_generation()).find(kLargeBannerGeneration) != std::string::npos)
        type = settings.bannerType;
    banner = ADBannerView::Create(type, settings.bannerLayout);
    if (settings.bannerLayout == -1)
        banner->set_position(NuvraEngine::Vector2{settings.bannerPosition[0], settings.bannerPosition[1]});
    ADBannerView::add_bannerClicked(HandlerOf<ADBannerView::BannerClickedHandler>(this, "OnBannerClicked"));
    ADBannerView::add_bannerLoaded(HandlerOf<ADBannerView::BannerLoadedHandler>(this, "OnBannerLoaded"));
}

void AdBannerManager::Start()
{
    RecordLaunch();
    // Dropped unless the manager is armed by now, for instance by the launch count.
    OnAnalyticsEvent(1, 0, nullptr);
}

void AdBannerManager::Update()
{
    const AnalyticsSettings& settings = Settings();
    if (!settings.bannerArmByPlayTime)
        return;
    // Continues from the time stored in earlier runs: with 40 s stored and a limit of 60, arming
    // comes after 20 s of this run. Later frames call Arm again, and ArmNow returns early.
    playTime += NuvraEngine::Time::get_deltaTime();
    if (playTime >= static_cast<float>(settings.bannerPlayTimeSeconds))
        Arm();
}

void AdBannerManager::OnDestroy()
{
    if (m_HookInstalled)
    {
        AnalyticsSdk::SetEventHook(m_PreviousHook);
        m_HookInstalled = false;
    }
    if (banner != nullptr)
    {
        ADBannerView::remove_bannerClicked(HandlerOf<ADBannerView::BannerClickedHandler>(this, "OnBannerClicked"));
        ADBannerView::remove_bannerLoaded(HandlerOf<ADBannerView::BannerLoadedHandler>(this, "OnBannerLoaded"));
    }
    if (instance == this)
        instance = nullptr;
}

void AdBannerManager::OnApplicationFocus(bool focused)
{
    if (focused)
        RecordLaunch();
}

void AdBannerManager::Arm()
{
    if (NuvraEngine::Object::op_Implicit(instance))
        instance->ArmNow();
}

void AdBannerManager::ArmIfAllowed()
{
    if (Settings().bannerArmByCall)
        Arm();
}

void AdBannerManager::Notify(int32_t kind, int32_t value, System::String* id)
{
    if (NuvraEngine::Object::op_Implicit(instance))
        instance->OnAnalyticsEvent(kind, value, id);
}

void AdBannerManager::OnClientEvent(int kind, int value, const std::string& eventId)
{
    Notify(kind, value, NewString(eventId.c_str()));
}

void AdBannerManager::ArmNow()
{
    if (armed)
        return;
    AnalyticsSdk::LogInfo("Ad banners: armed");
    // Set before the event is raised, because OnAnalyticsEvent drops everything while unarmed.
    armed = true;
    OnAnalyticsEvent(0, 0, nullptr);
}

// Events that come before arming are lost, not kept for later. Kind 2 is the one that uses value
// and id: both must equal a trigger's class and id.
void AdBannerManager::OnAnalyticsEvent(int32_t kind, int32_t value, System::String* id)
{
    if (!armed)
        return;
    const AnalyticsSettings& settings = Settings();
    switch (kind)
    {
    case 0:
        if (settings.bannerOnArm)
            ShowBanner(NewString(kArmReason));
        break;
    case 1:
        if (settings.bannerOnStart)
            ShowBanner(NewString(kStartReason));
        break;
    case 2:
    {
        const std::string eventId = Text(id);
        // A copy: a show may record a design event, which reaches the hook
        // again while the list is walked.
        const std::vector<BannerTrigger> triggers = settings.bannerEventTriggers;
        // Several triggers may match; once one has shown the banner, ShowBanner turns the others
        // away.
        for (const BannerTrigger& trigger : triggers)
            if (trigger.eventClass == value && id != nullptr && trigger.eventId == eventId)
                ShowBanner(NewString((std::string(kEventReasonPrefix) + trigger.eventId).c_str()));
        break;
    }
    default:
        break;
    }
}

void AdBannerManager::ShowBanner(System::String* newReason)
{
    // Also protects reason, which the click event reports for the banner on screen.
    if (showing)
        return;
    AnalyticsSdk::LogInfo("Ad banners: asked to show (" + Text(newReason) + ")");
    reason = newReason;
    if (!Settings().bannersEnabled || banner == nullptr || !banner->get_loaded())
        return;
    banner->set_visible(true);
    // Set before the event is recorded: that event can come back through the hook into ShowBanner,
    // where this flag stops a second show.
    showing = true;
    AnalyticsSdk::LogInfo("Ad banners: shown (" + Text(reason) + ")");
    AnalyticsSdk::get_Api()->designEvents.NewEvent(kShownEventPrefix + Text(reason));
    StartCoroutine(HideAfterShowing());
}

Nuvra::Vorpex::ManagedEnumerator AdBannerManager::HideAfterShowing()
{
    co_yield NuvraEngine::WaitForSeconds::New(Settings().bannerSeconds);
    if (Settings().bannersEnabled && banner != nullptr)
    {
        banner->set_visible(false);
        AnalyticsSdk::LogInfo("Ad banners: hidden");
    }
    // Cleared even when the hiding above is skipped, or ShowBanner would refuse every later
    // request.
    showing = false;
}

void AdBannerManager::RecordLaunch()
{
    const AnalyticsSettings& settings = Settings();
    bool saveDue = false;
    if (settings.bannerArmByPlayTime)
    {
        // The larger value wins, so a fresh manager at 0 picks up the stored time and a running
        // one does not fall back to an older value.
        playTime = std::max(playTime, NuvraEngine::PlayerPrefs::GetFloat(NewString(kPlayTimeKey), 0.0f));
        NuvraEngine::PlayerPrefs::SetFloat(NewString(kPlayTimeKey), playTime);
        saveDue = true;
    }
    if (settings.bannerArmByLaunches && !launchCounted)
    {
        launchCount = std::max(launchCount, NuvraEngine::PlayerPrefs::GetInt(NewString(kLaunchCountKey), 0));
        launchCounted = true;
        ++launchCount;
        NuvraEngine::PlayerPrefs::SetInt(NewString(kLaunchCountKey), launchCount);
        AnalyticsSdk::LogInfo("Ad banners: launch " + std::to_string(launchCount) + " counted");
        // Strictly greater: with a threshold of 5, the fifth launch does not arm and the sixth
        // does.
        if (launchCount > settings.bannerLaunchThreshold)
            Arm();
        // Also writes out the play time set above, so this path does not need saveDue.
        NuvraEngine::PlayerPrefs::Save();
        return;
    }
    if (saveDue)
        NuvraEngine::PlayerPrefs::Save();
}

void AdBannerManager::OnBannerClicked()
{
    AnalyticsSdk::get_Api()->designEvents.NewEvent(kClickedEventPrefix + Text(reason));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AdBannerManager, "Game", "AdBannerManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(showing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(banner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(reason, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(launchCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(launchCounted, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnBannerClicked)
    VORPEX_METHOD(OnBannerLoaded)
    VORPEX_METHOD(ArmNow)
    VORPEX_METHOD(RecordLaunch)
    VORPEX_METHOD_EX("Arm", &Self::Arm, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("ArmIfAllowed", &Self::ArmIfAllowed, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("Notify", &Self::Notify, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()
