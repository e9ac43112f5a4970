#pragma once
// DevConsole: the game's switchboard of debug and cheat switches, one
// persistent component whose public fields gameplay code reads directly
// (DevConsole::get_Instance()->GodMode). The scene gives SaveProgress true
// and TimeScale 1 for a normal game, every other switch off. TimeScale is
// the game-time multiplier every restore of the engine time scale uses in
// place of 1, and the speed of console seconds (unscaled time × TimeScale).

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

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
    // Each frame: the debug keys while CheatsEnabled, else the unlock entry.
    void Update();
    // The room label and the two panels, in a canvas of 1024 x 768.
    void OnGUI();

    static DevConsole* get_Instance() { return Instance; }
    bool AnyHideFlagSet() { return InstantUi || SkipTransitions; }
    bool get_GodMode() { return GodMode; }
    // God mode of the console, when there is one.
    static bool IsGodModeOn() { return Instance != nullptr && Instance->GodMode; }
    void set_GodMode(bool value) { GodMode = value; }
    // The enemies' hit switches of the console, when there is one: hits
    // ignored, and the hit log (the combat log switch).
    static bool EnemiesIgnoreHitsOn() { return Instance != nullptr && Instance->EnemiesIgnoreHits; }
    static bool HitLogOn() { return Instance != nullptr && Instance->LogCombat; }
    bool get_NoHealthChanges() { return NoHealthChanges; }
    void set_NoHealthChanges(bool value) { NoHealthChanges = value; }
    int32_t get_InvulnerabilityCycle() { return InvulnerabilityCycle; }
    bool get_AlternateGeneration() { return AlternateGeneration; }
    void set_AlternateGeneration(bool value) { AlternateGeneration = value; }
    System::String* get_SpawnName() { return SpawnName; }
    void set_SpawnName(System::String* value) { SpawnName = value; }
    System::String* get_ResourceName() { return ResourceName; }
    void set_ResourceName(System::String* value) { ResourceName = value; }
    System::String* get_ResourceAmount() { return ResourceAmount; }
    void set_ResourceAmount(System::String* value) { ResourceAmount = value; }
    NuvraEngine::Component* get_MainCamera() { return MainCamera; }
    void set_MainCamera(NuvraEngine::Component* value) { MainCamera = value; }

    // --- Keys and the operations the debug menu also calls ----------------------
    // Debug builds only: Left Shift + c, or the accumulator brought to
    // UnlockCode and Return, turn CheatsEnabled on.
    void HandleUnlockKeys();
    // The key table, every row in order; Shift+I ends the frame's keys.
    // A missing neighbour raises NullReferenceException, which ends them too.
    void HandleDebugKeys();
    void StartCharacterSwitch();
    // A stun and a material override of 5 s on every enemy of the scene.
    static void AfflictAllEnemies();
    // NoDeath; NoDeath and GodMode; neither; and round again.
    void CycleInvulnerability();
    // Delete: without a room every live enemy takes 9999; with one the room
    // completes, then its world objects take 1000, then they are destroyed.
    void ClearRoomStep();
    bool ToggleNoHealthChanges();
    // The ground point under the mouse, its height taken from the floor below.
    NuvraEngine::Vector3 GetCursorWorldPoint();
    // The path-finding object made at the player when the registry has none.
    void EnsurePathfinding();
    // One of the three spawn keys: the name typed (or drawn from the key's
    // list), filled, its prefab loaded and placed at the point as a live enemy.
    enum SpawnList : int32_t
    {
        kSpawnEnemy = 0,
        kSpawnElite = 1,
        kSpawnBoss = 2,
    };
    void SpawnEnemyByName(int32_t list);
    // The T key's log line and the room label: both identifiers of the room.
    System::String* RoomInfoText(Room* room);
    void DrawSpawnPanel();
    void DrawResourcePanel();
    Nuvra::Vorpex::ManagedEnumerator SwitchCharacter();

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
    // A floor ends as soon as it is dealt and the level scene between two
    // floors moves straight on: a run walks through its floors unplayed.
    bool SkipFloors;
    bool GrantDebugUpgrades;
    bool CheatsEnabled;
    // A character chosen in the main menu starts its run at once, without the character screen.
    bool DirectStart;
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
    // Room promotion: AlwaysPromote passes every chance roll and
    // PromotionOverride then promotes every spawn entry.
    bool AlwaysPromote;
    bool PromotionOverride;
    // The value the unlock entry's accumulator must reach (a scene setting).
    int32_t UnlockCode;
    // The software cursor is drawn for the mouse too, not only while a
    // game controller drives the pointer (the input layer reads it at start).
    bool MouseAlways;
    // Mouse-and-keyboard play on a screen that also takes touches (the
    // input layer reads it at start; a screen without touches plays so anyway).
    bool forceMouseInput;
    // Enemies ignore every hit while it is on.
    bool EnemiesIgnoreHits;
    // The objectives panel: closes with an error at its rank gate while
    // ObjectivesClosed is set, and deals the two forced ids (0: none) in
    // place of a drawn deal.
    bool ObjectivesClosed;
    int32_t ForcedObjectiveA;
    int32_t ForcedObjectiveB;
    // A room card shows the reward it keeps instead of drawing one.
    bool KeepCardRewards;
    // Text lines the first stage's info labels show (a scene setting).
    System::Collections::Generic::List<System::String*>* TextLines;
    // The debug link to a developer tool on the local network: off, the
    // game opens no socket for it.
    bool DebugLink;
    // The card map's test-floor mode: a freshly dealt board waits for a
    // mouse press and then reveals its first card and four fixed ones,
    // CardRevealStep seconds apart.
    bool TestFloorReveal;

    static inline DevConsole* Instance = nullptr;
};
} // namespace Game
