// The game service's social platform end to end inside one process: the
// managed GameCenterPlatform and GcLeaderboard, their internal calls, the
// platform side and its callback queue, over a fake social service the
// tests answer by hand (on the main thread or a worker).

#include "Classes/GameCenter/AchievementWrapper.h"
#include "Classes/GameCenter/Bindings/GameCenterBindings.h"
#include "Classes/GameCenter/GameCenterPlatformState.h"
#include "Kits/Social/SocialGameCenterClient.h"
#include "Platform/Social/Service/LocalSocialService.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"
#include "Tests/Support/FakeSocialService.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GameCenterTests
{
using namespace NuvraEngine::SocialPlatforms;

// What the scripts' callbacks heard, in order.
class Heard : public System::Object
{
    VORPEX_CLASS(Heard, System::Object)
    static void OnResult(bool success) { s_Lines.push_back(success ? "result True" : "result False"); }
    // The suffix appears only off the main thread, so a test can tell from the recorded line which
    // thread ran the callback.
    static void OnAchievements(System::ArrayOf<SocialAchievement*>* list)
    {
        s_Lines.push_back("achievements " + std::to_string(list->GetLength()) +
                          (Nuvra::IsMainThread() ? "" : " on a worker"));
    }
    static void OnInfos(System::ArrayOf<SocialAchievementDescription*>* list)
    {
        s_Lines.push_back("descriptions " + std::to_string(list->GetLength()));
    }
    static void OnScores(System::ArrayOf<SocialScore*>* list)
    {
        s_Lines.push_back("scores " + std::to_string(list->GetLength()));
    }
    // Queues another answer from inside a delivered one.
    static void OnResultQueueing(bool success)
    {
        s_Lines.push_back(success ? "result True" : "result False");
        // The new answer goes to whatever scoreCallback holds when it is delivered, with 0 as its
        // result, so an OnResult set there later records "result False".
        Nuvra::QueueGameCenterCallback("ScoreCallbackWrapper", 0);
    }
    // Static because the handlers are static and have no target object; both fixtures empty it in
    // SetUp, so lines do not carry over between tests.
    static std::vector<std::string> s_Lines;
};
std::vector<std::string> Heard::s_Lines;
} // namespace GameCenterTests

// Makes the handlers known by name to the scripting runtime. To() looks them up by these strings,
// so a new handler needs an entry here as well as its C++ method.
VORPEX_BEGIN_CLASS(GameCenterTests::Heard, "GameCenterTests", "Heard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("OnResult", &Self::OnResult, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("OnAchievements", &Self::OnAchievements, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("OnInfos", &Self::OnInfos, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("OnScores", &Self::OnScores, kMethodPublic | kMethodStatic)
    VORPEX_METHOD_EX("OnResultQueueing", &Self::OnResultQueueing, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

namespace Nuvra
{
namespace
{
using namespace NuvraEngine::SocialPlatforms;
using namespace NuvraEngine::SocialPlatforms::GameCenter;
using ::GameCenterTests::Heard;
using Testing::FakeSocialService;

// Sets up the scripting runtime and a recording graphics device once for the whole test program;
// the fixtures below reset only the game service's own state.
class GameCenterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Classes are registered first, then the bindings are installed, and the runtime starts
        // last with the engine and game script images, when everything it is given is in place.
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();
        NuvraEngine::RegisterScriptingApiClasses();
        Heard::VorpexClass();
        InstallGraphicsBindings();
        InstallPlayerBindings();
        InstallGameCenterBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName});
        m_Device = std::make_unique<ScopedRecordingDevice>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the device goes while the runtime is still running.
        m_Device.reset();
        Testing::StopTestScriptingRuntime();
    }

private:
    std::unique_ptr<ScopedRecordingDevice> m_Device;
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new GameCenterEnvironment);

// Builds a delegate with a null target, since the handlers are static, over the one-argument
// method of that name. The cast checks nothing, so the caller has to pair a delegate type with a
// handler of the same signature.
template <class Callback>
Callback* To(const char* method)
{
    return static_cast<Callback*>(Vorpex::NewDelegate(Callback::VorpexClass(), nullptr,
                                                      ScriptingClassFindMethod(Heard::VorpexClass(), method, 1)));
}

System::String* Text(const char* text)
{
    return Vorpex::NewString(text);
}

std::string Utf8(System::String* text)
{
    // A null string gets its own text, so an expectation can tell it from an empty one, which
    // gives "".
    if (text == nullptr)
        return "(null)";
    const auto utf8 = Vorpex::StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}

