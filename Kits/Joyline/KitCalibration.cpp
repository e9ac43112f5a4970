/*
 * Carries script calls on calibration axes, calibration maps and input behaviours through to the
 * native records in the kit state. The script objects hold ids rather than pointers, so an
 * accessor looks its record up again on the call and does without it when the kit, player,
 * joystick or index is not found. CalibrationMap hands out CalibrationAxis views, and two views of
 * one axis share the same stored record. Text export and import work on those same live records.
 * The block at the end registers the script classes, including plain data classes that have no
 * code here.
 */
#include "Kits/Joyline/KitCalibration.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace Joyline
{
using namespace Nuvra::Joyline;

namespace
{

// Resolves a joystick id and axis index to the stored record, or null. The pointer goes into the
// joystick's m_Calibration container, so callers use it within the call and do not keep it.
Nuvra::Joyline::AxisCalibration* FindAxis(int32_t joystickId, int32_t axis)
{
    KitState* kit = EvaluatedKit();
    JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(joystickId) : nullptr;
    // The sign is tested before the cast, because -1 as size_t would become a huge number. With 4
    // records, axis 3 resolves, while 4 and -1 give null.
    if (joystick == nullptr || axis < 0 || static_cast<size_t>(axis) >= joystick->m_Calibration.size())
        return nullptr;
    return &joystick->m_Calibration[static_cast<size_t>(axis)];
}

// Searches the player's behaviours by id, not by position, and returns the first match. An unknown
// player and an unknown behaviour both give null, so callers cannot tell the two apart.
InputBehaviorRecord* FindBehavior(int32_t playerId, int32_t behaviorId)
{
    KitState* kit = EvaluatedKit();
    PlayerRecord* player = kit != nullptr ? kit->FindPlayer(playerId) : nullptr;
    if (player != nullptr)
        for (InputBehaviorRecord& behavior : player->m_Behaviors)
            if (behavior.m_Id == behaviorId)
                return &behavior;
    return nullptr;
}

System::String* Managed(const std::string& text)
{
    return Nuvra::Vorpex::NewString(text.c_str());
}

// Shared tail of an import: the reader collects its warnings in a list and they are logged here
// one by one, each with the kit's prefix.
void LogWarnings(const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings)
        WarningString(("Input kit: " + warning).c_str());
}
} // namespace

// Generates one getter and setter pair per calibration field. The getter falls back to the field
// of a freshly built AxisCalibration, so the defaults stay defined in that type alone. Check is
// pasted into the setter as an expression and may refer to its parameter, which is why that
// parameter must keep the name value. When Check fails, the stored setting stays as it was.
#define JOYLINE_CALIBRATION_FIELD(Type, name, field, Check)                                                    \
    Type CalibrationAxis::get_##name() const                                                                   \
    {                                                                                                          \
        const Nuvra::Joyline::AxisCalibration* axis = FindAxis(joystickId, axisIndex);                         \
        return axis != nullptr ? axis->field : Nuvra::Joyline::AxisCalibration().field;                        \
    }                                                                                                          \
    void CalibrationAxis::set_##name(Type value)                                                               \
    {                                                                                                          \
        if (Nuvra::Joyline::AxisCalibration* axis = FindAxis(joystickId, axisIndex); axis != nullptr && Check) \
            axis->field = value;                                                                               \
    }

// The two bool fields take whatever they are given, so their check is simply true. Zero, min and
// max accept any finite number, each judged on its own. Sensitivity must also be above 0 and at
// most kMaxAxisSensitivity; a value outside that range is ignored, not clamped, so setting 0
// leaves the previous sensitivity in force.
JOYLINE_CALIBRATION_FIELD(bool, enabled, m_Enabled, true)
JOYLINE_CALIBRATION_FIELD(float, zero, m_Zero, std::isfinite(value))
JOYLINE_CALIBRATION_FIELD(float, min, m_Minimum, std::isfinite(value))
JOYLINE_CALIBRATION_FIELD(float, max, m_Maximum, std::isfinite(value))
JOYLINE_CALIBRATION_FIELD(bool, invert, m_Invert, true)
JOYLINE_CALIBRATION_FIELD(float, sensitivity, m_Sensitivity,
                          std::isfinite(value) && value > 0.0f && value <= kMaxAxisSensitivity)
#undef JOYLINE_CALIBRATION_FIELD

