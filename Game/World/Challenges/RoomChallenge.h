#pragma once
// RoomChallenge: the one rule a challenge room may carry while the player
// clears it: take no damage, spend no charge, kill the marked enemy last,
// clear the room before the countdown ends, or collect a currency goal.
// The room creates it by kind, begins it one frame after the player came
// in, ticks it each frame until it is finished and concludes it when the
// room completes; the challenge shows itself on the challenge panel and
// counts starts, wins and times in the progress statistics.
//
//   RoomChallenge* challenge = RoomChallenge::Create(kind);   // null outside 0..4
//   challenge->Begin(room);
//   challenge->Tick();                 // each frame while !get_Finished()
//   challenge->Conclude();             // the room completed
//   bool won = challenge->get_Succeeded();
//
// A challenge not begun ignores Tick; a finished one ignores Begin, Tick
// and Conclude. A kind that does not decide success during the room
// succeeds on Conclude unless it failed before.

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ChallengePanel;
class EnemyCharacter;
class Room;

class RoomChallenge : public System::Object
{
    VORPEX_CLASS(RoomChallenge, System::Object)
public:
    static constexpr int32_t kKinds = 5;
    static RoomChallenge* Create(int32_t kind);
    // The object as a challenge; null for anything else.
    static RoomChallenge* From(System::Object* object);

    void Begin(Room* owner);
    void Tick();
    void Conclude();
    void SetResult(bool value);
    bool get_Succeeded() { return succeeded; }
    bool get_Finished() { return finished; }
    bool get_Started() { return started; }
    // The won counter, the overall won counter and the kind's time (whole
    // seconds since the start, nearest).
    void RecordSuccess();

    virtual System::String* GetStatKey() = 0;
    virtual void OnBegin();
    virtual void OnTick();
    virtual void OnConcluded();
    virtual bool CheckSuccess() { return finished; }
    virtual bool CheckFailure() { return finished; }

    Room* room;
    bool started;
    bool finished;
    bool succeeded;
    ChallengePanel* panel;
    float startTime;
};

// Fails once the floor's damage-taken statistic rises above its start.
class NoDamageChallenge : public RoomChallenge
{
    VORPEX_CLASS(NoDamageChallenge, RoomChallenge)
public:
    System::String* GetStatKey() override;
    void OnBegin() override;
    bool CheckFailure() override;

    int32_t baseline;
};

// Fails once the floor's charge-use statistic rises above its start.
class NoChargeUseChallenge : public RoomChallenge
{
    VORPEX_CLASS(NoChargeUseChallenge, RoomChallenge)
public:
    System::String* GetStatKey() override;
    void OnBegin() override;
    bool CheckFailure() override;

    int32_t baseline;
};

// The enemy the first spawn group draws at its start is marked; it fails
// when the marked enemy is gone while others of the group remain.
class LastMarkedChallenge : public RoomChallenge
{
    VORPEX_CLASS(LastMarkedChallenge, RoomChallenge)
public:
    System::String* GetStatKey() override;
    void OnBegin() override;
    bool CheckFailure() override;
    void OnEnemySpawned(EnemyCharacter* enemy);
    void StopWatchingGroups();

    int32_t baselineKills;
    int32_t enemyCount;
    EnemyCharacter* marked;
};

// A countdown that each started wave and each kill lengthen; fails on the
// first tick that finds it at 0 or below.
class TimedClearChallenge : public RoomChallenge
{
    VORPEX_CLASS(TimedClearChallenge, RoomChallenge)
public:
    System::String* GetStatKey() override;
    void OnBegin() override;
    void OnTick() override;
    void OnConcluded() override;
    bool CheckFailure() override;
    void OnWaveStarted();
    void OnEnemySpawned(EnemyCharacter* enemy);
    void OnEnemyKilled(EnemyCharacter* enemy, bool heavy);

    float timeLeft;
};

// Succeeds as soon as the collected currency reaches a share of what the
// room's enemies are expected to drop.
class CurrencyGoalChallenge : public RoomChallenge
{
    VORPEX_CLASS(CurrencyGoalChallenge, RoomChallenge)
public:
    System::String* GetStatKey() override;
    void OnBegin() override;
    bool CheckSuccess() override;
    void OnCurrencyCollected(int32_t amount);

    int32_t collected;
    int32_t goal;
};
} // namespace Game
