#pragma once
// DevConsole: the game's switchboard of debug and cheat switches, one
// persistent component whose public fields gameplay code reads directly
// (DevConsole::get_Instance()->GodMode). The scene gives SaveProgress true
// and TimeScale 1 for a normal game, every other switch off. TimeScale is
// the game-time multiplier every restore of the engine time scale uses in
// place of 1, and the speed of console seconds (unscaled time × TimeScale).

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class Room;

class DevConsole : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DevConsole, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();
    void Start();

    static DevConsole* get_Instance() { return Instance; }
    bool AnyHideFlagSet() { return InstantUi || SkipTransitions; }
    bool get_GodMode() { return GodMode; }
    // God mode of the console, when there is one.
    static bool IsGodModeOn() { return Instance != nullptr && Instance->GodMode; }
    void set_GodMode(bool value) { GodMode = value; }
    bool get_NoHealthChanges() { return NoHealthChanges; }
    void set_NoHealthChanges(bool value) { NoHealthChanges = value; }
    int32_t get_InvulnerabilityCycle() { return InvulnerabilityCycle; }
    bool get_AlternateGeneration() { return AlternateGeneration; }
    void set_AlternateGeneration(bool value) { AlternateGeneration = value; }

    float CardRevealStep;
    bool LargeTestMap;
    bool LevelWalkthrough;
    bool ForceLevel;
    int32_t ForcedLevel;
    bool ForceRoom;
    bool ForceLaterRooms;
    System::String* ForcedRoomName;
    System::String* ForcedRoomTag;
    int32_t ForcedRoomKind;
    int32_t ForcedRoomVariant;
    int32_t ForcedRoomValue;
    int32_t ForcedRoomExtra;
    bool ForcePick;
    int32_t ForcedPickIndex;
    bool OverrideFirstRoom;
    int32_t FirstRoomValueA;
    int32_t FirstRoomValueB;
    bool OverrideFirstRoomKind;
    int32_t FirstRoomKind;
    bool OverrideFirstRoomContent;
    int32_t FirstRoomContent;
    bool LogFirstRoom;
    bool ApplyFirstRoomExtras;
    int32_t ForcedUnlockA;
    int32_t ForcedUnlockB;
    bool LogCombat;
    bool InstantUi;
    bool SkipTransitions;
    bool GrantDebugUpgrades;
    bool CheatsEnabled;
    bool DebugLoadout;
    bool SaveProgress;
    bool AlwaysWinRolls;
    bool MaxRollResult;
    bool ShowRoomInfo;
    bool DisableAchievements;
    bool DisableUnlockChecks;
    bool KeepAnalytics;
    bool NoDeath;
    bool BlockRoomBonus;
    float TimeScale;
    bool ShowOverlay;
    bool DisableTouchInput;
    bool HideOverlay;
    bool ForceTouchLayoutB;
    bool ForceAimCorrection;
    bool AutoItemDebug;
    System::Collections::Generic::List<int32_t>* AchievementOverrides;
    bool EnableQueuedHelper;
    bool AlternateUi;
    int32_t InvulnerabilityCycle;
    bool SpawnPanelOpen;
    bool ResourcePanelOpen;
    System::Collections::Generic::List<System::String*>* TakenUpgradeIds;
    bool PanelToggle;
    bool FocusSpawnField;
    bool SwitchingCharacter;
    Room* LastClearedRoom;
    int32_t ClearPresses;
    int32_t UnlockAccumulator;
    bool AlternateGeneration;
    System::String* SpawnName;
    System::String* ResourceName;
    System::String* ResourceAmount;
    // The main camera's Camera component (a camera class of the managed
    // API is not there yet, so it is held as a component).
    NuvraEngine::Component* MainCamera;
    bool GodMode;
    bool NoHealthChanges;
    // Goals: no checks while GoalsOff; their counters stored while SaveGoals.
    bool GoalsOff;
    bool SaveGoals;
    // Special rooms of kind 16 asked for by name take VariantOverrideValue
    // as their variant while OverrideVariant is set.
    bool OverrideVariant;
    int32_t VariantOverrideValue;

    static inline DevConsole* Instance = nullptr;
};
} // namespace Game
