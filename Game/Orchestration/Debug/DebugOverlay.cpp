/*
 * Collects engine log messages and device facts for an on-screen debug overlay, and holds the
 * player's overlay options. Awake restores the options from stored preferences and subscribes
 * HandleLog to the engine's log event; Start then probes the device and picks the engine quality
 * level from the result. HandleLog sorts messages into an error list and a plain list, both
 * created in the managed constructor. Setters change a field and write it back to preferences, and
 * those for quality, fog and extra effects also reapply the camera preset in between. Visibility
 * combines the Instance's device mode with two console switches, and the physics step follows it.
 */
#include "Game/Orchestration/Debug/DebugOverlay.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The physics steps of the two modes, as the floats they are written as.
constexpr float kVisibleFixedStep = 0.03333f;
constexpr float kHiddenFixedStep = 0.01666f;
constexpr int32_t kHighestQuality = 2;
constexpr int32_t kDefaultSettingChoice = 60;
// The comparison is inclusive: 699 counts as low memory, 700 does not.
constexpr int32_t kLowMemoryMb = 699;
constexpr double kSmallScreenInches = 6.5;

// Awake reads and the setters write under these same keys, so renaming one abandons the value
// players already stored.
constexpr const char* kQualityKey = "overlayQuality";
constexpr const char* kFogKey = "overlayFog";
constexpr const char* kAutoKey = "overlayAuto";
constexpr const char* kSecondaryKey = "overlaySecondary";
constexpr const char* kExtraKey = "overlayExtra";
constexpr const char* kChoiceKey = "overlayChoice";
constexpr const char* kModelPrefix = "Device model: ";

// Every option is stored through the player preferences directly.
constexpr bool kDirect = true;

// The options read through here are on unless a stored value says otherwise.
bool LoadBool(const char* key)
{
    return SaveStore::GetBool(NewString(key), true, kDirect);
}

void SaveBool(const char* key, bool value)
{
    SaveStore::SetIntChecked(NewString(key), value ? 1 : 0, kDirect);
}

void ReapplyCameraPreset()
{
    Obj<GameCamera>(Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_GameCamera())->ReapplyCurrentPreset();
}

