// The shared main of every test binary: the whole run happens inside the
// engine runtime, as the player's does, with the main thread recorded.

#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Arguments gtest did not consume stay for the engine's command line
    // (a test process can be started with "-debugallocator 1", say).
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    Nuvra::RuntimeCleanup();
    return result;
}
