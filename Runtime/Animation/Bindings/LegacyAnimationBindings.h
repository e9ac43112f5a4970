#pragma once
// The internal calls of NuvraEngine.Animation, NuvraEngine.AnimationState
// and NuvraEngine.AnimationClip over the legacy animation component. A
// destroyed component or clip raises NullReferenceException with an empty
// message, a state whose native record is gone the same with "GetRef".

namespace Nuvra
{
void RegisterLegacyAnimationBindings();
} // namespace Nuvra
