#pragma once
// Seeds of the muscle clip fuzz target: a default clip with an empty
// compressed curve, and the sample clip with the sample curve, written by
// the stream writer.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeMuscleClipSeeds();
} // namespace Nuvra::Fuzz
