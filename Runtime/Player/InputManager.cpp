/*
 * Turns raw key, mouse and joystick state into named axis values that are read by name.
 * SetKeyState and SetJoystickAxisValue record the raw state, ProcessInput then merges the
 * joysticks and updates each axis from it, and GetAxis and GetAxisRaw pick the strongest axis of a
 * name. ResetInputAfterFrame must come after the frame's readers, because it drops the presses,
 * releases and mouse movement that last one frame. The axis list starts from a built-in table and
 * is replaced by the stored one when the settings are read.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/Core/Utilities/HashName.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace Nuvra
{
namespace
{
// Meta flag of the fields the settings inspector shows.
constexpr uint32_t kMetaSettingsField = 0x800;

// The managers file before this version knew no Submit and Cancel axes.
constexpr int kLastVersionWithoutSubmitAxes = 1;

// Buttons are written as key names here and become codes in MakeDefaultAxis, the same conversion
// the stored axes go through.
struct DefaultAxisRow
{
    const char* m_Name;
    int32_t m_Type;
    const char* m_Positive;
    const char* m_Negative;
    const char* m_AltPositive;
    const char* m_AltNegative;
    float m_Gravity;
    float m_Dead;
    float m_Sensitivity;
    bool m_Snap;
    bool m_Invert;
    int32_t m_Axis;
};

// Names repeat on purpose: a keyboard row and a joystick row called "Horizontal" are separate axes
// that LargestReading merges. The Submit and Cancel rows must stay last and start at index
// kFirstSubmitRow, since Transfer appends everything from there to the end of the table to older
// files.
constexpr DefaultAxisRow kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
    {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, false, 2},
    {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, false, 0},
    {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, true, 1},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Submit", 0, "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Submit", 0, "enter", "", "space", "", 1000, 0.001f, 1000, false, false, 0},
    {"Cancel", 0, "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, false, 0},
};
// Rows 16 to 18: Submit, Submit, Cancel.
constexpr size_t kFirstSubmitRow = 15;
constexpr size_t kDefaultAxisCount = sizeof(kDefaultAxes) / sizeof(kDefaultAxes[0]);

// The joystick number is not part of the row, so it keeps the value a new InputAxis has.
InputAxis MakeDefaultAxis(const DefaultAxisRow& row)
{
    InputAxis axis(row.m_Name);
    axis.m_Type = row.m_Type;
    axis.m_PositiveButton = KeyNameToCode(row.m_Positive);
    axis.m_NegativeButton = KeyNameToCode(row.m_Negative);
    axis.m_AltPositiveButton = KeyNameToCode(row.m_AltPositive);
    axis.m_AltNegativeButton = KeyNameToCode(row.m_AltNegative);
    axis.m_Gravity = row.m_Gravity;
    axis.m_Dead = row.m_Dead;
    axis.m_Sensitivity = row.m_Sensitivity;
    axis.m_Snap = row.m_Snap;
    axis.m_Invert = row.m_Invert;
    axis.m_Axis = row.m_Axis;
    return axis;
}

bool IsValidKey(int32_t code)
{
    return code >= 0 && code < kKeyCodeCount;
}

template <class KeySet> bool TestKey(const KeySet& set, int32_t code)
{
    // The range check comes first because the code indexes the set. Each word holds 32 keys: code
    // 37 is word 1 (37 >> 5), bit 5 (37 & 31).
    return IsValidKey(code) && (set[code >> 5] & (1u << (code & 31))) != 0;
}

bool IsValidJoystickCell(int32_t joystick, int32_t axis)
{
    return joystick >= 0 && joystick < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount;
}

// A button's key name on disk, its code in memory.
template <class TransferFunction>
void TransferButton(TransferFunction& transfer, int32_t& code, const char* name)
{
    EngineString keyName;
    if constexpr (TransferFunction::kIsWriting)
        keyName = KeyCodeToName(code);
    transfer.Transfer(keyName, name, kMetaSettingsField);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // A field absent from the stored data leaves the button as it was, instead of replacing it
        // with the code of a name that was never read.
        if (transfer.LastFieldWasRead())
            code = KeyNameToCode(keyName.c_str());
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        code = KeyNameToCode(keyName.c_str());
    }
}
} // namespace

void InputAxis::SetName(const char* name)
{
    m_Name = name != nullptr ? name : "";
    // Lookups compare the hash before the text, so an axis whose hash lagged behind its name would
    // never be found.
    m_NameHash = HashName(m_Name.c_str());
}

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_DescriptiveName, "descriptiveName");
    transfer.Transfer(m_DescriptiveNegativeName, "descriptiveNegativeName");
    TransferButton(transfer, m_NegativeButton, "negativeButton");
    TransferButton(transfer, m_PositiveButton, "positiveButton");
    TransferButton(transfer, m_AltNegativeButton, "altNegativeButton");
    TransferButton(transfer, m_AltPositiveButton, "altPositiveButton");
    transfer.Transfer(m_Gravity, "gravity");
    transfer.Transfer(m_Dead, "dead");
    transfer.Transfer(m_Sensitivity, "sensitivity", kMetaSettingsField);
    transfer.Transfer(m_Snap, "snap");
    transfer.Transfer(m_Invert, "invert");
    transfer.Align();
    transfer.Transfer(m_Type, "type", kMetaSettingsField);
    transfer.Transfer(m_Axis, "axis");
    transfer.Transfer(m_JoyNum, "joyNum");
    // Every pass leaves the hash matching the name, whatever it read.
    m_NameHash = HashName(m_Name.c_str());
}

// Computes this frame's value from the raw state and, for keys, from the previous value. The value
// is kept in inverted form, so inversion is undone first and applied again at the end; otherwise a
// held key on an inverted axis would ramp from the wrong sign.
void InputAxis::Update(float deltaTime, const InputManager& state)
{
    // The stored value keeps the inverted form between frames.
    if (m_Invert)
        m_Value = -m_Value;

    switch (m_Type)
    {
    case kJoystickAxis:
    {
        const float raw = state.GetJoystickAxisValue(m_JoyNum, m_Axis);
        // Sensitivity is applied before the dead zone. The range outside it is rescaled to start
        // at 0, so the value doesn't jump at the edge: with dead 0.19 and sensitivity 1, a raw 0.5
        // gives (0.5 - 0.19) / 0.81, about 0.38, and a raw 1 still gives 1.
        const float v = m_Sensitivity * raw;
        if (v > 1.0f)
            m_Value = 1.0f;
        else if (v < -1.0f)
            m_Value = -1.0f;
        else if (-m_Dead < v && v < m_Dead)
            m_Value = 0.0f;
        else
            m_Value = (v > 0.0f ? 1.0f : -1.0f) * (std::fabs(v) - m_Dead) / (1.0f - m_Dead);
        break;
    }
    case kMouseMovement:
    {
        const std::array<float, 4>& delta = state.GetMouseDelta();
        float raw;
        // The axis number is not the index into the delta: 3 reads element 2, while 2 and every
        // other number read element 3. The default scroll wheel row has axis 2 and so reads
        // element 3.
        switch (m_Axis)
        {
        case 0:
            raw = delta[0];
            break;
        case 1:
            raw = delta[1];
            break;
        case 3:
            raw = delta[2];
            break;
        default:
            raw = delta[3];
            break;
        }
        // Movement is already an amount per frame, so it is neither scaled by deltaTime nor
        // clamped: 20 units at sensitivity 0.1 give 2.
        m_Value = m_Sensitivity * raw;
        break;
    }
    case kKeyOrButton:
    {
        // Code 0 stands for no button and is never looked up.
        auto held = [&state](int32_t code) { return code != 0 && state.GetKey(code); };
        const bool positive = held(m_PositiveButton) || held(m_AltPositiveButton);
        const bool negative = held(m_NegativeButton) || held(m_AltNegativeButton);
        m_RawValue = 0.0f;
        if (positive && negative)
        {
            // Both pressed: the value holds.
        }
        else if (positive)
        {
            // With snap, reversing direction spends one frame at exactly 0 and ramps from the next
            // one. The raw value is already 1 in that frame.
            if (m_Snap && m_Value < 0.0f)
            {
                m_Value = 0.0f;
            }
            else
            {
                // At sensitivity 3 and a 0.02 s frame the value climbs 0.06 a frame, reaching 1 in
                // 17 frames; at 1000 it is there in one. While still negative it also gets the
                // gravity step: with gravity 3, -0.5 becomes -0.44 and then -0.38.
                m_Value += deltaTime * m_Sensitivity;
                if (m_Value < 0.0f)
                    m_Value += deltaTime * m_Gravity;
            }
            if (m_Value > 1.0f)
                m_Value = 1.0f;
            m_RawValue = 1.0f;
        }
        else if (negative)
        {
            if (m_Snap && m_Value > 0.0f)
            {
                m_Value = 0.0f;
            }
            else
            {
                m_Value -= deltaTime * m_Sensitivity;
                if (m_Value > 0.0f)
                    m_Value -= deltaTime * m_Gravity;
            }
            if (m_Value < -1.0f)
                m_Value = -1.0f;
            m_RawValue = -1.0f;
        }
        else if (m_Gravity != 0.0f)
        {
            // With no button held the value falls back towards 0 and stops there without crossing
            // it. A gravity of 0 skips this branch, so the value stays where the keys left it.
            const float step = deltaTime * m_Gravity;
            if (m_Value > 0.0f)
                m_Value = m_Value - step > 0.0f ? m_Value - step : 0.0f;
            else if (m_Value < 0.0f)
                m_Value = m_Value + step < 0.0f ? m_Value + step : 0.0f;
        }
        break;
    }
    default:
        // Stored but never evaluated.
        break;
    }

    if (m_Invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

InputManager::InputManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_Axes(label)
{
    ResetToDefaults();
}

InputManager::~InputManager() = default;

void InputManager::InitializeClass()
{
    BuildKeyNameMap();
}

void InputManager::CleanupClass()
{
    FreeKeyNameMap();
}

void InputManager::ResetToDefaults()
{
    // Cleared first, because the table's rows are appended and a second reset would otherwise
    // double them.
    m_Axes.clear();
    m_CompositionString.clear();
    for (const DefaultAxisRow& row : kDefaultAxes)
        m_Axes.push_back(MakeDefaultAxis(row));
}

void InputManager::CheckConsistency()
{
    ResetInput();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        // The stored axes replace the defaults whole: each is read over a
        // new axis, not over the default row at its position.
        dynamic_array<InputAxis> axes(GetMemoryLabel());
        transfer.Transfer(axes, "m_Axes", kMetaSettingsField);
        // Without a stored list the axes already in the manager stay, and the older-version rows
        // are not appended either.
        if (!transfer.LastFieldWasRead())
            return;
        m_Axes = axes;
        // Older managers files stop before the Submit and Cancel axes.
        if (transfer.IsStoredVersionAtMost(kLastVersionWithoutSubmitAxes))
            for (size_t row = kFirstSubmitRow; row < kDefaultAxisCount; ++row)
                m_Axes.push_back(MakeDefaultAxis(kDefaultAxes[row]));
    }
    else
    {
        transfer.Transfer(m_Axes, "m_Axes", kMetaSettingsField);
    }
}

namespace
{
// Over the axes of that name, the reading of largest magnitude; a later
// axis wins only when strictly larger. The hash is compared before the text.
float LargestReading(const dynamic_array<InputAxis>& axes, const char* name, float (InputAxis::*reading)() const)
{
    if (name == nullptr)
        return 0.0f;
    const uint32_t hash = HashName(name);
    float result = 0.0f;
    for (const InputAxis& axis : axes)
    {
        // The text is compared as well because two names can share a hash. If the keyboard axis
        // reads 0.5 and the joystick axis -0.8, the result is -0.8 with its sign kept.
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        const float value = (axis.*reading)();
        if (std::fabs(value) > std::fabs(result))
            result = value;
    }
    return result;
}
} // namespace

float InputManager::GetAxis(const char* name) const
{
    return LargestReading(m_Axes, name, &InputAxis::GetValue);
}

float InputManager::GetAxisRaw(const char* name) const
{
    return LargestReading(m_Axes, name, &InputAxis::GetValueRaw);
}

// Reads the key state directly, not the axis values, so it does not depend on UpdateAxes having
// run. All four buttons count, the negative ones too, whatever the axis type.
bool InputManager::GetButton(const char* name) const
{
    if (name == nullptr)
        return false;
    const uint32_t hash = HashName(name);
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        for (const int32_t code :
             {axis.m_PositiveButton, axis.m_NegativeButton, axis.m_AltPositiveButton, axis.m_AltNegativeButton})
            if (code != 0 && GetKey(code))
                return true;
    }
    return false;
}

void InputManager::UpdateAxes()
{
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the step is 0: key axes neither ramp nor fall back, while joystick
    // and mouse axes, which don't use the time, still update.
    UpdateAxes(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void InputManager::UpdateAxes(float deltaTime)
{
    for (InputAxis& axis : m_Axes)
        axis.Update(deltaTime, *this);
}

void InputManager::SetKeyState(int32_t code, bool pressed)
{
    if (!IsValidKey(code))
        return;
    const uint32_t word = static_cast<uint32_t>(code) >> 5;
    const uint32_t bit = 1u << (code & 31);
    const bool wasHeld = (m_KeysHeld[word] & bit) != 0;
    if (pressed)
    {
        // Only a change of state is recorded as a press or release: a repeated press of a held key
        // sets no new down bit, and releasing a key that isn't held sets no up bit.
        if (!wasHeld)
            m_KeysDown[word] |= bit;
        m_KeysHeld[word] |= bit;
    }
    else
    {
        if (wasHeld)
            m_KeysUp[word] |= bit;
        m_KeysHeld[word] &= ~bit;
    }
}

bool InputManager::GetKey(int32_t code) const
{
    // The down bits are included so that a tap shorter than a frame is not lost: a press and
    // release before the axes update clears the held bit, but the down bit lasts until
    // ResetInputAfterFrame.
    return TestKey(m_KeysHeld, code) || TestKey(m_KeysDown, code);
}

bool InputManager::GetKeyDown(int32_t code) const
{
    return TestKey(m_KeysDown, code);
}

bool InputManager::GetKeyUp(int32_t code) const
{
    return TestKey(m_KeysUp, code);
}

float InputManager::GetJoystickAxisValue(int32_t joystick, int32_t axis) const
{
    return IsValidJoystickCell(joystick, axis) ? m_JoystickValues[joystick * kJoystickAxisCount + axis] : 0.0f;
}

void InputManager::SetJoystickAxisValue(int32_t joystick, int32_t axis, float value)
{
    // Cells outside the table are ignored. A value written to row 0 lasts only until the next
    // rebuild, which recomputes that row from the others.
    if (IsValidJoystickCell(joystick, axis))
        m_JoystickValues[joystick * kJoystickAxisCount + axis] = value;
}

void InputManager::RebuildCombinedJoystickRow()
{
    float* combined = m_JoystickValues.data();
    std::fill(combined, combined + kJoystickAxisCount, 0.0f);
    // Strictly larger replaces: on equal magnitudes (and for a NaN) the lower
    // joystick stays. It runs every frame, four axes at a time.
    static_assert(kJoystickAxisCount % 4 == 0, "whole groups of four axes");
    const __m128 signBit = _mm_set1_ps(-0.0f);
    for (int32_t row = 1; row < kJoystickRowCount; ++row)
    {
        const float* values = m_JoystickValues.data() + row * kJoystickAxisCount;
        for (int32_t axis = 0; axis < kJoystickAxisCount; axis += 4)
        {
            const __m128 value = _mm_loadu_ps(values + axis);
            const __m128 current = _mm_loadu_ps(combined + axis);
            // Clearing the sign bit gives magnitudes, and the comparison gives a mask per axis
            // that picks the new value or keeps the current one, sign included. Joysticks at 0.3,
            // -0.7 and 0.7 combine to -0.7, since the last is not strictly larger.
            const __m128 larger = _mm_cmpgt_ps(_mm_andnot_ps(signBit, value), _mm_andnot_ps(signBit, current));
            _mm_storeu_ps(combined + axis, _mm_or_ps(_mm_and_ps(larger, value), _mm_andnot_ps(larger, current)));
        }
    }
}

void InputManager::ProcessInput()
{
    // The combined row has to be rebuilt before the axes update, or axes on joystick 0 would read
    // the previous frame's values.
    RebuildCombinedJoystickRow();
    UpdateAxes();
}

void InputManager::ResetInputAfterFrame()
{
    // Held keys, joystick positions and axis values carry over to the next frame; only what
    // describes a single frame is dropped.
    m_KeysDown.fill(0);
    m_KeysUp.fill(0);
    m_MouseDelta.fill(0.0f);
    m_InputString.clear();
}

void InputManager::ResetInput()
{
    // The axis values go too, or a key axis would fall back from its old value. Held keys are
    // dropped without an up bit, so their later release is not reported by GetKeyUp.
    for (InputAxis& axis : m_Axes)
        axis.ResetValue();
    m_KeysHeld.fill(0);
    m_KeysDown.fill(0);
    m_KeysUp.fill(0);
    m_JoystickValues.fill(0.0f);
    m_MouseDelta.fill(0.0f);
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerFromTable(kInputManagerIndex));
}

InputManager& GetInputManager()
{
    InputManager* manager = GetInputManagerPtr();
    // Callers must run after the global managers have loaded; code that may run earlier uses
    // GetInputManagerPtr and checks for null.
    assert(manager != nullptr && "the input manager is loaded with the global managers");
    return *manager;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(InputManager)
// The axis list is also written and read on its own (the stored form's tests).
NUVRA_INSTANTIATE_STRUCT_TRANSFER(InputAxis)
} // namespace Nuvra
