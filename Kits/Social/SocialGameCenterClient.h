#pragma once
// The Game Center plugin over the social service: the same local player
// and the same achievement store the engine's game-service platform uses.
// Sign-in goes through the service's sign-in (its answer arrives on a later
// frame, then the authenticated event is raised); a reported achievement
// goes to the service, which keeps the highest progress, and raises the
// banner event when it first completes with banners on.
//
//   SocialGameCenterClient client;              // over GetSocialService()
//   SetGameCenterService(&client);
//
// Main thread only. The memory-only LocalGameCenter stays the plugin's
// backend where no social service is installed.

#include "Kits/Social/GameCenterService.h"

#include <map>
#include <memory>
#include <string>

namespace Nuvra::Social
{
class SocialGameCenterClient : public GameCenterService
{
public:
    SocialGameCenterClient();
    ~SocialGameCenterClient() override;

    void AuthenticateLocalPlayer() override;
    bool IsLocalPlayerAuthenticated() override;
    void ReportAchievement(std::string_view identifier, double percent) override;
    void ResetAchievements() override;
    void ShowAchievementsView() override;
    void SetShowsCompletionBanner(bool show) override;

private:
    bool m_SignInPending = false;
    bool m_ShowsCompletionBanner = false;
    // The highest percent this run reported, to tell a first completion.
    std::map<std::string, double, std::less<>> m_Reported;
    std::shared_ptr<bool> m_Alive;
};
} // namespace Nuvra::Social
