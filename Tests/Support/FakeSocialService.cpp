/*
 * Logs each request at once and queues a closure that later delivers its answer. AnswerAll drains
 * that queue in order, either on the calling thread or on a worker. The closures read the result
 * and error fields when they run, so a test may set those after making the request. They also
 * capture the service itself, which must therefore outlive any answer still to be run. The
 * presented screen stands outside the queue and ends through DismissScreen.
 */
#include "Tests/Support/FakeSocialService.h"

#include <thread>

namespace Nuvra::Testing
{
namespace
{
// Starts out loading; the answer queued by LoadBoard clears the flag.
class FakeBoard : public Social::SocialBoard
{
public:
    bool IsLoading() const override { return m_Loading; }
    bool m_Loading = true;
};
} // namespace

void FakeSocialService::SetAuthenticateHandler(AuthenticateHandler handler)
{
    m_Requests.push_back("SetAuthenticateHandler");
    // With a sign-in screen the handler is called twice: first with true and no error, then with
    // false and the outcome.
    if (m_SignInScreen)
        m_Waiting.push_back([handler] { handler(true, std::nullopt); });
    m_Waiting.push_back([this, handler] {
        // The authenticated state changes when the answer runs, not when the request is made, so
        // the player stays signed out while it waits.
        m_Authenticated = m_SignInSucceeds;
        handler(false, m_SignInSucceeds ? Social::SocialError() : Social::SocialError("refused"));
    });
}

void FakeSocialService::Authenticate(ErrorCompletion completion)
{
    m_Requests.push_back("Authenticate");
    m_Waiting.push_back([this, completion] {
        m_Authenticated = m_SignInSucceeds;
        completion(m_SignInSucceeds ? Social::SocialError() : Social::SocialError("refused"));
    });
}

void FakeSocialService::LoadPhoto(const std::string& playerID, ImageCompletion completion)
{
    m_Requests.push_back("LoadPhoto " + playerID);
    m_Waiting.push_back([this, playerID, completion] {
        // Photo and error are looked up separately, so a player listed in both maps gets a photo
        // together with an error.
        const auto error = m_PhotoErrors.find(playerID);
        const auto photo = m_Photos.find(playerID);
        completion(photo != m_Photos.end() ? std::optional<Social::SocialImage>(photo->second) : std::nullopt,
                   error != m_PhotoErrors.end() ? Social::SocialError(error->second) : Social::SocialError());
    });
}

void FakeSocialService::LoadFriendPlayers(PlayersCompletion completion)
{
    m_Requests.push_back("LoadFriendPlayers");
    m_Waiting.push_back([this, completion] { completion(m_Friends, std::nullopt); });
}

void FakeSocialService::LoadFriendIdentifiers(IdentifiersCompletion completion)
{
    m_Requests.push_back("LoadFriendIdentifiers");
    m_Waiting.push_back([this, completion] {
        std::vector<std::string> ids;
        for (const Social::SocialPlayer& player : m_Friends)
            ids.push_back(player.m_PlayerID);
        completion(ids, std::nullopt);
    });
}

void FakeSocialService::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion)
{
    std::string request = "LoadPlayers";
    // IDs are appended after spaces, so asking for G:1 and G:2 is logged as "LoadPlayers G:1 G:2".
    for (const std::string& id : playerIDs)
        request += " " + id;
    m_Requests.push_back(request);
    m_Waiting.push_back([this, playerIDs, completion] {
        if (m_PlayersError)
        {
            completion(std::nullopt, m_PlayersError);
            return;
        }
        std::vector<Social::SocialPlayer> found;
        // The outer loop runs over the requested IDs, so the answer follows their order rather
        // than that of m_Players. Unknown IDs are skipped without an error, and an ID asked for
        // twice is answered twice.
        for (const std::string& id : playerIDs)
            for (const Social::SocialPlayer& player : m_Players)
                if (player.m_PlayerID == id)
                    found.push_back(player);
        completion(found, std::nullopt);
    });
}

void FakeSocialService::LoadAchievements(AchievementsCompletion completion)
{
    m_Requests.push_back("LoadAchievements");
    // The list goes out even when an error is set, unlike the infos, which are emptied on error.
    m_Waiting.push_back([this, completion] { completion(m_Achievements, m_AchievementsError); });
}

void FakeSocialService::ReportAchievement(const Social::SocialAchievementState& achievement, ErrorCompletion completion)
{
    char percent[32];
    std::snprintf(percent, sizeof(percent), "%g", achievement.m_PercentComplete);
    m_Requests.push_back("ReportAchievement " + achievement.m_Identifier + " " + percent);
    // Recorded when requested, so a report that will be answered with an error is listed here as
    // well.
    m_Reported.push_back(achievement);
    m_Waiting.push_back([this, completion] { completion(m_ReportError); });
}

