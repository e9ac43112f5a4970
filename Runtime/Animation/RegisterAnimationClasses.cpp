#include "Runtime/Animation/RegisterAnimationClasses.h"

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterAnimationClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Avatar::kClassID, &Avatar::RegisterClass, &Avatar::InitializeClass, nullptr,
                                          nullptr);
}

void RegisterAnimationClasses()
{
    RegisterAnimationClasses(GetClassRegistry());
}
} // namespace Nuvra
