#pragma once
// The internal-call bindings of the animation module, installed before the
// scripting runtime starts: the playable graph's Playable calls, the
// legacy Animation, AnimationState and AnimationClip calls and the
// Animator calls.

namespace Nuvra
{
void InstallAnimationBindings();
} // namespace Nuvra
