/*
 * Holds social data in managed records that check nothing: the inline setters store the pointer or
 * number they get, and the getters hand the same one back. An array, string or texture is
 * therefore shared between a record and whoever supplied it, not copied. Scripts pass records
 * around as interface pointers, while the request callbacks deliver arrays of the concrete
 * classes. Achievements, descriptions and scores are built by static New functions; leaderboards
 * and profiles also have a ManagedConstructor. The local user is a profile with sign-in state and
 * friends added, so the profile setters work on it too.
 */
#pragma once
// The social platform's results as scripts receive them (namespace
// NuvraEngine.SocialPlatforms): achievements and their descriptions,
// scores, leaderboards, player profiles and the local player, plain managed
// objects with read accessors, the few setters the platform fills them
// through, and text forms for logging. Scripts see them through the small
// interfaces below, which the platform casts back to these classes.
//
//   SocialLeaderboard* board = GameCenterPlatform::NewLeaderboard();   // range (1, 10), all time, everyone
//   board->set_id(NewString("best_depth"));
//   platform->LoadScores(board, callback);
//
// The callback types: one argument each, no result.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedDateTime.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <cstdint>

namespace NuvraEngine::SocialPlatforms
{
// Declared ahead because the callback signatures below name these classes in pointer arrays before
// their definitions appear. Pointers to an incomplete class are enough for that.
class SocialAchievement;
class SocialAchievementDescription;
class SocialScore;
class SocialUserProfile;

// The interfaces scripts hold the records by. Each names the one thing
// every implementation must answer: its identifier.
class ISocialAchievement
{
    // The records inherit System::Object first and the interface second, so the interface part may
    // sit at another address than the object. Go from one to the other with a real C++ cast;
    // reinterpreting the pointer could land on the wrong bytes.
    VORPEX_INTERFACE(ISocialAchievement)
    virtual System::String* get_id() = 0;

protected:
    // Protected and not virtual, so deleting a record through an interface pointer does not
    // compile. The interface gives access to a record, never ownership of it. The other interfaces
    // here follow the same pattern.
    ~ISocialAchievement() = default;
};
// The text repeats the C++ namespace and class name with dots between them. Renaming or moving a
// type means changing this text along with it.
VORPEX_MANAGED_NAME(ISocialAchievement, "NuvraEngine.SocialPlatforms.ISocialAchievement")

class ISocialAchievementInfo
{
    VORPEX_INTERFACE(ISocialAchievementInfo)
    virtual System::String* get_id() = 0;

protected:
    ~ISocialAchievementInfo() = default;
};
VORPEX_MANAGED_NAME(ISocialAchievementInfo, "NuvraEngine.SocialPlatforms.ISocialAchievementInfo")

class ISocialScore
{
    // A score has no identifier of its own, so it answers with the id of the leaderboard it
    // belongs to. Several scores can therefore give the same answer, which makes it unfit as a
    // unique key.
    VORPEX_INTERFACE(ISocialScore)
    virtual System::String* get_leaderboardId() = 0;

protected:
    ~ISocialScore() = default;
};
VORPEX_MANAGED_NAME(ISocialScore, "NuvraEngine.SocialPlatforms.ISocialScore")

class ISocialBoard
{
    VORPEX_INTERFACE(ISocialBoard)
    virtual System::String* get_id() = 0;

protected:
    ~ISocialBoard() = default;
};
VORPEX_MANAGED_NAME(ISocialBoard, "NuvraEngine.SocialPlatforms.ISocialBoard")

class ISocialPlayer
{
    VORPEX_INTERFACE(ISocialPlayer)
    virtual System::String* get_id() = 0;

protected:
    ~ISocialPlayer() = default;
};
VORPEX_MANAGED_NAME(ISocialPlayer, "NuvraEngine.SocialPlatforms.ISocialPlayer")

class ISocialLocalPlayer
{
    // Asks for the sign-in state instead of an identifier. The id of a SocialLocalUser is reached
    // through its other interface, ISocialPlayer, which it inherits from SocialUserProfile.
    VORPEX_INTERFACE(ISocialLocalPlayer)
    virtual bool get_authenticated() = 0;

protected:
    ~ISocialLocalPlayer() = default;
};
VORPEX_MANAGED_NAME(ISocialLocalPlayer, "NuvraEngine.SocialPlatforms.ISocialLocalPlayer")

class ISocialBackend
{
    // The local player comes back as the narrow interface, which offers just get_authenticated.
    // Friends, name and image need a cast to SocialLocalUser.
    VORPEX_INTERFACE(ISocialBackend)
    virtual ISocialLocalPlayer* get_localPlayer() = 0;

protected:
    ~ISocialBackend() = default;
};
VORPEX_MANAGED_NAME(ISocialBackend, "NuvraEngine.SocialPlatforms.ISocialBackend")

// The callback types of the platform's requests.
class SocialResultCallback : public System::MulticastDelegate
{
    // Carries success or failure as a single bool. There is no room for a reason, so a handler
    // cannot tell one failure from another by its argument.
    VORPEX_CLASS(SocialResultCallback, System::MulticastDelegate)
    void Invoke(bool success);
};
VORPEX_MANAGED_NAME(SocialResultCallback, "NuvraEngine.SocialPlatforms.SocialResultCallback")

class SocialAchievementsCallback : public System::MulticastDelegate
{
    // The elements are typed as the concrete class, not as ISocialAchievement, so a handler can
    // read percentCompleted or the date without casting. The other array callbacks do the same
    // with their records.
    VORPEX_CLASS(SocialAchievementsCallback, System::MulticastDelegate)
    void Invoke(System::ArrayOf<SocialAchievement*>* achievements);
};
VORPEX_MANAGED_NAME(SocialAchievementsCallback, "NuvraEngine.SocialPlatforms.SocialAchievementsCallback")

class SocialAchievementInfosCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(SocialAchievementInfosCallback, System::MulticastDelegate)
    void Invoke(System::ArrayOf<SocialAchievementDescription*>* descriptions);
};
VORPEX_MANAGED_NAME(SocialAchievementInfosCallback, "NuvraEngine.SocialPlatforms.SocialAchievementInfosCallback")

class SocialScoresCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(SocialScoresCallback, System::MulticastDelegate)
    void Invoke(System::ArrayOf<SocialScore*>* scores);
};
VORPEX_MANAGED_NAME(SocialScoresCallback, "NuvraEngine.SocialPlatforms.SocialScoresCallback")

class SocialPlayersCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(SocialPlayersCallback, System::MulticastDelegate)
    void Invoke(System::ArrayOf<SocialUserProfile*>* players);
};
VORPEX_MANAGED_NAME(SocialPlayersCallback, "NuvraEngine.SocialPlatforms.SocialPlayersCallback")

// The fixed texts several defaults share.
inline constexpr const char* kDefaultUserId = "0";
// These defaults are plain char texts, while the records hold System::String pointers. A managed
// string has to be made from them before one can be stored in a field.
inline constexpr const char* kDefaultUserName = "Uninitialized";
inline constexpr const char* kDefaultBoardText = "unknown";
// Has the same text as the leaderboard default but is a constant of its own, so either can change
// without affecting the other.
inline constexpr const char* kDefaultAchievementId = "unknown";
// The presence code every profile the platform converts gets (offline).
inline constexpr int32_t kPresenceOffline = 3;
// The scopes are plain int32_t codes in SocialLeaderboard, and its setters accept any number.
// These two name the values for all time and for everyone.
inline constexpr int32_t kTimeScopeAllTime = 2;
inline constexpr int32_t kUserScopeGlobal = 0;

struct ScoreRange
{
    // A value type: it is copied on assignment and on return, unlike the records below, which are
    // handed around by pointer.
    VORPEX_VALUE_TYPE(ScoreRange)
    int32_t from;
    int32_t count;
    // Fills the members by position, so New(1, 10) gives from 1 and count 10. Swapping the two
    // declarations above would silently swap the values too. Nothing rejects a zero or negative
    // number.
    static ScoreRange New(int32_t from, int32_t count) { return ScoreRange{from, count}; }
};
VORPEX_MANAGED_NAME(ScoreRange, "NuvraEngine.SocialPlatforms.ScoreRange")

class SocialAchievement : public System::Object, public ISocialAchievement
{
    VORPEX_CLASS(SocialAchievement, System::Object)
    static SocialAchievement* New(System::String* id, double percentCompleted, bool completed, bool hidden,
                                  System::DateTime lastReportedDate);
    // Takes just the id and the percentage; the completed and hidden flags and the date are not
    // the caller's to choose here. Use the five-argument form when they matter.
    static SocialAchievement* New(System::String* id, double percentCompleted);
    static SocialAchievement* New();

