#pragma once
// GameCenterPort: the game's reach to the achievement service of handheld
// platforms: authenticating the local player, whether that succeeded, the
// event raised when an achievement was reported, and the completion
// banners. This system has no such service, so the null port never
// authenticates; tests install a recording fake.

namespace System
{
class Delegate;
class String;
}

namespace Game
{
class GameCenterPort
{
public:
    virtual ~GameCenterPort() = default;
    virtual void AuthenticateLocalPlayer() {}
    virtual bool IsAuthenticated() { return false; }
    // handler: a callback without arguments.
    virtual void AddAchievementReported(System::Delegate* handler) {}
    virtual void ShowCompletionBanners(bool show) {}
    // An achievement's progress by its identifier, in percent (0..100).
    virtual void ReportAchievement(System::String* identifier, double percent) {}
    // The service's own achievements view, and clearing every reported
    // achievement of the local player.
    virtual void ShowAchievements() {}
    virtual void ResetAllAchievements() {}
};
GameCenterPort& GetGameCenterPort();
GameCenterPort* SetGameCenterPort(GameCenterPort* port);
} // namespace Game
