#pragma once
// RagdollKinematicSwitch: the companion of an enemy's ragdoll that keeps
// the ragdoll's bodies still while the living enemy is animated. When the
// enemy falls as a ragdoll the switch goes off, so nothing freezes the
// falling bodies, and a revived enemy switches it on again. Its own
// bodies and per-frame switching come with the enemy's body components;
// until then it is the component the death and the revival find and turn
// off and on.

#include "ScriptingAPI/Component.h"

namespace Game
{
class RagdollKinematicSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RagdollKinematicSwitch, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
