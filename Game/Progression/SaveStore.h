#pragma once
// SaveStore: the game's memory between launches. One persistent component
// holds a dictionary of int, float and text entries by key and writes it
// whole as one file in the persistent data folder (only at the game's
// checkpoints, on a pause and at quit). Every accessor also takes `direct`,
// which goes to the player preferences instead (settings, input maps). On
// wake-up the store reads its file, checks the data version and migrates
// or resets older data. Whatever it discards or cannot read is first kept
// beside the file under a numbered copy name that is never replaced; without
// a persistent data folder nothing lasting is read or written.
//
//   SaveStore::SetInt(NewString("coins"), 40, false);     // in memory
//   SaveStore::Save();                                    // preferences, then the file
//   SaveStore::GetFloat(NewString("volume"), 1, true);    // the player preferences
//
// The four members the game core used before progression existed answer
// through the progression services (so other areas' tests can fake them);
// the store installs its own service at class registration, which also
// answers the progress tracker's members from the live tracker. Reads and
// writes without a live store answer defaults and keep nothing.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class String;
}

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class AchievementManager;
class JsonObjectNode;
class RunSnapshot;
class PlayerCharacter;
class PlayerShot;
class StageWeapon;
class CompanionWeapon;
class ShieldRelicUpgrade;
class WeaponSet;
template <class K, class V>
class OrderedMap;
using PlayerMap = OrderedMap<int32_t, PlayerCharacter*>;

class ProgressionServices
{
public:
    virtual ~ProgressionServices() = default;
    // The upgrade manager's price cut (0 while its upgrade is not active)
    // and its value for a tier index, as priced entries read them.
    virtual int32_t GetPriceCut() { return 0; }
    virtual int32_t GetTierValue(int32_t) { return 0; }
    virtual bool GetBool(System::String*, bool fallback, bool) { return fallback; }
    virtual void SetIntChecked(System::String*, int32_t, bool) {}
    virtual int32_t GetInt(System::String*, int32_t fallback, bool) { return fallback; }
    virtual void SetInt(System::String*, int32_t, bool) {}
    // Instantiates the player prefabs into the map, one per character index.
    virtual void SpawnPlayers(AchievementManager*, PlayerMap*) {}
    // A progress statistic by identifier, category and character (-1: any).
    virtual int32_t GetStatValue(System::String*, int32_t, int32_t) { return 0; }
    // Whether the progress content keeps the statistic at all (by default
    // the live tracker's own answer).
    virtual bool HasStat(System::String* statistic);
    virtual float GetFloat(System::String*, float fallback, bool) { return fallback; }
    // The progress tracker's and the achievement manager's per-run state
    // brought up to date with the stored progress.
    virtual void RefreshTrackerState() {}
    virtual void RefreshAchievementState(AchievementManager*) {}
    // false: the player's active state cleared before a flow switch.
    virtual void ApplyPlayerState(bool) {}
    // Sets a per-character lifetime statistic (the store's reset).
    virtual void SetCharacterStat(System::String*, int32_t, int32_t) {}
    // The objective points the achievement manager holds for a character.
    virtual int32_t GetObjectivePoints(int32_t) { return 0; }
    // A player's shot: its shot upgrade and the shots statistic hear of it.
    virtual void RecordShot(PlayerCharacter*) {}
    // Whether the character's skin choice is unlocked (none is, without
    // the achievements).
    virtual bool IsSkinSetUnlocked(int32_t) { return false; }
    // The slow-time upgrade's factor on the time scale (1 while inactive).
    virtual float GetSlowTimeFactor() { return 1.0f; }
    // The overcharge character's stage weapons equipped with their stage
    // values and put away, its blast upgrade's steps (a BlastStep), and
    // the character made the owner of its shots and stage weapons.
    virtual void EquipStageWeapon(StageWeapon*, float /*value*/, float /*power*/) {}
    virtual void PutAwayStageWeapon(StageWeapon*) {}
    virtual void BlastUpgradeStep(int32_t /*step*/) {}
    virtual void RegisterShotOwner(PlayerCharacter*) {}
    // The companion character's weapon fired with a shot, and the shield
    // relic's answer to a broken shield charge.
    virtual void FireCompanionWeapon(CompanionWeapon*) {}
    virtual void TriggerShieldRelic(ShieldRelicUpgrade*, PlayerCharacter*) {}
    // The weapon set the player's shots share (the leveling character
    // hands them its charged weapon).
    virtual void SetShotWeaponSet(WeaponSet*) {}

