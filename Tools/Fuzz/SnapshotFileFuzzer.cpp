// Fuzz target: the suspended-run snapshot's file reader. Any bytes must end
// in a snapshot, in another record's type or in a refusal with a reason,
// never in a crash, a hang, an allocation the input did not pay for, or
// undefined behaviour; a snapshot that was read must write bytes that read
// back and write the same bytes again.

#include "Game/Progression/Save/RunSnapshot.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <zlib.h>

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

void ReadAndRewrite(const uint8_t* data, size_t size)
{
    bool foreign = false;
    std::string error;
    Game::RunSnapshot* snapshot = Game::RunSnapshot::Decode(data, size, foreign, error);
    if (snapshot == nullptr)
    {
        if (!foreign && error.empty())
            Fail("a refused snapshot must give a reason");
        return;
    }
    const std::vector<uint8_t> written = snapshot->Encode();
    Game::RunSnapshot* again = Game::RunSnapshot::Decode(written.data(), written.size(), foreign, error);
    if (again == nullptr)
        Fail("a snapshot that was read does not read back from its own bytes");
    if (again->Encode() != written)
        Fail("a snapshot read back from its own bytes writes other bytes");
    // The card list's text is outside data too.
    again->GetCardList();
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
    ReadAndRewrite(data, size);
    // Again with the checksum made to match, so mutations reach the checks
    // behind it.
    if (size >= 4)
    {
        std::vector<uint8_t> sealed(data, data + size);
        const uLong crc = crc32(0L, sealed.data(), static_cast<uInt>(size - 4));
        for (int i = 0; i < 4; ++i)
            sealed[size - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
        ReadAndRewrite(sealed.data(), sealed.size());
    }
    return 0;
}
