#pragma once
// RoomSeededSection: keeps a room record's seeded section open for a scope
// and closes it whatever leaves the scope, so a managed exception raised by
// a draw never leaves the engine's generator on the room's sequence.
//
//   const RoomSeededSection section(room);   // the room's own draws below

#include "Game/Run/Rooms/RoomData.h"

namespace Game
{
class RoomSeededSection
{
public:
    explicit RoomSeededSection(RoomData* data) : m_Data(data) { m_Data->BeginSeededRandom(); }
    ~RoomSeededSection() { m_Data->EndSeededRandom(); }
    RoomSeededSection(const RoomSeededSection&) = delete;
    RoomSeededSection& operator=(const RoomSeededSection&) = delete;

private:
    RoomData* m_Data;
};
} // namespace Game
