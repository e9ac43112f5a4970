#pragma once
// DebugOverlay: the persistent component behind the device-mode switch
// (IsVisible, read wherever the game chooses between its device behaviour
// and the alternative), the captured log (plain lines and errors, for the
// log viewer), the device classification made once at start (weak model,
// low memory, small screen) that picks the engine's quality level, and the
// stored graphics options the options panel edits and the camera applies.
// It draws nothing.
//
//   if (DebugOverlay::IsVisible()) ...          // device behaviour
//   DebugOverlay::get_Instance()->set_QualityLevel(1);   // stored and saved

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Debug.h"

#include <cstdint>

namespace Game
{
class DebugOverlay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DebugOverlay, NuvraEngine::ScriptBehaviour)
public:
    // One captured log message.
    class LogEntry : public System::Object
    {
        VORPEX_CLASS(LogEntry, System::Object)
    public:
        System::String* message;
        System::String* stackTrace;
    };
    using EntryList = System::Collections::Generic::List<LogEntry*>;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void DetectDevice();
    // The engine's log receiver: errors and plain lines are kept.
    void HandleLog(System::String* message, System::String* stackTrace, NuvraEngine::LogType type);

    static DebugOverlay* get_Instance() { return Instance; }
    // True unless the console's HideOverlay is set (then its ShowOverlay).
    static bool IsVisible();
    // The physics step for the mode: 0.03333 s visible, 0.01666 s hidden.
    void ApplyFixedStep();
    void ClearLog();

    int32_t get_QualityLevel() { return QualityLevel; }
    // Clamped to 0..2; the camera re-applies its preset before the save.
    void set_QualityLevel(int32_t value);
    bool get_FogEffects() { return FogEffects; }
    void set_FogEffects(bool value);
    bool get_ExtraEffects() { return ExtraEffects; }
    void set_ExtraEffects(bool value);
    bool get_AutoSetting() { return AutoSetting; }
    void set_AutoSetting(bool value);
    bool get_SecondarySetting() { return SecondarySetting; }
    void set_SecondarySetting(bool value);
    int32_t get_SettingChoice() { return SettingChoice; }
    void set_SettingChoice(int32_t value);
    // Decimal text; text that does not parse stores 0.
    void SetSettingChoiceText(System::String* text);

    // Switched from a debug menu: while set, the effect spawner makes no effects.
    bool effectsOff;
    bool ForceWeakDevice;
    bool ForceLowMemory;
    bool WeakDevice;
    bool LowMemory;
    bool LaterDevice;
    bool SmallScreen;
    bool DeviceMode;
    float BaseFixedStep;
    int32_t DeviceType;
    System::String* DeviceModel;
    System::String* DeviceName;
    System::String* ProcessorType;
    int32_t ShaderLevel;
    int32_t SystemMemoryMb;
    int32_t GraphicsMemoryMb;
    EntryList* LogLines;
    EntryList* ErrorLines;
    int32_t QualityLevel;
    bool FogEffects;
    bool AutoSetting;
    bool SecondarySetting;
    bool ExtraEffects;
    int32_t SettingChoice;
    // Authored: new players get the fixed touch layout defaults, and the
    // options reset to them.
    bool AlternativeTouchDefaults;

    static inline DebugOverlay* Instance = nullptr;
};

// The weak-device model list: the first seven also exclude a later device.
inline constexpr const char* kWeakDeviceModels[] = {
    "iPhone3,1", "iPhone3,2", "iPhone3,3", "iPhone4,1", "iPod4,1", "iPod5,1", "iPad2,1",
    "iPad2,2",   "iPad2,3",   "iPad2,4",   "iPad2,5",   "iPad2,6", "iPad2,7",
};
inline constexpr int kEarlyWeakDeviceModels = 7;
} // namespace Game
