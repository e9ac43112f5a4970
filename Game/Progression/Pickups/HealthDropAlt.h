#pragma once
// HealthDropAlt: a second heart class with the same behaviour as
// HealthDrop, so content can tell two kinds of heart apart.

#include "Game/Progression/Pickups/HealthDrop.h"

namespace Game
{
class HealthDropAlt : public HealthDrop
{
    VORPEX_CLASS(HealthDropAlt, HealthDrop)
};
} // namespace Game
