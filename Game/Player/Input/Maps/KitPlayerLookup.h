#pragma once
// The input kit's player by its id (the kit lists its players by index);
// null for an id the kit lacks or while it is not ready.

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"

#include <cstdint>

namespace Game
{
inline Joyline::KitPlayer* FindKitPlayer(int32_t playerId)
{
    for (int32_t index = 0; index < Joyline::JoylineKit::get_playerCount(); ++index)
        if (Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(index); player->get_id() == playerId)
            return player;
    return nullptr;
}
} // namespace Game
