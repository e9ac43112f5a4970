#pragma once
// Texts the object layer's destroy paths log; both the single-object and
// the hierarchy destroy report the same fault in the same words.

namespace Nuvra
{
inline constexpr const char kDestroyedMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
} // namespace Nuvra
