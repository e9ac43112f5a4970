// Fuzz target: the suspended-run snapshot's file reader. Any bytes must end
// in a snapshot, in another record's type or in a refusal with a reason,
// never in a crash, a hang, an allocation the input did not pay for, or
// undefined behaviour; a snapshot that was read must write bytes that read
// back and write the same bytes again.

#include "Game/Progression/Save/RunSnapshot.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Only the program's name: the rest are the fuzzer's options.
    Nuvra::RuntimeInitialize(*argc > 0 ? 1 : 0, *argv);
    Game::Testing::StartGameLibraryRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Nuvra::ConsoleCapture s_Quiet;
    bool foreign = false;
    std::string error;
    Game::RunSnapshot* snapshot = Game::RunSnapshot::Decode(data, size, foreign, error);
    if (snapshot == nullptr)
    {
        if (!foreign && error.empty())
            Fail("a refused snapshot must give a reason");
        return 0;
    }
    const std::vector<uint8_t> written = snapshot->Encode();
    Game::RunSnapshot* again = Game::RunSnapshot::Decode(written.data(), written.size(), foreign, error);
    if (again == nullptr)
        Fail("a snapshot that was read does not read back from its own bytes");
    if (again->Encode() != written)
        Fail("a snapshot read back from its own bytes writes other bytes");
    // The card list's text is outside data too.
    again->GetCardList();
    return 0;
}