// True only when the call throws a managed exception of exactly the null reference class. Another
// managed exception, or none, gives false; other C++ exceptions pass through to the test.
bool RaisesNullReference(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Vorpex::ManagedException& exception)
    {
        return exception.GetException()->GetScriptingClass() == System::NullReferenceException::VorpexClass();
    }
    return false;
}

const Texture2D* NativeTexture(NuvraEngine::Texture2D* wrapper)
{
    return static_cast<const Texture2D*>(GetCachedNativePointer(wrapper));
}

// The user images and placeholders a case made are engine objects the
// running game's scene would own: they go with the case.
void DestroyTexturesMadeSince(dynamic_array<Object*>& before)
{
    // Lists the textures alive now and destroys those absent from the earlier snapshot, so
    // textures that existed before the case are left alone.
    dynamic_array<Object*> textures(kMemTempAlloc);
    FindAllObjectsOfClass(Texture2D::kClassID, textures, false);
    for (Object* texture : textures)
        if (std::find(before.begin(), before.end(), texture) == before.end())
            DestroySingleObject(texture);
    // The snapshot is used up: its pointers are not kept beyond the case they were taken for.
    before.clear();
}

// Runs the platform over a fake service that answers only when a test tells it to. A test
// therefore chooses when an answer comes in, with AnswerAll, and when the script hears a queued
// one, with Frames.
class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake is put in place before the reset. Tests that later change what the service
        // offers, such as m_Available or m_Kinds, call ResetGameCenterPlatform again for the
        // change to take effect.
        Social::SetSocialService(&m_Service);
        ResetGameCenterPlatform();
        AchievementWrapper::ForgetCache();
        GameCenterPlatform::ResetStaticState();
        Heard::s_Lines.clear();
        m_Platform = Vorpex::New<GameCenterPlatform>();
        // m_Platform is a plain pointer, so the strong handle is what keeps the managed object
        // alive until TearDown frees it.
        m_PlatformHandle = Vorpex::GCHandleNew(m_Platform, Vorpex::GCHandleKind::kStrong);
        // Taken at the end of SetUp, so TearDown destroys just the textures made during the test
        // body.
        FindAllObjectsOfClass(Texture2D::kClassID, m_TexturesBefore, false);
    }
    void TearDown() override
    {
        Vorpex::GCHandleFree(m_PlatformHandle);
        ResetGameCenterPlatform();
        AchievementWrapper::ForgetCache();
        // The fake is a member of this fixture, so the global pointer to it is cleared before the
        // fixture is destroyed.
        Social::SetSocialService(nullptr);
        DestroyTexturesMadeSince(m_TexturesBefore);
    }
    dynamic_array<Object*> m_TexturesBefore{kMemDefault};

    // With the fake already signed in, Authenticate answers inside the call. The line that answer
    // records is dropped, so a test starts signed in with an empty record.
    void SignIn()
    {
        m_Service.m_Authenticated = true;
        m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
        Heard::s_Lines.clear();
    }
    // n frames of the player loop's pump.
    void Frames(int n)
    {
        // Each pass delivers at most one queued answer, so n is also the largest number of answers
        // a test can hear from this call.
        for (int i = 0; i < n; ++i)
            DispatchPendingGameCenterCallback();
    }

    FakeSocialService m_Service;
    GameCenterPlatform* m_Platform = nullptr;
    uint32_t m_PlatformHandle = 0;
};

