#pragma once
// InputManager: the frame's input. The platform layer reports keys, mouse
// buttons, mouse movement and joystick axes into it at any time before a
// frame; ProcessInput turns that state into the configured named axes once
// per frame; readers (scripts, the GUI) see a stable state during the frame;
// ResetInputAfterFrame clears the one-frame edges at its end.
//
//   InputManager& input = GetInputManager();
//   input.SetKeyState(KeyNameToCode("mouse 0"), true);   // a report
//   input.ProcessInput();                                // once per frame
//   float h = input.GetAxis("Horizontal");
//   input.ResetInputAfterFrame();                        // end of the frame
//
// Key codes run from 0 to 569; codes from outside that range (replayed input,
// controller names) are ignored and read as not pressed. Nothing per frame
// allocates: the key sets are fixed bit sets and the joystick table is made
// once. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Player/KeyNames.h"

#include <array>
#include <cstdint>

namespace Nuvra
{
class InputManager;

constexpr int32_t kFirstMouseButtonKey = 323;
constexpr int32_t kJoystickRowCount = 12;  // row 0: all joysticks combined
constexpr int32_t kJoystickAxisCount = 28;

// One configured virtual axis.
class InputAxis
{
public:
    static constexpr const char* kTypeName = "InputAxis";
    static constexpr int kVersion = 3;

    enum AxisType : int32_t
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis() = default;
    explicit InputAxis(const char* name) { SetName(name); }
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // The per-frame evaluation over the manager's key, mouse and joystick state.
    virtual void Update(float deltaTime, const InputManager& state);

    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name);
    uint32_t GetNameHash() const { return m_NameHash; }
    float GetValue() const { return m_Value; }
    // The raw value for key axes (-1, 0 or 1), the evaluated value otherwise.
    float GetValueRaw() const { return m_Type == kKeyOrButton ? m_RawValue : m_Value; }
    // Input was reset: the value goes back to 0, the raw value stays.
    void ResetValue() { m_Value = 0.0f; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    EngineString m_DescriptiveName;
    EngineString m_DescriptiveNegativeName;
    // In memory the keys go positive, negative, alternatives; on disk they
    // are stored negative first (see Transfer).
    int32_t m_PositiveButton = 0;
    int32_t m_NegativeButton = 0;
    int32_t m_AltPositiveButton = 0;
    int32_t m_AltNegativeButton = 0;
    float m_Gravity = 0.0f;
    float m_Dead = 0.001f;
    float m_Sensitivity = 0.1f;
    bool m_Snap = false;
    bool m_Invert = false;
    int32_t m_Type = kKeyOrButton;
    int32_t m_Axis = 0;
    int32_t m_JoyNum = 0;

private:
    EngineString m_Name;
    uint32_t m_NameHash = 0;
    float m_Value = 0.0f;
    float m_RawValue = 0.0f;
};

class InputManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager)
public:
    static constexpr int kVersion = 2;

    InputManager(MemLabel label, ObjectCreationMode mode);

    // The class's start and end: the name-to-code map of the key table.
    static void InitializeClass();
    static void CleanupClass();

    // Axes by name; several axes may share one.
    float GetAxis(const char* name) const;
    float GetAxisRaw(const char* name) const;
    bool GetButton(const char* name) const;
    // Evaluates every axis in stored order with the time manager's delta.
    void UpdateAxes();
    void UpdateAxes(float deltaTime);
    const dynamic_array<InputAxis>& GetAxes() const { return m_Axes; }
    dynamic_array<InputAxis>& GetAxes() { return m_Axes; }

    // Key state: a code outside 0..569 is ignored and reads as not pressed.
    void SetKeyState(int32_t code, bool pressed);
    // Held or went down in this frame.
    bool GetKey(int32_t code) const;
    bool GetKeyDown(int32_t code) const;
    bool GetKeyUp(int32_t code) const;
    bool GetMouseButton(int32_t button) const { return GetKey(kFirstMouseButtonKey + button); }

    // Mouse: position in engine screen pixels (origin bottom left); delta is
    // x, y, first wheel, second wheel.
    void SetMousePosition(float x, float y) { m_MousePosition = {x, y}; }
    const std::array<float, 2>& GetMousePosition() const { return m_MousePosition; }
    void SetMouseDelta(const std::array<float, 4>& delta) { m_MouseDelta = delta; }
    const std::array<float, 4>& GetMouseDelta() const { return m_MouseDelta; }

    // Joystick table: 0 (reads) and no change (writes) outside 12 x 28.
    float GetJoystickAxisValue(int32_t joystick, int32_t axis) const;
    void SetJoystickAxisValue(int32_t joystick, int32_t axis, float value);

    const EngineString& GetInputString() const { return m_InputString; }
    const EngineString& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const EngineString& text) { m_CompositionString = text; }
    const std::array<float, 2>& GetCompositionCursorPosition() const { return m_CompositionCursorPosition; }
    void SetCompositionCursorPosition(float x, float y) { m_CompositionCursorPosition = {x, y}; }
    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool value) { m_TextFieldInput = value; }
    bool ShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool value) { m_ShouldQuit = value; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool value) { m_SimulateMouseWithTouches = value; }

    // Once per frame: joystick row 0 rebuilt, then the axes evaluated.
    void ProcessInput();
    // End of every frame: edges, mouse delta and the input string cleared.
    void ResetInputAfterFrame();
    // Everything that reflects pressed input cleared; the mouse position stays.
    void ResetInput();

    // Input cleared, as ResetInput.
    void CheckConsistency() override;
    // The default axes; the composition text emptied.
    void ResetToDefaults() override;

protected:
    ~InputManager() override;

private:
    // 570 bits in 18 words; bits beyond 569 always clear.
    using KeySet = std::array<uint32_t, (kKeyCodeCount + 31) / 32>;

    void RebuildCombinedJoystickRow();

    dynamic_array<InputAxis> m_Axes;
    KeySet m_KeysHeld{};
    KeySet m_KeysDown{};
    KeySet m_KeysUp{};
    std::array<float, 4> m_MouseDelta{};
    std::array<float, 2> m_MousePosition{};
    // Row after row, part of the manager's record: never reallocated.
    std::array<float, kJoystickRowCount * kJoystickAxisCount> m_JoystickValues{};
    EngineString m_InputString;
    EngineString m_CompositionString;
    std::array<float, 2> m_CompositionCursorPosition{};
    int32_t m_IMECompositionMode = 0;
    bool m_TextFieldInput = false;
    bool m_ShouldQuit = false;
    bool m_SimulateMouseWithTouches = true;
};

// The manager of the table (index 1), or null while it is not loaded.
InputManager* GetInputManagerPtr();
// The manager; it must be loaded.
InputManager& GetInputManager();
} // namespace Nuvra
