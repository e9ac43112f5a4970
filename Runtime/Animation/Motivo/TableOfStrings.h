#pragma once
// The table of strings an avatar or a controller keeps beside its blob: the
// text of the 32-bit IDs the blob stores (bone path and name hashes). Keys
// are unique; a stored table with a repeated key keeps the first string,
// and a written one lists its keys in ascending order. Transferred as
// "m_TOS" like any map.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>
#include <map>

namespace Nuvra::Motivo
{
using TOSVector = std::map<uint32_t, EngineString>;
} // namespace Nuvra::Motivo