TEST_F(GameCenterTest, PlainRecordsConvertWithTheirValueHalvesDatesAndFriendFlag)
{
    // The value arrives as two signed 32-bit halves, and the low one has to be widened without its
    // sign.
    struct ScoreCase
    {
        int32_t low, high;
        int64_t value;
    };
    // Low -1 with high 0 is 0xFFFFFFFF, so 4294967295; with high -1 all 64 bits are set, so -1;
    // low 0 with high 1 is 2 to the 32nd, 4294967296. Extending the sign of the low half would
    // turn the first case into -1.
    for (const ScoreCase& c : {ScoreCase{-1, 0, 4294967295}, ScoreCase{-1, -1, -1}, ScoreCase{0, 1, 4294967296}})
    {
        GcScoreData data{};
        data.m_ValueLow = c.low;
        data.m_ValueHigh = c.high;
        EXPECT_EQ(data.ToSocialScore()->get_value(), c.value) << c.low << " " << c.high;
    }
    GcAchievementData achievement{};
    // Dates are seconds from the start of 1970: 86400 is one day later. The negative value below
    // gives the day before, so dates earlier than 1970 convert too.
    achievement.m_LastReportedDate = 86400;
    const System::DateTime date = achievement.ToSocialAchievement()->get_lastReportedDate();
    EXPECT_EQ(Utf8(System::DateTime(date).ToString()), "1970-01-02 00:00:00");
    EXPECT_EQ(date.get_Kind(), System::DateTimeKind::Unspecified);
    achievement.m_LastReportedDate = -86400;
    EXPECT_EQ(Utf8(System::DateTime(achievement.ToSocialAchievement()->get_lastReportedDate()).ToString()),
              "1969-12-31 00:00:00");

    GcUserProfileData profile{};
    // The flag is not a plain nonzero test: 2 comes out as not a friend.
    profile.isFriend = 2;
    SocialUserProfile* converted = profile.ToSocialUserProfile();
    EXPECT_FALSE(converted->get_isFriend());
    // The test sets no state in the zeroed record, and the converted profile reports 3.
    EXPECT_EQ(converted->get_state(), 3);

    // The defaults of a new board matter beyond this test: range 1 and 10, user scope 0 and time
    // scope 2 are what a load sends when the script changes nothing, seen later as "LoadBoard
    // depth 1 10 0 2".
    SocialLeaderboard* board = m_Platform->NewLeaderboard();
    EXPECT_EQ(board->get_range().from, 1);
    EXPECT_EQ(board->get_range().count, 10);
    EXPECT_EQ(board->get_timeScope(), 2);
    EXPECT_EQ(board->get_userScope(), 0);
    EXPECT_EQ(board->GetUserIds()->GetLength(), 0);
    EXPECT_EQ(board->get_localUserScore()->get_rank(), -1);
    SocialAchievement* fresh = SocialAchievement::New();
    EXPECT_EQ(fresh->get_percentCompleted(), 0.0);
    EXPECT_FALSE(fresh->get_completed());
    EXPECT_FALSE(fresh->get_hidden());
    // A null score list is accepted here and shows up only when ToString uses it, as a managed
    // exception and not as a crash.
    board->SetScores(nullptr);
    EXPECT_TRUE(RaisesNullReference([&] { board->ToString(); }));
}

TEST_F(GameCenterTest, StoreIntoOutsideTheArrayLeavesItAndFriendImagesOutsideChangeNothing)
{
    auto* profiles = Vorpex::NewArray<SocialUserProfile*>(2);
    GcUserProfileData data{};
    data.alias = Text("Bo");
    // Index 2 is one past the end of an array of two: the store is dropped without an exception
    // and both slots stay null.
    data.StoreInto(profiles, 2);
    EXPECT_EQ((*profiles)[0], nullptr);
    EXPECT_EQ((*profiles)[1], nullptr);

    GameCenterPlatform::ClearFriends(2);
    data.StoreInto(GameCenterPlatform::friendProfiles, 0);
    data.StoreInto(GameCenterPlatform::friendProfiles, 1);
    System::ArrayOf<SocialUserProfile*>* before = GameCenterPlatform::friendProfiles;
    SocialUserProfile* first = (*before)[0];
    // Index 5 lies outside the two friends, so no profile gets the image; the last check confirms
    // that the first one still has none.
    GameCenterPlatform::SetFriendImage(CreatePlaceholderUserTexture(), 5);
    // Clearing to the length the array already has keeps the same array with its profiles, so the
    // call does not empty the list. The checks below compare both the array and its first entry.
    GameCenterPlatform::ClearFriends(2);
    EXPECT_EQ(GameCenterPlatform::friendProfiles, before);
    EXPECT_EQ((*before)[0], first);
    EXPECT_EQ((*before)[0]->get_image(), nullptr);
}

TEST_F(GameCenterTest, AuthenticationAnswersAtOnceWhenSignedInOrUnavailableAndLaterOtherwise)
{
    // Already signed in: the answer comes inside the call, nothing queued.
    SignIn();
    // No AnswerAll or Frames follows, so the line can only have been recorded during the call
    // itself.
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 0u);
    // The second of two requests in a row is the one answered, once.
    Heard::s_Lines.clear();
    // Signed out again, the fake holds the requests back, so the second call finds the first still
    // waiting and takes over its callback.
    m_Service.m_Authenticated = false;
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResultQueueing"));
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
    // The second round answers what was requested while the first was handled, such as the photo
    // load.
    m_Service.AnswerAll();
    m_Service.AnswerAll();
    // More frames than one answer needs, so a second delivery would show up as an extra line.
    Frames(4);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});
    // The callback is dropped once it has been answered, so a later sign-in answer cannot call it
    // again.
    EXPECT_EQ(GameCenterPlatform::authenticateCallback, nullptr);
    // The photo was asked for before the answer was queued.
    EXPECT_EQ(m_Service.m_Requests.back(), "LoadPhoto G:1");
    // Signed in, the same image every time.
    EXPECT_EQ(GameCenterPlatform::Internal_UserImage(), GameCenterPlatform::Internal_UserImage());
}

