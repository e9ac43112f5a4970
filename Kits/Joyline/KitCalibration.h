#pragma once
// The kit's stored settings as the game holds them: a joystick's
// calibration map and its per-axis records, a player's input behaviours,
// and the save records a game writes into its preferences (a controller
// map or a calibration with the texts that identify its controller: the
// controller type's name, the hardware identifier text and, for a
// joystick, its hardware type identifier as hyphenated lower-case text).
//
//   AxisCalibration* axis = joystick->get_calibrationMap()->GetAxis(joystick->GetCalibrationIndex(0));
//   axis->set_zero(joystick->GetAxisRaw(0));

#include "Kits/Joyline/KitMaps.h"

#include <cstdint>

namespace Joyline
{
// One axis's calibration record of a joystick (a view by joystick id and
// axis index; a joystick that is gone reads the defaults and takes nothing).
class CalibrationAxis : public System::Object
{
    VORPEX_CLASS(CalibrationAxis, System::Object)
    bool get_enabled() const;
    void set_enabled(bool value);
    float get_deadZone() const;
    // A dead zone is a magnitude: the sign is dropped, the value kept within 0..1.
    void set_deadZone(float value);
    float get_zero() const;
    void set_zero(float value);
    float get_min() const;
    void set_min(float value);
    float get_max() const;
    void set_max(float value);
    bool get_invert() const;
    void set_invert(bool value);
    float get_sensitivity() const;
    void set_sensitivity(float value);
    // Back to the defaults.
    void Reset();

    int32_t joystickId;
    int32_t axisIndex;
};

class CalibrationMap : public System::Object
{
    VORPEX_CLASS(CalibrationMap, System::Object)
    int32_t get_axisCount() const;
    // Null for an index out of range.
    CalibrationAxis* GetAxis(int32_t index) const;
    System::String* ToText() const;

    int32_t joystickId;
};

class CalibrationSaveRecord : public System::Object
{
    VORPEX_CLASS(CalibrationSaveRecord, System::Object)
    System::String* get_controllerTypeName() const { return controllerTypeName; }
    System::String* get_hardwareIdentifierText() const { return hardwareIdentifierText; }
    System::String* get_hardwareTypeGuid() const { return hardwareTypeGuid; }
    System::String* get_text() const { return text; }

    System::String* controllerTypeName;
    System::String* hardwareIdentifierText;
    System::String* hardwareTypeGuid;
    System::String* text;
};

class ControllerMapSaveRecord : public System::Object
{
    VORPEX_CLASS(ControllerMapSaveRecord, System::Object)
    // Null for a map whose controller the kit no longer knows.
    static ControllerMapSaveRecord* Make(int32_t playerId, int32_t mapId);

    System::String* get_controllerTypeName() const { return controllerTypeName; }
    System::String* get_hardwareIdentifierText() const { return hardwareIdentifierText; }
    ControllerMap* get_map() const { return map; }
    bool get_isJoystickRecord() const { return isJoystickRecord; }
    // Null unless a joystick record.
    System::String* get_joystickHardwareTypeGuid() const { return joystickHardwareTypeGuid; }

    System::String* controllerTypeName;
    System::String* hardwareIdentifierText;
    ControllerMap* map;
    bool isJoystickRecord;
    System::String* joystickHardwareTypeGuid;
};

// A player's input behaviour (a view by player id and behaviour id).
class InputBehavior : public System::Object
{
    VORPEX_CLASS(InputBehavior, System::Object)
    int32_t get_id() const { return behaviorId; }
    System::String* get_name() const;
    float get_mouseXSensitivity() const;
    void set_mouseXSensitivity(float value);
    float get_mouseYSensitivity() const;
    void set_mouseYSensitivity(float value);
    float get_joystickSensitivity() const;
    void set_joystickSensitivity(float value);
    float get_joystickDeadZone() const;
    void set_joystickDeadZone(float value);
    System::String* ToText() const;
    // False, with a logged error, for a text that does not read; values out
    // of range are skipped with a warning each.
    bool ImportText(System::String* text);

    int32_t playerId;
    int32_t behaviorId;
};

class MapCategory : public System::Object
{
    VORPEX_CLASS(MapCategory, System::Object)
    int32_t get_id() const { return id; }
    System::String* get_name() const { return name; }
    System::String* get_descriptiveName() const { return name; }
    bool get_userAssignable() const { return userAssignable; }

    int32_t id;
    System::String* name;
    bool userAssignable;
};

class MapLayout : public System::Object
{
    VORPEX_CLASS(MapLayout, System::Object)
    int32_t get_id() const { return id; }
    System::String* get_name() const { return name; }

    int32_t id;
    System::String* name;
};
} // namespace Joyline
