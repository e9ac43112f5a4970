#pragma once
// Human poses for the humanoid kernel tests: a pose whose every field is a
// distinct pseudo-random value (unit rotations, scales near 1), and
// comparisons that name the field that differs.
//
//   HumanPose pose = RandomHumanPose(7);
//   ExpectPosesNear(pose, copy, 1e-5f);

#include "Runtime/Animation/Motivo/HumanPose.h"

#include <cstdint>

namespace Nuvra::Motivo::Testing
{
HumanPose RandomHumanPose(uint32_t seed);
float4 RandomRotation(uint32_t& state);

void ExpectFloat4Near(const float4& a, const float4& b, float tolerance, const char* what);
void ExpectXformNear(const xform& a, const xform& b, float tolerance, const char* what);
// Root and goal transforms, muscles, fingers and translations; with
// everything also the look-at, goal weights and hints and the hands' other
// fields.
void ExpectPosesNear(const HumanPose& a, const HumanPose& b, float tolerance, bool everything = false);
} // namespace Nuvra::Motivo::Testing
