#pragma once
// Seeds of the avatar fuzz target: stored avatars (the asset's data as the
// stream writer writes it) of humanoid and generic rigs, current and of the
// oldest layout, with and without their stored blob size.

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeAvatarSeeds();
} // namespace Nuvra::Fuzz