TEST_F(GameCenterTest, WithoutTheServiceAuthenticationFailsAtOnceAndImagesAreNewPlaceholders)
{
    m_Service.m_Available = false;
    // The reset makes the platform look at the service again, now that it is unavailable.
    ResetGameCenterPlatform();
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result False"});
    EXPECT_FALSE(GameCenterPlatform::Internal_Authenticated());
    EXPECT_FALSE(GameCenterPlatform::Internal_Underage());
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserName()), "");
    EXPECT_EQ(Utf8(GameCenterPlatform::Internal_UserID()), "");
    NuvraEngine::Texture2D* first = GameCenterPlatform::Internal_UserImage();
    NuvraEngine::Texture2D* second = GameCenterPlatform::Internal_UserImage();
    // Two calls give two objects, so without the service a script that asks repeatedly gets a new
    // texture each time.
    EXPECT_NE(first, second);
    ASSERT_NE(NativeTexture(first), nullptr);
    EXPECT_EQ(NativeTexture(first)->GetDataWidth(), 76);
    EXPECT_EQ(NativeTexture(first)->GetDataHeight(), 76);
    EXPECT_EQ(NativeTexture(first)->GetStoredFormat(), 5);
    // Requests needing the service report nothing.
    m_Service.m_Authenticated = true;
    // The fake now counts as signed in, so what stops these three calls is the missing service and
    // not a missing sign-in. No request goes out and no answer is queued for the script.
    AchievementWrapper::reportProgress(10.0, "a");
    LoadGameCenterScores("depth");
    GameCenterPlatform::Internal_ShowAchievementsUI();
    EXPECT_TRUE(m_Service.m_Requests.empty());
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 0u);
}

TEST_F(GameCenterTest, QueuedAnswersArriveOnePerFrameInOrderAndOneQueuedInsideComesLater)
{
    // The two callbacks differ in that the progress one queues a further score answer each time it
    // runs. Unlike the authentication callback, both stay set after an answer, so one callback can
    // hear several.
    GameCenterPlatform::progressCallback = To<SocialResultCallback>("OnResultQueueing");
    GameCenterPlatform::scoreCallback = To<SocialResultCallback>("OnResult");
    QueueGameCenterCallback("ProgressCallbackWrapper", 1);
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    // Frame 1 delivers progress 1, which queues a score 0 behind the other two. Frame 2 delivers
    // score 1. Frame 3 delivers progress 0, which queues a second score 0.
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});
    Frames(2);
    EXPECT_EQ(Heard::s_Lines, (std::vector<std::string>{"result True", "result True", "result False"}));
    // The two answers queued from inside came behind the three.
    Frames(1);
    EXPECT_EQ(Heard::s_Lines.back(), "result False");
    // Four frames have delivered four of the five answers: the three queued here and the first
    // score 0. The second score 0 is still waiting.
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 1u);
}

TEST_F(GameCenterTest, FriendBatchesClearAtOnceTriggerAFrameLaterAndEachEndsOnItsOwnPhotos)
{
    SignIn();
    GameCenterPlatform::friendsCallback = To<SocialResultCallback>("OnResult");
    // No friends: cleared to 0 at once, the trigger one frame later.
    GameCenterPlatform::Internal_LoadFriends();
    // The empty list is already in place when the answer comes in, but the script is told only
    // when the queue is pumped.
    m_Service.AnswerAll();
    EXPECT_EQ(GameCenterPlatform::friendProfiles->GetLength(), 0);
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 1u);
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});

    // A friends batch and a users batch overlap: each ends once its own photos are in.
    Heard::s_Lines.clear();
    m_Service.m_Friends = {{"Bo", "G:2", true}, {"Cy", "G:3", true}};
    m_Service.m_Players = {{"Di", "G:4", false}};
    // The two friends cover both ways a photo can be absent: Bo's load fails with an error, while
    // Cy's ends without an error and without an image.
    m_Service.m_PhotoErrors["G:2"] = "no photo";
    GameCenterPlatform::Internal_LoadFriends();
    // Answers the friend list first, so that the users requests below start while the friends
    // batch is not yet finished.
    m_Service.AnswerAll();
    // A users request with no ids has no photo to wait for, yet it still has to queue its one
    // answer.
    GameCenterPlatform::Internal_LoadUsers(Vorpex::NewArray<System::String*>(0));
    auto* ids = Vorpex::NewArray<System::String*>(1);
    (*ids)[0] = Text("G:4");
    GameCenterPlatform::Internal_LoadUsers(ids);
    m_Service.AnswerAll();
    ASSERT_EQ(GameCenterPlatform::friendProfiles->GetLength(), 2);
    // The failed photo still gives a placeholder.
    NuvraEngine::Texture2D* placeholder = (*GameCenterPlatform::friendProfiles)[0]->get_image();
    ASSERT_NE(NativeTexture(placeholder), nullptr);
    EXPECT_EQ(NativeTexture(placeholder)->GetDataWidth(), 76);
    // A missing photo without error gives 0 by 0.
    EXPECT_EQ(NativeTexture((*GameCenterPlatform::friendProfiles)[1]->get_image())->GetDataWidth(), 0);
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 3u); // friends, the empty users batch, the users batch
    // The profiles are complete at this point, but the local user still has the old empty list: it
    // takes over the new array when the queued friends answer is delivered, not when the photos
    // arrive.
    EXPECT_EQ(m_Platform->get_localUser()->get_friends()->GetLength(), 0);
    Frames(3);
    // Compares the arrays themselves: the user shares the platform's array and does not get a
    // copy.
    EXPECT_EQ(m_Platform->get_localUser()->get_friends(), GameCenterPlatform::friendProfiles);
    EXPECT_EQ(Utf8((*GameCenterPlatform::userProfiles)[0]->get_userName()), "Di");
}

