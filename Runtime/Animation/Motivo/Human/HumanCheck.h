#pragma once
// Whether the retargeting, IK and twist kernels can run on a human: they
// read the required bones (hips, legs, feet, spine, head, arms, hands)
// without testing them, so those must map to nodes inside the human
// skeleton, the limb bones must have axes, the default pose must cover
// the skeleton, and with translation values the frame bones need parents.
//
//   if (const char* fault = HumanCheck(human)) LogError(...);
//
// Run once when an avatar is loaded, not per frame.

#include "Runtime/Animation/Motivo/Human.h"

namespace Nuvra::Motivo
{
// Null when the human is fit; otherwise what it lacks, in words.
const char* HumanCheck(const Human& human);
} // namespace Nuvra::Motivo