    // --- The flow's sequences ------------------------------------------------------
    // The statistics reloaded, the run's reset, a category begun and
    // committed; the achievement manager's level lists reloaded, its two
    // per-character track values written and its counter record reset;
    // the score board told the act.
    virtual void ReloadStatistics() {}
    virtual void ResetRunStatistics() {}
    virtual void BeginCategory(int32_t) {}
    virtual void CommitCategory(int32_t) {}
    virtual void ReloadAchievementLevels() {}
    virtual void SetTrackValues(int32_t /*character*/, int32_t, int32_t) {}
    virtual void ResetAchievementCounter() {}
    virtual void NoteAct(int32_t) {}

    // --- Floor transitions -----------------------------------------------------
    // The upgrade slot table's display object redrawn.
    virtual void RefreshSlotDisplay() {}

    // --- The level exit's calls --------------------------------------------------
    // The drone upgrade's orbiting objects around the player brought to a
    // count (0 removes them all).
    virtual void SetOrbiterCount(PlayerCharacter*, int32_t) {}

    // --- The player's clean starts -------------------------------------------------
    // The kind-3 and kind-4 collections and the slot table clear their
    // per-room state.
    virtual void ResetRoomUpgradeState(PlayerCharacter*) {}
    // The kind-4 collection's three operations before a scripted sequence.
    virtual void PrepareUpgradesForSequence(PlayerCharacter*) {}

    // --- The pickup spawner's drops and pickups at a point (the developer
    // console's drop keys): a drop by kind with its four arguments, an item
    // pickup by kind with its two flags, and an upgrade's pickup with its two.
    virtual void SpawnDrop(int32_t /*kind*/, int32_t, int32_t, int32_t, int32_t, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void SpawnItemPickup(int32_t /*kind*/, bool, bool, float /*x*/, float /*y*/, float /*z*/) {}
    // A dead enemy's drops: its kind, a heavy death, the effective kind and
    // the drop tier, at the body.
    virtual void SpawnEnemyDrops(int32_t /*kind*/, bool /*heavy*/, int32_t /*effectiveKind*/, int32_t /*tier*/,
                                 float /*x*/, float /*y*/, float /*z*/)
    {
    }
    virtual void SpawnUpgradePickup(class LeveledUpgrade*, int32_t, int32_t, float /*x*/, float /*y*/, float /*z*/) {}
    // A count of pickups scattered around a point (the hit-drop upgrade's).
    virtual void ScatterPickups(int32_t /*count*/, float /*x*/, float /*y*/, float /*z*/) {}
    // An upgrade's factor - 1 while it is active (and its extra condition
    // holds), else 0; with a player, also only while the player meets the
    // upgrade's room condition (the console's Pause report).
    virtual float GetFactorBonus(class UpgradeEffect*, PlayerCharacter* /*player or null*/) { return 0.0f; }
};
ProgressionServices& GetProgressionServices();
ProgressionServices* SetProgressionServices(ProgressionServices* services);

// One stored value: exactly one of the three kinds.
class SaveValue : public System::Object
{
    VORPEX_CLASS(SaveValue, System::Object)
public:
    enum Kind : int32_t
    {
        kInt = 0,
        kFloat = 1,
        kText = 2,
    };
    static SaveValue* FromInt(int32_t value);
    static SaveValue* FromFloat(float value);
    static SaveValue* FromText(System::String* value);

