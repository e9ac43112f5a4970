#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
std::vector<std::string> s_Steps;
ModuleCallbackRegistry* s_SeenByAfterInitialized = nullptr;

void ModuleHook() { s_Steps.push_back("hook"); }
void ModuleInitialize() { s_Steps.push_back("module initialize"); }
void ModuleCleanup() { s_Steps.push_back("module cleanup"); }
void AfterRegistryInitialized(ModuleCallbackRegistry& registry)
{
    s_Steps.push_back("after registry initialized");
    s_SeenByAfterInitialized = &registry;
}
void LateRecordInit(void*) { s_Steps.push_back("late record"); }

void RegisterTestModule(ModuleCallbackRegistry& registry)
{
    s_Steps.push_back("static registration");
    registry.m_ModuleHook.Register(&ModuleHook);
    registry.m_Initialize.Register(&ModuleInitialize);
    registry.m_Cleanup.Register(&ModuleCleanup);
    registry.m_AfterRegistryInitialized.Register(&AfterRegistryInitialized);
}

// The registry and its statics step exist once per process, so the whole
// story is one test.
TEST(ModuleCallbackRegistry, TheStaticsStepRunsOnceBeforeTheFirstModuleStep)
{
    SetStaticModuleRegistration(&RegisterTestModule);
    // A record added after the runtime's own pass is picked up by the step.
    InitCleanupRegistry::Add(&LateRecordInit, nullptr, 0, nullptr);

    ModuleCallbackRegistry::RunModuleStartup();
    ModuleCallbackRegistry::RunModuleCleanup();

    EXPECT_EQ(s_Steps, (std::vector<std::string>{"static registration", "late record", "after registry initialized",
                                                 "module initialize", "module cleanup"}));
    EXPECT_EQ(s_SeenByAfterInitialized, &GetModuleCallbackRegistry());
    EXPECT_EQ(GetModuleCallbackRegistry().m_StaticsInitialized, 1);
    // Array 1 is registered into but never run.
    EXPECT_EQ(GetModuleCallbackRegistry().m_ModuleHook.GetCount(), 1u);
    SetStaticModuleRegistration(nullptr);
}
} // namespace
} // namespace Nuvra
