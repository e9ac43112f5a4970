#pragma once
// ProgressStatDefinition: the declaration of one progress statistic (or of
// a group of them, one per variant name) as content sets it up on the
// tracker: its id, the categories it lives in and how its values behave.
// Variant and character definitions are derived from it at run time.
//
//   definition->lifetime = true;                         // kept in the save store
//   ProgressStatDefinition* perVariant = definition->ForVariant(NewString("fire"));

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <limits>

namespace System
{
class String;
}

namespace Game
{
class ProgressStatDefinition : public System::Object
{
    VORPEX_CLASS(ProgressStatDefinition, System::Object)
public:
    using TextList = System::Collections::Generic::List<System::String*>;
    using DefinitionList = System::Collections::Generic::List<ProgressStatDefinition*>;

    static constexpr int32_t kLowerIsBetterNeutral = std::numeric_limits<int32_t>::max();

    void ManagedConstructor() override;

    // Member of category 0 (lifetime), 1 (run), 2 (room) or 3 (floor); any
    // other category is logged and answers false.
    bool InCategory(int32_t category);
    // A group's variant definitions in variant order; any other definition
    // itself. Appended to `into`.
    void Expand(DefinitionList* into);
    // id, or for a group id + separator + each variant.
    TextList* GetIds();
    // Equal id, or for a group id + separator + one of its variants.
    bool Matches(System::String* statistic);
    // By id, ignoring case (ASCII letters).
    int32_t CompareTo(ProgressStatDefinition* other);

    ProgressStatDefinition* ForVariant(System::String* variant);
    ProgressStatDefinition* ForCharacter(int32_t character);

    int32_t NeutralValue() const { return lowerIsBetter ? kLowerIsBetterNeutral : 0; }
    // The neutral value, or for a lifetime statistic kept while progress
    // saving is on, the stored one.
    int32_t InitialValue(bool lifetimeStatistic);
    // Into the save store's memory, for a lifetime definition while
    // progress saving is on.
    void StoreValue(int32_t value);

    System::String* id;
    bool group;
    TextList* variants;
    bool perCharacter;
    bool excludedFromSnapshot;
    bool normalModeOnly;
    bool lifetime;
    bool run;
    bool floor;
    bool room;
    bool lowerIsBetter;
    bool flag;
    bool accessorFlag;

private:
    ProgressStatDefinition* CopyFlags();
    void LogGroupUse(const char* what);
};

// Progress saving: the developer console's switch (off without a console).
bool IsProgressSavingOn();
} // namespace Game
