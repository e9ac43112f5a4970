/*
 * Gives scripts one controller interface over keyboard, mouse, joysticks and custom controllers. A
 * KitController is a type and an id, and its methods branch on the type to reach engine input, the
 * device source or the values a game has stored. ControllerManager turns positions, ids and the
 * last active controller into such objects through KitController::Make. State lives in the kit, so
 * an object may outlast its controller; lookups then fail and reads give zero, false, null or -1.
 * Custom controllers work the other way round: the game pushes values in, directly or through
 * callbacks, and the common readers return them.
 */
#include "Kits/Joyline/KitControllers.h"

#include "Kits/Joyline/ElementNames.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Input.h"

#include <algorithm>
#include <cmath>

namespace Joyline
{
using namespace Nuvra::Joyline;

namespace
{
// Reads an element by index and gives the type's zero value when the index is out of range, so a
// custom controller's axis reads 0 and its button reads as not pressed.
template <class Values>
auto ValueAt(const Values& values, int32_t index) -> typename Values::value_type
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                                    : typename Values::value_type{};
}
} // namespace

// Picks the class that fits the type. ControllerManager casts the result to JoystickController
// without a check, which relies on kControllerJoystick yielding that class here. Existence is not
// tested, so callers that need a live controller check first.
KitController* KitController::Make(int32_t type, int32_t id)
{
    // Custom controllers come from JoylineKit instead of being built here. Their objects carry the
    // game's callbacks, which a newly made object would not have.
    if (type == kControllerCustom)
        return JoylineKit::GetCustomController(id);
    KitController* controller = type == kControllerJoystick ? Nuvra::Vorpex::New<JoystickController>()
                                                            : Nuvra::Vorpex::New<KitController>();
    controller->type = type;
    controller->id = id;
    return controller;
}

bool KitController::get_isConnected() const
{
    const KitState* kit = EvaluatedKit();
    // The answer is worked out on each call from type and id, so the same object can change from
    // connected to not connected.
    return kit != nullptr && kit->Exists({type, id});
}

System::String* KitController::get_name() const
{
    KitState* kit = EvaluatedKit();
    // This test lets the lookups below dereference their results directly: a joystick or custom
    // controller that exists is expected to have a record.
    if (kit == nullptr || !kit->Exists({type, id}))
        return nullptr;
    if (type == kControllerJoystick)
        return Nuvra::Vorpex::NewString(kit->FindJoystick(id)->m_Name.c_str());
    if (type == kControllerCustom)
        return Nuvra::Vorpex::NewString(kit->FindCustom(id)->m_Tag.c_str());
    // Joysticks and custom controllers have returned by now, so of the known types only keyboard
    // and mouse are left.
    return Nuvra::Vorpex::NewString(type == kControllerKeyboard ? "Keyboard" : "Mouse");
}

int32_t KitController::get_axisCount() const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr)
        return 0;
    // A keyboard has no axes and falls to the default along with unknown types.
    switch (type)
    {
    case kControllerMouse: return kMouseAxisCount;
    // The count comes from the record, so a joystick that is gone has 0 axes and a loop over them
    // does nothing.
    case kControllerJoystick: return kit->FindJoystick(id) ? kit->FindJoystick(id)->m_AxisCount : 0;
    case kControllerCustom: return kit->FindCustom(id) ? kit->FindCustom(id)->m_AxisCount : 0;
    default: return 0;
    }
}

int32_t KitController::get_buttonCount() const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr)
        return 0;
    switch (type)
    {
    // Keyboard buttons are indexed by key code, so the count is one more than the last code.
    // Indexes below kFirstKeyCode are counted too, but GetButton reports them as not pressed.
    case kControllerKeyboard: return kLastKeyCode + 1;
    case kControllerMouse: return kMouseButtonCount;
    case kControllerJoystick: return kit->FindJoystick(id) ? kit->FindJoystick(id)->m_ButtonCount : 0;
    case kControllerCustom: return kit->FindCustom(id) ? kit->FindCustom(id)->m_ButtonCount : 0;
    default: return 0;
    }
}

