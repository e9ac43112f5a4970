#pragma once
// ChanceUtil: the game's random choices (weighted picks for loot, room
// cards and upgrades; sets of distinct indices) and the picks of the object
// or ground point under a screen position. Every draw comes from the
// engine's Random, so a seed repeats every pick. As a component it only
// tracks whether the screen is being touched.
//
//   int32_t kind = ChanceUtil::PickWeightedIndex(weights);   // weights[j] / sum
//   ArrayOf<int32_t>* slots = ChanceUtil::PickDistinct(5, 3); // sorted, from [0, 5)
//
// The three weighted forms share one rule and three error texts (empty
// input (a missing array or list counts as empty), a sum below 1, no index
// took the draw); each answers its own neutral index on those. Misused
// distinct picks raise ArgumentException before drawing.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ChanceUtil : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChanceUtil, NuvraEngine::ScriptBehaviour)
public:
    using IntArray = System::ArrayOf<int32_t>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using RowList = System::Collections::Generic::List<IntArray*>;

    void ManagedConstructor() override;
    // touching = a touch on the screen while touches are enabled.
    void Update();

    // The object of the collider that the main camera's ray through the
    // screen point hits first (every layer but ignore-raycast), or none.
    static NuvraEngine::GameObject* PickObjectAtScreen(float x, float y, float z);
    // That hit's point; the level data's "no position" when nothing is hit.
    static NuvraEngine::Vector3 PickPointAtScreen(float x, float y, float z);

    // A missing array raises ArgumentException; so does IndexOf of an
    // absent value.
    static bool Contains(int32_t value, IntArray* values);
    static int32_t IndexOf(int32_t value, IntArray* values);
    // count distinct values of [0, n), ascending.
    static IntArray* PickDistinct(int32_t n, int32_t count);
    // required plus distinct values of [1, n) not in it up to count, ascending.
    static IntArray* PickDistinctIncluding(int32_t n, int32_t count, IntArray* required);
    // min(count, length) values at distinct random positions, in position order.
    static IntArray* PickSubset(IntArray* values, int32_t count);
    // Random.Range(0, max) drawn again while it equals excluded.
    static int32_t RandomExcept(int32_t max, int32_t excluded);

    // An index by weight (sum × Random.value); 0 on the errors.
    static int32_t PickWeightedIndex(IntArray* weights);
    // The same by Random.Range(0, sum); -1 on the errors.
    static int32_t PickWeightedFromList(IntList* weights);
    // The same over rows[i][column]; 0 on the errors. A row without the
    // column raises IndexOutOfRangeException, a missing row
    // NullReferenceException.
    static int32_t PickWeightedRow(RowList* rows, int32_t column);

    bool touchEnabled;
    // Tuning that content sets but these operations do not read.
    bool extraSwitch;
    float extraValue;
    bool touching;
};
} // namespace Game
