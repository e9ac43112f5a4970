#pragma once
// StatReference: one progress statistic named by id and variant, with a
// condition on its value (a comparison and a target). Goals, challenges
// and unlocks hold lists of these and ask them for the value, whether the
// condition holds and the progress towards it.
//
//   StatReference* kills = New<StatReference>();
//   kills->id = NewString("kills");
//   kills->target = 10;                       // comparison 0: at least 10
//   double progress = 0;                      // left alone by some comparisons
//   bool met = kills->IsMetWithProgress(1, progress);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class ProgressStat;
class ProgressTracker;
template <class K, class V>
class OrderedMap;

class StatReference : public System::Object
{
    VORPEX_CLASS(StatReference, System::Object)
public:
    void ManagedConstructor() override;
    // Copies only the character index of another reference.
    static StatReference* CopyCharacterOf(StatReference* other);
    // The character index the first reference names when every later one
    // names the same; -1 when the first names none, when they differ or
    // for an empty list.
    static int32_t SharedCharacter(System::Collections::Generic::List<StatReference*>* references);

    // id alone for an empty variant, else id + separator + variant.
    System::String* GetKey();
    // The tracker's value of the key in the category for the character.
    int32_t GetValue(int32_t category);
    bool IsMet(int32_t category);
    // Writes progress only where the comparison gives one.
    bool IsMetWithProgress(int32_t category, double& progress);

    System::String* id;
    System::String* variant;
    // -1: the total over all characters.
    int32_t characterIndex;
    // 0 at least, 1 exactly, 2 at most.
    int32_t comparison;
    int32_t target;

private:
    // The live tracker's statistic last found for this reference's key: the
    // id and variant it was found under, and the category map, position,
    // stored key and statistic it was found at. Used only while all of them
    // still match, so a renamed reference, a category made again or an
    // entry replaced or moved sends the read back to the look-up by name.
    ProgressStat* FindResolved(int32_t category);
    int32_t ResolveValue(int32_t category);

    System::String* m_ResolvedId = nullptr;
    System::String* m_ResolvedVariant = nullptr;
    ProgressTracker* m_ResolvedTracker = nullptr;
    OrderedMap<System::String*, ProgressStat*>* m_ResolvedMap = nullptr;
    System::String* m_ResolvedKey = nullptr;
    ProgressStat* m_ResolvedStat = nullptr;
    int32_t m_ResolvedPosition = -1;
};
} // namespace Game
