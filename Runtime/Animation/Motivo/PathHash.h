#pragma once
// Path hashes: the 32-bit IDs that blobs store for transforms (skeleton
// node IDs, mask paths, curve paths), the CRC-32 of the slash-joined names
// from below a root down to the transform. The running state is carried
// while walking down a hierarchy, one name at a time:
//
//   uint32_t state = kEmptyPathState;
//   state = AppendPathHash(state, "Hips");
//   state = AppendPathHash(state, "Spine");
//   uint32_t id = PathHashFromState(state);      // CRC-32 of "Hips/Spine"

#include "Runtime/Core/Utilities/Crc32.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The state of the empty path (the CRC register's start).
constexpr uint32_t kEmptyPathState = Crc32Init();

// state continued by "/" (unless it is the empty path) and name.
uint32_t AppendPathHash(uint32_t state, const char* name);
constexpr uint32_t PathHashFromState(uint32_t state)
{
    return Crc32Finish(state);
}
// The CRC-32 of name: the hash of a one-name path.
uint32_t NameHash(const char* name);
} // namespace Nuvra::Motivo
