#include "Runtime/Animation/PropertyBindings/ObjectTypeTree.h"

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace Nuvra
{
namespace
{
// Objects are made by their class factory, one allocation of the class's
// size each, so the allocation's size is the object's extent (the class
// registry keeps no sizes).
size_t ObjectExtent(const Object& object)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorContainingPtr(&object);
    return allocator != nullptr ? allocator->GetPtrSize(&object) : 0;
}
} // namespace

bool GenerateObjectTypeTree(Object& object, TypeTree& tree)
{
    tree.Reset();
    const size_t extent = ObjectExtent(object);
    if (extent == 0)
        return false;
    TypeTreeGenerator generator(tree, kTransferNoFlags);
    generator.SetObjectRange(&object, extent);
    if (object.GetClassID() == ScriptBehaviour::kClassID)
    {
        const ScriptBehaviour& behaviour = static_cast<const ScriptBehaviour&>(object);
        const ScriptingObjectPtr instance = behaviour.GetInstance();
        const ScriptingClassPtr klass = behaviour.GetScriptClass();
        if (instance != nullptr && klass != nullptr)
            generator.SetSecondRegion(instance, static_cast<size_t>(ScriptingClassInstanceSize(klass)));
    }
    object.VirtualTransferTypeTree(generator);
    return true;
}
} // namespace Nuvra
