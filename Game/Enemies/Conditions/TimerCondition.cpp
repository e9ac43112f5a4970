#include "Game/Enemies/Conditions/TimerCondition.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
void TimerCondition::ManagedConstructor()
{
    BehaviourCondition::ManagedConstructor();
    delayByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    delayMinByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
    delayMaxByDifficulty = Nuvra::Vorpex::New<DifficultyFloatList>();
}

void TimerCondition::MakeReady()
{
    readyTime = NuvraEngine::Time::get_time();
    lastCheckTime = readyTime;
}
} // namespace Game
