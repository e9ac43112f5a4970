/*
 * Implements the game's handles onto controller maps and their bindings. A handle stores only ids,
 * and its methods look the record up in the kit's state each time, so a change made through one
 * handle shows in the others. When the kit is not ready or the record is not found, getters return
 * neutral values and setters do nothing. ControllerMap makes ActionElementMap handles from binding
 * ids, and the class registrations at the end expose the types to scripts.
 */
#include "Kits/Joyline/KitMaps.h"

#include "Kits/Joyline/ElementAssignment.h"
#include "Kits/Joyline/ElementNames.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Kits/Joyline/KitState.h"
#include "Kits/Joyline/MapText.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Joyline
{
using namespace Nuvra::Joyline;

namespace
{
// Readiness is checked before the player is looked up, so callers need only test for null. The
// pointer is for use within the current call: handles keep the ids instead, because records can be
// erased or moved.
MapRecord* FindMap(int32_t playerId, int32_t mapId)
{
    KitState& kit = GetKitState();
    PlayerRecord* player = kit.IsReady() ? kit.FindPlayer(playerId) : nullptr;
    return player != nullptr ? kit.FindMap(*player, mapId) : nullptr;
}

// Goes through player and map as well as the binding id, so a binding is not found once its player
// or map is gone.
ElementMapRecord* FindElementMap(int32_t playerId, int32_t mapId, int32_t elementMapId)
{
    KitState& kit = GetKitState();
    PlayerRecord* player = kit.IsReady() ? kit.FindPlayer(playerId) : nullptr;
    return player != nullptr ? kit.FindElementMap(*player, mapId, elementMapId) : nullptr;
}
} // namespace

// The ids are stored unchecked. A handle with ids that match nothing is still a valid object and
// simply reads neutral.
ControllerMap* ControllerMap::Make(int32_t playerId, int32_t mapId)
{
    auto* map = Nuvra::Vorpex::New<ControllerMap>();
    map->playerId = playerId;
    map->mapId = mapId;
    return map;
}

int32_t ControllerMap::get_controllerType() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    // -1 marks a missing map, because 0 is an ordinary value for ids; KitData accepts category and
    // layout 0, for example.
    return map != nullptr ? map->m_ControllerType : -1;
}

int32_t ControllerMap::get_controllerId() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    return map != nullptr ? map->m_ControllerId : -1;
}

int32_t ControllerMap::get_categoryId() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    return map != nullptr ? map->m_CategoryId : -1;
}

int32_t ControllerMap::get_layoutId() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    return map != nullptr ? map->m_LayoutId : -1;
}

bool ControllerMap::get_enabled() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    return map != nullptr && map->m_Enabled;
}

void ControllerMap::set_enabled(bool value)
{
    if (MapRecord* map = FindMap(playerId, mapId))
        map->m_Enabled = value;
}

int32_t ControllerMap::get_elementMapCount() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    return map != nullptr ? static_cast<int32_t>(map->m_ElementMaps.size()) : 0;
}

System::ArrayOf<ActionElementMap*>* ControllerMap::get_elementMaps() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    // A missing map counts as zero bindings, so the caller gets an empty array rather than null,
    // and the loop never dereferences the null map.
    const int32_t count = map != nullptr ? static_cast<int32_t>(map->m_ElementMaps.size()) : 0;
    auto* elementMaps = Nuvra::Vorpex::NewArray<ActionElementMap*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*elementMaps)[i] = ActionElementMap::Make(playerId, mapId, map->m_ElementMaps[static_cast<size_t>(i)].m_Id);
    return elementMaps;
}

ActionElementMap* ControllerMap::GetFirstElementMapWithAction(int32_t actionId) const
{
    // The first match in list order is returned, whether or not that binding is enabled.
    if (const MapRecord* map = FindMap(playerId, mapId))
        for (const ElementMapRecord& binding : map->m_ElementMaps)
            if (binding.m_ActionId == actionId)
                return ActionElementMap::Make(playerId, mapId, binding.m_Id);
    return nullptr;
}

System::String* ControllerMap::ToText() const
{
    const MapRecord* map = FindMap(playerId, mapId);
    // Null, not an empty string, tells the caller that the map is gone.
    return map != nullptr ? Nuvra::Vorpex::NewString(WriteMapText(*map).c_str()) : nullptr;
}

// Two kinds of failure give a negative result: a missing player or null assignment returns -1
// silently, while a refusal by the kit is also logged with its reason.
int32_t ControllerMap::ReplaceOrCreateElementMap(ElementAssignment* assignment)
{
    KitState& kit = GetKitState();
    PlayerRecord* player = kit.IsReady() ? kit.FindPlayer(playerId) : nullptr;
    if (player == nullptr || assignment == nullptr)
        return -1;
    std::string error;
    // The qualified name is required. Unqualified, the call would find this member function, which
    // hides the namespace function of the same name.
    const int32_t id = Nuvra::Joyline::ReplaceOrCreateElementMap(kit, *player, mapId, assignment->ToRecord(), error);
    if (id < 0)
        ErrorString(("Input kit: cannot assign the element: " + error).c_str());
    return id;
}

