// The shared main of every test binary: the whole run happens inside the
// engine runtime, as the player's does, with the main thread recorded.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Arguments gtest did not consume stay for the engine's command line
    // (a test process can be started with "-debugallocator 1", say).
    Nuvra::RuntimeInitialize(argc, argv);
    // The allocator reports once per process when the system hands it
    // addresses beyond its region limit (always so under the sanitizers).
    // Settle that report now, so it never lands inside a test that captures
    // the console.
    NUVRA_FREE(Nuvra::kMemDefault, NUVRA_MALLOC(Nuvra::kMemDefault, 16));
    const int result = RUN_ALL_TESTS();
    Nuvra::RuntimeCleanup();
    return result;
}
