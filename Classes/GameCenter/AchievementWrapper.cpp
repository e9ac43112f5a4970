/*
 * Connects the scripting side's Game Center calls to the native social service. A request first
 * passes Offers, then goes to the service with a completion that turns the results into managed
 * records and calls or queues the script's callback. Achievement progress is checked against a
 * cache, which the first report loads if nothing has filled it yet. Leaderboard loads are tracked
 * by serial number rather than by pointer, because the managed board may be disposed, collected or
 * loaded again before its results arrive.
 */
#include "Classes/GameCenter/AchievementWrapper.h"

#include "Classes/GameCenter/GameCenterPlatformState.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptingAPI/SocialPlatforms/GameCenterPlatform.h"

#include <map>
#include <memory>
#include <optional>

namespace Nuvra
{
namespace
{
using namespace NuvraEngine::SocialPlatforms::GameCenter;
using Social::SocialAchievementState;
using Social::SocialError;
using Social::SocialScoreEntry;

// No value means that no load has succeeded yet, which differs from a loaded but empty map:
// reportProgress loads from the service in the first case and not in the second.
std::optional<std::map<std::string, SocialAchievementState>> s_AchievementCache;
bool s_DefaultBanner = false;
// The two holder flags are true from the request for a screen until its closing callback, or until
// ForgetCache.
bool s_AchievementHolder = false;
bool s_LeaderboardHolder = false;

System::String* ManagedText(const std::string& text)
{
    return Vorpex::NewString(text.c_str());
}

// Needs both an available Game Center and the class for this kind. A request that fails the test
// ends there, with no callback queued.
bool Offers(uint32_t kind)
{
    return GetGameCenterState().m_Available && GetGameCenterClasses().Has(kind);
}

// The 64-bit value split into its two 32-bit halves.
GcScoreData ScoreRecord(const SocialScoreEntry& score)
{
    // The service's features decide which of the two fields names the board, so the script gets
    // one category value either way.
    const bool byIdentifier = (Social::GetSocialService().GetFeatures() & Social::kFeatureScoreBoardIdentifier) != 0;
    GcScoreData record{};
    record.m_Category = ManagedText(byIdentifier ? score.m_BoardIdentifier : score.m_Category);
    // For example, 4294967301 (2^32 + 5) gives low 5 and high 1. The low half can look negative:
    // 3000000000 gives low -1294967296 and high 0, so it must be read as unsigned when the halves
    // are joined.
    record.m_ValueLow = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(score.m_Value)));
    record.m_ValueHigh = static_cast<int32_t>(score.m_Value >> 32);
    record.m_Date = static_cast<int32_t>(score.m_Date);
    record.m_FormattedValue = ManagedText(score.m_FormattedValue);
    record.m_PlayerID = ManagedText(score.m_PlayerID);
    record.m_Rank = score.m_Rank;
    return record;
}

// An empty list gives an array of length zero, not null.
System::ArrayOf<GcScoreData>* ScoreRecords(const std::vector<SocialScoreEntry>& scores)
{
    auto* records = Vorpex::NewArray<GcScoreData>(static_cast<int32_t>(scores.size()));
    for (size_t i = 0; i < scores.size(); ++i)
    {
        LogString(FormatString("Nr %zu: %s - %s - %lld", i, scores[i].m_PlayerID.c_str(),
                               scores[i].m_FormattedValue.c_str(), static_cast<long long>(scores[i].m_Date))
                      .c_str());
        (*records)[static_cast<int32_t>(i)] = ScoreRecord(scores[i]);
    }
    return records;
}

void SendProgress(SocialAchievementState achievement)
{
    Social::GetSocialService().ReportAchievement(achievement, [](SocialError error) {
        QueueGameCenterCallback("ProgressCallbackWrapper", error ? 0 : 1);
    });
}