// Returns the value before any calibration. Joystick and custom values lie within -1..1; mouse
// values are passed on as the engine gives them.
float KitController::GetAxis(int32_t index) const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr)
        return 0.0f;
    if (type == kControllerJoystick)
    {
        // Read from the device now: a pad pulled out mid-frame reads rest.
        const JoystickRecord* joystick = kit->FindJoystick(id);
        // The index is checked against the recorded axis count before the device source is asked.
        if (joystick == nullptr || index < 0 || index >= joystick->m_AxisCount)
            return 0.0f;
        // The device source is addressed by the record's m_Key, not by the id that scripts use.
        const float value = CurrentDeviceSource()->GetAxis(joystick->m_Key, index);
        // The finite test has to precede the clamp, because std::clamp returns a NaN unchanged. A
        // reading of 1.3 becomes 1, while NaN becomes 0, the rest position.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    if (type == kControllerCustom)
    {
        const CustomRecord* custom = kit->FindCustom(id);
        // No clamp is needed for values stored by SetAxisValue, which limits them on the way in.
        return custom != nullptr ? ValueAt(custom->m_Axes, index) : 0.0f;
    }
    if (type == kControllerMouse && index >= 0 && index < kMouseAxisCount)
    {
        return NuvraEngine::Input::GetAxis(Nuvra::Vorpex::NewString(MouseAxisInputName(index)));
    }
    // Reached by keyboards, unknown types and a mouse index outside the axis range.
    return 0.0f;
}

bool KitController::GetButton(int32_t index) const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr)
        return false;
    switch (type)
    {
    // The range test stands before the engine call, so the engine is asked only about codes from
    // kFirstKeyCode to kLastKeyCode.
    case kControllerKeyboard: return index >= kFirstKeyCode && index <= kLastKeyCode && NuvraEngine::Input::GetKeyInt(index);
    case kControllerMouse: return index >= 0 && index < kMouseButtonCount && NuvraEngine::Input::GetMouseButton(index);
    case kControllerJoystick:
    {
        const JoystickRecord* joystick = kit->FindJoystick(id);
        // The order matters: the null test guards the record, and the index test keeps
        // out-of-range buttons from reaching the device source.
        return joystick != nullptr && index >= 0 && index < joystick->m_ButtonCount &&
               CurrentDeviceSource()->GetButton(joystick->m_Key, index);
    }
    case kControllerCustom:
    {
        const CustomRecord* custom = kit->FindCustom(id);
        // Buttons are stored as numbers, 1 for pressed and 0 for released. An index out of range
        // yields the zero value and so reads as released.
        return custom != nullptr && ValueAt(custom->m_Buttons, index) != 0;
    }
    default: return false;
    }
}

System::String* KitController::GetElementName(int32_t elementType, int32_t index) const
{
    // Works from the type and index alone without looking at the kit, so it also answers for a
    // controller that is no longer connected.
    return Nuvra::Vorpex::NewString(ElementName(type, elementType, index).c_str());
}

System::String* KitController::get_typeName() const
{
    return Nuvra::Vorpex::NewString(ControllerTypeName(type));
}

System::String* KitController::get_hardwareIdentifierText() const
{
    KitState* kit = EvaluatedKit();
    // Null here means the controller is not known at present, unlike get_typeName, which depends
    // on the type only.
    return kit != nullptr && kit->Exists({type, id}) ? Nuvra::Vorpex::NewString(kit->HardwareText({type, id}).c_str())
                                                     : nullptr;
}

System::String* JoystickController::get_hardwareTypeGuid() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    return joystick != nullptr ? Nuvra::Vorpex::NewString(HardwareIdentifierText(joystick->m_HardwareIdentifier).c_str())
                               : nullptr;
}

CalibrationMap* JoystickController::get_calibrationMap() const
{
    KitState* kit = EvaluatedKit();
    // The joystick is checked when the view is made, but it may go later; the view then reports an
    // axis count of 0.
    if (kit == nullptr || kit->FindJoystick(id) == nullptr)
        return nullptr;
    auto* map = Nuvra::Vorpex::New<CalibrationMap>();
    map->joystickId = id;
    return map;
}

float JoystickController::GetAxisRaw(int32_t index) const
{
    // GetAxis applies no calibration, so it is already the raw value. Calibration code can store
    // this reading as an axis's zero point.
    return GetAxis(index);
}

float JoystickController::GetAxisCalibrated(int32_t index) const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    if (joystick == nullptr || index < 0 || index >= joystick->m_AxisCount)
        return 0.0f;
    // Only the upper limit m_AxisCount is checked, so m_Calibration must hold at least that many
    // records. The record is applied to the reading already clamped to -1..1.
    return joystick->m_Calibration[static_cast<size_t>(index)].Apply(GetAxis(index));
}