    int32_t kind;
    int32_t intValue;
    float floatValue;
    System::String* text;
};

class SaveStore : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SaveStore, NuvraEngine::ScriptBehaviour)
public:
    using Data = OrderedMap<System::String*, SaveValue*>;

    static constexpr int32_t kCurrentVersion = 9;
    static constexpr int32_t kOldestMigratedVersion = 8;
    static constexpr int32_t kLegacySentinel = -1111;
    static constexpr float kLegacyFloatTolerance = 0.01f;

    void ManagedConstructor() override;
    void Awake();
    void OnApplicationPause(bool pause);
    void OnApplicationQuit();
    void OnDestroy();
    // Passes on what a finished worker logged (the worker itself touches no
    // managed object).
    void Update();

    static SaveStore* get_Instance() { return Instance; }

    static int32_t GetInt(System::String* key, int32_t fallback, bool direct)
    {
        return GetProgressionServices().GetInt(key, fallback, direct);
    }
    static void SetInt(System::String* key, int32_t value, bool direct)
    {
        GetProgressionServices().SetInt(key, value, direct);
    }
    static void SetIntChecked(System::String* key, int32_t value, bool direct)
    {
        GetProgressionServices().SetIntChecked(key, value, direct);
    }
    static bool GetBool(System::String* key, bool fallback, bool direct)
    {
        return GetProgressionServices().GetBool(key, fallback, direct);
    }
    static void SetBool(System::String* key, bool value, bool direct);
    static float GetFloat(System::String* key, float fallback, bool direct)
    {
        return GetProgressionServices().GetFloat(key, fallback, direct);
    }
    static void SetFloat(System::String* key, float value, bool direct);
    // Records a statistic value under its key and hands it, truncated to an
    // int, to the debug link (which sends it only while its switch is on).
    static void RecordStat(System::String* key, float value);
    // Absent: ""; an entry of another kind: null.
    static System::String* GetString(System::String* key, bool direct);
    static System::String* GetStringOrDefault(System::String* key, System::String* fallback, bool direct);
    static void SetString(System::String* key, System::String* value, bool direct);
    static System::String* GetLanguage();
    static void SetJson(System::String* key, JsonObjectNode* node);
    // Null for an absent or empty entry; an entry that does not parse is
    // logged, a copy of the data is kept, and the entry is removed (read as
    // absent from then on); the rest of the store stays.
    static JsonObjectNode* GetJson(System::String* key);

    // The player preferences, then the file.
    static void Save();
    // Keeps the listed keys (null: none), the version and the language.
    static void ResetData(System::Collections::Generic::List<System::String*>* keep);
    static bool TakeResetFlag();
    // Failures (no file, no folder) are ignored.
    static void DeleteFile();
    // The player preferences and the file; the data in memory stays.
    static void DeleteAll();

    // The store's own implementations of the service members it answers.
    static int32_t ReadInt(System::String* key, int32_t fallback, bool direct);
    static void WriteInt(System::String* key, int32_t value, bool direct);
    static bool ReadBool(System::String* key, bool fallback, bool direct);
    static float ReadFloat(System::String* key, float fallback, bool direct);
    // Installs them in the progression services' slot.
    static void InstallService();

    // Wake-up's steps, public for the game's tests.
    void CheckVersion();
    void LoadFile();
    Data* ReadFile();
    void MigrateFromPlayerPrefs();
    static SaveValue* ReadLegacyValue(System::String* key);
    // False (logged) when the file could not be replaced; the previous file
    // and the data in memory stay.
    bool WriteFile();

    // The file's bytes for the data.
    static std::vector<uint8_t> EncodeData(Data* data);

    // Empty without a persistent data folder.
    static std::string GetSavePath();
    static std::string GetBackupPath();
    // The n-th kept copy (1: GetBackupPath()).
    static std::string GetBackupPath(int number);

    // --- Suspended-run snapshot -----------------------------------------------------
    // Captures the run now and writes it one frame later (0.25 console
    // seconds and a frame once any worker had been started), on a worker
    // thread; with nothing to capture, the file is deleted instead. Nothing
    // happens while a loaded snapshot exists.
    static void ScheduleWrite();
    // ScheduleWrite after that many frames (cannot be stopped).
    static void ScheduleWriteAfterFrames(int32_t frames);
    // Forgets the loaded snapshot and, when the file exists, deletes it on a
    // worker thread.
    static void DeleteRunSnapshot();
    // False without a file or for an unreadable one (logged, moved aside
    // under the first free backup name, "run-backup.snapshot", then
    // "run-backup-2.snapshot" and on; a kept copy is never replaced); true
    // otherwise, with the loaded snapshot set when the file held one.
    static bool LoadRunSnapshot();
    static RunSnapshot* get_RunSnapshot();
    static void set_RunSnapshot(RunSnapshot* snapshot);
    // Stops the pending routine and cancels a started worker; true when
    // either existed.
    static bool StopWorker();
    static void InitSnapshotPath();
    static const std::string& get_SnapshotPath() { return SnapshotPath; }
    static std::string GetSnapshotBackupPath(int number = 1);
    // For tests: blocks until the last worker ended and passes on its log.
    static void WaitForWorker();

    Nuvra::Vorpex::ManagedEnumerator WriteSnapshotRoutine(bool wait);
    Nuvra::Vorpex::ManagedEnumerator DeleteSnapshotRoutine(bool wait);
    Nuvra::Vorpex::ManagedEnumerator WriteAfterFramesRoutine(int32_t frames);

    Data* data;
    bool resetFlag;
    RunSnapshot* loadedSnapshot;
    NuvraEngine::Coroutine* pendingRoutine;
    // The last ReadFile found a readable file (rather than none).
    bool fileFound;

private:
    // A copy of the data as it is now under the first free backup name,
    // before a path that discards it; answers the copy's path (empty: none).
    std::string BackUpData();
    void SetEntry(System::String* key, SaveValue* value);
    SaveValue* GetEntry(System::String* key);
    // The instance while its object lives, else null.
    static SaveStore* Live();

    // Starts the worker over the captured bytes (none: delete the file).
    void StartWorker(bool write, std::vector<uint8_t> bytes);

    static inline SaveStore* Instance = nullptr;
    static inline std::string SnapshotPath;
};
} // namespace Game
