#pragma once
// The Game Center plugin's native side: the operations the game asks of it
// and the events it raises. The installed service answers; by default the
// local backend (LocalGameCenter), which keeps everything in memory.
//
//   GetGameCenterService().AuthenticateLocalPlayer();
//   if (GetGameCenterService().IsLocalPlayerAuthenticated())
//       GetGameCenterService().ReportAchievement("goal_3", 100.0);
//
// Main thread only, like the managed calls that reach it.

#include <string_view>

namespace Nuvra::Social
{
class GameCenterService
{
public:
    virtual ~GameCenterService() = default;

    // Asks to sign the local player in; the answer comes later (the
    // authenticated test turns true and the authenticated event is raised).
    virtual void AuthenticateLocalPlayer() = 0;
    virtual bool IsLocalPlayerAuthenticated() = 0;
    // Progress of one achievement, in percent (0 to 100).
    virtual void ReportAchievement(std::string_view identifier, double percent) = 0;
    virtual void ResetAchievements() = 0;
    virtual void ShowAchievementsView() = 0;
    // Whether completing an achievement shows its banner.
    virtual void SetShowsCompletionBanner(bool show) = 0;
};

// Where a service raises its events; the managed plugin installs the one
// that raises its static events. Nothing happens until one is installed.
class GameCenterEventSink
{
public:
    virtual ~GameCenterEventSink() = default;
    virtual void OnLocalPlayerAuthenticated() = 0;
    virtual void OnAchievementBannerShown(std::string_view identifier) = 0;
};

GameCenterService& GetGameCenterService();
// Installs a service (null: back to the local backend); answers the one replaced.
GameCenterService* SetGameCenterService(GameCenterService* service);

GameCenterEventSink& GetGameCenterEventSink();
GameCenterEventSink* SetGameCenterEventSink(GameCenterEventSink* sink);
} // namespace Nuvra::Social
