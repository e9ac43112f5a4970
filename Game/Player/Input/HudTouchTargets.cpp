/*
 * Keeps a fixed table of HUD objects with their rectangles and tells whether a point lies on one
 * of them. Register and Unregister fill and empty a slot; Covers copies the table into plain areas
 * and leaves the geometry to AnyAreaCovers. Whether an object is alive and active is asked on each
 * query, so a hidden or destroyed button stops counting without being unregistered.
 */
#include "Game/Player/Input/HudTouchTargets.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Vector2;

namespace
{
struct Slot
{
    NuvraEngine::GameObject* m_Target;
    Vector2 m_Min;
    Vector2 m_Max;
};
// Static data, where the collector sees the objects.
Slot s_Slots[HudTouchTargets::kSlotCount];
} // namespace

bool AnyAreaCovers(std::span<const HudTargetArea> areas, Vector2 point)
{
    return std::any_of(areas.begin(), areas.end(),
                       [point](const HudTargetArea& area)
                       {
                           return area.m_Live && point.x >= area.m_Min.x && point.x <= area.m_Max.x &&
                                  point.y >= area.m_Min.y && point.y <= area.m_Max.y;
                       });
}

namespace HudTouchTargets
{
bool Register(int32_t slot, NuvraEngine::GameObject* target, Vector2 corner, Vector2 opposite)
{
    // A refused call leaves the slot's earlier button in place.
    if (slot < 0 || slot >= kSlotCount || target == nullptr)
    {
        const std::string text = "HUD touch target " + std::to_string(slot) + " refused: " +
                                 (target == nullptr ? "no object" : "the HUD has slots 0 to 3");
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text.c_str()));
        return false;
    }
    // Sorted per axis, because AnyAreaCovers needs min below max: (-900, 600) with (-1000, 700) is
    // stored as (-1000, 600) to (-900, 700).
    s_Slots[slot] = {target, Vector2(std::min(corner.x, opposite.x), std::min(corner.y, opposite.y)),
                     Vector2(std::max(corner.x, opposite.x), std::max(corner.y, opposite.y))};
    return true;
}

void Unregister(int32_t slot)
{
    if (slot >= 0 && slot < kSlotCount)
        s_Slots[slot] = {};
}

void Clear()
{
    for (Slot& slot : s_Slots)
        slot = {};
}

bool Covers(Vector2 point)
{
    HudTargetArea areas[kSlotCount];
    for (int32_t index = 0; index < kSlotCount; ++index)
    {
        NuvraEngine::GameObject* target = s_Slots[index].m_Target;
        // The existence test comes first, so an empty slot is never asked whether it is active.
        areas[index] = {s_Slots[index].m_Min, s_Slots[index].m_Max,
                        NuvraEngine::Object::op_Implicit(target) && target->get_activeInHierarchy()};
    }
    return AnyAreaCovers(areas, point);
}
} // namespace HudTouchTargets
} // namespace Game
