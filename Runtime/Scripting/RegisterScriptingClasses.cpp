/*
 * Hands the class registry the static callbacks of three scripting classes; the overload without
 * arguments does the same on the shared registry.
 */
#include "Runtime/Scripting/RegisterScriptingClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"

namespace Nuvra
{
void RegisterScriptingClasses(ClassRegistry& registry)
{
    // The one class of the three with work at initialisation and clean-up; the others pass null
    // for every callback after RegisterClass.
    registry.SetClassRegistrationCallback(ScriptBehaviour::kClassID, &ScriptBehaviour::RegisterClass,
                                          &ScriptBehaviour::InitializeClass, nullptr, &ScriptBehaviour::CleanupClass);
    registry.SetClassRegistrationCallback(ScriptAsset::kClassID, &ScriptAsset::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(ScriptAssemblyManager::kClassID, &ScriptAssemblyManager::RegisterClass, nullptr,
                                          nullptr, nullptr);
}

void RegisterScriptingClasses()
{
    RegisterScriptingClasses(GetClassRegistry());
}
} // namespace Nuvra
