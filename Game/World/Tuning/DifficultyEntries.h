#pragma once
// One stored value of a tuning table: the difficulty it belongs to and the
// value. Reference types, so a list owns distinct entries that the
// inspector edits in place.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class DifficultyFloatEntry : public System::Object
{
    VORPEX_CLASS(DifficultyFloatEntry, System::Object)
public:
    using Value = float;
    // A Difficulty value.
    int32_t difficulty;
    float value;
};

class DifficultyIntEntry : public System::Object
{
    VORPEX_CLASS(DifficultyIntEntry, System::Object)
public:
    using Value = int32_t;
    int32_t difficulty;
    int32_t value;
};

using DifficultyFloatList = System::Collections::Generic::List<DifficultyFloatEntry*>;
using DifficultyIntList = System::Collections::Generic::List<DifficultyIntEntry*>;
} // namespace Game
