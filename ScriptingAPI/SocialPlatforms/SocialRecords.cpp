/*
 * Builds the records scripts receive for achievements, scores, leaderboards and players, turns
 * them into text, and calls script delegates with them. Creation runs either through a static New,
 * where shorter forms fill in defaults and pass on to the longest one, or through a
 * ManagedConstructor that gives a fresh object its starting values. The ToString methods join
 * their fields in a std::string through the Text overloads and make a managed string only at the
 * end. The tables in the second half describe the same types to the Vorpex runtime, and
 * RegisterSocialRecordClasses touches each of them once.
 */
#include "ScriptingAPI/SocialPlatforms/SocialRecords.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace NuvraEngine::SocialPlatforms
{
using Nuvra::Vorpex::NewString;

namespace
{
// Used by the records that print bare values in a fixed order. SocialScore and SocialLeaderboard
// print quoted, labelled values instead.
constexpr const char* kSeparator = " - ";

// The overload for managed strings. A null string prints as nothing, so a record with unset text
// can still be printed. Don't pass a C string literal to Text: a const char* converts to bool, so
// that overload would be picked and "True" printed.
std::string Text(const System::String* text)
{
    if (text == nullptr)
        return {};
    // The length is passed along with the data, so the copy doesn't depend on a terminating zero.
    const auto utf8 = Nuvra::Vorpex::StringToUtf8(text);
    return std::string(utf8.data(), utf8.size());
}
// Capitalised, the way .NET prints a Boolean.
std::string Text(bool value)
{
    return value ? "True" : "False";
}
// Up to 15 significant digits with trailing zeros dropped: 100.0 gives "100", 12.5 gives "12.5",
// and 100.0 / 3 gives "33.3333333333333".
std::string Text(double value)
{
    // The longest result has a sign, 15 digits, a point and a three-digit exponent, as in
    // "-1.23456789012345e-308". That is 22 characters, so 40 leaves room to spare.
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%.15g", value);
    return buffer;
}
// The only integer overload. An int32_t converts equally well to bool, double and int64_t, which
// makes a plain call ambiguous, so callers widen such fields first with int64_t{...}.
std::string Text(int64_t value)
{
    return std::to_string(value);
}
// The format is whatever the managed date's own ToString produces; nothing is fixed here.
std::string Text(System::DateTime date)
{
    return Text(date.ToString());
}

// Gives the length of a managed array, or raises a managed NullReferenceException when there is
// none. This differs from Text, which lets a null string pass as empty. RaiseException is relied
// on not to return, since the array is dereferenced right after it.
template <class T>
int32_t LengthOrRaise(System::ArrayOf<T>* array)
{
    if (array == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    return array->GetLength();
}
} // namespace

// DynamicInvoke receives one address per delegate parameter. Here it points at the by-value
// parameter itself, which lives only until this call ends.
void SocialResultCallback::Invoke(bool success)
{
    void* arguments[] = {&success};
    DynamicInvoke(arguments);
}
// For a reference argument the entry is the address of the local pointer variable, not the array
// pointer itself, so the receiving side reads one level deeper. The other array callbacks below
// follow the same pattern.
void SocialAchievementsCallback::Invoke(System::ArrayOf<SocialAchievement*>* achievements)
{
    void* arguments[] = {&achievements};
    DynamicInvoke(arguments);
}
void SocialAchievementInfosCallback::Invoke(System::ArrayOf<SocialAchievementDescription*>* descriptions)
{
    void* arguments[] = {&descriptions};
    DynamicInvoke(arguments);
}
void SocialScoresCallback::Invoke(System::ArrayOf<SocialScore*>* scores)
{
    void* arguments[] = {&scores};
    DynamicInvoke(arguments);
}
void SocialPlayersCallback::Invoke(System::ArrayOf<SocialUserProfile*>* players)
{
    void* arguments[] = {&players};
    DynamicInvoke(arguments);
}

// SocialAchievement

SocialAchievement* SocialAchievement::New(System::String* id, double percentCompleted, bool completed, bool hidden,
                                          System::DateTime lastReportedDate)
{
    // The values are stored as given. Progress isn't clamped, and completed isn't derived from it:
    // 100.0 passed with completed false stays not completed.
    SocialAchievement* achievement = Nuvra::Vorpex::New<SocialAchievement>();
    achievement->id = id;
    achievement->percentCompleted = percentCompleted;
    achievement->completed = completed;
    achievement->hidden = hidden;
    achievement->lastReportedDate = lastReportedDate;
    return achievement;
}

SocialAchievement* SocialAchievement::New(System::String* id, double percentCompleted)
{
    // A record known only by id and progress. It starts as neither completed nor hidden, even at
    // 100.0, and carries the earliest date a DateTime can hold in place of a report time.
    return New(id, percentCompleted, false, false, System::DateTime::get_MinValue());
}

SocialAchievement* SocialAchievement::New()
{
    // Goes through the two-argument form, so the defaults for flags and date are kept in one
    // place.
    return New(NewString(kDefaultAchievementId), 0.0);
}

System::String* SocialAchievement::ToString()
{
    // For id "first_floor", 100.0, completed and not hidden, this gives "first_floor - 100 - True
    // - False - " followed by the date.
    const std::string text = Text(id) + kSeparator + Text(percentCompleted) + kSeparator + Text(completed) +
                             kSeparator + Text(hidden) + kSeparator + Text(lastReportedDate);
    return NewString(text.c_str());
}

// SocialAchievementDescription

SocialAchievementDescription* SocialAchievementDescription::New(System::String* id, System::String* title,
                                                                Texture2D* image, System::String* achievedDescription,
                                                                System::String* unachievedDescription, bool hidden,
                                                                int32_t points)
{
    // The image reference is stored as passed, with no default made for a null one. SetImage is
    // registered below for putting a texture in later.
    SocialAchievementDescription* description = Nuvra::Vorpex::New<SocialAchievementDescription>();
    description->id = id;
    description->title = title;
    description->image = image;
    description->achievedDescription = achievedDescription;
    description->unachievedDescription = unachievedDescription;
    description->hidden = hidden;
    description->points = points;
    return description;
}

System::String* SocialAchievementDescription::ToString()
{
    // Points come before the hidden flag, the reverse of the order in New, and the image is left
    // out. A record might read "first_floor - Climber - Reached it - Reach it - 10 - False".
    const std::string text = Text(id) + kSeparator + Text(title) + kSeparator + Text(achievedDescription) +
                             kSeparator + Text(unachievedDescription) + kSeparator + Text(int64_t{points}) +
                             kSeparator + Text(hidden);
    return NewString(text.c_str());
}

// SocialScore

SocialScore* SocialScore::New(System::String* leaderboardId, int64_t value)
{
    // A score with only a board and a value gets the default user, the time of this call as its
    // date, an empty formatted value and rank -1. It therefore prints as Rank: '-1' until a rank
    // is set. The leaderboard constructor uses this form for its starting local score.
    return New(leaderboardId, value, NewString(kDefaultUserId), System::DateTime::get_Now(), NewString(""), -1);
}

SocialScore* SocialScore::New(System::String* leaderboardId, int64_t value, System::String* userId,
                              System::DateTime date, System::String* formattedValue, int32_t rank)
{
    SocialScore* score = Nuvra::Vorpex::New<SocialScore>();
    score->leaderboardId = leaderboardId;
    score->value = value;
    score->userId = userId;
    score->date = date;
    score->formattedValue = formattedValue;
    score->rank = rank;
    return score;
}

System::String* SocialScore::ToString()
{
    // The Category label shows leaderboardId, and formattedValue isn't printed. Only rank needs
    // widening, as value already has 64 bits. Rank 3 with value 1200 starts as "Rank: '3' Value:
    // '1200'".
    const std::string text = "Rank: '" + Text(int64_t{rank}) + "' Value: '" + Text(value) + "' Category: '" +
                             Text(leaderboardId) + "' PlayerID: '" + Text(userId) + "' Date: '" + Text(date) + "'";
    return NewString(text.c_str());
}

// SocialLeaderboard

void SocialLeaderboard::ManagedConstructor()
{
    // The base part is set up before any field of this class is written.
    System::Object::ManagedConstructor();
    id = NewString(kDefaultBoardText);
    // The second number is a count, not a last position: start at 1 and take 10.
    range = ScoreRange{1, 10};
    userScope = kUserScopeGlobal;
    timeScope = kTimeScopeAllTime;
    loading = false;
    // The board gets a real score object with value 0, not null, so a reader finds a local score
    // before any load has run.
    localScore = SocialScore::New(NewString(kDefaultBoardText), 0);
    maxRange = 0;
    // Empty arrays, not null: ToString raises on a null scores or userIds, so a new board has to
    // have both to be printable.
    scores = Nuvra::Vorpex::NewArray<SocialScore*>(0);
    title = NewString(kDefaultBoardText);
    userIds = Nuvra::Vorpex::NewArray<System::String*>(0);
}

System::String* SocialLeaderboard::ToString()
{
    // Both lengths are read first, so a null array raises before any text is put together.
    const int32_t scoreCount = LengthOrRaise(scores);
    const int32_t userCount = LengthOrRaise(userIds);
    // Scores and UserFilter show how many entries there are, not the entries. A freshly
    // constructed board prints Range: [1,10], MaxRange: '0', Scores: '0' and UserFilter: '0'.
    // Scopes appear as their numbers.
    const std::string text = "ID: '" + Text(id) + "' Title: '" + Text(title) + "' Loading: '" + Text(loading) +
                             "' Range: [" + Text(int64_t{range.from}) + "," + Text(int64_t{range.count}) +
                             "] MaxRange: '" + Text(int64_t{maxRange}) + "' Scores: '" + Text(int64_t{scoreCount}) +
                             "' UserScope: '" + Text(int64_t{userScope}) + "' TimeScope: '" +
                             Text(int64_t{timeScope}) + "' UserFilter: '" + Text(int64_t{userCount}) + "'";
    return NewString(text.c_str());
}

// SocialUserProfile

void SocialUserProfile::ManagedConstructor()
{
    // Runs for profiles made without arguments and, through the chained call in SocialLocalUser,
    // for the local user as well.
    System::Object::ManagedConstructor();
    userName = NewString(kDefaultUserName);
    id = NewString(kDefaultUserId);
    isFriend = false;
    state = kPresenceOffline;
    // Each object built this way allocates a 32 by 32 texture of its own, which adds up if many
    // are made only to be overwritten. The five-argument New avoids that cost.
    image = Texture2D::New(32, 32);
}

SocialUserProfile* SocialUserProfile::New(System::String* userName, System::String* id, bool isFriend,
                                          int32_t state, Texture2D* image)
{
    // The five-argument form sets every field itself: no default image is made.
    SocialUserProfile* profile = static_cast<SocialUserProfile*>(
        Nuvra::Vorpex::AllocateObjectOrRaise(SocialUserProfile::VorpexClass()));
    // The memory was allocated without running ManagedConstructor, so none of its defaults apply
    // here. A field added to this class has to be assigned here as well as in the constructor. A
    // null name, id or image stays null.
    profile->userName = userName;
    profile->id = id;
    profile->isFriend = isFriend;
    profile->state = state;
    profile->image = image;
    return profile;
}

System::String* SocialUserProfile::ToString()
{
    // The id is printed before the name, although New takes the name first. The state appears as
    // its number, and the image is left out.
    const std::string text = Text(id) + kSeparator + Text(userName) + kSeparator + Text(isFriend) + kSeparator +
                             Text(int64_t{state});
    return NewString(text.c_str());
}

// SocialLocalUser

void SocialLocalUser::ManagedConstructor()
{
    // Has to come first: it fills the inherited name, id, state and image, which this class
    // doesn't set itself.
    SocialUserProfile::ManagedConstructor();
    friends = Nuvra::Vorpex::NewArray<SocialUserProfile*>(0);
    authenticated = false;
    underage = false;
}

// From here on, each type is described to the runtime: managed namespace and name, interfaces,
// fields and methods. The interfaces are listed without members, and ISocialLocalPlayer also names
// ISocialPlayer as its parent. A member added to a class needs its own line in that class's table
// to be described, and the static New functions are not listed. SocialLocalUser lists just what it
// adds to SocialUserProfile.
VORPEX_BEGIN_INTERFACE(ISocialAchievement, "NuvraEngine.SocialPlatforms", "ISocialAchievement", kEngineImageName)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialAchievementInfo, "NuvraEngine.SocialPlatforms", "ISocialAchievementInfo",
                       kEngineImageName)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialScore, "NuvraEngine.SocialPlatforms", "ISocialScore", kEngineImageName)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialBoard, "NuvraEngine.SocialPlatforms", "ISocialBoard", kEngineImageName)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialPlayer, "NuvraEngine.SocialPlatforms", "ISocialPlayer", kEngineImageName)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialLocalPlayer, "NuvraEngine.SocialPlatforms", "ISocialLocalPlayer", kEngineImageName)
    VORPEX_IMPLEMENTS(ISocialPlayer)
