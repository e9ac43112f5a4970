#pragma once
// Generic root motion takes the clip's motion out of the root-motion node:
// the node's transform in the values is re-expressed relative to the motion
// transform, which the animator applies to the object instead.

#include "Runtime/Animation/Director/Playables/EvaluationConstant.h"

namespace Nuvra
{
// Nothing without a root-motion node, skeleton, default pose or bindings.
void ExpressRootMotionNodeRelative(const EvaluationConstant& constant, Motivo::ValueArray& values,
                                   const Motivo::xform& motion, Motivo::memory::Allocator& temporary);
} // namespace Nuvra
