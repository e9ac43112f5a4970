#pragma once
// The controller the remapping window shows the maps of: an id and a
// controller type, each remembering the value it replaced. A cleared pick
// has no id and the joystick type.

#include "Game/Player/Remap/RemapTypes.h"

#include <cstdint>

namespace Game::Remap
{
class ControllerPick
{
public:
    bool HasPick() const { return m_Id >= 0; }
    void SetId(int32_t value)
    {
        m_PreviousId = m_Id;
        m_Id = value;
    }
    void SetType(int32_t value)
    {
        m_PreviousType = m_Type;
        m_Type = value;
    }
    void Set(int32_t id, int32_t type)
    {
        SetId(id);
        SetType(type);
    }
    void Clear() { *this = ControllerPick(); }
    int32_t GetId() const { return m_Id; }
    int32_t GetPreviousId() const { return m_PreviousId; }
    int32_t GetType() const { return m_Type; }
    int32_t GetPreviousType() const { return m_PreviousType; }

private:
    int32_t m_Id = -1;
    int32_t m_PreviousId = -1;
    int32_t m_Type = kJoystick;
    int32_t m_PreviousType = kJoystick;
};
} // namespace Game::Remap