TEST_F(GameCenterTest, ProgressReportsGoThroughTheCacheAndAFailedFirstLoadStillAnswers)
{
    SignIn();
    GameCenterPlatform::progressCallback = To<SocialResultCallback>("OnResult");
    // No cache yet and the preparatory load fails: the script still hears false.
    m_Service.m_AchievementsError = "offline";
    GameCenterPlatform::Internal_ReportProgress(Text("a"), 10.0);
    m_Service.AnswerAll();
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result False"});
    EXPECT_TRUE(m_Service.m_Reported.empty());

    struct Case
    {
        double cached;
        double reported;
        bool sent;
    };
    // A report goes out only when it raises the cached percentage: 50 over 50 and 50 over 100 are
    // held back and 60 over 50 is sent. A held-back report is answered with false.
    for (const Case& c : {Case{50.0, 50.0, false}, Case{100.0, 50.0, false}, Case{50.0, 60.0, true}})
    {
        // The cache goes first, so each case loads its own stored percentage and not that of the
        // case before.
        AchievementWrapper::ForgetCache();
        Heard::s_Lines.clear();
        m_Service.m_Reported.clear();
        m_Service.m_AchievementsError.reset();
        m_Service.m_Achievements = {{"a", c.cached, c.cached >= 100.0, false, 0, false}};
        GameCenterPlatform::Internal_ReportProgress(Text("a"), c.reported);
        // Two rounds are needed: the first answers the load of the achievements, the second the
        // report that this load lets through.
        m_Service.AnswerAll();
        m_Service.AnswerAll();
        Frames(1);
        EXPECT_EQ(m_Service.m_Reported.size(), c.sent ? 1u : 0u) << c.cached << " " << c.reported;
        EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{c.sent ? "result True" : "result False"});
    }
    // An identifier the cache does not know is made, sent and kept.
    GameCenterPlatform::Internal_ShowDefaultAchievementBanner(true);
    GameCenterPlatform::Internal_ReportProgress(Text("new"), 40.0);
    m_Service.AnswerAll();
    // The list still holds the 60 percent report of the last case, so "new" is the second entry.
    // The cache of that case is still there too, so no load comes before the report.
    ASSERT_EQ(m_Service.m_Reported.size(), 2u);
    EXPECT_EQ(m_Service.m_Reported.back().m_Identifier, "new");
    EXPECT_TRUE(m_Service.m_Reported.back().m_ShowsCompletionBanner);
    // The entry made for "new" now holds 40 percent, so the same value raises nothing and is not
    // sent again.
    GameCenterPlatform::Internal_ReportProgress(Text("new"), 40.0);
    EXPECT_EQ(m_Service.m_Reported.size(), 2u);
}

TEST_F(GameCenterTest, AnAnswerFromAWorkerThreadReachesTheScriptOnThatThreadAttached)
{
    SignIn();
    GameCenterPlatform::achievementsCallback = To<SocialAchievementsCallback>("OnAchievements");
    m_Service.m_Achievements = {{"a", 40.0, false, false, 0, false}, {"b", 100.0, true, false, 0, false}};
    GameCenterPlatform::Internal_LoadAchievements();
    // This answer does not go through the queue: the callback runs on the thread that brings the
    // answer, so the line is there without Frames. A script callback for achievements therefore
    // cannot assume the main thread.
    m_Service.AnswerAllOnWorker();
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"achievements 2 on a worker"});
}

