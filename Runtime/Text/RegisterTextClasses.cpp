#include "Runtime/Text/RegisterTextClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"

namespace Nuvra
{
void RegisterTextClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr,
                                          &Font::CleanupClass);
}

void RegisterTextClasses()
{
    RegisterTextClasses(GetClassRegistry());
}
} // namespace Nuvra
