#pragma once
// Animation clips in content are written as their curve lists; what the
// player reads beside them is derived here:
//
//   {"id": "walk", "class": "AnimationClip", "name": "Walk", "fields": {
//       "m_Legacy": false, "m_Compressed": true,
//       "m_PositionCurves": [{"path": "Hips", "curve": {...}}],
//       "m_RotationCurves": [...], "m_FloatCurves": [...]}}
//
// A compressed clip's rotation keys are written as compressed curves (the
// document gives them as keys; the read-back check compares the keys). A
// clip the animator plays (not legacy) gets its muscle clip: every curve
// component as one streamed curve of cubic pieces matching the keys, the
// binding of each to its value (transform paths and humanoid or animator
// names by their CRC-32), the humanoid curve index, each value's start and
// stop, the clip's time range and the stored size of the blob; and one
// stored generic binding per curve group in the same order; of what the
// document gives under "m_MuscleClip" only how the clip plays is kept (its
// loop, mirror, cycle offset and root-keeping settings). Euler and
// object-reference curves are refused on such clips: the animator plays
// rotations as quaternions, and object-reference curves only in legacy
// clips. A legacy clip keeps no muscle clip and no bindings.

#include <string>

namespace Nuvra
{
class AnimationClip;
}

namespace Nuvra::DataWriter
{
// Replaces the clip's muscle clip and stored bindings by those of its
// curves; false with a message naming the field at fault.
bool DeriveAnimationClipData(AnimationClip& clip, std::string& error);

void RegisterAnimationClipDerivation();
} // namespace Nuvra::DataWriter
