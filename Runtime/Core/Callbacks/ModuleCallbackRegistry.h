#pragma once
// ModuleCallbackRegistry: the four callback arrays through which the modules
// built into the program make and free their interface objects.
//
//   void RegisterParticlesModule(ModuleCallbackRegistry& registry)   // one per module
//   {
//       registry.m_ModuleHook.Register(&NothingToDo);
//       registry.m_Initialize.Register(&CreateParticlesInterface);
//       registry.m_Cleanup.Register(&DestroyParticlesInterface);
//   }
//   SetStaticModuleRegistration(&RegisterAllModules);     // by the player
//   ModuleCallbackRegistry::RunModuleStartup();           // InitializeEngine
//   ModuleCallbackRegistry::RunModuleCleanup();           // engine clean-up
//
// The registry is made on first use (label "Manager", alignment 16) and freed
// at runtime clean-up. Its first use by the start-up or clean-up step runs
// the statics step once: the modules register, InitCleanupRegistry runs its
// initialisation pass, and m_AfterRegistryInitialized runs with the registry.
// Main thread only.

#include "Runtime/Core/Callbacks/CallbackArray.h"

#include <cstdint>

namespace Nuvra
{
struct ModuleCallbackRegistry
{
    CallbackArray<void()> m_Initialize;   // array 0: each module makes its interface object
    CallbackArray<void()> m_ModuleHook;   // array 1: registered by every module, never run
    CallbackArray<void()> m_Cleanup;      // array 2: each module frees its interface object
    // Array 3: run once, right after the registry's initialisation pass.
    CallbackArray<void(ModuleCallbackRegistry& registry)> m_AfterRegistryInitialized;
    uint8_t m_StaticsInitialized = 0;

    // The start-up step: the statics step when not yet done, then array 0.
    static void RunModuleStartup();
    // The clean-up step: the statics step when not yet done, then array 2.
    static void RunModuleCleanup();
    // The statics step, once.
    void EnsureStaticsInitialized();
};

ModuleCallbackRegistry& GetModuleCallbackRegistry();

// How the built-in modules register (the player installs it; until then
// there are no modules and the step registers nothing).
using StaticModuleRegistration = void (*)(ModuleCallbackRegistry& registry);
void SetStaticModuleRegistration(StaticModuleRegistration registration);
} // namespace Nuvra
