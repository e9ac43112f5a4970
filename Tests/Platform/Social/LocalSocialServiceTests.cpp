// The local social service: sign-in answered a frame later (refused, or
// after a sign-in screen), achievements that only go up and persist in the
// store beside the settings, boards ranked from the stored scores, and a
// settings file whose bad entries are skipped.

#include "Platform/Social/Service/LocalSocialService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Nuvra::Social
{
namespace
{
// Gives each test its own folder, a queue in place of the frame loop and a clock it can move. The
// service gets the last two as callbacks, so nothing it posts runs until RunFrame, and time stands
// still unless a test changes m_Now.
class LocalSocialServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("nuvra-social-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an interrupted run would bring its old store and settings into this
        // test, so it is removed before being created again.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    void WriteSettings(const std::string& json)
    {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a service is made to read it.
        std::ofstream(m_Folder / LocalSocialService::kSettingsFileName) << json;
    }

    std::unique_ptr<LocalSocialService> MakeService()
    {
        // Both callbacks capture the fixture, so a service must not outlive it. m_Now is read at
        // each call, which lets a test move the time of a service that already exists.
        return std::make_unique<LocalSocialService>(
            m_Folder.string(), [this](std::function<void()> work) { m_Posted.push_back(std::move(work)); },
            [this] { return m_Now; });
    }

    // One frame: runs what was posted before it (what those post waits).
    void RunFrame()
    {
        std::vector<std::function<void()>> posted;
        // Swapping first leaves m_Posted empty, so work posted by a running callback waits for the
        // next frame and cannot disturb the loop below.
        posted.swap(m_Posted);
        for (auto& work : posted)
            work();
    }

    // One frame is enough because the service is neither refusing nor showing a sign-in screen.
    // The ASSERT leaves only this helper on failure; the calling test goes on.
    void SignIn(LocalSocialService& service)
    {
        service.SetAuthenticateHandler([](bool, SocialError) {});
        RunFrame();
        ASSERT_TRUE(service.IsAuthenticated());
    }

    std::filesystem::path m_Folder;
    std::vector<std::function<void()>> m_Posted;
    // Counted in seconds: the board test adds 2 * 86400 to move two days on.
    int64_t m_Now = 1'800'000'000;
};

TEST_F(LocalSocialServiceTest, SignInIsAnsweredOnTheNextFrameRefusedOrAfterTheSignInScreen)
{
    struct Case
    {
        bool refuse;
        bool screen;
        std::vector<std::string> expected; // one entry per handler call
        bool authenticated;
    };
    const Case cases[] = {
        {false, false, {"done ok"}, true},
        {true, false, {"done error"}, false},
        {false, true, {"screen", "done ok"}, true},
    };
    for (const Case& c : cases)
    {
        auto service = MakeService();
        service->SetRefusesSignIn(c.refuse);
        service->SetHandsSignInScreen(c.screen);
        std::vector<std::string> calls;
        service->SetAuthenticateHandler([&](bool screen, SocialError error) {
            // A call that hands over the screen is recorded as such whatever its error says;
            // otherwise the error decides between the two endings.
            calls.push_back(screen ? "screen" : error ? "done error" : "done ok");
        });
        EXPECT_TRUE(calls.empty()) << "answered inside the request";
        // Three frames are more than the longest case needs, so an extra handler call would show
        // up as an additional entry in the exact comparison below.
        for (int frame = 0; frame < 3; ++frame)
            RunFrame();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(service->IsAuthenticated(), c.authenticated);
        EXPECT_EQ(service->GetAlias(), c.authenticated ? "Player" : "");
    }
}

TEST_F(LocalSocialServiceTest, AchievementsKeepTheirHighestProgressAndAreReadBackByANewService)
{
    {
        auto service = MakeService();
        SignIn(*service);
        // The last report is lower than the one before it: 60 after 100 must still be answered
        // without an error, yet leave the stored value at 100.
        for (double percent : {40.0, 100.0, 60.0})
        {
            SocialAchievementState state;
            state.m_Identifier = "first_floor";
            state.m_PercentComplete = percent;
            bool ok = false;
            service->ReportAchievement(state, [&](SocialError error) { ok = !error; });
            RunFrame();
            EXPECT_TRUE(ok);
        }
        EXPECT_EQ(service->GetStoredPercent("first_floor"), 100.0);
    }
    // The first service was destroyed with its scope, so what this one loads can only come from
    // the files in the folder.
    auto again = MakeService();
    SignIn(*again);
    std::vector<SocialAchievementState> loaded;
    again->LoadAchievements([&](std::vector<SocialAchievementState> states, SocialError) { loaded = states; });
    RunFrame();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].m_Identifier, "first_floor");
    EXPECT_EQ(loaded[0].m_PercentComplete, 100.0);
    // The reports set only an identifier and a percentage, so completion has to follow from the
    // stored 100.
    EXPECT_TRUE(loaded[0].m_Completed);
    // Saving must not leave its temporary file beside the store.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "social-store.json.tmp"));
}

