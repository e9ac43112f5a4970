/*
 * Extends a running CRC-32 by one name at a time, so the joined path string is not built.
 */
#include "Runtime/Animation/Motivo/PathHash.h"

#include <cstring>

namespace Nuvra::Motivo
{
uint32_t AppendPathHash(uint32_t state, const char* name)
{
    if (state != kEmptyPathState)
        state = Crc32Update(state, "/", 1);
    return Crc32Update(state, name, std::strlen(name));
}

uint32_t NameHash(const char* name)
{
    return Crc32(name, std::strlen(name));
}
} // namespace Nuvra::Motivo
