// The shared main of every test binary: the whole run happens inside the
// engine runtime, as the player's does, with the main thread recorded.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// Each test process keeps its preferences, documents and caches below a
// fresh folder of its own, even when the caller's environment names a root
// (a shell that runs the player that way, say): test processes run side by
// side and must see neither each other's files nor the user's. A test that
// needs a particular root sets the variable itself.
std::string MakePrivateApplicationRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/nuvra-test-root-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    setenv("NUVRA_APPLICATION_ROOT", pattern.c_str(), 1);
    return pattern;
}
} // namespace

int main(int argc, char** argv)
{
    // The programs name the checkout's files relative to their own folder
    // (their compile lines then read the same in every clone, and the
    // compiler cache serves one clone's objects to another): they run from
    // there, however they were started.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || chdir(program.parent_path().c_str()) != 0)
    {
        std::fprintf(stderr, "cannot enter the test program's folder: %s\n",
                     error ? error.message().c_str() : program.parent_path().c_str());
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    const std::string privateRoot = MakePrivateApplicationRoot();
    // Arguments gtest did not consume stay for the engine's command line
    // (a test process can be started with "-debugallocator 1", say).
    Nuvra::RuntimeInitialize(argc, argv);
    // Each allocator reports once per process when the system hands it
    // addresses in more 4 GiB regions than it tracks directly, which the
    // sanitizers' allocators always do (each size class sits in its own
    // far-apart region). Blocks of a dozen sizes held together through every
    // label settle those reports now, so none lands inside a test that
    // captures the log.
    for (Nuvra::MemLabel label = 0; label < Nuvra::kMemLabelCount; ++label)
    {
        if (Nuvra::IsTempLabel(label))
            continue;
        void* blocks[12];
        for (size_t index = 0, size = 16; index < 12; ++index, size *= 2)
            blocks[index] = NUVRA_MALLOC(label, size);
        for (void* block : blocks)
            NUVRA_FREE(label, block);
    }
    const int result = RUN_ALL_TESTS();
    Nuvra::RuntimeCleanup();
    if (!privateRoot.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(privateRoot, ignored);
    }
    return result;
}