TEST_F(GameCenterTest, RequestsWithoutSignInAnswerAtOnceAndMakeNoCall)
{
    // No SignIn in this test: the script hears at once, with an empty array and not null, so it
    // can read the length without a check.
    m_Platform->LoadAchievements(To<SocialAchievementsCallback>("OnAchievements"));
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"achievements 0"});
    EXPECT_TRUE(m_Service.m_Requests.empty());
    // With nobody signed in, a null callback is still used for the immediate answer and raises the
    // managed null reference exception.
    EXPECT_TRUE(RaisesNullReference([&] { m_Platform->LoadAchievements(nullptr); }));
    EXPECT_FALSE(m_Platform->IsLeaderboardLoading(m_Platform->NewLeaderboard()));
}

TEST_F(GameCenterTest, DescriptionBatchesEndEvenWhenEveryImageFails)
{
    SignIn();
    GameCenterPlatform::achievementDescriptionsCallback = To<SocialAchievementInfosCallback>("OnInfos");
    m_Service.m_Infos = {{"a", "A", "done", "to do", false, 10}, {"b", "B", "", "", true, 5}};
    // Each failed image still has to count towards the end of the batch; otherwise the script
    // would wait for an answer that does not come.
    m_Service.m_ImageError = "no image";
    GameCenterPlatform::Internal_LoadAchievementDescriptions();
    m_Service.AnswerAll();
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"descriptions 2"});
    // Unlike a failed user photo, which gives a placeholder, a failed achievement image stays
    // null, and the rest of the description is kept.
    EXPECT_EQ((*GameCenterPlatform::achievementDescriptionCache)[0]->get_image(), nullptr);
    EXPECT_EQ((*GameCenterPlatform::achievementDescriptionCache)[1]->get_points(), 5);
}

TEST_F(GameCenterTest, BoardLoadsFillTheScriptsBoardThenAnswerAndAGoneRecordGetsNoResults)
{
    SignIn();
    // The value 4294967296 needs more than 32 bits, so it reaches the script intact only if both
    // halves are carried across.
    Social::SocialScoreEntry top{"depth", "depth", 4294967296, 0, "4294967296", "G:1", 1};
    m_Service.m_BoardResult.m_Scores = {top};
    m_Service.m_BoardResult.m_MaxRange = 7;
    m_Service.m_BoardResult.m_Title = "Deepest floor";
    SocialLeaderboard* board = m_Platform->NewLeaderboard();
    board->set_id(Text("depth"));
    m_Platform->LoadScores(static_cast<ISocialBoard*>(board), To<SocialResultCallback>("OnResult"));
    // The board counts as loading from the request until the answer, which the fake holds back
    // until AnswerAll.
    EXPECT_TRUE(m_Platform->IsLeaderboardLoading(board));
    m_Service.AnswerAll();
    EXPECT_EQ(m_Service.m_Requests.back(), "LoadBoard depth 1 10 0 2");
    // Checked before the pump runs: the results are written into the script's board as they
    // arrive, so the board is full by the time the queued callback tells the script to look.
    ASSERT_EQ(board->get_scores()->GetLength(), 1);
    EXPECT_EQ((*board->get_scores())[0]->get_value(), 4294967296);
    EXPECT_EQ(board->get_localUserScore()->get_rank(), -1); // no local score came
    EXPECT_EQ(board->get_maxRange(), 7u);
    EXPECT_EQ(Utf8(board->get_title()), "Deepest floor");
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});

    // Disposed while loading: the results go nowhere, the answer still comes.
    Heard::s_Lines.clear();
    SocialLeaderboard* other = m_Platform->NewLeaderboard();
    other->set_id(Text("depth"));
    m_Platform->LoadScores(static_cast<ISocialBoard*>(other), To<SocialResultCallback>("OnResult"));
    // The request of the first load is still listed at index 0, so the new one is at index 1.
    GcLeaderboard* request = (*GameCenterPlatform::pendingLeaderboards)[1];
    const size_t records = GetNativeLeaderboardCount();
    // The second Dispose has to do nothing: the count falls by one and not by two.
    request->Dispose();
    request->Dispose();
    EXPECT_EQ(GetNativeLeaderboardCount(), records - 1);
    EXPECT_FALSE(request->Loading());
    // The answer arrives for a record that is gone, so the script's board stays empty, and the
    // callback still hears "result True" one frame later.
    m_Service.AnswerAll();
    EXPECT_EQ(other->get_scores()->GetLength(), 0);
    Frames(1);
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});

    // A board with user ids loads for them with the fixed range and scope.
    auto* ids = Vorpex::NewArray<System::String*>(1);
    (*ids)[0] = Text("G:1");
    // The filter turns the load into one for named players; the query the service gets carries
    // their ids. The time scope set next replaces the default 2 at the end of the request, while
    // the range stays 1 and 10.
    other->SetUserFilter(ids);
    other->set_timeScope(1);
    m_Service.m_Players = {{"Ana", "G:1", false}};
    m_Platform->LoadScores(static_cast<ISocialBoard*>(other), To<SocialResultCallback>("OnResult"));
    m_Service.AnswerAll();
    ASSERT_FALSE(m_Service.m_Queries.empty());
    EXPECT_EQ(m_Service.m_Requests.back(), "LoadBoard depth 1 10 0 1");
    EXPECT_EQ(m_Service.m_Queries.back().m_PlayerIDs, std::vector<std::string>{"G:1"});
}