float CalibrationAxis::get_deadZone() const
{
    const Nuvra::Joyline::AxisCalibration* axis = FindAxis(joystickId, axisIndex);
    // Written out by hand because the setter transforms its value, which the macro cannot do.
    // Without a record the answer is a fixed 0.
    return axis != nullptr ? axis->m_DeadZone : 0.0f;
}

// A resting value of -0.12 is stored as 0.12 and 1.7 as 1. NaN or infinity changes nothing; the
// finite test comes first, since an infinity would otherwise be cut to 1 and stored as a full dead
// zone.
void CalibrationAxis::set_deadZone(float value)
{
    // The calibration screen sets it from wherever the stick rests, which
    // may be on the negative side.
    if (Nuvra::Joyline::AxisCalibration* axis = FindAxis(joystickId, axisIndex); axis != nullptr && std::isfinite(value))
        axis->m_DeadZone = std::min(std::fabs(value), 1.0f);
}

// Resets the stored record in place, so other CalibrationAxis objects for the same axis see the
// change too.
void CalibrationAxis::Reset()
{
    if (Nuvra::Joyline::AxisCalibration* axis = FindAxis(joystickId, axisIndex))
        axis->Reset();
}

int32_t CalibrationMap::get_axisCount() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(joystickId) : nullptr;
    // Counts calibration records, the same container FindAxis checks against, so an index below
    // this count resolves there.
    return joystick != nullptr ? static_cast<int32_t>(joystick->m_Calibration.size()) : 0;
}

CalibrationAxis* CalibrationMap::GetAxis(int32_t index) const
{
    // A joystick that is gone has a count of 0, so this one test also refuses all its indexes.
    if (index < 0 || index >= get_axisCount())
        return nullptr;
    // Each call allocates a new view holding just the two ids. Comparing two results by reference
    // therefore says nothing about whether they mean the same axis.
    auto* axis = Nuvra::Vorpex::New<CalibrationAxis>();
    axis->joystickId = joystickId;
    axis->axisIndex = index;
    return axis;
}

// Writes all the joystick's axis records as one text, the counterpart of
// JoystickController::ImportCalibrationText. Null means the joystick was not found.
System::String* CalibrationMap::ToText() const
{
    KitState* kit = EvaluatedKit();
    const JoystickRecord* joystick = kit != nullptr ? kit->FindJoystick(joystickId) : nullptr;
    return joystick != nullptr ? Managed(WriteCalibrationText(joystick->m_Calibration)) : nullptr;
}

// Gathers what identifies a map's controller next to the map itself. The texts are taken at the
// time of the call, while the map is made from the same player and map ids.
ControllerMapSaveRecord* ControllerMapSaveRecord::Make(int32_t playerId, int32_t mapId)
{
    KitState* kit = EvaluatedKit();
    PlayerRecord* player = kit != nullptr ? kit->FindPlayer(playerId) : nullptr;
    // A non-null player implies a non-null kit, so kit can be dereferenced here and below without
    // another test.
    const MapRecord* map = player != nullptr ? kit->FindMap(*player, mapId) : nullptr;
    // The -1 and 0 only fill the reference when there is no map; the next test returns on the null
    // map before Exists would see them.
    const ControllerRef controller{map != nullptr ? map->m_ControllerType : -1, map != nullptr ? map->m_ControllerId : 0};
    if (map == nullptr || !kit->Exists(controller))
        return nullptr;
    auto* record = Nuvra::Vorpex::New<ControllerMapSaveRecord>();
    record->controllerTypeName = Managed(ControllerTypeName(controller.m_Type));
    record->hardwareIdentifierText = Managed(kit->HardwareText(controller));
    record->map = ControllerMap::Make(playerId, mapId);
    record->isJoystickRecord = controller.m_Type == kControllerJoystick;
    // FindJoystick is dereferenced unchecked because Exists has already accepted this controller.
    // For other controller types the guid field is not assigned.
    if (record->isJoystickRecord)
        record->joystickHardwareTypeGuid =
            Managed(HardwareIdentifierText(kit->FindJoystick(controller.m_Id)->m_HardwareIdentifier));
    return record;
}

System::String* InputBehavior::get_name() const
{
    const InputBehaviorRecord* behavior = FindBehavior(playerId, behaviorId);
    return behavior != nullptr ? Managed(behavior->m_Name) : nullptr;
}

