#pragma once
// The enemies' voices. EnemyVoiceTimer lets the live enemy nearest to the
// player speak at random intervals of game time while enemies live.
// RandomSoundSequence, the encounter announcer, gives an arriving group a
// short run of voices drawn at random, weighted by rank, or the one voice
// of the group's special enemy (on level 6 the sequence table's slot 12).
//
//   GameAudioManager::AnnounceEncounter(groupEnemies);   // reaches RandomSoundSequence::Play

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class EnemyCharacter;
class SoundEvent;

class EnemyVoiceTimer : public System::Object
{
    VORPEX_CLASS(EnemyVoiceTimer, System::Object)
public:
    // threshold drawn anew from intervalRange.
    void Restart();
    // The first interval, drawn when enemies first live rather than at the
    // scene's start: the start's frame depends on loading, and a draw there
    // would move every later draw of the seeded random stream.
    void RestartIfUndrawn();
    float DrawInterval();
    // Called first in the audio manager's frame.
    void Tick();
    static void PlayNearestEnemyVoice();

    NuvraEngine::Vector2 intervalRange;
    float threshold;
    float elapsed;
    // Whether threshold holds a drawn interval yet.
    bool intervalDrawn;
};

class RandomSoundSequence : public System::Object
{
    VORPEX_CLASS(RandomSoundSequence, System::Object)
public:
    using EnemyList = System::Collections::Generic::List<EnemyCharacter*>;

    void ManagedConstructor() override;
    // A group's enemies once they are all in place.
    void Play(EnemyList* enemies);
    // The first enemy of rank 3.
    static EnemyCharacter* FindSpecial(EnemyList* enemies);
    // Each enemy of rank 0-2 as many times as its rank's weight, in list order.
    EnemyList* BuildPool(EnemyList* enemies);
    // Waits initialDelay, then plays each voice followed by a gap; runs on
    // the audio manager so it outlives the group that asked.
    Nuvra::Vorpex::ManagedEnumerator SequenceRoutine(EnemyList* selection);

    // An enemy's rank: its kind 0-2, 3 for a special enemy; -1 for none.
    static int32_t RankOf(EnemyCharacter* enemy);
    // The enemy's voice of the sound kind, none for a missing enemy.
    static SoundEvent* VoiceOf(EnemyCharacter* enemy, int32_t kind);

    int32_t pickCount;
    int32_t rankWeight0;
    int32_t rankWeight1;
    int32_t rankWeight2;
    float initialDelay;
    float gap;
};
} // namespace Game