VORPEX_END_CLASS()
VORPEX_BEGIN_INTERFACE(ISocialBackend, "NuvraEngine.SocialPlatforms", "ISocialBackend", kEngineImageName)
VORPEX_END_CLASS()

#define SOCIAL_CALLBACK_CLASS(Callback)                                                                                \
    VORPEX_BEGIN_CLASS(Callback, "NuvraEngine.SocialPlatforms", #Callback, kEngineImageName,                           \
                       kTypeAttributePublic | kTypeAttributeSealed)                                                    \
        VORPEX_METHOD(Invoke)                                                                                          \
    VORPEX_END_CLASS()
SOCIAL_CALLBACK_CLASS(SocialResultCallback)
SOCIAL_CALLBACK_CLASS(SocialAchievementsCallback)
SOCIAL_CALLBACK_CLASS(SocialAchievementInfosCallback)
SOCIAL_CALLBACK_CLASS(SocialScoresCallback)
SOCIAL_CALLBACK_CLASS(SocialPlayersCallback)
#undef SOCIAL_CALLBACK_CLASS

VORPEX_BEGIN_VALUE_TYPE(ScoreRange, "NuvraEngine.SocialPlatforms", "ScoreRange", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(from, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialAchievement, "NuvraEngine.SocialPlatforms", "SocialAchievement", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialAchievement)
    VORPEX_FIELD(completed, kFieldPrivate)
    VORPEX_FIELD(hidden, kFieldPrivate)
    VORPEX_FIELD(lastReportedDate, kFieldPrivate)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(percentCompleted, kFieldPrivate)
    VORPEX_METHOD(get_id)
    VORPEX_METHOD(set_id)
    VORPEX_METHOD(get_percentCompleted)
    VORPEX_METHOD(set_percentCompleted)
    VORPEX_METHOD(get_completed)
    VORPEX_METHOD(get_hidden)
    VORPEX_METHOD(get_lastReportedDate)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialAchievementDescription, "NuvraEngine.SocialPlatforms", "SocialAchievementDescription",
                   kEngineImageName, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialAchievementInfo)
    VORPEX_FIELD(title, kFieldPrivate)
    VORPEX_FIELD(image, kFieldPrivate)
    VORPEX_FIELD(achievedDescription, kFieldPrivate)
    VORPEX_FIELD(unachievedDescription, kFieldPrivate)
    VORPEX_FIELD(hidden, kFieldPrivate)
    VORPEX_FIELD(points, kFieldPrivate)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_METHOD(SetImage)
    VORPEX_METHOD(get_id)
    VORPEX_METHOD(get_title)
    VORPEX_METHOD(get_image)
    VORPEX_METHOD(get_achievedDescription)
    VORPEX_METHOD(get_unachievedDescription)
    VORPEX_METHOD(get_hidden)
    VORPEX_METHOD(get_points)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialScore, "NuvraEngine.SocialPlatforms", "SocialScore", kEngineImageName, kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialScore)
    VORPEX_FIELD(date, kFieldPrivate)
    VORPEX_FIELD(formattedValue, kFieldPrivate)
    VORPEX_FIELD(userId, kFieldPrivate)
    VORPEX_FIELD(rank, kFieldPrivate)
    VORPEX_FIELD(leaderboardId, kFieldPrivate)
    VORPEX_FIELD(value, kFieldPrivate)
    VORPEX_METHOD(get_leaderboardId)
    VORPEX_METHOD(set_leaderboardId)
    VORPEX_METHOD(get_value)
    VORPEX_METHOD(set_value)
    VORPEX_METHOD(get_rank)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialLeaderboard, "NuvraEngine.SocialPlatforms", "SocialLeaderboard", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialBoard)
    VORPEX_FIELD(loading, kFieldPrivate)
    VORPEX_FIELD(localScore, kFieldPrivate)
    VORPEX_FIELD(maxRange, kFieldPrivate)
    VORPEX_FIELD(scores, kFieldPrivate)
    VORPEX_FIELD(title, kFieldPrivate)
    VORPEX_FIELD(userIds, kFieldPrivate)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(userScope, kFieldPrivate)
    VORPEX_FIELD(range, kFieldPrivate)
    VORPEX_FIELD(timeScope, kFieldPrivate)
    VORPEX_METHOD(SetLocalScore)
    VORPEX_METHOD(SetMaxRange)
    VORPEX_METHOD(SetScores)
    VORPEX_METHOD(SetTitle)
    VORPEX_METHOD(GetUserIds)
    VORPEX_METHOD(SetUserFilter)
    VORPEX_METHOD(get_id)
    VORPEX_METHOD(set_id)
    VORPEX_METHOD(get_userScope)
    VORPEX_METHOD(set_userScope)
    VORPEX_METHOD(get_range)
    VORPEX_METHOD(set_range)
    VORPEX_METHOD(get_timeScope)
    VORPEX_METHOD(set_timeScope)
    VORPEX_METHOD(get_loading)
    VORPEX_METHOD(get_maxRange)
    VORPEX_METHOD(get_title)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialUserProfile, "NuvraEngine.SocialPlatforms", "SocialUserProfile", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialPlayer)
    VORPEX_FIELD(userName, kFieldPrivate)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(isFriend, kFieldPrivate)
    VORPEX_FIELD(state, kFieldPrivate)
    VORPEX_FIELD(image, kFieldPrivate)
    VORPEX_METHOD(SetUserName)
    VORPEX_METHOD(SetUserId)
    VORPEX_METHOD(SetImage)
    VORPEX_METHOD(get_userName)
    VORPEX_METHOD(get_id)
    VORPEX_METHOD(get_isFriend)
    VORPEX_METHOD(get_state)
    VORPEX_METHOD(get_image)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SocialLocalUser, "NuvraEngine.SocialPlatforms", "SocialLocalUser", kEngineImageName,
                   kTypeAttributePublic)
    VORPEX_IMPLEMENTS(ISocialLocalPlayer)
    VORPEX_FIELD(friends, kFieldPrivate)
    VORPEX_FIELD(authenticated, kFieldPrivate)
    VORPEX_FIELD(underage, kFieldPrivate)
    VORPEX_METHOD(SetFriends)
    VORPEX_METHOD(SetAuthenticated)
    VORPEX_METHOD(SetUnderage)
    VORPEX_METHOD(get_authenticated)
    VORPEX_METHOD(get_underage)
