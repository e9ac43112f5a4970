/*
 * Keeps one pointer that is never null, so callers need no check; the setter hands back the
 * replaced object and deletes nothing.
 */
#include "Game/Progression/Upgrades/Shot/ShotHudIndicators.h"

namespace Game
{
namespace
{
ShotHudIndicators s_NoHud;
ShotHudIndicators* s_Indicators = &s_NoHud;
} // namespace

ShotHudIndicators& GetShotHudIndicators()
{
    return *s_Indicators;
}

ShotHudIndicators* SetShotHudIndicators(ShotHudIndicators* indicators)
{
    ShotHudIndicators* previous = s_Indicators;
    s_Indicators = indicators != nullptr ? indicators : &s_NoHud;
    return previous;
}
} // namespace Game
