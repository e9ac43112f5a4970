#pragma once
// Seeds of the animation clip fuzz target, written by the stream writer:
// an empty clip; a compressed clip with two rotation curves; and a full
// clip with plain rotations, a float curve on the animator, an
// object-reference curve, the sample muscle clip, one stored binding and
// two events. And the stored layout the guided reads follow.

#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeAnimationClipSeeds();
// The clip's field list, marked as stored with the given class version.
TypeTree MakeAnimationClipTree(int version);
} // namespace Nuvra::Fuzz