// The cache must hold a value when this is called; both callers see to that.
void ReportProgressWithCache(double progress, const std::string& identifier)
{
    auto found = s_AchievementCache->find(identifier);
    if (found != s_AchievementCache->end())
    {
        // Only a rise is sent: with 40 in the cache, 30 and 40 are answered with 0 and 55 goes
        // out. After 100 nothing more is sent. Written as a negated comparison, the test also
        // turns down a NaN.
        if (found->second.m_PercentComplete >= 100.0 || !(progress > found->second.m_PercentComplete))
        {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        found->second.m_ShowsCompletionBanner = s_DefaultBanner;
        // The cache takes the new value before the service answers, so a further report made
        // meanwhile is compared with this one.
        found->second.m_PercentComplete = progress;
        SendProgress(found->second);
        return;
    }
    // An identifier the cache does not know has no earlier progress to compare with, so it is sent
    // as it is.
    SocialAchievementState created;
    created.m_Identifier = identifier;
    created.m_PercentComplete = progress;
    created.m_ShowsCompletionBanner = s_DefaultBanner;
    (*s_AchievementCache)[identifier] = created;
    SendProgress(created);
}

// The native leaderboard record: the service's board load and its owner,
// held through a weak handle so that a collected owner is never written.
struct NativeLeaderboard
{
    std::shared_ptr<Social::SocialBoard> m_Board;
    uint32_t m_Owner = 0;
    uint64_t m_Serial = 0;
};
// A record is reachable from here and from its owner's m_NativeHandle; the two must be set and
// cleared together.
std::map<uint64_t, NativeLeaderboard*> s_Leaderboards;
// Counts up and is not reset even by ForgetCache, so a late completion cannot match a newer
// record.
uint64_t s_NextSerial = 1;

// Frees the record, its weak handle and its share of the board. The serial is read before the
// delete, and the owner's handle is cleared last, so a second call for the same owner does
// nothing.
void ReleaseRecord(ManagedLeaderboard* owner)
{
    auto* record = static_cast<NativeLeaderboard*>(owner->m_NativeHandle);
    if (record == nullptr)
        return;
    s_Leaderboards.erase(record->m_Serial);
    Vorpex::GCHandleFree(record->m_Owner);
    delete record;
    owner->m_NativeHandle = nullptr;
}

NativeLeaderboard* NewRecord(ManagedLeaderboard* owner)
{
    // An owner has at most one record. Dropping the old one removes its serial from the map, so
    // results of a load still under way no longer reach the owner.
    ReleaseRecord(owner);
    auto* record = new NativeLeaderboard();
    record->m_Owner = Vorpex::GCHandleNew(owner, Vorpex::GCHandleKind::kWeak);
    record->m_Serial = s_NextSerial++;
    s_Leaderboards[record->m_Serial] = record;
    owner->m_NativeHandle = record;
    return record;
}

// The completion finds its record again by serial: a record disposed or
// replaced meanwhile gets no results, but the script's callback still comes.
void DeliverBoard(uint64_t serial, Social::SocialBoardResult result, SocialError error)
{
    // A failure is answered before the record is looked up, so the script hears of it even if the
    // board is gone.
    if (error)
    {
        LogGameCenterError("Failed to load scores %@\n", error);
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
        return;
    }
    auto found = s_Leaderboards.find(serial);
    // The weak handle's target is null once the owner has been collected, which the test below
    // treats like a missing record.
    auto* owner = found != s_Leaderboards.end()
                      ? static_cast<ManagedLeaderboard*>(Vorpex::GCHandleTarget(found->second->m_Owner))
                      : nullptr;
    if (owner != nullptr && owner->m_NativeHandle == found->second)
    {
        System::ArrayOf<GcScoreData>* records = ScoreRecords(result.m_Scores);
        // Each slot holds the address of the argument: for the array that is the address of the
        // local pointer, for a record the record's own address.
        void* scoresArgument[1] = {&records};
        CallManagedInstanceMethod(owner, "SetScores", scoresArgument, 1);
        if (result.m_LocalPlayerScore)
        {
            GcScoreData local = ScoreRecord(*result.m_LocalPlayerScore);
            void* localArgument[1] = {&local};
            CallManagedInstanceMethod(owner, "SetLocalScore", localArgument, 1);
        }
        uint32_t maxRange = result.m_MaxRange;
        void* rangeArgument[1] = {&maxRange};
        CallManagedInstanceMethod(owner, "SetMaxRange", rangeArgument, 1);
        // A board without a title gets an empty string, which overwrites a title from an earlier
        // load.
        System::String* title = ManagedText(result.m_Title ? *result.m_Title : std::string());
        void* titleArgument[1] = {&title};
        CallManagedInstanceMethod(owner, "SetTitle", titleArgument, 1);
    }
    // Queued after the setters above have been called, so the board has its scores, range and
    // title first.
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
}

void StartBoardLoad(NativeLeaderboard* record, const Social::SocialBoardQuery& query)
{
    // The completion captures the serial and not the record, since the record may be deleted
    // before it runs.
    const uint64_t serial = record->m_Serial;
    record->m_Board = Social::GetSocialService().LoadBoard(
        query, [serial](Social::SocialBoardResult result, SocialError error) {
            // The records are main-thread state.
            RunOnMainThread([serial, result = std::move(result), error = std::move(error)] {
                DeliverBoard(serial, result, error);
            });
        });
}

// Runs when a screen closes. It undoes both effects of showing it: the holder flag and the loss of
// application focus.
void FinishScreen(bool& holder)
{
    holder = false;
    NotifyApplicationFocus(true);
}
} // namespace

