#pragma once
// The engine modules every player program links, in one place: their
// classes, their script bindings and the static module list the start-up
// runs. The player program (PlayerProgram.h) and the data writer share the
// class registration, so content may hold every class the player runs.
//
//   RegisterPlayerModuleClasses();              // before InitializeClasses
//   InstallPlayerModuleBindings();              // the player only, before scripting starts
//   SetPlayerStaticModules(&RegisterPlayerModules);
//
// Main thread only.

#include <cstddef>

namespace Nuvra
{
struct ModuleCallbackRegistry;

// One entry of the static module list: its name (for logs and tests) and
// its registration with the module registry.
struct PlayerModule
{
    const char* m_Name;
    void (*m_Register)(ModuleCallbackRegistry& registry);
};

// The static module list, in start-up order.
const PlayerModule* GetPlayerModules(size_t& count);
// Registers every module of the list: the player's static module registration.
void RegisterPlayerModules(ModuleCallbackRegistry& registry);

// The classes of every linked module (not the engine's, graphics',
// scripting's or player's own, which start-up registers itself).
void RegisterPlayerModuleClasses();
// The internal-call bodies of every linked module, with the managed classes
// that only exist together with them.
void InstallPlayerModuleBindings();
} // namespace Nuvra
