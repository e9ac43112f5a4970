#pragma once
// The drone upgrade as the scripted sequences reach it: its orbiting
// objects brought to a count around the player. The upgrade systems grow
// this class; until then the call goes to the progression services.
//
//   DroneUpgrade::SetOrbiterCount(player, 0);   // none left for a cut-scene

#include "Game/Progression/SaveStore.h"

#include <cstdint>

namespace Game
{
class PlayerCharacter;

class DroneUpgrade
{
public:
    static void SetOrbiterCount(PlayerCharacter* player, int32_t count)
    {
        GetProgressionServices().SetOrbiterCount(player, count);
    }
};
} // namespace Game
