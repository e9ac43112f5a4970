/*
 * Starts and stops the scripting runtime and collects the internal calls it needs. Start-up
 * registers the internal calls, sets the command line and folders, initialises the runtime and
 * only then installs the services that work through it. Clean-up takes those services out in
 * reverse order before the runtime itself shuts down.
 */
#include "Runtime/Scripting/ScriptingRuntime.h"

#include "Platform/Vorpex/RuntimeStartup.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Scripting/ScriptComponentServicesBridge.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingLivenessBridge.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

#include <string>

namespace Nuvra
{
#define NUVRA_BINDING_REGISTRAR(registrar) void registrar();
#include "Runtime/Scripting/Bindings/BindingRegistrars.def"
#undef NUVRA_BINDING_REGISTRAR

namespace
{
// Main thread only: filled before start-up, run at start-up.
constinit CallbackArray<void()> s_OtherRegistrars;
} // namespace

void RegisterInternalCall(const char* name, Vorpex::InternalCallFunction function)
{
    // The null type means that no C++ signature is recorded for this function, unlike with the
    // template overload.
    Vorpex::AddInternalCall(name, function, nullptr);
}

void RegisterAllInternalCalls()
{
#define NUVRA_BINDING_REGISTRAR(registrar) registrar();
#include "Runtime/Scripting/Bindings/BindingRegistrars.def"
#undef NUVRA_BINDING_REGISTRAR
    s_OtherRegistrars.Invoke();
}

void AddInternalCallRegistrar(InternalCallRegistrar registrar)
{
    // Null is ignored, and a registrar added twice is kept once, so it runs a single time per
    // start-up.
    if (registrar != nullptr && !s_OtherRegistrars.Contains(registrar))
        s_OtherRegistrars.Register(registrar);
}

bool StartScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argc,
                           const char* const* argv)
{
    RegisterAllInternalCalls();
    Vorpex::SetRuntimeCommandLine(argc, argv);
    Vorpex::SetRuntimeDirectories(configDirectory, dataDirectory);
    Vorpex::InitializeRuntime(kRootDomainName);
    InstallScriptingClassSearch();
    InstallObjectScriptingBridge();
    InstallScriptComponentServices();
    InstallScriptingLiveness();
    return true;
}

bool StartScriptingRuntimeForDataFolder(const char* dataFolder)
{
    // "/app/Data" and "/app/Data/" both give "/app/Data/Managed". A null or empty folder gives the
    // relative path "Managed", with no leading slash that would point it at the root.
    std::string managedFolder = dataFolder != nullptr ? dataFolder : "";
    if (!managedFolder.empty() && managedFolder.back() != '/')
        managedFolder += '/';
    managedFolder += kManagedFolderName;
    const char* const argv[] = {""};
    return StartScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, argv);
}

void CleanupScriptingRuntime()
{
    SetStackTraceProvider(nullptr);
    // The caches of managed classes and methods go before the runtime does,
    // so that nothing (a module's callback on another thread included)
    // reaches into it through them any more.
    ReleaseScriptingClassCaches();
    RemoveScriptingLiveness();
    RemoveScriptComponentServices();
    RemoveObjectScriptingBridge();
    RemoveScriptingClassSearch();
    Vorpex::ShutdownRuntime();
}
} // namespace Nuvra
