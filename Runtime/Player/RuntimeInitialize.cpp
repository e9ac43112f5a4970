#include "Runtime/Player/RuntimeInitialize.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/CommandLine.h"

namespace Nuvra
{
namespace
{
enum class RuntimeState
{
    NotInitialized,
    Initialized,
    CleanedUp,
};
RuntimeState s_RuntimeState = RuntimeState::NotInitialized;
} // namespace

bool RuntimeInitialize(int argc, const char* const* argv)
{
    if (s_RuntimeState != RuntimeState::NotInitialized)
        return false;
    RecordMainThread();
    // The command line is stored before the allocator set is made, so that
    // "-debugallocator" can choose it.
    SetupCommandLine(argc, argv);
    GetMemoryManager().ThreadInitialize(0);
    s_RuntimeState = RuntimeState::Initialized;
    return true;
}

void RuntimeCleanup()
{
    if (s_RuntimeState != RuntimeState::Initialized)
        return;
    MemoryManager& memoryManager = GetMemoryManager();
    memoryManager.FrameMaintenance(true);
    CleanupLogging();
    memoryManager.ThreadCleanup();
    s_RuntimeState = RuntimeState::CleanedUp;
}

bool IsRuntimeInitialized()
{
    return s_RuntimeState == RuntimeState::Initialized;
}

void EngineInitRuntime(int argc, const char* const* argv)
{
    RuntimeInitialize(argc, argv);
    SetupCommandLine(argc, argv);
}
} // namespace Nuvra
