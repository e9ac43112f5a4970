#pragma once
// Seeds of the controller fuzz target: controller blobs written by the
// stream writer (an empty one, and one with layers, a state machine with
// transitions, a selector, a 1D tree and parameters, and that one with its
// tree's root listing each child eight times).

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeControllerSeeds();
} // namespace Nuvra::Fuzz
