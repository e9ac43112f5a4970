#pragma once
// A social service for tests: every request is recorded by name and its
// completion waits until the test answers it, with the results and errors
// the test chose, on the main thread or on a worker thread.
//
//   FakeSocialService service;
//   SetSocialService(&service);
//   ... a request ...
//   service.m_Friends = {{"Bo", "G:2", true}};
//   service.AnswerAll();                    // or AnswerAllOnWorker()
//
// Kinds and features are settable, so both paths of each newer operation
// run, and the service can be made unavailable.

#include "Platform/Social/Service/SocialService.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
class FakeSocialService : public Social::SocialService
{
public:
    bool IsAvailable() override { return m_Available; }
    uint32_t GetKinds() override { return m_Kinds; }
    uint32_t GetFeatures() override { return m_Features; }
    bool IsAuthenticated() override { return m_Authenticated; }
    std::string GetAlias() override { return m_Authenticated ? m_Alias : std::string(); }
    std::string GetPlayerID() override { return m_Authenticated ? m_PlayerID : std::string(); }
    bool IsUnderage() override { return m_Authenticated && m_Underage; }
    void SetAuthenticateHandler(AuthenticateHandler handler) override;
    void Authenticate(ErrorCompletion completion) override;
    void LoadPhoto(const std::string& playerID, ImageCompletion completion) override;
    void LoadFriendPlayers(PlayersCompletion completion) override;
    void LoadFriendIdentifiers(IdentifiersCompletion completion) override;
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) override;
    void LoadAchievements(AchievementsCompletion completion) override;
    void ReportAchievement(const Social::SocialAchievementState& achievement, ErrorCompletion completion) override;
    void ResetAchievements(ErrorCompletion completion) override;
    void LoadAchievementInfos(InfosCompletion completion) override;
    void LoadAchievementImage(const std::string& identifier, ImageCompletion completion) override;
    void ReportScores(const std::vector<Social::SocialScoreEntry>& scores, ErrorCompletion completion) override;
    void ReportScore(const Social::SocialScoreEntry& score, ErrorCompletion completion) override;
    std::shared_ptr<Social::SocialBoard> LoadBoard(const Social::SocialBoardQuery& query,
                                                   BoardCompletion completion) override;
    void PresentScreen(int32_t viewState, const std::string& board, int32_t timeScope,
                       std::function<void()> finished) override;
    bool IsScreenPresented() override { return m_ScreenFinished != nullptr; }
    void DismissScreen() override;

    // Answers the waiting requests in order (also those their answers make).
    void AnswerAll();
    // Answers them one by one on a new thread, joined before returning.
    void AnswerAllOnWorker();
    size_t GetWaitingCount() const { return m_Waiting.size(); }

    bool m_Available = true;
    uint32_t m_Kinds = Social::kAllKinds;
    uint32_t m_Features = Social::kAllFeatures;
    bool m_Authenticated = false;
    std::string m_Alias = "Ana";
    std::string m_PlayerID = "G:1";
    bool m_Underage = false;
    // Sign-in: a screen first, then this result.
    bool m_SignInScreen = false;
    bool m_SignInSucceeds = true;
    std::vector<Social::SocialPlayer> m_Friends;
    std::vector<Social::SocialPlayer> m_Players;
    Social::SocialError m_PlayersError;
    // Photos by player ID: a missing entry is no photo and no error.
    std::map<std::string, Social::SocialImage> m_Photos;
    std::map<std::string, std::string> m_PhotoErrors;
    std::vector<Social::SocialAchievementState> m_Achievements;
    Social::SocialError m_AchievementsError;
    std::vector<Social::SocialAchievementInfo> m_Infos;
    Social::SocialError m_InfosError;
    Social::SocialError m_ImageError; // every description image fails with it
    Social::SocialError m_ReportError;
    Social::SocialBoardResult m_BoardResult;
    Social::SocialError m_BoardError;

    // Requests in the order made: "ReportAchievement first_floor 60", "LoadBoard depth 1 10 0 2", ...
    std::vector<std::string> m_Requests;
    std::vector<Social::SocialAchievementState> m_Reported;
    std::vector<Social::SocialBoardQuery> m_Queries;
    int32_t m_ScreenViewState = -1;
    std::string m_ScreenBoard;
    int32_t m_ScreenTimeScope = -1;

private:
    std::deque<std::function<void()>> m_Waiting;
    std::function<void()> m_ScreenFinished;
};
} // namespace Nuvra::Testing
