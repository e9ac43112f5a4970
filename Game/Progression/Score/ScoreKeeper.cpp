/*
 * Adds up the points of a run and keeps two records beyond it: one best score and a list of named
 * scores. Kill, room and floor events each add to a float score that is rounded before the next
 * addition; rooms, floors and death then compare it with the best. Awake publishes the instance
 * and loads both records, and ResetForRun prepares the score and damage flags before a run's
 * events arrive. A scored room needs two calls in order, entry and then completion, joined by a
 * pending flag.
 */
#include "Game/Progression/Score/ScoreKeeper.h"

#include "Game/Combat/OnlineScoreSubmitter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Stats/StatKey.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <cmath>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Mathf;
using NuvraEngine::PlayerPrefs;

constexpr const char* kBestKey = "bestScore";
constexpr const char* kNamePrefix = "scoreName";
constexpr const char* kScorePrefix = "scoreValue";
// The room kinds the keeper scores: kind 0 is completed for points, kind 5
// gives points on entry.
constexpr int32_t kScoredRoomKind = 0;
constexpr int32_t kEntryPointsRoomKind = 5;
constexpr int32_t kHighestEnemyKind = 3;

// Joins prefix and index without a separator, so index 0 gives "scoreName0" and "scoreValue0".
// Saved entries are found by these exact strings; a changed prefix would leave the existing ones
// unread.
System::String* IndexedKey(const char* prefix, int32_t index)
{
    std::u16string key;
    AppendText(key, prefix);
    AppendText(key, std::to_string(index).c_str());
    return ToText(key);
}

// Writes the log line and nothing else: the caller supplies the fallback itself, a multiplier of
// 1.0 or zero floor points.
void LogMissingEntry(const char* list, int32_t number)
{
    const std::string text =
        std::string("Score keeper: no ") + list + " entry for number " + std::to_string(number) + "; counting none";
    NuvraEngine::Debug::LogError(NewString(text.c_str()));
}
} // namespace

ScoreEntry* ScoreEntry::Create(System::String* entryName, int32_t entryScore)
{
    ScoreEntry* entry = New<ScoreEntry>();
    entry->name = entryName;
    entry->score = entryScore;
    return entry;
}

void ScoreKeeper::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // A neutral factor, so kills counted with useFactor earn their plain points until another
    // value is set.
    killFactor = 1.0f;
    levelMultipliers = New<List<float>>();
    floorPoints = New<List<int32_t>>();
    storedNames = New<List<System::String*>>();
    storedScores = New<List<int32_t>>();
    scoreTable = New<List<ScoreEntry*>>();
}

void ScoreKeeper::Awake()
{
    Instance = this;
    Load();
}

void ScoreKeeper::OnDestroy()
{
    // Another keeper may have taken the slot in its own Awake; clearing without this test would
    // drop that one.
    if (Instance == this)
        Instance = nullptr;
}

void ScoreKeeper::Load()
{
    // Fresh lists let a repeated Load replace the entries instead of appending them a second time.
    storedNames = New<List<System::String*>>();
    storedScores = New<List<int32_t>>();
    scoreTable = New<List<ScoreEntry*>>();
    best = SaveStore::GetFloat(NewString(kBestKey), static_cast<float>(defaultBest), false);
    // The first missing name key ends the list, so indexes must run without gaps: with names at 0,
    // 1 and 3, the entry at 3 is not read. A name without a score key loads with score 0.
    for (int32_t index = 0; PlayerPrefs::HasKey(IndexedKey(kNamePrefix, index)); ++index)
    {
        System::String* entryName = PlayerPrefs::GetString(IndexedKey(kNamePrefix, index), NewString(""));
        const int32_t entryScore = PlayerPrefs::GetInt(IndexedKey(kScorePrefix, index), 0);
        storedNames->Add(entryName);
        storedScores->Add(entryScore);
        scoreTable->Add(ScoreEntry::Create(entryName, entryScore));
    }
}

void ScoreKeeper::ResetForRun()
{
    damagedThisRun = false;
    damagedThisFloor = false;
    score = 0.0f;
    newBest = false;
    // Comes last because it overwrites the score and floor flag cleared above.
    if (RunSnapshot* snapshot = SaveStore::get_RunSnapshot())
        RestoreFromSnapshot(snapshot);
}

