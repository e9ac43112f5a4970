#pragma once
// The engine's version text: printed at start-up, written into every
// serialized file and archive, and the build settings' version of the data
// this player builds.

namespace Nuvra
{
inline constexpr const char* kEngineVersionText = "5.6.7f1";
} // namespace Nuvra