void AchievementWrapper::loadAchievementDescriptions()
{
    if (!Offers(Social::kKindAchievementDescription))
        return;
    Social::GetSocialService().LoadAchievementInfos([](std::vector<Social::SocialAchievementInfo> infos,
                                                       SocialError error) {
        if (error)
        {
            LogGameCenterError("Failed to load achievement descriptions %@\n", error);
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallbackNoArg("TriggerAchievementDescriptionCallback");
            return;
        }
        const int32_t count = static_cast<int32_t>(infos.size());
        CallGameCenterMethod("ClearAchievementDescriptions", count);
        // With no entries there are no image loads to finish, and the trigger at the end of the
        // last one would never come.
        if (count == 0)
        {
            QueueGameCenterCallbackNoArg("TriggerAchievementDescriptionCallback");
            return;
        }
        // This batch's own count of finished image loads.
        auto finished = std::make_shared<int32_t>(0);
        for (int32_t i = 0; i < count; ++i)
        {
            GcAchievementDescriptionData record{};
            record.m_Identifier = ManagedText(infos[i].m_Identifier);
            record.m_Title = ManagedText(infos[i].m_Title);
            // The image arrives later and is sent on its own under the same index.
            record.m_Image = nullptr;
            record.m_AchievedDescription = ManagedText(infos[i].m_AchievedDescription);
            record.m_UnachievedDescription = ManagedText(infos[i].m_UnachievedDescription);
            record.m_IsHidden = infos[i].m_Hidden ? 1 : 0;
            record.m_MaximumPoints = infos[i].m_MaximumPoints;
            int32_t index = i;
            void* arguments[2] = {&record, &index};
            CallGameCenterMethodWith("SetAchievementDescription", arguments, 2);
            Social::GetSocialService().LoadAchievementImage(
                infos[i].m_Identifier,
                [finished, count, index](std::optional<Social::SocialImage> image, SocialError imageError) {
                    RunOnMainThread([finished, count, index, image = std::move(image),
                                     imageError = std::move(imageError)] {
                        // Failed images count too, otherwise one failure would hold back the
                        // callback for good. With three entries and one failure the count still
                        // goes 1, 2, 3 and the third triggers it. The plain integer is enough
                        // because the count changes on the main thread only.
                        ++*finished;
                        if (!imageError)
                        {
                            NuvraEngine::Texture2D* texture = SocialImageToTexture(image);
                            // The captured index is const inside this lambda, and the argument
                            // slot needs the address of a variable that is not.
                            int32_t number = index;
                            void* imageArguments[2] = {&texture, &number};
                            CallGameCenterMethodWith("SetAchievementDescriptionImage", imageArguments, 2);
                        }
                        if (*finished == count)
                            QueueGameCenterCallbackNoArg("TriggerAchievementDescriptionCallback");
                    });
                });
        }
    });
}

void AchievementWrapper::loadAchievements()
{
    if (!Offers(Social::kKindAchievement))
        return;
    Social::GetSocialService().LoadAchievements([](std::vector<SocialAchievementState> achievements,
                                                   SocialError error) {
        // On failure the cache stays as it was and the script gets an empty array. On success the
        // cache starts afresh, so entries missing from the new list are dropped. The emptied list
        // also keeps the loop below from touching a cache that may hold no value.
        if (error)
        {
            LogGameCenterError("Failed to load achievements %@\n", error);
            achievements.clear();
        }
        else
            s_AchievementCache.emplace();
        auto* records = Vorpex::NewArray<GcAchievementData>(static_cast<int32_t>(achievements.size()));
        for (size_t i = 0; i < achievements.size(); ++i)
        {
            const SocialAchievementState& state = achievements[i];
            LogString(FormatString("Nr %zu: %s - %d - %lld", i, state.m_Identifier.c_str(), state.m_Completed ? 1 : 0,
                                   static_cast<long long>(state.m_LastReportedDate))
                          .c_str());
            (*s_AchievementCache)[state.m_Identifier] = state;
            GcAchievementData& record = (*records)[static_cast<int32_t>(i)];
            record.m_Identifier = ManagedText(state.m_Identifier);
            record.m_PercentComplete = state.m_PercentComplete;
            record.m_IsCompleted = state.m_Completed ? 1 : 0;
            record.m_IsHidden = state.m_Hidden ? 1 : 0;
            record.m_LastReportedDate = static_cast<int32_t>(state.m_LastReportedDate);
        }
        void* arguments[1] = {&records};
        CallGameCenterMethodWith("AchievementCallbackWrapper", arguments, 1);
    });
}

