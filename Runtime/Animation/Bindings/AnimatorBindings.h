#pragma once
// The internal calls of NuvraEngine.Animator, through the AnimatorScripting
// seam. Parameters by name are hashed with the animator's string hash; a
// missing parameter, one of another type and one driven by a curve are
// logged with the name. A destroyed animator raises NullReferenceException
// with an empty message.

namespace Nuvra
{
void RegisterAnimatorBindings();
} // namespace Nuvra
