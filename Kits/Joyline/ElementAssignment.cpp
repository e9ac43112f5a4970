/*
 * Writes one binding into a player's controller map and finds or removes the bindings that clash
 * with it. The write checks the request against the map and the kit's data but does not look for
 * clashes, so a caller that wants them gone runs the conflict functions separately. Removal works
 * from the list that the search returns, so both follow the same rules. Whether a map's category
 * is open to the user limits what is reported and what is removed.
 */
#include "Kits/Joyline/ElementAssignment.h"

#include "Kits/Joyline/ElementPolling.h"
#include "Kits/Joyline/KitState.h"

#include <algorithm>

namespace Nuvra::Joyline
{
namespace
{
// An unknown category counts as closed to the user.
bool UserAssignable(const KitState& kit, int32_t categoryId)
{
    const NamedRecord* category = kit.GetData().FindMapCategory(categoryId);
    return category != nullptr && category->m_UserAssignable;
}

// The full range overlaps either half, and a half overlaps itself; the positive and negative
// halves can be bound apart.
bool RangesOverlap(int32_t a, int32_t b)
{
    return a == kAxisRangeFull || b == kAxisRangeFull || a == b;
}

// The early exits drop bindings that cannot clash: the one being replaced, another element, on a
// keyboard the same key with other modifiers, and on an axis the opposite half.
bool Conflicts(const ElementAssignment& wanted, const ElementMapRecord& binding)
{
    if (binding.m_Id == wanted.m_ElementMapId || binding.m_ElementType != wanted.m_ElementType ||
        binding.m_ElementIndex != wanted.BoundIndex())
        return false;
    if (wanted.m_ControllerType == kControllerKeyboard && binding.m_ModifierFlags != wanted.m_ModifierFlags)
        return false;
    if (wanted.m_ElementType == kElementAxis && !RangesOverlap(binding.m_AxisRange, wanted.m_AxisRange))
        return false;
    // The same element already driving the same action at the same pole is a repeat, not a
    // conflict.
    return binding.m_ActionId != wanted.m_ActionId || binding.m_Pole != wanted.m_Pole;
}

// Returns an empty text when the assignment fits the map, otherwise the reason. The controller
// type is compared first because the index limits below depend on it.
std::string Check(const KitState& kit, const MapRecord& map, const ElementAssignment& assignment)
{
    if (map.m_ControllerType != assignment.m_ControllerType)
        return "the map is for another controller type";
    if (kit.GetData().FindAction(assignment.m_ActionId) == nullptr)
        return "unknown action id " + std::to_string(assignment.m_ActionId);
    if (assignment.m_ElementType != kElementAxis && assignment.m_ElementType != kElementButton)
        return "unknown element type " + std::to_string(assignment.m_ElementType);
    // Key codes have their own lower bound; on other controllers elements count from 0.
    const int32_t first = map.m_ControllerType == kControllerKeyboard ? kFirstKeyCode : 0;
    const int32_t index = assignment.BoundIndex();
    if (index < first || index > MaxElementIndex(map.m_ControllerType, assignment.m_ElementType))
        return "element " + std::to_string(index) + " is out of range";
    if (assignment.m_AxisRange < kAxisRangeFull || assignment.m_AxisRange > kAxisRangeNegative ||
        (assignment.m_Pole != kPolePositive && assignment.m_Pole != kPoleNegative))
        return "axis range or pole out of range";
    // Refuses unknown flag bits on any controller, and even known ones off the keyboard.
    if ((assignment.m_ModifierFlags & ~kModifierMask) != 0 ||
        (assignment.m_ModifierFlags != 0 && map.m_ControllerType != kControllerKeyboard))
        return "modifier flags are for keyboard keys only";
    return std::string();
}
} // namespace

int32_t ReplaceOrCreateElementMap(KitState& kit, PlayerRecord& player, int32_t mapId,
                                  const ElementAssignment& assignment, std::string& error)
{
    MapRecord* map = kit.FindMap(player, mapId);
    if (map == nullptr)
        return error = "unknown controller map " + std::to_string(mapId), -1;
    // Overwrites error on success too, so an older message does not survive a good call.
    error = Check(kit, *map, assignment);
    if (!error.empty())
        return -1;
    ElementMapRecord binding;
    binding.m_ActionId = assignment.m_ActionId;
    binding.m_ElementType = assignment.m_ElementType;
    binding.m_ElementIndex = assignment.BoundIndex();
    // Only an axis has a range to choose, so for a button the requested range is dropped and the
    // full one stored.
    binding.m_AxisRange = assignment.m_ElementType == kElementAxis ? assignment.m_AxisRange : kAxisRangeFull;
    binding.m_Pole = assignment.m_Pole;
    binding.m_Invert = assignment.m_Invert;
    binding.m_Enabled = assignment.m_Enabled;
    binding.m_ModifierFlags = assignment.m_ModifierFlags;
    // A negative element map id asks for a new binding. The size limit applies only here, since a
    // replacement does not make the map grow.
    if (assignment.m_ElementMapId < 0)
    {
        if (map->m_ElementMaps.size() >= static_cast<size_t>(kMaxElementMapsPerMap))
            return error = "the map holds too many element maps", -1;
        return kit.AddElementMap(*map, binding);
    }
    for (ElementMapRecord& existing : map->m_ElementMaps)
    {
        if (existing.m_Id == assignment.m_ElementMapId)
        {
            // The replacement takes over the old id, so ids held elsewhere still find the binding.
            binding.m_Id = existing.m_Id;
            existing = binding;
            return binding.m_Id;
        }
    }
    return error = "the map has no element map " + std::to_string(assignment.m_ElementMapId), -1;
}

// Returns ids instead of pointers, which lets a caller change the maps while walking the result. A
// kit that is not ready or an unknown player gives an empty list.
std::vector<ConflictRecord> FindConflicts(KitState& kit, const ConflictQuery& query)
{
    std::vector<ConflictRecord> conflicts;
    PlayerRecord* player = kit.IsReady() ? kit.FindPlayer(query.m_PlayerId) : nullptr;
    if (player == nullptr)
        return conflicts;
    // A target map in a closed category yields no conflicts at all. An unknown map id does not
    // stop the search.
    if (const MapRecord* target = kit.FindMap(*player, query.m_MapId);
        target != nullptr && !UserAssignable(kit, target->m_CategoryId))
        return conflicts;
    const ElementAssignment& wanted = query.m_Assignment;
    for (const MapRecord& map : player->m_Maps)
    {
        // Only enabled maps of the same physical controller can clash, so both its type and its id
        // must match.
        if (!map.m_Enabled || map.m_ControllerType != wanted.m_ControllerType || map.m_ControllerId != query.m_ControllerId)
            continue;
        for (const ElementMapRecord& binding : map.m_ElementMaps)
            if (Conflicts(wanted, binding))
                conflicts.push_back({player->m_Id, map.m_Id, binding.m_Id, binding.m_ActionId, map.m_ControllerType,
                                     map.m_ControllerId, UserAssignable(kit, map.m_CategoryId)});
    }
    return conflicts;
}

int32_t RemoveConflicts(KitState& kit, const ConflictQuery& query)
{
    int32_t removed = 0;
    // May be null, but the list below is then empty too, as FindConflicts makes the same lookup,
    // and the loop never dereferences it.
    PlayerRecord* player = kit.IsReady() ? kit.FindPlayer(query.m_PlayerId) : nullptr;
    for (const ConflictRecord& conflict : FindConflicts(kit, query))
    {
        // Conflicts in maps closed to the user are reported by the search but left in place here,
        // so the count can be lower than the number found.
        MapRecord* map = conflict.m_UserAssignable ? kit.FindMap(*player, conflict.m_MapId) : nullptr;
        if (map == nullptr)
            continue;
        auto& bindings = map->m_ElementMaps;
        const auto before = bindings.size();
        bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                      [&](const ElementMapRecord& b) { return b.m_Id == conflict.m_ElementMapId; }),
                       bindings.end());
        // Counts what was really erased, so a conflict whose binding is already gone adds 0.
        removed += static_cast<int32_t>(before - bindings.size());
    }
    return removed;
}
} // namespace Nuvra::Joyline