void FakeSocialService::ResetAchievements(ErrorCompletion completion)
{
    m_Requests.push_back("ResetAchievements");
    m_Waiting.push_back([this, completion] { completion(m_ReportError); });
}

void FakeSocialService::LoadAchievementInfos(InfosCompletion completion)
{
    m_Requests.push_back("LoadAchievementInfos");
    m_Waiting.push_back([this, completion] { completion(m_InfosError ? std::vector<Social::SocialAchievementInfo>() : m_Infos, m_InfosError); });
}

void FakeSocialService::LoadAchievementImage(const std::string& identifier, ImageCompletion completion)
{
    m_Requests.push_back("LoadAchievementImage " + identifier);
    m_Waiting.push_back([this, completion] {
        // A successful answer is an image of 8 by 8 with empty data, the same for every
        // identifier.
        if (m_ImageError)
            completion(std::nullopt, m_ImageError);
        else
            completion(Social::SocialImage{{}, 8.0f, 8.0f}, std::nullopt);
    });
}

void FakeSocialService::ReportScores(const std::vector<Social::SocialScoreEntry>& scores, ErrorCompletion completion)
{
    // Only the first entry is named in the log, whatever the length of the list. An empty list
    // leaves both fields blank, so the line ends in two spaces.
    m_Requests.push_back("ReportScores " + (scores.empty() ? std::string() : scores[0].m_BoardIdentifier) + " " +
                         (scores.empty() ? std::string() : std::to_string(scores[0].m_Value)));
    m_Waiting.push_back([this, completion] { completion(m_ReportError); });
}

void FakeSocialService::ReportScore(const Social::SocialScoreEntry& score, ErrorCompletion completion)
{
    // Logs the category, where ReportScores logs the board identifier.
    m_Requests.push_back("ReportScore " + score.m_Category + " " + std::to_string(score.m_Value));
    m_Waiting.push_back([this, completion] { completion(m_ReportError); });
}

std::shared_ptr<Social::SocialBoard> FakeSocialService::LoadBoard(const Social::SocialBoardQuery& query,
                                                                  BoardCompletion completion)
{
    m_Requests.push_back("LoadBoard " + query.m_Identifier + " " + std::to_string(query.m_RangeFrom) + " " +
                         std::to_string(query.m_RangeCount) + " " + std::to_string(query.m_PlayerScope) + " " +
                         std::to_string(query.m_TimeScope));
    m_Queries.push_back(query);
    auto board = std::make_shared<FakeBoard>();
    // The closure holds the board weakly so that the queue does not keep it alive. If the caller
    // has dropped it, the flag is skipped but the completion still runs.
    std::weak_ptr<FakeBoard> weak = board;
    m_Waiting.push_back([this, weak, completion] {
        if (auto loading = weak.lock())
            loading->m_Loading = false;
        completion(m_BoardError ? Social::SocialBoardResult() : m_BoardResult, m_BoardError);
    });
    return board;
}

void FakeSocialService::PresentScreen(int32_t viewState, const std::string& board, int32_t timeScope,
                                      std::function<void()> finished)
{
    m_Requests.push_back("PresentScreen " + std::to_string(viewState));
    m_ScreenViewState = viewState;
    m_ScreenBoard = board;
    m_ScreenTimeScope = timeScope;
    // A non-empty function is what marks the screen as presented, so a missing callback is
    // replaced by one that does nothing.
    m_ScreenFinished = finished ? std::move(finished) : [] {};
}

void FakeSocialService::DismissScreen()
{
    if (!m_ScreenFinished)
        return;
    // The callback is moved out and the member cleared before the call. The callback then sees no
    // screen presented and can present another without having it wiped afterwards.
    std::function<void()> finished = std::move(m_ScreenFinished);
    m_ScreenFinished = nullptr;
    finished();
}

void FakeSocialService::AnswerAll()
{
    while (!m_Waiting.empty())
    {
        // The answer leaves the queue before it runs, because it may add requests or call
        // AnswerAll again. Requests added this way are answered in the same loop.
        std::function<void()> answer = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        answer();
    }
}

void FakeSocialService::AnswerAllOnWorker()
{
    // The completions run on the worker while this thread waits in join, so a completion that
    // waits for this thread would never finish.
    std::thread worker([this] { AnswerAll(); });
    worker.join();
}
} // namespace Nuvra::Testing