VORPEX_END_CLASS()

void RegisterSocialRecordClasses()
{
    // The returned class pointers are dropped; the calls are made for their effect. Interfaces
    // come before the classes that implement them, ScoreRange before SocialLeaderboard, which has
    // a field of that type, and SocialUserProfile before SocialLocalUser, which builds on it. A
    // new type needs a call here in addition to its table above.
    ISocialAchievement::VorpexClass();
    ISocialAchievementInfo::VorpexClass();
    ISocialScore::VorpexClass();
    ISocialBoard::VorpexClass();
    ISocialPlayer::VorpexClass();
    ISocialLocalPlayer::VorpexClass();
    ISocialBackend::VorpexClass();
    SocialResultCallback::VorpexClass();
    SocialAchievementsCallback::VorpexClass();
    SocialAchievementInfosCallback::VorpexClass();
    SocialScoresCallback::VorpexClass();
    SocialPlayersCallback::VorpexClass();
    ScoreRange::VorpexClass();
    SocialAchievement::VorpexClass();
    SocialAchievementDescription::VorpexClass();
    SocialScore::VorpexClass();
    SocialLeaderboard::VorpexClass();
    SocialUserProfile::VorpexClass();
    SocialLocalUser::VorpexClass();
}
} // namespace NuvraEngine::SocialPlatforms
