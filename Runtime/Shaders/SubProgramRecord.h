#pragma once
// The binary sub-program record a shader asset stores for each compiled
// variant (little-endian; a string is a u32 byte length and the bytes,
// padded to a multiple of 4):
//
//   u32 magic, u32 stage type, 3 x u32 unused,
//   u32 keyword count, keyword strings,
//   u32 code length, the code padded to 4,
//   u32 extra sources mask,
//   u32 binding count, { u32 source channel, u32 target }*,
//   u32 scope count, { string name, u32 size, u32 parameter count,
//       { string name, u32 value type, u32 rows, u32 columns, u32 is-matrix,
//         u32 unused, u32 index }* }*           (scope 0: the record's own)
//   u32 binding count, { string name, u32 kind, u32 index, u32 extra }*
//       (kind 0 texture, 1 constant-buffer binding, 2 buffer)
//
// The record comes from outside: every count is checked against the bytes
// left before anything is reserved for it.

#include "Runtime/Shaders/VornishParseTree.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::Vornish
{
// Fills record from the bytes; false, with record left empty, when the magic
// differs or a field would run past the end. Channel bindings outside the
// 28 inputs or the vertex channels are skipped with a warning naming
// shaderName.
bool DecodeSubProgramRecord(const uint8_t* data, size_t size, const char* shaderName,
                            ParserSubProgram& record);
} // namespace Nuvra::Vornish