TEST_F(GameCenterTest, AFailedScoreLoadAnswersAtOnceWithAnEmptyArray)
{
    SignIn();
    GameCenterPlatform::scoresCallback = To<SocialScoresCallback>("OnScores");
    m_Service.m_BoardError = "offline";
    GameCenterPlatform::Internal_LoadScores(Text("depth"));
    // There is no Frames call after this: the failure reaches the script directly with an empty
    // array, and the queue stays empty.
    m_Service.AnswerAll();
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"scores 0"});
    EXPECT_EQ(GetPendingGameCenterCallbackCount(), 0u);
}

TEST_F(GameCenterTest, ScreensKeepOneHolderUntilTheyFinishAndNeedTheScreenKind)
{
    // Opened twice and dismissed once: the second call does not add another holder, so a single
    // dismissal leaves none.
    GameCenterPlatform::Internal_ShowAchievementsUI();
    GameCenterPlatform::Internal_ShowAchievementsUI();
    EXPECT_TRUE(AchievementWrapper::HasInstance());
    EXPECT_EQ(m_Service.m_ScreenViewState, 1);
    m_Service.DismissScreen();
    EXPECT_FALSE(AchievementWrapper::HasInstance());
    GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(Text("depth"), 1);
    // The leaderboard screen uses view state 0 and the achievements screen above 1, so this also
    // shows that the earlier screen's value is not carried over.
    EXPECT_EQ(m_Service.m_ScreenViewState, 0);
    EXPECT_EQ(m_Service.m_ScreenBoard, "depth");
    EXPECT_EQ(m_Service.m_ScreenTimeScope, 1);
    m_Service.DismissScreen();

    // Takes away just the screen kind and resets, so the platform sees the smaller set. With it
    // gone, no request is made and no holder is created that nothing would release.
    m_Service.m_Kinds = Social::kAllKinds & ~Social::kKindScreen;
    ResetGameCenterPlatform();
    m_Service.m_Requests.clear();
    GameCenterPlatform::Internal_ShowLeaderboardUI();
    EXPECT_TRUE(m_Service.m_Requests.empty());
    EXPECT_FALSE(LeaderboardWrapper::HasInstance());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
using namespace NuvraEngine::SocialPlatforms;
using namespace NuvraEngine::SocialPlatforms::GameCenter;
using ::GameCenterTests::Heard;

// The platform over the local service in a temporary folder; the service's
// completions run at the start of each frame, the pump at its end.
class GameCenterLocalServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so tests of this fixture do not share files; what an
        // aborted run left behind is removed before use.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("nuvra-gamecenter-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        // Describes one leaderboard and has to be on disk before StartService. The temporary
        // stream closes at the end of the statement.
        std::ofstream(m_Folder / "social.json")
            << R"({"leaderboards": [{"identifier": "depth", "title": "Deepest floor"}]})";
        Heard::s_Lines.clear();
        FindAllObjectsOfClass(Texture2D::kClassID, m_TexturesBefore, false);
    }
    void TearDown() override
    {
        StopService();
        AchievementWrapper::ForgetCache();
        DestroyTexturesMadeSince(m_TexturesBefore);
        std::filesystem::remove_all(m_Folder);
    }
    dynamic_array<Object*> m_TexturesBefore{kMemDefault};

    // A test can call this again after StopService to play a second run of the game over the same
    // folder: the service and the managed state are new, the stored files are not.
    void StartService()
    {
        // Completions are collected in m_Posted and not run on the spot, so nothing finishes until
        // Frames. The clock is fixed, which keeps stored times the same in every run.
        m_Service = std::make_unique<Social::LocalSocialService>(
            m_Folder.string(), [this](std::function<void()> work) { m_Posted.push_back(std::move(work)); },
            [] { return int64_t{1'800'000'000}; });
        Social::SetSocialService(m_Service.get());
        ResetGameCenterPlatform();
        AchievementWrapper::ForgetCache();
        GameCenterPlatform::ResetStaticState();
        m_Platform = Vorpex::New<GameCenterPlatform>();
        m_Handle = Vorpex::GCHandleNew(m_Platform, Vorpex::GCHandleKind::kStrong);
    }
    void StopService()
    {
        // TearDown calls this again after a test that stopped the service itself, so the handle is
        // freed only when set and then zeroed.
        if (m_Handle != 0)
            Vorpex::GCHandleFree(m_Handle);
        m_Handle = 0;
        // The global pointer is cleared and the platform reset before the service is destroyed, so
        // neither holds on to a dead object. Completions not yet run are then dropped, so none
        // reaches the next service.
        Social::SetSocialService(nullptr);
        ResetGameCenterPlatform();
        m_Service.reset();
        m_Posted.clear();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            std::vector<std::function<void()>> posted;
            // The list is swapped out first: work may post more work, which would otherwise change
            // the vector while it is being walked. What is posted now runs in the next frame.
            posted.swap(m_Posted);
            for (auto& work : posted)
                work();
            // Comes after the completions, so an answer queued by one of them can reach the script
            // in the same frame.
            DispatchPendingGameCenterCallback();
        }
    }

    std::filesystem::path m_Folder;
    std::unique_ptr<Social::LocalSocialService> m_Service;
    std::vector<std::function<void()>> m_Posted;
    GameCenterPlatform* m_Platform = nullptr;
    uint32_t m_Handle = 0;
};

TEST_F(GameCenterLocalServiceTest, AScriptsReportsKeepTheHighestProgressAndItsScoreLeadsTheBoard)
{
    StartService();
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
    Frames(4);
    ASSERT_EQ(Heard::s_Lines, std::vector<std::string>{"result True"});
    EXPECT_TRUE(m_Platform->get_localUser()->get_authenticated());
    // 40 is new and 100 raises it, so both are answered with true; 60 is below the stored 100 and
    // gets false. Together with the sign-in this makes the four lines expected below.
    for (double percent : {40.0, 100.0, 60.0})
    {
        m_Platform->ReportProgress(Text("first_floor"), percent, To<SocialResultCallback>("OnResult"));
        // Several frames, because a report may first need a load, and each step's completion waits
        // for a frame of its own.
        Frames(4);
    }
    EXPECT_EQ(Heard::s_Lines,
              (std::vector<std::string>{"result True", "result True", "result True", "result False"}));
    // The store keeps the highest value, not the last one reported.
    EXPECT_EQ(m_Service->GetStoredPercent("first_floor"), 100.0);

    Heard::s_Lines.clear();
    m_Platform->ReportScore(1234, Text("depth"), To<SocialResultCallback>("OnResult"));
    Frames(3);
    SocialLeaderboard* board = m_Platform->NewLeaderboard();
    board->set_id(Text("depth"));
    m_Platform->LoadScores(static_cast<ISocialBoard*>(board), To<SocialResultCallback>("OnResult"));
    Frames(3);
    EXPECT_EQ(Heard::s_Lines, (std::vector<std::string>{"result True", "result True"}));
    ASSERT_EQ(board->get_scores()->GetLength(), 1);
    EXPECT_EQ((*board->get_scores())[0]->get_rank(), 1);
    EXPECT_EQ((*board->get_scores())[0]->get_value(), 1234);
    // The one stored score belongs to the local player, so it appears both in the list and as the
    // player's own score, at rank 1 in each.
    EXPECT_EQ(board->get_localUserScore()->get_rank(), 1);
    EXPECT_EQ(Utf8(board->get_title()), "Deepest floor");

    // A new run reads the same achievement back; the game's plug-in reports into the same store.
    StopService();
    StartService();
    m_Platform->Authenticate(m_Platform->get_localUser(), To<SocialResultCallback>("OnResult"));
    Frames(4);
    // The plug-in's client goes straight to the service and not through the platform, yet it finds
    // the player signed in by the platform's call above.
    Social::SocialGameCenterClient plugin;
    ASSERT_TRUE(plugin.IsLocalPlayerAuthenticated());
    plugin.ReportAchievement("goal_3", 100.0);
    Frames(2);
    Heard::s_Lines.clear();
    m_Platform->LoadAchievements(To<SocialAchievementsCallback>("OnAchievements"));
    Frames(2);
    // One achievement was read back from the first run and one came from the plug-in just now; a
    // count of 1 would mean the two do not share a store.
    EXPECT_EQ(Heard::s_Lines, std::vector<std::string>{"achievements 2"});
    EXPECT_EQ(m_Service->GetStoredPercent("first_floor"), 100.0);
    EXPECT_EQ(m_Service->GetStoredPercent("goal_3"), 100.0);
}
} // namespace
} // namespace Nuvra