float ScoreKeeper::GetLevelMultiplier()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    if (level == 0)
        return 1.0f;
    if (levelMultipliers == nullptr || level < 1 || level > levelMultipliers->GetCount())
    {
        LogMissingEntry("level multiplier", level);
        return 1.0f;
    }
    // Levels count from 1 and the list from 0, so level 3 reads entry 2; the range check above
    // keeps the index valid.
    return (*levelMultipliers)[level - 1];
}

float ScoreKeeper::AddPoints(bool scaled, int32_t points)
{
    const float factor = scaled ? GetLevelMultiplier() : 1.0f;
    // The old score is rounded first, so a fraction lasts until the next addition. With 10.4
    // points, 5 more at a multiplier of 1.5 give 10 + 7.5 = 17.5, and the next call starts from
    // 18.
    score = static_cast<float>(Mathf::RoundToInt(score)) + factor * static_cast<float>(points);
    return score;
}

void ScoreKeeper::OnEnemyKilled(EnemyCharacter* enemy, bool useFactor)
{
    if (enemy == nullptr || enemy->settings == nullptr)
        return;
    const int32_t kind = enemy->settings->kind;
    // The kind indexes the four-entry array below, so this bound and the array must change
    // together.
    if (kind < 0 || kind > kHighestEnemyKind)
        return;
    const int32_t points[] = {kindPoints0, kindPoints1, kindPoints2, kindPoints3};
    const float factor = useFactor ? killFactor : 1.0f;
    // Both factors multiply the points: 10 points with a kill factor of 1.5 on a level with
    // multiplier 2 add 30. The best is not compared here; that waits for a room, a floor or death.
    score = static_cast<float>(Mathf::RoundToInt(score)) +
            GetLevelMultiplier() * (factor * static_cast<float>(points[kind]));
}

void ScoreKeeper::OnRoomEntered(RoomData* room)
{
    if (room == nullptr)
        return;
    // Nothing is awarded yet for this kind; the flag lets OnRoomCompleted pay out later.
    if (room->Category == kScoredRoomKind)
        roomPending = true;
    else if (room->Category == kEntryPointsRoomKind)
        AddScaled(kind5RoomPoints);
}

void ScoreKeeper::OnRoomCompleted(RoomData* room)
{
    if (!roomPending || room == nullptr)
        return;
    // Cleared before any points are given, so a second completion call for the same entry awards
    // nothing.
    roomPending = false;
    if (room->Category != kScoredRoomKind)
        return;
    // This tests the flag for the whole run, so a hit in an earlier room forfeits the bonus here
    // as well.
    if (!damagedThisRun)
        AddScaled(noDamageRoomBonus);
    const int32_t grades[] = {gradePoints0, gradePoints1, gradePoints2};
    // A tier outside 0 to 2 earns no grade points, but the best is still checked below.
    if (room->Tier >= 0 && room->Tier <= 2)
        AddScaled(grades[room->Tier]);
    CheckBest();
}

void ScoreKeeper::AddFloorBonus(int32_t floorNumber)
{
    // Floor points are added unscaled, and floor 1 reads entry 0. The no-damage bonus further down
    // does take the level multiplier.
    if (floorPoints != nullptr && floorNumber >= 1 && floorNumber <= floorPoints->GetCount())
        AddPoints(false, (*floorPoints)[floorNumber - 1]);
    else
    {
        LogMissingEntry("floor points", floorNumber);
        // Adding zero still rounds the score, as a listed floor would: 41.6 becomes 42.
        AddPoints(false, 0);
    }
    if (!damagedThisFloor)
        AddScaled(noDamageFloorBonus);
    CheckBest();
}

void ScoreKeeper::OnPlayerDamaged()
{
    damagedThisRun = true;
    damagedThisFloor = true;
}

void ScoreKeeper::OnPlayerDied()
{
    // Drops the room in progress, so a completion reported after death pays nothing.
    roomPending = false;
    CheckBest();
}

void ScoreKeeper::CheckBest()
{
    // Both sides are rounded, so a tie or a mere fraction is no new best: 100.4 against 100
    // compares as 100 with 100.
    if (Mathf::RoundToInt(score) <= Mathf::RoundToInt(best))
        return;
    newBest = true;
    best = static_cast<float>(Mathf::RoundToInt(score));
    SaveBest();
}

