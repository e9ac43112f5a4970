#pragma once
// DifficultyFloat and DifficultyInt: one tuning value per difficulty, as a
// value type with one serialized list, so the component that holds it
// stores the table in its scene data. They read as the current
// difficulty's value: 1.0 and 0 when that difficulty has no entry.
//
//   DifficultyFloat speed(3.0f);          // the current difficulty's entry only
//   float now = speed;                     // GetValue
//
// A default-constructed value has no list: reading it raises
// System.NullReferenceException.

#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
struct DifficultyFloat
{
    VORPEX_VALUE_TYPE(DifficultyFloat)

    DifficultyFloat() = default;
    explicit DifficultyFloat(float value);
    float GetValue() const;
    void SetValue(float value);
    operator float() const { return GetValue(); }

    DifficultyFloatList* floatByDifficulty = nullptr;
};

struct DifficultyInt
{
    VORPEX_VALUE_TYPE(DifficultyInt)

    DifficultyInt() = default;
    explicit DifficultyInt(int32_t value);
    int32_t GetValue() const;
    void SetValue(int32_t value);
    operator int32_t() const { return GetValue(); }

    DifficultyIntList* intByDifficulty = nullptr;
};
} // namespace Game
