#pragma once
// ScoreKeeper: the score of a run. Kills by enemy kind, rooms entered and
// completed and floors completed award points, each scaled by the current
// level's multiplier, with bonuses that damage to the player forfeits. The
// best score lives in the save store; a table of named scores entered by
// the player lives in the player preferences.
//
//   ScoreKeeper::get_Instance()->OnEnemyKilled(enemy, false);
//   keeper->OnRoomCompleted(room);      // the best is checked on rooms, floors and death
//   keeper->GetScore();                 // rounded, halves to even

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class EnemyCharacter;
class RoomData;
class RunSnapshot;
class ScoreEntry;

class ScoreKeeper : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScoreKeeper, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static ScoreKeeper* get_Instance() { return Instance; }

    void Load();
    // Clears the damage flags, the score and the new-best flag; a resumed
    // run takes the snapshot's score and damaged-this-floor flag.
    void ResetForRun();
    void ClearFloorDamage() { damagedThisFloor = false; }
    void OnEnemyKilled(EnemyCharacter* enemy, bool useFactor);
    void OnRoomEntered(RoomData* room);
    void OnRoomCompleted(RoomData* room);
    void AddFloorBonus(int32_t floorNumber);
    void OnPlayerDamaged();
    void OnPlayerDied();
    void AddNamedScore(System::String* entryName);
    // Points added to the rounded score, scaled by the level multiplier
    // when asked; the new score.
    float AddPoints(bool scaled, int32_t points);
    void CheckBest();
    void SaveBest();
    void SaveNamedScores();
    void CaptureToSnapshot(RunSnapshot* snapshot);
    void RestoreFromSnapshot(RunSnapshot* snapshot);
    // 1.0 on level 0, else the multiplier of the current level (1.0,
    // logged, for a level without one).
    float GetLevelMultiplier();

    int32_t GetScore();
    int32_t GetBest();
    int32_t GetReferenceScore();
    void SetScore(float value) { score = value; }
    void SetBest(float value) { best = value; }
    void SetReferenceScore(float value) { referenceScore = value; }

    // Tuning.
    int32_t kindPoints0;
    int32_t kindPoints1;
    int32_t kindPoints2;
    int32_t kindPoints3;
    float killFactor;
    int32_t gradePoints0;
    int32_t gradePoints1;
    int32_t gradePoints2;
    int32_t kind5RoomPoints;
    int32_t noDamageRoomBonus;
    int32_t noDamageFloorBonus;
    List<float>* levelMultipliers;
    List<int32_t>* floorPoints;
    int32_t defaultBest;
    // State.
    bool roomPending;
    bool damagedThisRun;
    bool damagedThisFloor;
    float score;
    float best;
    float referenceScore;
    bool newBest;
    List<System::String*>* storedNames;
    List<int32_t>* storedScores;
    List<ScoreEntry*>* scoreTable;

private:
    void AddScaled(int32_t points) { AddPoints(true, points); }
    static inline ScoreKeeper* Instance = nullptr;
};
} // namespace Game
