#pragma once
// The game service's social platform as scripts use it (namespace
// NuvraEngine.SocialPlatforms.GameCenter). Each request keeps the script's
// callback in a static slot of its kind and starts the work through an
// internal call; the engine's platform side answers later by calling the
// static methods below by name, handing over the four plain records, which
// are turned into the social records scripts receive.
//
//   GameCenterPlatform* platform = Vorpex::New<GameCenterPlatform>();
//   platform->Authenticate(platform->get_localUser(), onSignedIn);   // SocialResultCallback
//   platform->ReportProgress(NewString("first_floor"), 100.0, onReported);
//
// One slot per kind: a second request of a kind replaces the first one's
// callback, and the answer calls whatever is stored then. Main thread only.

#include "ScriptingAPI/SocialPlatforms/SocialRecords.h"

#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine::SocialPlatforms::GameCenter
{
// The plain records the engine fills field by field in managed memory.
struct GcAchievementData
{
    VORPEX_VALUE_TYPE(GcAchievementData)
    System::String* m_Identifier;
    double m_PercentComplete;
    int32_t m_IsCompleted;
    int32_t m_IsHidden;
    int32_t m_LastReportedDate; // seconds since 1970-01-01, truncated
    SocialAchievement* ToSocialAchievement();
};
VORPEX_MANAGED_NAME(GcAchievementData, "NuvraEngine.SocialPlatforms.GameCenter.GcAchievementData")

struct GcAchievementDescriptionData
{
    VORPEX_VALUE_TYPE(GcAchievementDescriptionData)
    // A texture field: the record is never copied to native code by value.
    System::String* m_Identifier;
    System::String* m_Title;
    Texture2D* m_Image;
    System::String* m_AchievedDescription;
    System::String* m_UnachievedDescription;
    int32_t m_IsHidden;
    int32_t m_MaximumPoints;
    SocialAchievementDescription* ToSocialAchievementDescription();
};
VORPEX_MANAGED_NAME(GcAchievementDescriptionData, "NuvraEngine.SocialPlatforms.GameCenter.GcAchievementDescriptionData")

struct GcScoreData
{
    VORPEX_VALUE_TYPE(GcScoreData)
    System::String* m_Category;
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    System::String* m_FormattedValue;
    System::String* m_PlayerID;
    int32_t m_Rank;
    SocialScore* ToSocialScore();
};
VORPEX_MANAGED_NAME(GcScoreData, "NuvraEngine.SocialPlatforms.GameCenter.GcScoreData")

struct GcUserProfileData
{
    VORPEX_VALUE_TYPE(GcUserProfileData)
    // A texture field: the record is never copied to native code by value.
    System::String* alias;
    System::String* playerID;
    int32_t isFriend;
    Texture2D* image;
    SocialUserProfile* ToSocialUserProfile();
    // array[number] = this profile when number is inside the array; else one log line.
    void StoreInto(System::ArrayOf<SocialUserProfile*>*& array, int32_t number);
};
VORPEX_MANAGED_NAME(GcUserProfileData, "NuvraEngine.SocialPlatforms.GameCenter.GcUserProfileData")

class GcLeaderboard;

class GameCenterPlatform : public System::Object, public ISocialBackend
{
    VORPEX_CLASS(GameCenterPlatform, System::Object)

    // Requests.
    void Authenticate(ISocialLocalPlayer* user, SocialResultCallback* callback);
    void LoadFriends(ISocialLocalPlayer* user, SocialResultCallback* callback);
    void LoadAchievementDescriptions(SocialAchievementInfosCallback* callback);
    void ReportProgress(System::String* id, double progress, SocialResultCallback* callback);
    void LoadAchievements(SocialAchievementsCallback* callback);
    void ReportScore(int64_t score, System::String* board, SocialResultCallback* callback);
    void LoadScores(System::String* category, SocialScoresCallback* callback);
    void LoadScores(ISocialBoard* board, SocialResultCallback* callback);
    void LoadUsers(System::ArrayOf<System::String*>* userIds, SocialPlayersCallback* callback);
    void ResetAllAchievements(SocialResultCallback* callback);

    ISocialLocalPlayer* get_localPlayer() override { return get_localUser(); }
    SocialLocalUser* get_localUser();
    bool IsLeaderboardLoading(ISocialBoard* board);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void ShowLeaderboardUI(System::String* id, int32_t timeScope);
    static void ShowDefaultAchievementBanner(bool value);
    SocialLeaderboard* NewLeaderboard();
    SocialAchievement* NewAchievement();

    // Called by the engine by name.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void FriendsCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(Texture2D* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(Texture2D* texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(System::ArrayOf<GcAchievementData>* result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(System::ArrayOf<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool success);
    static void PopulateLocalUser();

    static bool RequireAuthentication();
    static void ResizeProfileArray(System::ArrayOf<SocialUserProfile*>*& array, int32_t size);
    static void SafeSetUserImage(System::ArrayOf<SocialUserProfile*>*& array, Texture2D* texture, int32_t number);

    // Internal calls.
    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static System::String* Internal_UserName();
    static System::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(System::String* id, double progress);
    static void Internal_ReportScore(int64_t score, System::String* category);
    static void Internal_LoadScores(System::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(System::ArrayOf<System::String*>* userIds);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(System::String* id, int32_t timeScope);

    // The static slots (a static constructor would set the same values).
    static SocialResultCallback* authenticateCallback;
    static SocialResultCallback* friendsCallback;
    static SocialAchievementInfosCallback* achievementDescriptionsCallback;
    static SocialAchievementsCallback* achievementsCallback;
    static SocialResultCallback* progressCallback;
    static SocialResultCallback* scoreCallback;
    static SocialScoresCallback* scoresCallback;
    static SocialResultCallback* leaderboardCallback;
    static SocialPlayersCallback* usersCallback;
    static System::ArrayOf<SocialAchievementDescription*>* achievementDescriptionCache;
    static System::ArrayOf<SocialUserProfile*>* friendProfiles;
    static System::ArrayOf<SocialUserProfile*>* userProfiles;
    static SocialResultCallback* resetAchievementsCallback;
    static SocialLocalUser* localUserRecord;
    static System::Collections::Generic::List<GcLeaderboard*>* pendingLeaderboards;

    // The slots' initial values (empty arrays, an empty list), made on
    // first use; ResetStaticState puts them back (a fresh run, tests).
    static void EnsureStaticState();
    static void ResetStaticState();
    // The local user record, made on first use and filled once the player
    // is signed in.
    static SocialLocalUser* LocalUserRecord();
};
VORPEX_MANAGED_NAME(GameCenterPlatform, "NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform")

class GcLeaderboard : public System::Object
{
    VORPEX_CLASS(GcLeaderboard, System::Object)
    static GcLeaderboard* New(SocialLeaderboard* board);

    bool Contains(SocialLeaderboard* board) { return m_GenericLeaderboard == board; }
    // Called by the engine by name.
    void SetScores(System::ArrayOf<GcScoreData>* data);
    void SetLocalScore(GcScoreData data);
    void SetMaxRange(uint32_t value);
    void SetTitle(System::String* title);

    // Internal calls.
    void Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope,
                                      System::ArrayOf<System::String*>* userIds);
    bool Loading();
    void Dispose();
    void Finalize();

    // The engine's leaderboard record; null until a load starts.
    void* m_NativeHandle;
    SocialLeaderboard* m_GenericLeaderboard;
};
VORPEX_MANAGED_NAME(GcLeaderboard, "NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard")

void RegisterGameCenterApiClasses();
} // namespace NuvraEngine::SocialPlatforms::GameCenter
