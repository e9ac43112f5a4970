#pragma once
// The game service's achievements, scores, leaderboards and screens: the
// description batch with its images, the achievement load and the cache
// progress reports go through, score reports, the three score loads, and
// the achievements and leaderboards screens (one holder each, dropped when
// the screen finishes). Main thread only.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NuvraEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard;
}

namespace Nuvra
{
class AchievementWrapper
{
public:
    static void loadAchievementDescriptions();
    static void loadAchievements();
    static void reportProgress(double progress, const std::string& identifier);
    static void showAchievementsUI();
    static void SetDefaultBanner(bool show);
    static void ResetAchievements();
    // Whether the single holder exists (a screen is up).
    static bool HasInstance();
    static void ForgetCache();
};

class LeaderboardWrapper
{
public:
    // A null identifier is none.
    static void showLeaderboardUI(const char* identifier, int32_t timeScope);
    static bool HasInstance();
};

// Score reports and loads.
void ReportGameCenterScore(int64_t score, const std::string& identifier);
void LoadGameCenterScores(const std::string& identifier);
using ManagedLeaderboard = NuvraEngine::SocialPlatforms::GameCenter::GcLeaderboard;
void LoadLeaderboardScores(ManagedLeaderboard* owner, const std::string& identifier, int32_t from, int32_t count,
                           int32_t playerScope, int32_t timeScope);
void LoadLeaderboardScoresWithUsers(ManagedLeaderboard* owner, const std::string& identifier, int32_t timeScope,
                                    const std::vector<std::string>& playerIDs);
bool IsLeaderboardLoading(ManagedLeaderboard* owner);
void DisposeLeaderboard(ManagedLeaderboard* owner);
// Native leaderboard records alive (tests).
size_t GetNativeLeaderboardCount();
} // namespace Nuvra
