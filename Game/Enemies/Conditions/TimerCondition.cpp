#include "Game/Enemies/Conditions/TimerCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Tuning/DifficultyTables.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
float LookUp(DifficultyFloatList* entries, bool& cached, float& value)
{
    if (!cached)
    {
        // A list the asset left out reads as one without an entry.
        value = entries != nullptr ? DifficultyTables::GetFloat(entries, 0.0f) : 0.0f;
        cached = true;
    }
    return value;
}
} // namespace

void TimerCondition::ManagedConstructor()
{
    BehaviourCondition::ManagedConstructor();
    delayByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    delayMinByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    delayMaxByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

System::String* TimerCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

float TimerCondition::GetDelay() { return LookUp(delayByDifficulty, delayCached, cachedDelay); }
float TimerCondition::GetDelayMin() { return LookUp(delayMinByDifficulty, delayMinCached, cachedDelayMin); }
float TimerCondition::GetDelayMax() { return LookUp(delayMaxByDifficulty, delayMaxCached, cachedDelayMax); }

void TimerCondition::Init(EnemyCharacter* owner)
{
    if (startFactor <= 0.0f)
        return;
    // The first wait draws from the upper half of the range only: enemies
    // that come in together do not all strike at once, nor too early.
    const float delay =
        randomDelay ? NuvraEngine::Random::Range((GetDelayMin() + GetDelayMax()) / 2.0f, GetDelayMax()) : GetDelay();
    const float now = NuvraEngine::Time::get_time();
    const float startDelay = NuvraEngine::Object::op_Implicit(owner) ? owner->settings->get_StartDelay() : 0.0f;
    readyTime = now + delay * startFactor + startDelay;
    lastCheckTime = now;
}

void TimerCondition::OnBehaviourEnded(EnemyCharacter*)
{
    const float delay = randomDelay ? NuvraEngine::Random::Range(GetDelayMin(), GetDelayMax()) : GetDelay();
    const float now = NuvraEngine::Time::get_time();
    readyTime = now + delay;
    lastCheckTime = now;
}

bool TimerCondition::Evaluate(EnemyBehaviour* behaviour)
{
    const float now = NuvraEngine::Time::get_time();
    EnemyCharacter* owner = behaviour != nullptr ? behaviour->get_Owner() : nullptr;
    const float factor = NuvraEngine::Object::op_Implicit(owner) ? owner->get_TimeFactor() : 1.0f;
    if (factor != 1.0f)
    {
        // The wait counts in the enemy's own time: the game time since the
        // last check that a slowed enemy did not live through moves the
        // ready time on.
        readyTime += (now - lastCheckTime) * (1.0f - factor);
        lastCheckTime = now;
    }
    return now >= readyTime;
}

TimerCondition* TimerCondition::FirstOf(EnemyBehaviour* behaviour)
{
    if (!NuvraEngine::Object::op_Implicit(behaviour) || behaviour->conditions == nullptr)
        return nullptr;
    for (int32_t at = 0; at < behaviour->conditions->GetCount(); ++at)
    {
        BehaviourCondition* condition = (*behaviour->conditions)[at];
        if (condition != nullptr && condition->GetScriptingClass()->IsSubclassOf(VorpexClass()))
            return static_cast<TimerCondition*>(condition);
    }
    return nullptr;
}

void TimerCondition::MakeReady()
{
    readyTime = NuvraEngine::Time::get_time();
    lastCheckTime = readyTime;
}
} // namespace Game