void AchievementWrapper::reportProgress(double progress, const std::string& identifier)
{
    if (!Offers(Social::kKindAchievement))
        return;
    // Once the cache is loaded, the report is checked and sent without another load.
    if (s_AchievementCache)
    {
        ReportProgressWithCache(progress, identifier);
        return;
    }
    Social::GetSocialService().LoadAchievements(
        [progress, identifier](std::vector<SocialAchievementState> achievements, SocialError error) {
            if (error)
            {
                // The script would otherwise wait for an answer that never comes.
                QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                return;
            }
            // Several reports can be waiting for their own load. Suppose 20 and then 50 are
            // reported for one achievement: the first completion fills the cache and sends 20, and
            // the second must keep that cache, so that 50 is compared with 20 and not with the
            // older loaded value.
            if (!s_AchievementCache)
            {
                s_AchievementCache.emplace();
                for (const SocialAchievementState& state : achievements)
                    (*s_AchievementCache)[state.m_Identifier] = state;
            }
            ReportProgressWithCache(progress, identifier);
        });
}

void AchievementWrapper::SetDefaultBanner(bool show)
{
    s_DefaultBanner = show;
}

void AchievementWrapper::ResetAchievements()
{
    if (!Offers(Social::kKindAchievement))
        return;
    Social::GetSocialService().ResetAchievements([](SocialError error) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", error ? 0 : 1);
    });
}

void AchievementWrapper::showAchievementsUI()
{
    if (!Offers(Social::kKindScreen))
        return;
    // A second request while the screen is up keeps the holder and presents anew.
    s_AchievementHolder = true;
    Social::GetSocialService().PresentScreen(1, std::string(), 2, [] { FinishScreen(s_AchievementHolder); });
    // Focus is taken away here and given back by FinishScreen when the screen closes.
    NotifyApplicationFocus(false);
}

bool AchievementWrapper::HasInstance()
{
    return s_AchievementHolder;
}

void AchievementWrapper::ForgetCache()
{
    // The boards' native records too: a board the collector has not yet
    // finalised keeps its record until then, and a reset forgets it now.
    for (auto& [serial, record] : s_Leaderboards)
    {
        // An owner that is still alive must lose its pointer, or a later DisposeLeaderboard would
        // free the record a second time. A collected owner gives null and needs nothing.
        if (auto* owner = static_cast<ManagedLeaderboard*>(Vorpex::GCHandleTarget(record->m_Owner)))
            owner->m_NativeHandle = nullptr;
        // Freed here by hand because ReleaseRecord erases from the map, which would invalidate the
        // running loop.
        Vorpex::GCHandleFree(record->m_Owner);
        delete record;
    }
    s_Leaderboards.clear();
    // The next progress report loads the achievements from the service again.
    s_AchievementCache.reset();
    s_DefaultBanner = false;
    s_AchievementHolder = false;
    s_LeaderboardHolder = false;
}

void LeaderboardWrapper::showLeaderboardUI(const char* identifier, int32_t timeScope)
{
    if (!Offers(Social::kKindScreen))
        return;
    s_LeaderboardHolder = true;
    // A null identifier is passed on as an empty string.
    Social::GetSocialService().PresentScreen(0, identifier != nullptr ? identifier : "", timeScope,
                                             [] { FinishScreen(s_LeaderboardHolder); });
    NotifyApplicationFocus(false);
}

bool LeaderboardWrapper::HasInstance()
{
    return s_LeaderboardHolder;
}

void ReportGameCenterScore(int64_t score, const std::string& identifier)
{
    if (!Offers(Social::kKindScore))
        return;
    SocialScoreEntry entry;
    // Both fields get the identifier, since the service's features decide which one is read, as in
    // ScoreRecord.
    entry.m_BoardIdentifier = identifier;
    entry.m_Category = identifier;
    entry.m_Value = score;
    auto done = [](SocialError error) { QueueGameCenterCallback("ScoreCallbackWrapper", error ? 0 : 1); };
    Social::SocialService& service = Social::GetSocialService();
    // Exactly one of the two paths runs, and both share the completion, so the script's callback
    // is queued from one place.
    if (service.GetFeatures() & Social::kFeatureBatchScoreReport)
        service.ReportScores({entry}, done);
    else
        service.ReportScore(entry, done);
}

