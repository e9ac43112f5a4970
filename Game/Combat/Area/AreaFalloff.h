#pragma once
// The damage of an explosion at a distance from its centre: the full damage
// inside the inner radius, the minimum beyond the outer one, and a straight
// fall from full to minimum between them. With equal (or crossed) radii
// there is no band between them: everything within the outer radius takes
// the full damage, so no 0/0 ever reaches the integer cut of the hit.
//
//   float damage = AreaFalloff(distance, 1.0f, 3.0f, 30.0f, 10.0f);   // 20 at 2

namespace Game
{
float AreaFalloff(float distance, float innerRadius, float outerRadius, float fullDamage, float minDamage);
} // namespace Game
