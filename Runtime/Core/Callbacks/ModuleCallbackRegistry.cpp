/*
 * Runs the modules' start-up and clean-up callbacks on one shared registry. Both steps pass
 * through EnsureStaticsInitialized first, so the installed registration function, if any, has
 * filled the arrays before either one is invoked.
 */
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

namespace Nuvra
{
namespace
{
DeferredStatic<ModuleCallbackRegistry> s_ModuleCallbackRegistry("Modules", "ModuleCallbackRegistry", kMemManager,
                                                                kDeferredStaticCreateOnFirstAccess, 0);
// Set once by the player before the engine starts; read on the main thread.
StaticModuleRegistration s_StaticModuleRegistration = nullptr;
} // namespace

ModuleCallbackRegistry& GetModuleCallbackRegistry() { return *s_ModuleCallbackRegistry.Get(); }

void SetStaticModuleRegistration(StaticModuleRegistration registration)
{
    s_StaticModuleRegistration = registration;
}

void ModuleCallbackRegistry::EnsureStaticsInitialized()
{
    if (m_StaticsInitialized != 0)
        return;
    // Registration comes first so that callbacks the modules add to m_AfterRegistryInitialized are
    // in place when it is invoked below.
    if (s_StaticModuleRegistration != nullptr)
        s_StaticModuleRegistration(*this);
    InitCleanupRegistry::RunInitialization();
    m_AfterRegistryInitialized.Invoke(*this);
    m_StaticsInitialized = 1;
}

void ModuleCallbackRegistry::RunModuleStartup()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.EnsureStaticsInitialized();
    registry.m_Initialize.Invoke();
}

void ModuleCallbackRegistry::RunModuleCleanup()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    // If start-up never ran, the modules register here, so their clean-up callbacks run without
    // their initialise callbacks having run.
    registry.EnsureStaticsInitialized();
    registry.m_Cleanup.Invoke();
}
} // namespace Nuvra
