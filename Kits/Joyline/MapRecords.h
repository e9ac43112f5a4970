#pragma once
// Controller maps as the kit keeps them: a map binds actions to the
// elements of one controller (type and id) within a map category and a
// layout; each binding is an element map.

#include "Kits/Joyline/JoylineTypes.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Joyline
{
struct ElementMapRecord
{
    int32_t m_Id = 0; // kit-unique, given when the map is added to a player
    int32_t m_ActionId = 0;
    int32_t m_ElementType = kElementButton;
    // An axis or button index; the keyboard's buttons are key codes.
    int32_t m_ElementIndex = 0;
    int32_t m_AxisRange = kAxisRangeFull;
    int32_t m_Pole = kPolePositive;
    bool m_Invert = false;
    bool m_Enabled = true;
    // Keyboard only: the modifiers that must be held with the key.
    int32_t m_ModifierFlags = 0;

    bool SameBinding(const ElementMapRecord& other) const
    {
        return m_ActionId == other.m_ActionId && m_ElementType == other.m_ElementType &&
               m_ElementIndex == other.m_ElementIndex && m_AxisRange == other.m_AxisRange &&
               m_Pole == other.m_Pole && m_Invert == other.m_Invert && m_Enabled == other.m_Enabled &&
               m_ModifierFlags == other.m_ModifierFlags;
    }
};

struct MapRecord
{
    int32_t m_Id = 0; // kit-unique, given when the map is added to a player
    int32_t m_ControllerType = kControllerKeyboard;
    int32_t m_ControllerId = 0;
    int32_t m_CategoryId = 0;
    int32_t m_LayoutId = 0;
    bool m_Enabled = true;
    std::vector<ElementMapRecord> m_ElementMaps;
};
} // namespace Nuvra::Joyline
