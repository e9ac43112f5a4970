#pragma once
// The tests' names for the animation library's controller builders.

#include "Runtime/Animation/Motivo/ControllerBuilders.h"

namespace Nuvra::Testing
{
using Motivo::BlendTreeBuilder;
using Motivo::ControllerBuilder;
using Motivo::StateMachineBuilder;
} // namespace Nuvra::Testing
