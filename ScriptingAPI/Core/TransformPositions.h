#pragma once
// The world positions of many transforms in one call into the engine, for
// scans that would otherwise cross once per object. Each entry answers what
// its get_position answers; a null or destroyed transform raises
// NullReferenceException at its entry, the entries before it written.
//
//   Transform* transforms[64]; Vector3 positions[64];
//   ReadWorldPositions(transforms, count, positions);

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;

// A negative count raises ArgumentException; a count of 0 reads nothing.
void ReadWorldPositions(Transform* const* transforms, int32_t count, Vector3* positions);
} // namespace NuvraEngine