void LoadGameCenterScores(const std::string& identifier)
{
    if (!Offers(Social::kKindLeaderboard))
        return;
    Social::SocialBoardQuery query;
    query.m_Identifier = identifier;
    query.m_TimeScope = 2;
    query.m_RangeFrom = 1;
    query.m_RangeCount = 1;
    // Kept alive by the completion until it has run.
    auto holder = std::make_shared<std::shared_ptr<Social::SocialBoard>>();
    *holder = Social::GetSocialService().LoadBoard(query, [holder](Social::SocialBoardResult result, SocialError error) {
        if (error)
            LogGameCenterError("Failed to load scores %@\n", error);
        // A failed load is still answered, with an empty array.
        System::ArrayOf<GcScoreData>* records = ScoreRecords(error ? std::vector<SocialScoreEntry>() : result.m_Scores);
        void* arguments[1] = {&records};
        CallGameCenterMethodWith("ScoreLoaderCallbackWrapper", arguments, 1);
        // Lets the board go once its results are passed on. The holder is a pointer to a pointer
        // because the completion is built before LoadBoard returns the board it has to hold.
        holder->reset();
    });
}

void LoadLeaderboardScores(ManagedLeaderboard* owner, const std::string& identifier, int32_t from, int32_t count,
                           int32_t playerScope, int32_t timeScope)
{
    if (owner == nullptr || !Offers(Social::kKindLeaderboard))
        return;
    // A load the same owner started earlier is dropped here and its results are ignored.
    NativeLeaderboard* record = NewRecord(owner);
    Social::SocialBoardQuery query;
    query.m_Identifier = identifier;
    query.m_TimeScope = timeScope;
    query.m_PlayerScope = playerScope;
    query.m_RangeFrom = from;
    query.m_RangeCount = count;
    StartBoardLoad(record, query);
}

// Takes one of two ways: without kFeatureBoardForPlayers the IDs go straight into the query, and
// with it the players are loaded first and their IDs are taken from the answer.
void LoadLeaderboardScoresWithUsers(ManagedLeaderboard* owner, const std::string& identifier, int32_t timeScope,
                                    const std::vector<std::string>& playerIDs)
{
    if (owner == nullptr || !Offers(Social::kKindLeaderboard))
        return;
    NativeLeaderboard* record = NewRecord(owner);
    Social::SocialBoardQuery query;
    query.m_Identifier = identifier;
    query.m_TimeScope = timeScope;
    query.m_PlayerScope = 0;
    query.m_RangeFrom = 1;
    query.m_RangeCount = 10;
    Social::SocialService& service = Social::GetSocialService();
    if (!(service.GetFeatures() & Social::kFeatureBoardForPlayers))
    {
        query.m_PlayerIDs = playerIDs;
        StartBoardLoad(record, query);
        return;
    }
    const uint64_t serial = record->m_Serial;
    // The lambda is mutable because it adds the loaded IDs to its own copy of the query. After an
    // error the copy has no IDs, and the board load still goes ahead and brings the callback.
    service.LoadPlayers(playerIDs, [serial, query](std::optional<std::vector<Social::SocialPlayer>> players,
                                                    SocialError error) mutable {
        if (error)
            LogGameCenterError("Failed to init leaderboard with player ids %@\n", error);
        else if (players)
            for (const Social::SocialPlayer& player : *players)
                query.m_PlayerIDs.push_back(player.m_PlayerID);
        auto found = s_Leaderboards.find(serial);
        if (found == s_Leaderboards.end())
        {
            // Disposed while the players loaded: the script still hears back.
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
        // Uses the record found by serial, as the pointer from the start of the call may be stale
        // by now.
        StartBoardLoad(found->second, query);
    });
}

bool IsLeaderboardLoading(ManagedLeaderboard* owner)
{
    if (owner == nullptr || owner->m_NativeHandle == nullptr)
        return false;
    const auto* record = static_cast<NativeLeaderboard*>(owner->m_NativeHandle);
    // While the players are still being looked up there is no board yet, so the answer is false.
    return record->m_Board != nullptr && record->m_Board->IsLoading();
}

// May be called repeatedly, or for an owner that never loaded: without a record it does nothing.
void DisposeLeaderboard(ManagedLeaderboard* owner)
{
    if (owner != nullptr)
        ReleaseRecord(owner);
}

// Includes records whose owner has been collected but not disposed; collection alone does not
// remove them.
size_t GetNativeLeaderboardCount()
{
    return s_Leaderboards.size();
}
} // namespace Nuvra
