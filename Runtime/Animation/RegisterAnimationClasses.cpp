#include "Runtime/Animation/RegisterAnimationClasses.h"

#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterAnimationClasses(ClassRegistry&)
{
    // No class of the module is built yet: the blobs and skeletons are plain
    // records inside the assets that will register here.
}

void RegisterAnimationClasses()
{
    RegisterAnimationClasses(GetClassRegistry());
}
} // namespace Nuvra
