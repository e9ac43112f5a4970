#pragma once
// A player of the kit as the game holds it: its actions by name (axis
// value, held, pressed this frame, released this frame), its activity in
// this frame, the controllers it owns and its controller maps. Every query
// first makes sure this frame is evaluated; a player of a kit that stopped
// answers neutral.
//
//   KitPlayer* player = JoylineKit::GetPlayer(0);
//   if (player != nullptr && player->GetButtonDown(NewString("Dash"))) Dash();

#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitMaps.h"

#include <cstdint>

namespace Joyline
{
class PlayerControllers;
class PlayerMaps;
class PollingInfo;

class KitPlayer : public System::Object
{
    VORPEX_CLASS(KitPlayer, System::Object)
    static KitPlayer* Make(int32_t playerId);

    int32_t get_id() const { return playerId; }
    System::String* get_name() const;
    bool get_isSystem() const;
    float GetAxis(System::String* actionName) const;
    float GetAxisPrev(System::String* actionName) const;
    bool GetButton(System::String* actionName) const;
    bool GetButtonDown(System::String* actionName) const;
    bool GetButtonUp(System::String* actionName) const;
    // Whether any of its actions changed in this frame's evaluation.
    bool IsActiveThisFrame() const;
    // The first element down now on a controller the player owns (no
    // success for one it does not own).
    PollingInfo* PollControllerForFirstElementDown(int32_t controllerType, int32_t controllerId) const;
    // The maps and input behaviours the game stores (see PlayerMaps::GetSaveData).
    PlayerSaveData* GetSaveData(bool userAssignableOnly) const;
    PlayerControllers* get_controllers() const { return controllers; }
    PlayerMaps* get_maps() const { return maps; }

    int32_t playerId;
    PlayerControllers* controllers;
    PlayerMaps* maps;
};

class PlayerControllers : public System::Object
{
    VORPEX_CLASS(PlayerControllers, System::Object)
    bool get_hasMouse() const;
    void set_hasMouse(bool value);
    bool get_hasKeyboard() const;
    int32_t get_joystickCount() const;
    bool get_hasJoysticks() const { return get_joystickCount() > 0; }
    System::ArrayOf<JoystickController*>* get_joysticks() const;
    // False when the controller is unknown; with takeFromOthers no other
    // player keeps it.
    bool AddController(int32_t controllerType, int32_t controllerId, bool takeFromOthers);
    bool AddController(KitController* controller, bool takeFromOthers);
    bool RemoveController(int32_t controllerType, int32_t controllerId);
    void RemoveControllersOfType(int32_t controllerType);
    bool ContainsController(int32_t controllerType, int32_t controllerId) const;
    // The player's custom controller with the tag, or null.
    CustomController* GetCustomControllerByTag(System::String* tag) const;

    int32_t playerId;
};

class PlayerMaps : public System::Object
{
    VORPEX_CLASS(PlayerMaps, System::Object)
    int32_t get_mapCount() const;
    System::ArrayOf<ControllerMap*>* get_maps() const;
    // Null when the player has no such map.
    ControllerMap* GetMap(int32_t controllerType, int32_t controllerId, int32_t categoryId, int32_t layoutId) const;
    ControllerMap* GetMap(int32_t controllerType, int32_t controllerId, System::String* categoryName,
                          System::String* layoutName) const;
    // The maps the game stores: with userAssignableOnly 1 those in a
    // user-assignable category, else all.
    PlayerSaveData* GetSaveData(int32_t userAssignableOnly) const;
    // Removes the maps of the controller type (with userAssignableOnly 1
    // only those in a user-assignable category).
    void ClearMaps(int32_t controllerType, int32_t userAssignableOnly);
    // A map from its text for the controller; false with one error logged
    // (and nothing added) for a faulty text or one of another controller type.
    bool LoadMap(int32_t controllerType, int32_t controllerId, System::String* text);
    // A map from each non-empty text (as LoadMap); answers how many loaded.
    int32_t AddMapsFromTexts(int32_t controllerType, int32_t controllerId, System::ArrayOf<System::String*>* texts);
    bool HasMapInCategory(int32_t controllerType, int32_t categoryId) const;
    // The controller's first map of the category in map order, or null.
    ControllerMap* GetFirstMapInCategory(int32_t controllerType, int32_t controllerId, int32_t categoryId) const;
    // Save records of the player's maps of that joystick.
    System::ArrayOf<ControllerMapSaveRecord*>* GetJoystickMapSaveRecords(int32_t joystickId, bool userAssignableOnly) const;
    // The kit data's default maps of the controller's type, added again.
    void LoadDefaultMaps(int32_t controllerType, int32_t controllerId);
    void SetAllMapsEnabled(bool enabled);
    // The first element map of the named action, in map order; with
    // skipDisabledMaps only enabled maps count. Null when none.
    ActionElementMap* GetFirstElementMapWithAction(System::String* actionName, bool skipDisabledMaps) const;
    // The same within the maps of one controller.
    ActionElementMap* GetFirstElementMapWithAction(int32_t controllerType, int32_t controllerId,
                                                   System::String* actionName, bool skipDisabledMaps) const;

    int32_t playerId;
};
} // namespace Joyline