    System::String* get_id() override { return id; }
    void set_id(System::String* value) { id = value; }
    double get_percentCompleted() const { return percentCompleted; }
    // Stores the number as given, without clamping, and leaves completed alone: setting 100.0 on a
    // record whose completed is false still has get_completed return false.
    void set_percentCompleted(double value) { percentCompleted = value; }
    bool get_completed() const { return completed; }
    bool get_hidden() const { return hidden; }
    System::DateTime get_lastReportedDate() const { return lastReportedDate; }
    System::String* ToString();

    // The two flags and the date have getters but no setters, so after construction they change
    // only by writing the fields directly.
    bool completed;
    bool hidden;
    System::DateTime lastReportedDate;
    System::String* id;
    double percentCompleted;
};
VORPEX_MANAGED_NAME(SocialAchievement, "NuvraEngine.SocialPlatforms.SocialAchievement")

class SocialAchievementDescription : public System::Object, public ISocialAchievementInfo
{
    VORPEX_CLASS(SocialAchievementDescription, System::Object)
    static SocialAchievementDescription* New(System::String* id, System::String* title, Texture2D* image,
                                             System::String* achievedDescription,
                                             System::String* unachievedDescription, bool hidden, int32_t points);

    // Replaces the image after construction, so a description can be created first and get its
    // texture later. Until then get_image returns whatever New was given, which a caller should
    // allow to be null.
    void SetImage(Texture2D* texture) { image = texture; }
    System::String* get_id() override { return id; }
    void set_id(System::String* value) { id = value; }
    System::String* get_title() const { return title; }
    Texture2D* get_image() const { return image; }
    System::String* get_achievedDescription() const { return achievedDescription; }
    System::String* get_unachievedDescription() const { return unachievedDescription; }
    bool get_hidden() const { return hidden; }
    int32_t get_points() const { return points; }
    System::String* ToString();

    System::String* title;
    Texture2D* image;
    System::String* achievedDescription;
    System::String* unachievedDescription;
    bool hidden;
    int32_t points;
    System::String* id;
};
VORPEX_MANAGED_NAME(SocialAchievementDescription, "NuvraEngine.SocialPlatforms.SocialAchievementDescription")

class SocialScore : public System::Object, public ISocialScore
{
    VORPEX_CLASS(SocialScore, System::Object)
    // Dated now, no formatted text, the default user, rank -1.
    static SocialScore* New(System::String* leaderboardId, int64_t value);
    // The full form, for a score whose user, date, text and rank are already known. The value is
    // 64 bits wide while the rank is 32, so the two must not be mixed up in the argument list.
    static SocialScore* New(System::String* leaderboardId, int64_t value, System::String* userId,
                            System::DateTime date, System::String* formattedValue, int32_t rank);

    System::String* get_leaderboardId() override { return leaderboardId; }
    // The parameter is not called value because this class has a field of that name, which it
    // would hide. set_value avoids the same clash by calling its parameter number.
    void set_leaderboardId(System::String* text) { leaderboardId = text; }
    int64_t get_value() const { return value; }
    // Changes the raw number alone. formattedValue, rank and date keep what they held, so a score
    // set from 100 to 250 still shows the text made for 100.
    void set_value(int64_t number) { value = number; }
    System::DateTime get_date() const { return date; }
    System::String* get_formattedValue() const { return formattedValue; }
    System::String* get_userID() const { return userId; }
    int32_t get_rank() const { return rank; }
    System::String* ToString();

    System::DateTime date;
    System::String* formattedValue;
    System::String* userId;
    int32_t rank;
    System::String* leaderboardId;
    int64_t value;
};
VORPEX_MANAGED_NAME(SocialScore, "NuvraEngine.SocialPlatforms.SocialScore")

class SocialLeaderboard : public System::Object, public ISocialBoard
{
    VORPEX_CLASS(SocialLeaderboard, System::Object)
    void ManagedConstructor() override;

