#pragma once
// Actions and controller maps as the game holds them: an action of the
// kit's data (id, name, type, category), a map of a player (its controller,
// category, layout, enabled flag, element maps and text form), one element
// map, and a player's save data (the maps it would store). Maps and element
// maps are views by id: one whose map was removed reads as empty.
//
//   ActionElementMap* binding = player->get_maps()->GetFirstElementMapWithAction(NewString("Fire"), true);
//   if (binding != nullptr) label->set_text(binding->get_elementIdentifierName());

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Joyline
{
class KitAction : public System::Object
{
    VORPEX_CLASS(KitAction, System::Object)
    int32_t get_id() const { return id; }
    System::String* get_name() const { return name; }
    System::String* get_descriptiveName() const { return descriptiveName; }
    int32_t get_type() const { return type; } // 0 axis, 1 button
    int32_t get_categoryId() const { return categoryId; }

    int32_t id;
    System::String* name;
    System::String* descriptiveName;
    int32_t type;
    int32_t categoryId;
};

class ActionElementMap;
class ControllerMapSaveRecord;
class ElementAssignment;
class InputBehavior;

class ControllerMap : public System::Object
{
    VORPEX_CLASS(ControllerMap, System::Object)
    static ControllerMap* Make(int32_t playerId, int32_t mapId);

    int32_t get_id() const { return mapId; }
    int32_t get_controllerType() const;
    int32_t get_controllerId() const;
    int32_t get_categoryId() const;
    int32_t get_layoutId() const;
    bool get_enabled() const;
    void set_enabled(bool value);
    int32_t get_elementMapCount() const;
    System::ArrayOf<ActionElementMap*>* get_elementMaps() const;
    // The first element map of the action, or null.
    ActionElementMap* GetFirstElementMapWithAction(int32_t actionId) const;
    // The kit's text form; null for a map that is gone.
    System::String* ToText() const;
    // Writes the assignment: a new element map for element map id -1, else
    // the one with that id is replaced. Answers the element map's id, or -1
    // with one error logged for values the map cannot hold.
    int32_t ReplaceOrCreateElementMap(ElementAssignment* assignment);
    // False when the map has no such element map.
    bool DeleteElementMap(int32_t elementMapId);

    int32_t playerId;
    int32_t mapId;
};

class ActionElementMap : public System::Object
{
    VORPEX_CLASS(ActionElementMap, System::Object)
    static ActionElementMap* Make(int32_t playerId, int32_t mapId, int32_t elementMapId);

    int32_t get_id() const { return elementMapId; }
    int32_t get_actionId() const;
    System::String* get_actionName() const;
    int32_t get_elementType() const; // 0 axis, 1 button
    int32_t get_elementIdentifierId() const;
    System::String* get_elementIdentifierName() const;
    int32_t get_axisRange() const;        // 0 full, 1 positive, 2 negative
    int32_t get_axisContribution() const; // 0 positive, 1 negative
    // 1 a whole axis, 2 one half of it (a split axis); 0 for a button.
    int32_t get_axisType() const;
    bool get_invert() const;
    void set_invert(bool value);
    // The modifiers a keyboard binding needs held (flags of ElementPolling.h).
    int32_t get_modifierFlags() const;
    // The key code of a keyboard binding, else 0.
    int32_t get_keyCode() const;
    bool get_enabled() const;
    void set_enabled(bool value);
    ControllerMap* get_controllerMap() const { return ControllerMap::Make(playerId, mapId); }

    int32_t playerId;
    int32_t mapId;
    int32_t elementMapId;
};

class PlayerSaveData : public System::Object
{
    VORPEX_CLASS(PlayerSaveData, System::Object)
    int32_t get_mapCount() const { return maps != nullptr ? maps->GetLength() : 0; }
    // Null for an index out of range.
    ControllerMap* GetMap(int32_t index) const
    {
        return index >= 0 && index < get_mapCount() ? (*maps)[index] : nullptr;
    }

    int32_t get_behaviorCount() const { return behaviors != nullptr ? behaviors->GetLength() : 0; }
    InputBehavior* GetBehavior(int32_t index) const
    {
        return index >= 0 && index < get_behaviorCount() ? (*behaviors)[index] : nullptr;
    }
    int32_t get_mapSaveRecordCount() const { return mapSaveRecords != nullptr ? mapSaveRecords->GetLength() : 0; }
    ControllerMapSaveRecord* GetMapSaveRecord(int32_t index) const
    {
        return index >= 0 && index < get_mapSaveRecordCount() ? (*mapSaveRecords)[index] : nullptr;
    }

    System::ArrayOf<ControllerMap*>* maps;
    System::ArrayOf<InputBehavior*>* behaviors;
    // One per map whose controller the kit knows, in map order.
    System::ArrayOf<ControllerMapSaveRecord*>* mapSaveRecords;
};
} // namespace Joyline
