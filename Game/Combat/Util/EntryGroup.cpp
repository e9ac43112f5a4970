/*
 * Keeps one managed list behind null-checked access: the constructor creates it, and the accessors
 * reach it through Checked.
 */
#include "Game/Combat/Util/EntryGroup.h"

#include "Game/Core/Support/Checked.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void EntryGroup::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // No accessor creates the list later, so it has to exist before the first read or write.
    entries = Nuvra::Vorpex::New<EntryList>();
}

System::Object* EntryGroup::get_Item(int32_t index)
{
    return (*Checked(entries))[index];
}

void EntryGroup::set_Item(int32_t index, System::Object* entry)
{
    (*Checked(entries))[index] = entry;
}

// Hands out the live list, not a copy, so entries added through it belong to the group.
EntryGroup::EntryList* EntryGroup::GetEntries(EntryGroup* group)
{
    return Checked(group)->entries;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EntryGroup, "Game", "EntryGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_METHOD(get_Item)
    VORPEX_METHOD(set_Item)
VORPEX_END_CLASS()
