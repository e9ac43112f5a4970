/*
 * Plays the part of Game Center with a small sign-in state machine and a map of percents.
 * AuthenticateLocalPlayer makes the sign-in pending, and Settle, run at the start of later calls,
 * moves it to authenticated or refused. Reporting and resetting need an authenticated player;
 * events go out through the installed sink.
 */
#include "Kits/Social/LocalGameCenter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Social
{
LocalGameCenter::LocalGameCenter() : LocalGameCenter([] { return NuvraEngine::Time::get_frameCount(); }) {}

LocalGameCenter::LocalGameCenter(FrameSource frames) : m_Frames(std::move(frames)) {}

void LocalGameCenter::Settle()
{
    // Asked in frame 10, the sign-in stays pending for the rest of that frame and settles from
    // frame 11 on.
    if (m_SignIn != SignIn::kPending || m_Frames() <= m_AskedFrame)
        return;
    if (m_RefusesAuthentication)
    {
        m_SignIn = SignIn::kRefused;
        WarningString("Game Center: the local player could not be authenticated");
        return;
    }
    // Set before the event is raised, so a listener that asks sees the player signed in and a
    // nested Settle returns at once.
    m_SignIn = SignIn::kAuthenticated;
    GetGameCenterEventSink().OnLocalPlayerAuthenticated();
}

void LocalGameCenter::AuthenticateLocalPlayer()
{
    // A sign-in that is already due completes here, possibly raising its event, instead of being
    // asked again.
    Settle();
    if (m_SignIn == SignIn::kAuthenticated || m_SignIn == SignIn::kPending)
        return;
    // A refused sign-in may be asked again.
    m_SignIn = SignIn::kPending;
    m_AskedFrame = m_Frames();
}

bool LocalGameCenter::IsLocalPlayerAuthenticated()
{
    Settle();
    return m_SignIn == SignIn::kAuthenticated;
}

void LocalGameCenter::ReportAchievement(std::string_view identifier, double percent)
{
    if (!IsLocalPlayerAuthenticated())
    {
        WarningString(FormatString("Game Center: achievement \"%.*s\" not reported: the local player is not authenticated",
                                   static_cast<int>(identifier.size()), identifier.data())
                          .c_str());
        return;
    }
    // NaN has to be caught here, because clamping would not remove it.
    if (identifier.empty() || std::isnan(percent))
    {
        ErrorString("Game Center: an achievement needs an identifier and a percent");
        return;
    }
    percent = std::clamp(percent, 0.0, 100.0);
    auto found = m_Achievements.find(identifier);
    // -1 marks a first report and lies below the clamped range, so even a report of 0 is stored.
    const double before = found != m_Achievements.end() ? found->second : -1.0;
    if (found == m_Achievements.end())
        found = m_Achievements.emplace(std::string(identifier), percent).first;
    // Progress never goes back: a lower report keeps the higher one.
    found->second = std::max(before, percent);
    // Going from 40 to 100 raises the banner; another 100 does not, as before is then 100.
    // Reaching 100 with banners off raises none later either.
    if (m_ShowsCompletionBanner && before < 100.0 && found->second >= 100.0)
        GetGameCenterEventSink().OnAchievementBannerShown(identifier);
}

void LocalGameCenter::ResetAchievements()
{
    if (!IsLocalPlayerAuthenticated())
    {
        WarningString("Game Center: achievements not reset: the local player is not authenticated");
        return;
    }
    // Forgetting the percents also lets a completed achievement raise its banner again.
    m_Achievements.clear();
}

void LocalGameCenter::ShowAchievementsView()
{
    // Unlike reporting and resetting, the view is logged even without a signed-in player.
    Settle();
    size_t completed = 0;
    for (const auto& [identifier, percent] : m_Achievements)
        completed += percent >= 100.0 ? 1 : 0;
    LogString(FormatString("Game Center achievements view: %zu reported, %zu completed%s", m_Achievements.size(),
                           completed, m_SignIn == SignIn::kAuthenticated ? "" : " (not signed in)")
                  .c_str());
}

void LocalGameCenter::SetShowsCompletionBanner(bool show)
{
    m_ShowsCompletionBanner = show;
}

double LocalGameCenter::GetAchievementPercent(std::string_view identifier) const
{
    auto found = m_Achievements.find(identifier);
    return found != m_Achievements.end() ? found->second : -1.0;
}
} // namespace Nuvra::Social
