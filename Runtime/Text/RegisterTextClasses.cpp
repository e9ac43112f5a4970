/*
 * Hands the static functions of the three text classes to a class registry, with null for a step
 * that a class does not supply.
 */
#include "Runtime/Text/RegisterTextClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"

namespace Nuvra
{
void RegisterTextClasses(ClassRegistry& registry)
{
    // Font alone passes a clean-up function, the counterpart of its InitializeClass.
    registry.SetClassRegistrationCallback(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr,
                                          &Font::CleanupClass);
    registry.SetClassRegistrationCallback(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(TextMesh::kClassID, &TextMesh::RegisterClass, &TextMesh::InitializeClass,
                                          nullptr, nullptr);
}

void RegisterTextClasses()
{
    RegisterTextClasses(GetClassRegistry());
}
} // namespace Nuvra
