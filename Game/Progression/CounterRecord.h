#pragma once
// CounterRecord: a count toward a target, complete once the count reaches
// it; the achievement manager keeps the run's collection goal as one.
//
//   CounterRecord* goal = manager->get_GoalCounter();
//   if (goal->IsComplete()) ...

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class CounterRecord : public System::Object
{
    VORPEX_CLASS(CounterRecord, System::Object)
public:
    bool IsComplete() const { return count >= target; }
    void Reset()
    {
        count = 0;
        target = 0;
    }

    int32_t count;
    int32_t target;
};
} // namespace Game
