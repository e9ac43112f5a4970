/*
 * Adapts the object model to the InstanceIDLookup interface: one stateless file-level object
 * forwards both directions, and since its address is what gets installed, it must have static
 * lifetime.
 */
#include "Runtime/Player/ObjectModelInstanceIDLookup.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Player/InstanceIDLookup.h"

namespace Nuvra
{
namespace
{
class ObjectModelInstanceIDLookup final : public InstanceIDLookup
{
public:
    int32_t GetInstanceID(const Object& object) override { return object.GetInstanceID(); }
    Object* Dereference(int32_t instanceID) override { return ResolveInstanceId(instanceID); }
};

ObjectModelInstanceIDLookup s_Lookup;
} // namespace

void InstallObjectModelInstanceIDLookup()
{
    SetInstanceIDLookup(&s_Lookup);
}
} // namespace Nuvra
