#pragma once
// PassiveAttractor: a room object of the attractor kind with nothing of its
// own, for level objects that only need to be found as one.

#include "Game/World/Attractor.h"

namespace Game
{
class PassiveAttractor : public Attractor
{
    VORPEX_CLASS(PassiveAttractor, Attractor)
};
} // namespace Game
