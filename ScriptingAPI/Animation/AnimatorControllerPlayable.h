#pragma once
// NuvraEngine.Experimental.Director.AnimatorControllerPlayable: the playable
// of an animator's controller, named by the second form of the state
// machine hooks. No members of its own yet.

#include "ScriptingAPI/Director/Playable.h"

namespace NuvraEngine::Experimental::Director
{
class AnimatorControllerPlayable : public Playable
{
    VORPEX_CLASS(AnimatorControllerPlayable, Playable)
};
VORPEX_MANAGED_NAME(AnimatorControllerPlayable, "NuvraEngine.Experimental.Director.AnimatorControllerPlayable")
} // namespace NuvraEngine::Experimental::Director
