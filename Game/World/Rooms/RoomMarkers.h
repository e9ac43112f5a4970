#pragma once
// The marker components of the room prefabs: where a room's drops and
// prefabs appear, its barrier, and the two kinds of content the barrier
// waits for. They hold nothing; the room's encounter finds them by type in
// the room object's children.
//
//   RoomDropPoint* point = room->GetComponentInChildren<RoomDropPoint>();

#include "ScriptingAPI/Component.h"

namespace Game
{
// The single place where the room's drops, items and prefabs appear (the
// first one found among the active children is used).
class RoomDropPoint : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomDropPoint, NuvraEngine::ScriptBehaviour)
};

// One of the places a prefab is spawned at, once per marker.
class RoomSpawnMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomSpawnMarker, NuvraEngine::ScriptBehaviour)
};

// The barrier that stays up until the room's contents are collected.
class RoomBarrier : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomBarrier, NuvraEngine::ScriptBehaviour)
};

// Content the player must collect before the barrier lowers: pickups,
// and the room's other collectable objects.
class RoomPickupContent : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomPickupContent, NuvraEngine::ScriptBehaviour)
};

class RoomObjectContent : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RoomObjectContent, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
