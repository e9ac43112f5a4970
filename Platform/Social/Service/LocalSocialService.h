#pragma once
// The local social service: players, friends, achievement descriptions
// (with image files) and board titles come from "social.json" in the
// persistent data folder; reported achievements and scores persist beside
// it in "social-store.json" (written to a temporary file, then renamed). A
// missing "social.json" gives one local player and nothing else; a bad
// entry is logged and skipped.
//
//   LocalSocialService service(GetPersistentDataPath().c_str());
//   SetSocialService(&service);
//
// Every completion runs on the main thread on a later frame (through the
// engine's main-thread callback queue, or the poster a test gives), never
// inside the request. Boards rank the stored scores (each player's best) by
// value, keep those of the time scope against the service's clock and of
// the player scope, and cut the range. Main thread only.

#include "Platform/Social/Service/SocialService.h"

#include <map>

namespace Nuvra::Social
{
class LocalSocialService : public SocialService
{
public:
    // Runs a completion later on the main thread.
    using Poster = std::function<void(std::function<void()>)>;
    // Seconds since 1970.
    using Clock = std::function<int64_t()>;

    static constexpr const char* kSettingsFileName = "social.json";
    static constexpr const char* kStoreFileName = "social-store.json";

    // folder: where the two files live; the default poster and clock when null.
    explicit LocalSocialService(std::string folder, Poster poster = nullptr, Clock clock = nullptr);
    ~LocalSocialService() override;

    bool IsAvailable() override { return true; }
    uint32_t GetKinds() override { return kAllKinds; }
    uint32_t GetFeatures() override { return m_Features; }

    bool IsAuthenticated() override { return m_Authenticated; }
    std::string GetAlias() override { return m_Authenticated ? m_LocalPlayer.m_Player.m_Alias : std::string(); }
    std::string GetPlayerID() override { return m_Authenticated ? m_LocalPlayer.m_Player.m_PlayerID : std::string(); }
    bool IsUnderage() override { return m_Authenticated && m_Underage; }
    void SetAuthenticateHandler(AuthenticateHandler handler) override;
    void Authenticate(ErrorCompletion completion) override;

    void LoadPhoto(const std::string& playerID, ImageCompletion completion) override;
    void LoadFriendPlayers(PlayersCompletion completion) override;
    void LoadFriendIdentifiers(IdentifiersCompletion completion) override;
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) override;

    void LoadAchievements(AchievementsCompletion completion) override;
    void ReportAchievement(const SocialAchievementState& achievement, ErrorCompletion completion) override;
    void ResetAchievements(ErrorCompletion completion) override;
    void LoadAchievementInfos(InfosCompletion completion) override;
    void LoadAchievementImage(const std::string& identifier, ImageCompletion completion) override;

    void ReportScores(const std::vector<SocialScoreEntry>& scores, ErrorCompletion completion) override;
    void ReportScore(const SocialScoreEntry& score, ErrorCompletion completion) override;
    std::shared_ptr<SocialBoard> LoadBoard(const SocialBoardQuery& query, BoardCompletion completion) override;

    void PresentScreen(int32_t viewState, const std::string& board, int32_t timeScope,
                       std::function<void()> finished) override;
    bool IsScreenPresented() override { return m_ScreenPresented; }
    void DismissScreen() override;

    // Settings (also read from "social.json"): every sign-in refused, a
    // sign-in screen handed over before the answer, the newer operations offered.
    void SetRefusesSignIn(bool refuse) { m_RefusesSignIn = refuse; }
    void SetHandsSignInScreen(bool screen) { m_HandsSignInScreen = screen; }
    void SetFeatures(uint32_t features) { m_Features = features; }
    // The screen's view state, board and time scope while it is up.
    int32_t GetScreenViewState() const { return m_ScreenViewState; }
    const std::string& GetScreenBoard() const { return m_ScreenBoard; }
    int32_t GetScreenTimeScope() const { return m_ScreenTimeScope; }
    // The stored percent of an achievement; negative when never reported.
    double GetStoredPercent(const std::string& identifier) const;

private:
    struct PlayerEntry
    {
        SocialPlayer m_Player;
        std::string m_PhotoFile;
    };
    struct InfoEntry
    {
        SocialAchievementInfo m_Info;
        std::string m_ImageFile;
    };

    void ReadSettings();
    void ReadStore();
    bool WriteStore();
    void Post(std::function<void()> work);
    void SettleSignIn(AuthenticateHandler handler, ErrorCompletion completion, bool screenShown);
    std::optional<SocialImage> ReadImage(const std::string& file, SocialError& error) const;
    const PlayerEntry* FindPlayer(const std::string& playerID) const;
    std::vector<SocialPlayer> Friends() const;

    std::string m_Folder;
    Poster m_Poster;
    Clock m_Clock;
    uint32_t m_Features = kAllFeatures;
    bool m_RefusesSignIn = false;
    bool m_HandsSignInScreen = false;
    bool m_Authenticated = false;
    bool m_Underage = false;
    PlayerEntry m_LocalPlayer;
    std::vector<PlayerEntry> m_Players;
    std::vector<InfoEntry> m_Infos;
    std::map<std::string, std::string> m_BoardTitles;
    std::map<std::string, SocialAchievementState> m_Achievements;
    std::vector<SocialScoreEntry> m_Scores;
    bool m_ScreenPresented = false;
    int32_t m_ScreenViewState = 0;
    std::string m_ScreenBoard;
    int32_t m_ScreenTimeScope = 2;
    std::function<void()> m_ScreenFinished;
    // Completions still queued find the service gone through this flag.
    std::shared_ptr<bool> m_Alive;
};
} // namespace Nuvra::Social
