/*
 * Carries social requests from scripts to the engine and turns the engine's answers into managed
 * objects. A request puts its callback in a static slot and makes an internal call; the answer
 * comes in through a wrapper method, which invokes that callback. Friends, users and achievement
 * descriptions arrive in steps: an array is sized, filled index by index, then handed over by a
 * trigger. Leaderboard loads go through a GcLeaderboard, which writes results into the script's
 * own SocialLeaderboard. The state is static and shared by all instances, and the local user
 * record must exist before the authentication answer arrives.
 */
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine::SocialPlatforms::GameCenter
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
using Nuvra::Vorpex::NewArray;
using Nuvra::Vorpex::NewString;

// The engine writes these records field by field at these offsets.
static_assert(sizeof(GcAchievementData) == 32 && std::is_standard_layout_v<GcAchievementData>);
// The offsets assume 8-byte pointers. m_LastReportedDate ends at 28, and the record is padded to
// 32 so that the next array element starts on an 8-byte boundary. Reordering or resizing a field
// stops the build here instead of shifting what the engine writes.
static_assert(offsetof(GcAchievementData, m_Identifier) == 0 && offsetof(GcAchievementData, m_PercentComplete) == 8 &&
              offsetof(GcAchievementData, m_IsCompleted) == 16 && offsetof(GcAchievementData, m_IsHidden) == 20 &&
              offsetof(GcAchievementData, m_LastReportedDate) == 24);
static_assert(sizeof(GcAchievementDescriptionData) == 48 && std::is_standard_layout_v<GcAchievementDescriptionData>);
// The five references fill bytes 0 to 39 and the last two fields bytes 40 to 47, so this record
// has no padding.
static_assert(offsetof(GcAchievementDescriptionData, m_Identifier) == 0 &&
              offsetof(GcAchievementDescriptionData, m_Title) == 8 &&
              offsetof(GcAchievementDescriptionData, m_Image) == 16 &&
              offsetof(GcAchievementDescriptionData, m_AchievedDescription) == 24 &&
              offsetof(GcAchievementDescriptionData, m_UnachievedDescription) == 32 &&
              offsetof(GcAchievementDescriptionData, m_IsHidden) == 40 &&
              offsetof(GcAchievementDescriptionData, m_MaximumPoints) == 44);
static_assert(sizeof(GcScoreData) == 48 && std::is_standard_layout_v<GcScoreData>);
// m_Date sits at 16 and the next reference at 24, which leaves a gap of four bytes after the date.
// The 64-bit score is split into two halves at 8 and 12, and ToSocialScore joins them again.
static_assert(offsetof(GcScoreData, m_Category) == 0 && offsetof(GcScoreData, m_ValueLow) == 8 &&
              offsetof(GcScoreData, m_ValueHigh) == 12 && offsetof(GcScoreData, m_Date) == 16 &&
              offsetof(GcScoreData, m_FormattedValue) == 24 && offsetof(GcScoreData, m_PlayerID) == 32 &&
              offsetof(GcScoreData, m_Rank) == 40);
static_assert(sizeof(GcUserProfileData) == 32 && std::is_standard_layout_v<GcUserProfileData>);
// The image reference starts at 24, the next multiple of eight after isFriend at 16.
static_assert(offsetof(GcUserProfileData, alias) == 0 && offsetof(GcUserProfileData, playerID) == 8 &&
              offsetof(GcUserProfileData, isFriend) == 16 && offsetof(GcUserProfileData, image) == 24);

namespace
{
constexpr const char* kPlatformName = "NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform";

void Log(const char* text)
{
    Debug::Log(NewString(text));
}

[[noreturn]] void RaiseNullReference()
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                  "Object reference not set to an instance of an object");
}

// Gives C++ code the managed behaviour for a null reference: a NullReferenceException instead of a
// crash. It hands the pointer back, so the check can stand inside an expression, as in
// Required(callback)->Invoke(false).
template <class T>
T* Required(T* value)
{
    if (value == nullptr)
        RaiseNullReference();
    return value;
}

// Counts from the start of 1970, so 0 gives 1 January 1970, 86400 gives 2 January 1970, and
// negative values give earlier dates. A double holds each int32_t exactly, so the cast loses
// nothing.
System::DateTime DateFromSeconds(int32_t seconds)
{
    return System::DateTime::UnixEpoch().AddSeconds(static_cast<double>(seconds));
}
} // namespace

// Plain records

SocialAchievement* GcAchievementData::ToSocialAchievement()
{
    // The flags arrive as integers, and any non-zero value counts as true.
    return SocialAchievement::New(m_Identifier, m_PercentComplete, m_IsCompleted != 0, m_IsHidden != 0,
                                  DateFromSeconds(m_LastReportedDate));
}

SocialAchievementDescription* GcAchievementDescriptionData::ToSocialAchievementDescription()
{
    return SocialAchievementDescription::New(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                             m_UnachievedDescription, m_IsHidden != 0, m_MaximumPoints);
}

