#pragma once
// TimedEffectHolder: the record that holds an enemy's running timed
// effects, oldest first. A new record holds an empty list, so the enemy
// never checks for a missing one.

#include "Platform/Vorpex/ManagedList.h"

namespace Game
{
class TimedEffect;

class TimedEffectHolder : public System::Object
{
    VORPEX_CLASS(TimedEffectHolder, System::Object)
public:
    void ManagedConstructor() override;

    System::Collections::Generic::List<TimedEffect*>* list;
};
} // namespace Game