TEST_F(LocalSocialServiceTest, BoardsRankEachPlayersBestScoreWithinTheTimeScopeAndCutTheRange)
{
    WriteSettings(R"({"leaderboards": [{"identifier": "depth", "title": "Deepest floor"}]})");
    auto service = MakeService();
    SignIn(*service);
    auto report = [&](int64_t value) {
        SocialScoreEntry score;
        score.m_BoardIdentifier = "depth";
        score.m_Value = value;
        service->ReportScores({score}, [](SocialError error) { EXPECT_FALSE(error); });
        RunFrame();
    };
    report(7);
    m_Now += 2 * 86400; // two days later
    // This is 2^32, one more than 32 unsigned bits can hold; a value cut to 32 bits would become 0
    // and lose to the 7.
    report(4294967296);
    report(3);

    SocialBoardResult allTime;
    auto board = service->LoadBoard(SocialBoardQuery{"depth", 2, 0, 1, 10, {}},
                                    [&](SocialBoardResult result, SocialError) { allTime = result; });
    // The returned board is loading until the posted answer runs in the next frame.
    EXPECT_TRUE(board->IsLoading());
    RunFrame();
    EXPECT_FALSE(board->IsLoading());
    // One player: only their best counts.
    ASSERT_EQ(allTime.m_Scores.size(), 1u);
    EXPECT_EQ(allTime.m_Scores[0].m_Value, 4294967296);
    EXPECT_EQ(allTime.m_Scores[0].m_Rank, 1);
    ASSERT_TRUE(allTime.m_LocalPlayerScore.has_value());
    EXPECT_EQ(allTime.m_MaxRange, 1u);
    EXPECT_EQ(allTime.m_Title, std::optional<std::string>("Deepest floor"));

    SocialBoardResult beyondRange;
    // Ranges start at 1, so with one ranked player a range of 5 from 2 is empty, while the maximum
    // range still reports that one player.
    service->LoadBoard(SocialBoardQuery{"depth", 0, 0, 2, 5, {}},
                       [&](SocialBoardResult result, SocialError) { beyondRange = result; });
    RunFrame();
    EXPECT_TRUE(beyondRange.m_Scores.empty());
    EXPECT_EQ(beyondRange.m_MaxRange, 1u);

    SocialError error;
    service->LoadBoard(SocialBoardQuery{"", 2, 0, 1, 10, {}}, [&](SocialBoardResult, SocialError e) { error = e; });
    RunFrame();
    EXPECT_TRUE(error.has_value());
}

TEST_F(LocalSocialServiceTest, BadSettingsEntriesAreSkippedAndTheRestIsKept)
{
    // Each bad entry is wrong in its own way: a numeric playerID, a photo path that climbs out of
    // its folder, an ID already taken by Bo, and an achievement with 5000 maximum points. The
    // checks below expect the whole entry to go, not just the bad value.
    WriteSettings(R"({
        "localPlayer": {"alias": "Ana", "playerID": "G:1"},
        "players": [
            {"alias": "Bo", "playerID": "G:2", "friend": true},
            {"alias": "Bad", "playerID": 7},
            {"alias": "Escape", "playerID": "G:3", "photo": "../../etc/passwd"},
            {"alias": "Twin", "playerID": "G:2"}
        ],
        "achievements": [{"identifier": "a", "maximumPoints": 5000}, {"identifier": "b", "title": "B"}]
    })");
    auto service = MakeService();
    SignIn(*service);
    EXPECT_EQ(service->GetAlias(), "Ana");
    std::optional<std::vector<SocialPlayer>> friends;
    service->LoadFriendPlayers([&](std::optional<std::vector<SocialPlayer>> players, SocialError) { friends = players; });
    std::vector<SocialAchievementInfo> infos;
    service->LoadAchievementInfos([&](std::vector<SocialAchievementInfo> loaded, SocialError) { infos = loaded; });
    std::optional<std::vector<SocialPlayer>> others;
    SocialError lookUpError;
    service->LoadPlayers({"G:3"}, [&](std::optional<std::vector<SocialPlayer>> players, SocialError error) {
        others = players;
        lookUpError = error;
    });
    // All three requests were posted before this frame, so it answers them together.
    RunFrame();
    ASSERT_TRUE(friends.has_value());
    ASSERT_EQ(friends->size(), 1u);
    EXPECT_EQ((*friends)[0].m_Alias, "Bo");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Identifier, "b");
    // An unknown ID gives an error and no list, not an empty list. The optional was empty from the
    // start, so it is the error that shows the handler ran.
    EXPECT_FALSE(others.has_value());
    EXPECT_TRUE(lookUpError.has_value());
}

TEST_F(LocalSocialServiceTest, AMissingOrCorruptSettingsFileGivesOneLocalPlayerAndNothingElse)
{
    for (const char* contents : {"", "{not json", "[1, 2]"})
    {
        // Empty contents write no file, which is the missing-file case. It has to come first,
        // because a file written in one round is still there in the next.
        if (*contents != '\0')
            WriteSettings(contents);
        auto service = MakeService();
        SignIn(*service);
        EXPECT_EQ(service->GetAlias(), "Player");
        std::optional<std::vector<SocialPlayer>> friends;
        service->LoadFriendPlayers([&](std::optional<std::vector<SocialPlayer>> p, SocialError) { friends = p; });
        RunFrame();
        // Having no friends is an answer with an empty list; an unset optional would mean the
        // handler gave none.
        ASSERT_TRUE(friends.has_value());
        EXPECT_TRUE(friends->empty());
    }
}

TEST_F(LocalSocialServiceTest, APresentedScreenStaysUntilDismissedAndThenReportsItsEnd)
{
    auto service = MakeService();
    int finished = 0;
    service->PresentScreen(0, "depth", 1, [&] { ++finished; });
    EXPECT_TRUE(service->IsScreenPresented());
    EXPECT_EQ(service->GetScreenBoard(), "depth");
    EXPECT_EQ(service->GetScreenTimeScope(), 1);
    // Frames passing must not end the screen; only DismissScreen does.
    RunFrame();
    EXPECT_EQ(finished, 0);
    service->DismissScreen();
    // The second dismissal finds no screen and must not report again. No frame runs in between, so
    // the end is reported inside DismissScreen itself.
    service->DismissScreen();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(service->IsScreenPresented());
}
} // namespace
} // namespace Nuvra::Social
