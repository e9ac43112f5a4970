#pragma once
// DifficultyTables: the per-difficulty lookups and stores over the bare
// entry lists that tuning data keeps (a projectile's speeds by difficulty,
// the two value types below). Every read asks the flow controller for the
// current difficulty, so a change of difficulty shows on the next read;
// the first entry of the current difficulty is the one that counts.
//
//   DifficultyFloatList* speeds = DifficultyTables::CreateFloatEntries(4.0f);  // one entry per difficulty
//   float speed = DifficultyTables::GetFloat(speeds, 1.0f);
//   DifficultyTables::SetFloat(speeds, 6.0f);        // the current difficulty's entry
//
// A null list, a null entry or a missing flow controller raise
// System.NullReferenceException. Main thread only.

#include "Game/World/Tuning/Difficulty.h"
#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ManagedArray.h"

namespace Game
{
class DifficultyTables : public System::Object
{
    VORPEX_CLASS(DifficultyTables, System::Object)
public:
    // Every Difficulty value, made on the first call; later calls answer
    // the same array.
    static System::ArrayOf<Difficulty>* GetAllDifficulties();

    static DifficultyIntList* CreateIntEntries(int32_t value);
    static DifficultyFloatList* CreateFloatEntries(float value);
    // Deep copies: new entries with the source's pairs, in order.
    static DifficultyIntList* CopyIntEntries(DifficultyIntList* source);
    static DifficultyFloatList* CopyFloatEntries(DifficultyFloatList* source);

    static int32_t GetInt(DifficultyIntList* entries, int32_t defaultValue);
    static float GetFloat(DifficultyFloatList* entries, float defaultValue);
    // In play: the current difficulty's first entry, or one appended entry.
    // Outside play (an authored table): three entries appended, one per
    // difficulty, whatever is there already.
    static void SetInt(DifficultyIntList* entries, int32_t value);
    static void SetFloat(DifficultyFloatList* entries, float value);

    static inline System::ArrayOf<Difficulty>* AllDifficulties = nullptr;
};

// Whether the player is in play mode: the engine's accessor, replaced only
// by tests that reach the authoring branch of the stores.
using PlayModeQuery = bool (*)();
PlayModeQuery& DifficultyPlayModeQuery();
} // namespace Game
