#pragma once
// Seeds of the lighting-data fuzz target: light-probe assets over small
// probe grids (with and without an outer cell and probe sets) as the stream
// writer writes them, and a realtime GI scene mapping of two systems.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeLightingDataSeeds();
} // namespace Nuvra::Fuzz