// A decimal integer with optional surrounding blanks and sign; false for
// anything else, an out-of-range value included.
bool ParseDecimal(System::String* text, int32_t& value)
{
    if (text == nullptr)
        return false;
    // Copying through c_str() gives a string that outlives the converted temporary, and ends the
    // text at an embedded zero character.
    const std::string digits = Nuvra::Vorpex::StringToUtf8(text).c_str();
    size_t start = 0, end = digits.size();
    // The cast matters: isspace and isdigit are undefined for negative char values, which UTF-8
    // bytes above 127 can be.
    while (start < end && std::isspace(static_cast<unsigned char>(digits[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(digits[end - 1])))
        --end;
    bool negative = false;
    // Only one sign is consumed, so "--5" and "- 5" fail at the digit check below.
    if (start < end && (digits[start] == '-' || digits[start] == '+'))
        negative = digits[start++] == '-';
    // Catches empty text, blanks alone and a lone sign.
    if (start == end)
        return false;
    int64_t magnitude = 0;
    for (size_t at = start; at < end; ++at)
    {
        if (!std::isdigit(static_cast<unsigned char>(digits[at])))
            return false;
        magnitude = magnitude * 10 + (digits[at] - '0');
        // The extra 1 admits 2147483648, needed for the lowest int32 value. Stopping here also
        // keeps the next multiplication by ten well inside 64 bits, however long the text is.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    // Rejects the one case the loop lets through: 2147483648 without a minus sign.
    if (signedValue > INT32_MAX || signedValue < INT32_MIN)
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

DebugOverlay::LogEntry* NewEntry(System::String* message, System::String* stackTrace)
{
    DebugOverlay::LogEntry* entry = Nuvra::Vorpex::New<DebugOverlay::LogEntry>();
    entry->message = message;
    entry->stackTrace = stackTrace;
    return entry;
}
} // namespace

// The lists must exist before Awake subscribes HandleLog, because neither it nor DetectDevice
// checks them for null.
void DebugOverlay::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    LogLines = Nuvra::Vorpex::New<EntryList>();
    ErrorLines = Nuvra::Vorpex::New<EntryList>();
}

// Options are written straight to the fields rather than through the setters, so loading neither
// reapplies the camera preset nor saves the values again.
void DebugOverlay::Awake()
{
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    Instance = this;
    // A stored value outside the range is pulled in: 7 becomes 2 and -1 becomes 0.
    QualityLevel = std::clamp(SaveStore::GetInt(NewString(kQualityKey), kHighestQuality, kDirect), 0, kHighestQuality);
    ExtraEffects = LoadBool(kExtraKey);
    FogEffects = LoadBool(kFogKey);
    AutoSetting = LoadBool(kAutoKey);
    SecondarySetting = LoadBool(kSecondaryKey);
    SettingChoice = SaveStore::GetInt(NewString(kChoiceKey), kDefaultSettingChoice, kDirect);
    // The handler is looked up by name and by its count of three parameters, so renaming HandleLog
    // or changing its signature must be matched here and in the class registration below.
    NuvraEngine::Application::add_logMessageReceived(
        static_cast<NuvraEngine::Application::LogCallback*>(Nuvra::Vorpex::NewDelegate(
            NuvraEngine::Application::LogCallback::VorpexClass(), this,
            DebugOverlay::VorpexClass()->FindMethod("HandleLog", 3, Nuvra::Vorpex::kFindMethodInstanceOnly))));
    DeviceMode = true;
    NuvraEngine::Time::set_fixedDeltaTime(kVisibleFixedStep);
    // Reads the step back from the engine, so the field holds what the engine reports rather than
    // the constant requested.
    BaseFixedStep = NuvraEngine::Time::get_fixedDeltaTime();
}

// Detection has to come first, since WeakDevice chooses the level. This engine level is separate
// from the QualityLevel option, which is not consulted here.
void DebugOverlay::Start()
{
    DetectDevice();
    NuvraEngine::QualitySettings::SetQualityLevel(WeakDevice ? 0 : 1, true);
}

// WeakDevice and LowMemory are only ever raised here, never cleared, while LaterDevice and
// SmallScreen are recomputed. Each call also adds another model row to ErrorLines.
void DebugOverlay::DetectDevice()
{
    using NuvraEngine::SystemInfo;
    DeviceType = static_cast<int32_t>(SystemInfo::get_deviceType());
    DeviceModel = SystemInfo::get_deviceModel();
    DeviceName = SystemInfo::get_deviceName();
    ProcessorType = SystemInfo::get_processorType();
    ShaderLevel = SystemInfo::get_graphicsShaderLevel();
    SystemMemoryMb = SystemInfo::get_systemMemorySize();
    GraphicsMemoryMb = SystemInfo::get_graphicsMemorySize();
    // The model heads the viewer's error rows; it is entered there itself,
    // not logged as an engine error, since a device is not a failure.
    ErrorLines->Add(NewEntry(
        NewString((std::string(kModelPrefix) + Nuvra::Vorpex::StringToUtf8(DeviceModel).c_str()).c_str()),
        NewString("")));
    bool earlyModel = false;
    if (ForceWeakDevice)
        WeakDevice = true;
    // The first match ends the search, and its index decides whether the model is an early one, so
    // early models must stay at the head of the table.
    for (int index = 0; index < int(std::size(kWeakDeviceModels)); ++index)
    {
        if (!TextIs(DeviceModel, kWeakDeviceModels[index]))
            continue;
        WeakDevice = true;
        earlyModel = index < kEarlyWeakDeviceModels;
        break;
    }
    // A weak model past the early section is both WeakDevice and LaterDevice; a model not in the
    // table is also LaterDevice unless weakness is forced.
    LaterDevice = !ForceWeakDevice && !earlyModel;
    if (ForceLowMemory || SystemMemoryMb <= kLowMemoryMb)
        LowMemory = true;
    // Pixels over dpi give inches, and the diagonal is compared. For example, 1920 by 1080 at 400
    // dpi is 4.8 by 2.7 inches, about 5.5 across, so small; at 320 dpi it is about 6.9, so not.
    const double dpi = NuvraEngine::Screen::get_dpi();
    const double width = NuvraEngine::Screen::get_width() / dpi;
    const double height = NuvraEngine::Screen::get_height() / dpi;
    SmallScreen = std::sqrt(width * width + height * height) < kSmallScreenInches;
}

// Only the Error and Log types are kept; messages of other types are dropped.
void DebugOverlay::HandleLog(System::String* message, System::String* stackTrace, NuvraEngine::LogType type)
{
    if (type == NuvraEngine::LogType::Error)
        ErrorLines->Add(NewEntry(message, stackTrace));
    else if (type == NuvraEngine::LogType::Log)
        LogLines->Add(NewEntry(message, stackTrace));
}

bool DebugOverlay::IsVisible()
{
    DevConsole* console = Obj<DevConsole>(DevConsole::get_Instance()).operator->();
    // Before the overlay wakes (or after it is gone) its device side is off:
    // the console's own switch decides.
    const bool deviceMode = NuvraEngine::Object::op_Implicit(Instance) && Instance->DeviceMode;
    // HideOverlay cancels only the device mode's claim; with ShowOverlay also set, the result is
    // still true.
    if (!console->HideOverlay && deviceMode)
        return true;
    return console->ShowOverlay;
}

// Must be called after a change to the console switches or DeviceMode for the step to follow, as
// IsVisible is evaluated only at the call.
void DebugOverlay::ApplyFixedStep()
{
    NuvraEngine::Time::set_fixedDeltaTime(IsVisible() ? kVisibleFixedStep : kHiddenFixedStep);
    BaseFixedStep = NuvraEngine::Time::get_fixedDeltaTime();
}

// This also removes the device model row, which returns only if DetectDevice runs again.
void DebugOverlay::ClearLog()
{
    LogLines->Clear();
    ErrorLines->Clear();
}

// The field is set before the preset is reapplied, so the new value is in place by then. The
// clamped value is what gets saved: passing 5 stores 2.
void DebugOverlay::set_QualityLevel(int32_t value)
{
    QualityLevel = std::clamp(value, 0, kHighestQuality);
    ReapplyCameraPreset();
    SaveStore::SetInt(NewString(kQualityKey), QualityLevel, kDirect);
}

void DebugOverlay::set_FogEffects(bool value)
{
    FogEffects = value;
    ReapplyCameraPreset();
    SaveBool(kFogKey, value);
}

void DebugOverlay::set_ExtraEffects(bool value)
{
    ExtraEffects = value;
    ReapplyCameraPreset();
    SaveBool(kExtraKey, value);
}

// Unlike the fog and extra effects setters, this one and the secondary one leave the camera preset
// alone.
void DebugOverlay::set_AutoSetting(bool value)
{
    AutoSetting = value;
    SaveBool(kAutoKey, value);
}

void DebugOverlay::set_SecondarySetting(bool value)
{
    SecondarySetting = value;
    SaveBool(kSecondaryKey, value);
}

// No range is enforced, here or when Awake loads the value.
void DebugOverlay::set_SettingChoice(int32_t value)
{
    SettingChoice = value;
    SaveStore::SetInt(NewString(kChoiceKey), value, kDirect);
}

// Text that does not parse selects and stores 0, not the default of 60: " 45 " gives 45, while
// "4.5" or null gives 0.
void DebugOverlay::SetSettingChoiceText(System::String* text)
{
    int32_t value = 0;
    if (!ParseDecimal(text, value))
        value = 0;
    set_SettingChoice(value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DebugOverlay::LogEntry, "", "LogEntry", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_DECLARED_IN(Game::DebugOverlay)
    VORPEX_FIELD(message, kFieldPublic)
    VORPEX_FIELD(stackTrace, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DebugOverlay, "Game", "DebugOverlay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(effectsOff, kFieldPublic)
    VORPEX_FIELD(ForceWeakDevice, kFieldPublic)
    VORPEX_FIELD(ForceLowMemory, kFieldPublic)
    VORPEX_FIELD(WeakDevice, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LowMemory, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LaterDevice, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SmallScreen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DeviceMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BaseFixedStep, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DeviceType, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DeviceModel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(DeviceName, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ProcessorType, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ShaderLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SystemMemoryMb, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GraphicsMemoryMb, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LogLines, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ErrorLines, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(QualityLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(FogEffects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AutoSetting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SecondarySetting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ExtraEffects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SettingChoice, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AlternativeTouchDefaults, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(HandleLog)
VORPEX_END_CLASS()