int32_t JoystickController::GetCalibrationIndex(int32_t axisIndex) const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    // Axes and calibration records share their numbering, so a valid index maps to itself. With 6
    // axes, 5 gives 5 and 6 gives -1, for which CalibrationMap::GetAxis returns null.
    return joystick != nullptr && axisIndex >= 0 && axisIndex < joystick->m_AxisCount ? axisIndex : -1;
}

CalibrationSaveRecord* JoystickController::GetCalibrationSaveRecord() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    if (joystick == nullptr)
        return nullptr;
    // The three texts are copied into native strings before the first managed allocation, and the
    // joystick pointer is not used after that.
    const std::string text = WriteCalibrationText(joystick->m_Calibration);
    const std::string guid = HardwareIdentifierText(joystick->m_HardwareIdentifier);
    const std::string name = joystick->m_Name;
    auto* record = Nuvra::Vorpex::New<CalibrationSaveRecord>();
    record->controllerTypeName = Nuvra::Vorpex::NewString(ControllerTypeName(kControllerJoystick));
    record->hardwareIdentifierText = Nuvra::Vorpex::NewString(name.c_str());
    record->hardwareTypeGuid = Nuvra::Vorpex::NewString(guid.c_str());
    record->text = Nuvra::Vorpex::NewString(text.c_str());
    return record;
}

// Reads a text, such as one from GetCalibrationSaveRecord, into the joystick's live calibration.
// False covers both nothing to import and a text that was refused; only the second logs an error.
bool JoystickController::ImportCalibrationText(System::String* text)
{
    KitState* kit = EvaluatedKit();
    JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    // An empty text is what a preference never stored reads as: nothing to
    // import, and nothing wrong.
    if (joystick == nullptr || text == nullptr || text->GetLength() == 0)
        return false;
    std::string error;
    std::vector<std::string> warnings;
    const bool read =
        ReadCalibrationText(Nuvra::Vorpex::StringToUtf8(text).c_str(), joystick->m_Calibration, error, warnings);
    if (!read)
        ErrorString(("Input kit: cannot import a joystick calibration: " + error).c_str());
    // Runs after a failed read as well, so the warnings gathered up to then still reach the log.
    for (const std::string& warning : warnings)
        WarningString(("Input kit: " + warning).c_str());
    return read;
}

bool JoystickController::get_isIdentified() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    return joystick != nullptr && joystick->m_Identified;
}

System::ArrayOf<uint8_t>* JoystickController::get_hardwareIdentifier() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    if (joystick == nullptr)
        return nullptr;
    // The script receives a new array on each call, so changing its bytes does not alter the
    // stored identifier.
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(kHardwareIdentifierBytes);
    for (int32_t i = 0; i < kHardwareIdentifierBytes; ++i)
        (*bytes)[i] = joystick->m_HardwareIdentifier[static_cast<size_t>(i)];
    return bytes;
}

float JoystickController::get_deadZone() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr;
    // This is the joystick-wide dead zone, a separate setting from the one in each axis's
    // calibration record. GetAxis and GetAxisCalibrated do not pass it on.
    return joystick != nullptr ? joystick->m_DeadZone : 0.0f;
}

void JoystickController::set_deadZone(float value)
{
    KitState* kit = EvaluatedKit();
    // A non-finite value restores kDefaultJoystickDeadZone, whereas the calibration axis setter
    // ignores such a value. Finite ones are clamped, so -0.3 is stored as 0 and does not become
    // 0.3.
    if (JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(id) : nullptr)
        joystick->m_DeadZone = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : kDefaultJoystickDeadZone;
}

System::String* CustomController::get_tag() const
{
    KitState* kit = EvaluatedKit();
    const CustomRecord* custom = kit != nullptr ? kit->FindCustom(id) : nullptr;
    return custom != nullptr ? Nuvra::Vorpex::NewString(custom->m_Tag.c_str()) : nullptr;
}

