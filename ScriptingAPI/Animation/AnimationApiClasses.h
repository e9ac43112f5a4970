#pragma once
// Registers the managed animation classes: the legacy component, its
// states and clips, the animator with its records, the humanoid bone
// records, state machine behaviours and animation events.

namespace NuvraEngine
{
void RegisterAnimationApiClasses();
} // namespace NuvraEngine
