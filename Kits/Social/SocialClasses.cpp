/*
 * Bridges the managed Social classes to the native services. Calls go inward: strings are turned
 * into UTF-8, some arguments are checked, and the service installed at that moment is asked. Game
 * Center events come outward: the service signals the sink, which raises the handlers held in the
 * plugin's two static fields. RegisterSocialClasses has to run before those events can reach
 * managed listeners.
 */
#include "Kits/Social/SocialClasses.h"

#include "Kits/Social/AttributionService.h"
#include "Kits/Social/GameCenterService.h"
#include "Kits/Social/MarketingService.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Social
{
using Nuvra::Vorpex::CombineHandler;
using Nuvra::Vorpex::RaiseHandler;
using Nuvra::Vorpex::RemoveHandler;
using Nuvra::Vorpex::StringToUtf8;

namespace
{
// Gives an owned copy, so the result does not depend on the converted buffer. Null and empty text
// both come out empty, and callers that must tell them apart have to test the pointer first, as
// TrackAction does for its keys.
std::string Utf8(const System::String* text)
{
    if (text == nullptr)
        return {};
    auto utf8 = StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}

// Raises the plugin's static events when the installed service signals.
class ManagedGameCenterEvents : public Nuvra::Social::GameCenterEventSink
{
public:
    void OnLocalPlayerAuthenticated() override { RaiseHandler(GameCenterPlugin::localPlayerAuthenticated); }
    // The identifier stops here: the managed event carries no arguments, so listeners learn that a
    // banner was shown but not for which achievement.
    void OnAchievementBannerShown(std::string_view) override
    {
        RaiseHandler(GameCenterPlugin::achievementBannerShown);
    }
};

// Static storage, because the sink is installed by address and has to stay alive for as long as a
// service may signal it.
ManagedGameCenterEvents s_ManagedEvents;
} // namespace

// The handler takes no parameters, so there is no argument array to pass on.
void GameCenterPlugin::LocalPlayerAuthenticatedHandler::Invoke()
{
    DynamicInvoke(nullptr);
}

void GameCenterPlugin::AchievementBannerShownHandler::Invoke()
{
    DynamicInvoke(nullptr);
}

// Shared by the whole program and null until a first handler is added. The add and remove methods
// below change these fields, and the sink above reads them when it raises.
GameCenterPlugin::LocalPlayerAuthenticatedHandler* GameCenterPlugin::localPlayerAuthenticated = nullptr;
GameCenterPlugin::AchievementBannerShownHandler* GameCenterPlugin::achievementBannerShown = nullptr;

void GameCenterPlugin::AuthenticateLocalPlayer()
{
    // Returns without an answer. With the local backend, the event is raised from inside a later
    // call, such as the authenticated test, once a new frame has begun.
    Nuvra::Social::GetGameCenterService().AuthenticateLocalPlayer();
}

bool GameCenterPlugin::get_IsLocalPlayerAuthenticated()
{
    // With the local backend this is more than a read: it can complete a pending sign-in and so
    // run the authenticated handlers before it returns.
    return Nuvra::Social::GetGameCenterService().IsLocalPlayerAuthenticated();
}

void GameCenterPlugin::ReportAchievement(System::String* identifier, double percentComplete)
{
    const std::string name = Utf8(identifier);
    // Null and empty identifiers both end here as a managed exception, whereas the local backend
    // would only log an error. The percent is not checked at this level; the local backend clamps
    // it and refuses NaN.
    if (name.empty())
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), "An achievement needs an identifier.");
    // The service receives a view of the local string, valid only during this call, so a service
    // that keeps the identifier must copy it.
    Nuvra::Social::GetGameCenterService().ReportAchievement(name, percentComplete);
}

void GameCenterPlugin::ResetAchievements()
{
    Nuvra::Social::GetGameCenterService().ResetAchievements();
}

void GameCenterPlugin::ShowAchievementsView()
{
    Nuvra::Social::GetGameCenterService().ShowAchievementsView();
}

void GameCenterPlugin::SetShowsCompletionBanner(bool show)
{
    Nuvra::Social::GetGameCenterService().SetShowsCompletionBanner(show);
}

void GameCenterPlugin::add_LocalPlayerAuthenticated(LocalPlayerAuthenticatedHandler* value)
{
    // The field is handed over to be updated with the combined handler, so handlers added earlier
    // stay subscribed.
    CombineHandler(localPlayerAuthenticated, value);
}

void GameCenterPlugin::remove_LocalPlayerAuthenticated(LocalPlayerAuthenticatedHandler* value)
{
    RemoveHandler(localPlayerAuthenticated, value);
}

void GameCenterPlugin::add_AchievementBannerShown(AchievementBannerShownHandler* value)
{
    CombineHandler(achievementBannerShown, value);
}

void GameCenterPlugin::remove_AchievementBannerShown(AchievementBannerShownHandler* value)
{
    RemoveHandler(achievementBannerShown, value);
}

