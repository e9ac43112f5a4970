#pragma once
// SocialService: the operations the engine's game-service platform calls,
// in place of the system game framework this machine does not have. The
// service says which kinds of object it offers and which of the newer
// operations it answers; callers test those flags and fall back to the
// older operation where there is one, so both paths run.
//
//   SocialService& service = GetSocialService();
//   if (service.GetFeatures() & kFeatureAuthenticateHandler)
//       service.SetAuthenticateHandler([](bool signInScreen, SocialError error) { ... });
//   else
//       service.Authenticate([](SocialError error) { ... });
//
// Completions carry native data only and may run on any thread (the local
// service runs them on the main thread, on a later frame). Requests are
// made on the main thread. Images are PNG bytes with a size in points.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nuvra::Social
{
// The kinds of object a service offers.
enum SocialKind : uint32_t
{
    kKindScore = 1u << 0,
    kKindAchievement = 1u << 1,
    kKindAchievementDescription = 1u << 2,
    kKindLeaderboard = 1u << 3,
    kKindPlayer = 1u << 4,
    kKindScreen = 1u << 5,
    kKindLocalPlayer = 1u << 6,
    kAllKinds = (1u << 7) - 1,
};

// The newer operations a service may answer.
enum SocialFeature : uint32_t
{
    kFeatureAuthenticateHandler = 1u << 0,   // else Authenticate
    kFeatureFriendPlayers = 1u << 1,         // else LoadFriendIdentifiers
    kFeaturePlayersForIdentifiers = 1u << 2, // else a board is made for the identifiers themselves
    kFeatureScoreBoardIdentifier = 1u << 3,  // else scores and boards name a category
    kFeatureBatchScoreReport = 1u << 4,      // else ReportScore
    kFeatureBoardForPlayers = 1u << 5,       // boards for looked-up players
    kAllFeatures = (1u << 6) - 1,
};

// The error's description; none means success.
using SocialError = std::optional<std::string>;

struct SocialImage
{
    std::vector<uint8_t> m_Png;
    float m_Width = 0.0f; // points
    float m_Height = 0.0f;
};

struct SocialPlayer
{
    std::string m_Alias;
    std::string m_PlayerID;
    bool m_IsFriend = false;
};

struct SocialAchievementState
{
    std::string m_Identifier;
    double m_PercentComplete = 0.0;
    bool m_Completed = false;
    bool m_Hidden = false;
    int64_t m_LastReportedDate = 0; // seconds since 1970
    bool m_ShowsCompletionBanner = false;
};

struct SocialAchievementInfo
{
    std::string m_Identifier;
    std::string m_Title;
    std::string m_AchievedDescription;
    std::string m_UnachievedDescription;
    bool m_Hidden = false;
    int32_t m_MaximumPoints = 0;
};

struct SocialScoreEntry
{
    // The board the score belongs to: by identifier, or by category on a
    // service without board identifiers (the same text either way here).
    std::string m_BoardIdentifier;
    std::string m_Category;
    int64_t m_Value = 0;
    int64_t m_Date = 0; // seconds since 1970
    std::string m_FormattedValue;
    std::string m_PlayerID;
    int32_t m_Rank = 0;
};

// Time scopes: 0 today, 1 this week, 2 all time. Player scopes: 0 everyone, 1 friends.
struct SocialBoardQuery
{
    std::string m_Identifier;
    int32_t m_TimeScope = 2;
    int32_t m_PlayerScope = 0;
    int32_t m_RangeFrom = 1;
    int32_t m_RangeCount = 10;
    // Only these players' scores when not empty.
    std::vector<std::string> m_PlayerIDs;
};

struct SocialBoardResult
{
    std::vector<SocialScoreEntry> m_Scores;
    std::optional<SocialScoreEntry> m_LocalPlayerScore;
    uint32_t m_MaxRange = 0;
    std::optional<std::string> m_Title;
};

// One board load in flight.
class SocialBoard
{
public:
    virtual ~SocialBoard() = default;
    virtual bool IsLoading() const = 0;
};

class SocialService
{
public:
    using ErrorCompletion = std::function<void(SocialError)>;
    using ImageCompletion = std::function<void(std::optional<SocialImage>, SocialError)>;
    using PlayersCompletion = std::function<void(std::optional<std::vector<SocialPlayer>>, SocialError)>;
    using IdentifiersCompletion = std::function<void(std::optional<std::vector<std::string>>, SocialError)>;
    using AchievementsCompletion = std::function<void(std::vector<SocialAchievementState>, SocialError)>;
    using InfosCompletion = std::function<void(std::vector<SocialAchievementInfo>, SocialError)>;
    using BoardCompletion = std::function<void(SocialBoardResult, SocialError)>;
    // Called with a sign-in screen to present (and called again later with
    // the result), or without one once the sign-in has settled.
    using AuthenticateHandler = std::function<void(bool signInScreen, SocialError)>;

    virtual ~SocialService() = default;

    virtual bool IsAvailable() = 0;
    virtual uint32_t GetKinds() = 0;
    virtual uint32_t GetFeatures() = 0;

    // The local player.
    virtual bool IsAuthenticated() = 0;
    virtual std::string GetAlias() = 0;
    virtual std::string GetPlayerID() = 0;
    virtual bool IsUnderage() = 0;
    virtual void SetAuthenticateHandler(AuthenticateHandler handler) = 0;
    virtual void Authenticate(ErrorCompletion completion) = 0;

    // Players; a photo of the local player too.
    virtual void LoadPhoto(const std::string& playerID, ImageCompletion completion) = 0;
    virtual void LoadFriendPlayers(PlayersCompletion completion) = 0;
    virtual void LoadFriendIdentifiers(IdentifiersCompletion completion) = 0;
    virtual void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) = 0;

    // Achievements of the local player and their descriptions.
    virtual void LoadAchievements(AchievementsCompletion completion) = 0;
    virtual void ReportAchievement(const SocialAchievementState& achievement, ErrorCompletion completion) = 0;
    virtual void ResetAchievements(ErrorCompletion completion) = 0;
    virtual void LoadAchievementInfos(InfosCompletion completion) = 0;
    virtual void LoadAchievementImage(const std::string& identifier, ImageCompletion completion) = 0;

    // Scores and boards.
    virtual void ReportScores(const std::vector<SocialScoreEntry>& scores, ErrorCompletion completion) = 0;
    virtual void ReportScore(const SocialScoreEntry& score, ErrorCompletion completion) = 0;
    virtual std::shared_ptr<SocialBoard> LoadBoard(const SocialBoardQuery& query, BoardCompletion completion) = 0;

    // The service's screen: view state 0 leaderboards, 1 achievements. It
    // stays until dismissed; finished runs then.
    virtual void PresentScreen(int32_t viewState, const std::string& board, int32_t timeScope,
                               std::function<void()> finished) = 0;
    virtual bool IsScreenPresented() = 0;
    virtual void DismissScreen() = 0;
};

// The installed service; until one is installed, a service that is not
// available (no kinds, no player, every request unanswered).
SocialService& GetSocialService();
SocialService* SetSocialService(SocialService* service);
} // namespace Nuvra::Social
