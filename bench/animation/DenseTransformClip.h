#pragma once
// A generic clip for the animation benchmarks: 100 transforms, each with
// dense position, rotation and scale curves (31 frames at 30 per second,
// looping), values shifted by phase so clips differ.

namespace Nuvra
{
class AnimationClip;

constexpr unsigned kDenseClipTransforms = 100;

// Made through the class factory; the caller destroys it.
AnimationClip* MakeDenseTransformClip(float phase);
} // namespace Nuvra
