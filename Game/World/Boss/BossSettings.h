#pragma once
// The tuning records of the summoner fight: a wave entry (a minion prefab
// and how many of it, both ends included) and the four phase-settings
// records the boss controller holds and the fight's states read.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ArenaSpawnGroup : public System::Object
{
    VORPEX_CLASS(ArenaSpawnGroup, System::Object)
public:
    NuvraEngine::GameObject* prefab;
    int32_t minCount;
    int32_t maxCount;
};

using WaveList = System::Collections::Generic::List<ArenaSpawnGroup*>;

class BossIntroSettings : public System::Object
{
    VORPEX_CLASS(BossIntroSettings, System::Object)
public:
    // Spawned once as the fight starts.
    ArenaSpawnGroup* firstWave;
    WaveList* waves;
    float waveInterval;
    float duration;
};

// The layout both hazard phases share.
class BossPhaseSettings : public System::Object
{
    VORPEX_CLASS(BossPhaseSettings, System::Object)
public:
    WaveList* waves;
    float mainInterval;
    float variantInterval;
    float mainDuration;
    float variantDuration;
    float emitterSpeed;
};

class BossFinalSettings : public System::Object
{
    VORPEX_CLASS(BossFinalSettings, System::Object)
public:
    // The rest's duration that marks the fight as over: the rest state
    // stays for good once it reads it.
    static constexpr float kFightOver = 1000.0f;

    WaveList* waves;
    float waveInterval;
    float exposeDuration;
    float waveDuration;
    float restDuration;
};
} // namespace Game
