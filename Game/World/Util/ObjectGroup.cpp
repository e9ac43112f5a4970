/*
 * Hands one object reference to each member of a list. The constructor creates the list, and
 * AssignToAll relies on it being there.
 */
#include "Game/World/Util/ObjectGroup.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void ObjectGroup::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    // Without this list AssignToAll would read the count through a null pointer, as it has no
    // check of its own.
    members = Nuvra::Vorpex::New<System::Collections::Generic::List<ObjectGroupMember*>>();
}

void ObjectGroup::AssignToAll(System::Object* object)
{
    // Members share the reference itself; passing null clears them all.
    for (int32_t i = 0; i < members->GetCount(); ++i)
        if (ObjectGroupMember* member = (*members)[i])
            member->assigned = object;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ObjectGroupMember, "Game", "ObjectGroupMember", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(assigned, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ObjectGroup, "Game", "ObjectGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(members, kFieldPublic)
    VORPEX_METHOD(AssignToAll)
VORPEX_END_CLASS()
