#pragma once
// The playable character on stage: the prefabs leave every character but
// the first inactive, and an inactive character has no body to place, so
// whichever path picks the run's character makes it the only active one.

#include <cstdint>

namespace Game
{
class EntityRegistry;

// Only that character's object active; false when the registry has no
// such character.
bool ShowOnlyCharacter(EntityRegistry* registry, int32_t index);
} // namespace Game
