#pragma once
// Registers the projectile variants with the game's script image.

namespace Game
{
void RegisterShotVariantClasses();
}
