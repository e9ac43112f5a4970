/*
 * Passes the plugin's Game Center calls to the service that GetSocialService returns and turns its
 * answers into events on the installed sink. The service is looked up at each use, not kept.
 * Reports and resets need a signed-in player and are otherwise dropped with a warning. The
 * callbacks that can raise an event hold a weak pointer to m_Alive and do nothing once it has
 * expired with the client.
 */
#include "Kits/Social/SocialGameCenterClient.h"

#include "Platform/Social/Service/SocialService.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Social
{
SocialGameCenterClient::SocialGameCenterClient() : m_Alive(std::make_shared<bool>(true)) {}

SocialGameCenterClient::~SocialGameCenterClient()
{
    *m_Alive = false;
}

void SocialGameCenterClient::AuthenticateLocalPlayer()
{
    SocialService& service = GetSocialService();
    // A second call while an answer is outstanding is ignored, so one sign-in is not started
    // twice.
    if (m_SignInPending || service.IsAuthenticated() || !service.IsAvailable())
        return;
    m_SignInPending = true;
    std::weak_ptr<bool> alive = m_Alive;
    auto answered = [this, alive](SocialError error) {
        // This test must come before m_SignInPending is touched, because that reaches through
        // this.
        if (alive.expired())
            return;
        // Cleared on failure as well, so a later call can try again.
        m_SignInPending = false;
        if (error || !GetSocialService().IsAuthenticated())
        {
            WarningString("Game Center: the local player could not be authenticated");
            return;
        }
        LogString(FormatString("Game Center: signed in as %s", GetSocialService().GetAlias().c_str()).c_str());
        GetGameCenterEventSink().OnLocalPlayerAuthenticated();
    };
    if (service.GetFeatures() & kFeatureAuthenticateHandler)
        service.SetAuthenticateHandler([answered](bool signInScreen, SocialError error) {
            // The call that brings a sign-in screen is not an answer, so the sign-in stays pending
            // until a call without one.
            if (!signInScreen)
                answered(error);
        });
    else
        service.Authenticate(answered);
}

bool SocialGameCenterClient::IsLocalPlayerAuthenticated()
{
    return GetSocialService().IsAuthenticated();
}

void SocialGameCenterClient::ReportAchievement(std::string_view identifier, double percent)
{
    if (!IsLocalPlayerAuthenticated())
    {
        WarningString(FormatString("Game Center: achievement \"%.*s\" not reported: the local player is not authenticated",
                                   static_cast<int>(identifier.size()), identifier.data())
                          .c_str());
        return;
    }
    // NaN is refused here because std::clamp would let it through.
    if (identifier.empty() || std::isnan(percent))
    {
        ErrorString("Game Center: an achievement needs an identifier and a percent");
        return;
    }
    SocialAchievementState state;
    state.m_Identifier = std::string(identifier);
    state.m_PercentComplete = std::clamp(percent, 0.0, 100.0);
    state.m_ShowsCompletionBanner = m_ShowsCompletionBanner;
    auto found = m_Reported.find(identifier);
    // -1 marks an identifier not reported since the last reset, which sorts below any clamped
    // percent.
    const double before = found != m_Reported.end() ? found->second : -1.0;
    m_Reported[state.m_Identifier] = std::max(before, state.m_PercentComplete);
    // Reports of 40, 100 and 100 give a before of -1, 40 and 100, so only the second counts as the
    // completion.
    const bool completesNow = m_ShowsCompletionBanner && before < 100.0 && state.m_PercentComplete >= 100.0;
    std::weak_ptr<bool> alive = m_Alive;
    // The name is copied into the callback because the identifier view may not outlive this call.
    GetSocialService().ReportAchievement(state, [alive, completesNow, name = state.m_Identifier](SocialError error) {
        if (alive.expired())
            return;
        if (error)
        {
            WarningString(FormatString("Game Center: achievement \"%s\" not reported: %s", name.c_str(), error->c_str())
                              .c_str());
            return;
        }
        if (completesNow)
            GetGameCenterEventSink().OnAchievementBannerShown(name);
    });
}

void SocialGameCenterClient::ResetAchievements()
{
    if (!IsLocalPlayerAuthenticated())
    {
        WarningString("Game Center: achievements not reset: the local player is not authenticated");
        return;
    }
    // Forgetting the reported percents lets an achievement complete, and show its banner, a second
    // time.
    m_Reported.clear();
    GetSocialService().ResetAchievements([](SocialError) {});
}

void SocialGameCenterClient::ShowAchievementsView()
{
    GetSocialService().PresentScreen(1, std::string(), 2, [] {});
}

void SocialGameCenterClient::SetShowsCompletionBanner(bool show)
{
    m_ShowsCompletionBanner = show;
}
} // namespace Nuvra::Social
