#pragma once
// Seeds of the stored-mesh fuzz target: meshes as the stream writer writes
// them, plain and at each compression level, with and without skin, colours
// and several sub-meshes.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeMeshSeeds();
} // namespace Nuvra::Fuzz
