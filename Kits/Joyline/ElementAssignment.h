#pragma once
// Writing one binding into a controller map and checking it against the
// player's other bindings first. An assignment names the element (type,
// identifier, axis range, key code and modifier flags), the action with
// its pole and invert flag, and the element map it replaces (-1 makes a
// new one). A conflict query adds the player, the controller and the map.
//
// Two bindings conflict when they read the same element of the same
// controller (a key with the same modifier flags), their axis ranges
// overlap (a full axis overlaps both halves, the two halves do not), and
// they drive another action or the same action with the other pole. Every
// enabled map of the controller is compared; a binding in a category the
// user may not assign is listed as protected and is never removed. A
// query into such a category has no conflicts: users do not assign there.
//
//   ConflictQuery query = ...;
//   if (FindConflicts(kit, query).empty()) ReplaceOrCreateElementMap(kit, *player, mapId, assignment, error);
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
class KitState;
struct PlayerRecord;

struct ElementAssignment
{
    int32_t m_ControllerType = 0;
    int32_t m_ElementType = 1;
    int32_t m_ElementIndex = 0;
    int32_t m_AxisRange = 0;
    int32_t m_KeyCode = 0;
    int32_t m_ModifierFlags = 0;
    int32_t m_ActionId = 0;
    int32_t m_Pole = 0;
    bool m_Invert = false;
    bool m_Enabled = true;
    int32_t m_ElementMapId = -1;

    // The element index a map stores: the key code on the keyboard.
    int32_t BoundIndex() const { return m_ControllerType == 0 && m_KeyCode > 0 ? m_KeyCode : m_ElementIndex; }
};

struct ConflictQuery
{
    int32_t m_PlayerId = 0;
    int32_t m_ControllerId = 0;
    int32_t m_MapId = -1;
    ElementAssignment m_Assignment;
};

struct ConflictRecord
{
    int32_t m_PlayerId = 0;
    int32_t m_MapId = 0;
    int32_t m_ElementMapId = 0;
    int32_t m_ActionId = 0;
    int32_t m_ControllerType = 0;
    int32_t m_ControllerId = 0;
    bool m_UserAssignable = false;
};

// The new or replaced element map's id; -1 with the reason in error for an
// unknown map or element map, a map of another controller type, or values
// no binding of that controller can hold.
int32_t ReplaceOrCreateElementMap(KitState& kit, PlayerRecord& player, int32_t mapId,
                                  const ElementAssignment& assignment, std::string& error);
// Conflicts in map order, then element map order.
std::vector<ConflictRecord> FindConflicts(KitState& kit, const ConflictQuery& query);
// Removes the user-assignable conflicts; answers how many went.
int32_t RemoveConflicts(KitState& kit, const ConflictQuery& query);
} // namespace Nuvra::Joyline
