#include "Tools/DataWriter/ScriptComponents.h"

#include "Content/Sample/Scripts/SampleScripts.h"
#include "Game/GameClasses.h"
#include "Kits/Kite/RegisterKiteClasses.h"
#include "Kits/EventAudio/Integration/RegisterEventAudioIntegrationClasses.h"
#include "Kits/Joyline/RegisterJoylineClasses.h"
#include "Kits/Video/RegisterVideoClasses.h"
#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Kits/Waypath/RegisterWaypathClasses.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tools/DataWriter/DerivedData.h"

#include <algorithm>
#include <string>

namespace Nuvra::DataWriter
{
namespace
{
// The tool's own script assembly manager, in the manager table while the
// tool runs: the table of script class caches lives on it, so the caches
// of built and checked objects are shared and freed with it.
ScriptAssemblyManager* s_ToolManager = nullptr;

// The images a content build's scripts come from, in the order the script
// assembly manager lists them: the engine's first.
const char* const kScriptImages[] = {NuvraEngine::kEngineImageName, NuvraEngine::kGameScriptImageName};

bool DescribeScript(Object& asset, const std::string& className, std::string& error)
{
    const size_t dot = className.rfind('.');
    const std::string namespaceName = className.substr(0, dot);
    const std::string name = className.substr(dot + 1);
    ScriptingClassPtr klass = FindScriptingClassInAssemblies(NuvraEngine::kGameScriptImageName, namespaceName.c_str(),
                                                             name.c_str());
    if (klass == nullptr)
    {
        error = "\"" + className + "\" is no script class of " + NuvraEngine::kGameScriptImageName;
        return false;
    }
    auto& script = static_cast<ScriptAsset&>(asset);
    script.InitFromClass(klass);
    script.SetClass(klass);
    return true;
}

bool AttachScript(Object& component, Object& asset, std::string& error)
{
    auto& behaviour = static_cast<ScriptBehaviour&>(component);
    behaviour.SetScript(PPtr<ScriptAsset>::FromInstanceID(asset.GetInstanceID()));
    if (behaviour.GetInstance() == nullptr)
    {
        error = "no script component can be made of \"" +
                std::string(static_cast<ScriptAsset&>(asset).GetScriptClassName().c_str()) + "\"";
        return false;
    }
    return true;
}

bool IsScriptOfClass(Object& object, const std::string& managedClass)
{
    auto* behaviour = dynamic_cast<ScriptBehaviour*>(&object);
    if (behaviour == nullptr)
        return false;
    for (ScriptingClassPtr klass = behaviour->GetScriptClass(); klass != nullptr; klass = klass->m_Parent)
    {
        if (klass->m_Name == managedClass)
            return true;
    }
    return false;
}

// The script assets of the build, and the images of their classes after the engine's.
bool DeriveScriptAssemblyManager(DerivationContext& context, std::string&)
{
    auto& manager = static_cast<ScriptAssemblyManager&>(*context.m_Object);
    dynamic_array<int32_t> scripts(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::ScriptAsset, scripts, true);
    dynamic_array<EngineString> names(kMemTempAlloc);
    names.push_back(EngineString(NuvraEngine::kEngineImageName));
    for (int32_t instanceID : scripts)
    {
        manager.RegisterScript(instanceID);
        const auto* script = static_cast<const ScriptAsset*>(FindInObjectIDMap(instanceID));
        const EngineString& assembly = script->GetAssemblyName();
        if (std::find(names.begin(), names.end(), assembly) == names.end())
            names.push_back(assembly);
    }
    manager.SetAssemblyNames(names);
    return true;
}
} // namespace

void StartScriptSupport()
{
    NuvraEngine::RegisterScriptingApiClasses();
    Game::RegisterSampleScripts();
    Game::RegisterGameClasses();
    // The UI toolkit's components, which the game program carries.
    RegisterKiteClasses();
    RegisterWaypathClasses();
    RegisterVideoClasses();
    RegisterJoylineClasses();
    RegisterEventAudioIntegrationClasses();
    StartScriptingRuntime("", "", 0, nullptr);
    OpenScriptAssemblies(kScriptImages, std::size(kScriptImages));
    // Script fields that hold engine objects are read back through managed
    // wrappers, which need the engine class to managed class tables.
    BuildScriptingClassTables();
    s_ToolManager = static_cast<ScriptAssemblyManager*>(
        ProduceObject(ClassIDs::ScriptAssemblyManager, 0, kMemBaseObject, kCreateObjectDefault));
    s_ToolManager->ResetToDefaults();
    SetManagerInTable(kScriptAssemblyManagerIndex, s_ToolManager);
    SetScriptComponentHooks(ScriptComponentHooks{&DescribeScript, &AttachScript, &IsScriptOfClass});
    RegisterDerivation(ClassIDs::ScriptAssemblyManager, &DeriveScriptAssemblyManager);
}

void StopScriptSupport()
{
    SetScriptComponentHooks(ScriptComponentHooks{});
    SetManagerInTable(kScriptAssemblyManagerIndex, nullptr);
    DestroySingleObject(s_ToolManager);
    s_ToolManager = nullptr;
    // The build's check reads script components back, and their fields'
    // curves and gradients hold engine memory until their finalisers run:
    // run them before the runtime goes, as the player does between scenes.
    Vorpex::CollectGarbage();
    Vorpex::RunPendingFinalizers();
    CloseScriptAssemblies();
    CleanupScriptingRuntime();
}
} // namespace Nuvra::DataWriter
