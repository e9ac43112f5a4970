/*
 * Keeps tuning values as lists of difficulty and value pairs and finds the one for the difficulty
 * now in force. The typed functions of DifficultyTables and the two value types are thin fronts
 * over one set of templates, so float and int tables follow the same rules. Reads scan for the
 * first matching entry, while stores take one of two paths depending on the play mode query. The
 * shared state is the cached array of difficulties and the replaceable query; the lists belong to
 * the callers.
 */
#include "Game/World/Tuning/DifficultyTables.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/Tuning/DifficultyValues.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// Raises the script exception for a null list. Callers use it as a statement and ignore the
// returned pointer, which is the one passed in.
template <class List>
List* Checked(List* entries)
{
    if (entries == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return entries;
}

template <class Entry>
Entry* CheckedEntry(Entry* entry)
{
    if (entry == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return entry;
}

// Asked anew for every entry, as the tables never cache the difficulty.
int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (flow == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return flow->get_Difficulty();
}

// Each call allocates a separate entry, so changing the value for one difficulty cannot alter
// another's.
template <class Entry>
Entry* NewEntry(int32_t difficulty, typename Entry::Value value)
{
    Entry* entry = Nuvra::Vorpex::New<Entry>();
    entry->difficulty = difficulty;
    entry->value = value;
    return entry;
}

// Fills a new list without asking for the play mode or the current difficulty. A value of 4 gives
// the pairs (0, 4), (1, 4) and (2, 4).
template <class Entry>
System::Collections::Generic::List<Entry*>* CreateEntries(typename Entry::Value value)
{
    auto* entries = Nuvra::Vorpex::New<System::Collections::Generic::List<Entry*>>();
    System::ArrayOf<Difficulty>* all = DifficultyTables::GetAllDifficulties();
    for (int32_t index = 0; index < all->GetLength(); ++index)
        entries->Add(NewEntry<Entry>(static_cast<int32_t>((*all)[index]), value));
    return entries;
}

// An empty source gives a new empty list. A null entry part of the way through raises, so the
// caller never receives a partial copy.
template <class Entry>
System::Collections::Generic::List<Entry*>* CopyEntries(System::Collections::Generic::List<Entry*>* source)
{
    Checked(source);
    auto* entries = Nuvra::Vorpex::New<System::Collections::Generic::List<Entry*>>();
    for (int32_t index = 0; index < source->GetCount(); ++index)
    {
        Entry* from = CheckedEntry((*source)[index]);
        entries->Add(NewEntry<Entry>(from->difficulty, from->value));
    }
    return entries;
}

// The flow controller is asked only while there are entries to compare, so an empty list answers
// the fallback even without a controller. With pairs (0, 2) and (2, 5), difficulty 2 reads 5,
// while difficulty 1 matches nothing and reads the fallback.
template <class Entry>
typename Entry::Value GetValue(System::Collections::Generic::List<Entry*>* entries, typename Entry::Value fallback)
{
    Checked(entries);
    for (int32_t index = 0; index < entries->GetCount(); ++index)
    {
        Entry* entry = CheckedEntry((*entries)[index]);
        if (entry->difficulty == CurrentDifficulty())
            return entry->value;
    }
    return fallback;
}

template <class Entry>
void SetValue(System::Collections::Generic::List<Entry*>* entries, typename Entry::Value value)
{
    Checked(entries);
    // The first call returns the stored function pointer and the second runs it, so a replaced
    // query takes effect on the next store.
    if (!DifficultyPlayModeQuery()())
    {
        // An authored table starts with a value for every difficulty.
        for (int32_t difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
            entries->Add(NewEntry<Entry>(difficulty, value));
        return;
    }
    // In play only the first match is overwritten. With pairs (0, 3) and (1, 3), storing 6 at
    // difficulty 1 changes the second pair to 6, while at difficulty 2 nothing matches and (2, 6)
    // is appended.
    for (int32_t index = 0; index < entries->GetCount(); ++index)
    {
        Entry* entry = CheckedEntry((*entries)[index]);
        if (entry->difficulty == CurrentDifficulty())
        {
            entry->value = value;
            return;
        }
    }
    entries->Add(NewEntry<Entry>(CurrentDifficulty(), value));
}
} // namespace

// Returns a reference to the function's static pointer, so assigning through it changes the query
// for all stores until it is assigned again.
PlayModeQuery& DifficultyPlayModeQuery()
{
    static PlayModeQuery query = &NuvraEngine::Application::get_isPlaying;
    return query;
}

// Index and enum value are the same number here, so Difficulty has to stay contiguous from 0 and
// agree with kDifficultyCount. The array is handed out uncopied, so a caller that writes to it
// changes what later callers see.
System::ArrayOf<Difficulty>* DifficultyTables::GetAllDifficulties()
{
    if (AllDifficulties == nullptr)
    {
        System::ArrayOf<Difficulty>* all = Nuvra::Vorpex::NewArray<Difficulty>(kDifficultyCount);
        for (int32_t index = 0; index < kDifficultyCount; ++index)
            (*all)[index] = static_cast<Difficulty>(index);
        // Published only after it is filled, so the static field never points to a half-built
        // array.
        AllDifficulties = all;
    }
    return AllDifficulties;
}

DifficultyIntList* DifficultyTables::CreateIntEntries(int32_t value) { return CreateEntries<DifficultyIntEntry>(value); }
DifficultyFloatList* DifficultyTables::CreateFloatEntries(float value) { return CreateEntries<DifficultyFloatEntry>(value); }
DifficultyIntList* DifficultyTables::CopyIntEntries(DifficultyIntList* source) { return CopyEntries(source); }
DifficultyFloatList* DifficultyTables::CopyFloatEntries(DifficultyFloatList* source) { return CopyEntries(source); }
int32_t DifficultyTables::GetInt(DifficultyIntList* entries, int32_t defaultValue) { return GetValue(entries, defaultValue); }
float DifficultyTables::GetFloat(DifficultyFloatList* entries, float defaultValue) { return GetValue(entries, defaultValue); }
void DifficultyTables::SetInt(DifficultyIntList* entries, int32_t value) { SetValue(entries, value); }
void DifficultyTables::SetFloat(DifficultyFloatList* entries, float value) { SetValue(entries, value); }

// The list must exist before SetFloat runs, as a null one raises. In play this leaves one entry,
// for the current difficulty. Outside play it leaves three.
DifficultyFloat::DifficultyFloat(float value) : floatByDifficulty(Nuvra::Vorpex::New<DifficultyFloatList>())
{
    DifficultyTables::SetFloat(floatByDifficulty, value);
}

// The 1.0 is answered when the list has no entry for the current difficulty. It does not cover a
// missing list, which raises.
float DifficultyFloat::GetValue() const { return DifficultyTables::GetFloat(floatByDifficulty, 1.0f); }
void DifficultyFloat::SetValue(float value) { DifficultyTables::SetFloat(floatByDifficulty, value); }

// Builds its list the same way as DifficultyFloat, so the play mode at construction decides
// whether one or three entries are made.
DifficultyInt::DifficultyInt(int32_t value) : intByDifficulty(Nuvra::Vorpex::New<DifficultyIntList>())
{
    DifficultyTables::SetInt(intByDifficulty, value);
}

int32_t DifficultyInt::GetValue() const { return DifficultyTables::GetInt(intByDifficulty, 0); }
void DifficultyInt::SetValue(int32_t value) { DifficultyTables::SetInt(intByDifficulty, value); }
} // namespace Game

// Entries are registered as classes and the two wrappers as value types holding a single list
// field. DifficultyTables is both abstract and sealed, which is how .NET marks a static class.
VORPEX_BEGIN_CLASS(Game::DifficultyFloatEntry, "Game", "DifficultyFloatEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(difficulty, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DifficultyIntEntry, "Game", "DifficultyIntEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(difficulty, kFieldPublic)
    VORPEX_FIELD(value, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::DifficultyFloat, "Game", "DifficultyFloat", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(floatByDifficulty, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::DifficultyInt, "Game", "DifficultyInt", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(intByDifficulty, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DifficultyTables, "Game", "DifficultyTables", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(AllDifficulties, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
