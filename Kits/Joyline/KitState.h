#pragma once
// The input kit's native state: its data, its players with the controllers
// and maps they own, the joysticks and custom controllers, and the action
// values of the last evaluation. The managed classes (JoylineKit and the
// objects it hands out) are views onto this state by id; they run the
// evaluation's steps in order, because its events and value callbacks are
// managed:
//
//   KitState& kit = GetKitState();
//   std::vector<JoystickChange> changes = kit.RefreshDevices();   // then raise the events
//   kit.RemoveJoystick(id); kit.AddJoystick(report);              // as the changes say
//   ...                                                            // input-source update event, callbacks
//   kit.EvaluateActions();
//
// Main thread only.

#include "Kits/Joyline/AxisCalibration.h"
#include "Kits/Joyline/InputBehavior.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/KitData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
constexpr int32_t kSystemPlayerId = -1;

struct JoystickRecord
{
    int32_t m_Id = 0; // kit-unique, never reused in a run
    uint64_t m_Key = 0;
    std::string m_Name;
    std::array<uint8_t, kHardwareIdentifierBytes> m_HardwareIdentifier{};
    int32_t m_AxisCount = 0;
    int32_t m_ButtonCount = 0;
    float m_DeadZone = kDefaultJoystickDeadZone;
    std::vector<float> m_Axes; // calibrated
    std::vector<uint8_t> m_Buttons;
    // One record per axis, applied before actions read the axis.
    std::vector<AxisCalibration> m_Calibration;
    // Pressed on request while joysticks of one kind had to be told apart.
    bool m_Identified = false;
};

struct CustomRecord
{
    int32_t m_Id = 0;
    int32_t m_PlayerId = 0;
    std::string m_Tag;
    int32_t m_AxisCount = 0;
    int32_t m_ButtonCount = 0;
    std::vector<float> m_Axes;
    std::vector<uint8_t> m_Buttons;
};

struct ControllerRef
{
    int32_t m_Type = kControllerKeyboard;
    int32_t m_Id = 0;
    friend bool operator==(const ControllerRef&, const ControllerRef&) = default;
};

struct ActionState
{
    float m_Value = 0.0f;
    float m_PreviousValue = 0.0f;
    bool m_Held = false;
    bool m_PreviousHeld = false;
};

struct PlayerRecord
{
    int32_t m_Id = 0;
    std::string m_Name;
    bool m_HasMouse = false;
    std::vector<ControllerRef> m_Controllers;
    std::vector<MapRecord> m_Maps;
    std::vector<ActionState> m_Actions; // per action of the data, in data order
    bool m_Active = false;
    // The first shapes the player's mouse and joystick axes.
    std::vector<InputBehaviorRecord> m_Behaviors;
};

// A device the last refresh found new (m_Key set) or gone (m_JoystickId set).
struct JoystickChange
{
    bool m_Connected = false;
    uint64_t m_Key = 0;
    int32_t m_JoystickId = 0;
    DeviceReport m_Report;
};

class KitState
{
public:
    // Starts the kit on its data: player 0 (with the keyboard, the mouse
    // and their default maps), the data's players, the system player and
    // the custom controllers. Joysticks come with the first refresh.
    void Start(KitData data);
    // Everything dropped; not ready.
    void Stop();
    bool IsReady() const { return m_Ready; }
    const KitData& GetData() const { return m_Data; }

    // Players by index (0 first), the system player last and apart.
    int32_t GetPlayerCount() const { return static_cast<int32_t>(m_Players.size()); }
    PlayerRecord* GetPlayerByIndex(int32_t index);
    PlayerRecord* FindPlayer(int32_t id);
    PlayerRecord& GetSystemPlayer() { return m_SystemPlayer; }

    // --- Devices ----------------------------------------------------------
    // The joysticks the source added and removed since the last refresh.
    std::vector<JoystickChange> RefreshDevices(JoylineDeviceSource* source);
    // A joystick for the report: name bounded and made valid text, a new
    // id; given to the first player (not the system one) without a joystick.
    int32_t AddJoystick(const DeviceReport& report);
    // Out of every player and the list; its maps stay with their players
    // until another joystick takes them.
    void RemoveJoystick(int32_t id);
    const std::vector<JoystickRecord>& GetJoysticks() const { return m_Joysticks; }
    JoystickRecord* FindJoystick(int32_t id);
    std::vector<CustomRecord>& GetCustomControllers() { return m_Customs; }
    CustomRecord* FindCustom(int32_t id);
    // The controller of the player that belongs to it; null otherwise.
    bool Exists(const ControllerRef& controller) const;
    // The text a stored setting of the controller is filed under: a
    // joystick's name, a custom controller's tag, "Keyboard" or "Mouse";
    // empty for a controller the kit does not know.
    std::string HardwareText(const ControllerRef& controller);

