#include "Runtime/Player/RuntimeInitialize.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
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
    // The file system joins here when it exists (it is made before the
    // registry runs, so that registered start-up functions may read files).
    // The registry's records make the process-wide objects: the log's
    // once-set, the main-thread callback queue, the pool list and the rest.
    InitCleanupRegistry::RunInitialization();
    s_RuntimeState = RuntimeState::Initialized;
    return true;
}

void RuntimeCleanup()
{
    if (s_RuntimeState != RuntimeState::Initialized)
        return;
    // Process-wide objects go first, in the reverse order of their making,
    // while the memory manager and the log still work.
    InitCleanupRegistry::RunCleanup();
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