void ScoreKeeper::SaveBest()
{
    SaveStore::SetFloat(NewString(kBestKey), static_cast<float>(Mathf::RoundToInt(best)), false);
}

void ScoreKeeper::AddNamedScore(System::String* entryName)
{
    // The score is already whole after rounding, so the floor leaves it unchanged: 99.6 is entered
    // as 100.
    const int32_t entryScore = static_cast<int32_t>(std::floor(static_cast<float>(Mathf::RoundToInt(score))));
    scoreTable->Add(ScoreEntry::Create(entryName, entryScore));
    // Highest first; an insertion sort keeps equal scores in entry order.
    for (int32_t index = scoreTable->GetCount() - 1; index > 0; --index)
    {
        if ((*scoreTable)[index - 1]->score >= (*scoreTable)[index]->score)
            break;
        ScoreEntry* moved = (*scoreTable)[index];
        (*scoreTable)[index] = (*scoreTable)[index - 1];
        (*scoreTable)[index - 1] = moved;
    }
    OnlineScoreSubmitter::Submit(entryName, entryScore);
    // These two lists stay in entry order and share one index per pair, while scoreTable is
    // reordered. Append to both or names and scores drift apart.
    storedNames->Add(entryName);
    storedScores->Add(entryScore);
    SaveNamedScores();
}

void ScoreKeeper::SaveNamedScores()
{
    // Rewrites every pair from index 0 upwards, which gives the unbroken numbering that Load
    // depends on.
    for (int32_t index = 0; index < storedNames->GetCount(); ++index)
    {
        PlayerPrefs::SetString(IndexedKey(kNamePrefix, index), (*storedNames)[index]);
        PlayerPrefs::SetInt(IndexedKey(kScorePrefix, index), (*storedScores)[index]);
    }
}

void ScoreKeeper::CaptureToSnapshot(RunSnapshot* snapshot)
{
    // The snapshot must not be null here, unlike in RestoreFromSnapshot. Storing the rounded score
    // means a resumed run starts from a whole number.
    snapshot->score = static_cast<float>(Mathf::RoundToInt(score));
    snapshot->damagedThisFloor = damagedThisFloor;
}

void ScoreKeeper::RestoreFromSnapshot(RunSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    score = snapshot->score;
    damagedThisFloor = snapshot->damagedThisFloor;
}

int32_t ScoreKeeper::GetScore()
{
    return Mathf::RoundToInt(score);
}

int32_t ScoreKeeper::GetBest()
{
    return Mathf::RoundToInt(best);
}

int32_t ScoreKeeper::GetReferenceScore()
{
    return Mathf::RoundToInt(referenceScore);
}
} // namespace Game

// In the keeper's registration below, the tuning values are plain public fields, while best and
// the three lists are marked as not serialized because Load fills them from storage.
VORPEX_BEGIN_CLASS(Game::ScoreEntry, "Game", "ScoreEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(score, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ScoreKeeper, "Game", "ScoreKeeper", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(kindPoints0, kFieldPublic)
    VORPEX_FIELD(kindPoints1, kFieldPublic)
    VORPEX_FIELD(kindPoints2, kFieldPublic)
    VORPEX_FIELD(kindPoints3, kFieldPublic)
    VORPEX_FIELD(killFactor, kFieldPublic)
    VORPEX_FIELD(gradePoints0, kFieldPublic)
    VORPEX_FIELD(gradePoints1, kFieldPublic)
    VORPEX_FIELD(gradePoints2, kFieldPublic)
    VORPEX_FIELD(kind5RoomPoints, kFieldPublic)
    VORPEX_FIELD(noDamageRoomBonus, kFieldPublic)
    VORPEX_FIELD(noDamageFloorBonus, kFieldPublic)
    VORPEX_FIELD(levelMultipliers, kFieldPublic)
    VORPEX_FIELD(floorPoints, kFieldPublic)
    VORPEX_FIELD(defaultBest, kFieldPublic)
    VORPEX_FIELD(roomPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damagedThisRun, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(damagedThisFloor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(score, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(best, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(referenceScore, kFieldPublic)
    VORPEX_FIELD(newBest, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(storedNames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(storedScores, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(scoreTable, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