    // --- Ownership --------------------------------------------------------
    // False when the controller does not exist. A joystick taken from other
    // players (when asked) loses nothing; one added to a player without
    // joystick maps gets the default joystick maps, one added to a player
    // whose joystick maps belong to no joystick of it takes those over.
    bool AddController(PlayerRecord& player, const ControllerRef& controller, bool takeFromOthers);
    bool RemoveController(PlayerRecord& player, const ControllerRef& controller);
    void RemoveControllersOfType(PlayerRecord& player, int32_t type);
    static bool Owns(const PlayerRecord& player, const ControllerRef& controller);
    // The player that owns the joystick, or null.
    PlayerRecord* OwnerOfJoystick(int32_t id);

    // --- Maps ----------------------------------------------------------------
    // Gives the map and its element maps new ids and adds it; answers the map id.
    int32_t AddMap(PlayerRecord& player, MapRecord map);
    // The default maps of the controller type (a custom controller's by its tag).
    void AddDefaultMaps(PlayerRecord& player, const ControllerRef& controller);
    MapRecord* FindMap(PlayerRecord& player, int32_t mapId);
    // Gives the binding a new id and appends it; answers the id.
    int32_t AddElementMap(MapRecord& map, ElementMapRecord binding);
    ElementMapRecord* FindElementMap(PlayerRecord& player, int32_t mapId, int32_t elementMapId);

    // --- Evaluation ---------------------------------------------------------
    // The values of every action of every player from the enabled maps of
    // the controllers they own; pressed and released against the previous.
    void EvaluateActions(JoylineDeviceSource* source);
    const ActionState* GetActionState(const PlayerRecord& player, const std::string& actionName) const;
    // When each key went down, from the unscaled clock (once per evaluation).
    void TrackKeys(double now);
    // Seconds the key has been held at now; 0 for a key that is up.
    float KeyHeldSeconds(int32_t keyCode, double now) const;

    // --- Identification ---------------------------------------------------
    // True, and the joystick marked identified, when one of its buttons is
    // down or an axis reads at least the threshold (raw, or calibrated
    // with useCalibration).
    bool IdentifyJoystickFromPress(int32_t id, float threshold, bool useCalibration, JoylineDeviceSource* source);
    // Two connected joysticks share a name and hardware identifier and one
    // of them has not been identified yet.
    bool IdentificationNeeded() const;

    // -1 when none yet.
    int32_t GetLastActiveJoystickId() const { return m_LastActiveJoystickId; }
    // The controller that produced input most recently (keyboard first).
    const ControllerRef& GetLastActiveController() const { return m_LastActiveController; }

private:
    float ReadElement(const PlayerRecord& player, const ControllerRef& controller, const ElementMapRecord& binding,
                      bool& wentActive);
    void ReadJoysticks(JoylineDeviceSource* source);
    void MakePlayer(PlayerRecord& player, int32_t id, const std::string& name);

    KitData m_Data;
    bool m_Ready = false;
    std::vector<PlayerRecord> m_Players;
    PlayerRecord m_SystemPlayer;
    std::vector<JoystickRecord> m_Joysticks;
    std::vector<CustomRecord> m_Customs;
    int32_t m_NextJoystickId = 0;
    int32_t m_NextCustomId = 0;
    int32_t m_NextMapId = 1;
    int32_t m_NextElementMapId = 1;
    int32_t m_LastActiveJoystickId = -1;
    ControllerRef m_LastActiveController;
    // Per key code, the clock when it went down; negative while up.
    std::array<double, kLastKeyCode + 1> m_KeyDownSince{};
};

KitState& GetKitState();

// A device name as the kit shows it: cut to 127 bytes at a character
// boundary, invalid bytes replaced by '?', "Joystick" for an empty one.
std::string BoundedDeviceName(const std::string& name);
// 16 bytes of our own hash over the profile and the vendor name.
std::array<uint8_t, kHardwareIdentifierBytes> HardwareIdentifier(const std::string& profile, const std::string& name);
// The identifier as hyphenated 8-4-4-4-12 lower-case hexadecimal text.
std::string HardwareIdentifierText(const std::array<uint8_t, kHardwareIdentifierBytes>& identifier);
} // namespace Nuvra::Joyline
