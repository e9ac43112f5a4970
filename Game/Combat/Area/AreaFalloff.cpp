/*
 * Picks one of three cases by distance, and the order of the tests decides which radius wins.
 */
#include "Game/Combat/Area/AreaFalloff.h"

namespace Game
{
float AreaFalloff(float distance, float innerRadius, float outerRadius, float fullDamage, float minDamage)
{
    if (distance > outerRadius)
        return minDamage;
    // The second test also keeps the division below from a zero or negative band.
    if (distance <= innerRadius || outerRadius <= innerRadius)
        return fullDamage;
    const float t = (distance - innerRadius) / (outerRadius - innerRadius);
    return fullDamage + (minDamage - fullDamage) * t;
}
} // namespace Game