SocialScore* GcScoreData::ToSocialScore()
{
    // The low half goes through uint32_t first, or its top bit would be taken for a sign. With
    // high 0 and low -1 the result is 4294967295, not -1; with high 1 and low 5 it is 4294967301.
    // The high half keeps its sign, so high -1 and low -1 give -4294967296 + 4294967295 = -1.
    const int64_t value =
        static_cast<int64_t>(m_ValueHigh) * (int64_t{1} << 32) + static_cast<int64_t>(static_cast<uint32_t>(m_ValueLow));
    return SocialScore::New(m_Category, value, m_PlayerID, DateFromSeconds(m_Date), m_FormattedValue, m_Rank);
}

SocialUserProfile* GcUserProfileData::ToSocialUserProfile()
{
    // Only the exact value 1 makes a friend, unlike the non-zero test the achievement records use.
    // The record carries no presence, so the profile starts as offline.
    return SocialUserProfile::New(alias, playerID, isFriend == 1, kPresenceOffline, image);
}

// Writes the converted profile into one place of an array that ResizeProfileArray has sized
// before. A null array raises, while a bad index is only logged and the record dropped: for an
// array of 3, numbers 0 to 2 are stored, and -1 or 3 leave the array as it was.
void GcUserProfileData::StoreInto(System::ArrayOf<SocialUserProfile*>*& array, int32_t number)
{
    Required(array);
    if (number < 0 || number >= array->GetLength())
    {
        Log("Invalid number of players: index out of range");
        return;
    }
    (*array)[number] = ToSocialUserProfile();
}

// GameCenterPlatform: state

SocialResultCallback* GameCenterPlatform::authenticateCallback = nullptr;
// Each kind of request has one slot, not a queue. A second request of the same kind made before
// the first is answered replaces the callback, and the answers then go to the newer one.
SocialResultCallback* GameCenterPlatform::friendsCallback = nullptr;
// Receives achievementDescriptionCache itself, not a copy made for the call.
SocialAchievementInfosCallback* GameCenterPlatform::achievementDescriptionsCallback = nullptr;
SocialAchievementsCallback* GameCenterPlatform::achievementsCallback = nullptr;
SocialResultCallback* GameCenterPlatform::progressCallback = nullptr;
SocialResultCallback* GameCenterPlatform::scoreCallback = nullptr;
// Serves LoadScores by category, whose scores are passed to the callback. The overload that takes
// a board uses leaderboardCallback and passes only success or failure.
SocialScoresCallback* GameCenterPlatform::scoresCallback = nullptr;
SocialResultCallback* GameCenterPlatform::leaderboardCallback = nullptr;
SocialPlayersCallback* GameCenterPlatform::usersCallback = nullptr;
// Sized by ClearAchievementDescriptions, filled by SetAchievementDescription and handed out by
// TriggerAchievementDescriptionCallback.
System::ArrayOf<SocialAchievementDescription*>* GameCenterPlatform::achievementDescriptionCache = nullptr;
// The friends batch, kept apart from userProfiles so that a friends answer and a users answer can
// be filled in turns without overwriting each other.
System::ArrayOf<SocialUserProfile*>* GameCenterPlatform::friendProfiles = nullptr;
System::ArrayOf<SocialUserProfile*>* GameCenterPlatform::userProfiles = nullptr;
SocialResultCallback* GameCenterPlatform::resetAchievementsCallback = nullptr;
// Created on demand by LocalUserRecord and filled from the engine by PopulateLocalUser. Its
// authenticated flag is what RequireAuthentication reads.
SocialLocalUser* GameCenterPlatform::localUserRecord = nullptr;
// Board requests in the order they were made, searched by IsLeaderboardLoading. A null list also
// means that the static state has not been set up yet, which is what EnsureStaticState tests.
System::Collections::Generic::List<GcLeaderboard*>* GameCenterPlatform::pendingLeaderboards = nullptr;

// Does the work of a managed static constructor on demand. Entry points that touch the arrays or
// the list call it first, directly or through LocalUserRecord, since the engine may deliver data
// before a script has made a request.
void GameCenterPlatform::EnsureStaticState()
{
    if (pendingLeaderboards == nullptr)
        ResetStaticState();
}

// Puts all the static fields back to their starting values, dropping waiting callbacks and the
// local user. The arrays become empty rather than null, so an answer that arrives without a sizing
// step finds length 0 instead of a null reference.
void GameCenterPlatform::ResetStaticState()
{
    authenticateCallback = friendsCallback = progressCallback = scoreCallback = leaderboardCallback =
        resetAchievementsCallback = nullptr;
    achievementDescriptionsCallback = nullptr;
    achievementsCallback = nullptr;
    scoresCallback = nullptr;
    usersCallback = nullptr;
    achievementDescriptionCache = NewArray<SocialAchievementDescription*>(0);
    friendProfiles = NewArray<SocialUserProfile*>(0);
    userProfiles = NewArray<SocialUserProfile*>(0);
    localUserRecord = nullptr;
    // Assigned last because this list marks the state as ready. If one of the allocations above
    // raises during the first set-up, the list is still null and the next EnsureStaticState starts
    // again.
    pendingLeaderboards = Nuvra::Vorpex::New<System::Collections::Generic::List<GcLeaderboard*>>();
}

