#pragma once
// AdBannerManager: shows the platform's ad banner for a while once the game
// has been played long enough or often enough and a trigger comes (the
// moment of arming, a game start, or an analytics event of the settings'
// trigger list). Every shown banner is reported as a design event. The
// switches are the analytics settings'; one manager lives for the run.
//
//   AdBannerManager::ArmIfAllowed();                  // game code's own moment
//   AdBannerManager::Notify(2, 0, NewString("boss:defeated"));   // what the client's hook sends

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <string>

namespace NuvraEngine::iOS
{
class ADBannerView;
}

namespace System
{
class String;
}

namespace Game
{
class AdBannerManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AdBannerManager, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kPlayTimeKey = "adBannerPlayTime";
    static constexpr const char* kLaunchCountKey = "adBannerLaunchCount";
    static constexpr const char* kArmReason = "arm";
    static constexpr const char* kStartReason = "start";
    static constexpr const char* kEventReasonPrefix = "event:";
    static constexpr const char* kShownEventPrefix = "ads:banner:shown:";
    static constexpr const char* kClickedEventPrefix = "ads:banner:clicked:";
    // The device generation text on which the settings' banner type is used.
    static constexpr const char* kLargeBannerGeneration = "iPad";

    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    // A launch is recorded again when the application regains focus (it is
    // counted once per process all the same).
    void OnApplicationFocus(bool focused);

    static void Arm();
    static void ArmIfAllowed();
    static void Notify(int32_t kind, int32_t value, System::String* id);

    void ArmNow();
    void OnAnalyticsEvent(int32_t kind, int32_t value, System::String* id);
    void ShowBanner(System::String* reason);
    void RecordLaunch();

    // The banner's clicked event records a design event; its loaded event
    // needs nothing (a show request never waits for it).
    void OnBannerClicked();
    void OnBannerLoaded() {}

    static AdBannerManager* instance;
    static bool launchCounted;

    bool armed;
    bool showing;
    NuvraEngine::iOS::ADBannerView* banner;
    System::String* reason;
    float playTime;
    int32_t launchCount;

private:
    Nuvra::Vorpex::ManagedEnumerator HideAfterShowing();
    static void OnClientEvent(int kind, int value, const std::string& eventId);

    // The client's hook before this manager installed its own; put back
    // when the manager goes.
    void (*m_PreviousHook)(int, int, const std::string&) = nullptr;
    bool m_HookInstalled = false;
};
} // namespace Game
