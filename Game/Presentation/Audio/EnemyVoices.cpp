/*
 * Both voice sources turn an enemy into a sound through VoiceOf and hand that sound to
 * SoundPlayback. The timer is polled: Tick adds up frame time and speaks once a drawn threshold is
 * passed. The sequence works in two stages: Play chooses the speakers at once, and a coroutine on
 * the audio manager then voices them one after another. Both draw from NuvraEngine::Random, so the
 * number and order of draws made here is part of their behaviour.
 */
#include "Game/Presentation/Audio/EnemyVoices.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/SelectedPlayer.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Coroutine.h"

namespace Game
{
namespace
{
// Lies outside the ranks 0 to 2 that BuildPool accepts, so a special enemy is found by FindSpecial
// and never enters the weighted pool.
constexpr int32_t kSpecialRank = 3;
constexpr int32_t kSpecialLevel = 6;
constexpr int32_t kSpecialArrivalSlot = 12;
} // namespace

// --- EnemyVoiceTimer -------------------------------------------------------------------------

float EnemyVoiceTimer::DrawInterval() { return NuvraEngine::Random::Range(intervalRange.x, intervalRange.y); }

// Leaves elapsed alone, so time already counted also counts towards the new threshold.
void EnemyVoiceTimer::Restart()
{
    threshold = DrawInterval();
    intervalDrawn = true;
}

void EnemyVoiceTimer::RestartIfUndrawn()
{
    if (!intervalDrawn)
        Restart();
}

void EnemyVoiceTimer::Tick()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // With no enemies the clock stands still instead of resetting: elapsed keeps its value and
    // counting goes on from there when enemies are back.
    if (!NuvraEngine::Obj<EntityRegistry>(registry) || registry->GetEnemies() == nullptr ||
        registry->GetEnemies()->GetCount() == 0)
        return;
    // Has to come before the comparison below, which would otherwise test against a threshold
    // nobody has drawn.
    RestartIfUndrawn();
    elapsed += NuvraEngine::Time::get_deltaTime();
    if (elapsed > threshold)
    {
        PlayNearestEnemyVoice();
        // Time beyond the threshold is dropped, not carried over: with a threshold of 2.0 and
        // elapsed at 2.03, the next interval still starts from 0. This happens even if no voice
        // was found.
        elapsed = 0.0f;
        threshold = DrawInterval();
    }
}

void EnemyVoiceTimer::PlayNearestEnemyVoice()
{
    // Without a player there is no one to be near: enemies of a bare scene stay quiet.
    PlayerCharacter* player = SelectedPlayerOrNone();
    NuvraEngine::Transform* body = player != nullptr ? player->get_BodyTransform() : nullptr;
    if (!NuvraEngine::Obj<NuvraEngine::Transform>(body))
        return;
    EnemyCharacter* nearest = LevelDatabase::FindNearestEnemyTo(body->get_position());
    // Tick comes here only while the registry lists enemies, so finding none is logged as an
    // error, whereas a missing player is passed over in silence.
    if (!NuvraEngine::Obj<EnemyCharacter>(nearest))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(AudioNames::kNoNearestEnemyLine));
        return;
    }
    SoundPlayback::Play(RandomSoundSequence::VoiceOf(nearest, AudioNames::kAmbientVoiceKind), false);
}

// --- RandomSoundSequence ---------------------------------------------------------------------

void RandomSoundSequence::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    rankWeight0 = 1;
    rankWeight1 = 3;
    rankWeight2 = 5;
    initialDelay = 1.0f;
    gap = 1.0f;
}

// The kind is returned unclamped, so callers must check its range before using it as an index.
int32_t RandomSoundSequence::RankOf(EnemyCharacter* enemy)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy) || enemy->settings == nullptr)
        return -1;
    return enemy->settings->kind;
}

SoundEvent* RandomSoundSequence::VoiceOf(EnemyCharacter* enemy, int32_t kind)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy) || enemy->sounds == nullptr)
        return nullptr;
    return enemy->sounds->ForKind(kind);
}

