#pragma once
// The entry points the game calls for the three service clients, as
// managed static classes of the content image (namespace "Social"). Each
// call forwards to the installed native service (GameCenterService.h,
// AttributionService.h, MarketingService.h); off a real device those are
// the local backends.
//
//   GameCenterPlugin::AuthenticateLocalPlayer();
//   GameCenterPlugin::add_LocalPlayerAuthenticated(handler);   // raised once the sign-in succeeds
//   AttributionClient::Start(key, applicationId);
//   MarketingClient::TrackAction(NewString("launch"), keys, values);   // keys[i] maps to values[i]

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace Social
{
class GameCenterPlugin : public System::Object
{
    VORPEX_CLASS(GameCenterPlugin, System::Object)

    // The event handler types: no arguments, no result.
    class LocalPlayerAuthenticatedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(LocalPlayerAuthenticatedHandler, System::MulticastDelegate)
        void Invoke();
    };
    class AchievementBannerShownHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(AchievementBannerShownHandler, System::MulticastDelegate)
        void Invoke();
    };

    static void AuthenticateLocalPlayer();
    static bool get_IsLocalPlayerAuthenticated();
    // A null or empty identifier raises System.ArgumentException.
    static void ReportAchievement(System::String* identifier, double percentComplete);
    static void ResetAchievements();
    static void ShowAchievementsView();
    static void SetShowsCompletionBanner(bool show);

    static void add_LocalPlayerAuthenticated(LocalPlayerAuthenticatedHandler* value);
    static void remove_LocalPlayerAuthenticated(LocalPlayerAuthenticatedHandler* value);
    static void add_AchievementBannerShown(AchievementBannerShownHandler* value);
    static void remove_AchievementBannerShown(AchievementBannerShownHandler* value);

    static LocalPlayerAuthenticatedHandler* localPlayerAuthenticated;
    static AchievementBannerShownHandler* achievementBannerShown;
};
VORPEX_MANAGED_NAME(GameCenterPlugin, "Social.GameCenterPlugin")

class AttributionClient : public System::Object
{
    VORPEX_CLASS(AttributionClient, System::Object)

    // Null texts are passed on as empty (the service refuses them).
    static void Start(System::String* developerKey, System::String* applicationId);
    static void ReportLaunch();
};
VORPEX_MANAGED_NAME(AttributionClient, "Social.AttributionClient")

class MarketingClient : public System::Object
{
    VORPEX_CLASS(MarketingClient, System::Object)

    static void StartLifecycleCollection();
    static void PauseLifecycleCollection();
    // The properties are a string map given as two arrays of equal length
    // (keys[i] maps to values[i]; either may be null for none); arrays of
    // different lengths or a null key raise System.ArgumentException.
    static void TrackAction(System::String* action, System::ArrayOf<System::String*>* keys,
                            System::ArrayOf<System::String*>* values);
};
VORPEX_MANAGED_NAME(MarketingClient, "Social.MarketingClient")

// Registers the classes and routes the native services' events to the
// plugin's static events.
void RegisterSocialClasses();
} // namespace Social
