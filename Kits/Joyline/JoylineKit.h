#pragma once
// JoylineKit: the input kit's entry point. The kit is ready from its
// manager's Awake (JoylineManager) until the manager goes; before and after,
// every query answers not ready, no player and no controller manager, so
// game code skips its kit steps.
//
// The kit evaluates once per frame before any script reads an action: at
// the first query of a frame or in its manager's Update, whichever comes
// first. An evaluation raises the controller-status events of the devices
// that came and went since the last one, then the input-source update
// event, reads the custom controllers' value callbacks, and computes every
// action of every player.
//
//   if (JoylineKit::get_isReady())
//       float move = JoylineKit::GetPlayer(0)->GetAxis(NewString("MoveHorizontal"));
//
// Main thread only.

#include "Kits/Joyline/KitPlayer.h"

#include <cstdint>

namespace Nuvra::Joyline
{
class JoylineDeviceSource;
class KitState;

// The kit's state once this frame is evaluated; null while it is not ready.
KitState* EvaluatedKit();

// Where joysticks come from; null restores the engine's game controllers.
// Answers the previous source (null for the engine's).
JoylineDeviceSource* SetDeviceSource(JoylineDeviceSource* source);
JoylineDeviceSource* CurrentDeviceSource();
// The frame stamp the kit evaluates once per (the time manager's frame
// count unless replaced; null restores it).
void SetFrameSource(int32_t (*frameSource)());
// The unscaled clock, in seconds, that key hold times are measured on (the
// time manager's unscaled time unless replaced; null restores it).
void SetClockSource(double (*clockSource)());
double CurrentClock();
} // namespace Nuvra::Joyline

namespace Joyline
{
class InputBehavior;
class MapCategory;
class MapLayout;

class JoylineKit : public System::Object
{
    VORPEX_CLASS(JoylineKit, System::Object)

    static bool get_isReady();
    // Null while the kit is not ready.
    static ControllerManager* get_controllers();
    static int32_t get_playerCount();
    // By index (player 0 first); null out of range or while not ready.
    static KitPlayer* GetPlayer(int32_t index);
    static KitPlayer* get_systemPlayer();
    // Null for a name or id the data lacks.
    static KitAction* GetAction(System::String* name);
    static KitAction* GetActionById(int32_t id);
    // The data's map categories and layouts in data order (every layout
    // serves every controller type); null or empty while not ready.
    static System::ArrayOf<MapCategory*>* GetMapCategories();
    static MapCategory* GetMapCategory(int32_t id);
    static System::ArrayOf<MapLayout*>* GetMapLayouts(int32_t controllerType);
    // The action category's id, -1 for a name the data lacks.
    static int32_t GetActionCategoryId(System::String* name);
    static System::ArrayOf<KitAction*>* GetActionsInCategory(int32_t categoryId);
    // The player's input behaviours; empty for an unknown player.
    static System::ArrayOf<InputBehavior*>* GetInputBehaviors(int32_t playerId);

    // Joysticks that look alike must be told apart by a press.
    static bool get_identificationNeeded();
    // True, and the joystick identified, when one of its buttons is down or
    // an axis reads at least the threshold now.
    static bool IdentifyJoystickFromPress(int32_t joystickId, float threshold, bool useCalibration);

    static void add_ControllerConnected(ControllerStatusHandler* handler);
    static void remove_ControllerConnected(ControllerStatusHandler* handler);
    static void add_ControllerPreDisconnect(ControllerStatusHandler* handler);
    static void remove_ControllerPreDisconnect(ControllerStatusHandler* handler);
    static void add_ControllerDisconnected(ControllerStatusHandler* handler);
    static void remove_ControllerDisconnected(ControllerStatusHandler* handler);
    static void add_InputSourceUpdate(InputSourceUpdateHandler* handler);
    static void remove_InputSourceUpdate(InputSourceUpdateHandler* handler);

    // --- The kit's own steps -----------------------------------------------
    // Starts on the data text (refused data: an error, and the kit starts
    // with no actions). False when the kit was ready already.
    static bool Start(System::String* dataText);
    static void Stop();
    // This frame's evaluation, unless done.
    static void EnsureEvaluated();
    // The managed view of a custom controller (the kit keeps one each).
    static CustomController* GetCustomController(int32_t id);

    static ControllerManager* controllerManager;
    static System::ArrayOf<KitPlayer*>* players;
    static KitPlayer* systemPlayer;
    static System::ArrayOf<CustomController*>* customControllers;
    static ControllerStatusHandler* controllerConnected;
    static ControllerStatusHandler* controllerPreDisconnect;
    static ControllerStatusHandler* controllerDisconnected;
    static InputSourceUpdateHandler* inputSourceUpdate;
};
} // namespace Joyline