// Returns the one shared record, creating it on first use, so the result is never null. It is also
// where the record catches up with a sign-in that the engine already knows about.
SocialLocalUser* GameCenterPlatform::LocalUserRecord()
{
    EnsureStaticState();
    if (localUserRecord == nullptr)
        localUserRecord = Nuvra::Vorpex::New<SocialLocalUser>();
    // Refreshes only while the record still has the default id. Once PopulateLocalUser has stored
    // a real id, the comparison fails and later calls skip the five engine queries. The null test
    // comes before StringToUtf8, so a record without an id is left alone.
    if (Internal_Authenticated() && localUserRecord->id != nullptr &&
        Nuvra::Vorpex::StringToUtf8(localUserRecord->id) == Nuvra::EngineString(kDefaultUserId))
        PopulateLocalUser();
    return localUserRecord;
}

SocialLocalUser* GameCenterPlatform::get_localUser()
{
    return LocalUserRecord();
}

// Guards the requests that need a signed-in player. It goes by the flag in the local record, which
// PopulateLocalUser sets, and not by a fresh question to the engine. Because it calls
// LocalUserRecord, the static state is set up by the time it returns, and callers may use
// pendingLeaderboards without a check of their own.
bool GameCenterPlatform::RequireAuthentication()
{
    if (LocalUserRecord()->authenticated)
        return true;
    Log("Not authenticated to the game service: authenticate the local user before making this request.");
    return false;
}

// Copies the engine's present view of the player into the existing record, so references that
// scripts already hold see the new values. It does not create the record: without an earlier
// LocalUserRecord call, Required raises NullReferenceException.
void GameCenterPlatform::PopulateLocalUser()
{
    SocialLocalUser* user = Required(localUserRecord);
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName());
    user->SetUserId(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage());
}

// Requests

void GameCenterPlatform::Authenticate(ISocialLocalPlayer*, SocialResultCallback* callback)
{
    // The callback is stored before the internal call, so an answer given during that call would
    // already find it. The other requests keep the same order.
    authenticateCallback = callback;
    Internal_Authenticate();
}

void GameCenterPlatform::LoadFriends(ISocialLocalPlayer*, SocialResultCallback* callback)
{
    // Goes to the engine without RequireAuthentication. A missing sign-in is answered through
    // FriendsCallbackWrapper instead.
    friendsCallback = callback;
    Internal_LoadFriends();
}

