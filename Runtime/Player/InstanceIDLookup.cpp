/*
 * Keeps one installed lookup and forwards both ID queries to it, answering 0 or null itself when
 * the argument is empty or no lookup is installed.
 */
#include "Runtime/Player/InstanceIDLookup.h"

namespace Nuvra
{
namespace
{
// Installed and read on the main thread only.
InstanceIDLookup* s_Lookup = nullptr;
} // namespace

InstanceIDLookup* SetInstanceIDLookup(InstanceIDLookup* lookup)
{
    InstanceIDLookup* previous = s_Lookup;
    s_Lookup = lookup;
    return previous;
}

int32_t GetObjectInstanceID(const Object* object)
{
    if (object == nullptr || s_Lookup == nullptr)
        return 0;
    return s_Lookup->GetInstanceID(*object);
}

Object* DereferenceInstanceID(int32_t instanceID)
{
    // ID 0 stands for no object, so it never reaches the lookup.
    if (instanceID == 0 || s_Lookup == nullptr)
        return nullptr;
    return s_Lookup->Dereference(instanceID);
}
} // namespace Nuvra