void AttributionClient::Start(System::String* developerKey, System::String* applicationId)
{
    // The converted strings are temporaries that live until this call returns, which is why
    // LocalAttribution copies what it keeps. A null argument arrives as an empty one, which that
    // backend logs and refuses without an exception.
    Nuvra::Social::GetAttributionService().Start(Utf8(developerKey), Utf8(applicationId));
}

void AttributionClient::ReportLaunch()
{
    Nuvra::Social::GetAttributionService().ReportLaunch();
}

void MarketingClient::StartLifecycleCollection()
{
    Nuvra::Social::GetMarketingService().StartLifecycleCollection();
}

void MarketingClient::PauseLifecycleCollection()
{
    Nuvra::Social::GetMarketingService().PauseLifecycleCollection();
}

// Builds the property list from two parallel arrays, where a key and its value share an index. The
// arrays are checked and converted in full before the service is called, so a bad key leaves
// nothing tracked.
void MarketingClient::TrackAction(System::String* action, System::ArrayOf<System::String*>* keys,
                                  System::ArrayOf<System::String*>* values)
{
    // A null array counts as empty, so an action without properties may pass null for both, or
    // null for one and an empty array for the other.
    const int32_t keyCount = keys != nullptr ? keys->GetLength() : 0;
    const int32_t valueCount = values != nullptr ? values->GetLength() : 0;
    // The loop indexes both arrays by the key count, so the lengths must agree: two keys with one
    // value are refused here.
    if (keyCount != valueCount)
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(),
                                      "Every property key needs exactly one value.");
    Nuvra::Social::ActionProperties properties;
    properties.reserve(static_cast<size_t>(keyCount));
    for (int32_t index = 0; index < keyCount; ++index)
    {
        // A null key is an error, but an empty key is accepted and a null value becomes an empty
        // one.
        if ((*keys)[index] == nullptr)
            Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), "A property key is null.");
        properties.emplace_back(Utf8((*keys)[index]), Utf8((*values)[index]));
    }
    // The list is moved, not copied, as it is not needed afterwards. The action name is not
    // checked here; the local backend logs and ignores an empty one.
    Nuvra::Social::GetMarketingService().TrackAction(Utf8(action), std::move(properties));
}

// Abstract and sealed together mark a static class in .NET metadata, which fits methods that are
// all registered as static. The handler fields are private, so managed code subscribes through the
// add and remove methods.
VORPEX_BEGIN_CLASS(GameCenterPlugin, "Social", "GameCenterPlugin", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(localPlayerAuthenticated, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(achievementBannerShown, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD_EX("AuthenticateLocalPlayer", &Self::AuthenticateLocalPlayer, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("get_IsLocalPlayerAuthenticated", &Self::get_IsLocalPlayerAuthenticated,
                     kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("ReportAchievement", &Self::ReportAchievement, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("ResetAchievements", &Self::ResetAchievements, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("ShowAchievementsView", &Self::ShowAchievementsView, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("SetShowsCompletionBanner", &Self::SetShowsCompletionBanner, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("add_LocalPlayerAuthenticated", &Self::add_LocalPlayerAuthenticated,
                     kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("remove_LocalPlayerAuthenticated", &Self::remove_LocalPlayerAuthenticated,
                     kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("add_AchievementBannerShown", &Self::add_AchievementBannerShown, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("remove_AchievementBannerShown", &Self::remove_AchievementBannerShown,
                     kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

#define SOCIAL_HANDLER_CLASS(Handler)                                                                                  \
    VORPEX_BEGIN_CLASS(GameCenterPlugin::Handler, "Social", #Handler, NuvraEngine::kGameScriptImageName,               \
                       kTypeAttributePublic | kTypeAttributeSealed)                                                    \
        VORPEX_DECLARED_IN(GameCenterPlugin)                                                                           \
        VORPEX_METHOD(Invoke)                                                                                          \
    VORPEX_END_CLASS()
SOCIAL_HANDLER_CLASS(LocalPlayerAuthenticatedHandler)
SOCIAL_HANDLER_CLASS(AchievementBannerShownHandler)
#undef SOCIAL_HANDLER_CLASS

VORPEX_BEGIN_CLASS(AttributionClient, "Social", "AttributionClient", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD_EX("Start", &Self::Start, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("ReportLaunch", &Self::ReportLaunch, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MarketingClient, "Social", "MarketingClient", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD_EX("StartLifecycleCollection", &Self::StartLifecycleCollection, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("PauseLifecycleCollection", &Self::PauseLifecycleCollection, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("TrackAction", &Self::TrackAction, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

void RegisterSocialClasses()
{
    // Asks for each class in turn: the plugin, its two handler types, then the two clients.
    GameCenterPlugin::VorpexClass();
    GameCenterPlugin::LocalPlayerAuthenticatedHandler::VorpexClass();
    GameCenterPlugin::AchievementBannerShownHandler::VorpexClass();
    AttributionClient::VorpexClass();
    MarketingClient::VorpexClass();
    // Connects the events last, after the plugin and its handler types have been set up. From here
    // on, a signal from the service reaches the managed handlers.
    Nuvra::Social::SetGameCenterEventSink(&s_ManagedEvents);
}
} // namespace Social
