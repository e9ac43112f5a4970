#pragma once
// EntryGroup: one group of scripted-sequence entries, as the sequence
// controller keeps them. Indexing is checked: an index outside the list
// raises the range error rather than reading past it.
//
//   EntryGroup* group = New<EntryGroup>();
//   group->entries->Add(entry);
//   group->set_Item(0, other);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class EntryGroup : public System::Object
{
    VORPEX_CLASS(EntryGroup, System::Object)
public:
    using EntryList = System::Collections::Generic::List<System::Object*>;

    // entries starts empty.
    void ManagedConstructor() override;

    System::Object* get_Item(int32_t index);
    void set_Item(int32_t index, System::Object* entry);
    // The group's list; a null group raises the null-reference error.
    static EntryList* GetEntries(EntryGroup* group);

    EntryList* entries;
};
} // namespace Game
