#pragma once
// Seeds of the procedural assembly fuzz target: descriptions packed by the
// description writer (every node kind, every value type, two graphs, a
// PVRTC output), and a linked block of each.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeProceduralSeeds();
} // namespace Nuvra::Fuzz
