#pragma once
// The Game Center plugin's local backend: this machine has no such service,
// so sign-in, achievements and banners are answered from memory.
//
// Authentication succeeds on the first frame after the one it was asked in
// (unless the backend is set to refuse it, for the refused paths); the
// answer settles whenever the backend is next asked anything, so it needs
// no per-frame hook. Reported achievements keep the highest percent per
// identifier; with banners on, an achievement reaching 100 percent for the
// first time raises the banner event. Showing the view writes one log line.

#include "Kits/Social/GameCenterService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Nuvra::Social
{
class LocalGameCenter : public GameCenterService
{
public:
    using FrameSource = std::function<int32_t()>;

    // Frames come from the game's frame count unless a source is given.
    LocalGameCenter();
    explicit LocalGameCenter(FrameSource frames);

    void AuthenticateLocalPlayer() override;
    bool IsLocalPlayerAuthenticated() override;
    void ReportAchievement(std::string_view identifier, double percent) override;
    void ResetAchievements() override;
    void ShowAchievementsView() override;
    void SetShowsCompletionBanner(bool show) override;

    // The setting that makes every sign-in fail.
    void SetRefusesAuthentication(bool refuse) { m_RefusesAuthentication = refuse; }
    // The percent kept for an identifier; negative when never reported.
    double GetAchievementPercent(std::string_view identifier) const;
    size_t GetAchievementCount() const { return m_Achievements.size(); }
    bool GetShowsCompletionBanner() const { return m_ShowsCompletionBanner; }

private:
    enum class SignIn
    {
        kNotAsked,
        kPending,
        kAuthenticated,
        kRefused,
    };

    // Completes a pending sign-in once a later frame has begun.
    void Settle();

    FrameSource m_Frames;
    SignIn m_SignIn = SignIn::kNotAsked;
    int32_t m_AskedFrame = 0;
    bool m_RefusesAuthentication = false;
    bool m_ShowsCompletionBanner = false;
    std::map<std::string, double, std::less<>> m_Achievements;
};
} // namespace Nuvra::Social
