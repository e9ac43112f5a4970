#include "Runtime/Core/Utilities/GUID.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <cerrno>
#include <sys/random.h>

namespace Nuvra
{
namespace
{
// Fills the buffer from the kernel's random source, retrying reads cut
// short by signals. False when the source fails.
bool ReadSystemRandom(void* buffer, size_t size)
{
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    size_t filled = 0;
    while (filled < size)
    {
        const ssize_t result = getrandom(bytes + filled, size - filled, 0);
        if (result < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(result);
    }
    return true;
}
} // namespace

void GenerateGUID(GUID& out)
{
    uint8_t bytes[16];
    if (!ReadSystemRandom(bytes, sizeof(bytes)))
    {
        ErrorString("GenerateGUID: the system random source failed");
        ClearGUID(out);
        return;
    }
    // Mark it as a random UUID (version 4, RFC 4122 variant), as the
    // platform UUID services do.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    for (int word = 0; word < 4; ++word)
    {
        out.m_Data[word] = static_cast<uint32_t>(bytes[4 * word]) |
                           static_cast<uint32_t>(bytes[4 * word + 1]) << 8 |
                           static_cast<uint32_t>(bytes[4 * word + 2]) << 16 |
                           static_cast<uint32_t>(bytes[4 * word + 3]) << 24;
    }
}

EngineString GUIDToString(const GUID& guid)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    EngineString text(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = guid.m_Data[word];
        for (int digit = 0; digit < 8; ++digit, value >>= 4)
            text[word * 8 + digit] = kHexDigits[value & 0xF];
    }
    return text;
}
} // namespace Nuvra