void GameCenterPlatform::LoadAchievementDescriptions(SocialAchievementInfosCallback* callback)
{
    if (!RequireAuthentication())
    {
        // A refused request is answered at once, inside this call, with an empty array rather than
        // null, so the script can loop over it without a check. The callback has to be non-null on
        // this path; on the normal path the trigger tolerates a null one.
        Required(callback)->Invoke(NewArray<SocialAchievementDescription*>(0));
        return;
    }
    achievementDescriptionsCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::ReportProgress(System::String* id, double progress, SocialResultCallback* callback)
{
    if (!RequireAuthentication())
    {
        // The refusal is passed straight to the callback given here and leaves progressCallback
        // untouched, so a report still waiting for its answer keeps its own callback.
        Required(callback)->Invoke(false);
        return;
    }
    progressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::LoadAchievements(SocialAchievementsCallback* callback)
{
    if (!RequireAuthentication())
    {
        Required(callback)->Invoke(NewArray<SocialAchievement*>(0));
        return;
    }
    achievementsCallback = callback;
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportScore(int64_t score, System::String* board, SocialResultCallback* callback)
{
    // With no signed-in player the score is neither sent nor kept for later; the callback gets
    // false and the script has to report it again.
    if (!RequireAuthentication())
    {
        Required(callback)->Invoke(false);
        return;
    }
    scoreCallback = callback;
    Internal_ReportScore(score, board);
}

void GameCenterPlatform::LoadScores(System::String* category, SocialScoresCallback* callback)
{
    if (!RequireAuthentication())
    {
        Required(callback)->Invoke(NewArray<SocialScore*>(0));
        return;
    }
    scoresCallback = callback;
    Internal_LoadScores(category);
}

// Loads scores into the given board instead of passing them to the callback. The board is wrapped
// in a GcLeaderboard, whose setters the engine uses to write results back, and the callback learns
// only whether the load succeeded.
void GameCenterPlatform::LoadScores(ISocialBoard* board, SocialResultCallback* callback)
{
    if (!RequireAuthentication())
    {
        Required(callback)->Invoke(false);
        return;
    }
    leaderboardCallback = callback;
    // The checked cast: another implementation of the interface is refused.
    SocialLeaderboard* leaderboard = nullptr;
    // Null is kept apart from a failed cast: dynamic_cast gives null for a foreign implementation,
    // and only that case raises InvalidCastException.
    if (board != nullptr)
    {
        leaderboard = dynamic_cast<SocialLeaderboard*>(board);
        if (leaderboard == nullptr)
            Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                          "Specified cast is not valid.");
    }
    GcLeaderboard* request = GcLeaderboard::New(leaderboard);
    // Listed before the engine call, so IsLeaderboardLoading can find the request as soon as
    // loading begins. The static list also keeps the request referenced after this method returns.
    pendingLeaderboards->Add(request);
    System::ArrayOf<System::String*>* userIds = Required(Required(leaderboard)->GetUserIds());
    // Naming users replaces the range and the user scope. With two ids, the engine gets the board
    // id, the time scope and the ids, and a range set on the board is not sent. With no ids, a
    // range from 1 with count 10 goes out as from = 1, count = 10, followed by both scopes.
    if (userIds->GetLength() > 0)
        request->Internal_LoadScoresWithUsers(leaderboard->id, leaderboard->timeScope, userIds);
    else
        request->Internal_LoadScores(leaderboard->id, leaderboard->range.from, leaderboard->range.count,
                                     leaderboard->userScope, leaderboard->timeScope);
}

void GameCenterPlatform::LoadUsers(System::ArrayOf<System::String*>* userIds, SocialPlayersCallback* callback)
{
    if (!RequireAuthentication())
    {
        Required(callback)->Invoke(NewArray<SocialUserProfile*>(0));
        return;
    }
    usersCallback = callback;
    Internal_LoadUsers(userIds);
}

void GameCenterPlatform::ResetAllAchievements(SocialResultCallback* callback)
{
    // Sent without an authentication check, so the callback is not answered inside this call by a
    // refusal, as it can be for ReportProgress.
    resetAchievementsCallback = callback;
    Internal_ResetAllAchievements();
}

// Looks for the request that wraps this board and asks the engine about it. Without a signed-in
// player, or when no request contains the board, the answer is false. A board of another
// implementation is not refused with an exception as in LoadScores; the cast simply gives null.
bool GameCenterPlatform::IsLeaderboardLoading(ISocialBoard* board)
{
    if (!RequireAuthentication())
        return false;
    SocialLeaderboard* leaderboard = board != nullptr ? dynamic_cast<SocialLeaderboard*>(board) : nullptr;
    for (int32_t i = 0; i < pendingLeaderboards->GetCount(); ++i)
    {
        GcLeaderboard* request = (*pendingLeaderboards)[i];
        // The first match in the order of the requests decides, and later entries are not asked.
        if (request->Contains(leaderboard))
            return request->Loading();
    }
    return false;
}

void GameCenterPlatform::ShowAchievementsUI()
{
    Internal_ShowAchievementsUI();
}

void GameCenterPlatform::ShowLeaderboardUI()
{
    Internal_ShowLeaderboardUI();
}

void GameCenterPlatform::ShowLeaderboardUI(System::String* id, int32_t timeScope)
{
    Internal_ShowSpecificLeaderboardUI(id, timeScope);
}

void GameCenterPlatform::ShowDefaultAchievementBanner(bool value)
{
    Internal_ShowDefaultAchievementBanner(value);
}

SocialLeaderboard* GameCenterPlatform::NewLeaderboard()
{
    return Nuvra::Vorpex::New<SocialLeaderboard>();
}

SocialAchievement* GameCenterPlatform::NewAchievement()
{
    return SocialAchievement::New();
}

// Answers from the engine

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    // The record is refreshed before the callback runs, so a script that reads localUser inside
    // its callback sees the new name, id and flag. This happens for a failed sign-in too, which
    // brings the flag in line with the engine.
    PopulateLocalUser();
    if (authenticateCallback != nullptr)
    {
        // The slot is emptied before the call, so a request the callback
        // makes is not lost.
        SocialResultCallback* callback = authenticateCallback;
        authenticateCallback = nullptr;
        // Only result 1 is reported as success; 0 and all other values reach the script as false.
        callback->Invoke(result == 1);
    }
}

void GameCenterPlatform::FriendsCallbackWrapper(int32_t result)
{
    // Friends asked for without a signed-in player: the same answer as an
    // empty batch's trigger with that result.
    TriggerFriendsCallbackWrapper(result);
}

// First step of a friends batch. For two friends the order is ClearFriends(2), SetFriends for
// numbers 0 and 1, SetFriendImage where there is a picture, then TriggerFriendsCallbackWrapper(1).
void GameCenterPlatform::ClearFriends(int32_t size)
{
    EnsureStaticState();
    ResizeProfileArray(friendProfiles, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
{
    EnsureStaticState();
    data.StoreInto(friendProfiles, number);
}

// The profile at this number must have been stored by SetFriends before, since the image is set on
// that object.
void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    EnsureStaticState();
    SafeSetUserImage(friendProfiles, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    // Ends the batch. The profiles are attached to the local user first because the callback
    // receives only a bool and the script reads the friends from the user. The list is attached
    // whatever the result is, and also when no callback is waiting.
    EnsureStaticState();
    if (friendProfiles != nullptr)
        LocalUserRecord()->SetFriends(friendProfiles);
    if (friendsCallback != nullptr)
        friendsCallback->Invoke(result == 1);
}

// Runs the same steps as the friends batch on its own array; the number of profiles must be known
// before the first SetUser.
void GameCenterPlatform::ClearUsers(int32_t size)
{
    EnsureStaticState();
    ResizeProfileArray(userProfiles, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
{
    EnsureStaticState();
    data.StoreInto(userProfiles, number);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
{
    EnsureStaticState();
    SafeSetUserImage(userProfiles, texture, number);
}

// Unlike the friends trigger, this one passes the profiles themselves to the callback and leaves
// the local user alone. There is no result code, so a failed look-up can show only through the
// contents of the array.
void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    EnsureStaticState();
    if (usersCallback != nullptr)
        usersCallback->Invoke(userProfiles);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    EnsureStaticState();
    // A new array is made only when the size changes. With an equal size the array and its entries
    // stay, and SetAchievementDescription replaces them one by one.
    if (achievementDescriptionCache == nullptr || achievementDescriptionCache->GetLength() != size)
        achievementDescriptionCache = NewArray<SocialAchievementDescription*>(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    EnsureStaticState();
    System::ArrayOf<SocialAchievementDescription*>* cache = Required(achievementDescriptionCache);
    // A bad index raises here, as a managed array would, while the image setter below logs it and
    // goes on.
    if (number < 0 || number >= cache->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    (*cache)[number] = data.ToSocialAchievementDescription();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    EnsureStaticState();
    System::ArrayOf<SocialAchievementDescription*>* cache = Required(achievementDescriptionCache);
    if (number < 0 || number >= cache->GetLength())
    {
        Log("Achievement description image index out of range");
        return;
    }
    // An entry that SetAchievementDescription has not filled is null and raises
    // NullReferenceException, so the description has to come before its image.
    Required((*cache)[number])->SetImage(texture);
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    EnsureStaticState();
    if (achievementDescriptionsCallback == nullptr || achievementDescriptionCache == nullptr)
        return;
    // An empty result is logged but still delivered, so the script is not left waiting for an
    // answer.
    if (achievementDescriptionCache->GetLength() == 0)
        Log("No achievement descriptions returned");
    achievementDescriptionsCallback->Invoke(achievementDescriptionCache);
}

// Takes the whole result in one call, so no sizing or filling steps come before it. Without a
// waiting callback it returns before looking at the array; a null array therefore raises only when
// there is someone to answer.
void GameCenterPlatform::AchievementCallbackWrapper(System::ArrayOf<GcAchievementData>* result)
{
    if (achievementsCallback == nullptr)
        return;
    Required(result);
    if (result->GetLength() == 0)
        Log("No achievements returned");
    // The result array has the same length and order as the engine's, with each record converted
    // to its own managed object.
    auto* achievements = NewArray<SocialAchievement*>(result->GetLength());
    for (int32_t i = 0; i < result->GetLength(); ++i)
        (*achievements)[i] = (*result)[i].ToSocialAchievement();
    achievementsCallback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    // The callback stays in its slot after the call, in contrast to the authentication answer, so
    // a further answer of this kind reaches it again until another request replaces it.
    if (progressCallback != nullptr)
        progressCallback->Invoke(success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    if (scoreCallback != nullptr)
        scoreCallback->Invoke(success);
}

// Answers LoadScores by category. It follows the same pattern as the achievements answer, except
// that an empty result is passed on without a log line.
void GameCenterPlatform::ScoreLoaderCallbackWrapper(System::ArrayOf<GcScoreData>* result)
{
    if (scoresCallback == nullptr)
        return;
    Required(result);
    auto* scores = NewArray<SocialScore*>(result->GetLength());
    for (int32_t i = 0; i < result->GetLength(); ++i)
        (*scores)[i] = (*result)[i].ToSocialScore();
    scoresCallback->Invoke(scores);
}

// Carries no scores: those reach the board through GcLeaderboard::SetScores, and this call only
// tells the script how the load ended.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    if (leaderboardCallback != nullptr)
        leaderboardCallback->Invoke(success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool success)
{
    if (resetAchievementsCallback != nullptr)
        resetAchievementsCallback->Invoke(success);
}

// Takes the array by reference because it may replace the caller's static field. Going from 3 to 5
// makes a new array and does not copy the old profiles; asking for 3 again keeps the array, with
// its entries in place until they are overwritten.
void GameCenterPlatform::ResizeProfileArray(System::ArrayOf<SocialUserProfile*>*& array, int32_t size)
{
    if (array == nullptr || array->GetLength() != size)
        array = NewArray<SocialUserProfile*>(size);
}

void GameCenterPlatform::SafeSetUserImage(System::ArrayOf<SocialUserProfile*>*& array, Texture2D* texture,
                                          int32_t number)
{
    // A null array or a number outside it is logged and ignored, so a late or surplus image does
    // not stop the engine's call. A null entry inside the range is different: Required raises for
    // it.
    if (array == nullptr || number < 0 || number >= array->GetLength())
    {
        Log("Failed to set user image: the player index is outside the list of players");
        Log("The player image was not changed");
        return;
    }
    Required((*array)[number])->SetImage(texture);
}

// Internal calls

#define GC_STATIC_CALL(Name, Signature, ...)                                                                            \
    InternalCall<"NuvraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #Name, Signature>::Invoke(__VA_ARGS__)

// The macro joins the class prefix and the method name into one string literal that identifies the
// engine function, so renaming a method here also changes the name it asks for. The signature is
// written out by hand at each call and has to agree with the engine's function.
void GameCenterPlatform::Internal_Authenticate() { GC_STATIC_CALL(Internal_Authenticate, void()); }
bool GameCenterPlatform::Internal_Authenticated() { return GC_STATIC_CALL(Internal_Authenticated, bool()); }
System::String* GameCenterPlatform::Internal_UserName()
{
    return GC_STATIC_CALL(Internal_UserName, System::String*());
}
System::String* GameCenterPlatform::Internal_UserID() { return GC_STATIC_CALL(Internal_UserID, System::String*()); }
bool GameCenterPlatform::Internal_Underage() { return GC_STATIC_CALL(Internal_Underage, bool()); }
Texture2D* GameCenterPlatform::Internal_UserImage() { return GC_STATIC_CALL(Internal_UserImage, Texture2D*()); }
void GameCenterPlatform::Internal_LoadFriends() { GC_STATIC_CALL(Internal_LoadFriends, void()); }
void GameCenterPlatform::Internal_LoadAchievementDescriptions()
{
    GC_STATIC_CALL(Internal_LoadAchievementDescriptions, void());
}
void GameCenterPlatform::Internal_LoadAchievements() { GC_STATIC_CALL(Internal_LoadAchievements, void()); }
void GameCenterPlatform::Internal_ReportProgress(System::String* id, double progress)
{
    GC_STATIC_CALL(Internal_ReportProgress, void(System::String*, double), id, progress);
}
void GameCenterPlatform::Internal_ReportScore(int64_t score, System::String* category)
{
    GC_STATIC_CALL(Internal_ReportScore, void(int64_t, System::String*), score, category);
}
void GameCenterPlatform::Internal_LoadScores(System::String* category)
{
    GC_STATIC_CALL(Internal_LoadScores, void(System::String*), category);
}
void GameCenterPlatform::Internal_ShowAchievementsUI() { GC_STATIC_CALL(Internal_ShowAchievementsUI, void()); }
void GameCenterPlatform::Internal_ShowLeaderboardUI() { GC_STATIC_CALL(Internal_ShowLeaderboardUI, void()); }
void GameCenterPlatform::Internal_LoadUsers(System::ArrayOf<System::String*>* userIds)
{
    GC_STATIC_CALL(Internal_LoadUsers, void(System::ArrayOf<System::String*>*), userIds);
}
void GameCenterPlatform::Internal_ResetAllAchievements() { GC_STATIC_CALL(Internal_ResetAllAchievements, void()); }
void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value)
{
    GC_STATIC_CALL(Internal_ShowDefaultAchievementBanner, void(bool), value);
}
// Overloads need distinct names on the engine side: ShowLeaderboardUI with an id and a time scope
// arrives here, and the version without arguments goes to Internal_ShowLeaderboardUI.
void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System::String* id, int32_t timeScope)
{
    GC_STATIC_CALL(Internal_ShowSpecificLeaderboardUI, void(System::String*, int32_t), id, timeScope);
}
#undef GC_STATIC_CALL

// GcLeaderboard

GcLeaderboard* GcLeaderboard::New(SocialLeaderboard* board)
{
    // Ties the request to the script's board. The setters below write through this reference, and
    // each of them does nothing when it is null.
    GcLeaderboard* request = Nuvra::Vorpex::New<GcLeaderboard>();
    request->m_GenericLeaderboard = board;
    return request;
}

// Converts the engine's records and replaces the board's scores with the whole new array in one
// call, so the script does not see a half-converted list. The null test on the board comes first,
// so data is checked only when there is somewhere to put it.
void GcLeaderboard::SetScores(System::ArrayOf<GcScoreData>* data)
{
    if (m_GenericLeaderboard == nullptr)
        return;
    Required(data);
    auto* scores = NewArray<SocialScore*>(data->GetLength());
    for (int32_t i = 0; i < data->GetLength(); ++i)
        (*scores)[i] = (*data)[i].ToSocialScore();
    m_GenericLeaderboard->SetScores(scores);
}

// Takes the player's own score as a single record, separate from the array in SetScores.
void GcLeaderboard::SetLocalScore(GcScoreData data)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetLocalScore(data.ToSocialScore());
}

void GcLeaderboard::SetMaxRange(uint32_t value)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetMaxRange(value);
}

void GcLeaderboard::SetTitle(System::String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetTitle(title);
}

// Passes this as the first argument, which is why each signature below begins with GcLeaderboard*.
// __VA_OPT__ adds the comma only when more arguments follow: Loading expands to Invoke(this), with
// no stray comma.
#define GC_BOARD_CALL(Name, Signature, ...)                                                                             \
    InstanceInternalCall<"NuvraEngine.SocialPlatforms.GameCenter.GcLeaderboard::" #Name, Signature>::Invoke(          \
        this __VA_OPT__(, ) __VA_ARGS__)

// The last four parameters are all int32_t, so swapping the two scopes or the range values would
// still compile. The order here has to match the signature and the call in
// GameCenterPlatform::LoadScores.
void GcLeaderboard::Internal_LoadScores(System::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    GC_BOARD_CALL(Internal_LoadScores, void(GcLeaderboard*, System::String*, int32_t, int32_t, int32_t, int32_t),
                  category, from, count, playerScope, timeScope);
}

// The time scope stands before the ids here, directly after the category, and neither a range nor
// a player scope is passed.
void GcLeaderboard::Internal_LoadScoresWithUsers(System::String* category, int32_t timeScope,
                                                 System::ArrayOf<System::String*>* userIds)
{
    GC_BOARD_CALL(Internal_LoadScoresWithUsers,
                  void(GcLeaderboard*, System::String*, int32_t, System::ArrayOf<System::String*>*), category,
                  timeScope, userIds);
}

// Asks the engine each time; no loading flag is kept on the managed side.
bool GcLeaderboard::Loading()
{
    return GC_BOARD_CALL(Loading, bool(GcLeaderboard*));
}

void GcLeaderboard::Dispose()
{
    GC_BOARD_CALL(Dispose, void(GcLeaderboard*));
}
#undef GC_BOARD_CALL

// A request that the collector finalizes goes through the same engine call as an explicit Dispose.
void GcLeaderboard::Finalize()
{
    Dispose();
}

// Registration

VORPEX_BEGIN_VALUE_TYPE(GcAchievementData, "NuvraEngine.SocialPlatforms.GameCenter", "GcAchievementData",
                        kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Identifier, kFieldPublic)
    VORPEX_FIELD(m_PercentComplete, kFieldPublic)
    VORPEX_FIELD(m_IsCompleted, kFieldPublic)
    VORPEX_FIELD(m_IsHidden, kFieldPublic)
    VORPEX_FIELD(m_LastReportedDate, kFieldPublic)
    VORPEX_METHOD(ToSocialAchievement)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(GcAchievementDescriptionData, "NuvraEngine.SocialPlatforms.GameCenter",
                        "GcAchievementDescriptionData", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Identifier, kFieldPublic)
    VORPEX_FIELD(m_Title, kFieldPublic)
    VORPEX_FIELD(m_Image, kFieldPublic)
    VORPEX_FIELD(m_AchievedDescription, kFieldPublic)
    VORPEX_FIELD(m_UnachievedDescription, kFieldPublic)
    VORPEX_FIELD(m_IsHidden, kFieldPublic)
    VORPEX_FIELD(m_MaximumPoints, kFieldPublic)
    VORPEX_METHOD(ToSocialAchievementDescription)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(GcScoreData, "NuvraEngine.SocialPlatforms.GameCenter", "GcScoreData", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Category, kFieldPublic)
    VORPEX_FIELD(m_ValueLow, kFieldPublic)
    VORPEX_FIELD(m_ValueHigh, kFieldPublic)
    VORPEX_FIELD(m_Date, kFieldPublic)
    VORPEX_FIELD(m_FormattedValue, kFieldPublic)
    VORPEX_FIELD(m_PlayerID, kFieldPublic)
    VORPEX_FIELD(m_Rank, kFieldPublic)
    VORPEX_METHOD(ToSocialScore)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(GcUserProfileData, "NuvraEngine.SocialPlatforms.GameCenter", "GcUserProfileData",
                        kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(alias, kFieldPublic)
    VORPEX_FIELD(playerID, kFieldPublic)
    VORPEX_FIELD(isFriend, kFieldPublic)
    VORPEX_FIELD(image, kFieldPublic)
    VORPEX_METHOD(ToSocialUserProfile)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GameCenterPlatform, "NuvraEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
                   kEngineImageName, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialBackend)
    VORPEX_FIELD(authenticateCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(friendsCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(achievementDescriptionsCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(achievementsCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(progressCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(scoreCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(scoresCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(leaderboardCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(usersCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(achievementDescriptionCache, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(friendProfiles, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(userProfiles, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(resetAchievementsCallback, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(localUserRecord, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(pendingLeaderboards, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD_EX("AuthenticateCallbackWrapper", &Self::AuthenticateCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("FriendsCallbackWrapper", &Self::FriendsCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ClearFriends", &Self::ClearFriends, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetFriends", &Self::SetFriends, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetFriendImage", &Self::SetFriendImage, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("TriggerFriendsCallbackWrapper", &Self::TriggerFriendsCallbackWrapper,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ClearUsers", &Self::ClearUsers, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetUser", &Self::SetUser, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetUserImage", &Self::SetUserImage, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("TriggerUsersCallbackWrapper", &Self::TriggerUsersCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ClearAchievementDescriptions", &Self::ClearAchievementDescriptions,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetAchievementDescription", &Self::SetAchievementDescription, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SetAchievementDescriptionImage", &Self::SetAchievementDescriptionImage,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("TriggerAchievementDescriptionCallback", &Self::TriggerAchievementDescriptionCallback,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("AchievementCallbackWrapper", &Self::AchievementCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ProgressCallbackWrapper", &Self::ProgressCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ScoreCallbackWrapper", &Self::ScoreCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ScoreLoaderCallbackWrapper", &Self::ScoreLoaderCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("LeaderboardCallbackWrapper", &Self::LeaderboardCallbackWrapper, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("TriggerResetAchievementCallback", &Self::TriggerResetAchievementCallback,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("PopulateLocalUser", &Self::PopulateLocalUser, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("SafeSetUserImage", &Self::SafeSetUserImage, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("RequireAuthentication", &Self::RequireAuthentication, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("ResizeProfileArray", &Self::ResizeProfileArray, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD(Authenticate)
    VORPEX_METHOD(LoadFriends)
    VORPEX_METHOD(LoadAchievementDescriptions)
    VORPEX_METHOD(ReportProgress)
    VORPEX_METHOD(LoadAchievements)
    VORPEX_METHOD(ReportScore)
    VORPEX_METHOD_EX("LoadScores", static_cast<void (Self::*)(System::String*, SocialScoresCallback*)>(&Self::LoadScores),
                     kMethodPublic)
    VORPEX_METHOD_EX("LoadScores", static_cast<void (Self::*)(ISocialBoard*, SocialResultCallback*)>(&Self::LoadScores),
                     kMethodPublic)
    VORPEX_METHOD(LoadUsers)
    VORPEX_METHOD(ResetAllAchievements)
    VORPEX_METHOD(get_localUser)
    VORPEX_METHOD(IsLeaderboardLoading)
    VORPEX_METHOD(ShowAchievementsUI)
    VORPEX_METHOD_EX("ShowLeaderboardUI", static_cast<void (Self::*)()>(&Self::ShowLeaderboardUI), kMethodPublic)
    VORPEX_METHOD_EX("ShowLeaderboardUI", static_cast<void (Self::*)(System::String*, int32_t)>(&Self::ShowLeaderboardUI),
                     kMethodPublic)
    VORPEX_METHOD_EX("ShowDefaultAchievementBanner", &Self::ShowDefaultAchievementBanner, kMethodPublic | kMethodStatic)
    VORPEX_METHOD(NewLeaderboard)
    VORPEX_METHOD(NewAchievement)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GcLeaderboard, "NuvraEngine.SocialPlatforms.GameCenter", "GcLeaderboard", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate)
    VORPEX_FIELD(m_GenericLeaderboard, kFieldPrivate)
    VORPEX_METHOD(Contains)
    VORPEX_METHOD(SetScores)
    VORPEX_METHOD(SetLocalScore)
    VORPEX_METHOD(SetMaxRange)
    VORPEX_METHOD(SetTitle)
    VORPEX_METHOD(Loading)
    VORPEX_METHOD(Dispose)
VORPEX_END_CLASS()

void RegisterGameCenterApiClasses()
{
    // The calls are made for their side effect: asking for a class the first time registers it,
    // and the returned value is not needed. A class added to this namespace needs its own line
    // here, or a look-up by name finds it only after some other code has used it.
    RegisterSocialRecordClasses();
    GcAchievementData::VorpexClass();
    GcAchievementDescriptionData::VorpexClass();
    GcScoreData::VorpexClass();
    GcUserProfileData::VorpexClass();
    GameCenterPlatform::VorpexClass();
    GcLeaderboard::VorpexClass();
}
} // namespace NuvraEngine::SocialPlatforms::GameCenter
