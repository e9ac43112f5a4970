// Fuzz target: the save store's file reader. Any bytes must end in entries
// or in a refusal with a reason, never in a crash, a hang, an allocation
// the input did not pay for, or undefined behaviour; entries that were read
// must write a file that reads back to the same entries.

#include "Game/Progression/Save/SaveFileCodec.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool Same(const std::vector<Game::SaveFileEntry>& a, const std::vector<Game::SaveFileEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].m_Key != b[i].m_Key || a[i].m_Kind != b[i].m_Kind || a[i].m_Int != b[i].m_Int ||
            std::memcmp(&a[i].m_Float, &b[i].m_Float, sizeof(float)) != 0 || a[i].m_Text != b[i].m_Text)
            return false;
    }
    return true;
}

void ReadAndRewrite(const uint8_t* data, size_t size)
{
    std::vector<Game::SaveFileEntry> entries;
    std::string error;
    if (!Game::DecodeSaveFile(data, size, entries, error))
    {
        if (error.empty() || !entries.empty())
            Fail("a refused file must give a reason and no entries");
        return;
    }
    const std::vector<uint8_t> written = Game::EncodeSaveFile(entries);
    std::vector<Game::SaveFileEntry> again;
    if (!Game::DecodeSaveFile(written.data(), written.size(), again, error))
        Fail("entries that were read must write a readable file");
    if (!Same(entries, again))
        Fail("entries that were read must read back the same after writing");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAndRewrite(data, size);
    // Again with the checksum made to match, so the checks behind it are
    // reached by mutated bytes too.
    if (size >= 4)
    {
        std::vector<uint8_t> sealed(data, data + size);
        const uint32_t checksum = static_cast<uint32_t>(crc32(0L, sealed.data(), static_cast<uInt>(size - 4)));
        for (int i = 0; i < 4; ++i)
            sealed[size - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(checksum >> (8 * i));
        ReadAndRewrite(sealed.data(), sealed.size());
    }
    return 0;
}
