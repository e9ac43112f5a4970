#pragma once
// RoomHazard: the base of the room objects that hurt what stands in them.
// It carries one switch: whether the hazard stops for good once the
// player may no longer act in the room (the room is cleared or closed).

#include "ScriptingAPI/Component.h"

namespace Game
{
class RoomHazard : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomHazard, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;

    bool onlyWhileRoomOpen;
};
} // namespace Game
