#pragma once
// ObjectGroup: a list of members that are handed the same object at once
// (the target they all watch, the owner they all report to).

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// One member: the object it was last assigned.
class ObjectGroupMember : public System::Object
{
    VORPEX_CLASS(ObjectGroupMember, System::Object)
public:
    System::Object* assigned;
};

class ObjectGroup : public System::Object
{
    VORPEX_CLASS(ObjectGroup, System::Object)
public:
    void ManagedConstructor() override;
    // In list order; a missing member is passed over.
    void AssignToAll(System::Object* object);

    System::Collections::Generic::List<ObjectGroupMember*>* members;
};
} // namespace Game
