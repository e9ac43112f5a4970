#pragma once
// The kit's controllers as the game holds them: the keyboard, the mouse,
// joysticks and custom controllers, each a view by type and id onto the
// kit's state (a controller that is gone reads neutral), and the
// controller manager, the game's way to the connected joysticks. The
// manager exists only while the kit is ready.
//
//   ControllerManager* controllers = JoylineKit::get_controllers();
//   if (controllers != nullptr && controllers->get_joystickCount() > 0)
//       player->get_controllers()->AddController(controllers->GetJoystickAt(0), true);

#include "Kits/Joyline/KitEvents.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Joyline
{
class CalibrationMap;
class CalibrationSaveRecord;

class KitController : public System::Object
{
    VORPEX_CLASS(KitController, System::Object)
    // A view of the controller; the same controller may have many views.
    static KitController* Make(int32_t type, int32_t id);

    int32_t get_type() const { return type; }
    int32_t get_id() const { return id; }
    // Still known to the kit.
    bool get_isConnected() const;
    System::String* get_name() const;
    int32_t get_axisCount() const;
    int32_t get_buttonCount() const;
    // The element's value now; 0 or false for an index beyond the counts,
    // a controller that is gone or a kit that is not ready.
    float GetAxis(int32_t index) const;
    bool GetButton(int32_t index) const;
    // The element's display name ("buttonA", "space", "axis 3").
    System::String* GetElementName(int32_t elementType, int32_t index) const;
    // "keyboard", "mouse", "joystick", "custom".
    System::String* get_typeName() const;
    // What stored settings of the controller are filed under; null for a
    // controller that is gone.
    System::String* get_hardwareIdentifierText() const;

    int32_t type;
    int32_t id;
};

class JoystickController : public KitController
{
    VORPEX_CLASS(JoystickController, KitController)
    // 16 bytes, the same for every pad of one profile and vendor name.
    System::ArrayOf<uint8_t>* get_hardwareIdentifier() const;
    // The identifier as hyphenated 8-4-4-4-12 lower-case hexadecimal text.
    System::String* get_hardwareTypeGuid() const;
    float get_deadZone() const;
    void set_deadZone(float value);
    CalibrationMap* get_calibrationMap() const;
    // The device's reading now, and the same through the axis's calibration.
    float GetAxisRaw(int32_t index) const;
    float GetAxisCalibrated(int32_t index) const;
    // The axis's record in the calibration map; -1 for no such axis.
    int32_t GetCalibrationIndex(int32_t axisIndex) const;
    CalibrationSaveRecord* GetCalibrationSaveRecord() const;
    // Reads a stored calibration; false, with an error logged and the
    // calibration unchanged, for a text that does not read (false alone
    // for an empty text: nothing was stored). An axis whose
    // values cannot be applied keeps its record (a warning each).
    bool ImportCalibrationText(System::String* text);
    // Identified by a press since identification was asked for.
    bool get_isIdentified() const;
};

// Values the game feeds: set by index (in the input-source update event)
// or read through the value callbacks at every evaluation.
class CustomController : public KitController
{
    VORPEX_CLASS(CustomController, KitController)
    System::String* get_tag() const;
    // False for an index out of range.
    bool SetAxisValue(int32_t index, float value);
    bool SetButtonValue(int32_t index, bool value);
    void SetAxisUpdateCallback(AxisValueCallback* callback) { axisCallback = callback; }
    void SetButtonUpdateCallback(ButtonValueCallback* callback) { buttonCallback = callback; }
    // The callbacks' values into the kit (evaluation only).
    void ReadCallbacks();

    AxisValueCallback* axisCallback;
    ButtonValueCallback* buttonCallback;
};

class ControllerManager : public System::Object
{
    VORPEX_CLASS(ControllerManager, System::Object)
    int32_t get_joystickCount() const;
    // The connected joysticks in kit order.
    System::ArrayOf<JoystickController*>* get_joysticks() const;
    JoystickController* GetJoystickAt(int32_t index) const;
    JoystickController* GetJoystick(int32_t id) const;
    // Whether some player holds the joystick.
    bool IsJoystickAssigned(int32_t joystickId) const;
    // The joystick used last, or null.
    JoystickController* get_lastActiveJoystick() const;
    // The controller used last (the keyboard before any use).
    KitController* get_lastActiveController() const;
    // Null for a controller the kit does not know.
    KitController* GetController(int32_t controllerType, int32_t controllerId) const;
};
} // namespace Joyline