// True means the index was valid and something was stored, not that the value was kept as given: 2
// is stored as 1 and NaN as 0, both with a true result.
bool CustomController::SetAxisValue(int32_t index, float value)
{
    KitState* kit = EvaluatedKit();
    CustomRecord* custom = kit != nullptr ? kit->FindCustom(id) : nullptr;
    if (custom == nullptr || index < 0 || index >= custom->m_AxisCount)
        return false;
    custom->m_Axes[static_cast<size_t>(index)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    return true;
}

bool CustomController::SetButtonValue(int32_t index, bool value)
{
    KitState* kit = EvaluatedKit();
    CustomRecord* custom = kit != nullptr ? kit->FindCustom(id) : nullptr;
    if (custom == nullptr || index < 0 || index >= custom->m_ButtonCount)
        return false;
    // Stored as 1 or 0, which GetButton compares with zero.
    custom->m_Buttons[static_cast<size_t>(index)] = value ? 1 : 0;
    return true;
}

// Polls the game's callbacks once per axis and button and stores the answers. It goes through the
// setters, so callback values get the same limits as pushed ones.
void CustomController::ReadCallbacks()
{
    KitState* kit = EvaluatedKit();
    CustomRecord* custom = kit != nullptr ? kit->FindCustom(id) : nullptr;
    if (custom == nullptr)
        return;
    // A missing callback ends its loop before the first turn and leaves the stored values alone,
    // so a game may use a callback for axes and set buttons by hand, or the reverse.
    for (int32_t i = 0; axisCallback != nullptr && i < custom->m_AxisCount; ++i)
        SetAxisValue(i, axisCallback->Invoke(i));
    for (int32_t i = 0; buttonCallback != nullptr && i < custom->m_ButtonCount; ++i)
        SetButtonValue(i, buttonCallback->Invoke(i));
}

int32_t ControllerManager::get_joystickCount() const
{
    KitState* kit = EvaluatedKit();
    return kit != nullptr ? static_cast<int32_t>(kit->GetJoysticks().size()) : 0;
}

System::ArrayOf<JoystickController*>* ControllerManager::get_joysticks() const
{
    // The array is sized from the count and filled by position, so it follows the order of the
    // kit's joystick list.
    const int32_t count = get_joystickCount();
    auto* joysticks = Nuvra::Vorpex::NewArray<JoystickController*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*joysticks)[i] = GetJoystickAt(i);
    return joysticks;
}

// Takes a position in the list, not an id. With two joysticks of ids 3 and 7, index 1 gives the
// one with id 7, while GetJoystick needs the 7 itself.
JoystickController* ControllerManager::GetJoystickAt(int32_t index) const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr || index < 0 || index >= static_cast<int32_t>(kit->GetJoysticks().size()))
        return nullptr;
    return static_cast<JoystickController*>(
        KitController::Make(kControllerJoystick, kit->GetJoysticks()[static_cast<size_t>(index)].m_Id));
}

JoystickController* ControllerManager::GetJoystick(int32_t id) const
{
    KitState* kit = EvaluatedKit();
    // The lookup comes first because Make would build an object for any id.
    return kit != nullptr && kit->FindJoystick(id) != nullptr
               ? static_cast<JoystickController*>(KitController::Make(kControllerJoystick, id))
               : nullptr;
}

bool ControllerManager::IsJoystickAssigned(int32_t joystickId) const
{
    KitState* kit = EvaluatedKit();
    // Assigned means that the kit finds an owner for the joystick; an unknown kit state counts as
    // unassigned.
    return kit != nullptr && kit->OwnerOfJoystick(joystickId) != nullptr;
}

JoystickController* ControllerManager::get_lastActiveJoystick() const
{
    KitState* kit = EvaluatedKit();
    // Going through GetJoystick turns an id that no longer matches a joystick into null.
    return kit != nullptr ? GetJoystick(kit->GetLastActiveJoystickId()) : nullptr;
}

KitController* ControllerManager::get_lastActiveController() const
{
    KitState* kit = EvaluatedKit();
    if (kit == nullptr)
        return nullptr;
    const ControllerRef& last = kit->GetLastActiveController();
    // GetController checks existence again, so a last active controller that has since gone gives
    // null.
    return GetController(last.m_Type, last.m_Id);
}

KitController* ControllerManager::GetController(int32_t controllerType, int32_t controllerId) const
{
    KitState* kit = EvaluatedKit();
    // Unknown types and ids are stopped by Exists, so Make is called only for controllers the kit
    // recognises.
    return kit != nullptr && kit->Exists({controllerType, controllerId}) ? KitController::Make(controllerType, controllerId)
                                                                         : nullptr;
}
} // namespace Joyline

// Controller is the one class here registered without the sealed attribute, since the joystick and
// custom classes build on it. They use its type and id, which is why Joystick lists no fields and
// CustomController lists just its two callbacks.
VORPEX_BEGIN_CLASS(Joyline::KitController, "Joyline", "Controller", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(type, kFieldPrivate)
    VORPEX_FIELD(id, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::JoystickController, "Joyline", "Joystick", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::CustomController, "Joyline", "CustomController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(axisCallback, kFieldPrivate)
    VORPEX_FIELD(buttonCallback, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ControllerManager, "Joyline", "ControllerManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