bool ControllerMap::DeleteElementMap(int32_t elementMapId)
{
    MapRecord* map = FindMap(playerId, mapId);
    if (map == nullptr)
        return false;
    for (auto it = map->m_ElementMaps.begin(); it != map->m_ElementMaps.end(); ++it)
        if (it->m_Id == elementMapId)
        {
            // Erasing invalidates the iterator, so the loop must end here. Handles to other
            // bindings are unaffected by the shift in positions, since they hold ids.
            map->m_ElementMaps.erase(it);
            return true;
        }
    return false;
}

ActionElementMap* ActionElementMap::Make(int32_t playerId, int32_t mapId, int32_t elementMapId)
{
    auto* elementMap = Nuvra::Vorpex::New<ActionElementMap>();
    elementMap->playerId = playerId;
    elementMap->mapId = mapId;
    elementMap->elementMapId = elementMapId;
    return elementMap;
}

// Defines one getter per use. The expression refers to the local named binding and is evaluated
// only when that is not null. It must contain no bare comma, which the preprocessor would take as
// the start of another argument.
#define JOYLINE_ELEMENT_GETTER(Type, name, expression, fallback)                                          \
    Type ActionElementMap::name() const                                                                   \
    {                                                                                                     \
        const ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId);                  \
        return binding != nullptr ? (expression) : (fallback);                                            \
    }

// Fallbacks are -1 for the action, element type and element index, and 0 or false for the rest.
// The axis type is worked out from two fields: a non-axis element gives 0, an axis with full range
// 1, and an axis with a positive or negative range 2. A missing binding also gives 0 there.
JOYLINE_ELEMENT_GETTER(int32_t, get_actionId, binding->m_ActionId, -1)
JOYLINE_ELEMENT_GETTER(int32_t, get_elementType, binding->m_ElementType, -1)
JOYLINE_ELEMENT_GETTER(int32_t, get_elementIdentifierId, binding->m_ElementIndex, -1)
JOYLINE_ELEMENT_GETTER(int32_t, get_axisRange, binding->m_AxisRange, 0)
JOYLINE_ELEMENT_GETTER(int32_t, get_axisContribution, binding->m_Pole, 0)
JOYLINE_ELEMENT_GETTER(bool, get_invert, binding->m_Invert, false)
JOYLINE_ELEMENT_GETTER(bool, get_enabled, binding->m_Enabled, false)
JOYLINE_ELEMENT_GETTER(int32_t, get_modifierFlags, binding->m_ModifierFlags, 0)
JOYLINE_ELEMENT_GETTER(int32_t, get_axisType,
                       binding->m_ElementType != kElementAxis ? 0 : binding->m_AxisRange == kAxisRangeFull ? 1 : 2, 0)
#undef JOYLINE_ELEMENT_GETTER

void ActionElementMap::set_invert(bool value)
{
    // The record itself is changed, so the new value is seen through any other handle to the same
    // binding.
    if (ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId))
        binding->m_Invert = value;
}

void ActionElementMap::set_enabled(bool value)
{
    if (ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId))
        binding->m_Enabled = value;
}

System::String* ActionElementMap::get_actionName() const
{
    const ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId);
    // A found binding implies a ready kit, so the data is consulted only then. The action is
    // looked up by id, and an id the data does not list gives null.
    const ActionRecord* action = binding != nullptr ? GetKitState().GetData().FindAction(binding->m_ActionId) : nullptr;
    return action != nullptr ? Nuvra::Vorpex::NewString(action->m_Name.c_str()) : nullptr;
}

System::String* ActionElementMap::get_elementIdentifierName() const
{
    const ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId);
    // The binding alone is not enough: an element type and index get their name from the
    // controller type, which is stored on the map.
    const MapRecord* map = FindMap(playerId, mapId);
    if (binding == nullptr || map == nullptr)
        return nullptr;
    return Nuvra::Vorpex::NewString(
        ElementName(map->m_ControllerType, binding->m_ElementType, binding->m_ElementIndex).c_str());
}

int32_t ActionElementMap::get_keyCode() const
{
    const ElementMapRecord* binding = FindElementMap(playerId, mapId, elementMapId);
    const MapRecord* map = FindMap(playerId, mapId);
    // For a keyboard map the element index itself is handed out as the key code. On other
    // controllers the index means something else, so 0 is returned, as for a missing binding.
    return binding != nullptr && map != nullptr && map->m_ControllerType == kControllerKeyboard ? binding->m_ElementIndex
                                                                                                : 0;
}
} // namespace Joyline

// Scripts know this class as InputAction, not by its C++ name, so a lookup by managed name must
// use InputAction.
VORPEX_BEGIN_CLASS(Joyline::KitAction, "Joyline", "InputAction", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(name, kFieldPrivate)
    VORPEX_FIELD(descriptiveName, kFieldPrivate)
    VORPEX_FIELD(type, kFieldPrivate)
    VORPEX_FIELD(categoryId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ControllerMap, "Joyline", "ControllerMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
    VORPEX_FIELD(mapId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ActionElementMap, "Joyline", "ActionElementMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
    VORPEX_FIELD(mapId, kFieldPrivate)
    VORPEX_FIELD(elementMapId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::PlayerSaveData, "Joyline", "PlayerSaveData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(maps, kFieldPrivate)
    VORPEX_FIELD(behaviors, kFieldPrivate)
    VORPEX_FIELD(mapSaveRecords, kFieldPrivate)
VORPEX_END_CLASS()