    void SetLocalScore(SocialScore* score) { localScore = score; }
    void SetMaxRange(uint32_t range) { maxRange = range; }
    // Keeps the array itself, replacing the previous one instead of adding to it. A caller that
    // later writes to its array also changes what get_scores shows.
    void SetScores(System::ArrayOf<SocialScore*>* array) { scores = array; }
    void SetTitle(System::String* text) { title = text; }
    System::ArrayOf<System::String*>* GetUserIds() { return userIds; }
    // Stores the caller's array, and GetUserIds returns that same object. Changing an element
    // through either reference changes the filter for both.
    void SetUserFilter(System::ArrayOf<System::String*>* ids) { userIds = ids; }

    System::String* get_id() override { return id; }
    void set_id(System::String* text) { id = text; }
    int32_t get_userScope() const { return userScope; }
    void set_userScope(int32_t scope) { userScope = scope; }
    // Returns a copy, so altering the result does not touch the leaderboard. To change the range,
    // build a new ScoreRange and pass it to set_range.
    ScoreRange get_range() const { return range; }
    void set_range(ScoreRange value) { range = value; }
    int32_t get_timeScope() const { return timeScope; }
    void set_timeScope(int32_t scope) { timeScope = scope; }
    // Has no matching setter: scripts can read the state, and code that changes it writes the
    // field.
    bool get_loading() const { return loading; }
    SocialScore* get_localUserScore() const { return localScore; }
    // Unsigned, while ScoreRange::count is signed. Comparing the two directly converts the count,
    // so a count of -1 would become 4294967295; check for negative values first.
    uint32_t get_maxRange() const { return maxRange; }
    System::ArrayOf<SocialScore*>* get_scores() const { return scores; }
    System::String* get_title() const { return title; }
    System::String* ToString();

    bool loading;
    SocialScore* localScore;
    uint32_t maxRange;
    System::ArrayOf<SocialScore*>* scores;
    System::String* title;
    System::ArrayOf<System::String*>* userIds;
    System::String* id;
    int32_t userScope;
    ScoreRange range;
    int32_t timeScope;
};
VORPEX_MANAGED_NAME(SocialLeaderboard, "NuvraEngine.SocialPlatforms.SocialLeaderboard")

class SocialUserProfile : public System::Object, public ISocialPlayer
{
    VORPEX_CLASS(SocialUserProfile, System::Object)
    // The defaults, with a new 32 by 32 image.
    void ManagedConstructor() override;
    // Sets friendship and presence at creation. Neither has a setter, whereas name, id and image
    // can be replaced later.
    static SocialUserProfile* New(System::String* userName, System::String* id, bool isFriend, int32_t state,
                                  Texture2D* image);

    void SetUserName(System::String* text) { userName = text; }
    void SetUserId(System::String* text) { id = text; }
    void SetImage(Texture2D* texture) { image = texture; }
    System::String* get_userName() const { return userName; }
    System::String* get_id() override { return id; }
    bool get_isFriend() const { return isFriend; }
    int32_t get_state() const { return state; }
    Texture2D* get_image() const { return image; }
    System::String* ToString();

    System::String* userName;
    System::String* id;
    bool isFriend;
    int32_t state;
    Texture2D* image;
};
VORPEX_MANAGED_NAME(SocialUserProfile, "NuvraEngine.SocialPlatforms.SocialUserProfile")

class SocialLocalUser : public SocialUserProfile, public ISocialLocalPlayer
{
    VORPEX_CLASS(SocialLocalUser, SocialUserProfile)
    void ManagedConstructor() override;

    // Replaces the whole friends list with the given array. The entries are ordinary profiles, so
    // a friend has no authenticated or underage state.
    void SetFriends(System::ArrayOf<SocialUserProfile*>* array) { friends = array; }
    // Changes the flag in place, so code already holding this local user sees the new sign-in
    // state at its next get_authenticated call. Name, id and friends are not cleared when it turns
    // false.
    void SetAuthenticated(bool value) { authenticated = value; }
    void SetUnderage(bool value) { underage = value; }
    bool get_authenticated() override { return authenticated; }
    bool get_underage() const { return underage; }
    System::ArrayOf<SocialUserProfile*>* get_friends() const { return friends; }

    System::ArrayOf<SocialUserProfile*>* friends;
    bool authenticated;
    bool underage;
};
VORPEX_MANAGED_NAME(SocialLocalUser, "NuvraEngine.SocialPlatforms.SocialLocalUser")

void RegisterSocialRecordClasses();
} // namespace NuvraEngine::SocialPlatforms