// Generates the float accessors of a behaviour. Unlike the calibration setters, these clamp an
// out-of-range value instead of ignoring it; only NaN and infinities leave the old setting.
// std::clamp deduces a single type for its arguments, so low and high must be floats like value.
#define JOYLINE_BEHAVIOR_FIELD(name, field, low, high)                                                       \
    float InputBehavior::get_##name() const                                                                  \
    {                                                                                                        \
        const InputBehaviorRecord* behavior = FindBehavior(playerId, behaviorId);                            \
        return behavior != nullptr ? behavior->field : InputBehaviorRecord().field;                          \
    }                                                                                                        \
    void InputBehavior::set_##name(float value)                                                              \
    {                                                                                                        \
        if (InputBehaviorRecord* behavior = FindBehavior(playerId, behaviorId); behavior != nullptr &&       \
                                                                                std::isfinite(value))        \
            behavior->field = std::clamp(value, low, high);                                                  \
    }

// The bounds are inclusive, so a sensitivity of 0 is accepted here. For joystickDeadZone, 1.4 is
// stored as 1 and -0.2 as 0.
JOYLINE_BEHAVIOR_FIELD(mouseXSensitivity, m_MouseXSensitivity, 0.0f, kMaxBehaviorSensitivity)
JOYLINE_BEHAVIOR_FIELD(mouseYSensitivity, m_MouseYSensitivity, 0.0f, kMaxBehaviorSensitivity)
JOYLINE_BEHAVIOR_FIELD(joystickSensitivity, m_JoystickSensitivity, 0.0f, kMaxBehaviorSensitivity)
JOYLINE_BEHAVIOR_FIELD(joystickDeadZone, m_JoystickDeadZone, 0.0f, 1.0f)
#undef JOYLINE_BEHAVIOR_FIELD

System::String* InputBehavior::ToText() const
{
    const InputBehaviorRecord* behavior = FindBehavior(playerId, behaviorId);
    return behavior != nullptr ? Managed(WriteBehaviorText(*behavior)) : nullptr;
}

// Reads a text into the player's stored behaviour. A missing behaviour or a null text returns
// false without logging; the error is logged only when the reader refuses the text.
bool InputBehavior::ImportText(System::String* text)
{
    InputBehaviorRecord* behavior = FindBehavior(playerId, behaviorId);
    if (behavior == nullptr || text == nullptr)
        return false;
    std::string error;
    std::vector<std::string> warnings;
    // The reader is given the live record, not a copy, so whatever it writes takes effect without
    // a further step.
    const bool read = ReadBehaviorText(Nuvra::Vorpex::StringToUtf8(text).c_str(), *behavior, error, warnings);
    if (!read)
        ErrorString(("Input kit: cannot import an input behaviour: " + error).c_str());
    // Warnings are logged whether or not the read succeeded, so a true result can still come with
    // some.
    LogWarnings(warnings);
    return read;
}
} // namespace Joyline

// The quoted names are the ones registered for scripts and can differ from the C++ ones:
// CalibrationAxis appears as AxisCalibration, which in C++ is the name of the native record. Each
// block lists the data members of its class in the header's order, so a member added there needs
// an entry here.
VORPEX_BEGIN_CLASS(Joyline::CalibrationAxis, "Joyline", "AxisCalibration", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(joystickId, kFieldPrivate)
    VORPEX_FIELD(axisIndex, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::CalibrationMap, "Joyline", "CalibrationMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(joystickId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::CalibrationSaveRecord, "Joyline", "CalibrationMapSaveData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(controllerTypeName, kFieldPrivate)
    VORPEX_FIELD(hardwareIdentifierText, kFieldPrivate)
    VORPEX_FIELD(hardwareTypeGuid, kFieldPrivate)
    VORPEX_FIELD(text, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::ControllerMapSaveRecord, "Joyline", "ControllerMapSaveData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(controllerTypeName, kFieldPrivate)
    VORPEX_FIELD(hardwareIdentifierText, kFieldPrivate)
    VORPEX_FIELD(map, kFieldPrivate)
    VORPEX_FIELD(isJoystickRecord, kFieldPrivate)
    VORPEX_FIELD(joystickHardwareTypeGuid, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::InputBehavior, "Joyline", "InputBehavior", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(playerId, kFieldPrivate)
    VORPEX_FIELD(behaviorId, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::MapCategory, "Joyline", "InputMapCategory", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(name, kFieldPrivate)
    VORPEX_FIELD(userAssignable, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Joyline::MapLayout, "Joyline", "InputLayout", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(id, kFieldPrivate)
    VORPEX_FIELD(name, kFieldPrivate)
VORPEX_END_CLASS()