EnemyCharacter* RandomSoundSequence::FindSpecial(EnemyList* enemies)
{
    for (int32_t i = 0; enemies != nullptr && i < enemies->GetCount(); ++i)
    {
        if (RankOf((*enemies)[i]) == kSpecialRank)
            return (*enemies)[i];
    }
    return nullptr;
}

// With the default weights, one enemy each of ranks 0, 1 and 2 gives a pool of 1 + 3 + 5 = 9
// entries, so the first draw picks the rank 2 enemy 5 times out of 9. A weight of zero or less
// leaves its rank out.
RandomSoundSequence::EnemyList* RandomSoundSequence::BuildPool(EnemyList* enemies)
{
    EnemyList* pool = Nuvra::Vorpex::New<EnemyList>();
    const int32_t weights[] = {rankWeight0, rankWeight1, rankWeight2};
    for (int32_t i = 0; enemies != nullptr && i < enemies->GetCount(); ++i)
    {
        const int32_t rank = RankOf((*enemies)[i]);
        // Guards the index into weights, and also drops missing enemies, whose rank is -1.
        if (rank < 0 || rank > 2)
            continue;
        for (int32_t copy = 0; copy < weights[rank]; ++copy)
            pool->Add((*enemies)[i]);
    }
    return pool;
}

void RandomSoundSequence::Play(EnemyList* enemies)
{
    EnemyCharacter* special = FindSpecial(enemies);
    EnemyList* selection = Nuvra::Vorpex::New<EnemyList>();
    if (special == nullptr)
    {
        EnemyList* pool = BuildPool(enemies);
        for (int32_t pick = 0; pick < pickCount; ++pick)
        {
            // The draw precedes the empty check, so Range is called pickCount times however small
            // the pool is.
            const int32_t index = NuvraEngine::Random::Range(0, pool->GetCount());
            if (pool->GetCount() == 0)
                continue;
            selection->Add((*pool)[index]);
            // Only the drawn copy goes. An enemy with weight 3 has two entries left and can be
            // picked again.
            ListRemoveAt(pool, index);
        }
    }
    else if (GameFlowController::get_CurrentLevel() == kSpecialLevel)
    {
        // The selection stays empty on this path, so no coroutine starts below and the slot's
        // sound plays without the initial delay.
        GameAudioManager* manager = GameAudioManager::get_Instance();
        if (NuvraEngine::Obj<GameAudioManager>(manager) && manager->sequenceTable != nullptr)
            SoundPlayback::Play(manager->sequenceTable->GetSlot(kSpecialArrivalSlot), false);
    }
    else
    {
        selection->Add(special);
    }
    GameAudioManager* manager = GameAudioManager::get_Instance();
    if (selection->GetCount() > 0 && NuvraEngine::Obj<GameAudioManager>(manager))
        manager->StartCoroutine(SequenceRoutine(selection));
}

Nuvra::Vorpex::ManagedEnumerator RandomSoundSequence::SequenceRoutine(EnemyList* selection)
{
    co_yield NuvraEngine::WaitForSeconds::New(initialDelay);
    for (int32_t i = 0; i < selection->GetCount(); ++i)
    {
        // The enemy may have gone during the wait, so its voice is looked up only now. The gap
        // counts from this call, not from the voice's end: with both delays at 1.0, voices start
        // about 1, 2 and 3 seconds after the request.
        SoundPlayback::Play(VoiceOf((*selection)[i], AudioNames::kSequenceVoiceKind), false);
        co_yield NuvraEngine::WaitForSeconds::New(gap);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyVoiceTimer, "Game", "EnemyVoiceTimer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(intervalRange, kFieldPublic)
    VORPEX_FIELD(threshold, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(intervalDrawn, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RandomSoundSequence, "Game", "RandomSoundSequence", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(pickCount, kFieldPublic)
    VORPEX_FIELD(rankWeight0, kFieldPublic)
    VORPEX_FIELD(rankWeight1, kFieldPublic)
    VORPEX_FIELD(rankWeight2, kFieldPublic)
    VORPEX_FIELD(initialDelay, kFieldPublic)
    VORPEX_FIELD(gap, kFieldPublic)
VORPEX_END_CLASS()
