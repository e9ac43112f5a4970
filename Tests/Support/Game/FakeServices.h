#pragma once
// Recording fakes of the game core's neighbours and engine ports, installed
// together for one arena scenario (in the child, before the scenario makes
// the objects that use them) and taken out at its end.
//
//   FakeServices fakes;                 // installs every fake
//   fakes.m_Run.m_Reloads;              // how often the tables were reloaded

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Localization.h"
#include "Game/Core/EngineSeams/AttributionPort.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Core/EngineSeams/NotificationPort.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/TrackLevelManager.h"
#include "Tests/Support/Game/GameTrace.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Game
{
class RoomData;
}

namespace Game::Testing
{
// The flow sequences' calls on every neighbour, in order, as
// "<frame> <call>" (emptied when the fakes are installed).
std::vector<std::string>& FlowCalls();
void RecordFlowCall(const std::string& call);
// A wait of that many frames on the flow controller (null for 0).
NuvraEngine::Coroutine* StartFrameWait(int frames);

struct FakeRun : RunServices
{
    // --- The flow's room rebuild.
    void ResetRoomCard(int32_t index) override { RecordFlowCall("reset card " + std::to_string(index)); }
    void BuildRoom(RoomData*, float x, float y, float z) override;
    void DecrementFloorRooms() override { RecordFlowCall("floor rooms -1"); }

    void ReloadTables() override { ++m_Reloads; }
    void SetBrightness(float brightness) override { m_Brightness.push_back(brightness); }
    int32_t GetResourceAmount(int32_t kind) override { return m_Resources[kind]; }
    void AddResource(int32_t kind, int32_t amount) override { m_Resources[kind] += amount; }
    // Each card revealed on a floor, by kind; the floor's state (-1: no floor).
    int32_t RevealRoomCard(int32_t kind) override
    {
        if (m_FloorState >= 0)
            m_RevealedCards.push_back(kind);
        return m_FloorState;
    }
    std::vector<int32_t> m_RevealedCards;
    int32_t m_FloorState = -1;
    std::map<int32_t, int32_t> m_Resources;
    int m_Reloads = 0;
    std::vector<float> m_Brightness;
    // The floor event planner's tables, by the level database's table number.
    std::vector<int32_t> GetPlannerWeights(int32_t table) override { return m_PlannerWeights[table]; }
    std::map<int32_t, std::vector<int32_t>> m_PlannerWeights;

    // --- Floor transitions and scripted camera moves ---------------------------
    // "floor routine <a> <b>", "loading screen <argument>", "advance stage".
    void StartCurrentFloorRoutine(bool a, bool b) override
    {
        m_Calls.push_back(std::string("floor routine ") + (a ? "1 " : "0 ") + (b ? "1" : "0"));
    }
    void StartFloorLoadingScreen(int32_t argument) override
    {
        m_Calls.push_back("loading screen " + std::to_string(argument));
    }
    void AdvanceStage() override { m_Calls.push_back("advance stage"); }
    std::vector<std::string> m_Calls;

    // --- The level exit's calls --------------------------------------------------
    // "release hold <room> <flag> <force>", "complete <room>", "prepare next floor" in m_Calls.
    void ReleaseRoomHold(Room* room, bool flag, bool force) override;
    void CompleteRoom(Room* room) override;
    void PrepareNextFloor() override { m_Calls.push_back("prepare next floor"); }

    // --- The developer console: "complete now <room>" in m_Calls; a room's
    // identifiers are "<room>.<index>".
    void CompleteRoomNow(Room* room) override;
    System::String* GetRoomIdentifier(Room* room, int32_t index) override;
    // --- The small scene behaviours' calls ----------------------------------------
    // The card on the companion is locked while m_CardLocked; each hint
    // shown is "card hint" in m_Calls.
    bool IsCardLocked(NuvraEngine::GameObject*) override { return m_CardLocked; }
    void ShowCurrentCardHint() override { m_Calls.push_back("card hint"); }
    bool m_CardLocked = false;
    // The level tier table's cells by (row, column); a missing cell is 0.
    int32_t GetLevelTier(int32_t row, int32_t column) override { return m_LevelTiers[{row, column}]; }
    std::map<std::pair<int32_t, int32_t>, int32_t> m_LevelTiers;
};

struct FakeAnalytics : AnalyticsServices
{
    void ReportRunEnd() override { RecordFlowCall("report run end"); }
    void ReportRoomRebuilt() override { RecordFlowCall("report room rebuilt"); }
    // "stage <n>".
    void ReportStage(int32_t stage) override { m_Reports.push_back("stage " + std::to_string(stage)); }

    void SuppressReporting() override { ++m_Suppressions; }
    void SetGamepadFlag(bool used) override { m_GamepadFlags += used ? 1 : 0; }
    // "goal <group> <id> <tier> <hard>", "goal completed ...", "offered <character> <id> <group> <hard> <value>".
    void ReportGoal(int32_t group, int32_t id, int32_t tier, bool hard) override;
    void ReportGoalCompleted(int32_t group, int32_t id, int32_t tier, bool hard) override;
    void ReportObjectiveOffered(int32_t character, int32_t id, int32_t group, bool hard, int32_t value) override;
    void CountShopOffer() override { ++m_ShopOffers; }
    // "purchase <payment type>".
    void ReportPurchase(int32_t paymentType, System::Object*) override
    {
        m_Reports.push_back("purchase " + std::to_string(paymentType));
    }
    // "reward <character> <index>".
    void ReportRewardReached(int32_t character, int32_t index, System::Object*, bool) override
    {
        m_Reports.push_back("reward " + std::to_string(character) + " " + std::to_string(index));
    }
    // "achievement <name> <kind>".
    void ReportAchievementUnlocked(System::String* name, int32_t kind) override;
    int m_Suppressions = 0;
    int m_GamepadFlags = 0;
    int m_ShopOffers = 0;
    std::vector<std::string> m_Reports;
};

// Completions counted per character; "completion <character> <hard>" recorded.
struct FakeAchievements : AchievementServices
{
    void RecordGoalCompletion(int32_t character, bool hard) override;
    int32_t GetGoalCompletionCount(int32_t character) override { return m_Completions[character]; }
    int32_t GetFirstRankCounter() override { return m_FirstRankCounter; }
    int32_t GetShownPoints(int32_t character) override { return 100 + character; }
    int32_t GetShownRank(int32_t character) override { return 10 + character; }
    std::map<int32_t, int32_t> m_Completions;
    int32_t m_FirstRankCounter = 0;
    std::vector<std::string> m_Calls;
};

struct FakeUi : UiServices
{
    // --- The flow's sequences, in FlowCalls; the first overlay's fade waits
    // m_WaitFrames frames when that is not 0.
    // Answers m_PanelsCanBeMade.
    bool CreatePanel(System::String* name, bool show, bool instant) override;
    bool m_PanelsCanBeMade = true;
    void DestroyAllPanels(bool a, bool b) override;
    void SetMenuRootActive(bool active) override { RecordFlowCall(active ? "menu root on" : "menu root off"); }
    void SetAuxObjectActive(bool active) override { RecordFlowCall(active ? "aux on" : "aux off"); }
    void FadeScreenOverlay(bool in, bool instant) override;
    System::Object* FadeOverlayA(bool in, bool instant) override;
    void FadeMenuBackdrop(bool in, bool instant) override;
    void StartDelayedHudHide() override { RecordFlowCall("delayed hud hide"); }
    void StartHudRestore() override { RecordFlowCall("hud restore"); }
    void StartModeOverlay() override { RecordFlowCall("mode overlay"); }
    void StartAltEndPanel() override { RecordFlowCall("alt end panel"); }
    void DestroySpecialCompanion() override { RecordFlowCall("special companion teardown"); }
    void ClearEndScreenFlag() override { RecordFlowCall("end screen flag cleared"); }
    void HideDrawer(bool instant) override { RecordFlowCall(instant ? "drawer hide instant" : "drawer hide"); }
    void ShowDrawer(bool instant) override { RecordFlowCall(instant ? "drawer show instant" : "drawer show"); }
    void SetDrawerShown(bool shown) override { RecordFlowCall(shown ? "drawer shown" : "drawer not shown"); }
    void SetBadgeDrawerShown(bool shown) override { RecordFlowCall(shown ? "badge drawer shown" : "badge drawer not shown"); }
    // "hud message <name>" or "hud drawer message <name>".
    void SendHudMessage(System::String* message, bool toDrawer) override;
    int m_WaitFrames = 0;

    void GetOrCreatePanel(System::String* name) override;
    // The test's panel object answers every name; showing and hiding it
    // take effect at once and are recorded as "show <name>", "hide <name>".
    NuvraEngine::GameObject* GetOrCreatePanelObject(System::String*) override { return m_PanelObject; }
    void ShowPanel(System::String* name) override;
    void HidePanel(System::String* name) override;
    NuvraEngine::GameObject* m_PanelObject = nullptr;
    // "room card <panel object's name, or none>" in m_Calls.
    void ShowRoomCard(NuvraEngine::GameObject* panel) override;
    void RefreshIndicators() override { ++m_IndicatorRefreshes; }
    void StartLayoutRefresh() override { ++m_LayoutRefreshes; }
    void AddIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind) override;
    void RemoveIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind) override;
    // Recorded as "indicator marked on <name>" / "indicator marked off <name>".
    void SetIndicatorMarked(bool marked, NuvraEngine::GameObject* target) override;
    float GetLayoutAspect() override { return m_LayoutAspect; }
    int GetGameUiState() override { return m_GameUiState; }
    void RaisePointerClick(float holdTime) override { m_Clicks.push_back(holdTime); }
    void CountShot() override { ++m_ShotsCounted; }
    void CountShotHit() override { ++m_ShotHitsCounted; }
    void SetAllowPause(bool allow) override { m_Calls.push_back(allow ? "pause allowed" : "pause refused"); }
    bool IsPaused() override { return m_Paused; }
    void SetCursorMode(int mode) override { m_Calls.push_back("cursor mode " + std::to_string(mode)); }
    // "exit walk <skipWalk>" in m_Calls.
    void BeginExitWalk(bool skipWalk) override { m_Calls.push_back(skipWalk ? "exit walk 1" : "exit walk 0"); }
    void FadeScreen(float alpha, float seconds, int ease) override;
    // Each text written into the last-chance label, in order.
    void SetLastChanceLabel(System::String* text) override;
    std::vector<std::string> m_CountdownTexts;
    // The label is a transform on an object named after the panel, made
    // once per opening; writes go to m_LabelWrites ("text 3", "red",
    // "white"), openings and closings to m_Calls.
    NuvraEngine::Component* OpenPanelLabel(System::String* name) override;
    void SetLabelText(NuvraEngine::Component* label, System::String* text) override;
    void SetLabelColour(NuvraEngine::Component* label, NuvraEngine::Color colour) override;
    void DestroyPanel(System::String* name, int32_t mode) override;
    // "refusal marker <x> <y>", "count action <kind>", "feedback <dash|ability> <0|1>", "targeting <kind>".
    void ShowRefusalMarker(NuvraEngine::Vector2 point) override;
    void CountAction(int32_t kind) override { m_Calls.push_back("count action " + std::to_string(kind)); }
    void ShowActionFeedback(bool dash, bool used) override;
    void ShowTargetingState(int32_t kind) override { m_Calls.push_back("targeting " + std::to_string(kind)); }
    std::vector<std::string> m_LabelWrites;
    NuvraEngine::Component* m_Label = nullptr;
    int m_ShotsCounted = 0;
    int m_ShotHitsCounted = 0;
    bool m_Paused = false;
    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Panels;
    int m_IndicatorRefreshes = 0;
    int m_LayoutRefreshes = 0;
    float m_LayoutAspect = 0.0f;
    int m_GameUiState = 0;
    std::vector<float> m_Clicks;

    // --- Floor transitions and scripted camera moves ---------------------------
    // Recorded in m_Calls: "show hud <instant>", "hide hud <instant>", "hud
    // counters", "floor banner", "busy <0|1>", "drawer closing", "floor
    // arrived", "camera sequence <0|1>", "camera sequence seen <0|1>", "fade
    // timed <in> <seconds>".
    void ShowHud(bool instant) override { m_Calls.push_back(std::string("show hud ") + (instant ? "1" : "0")); }
    void HideHud(bool instant) override { m_Calls.push_back(std::string("hide hud ") + (instant ? "1" : "0")); }
    void RefreshHudCounters() override { m_Calls.push_back("hud counters"); }
    void ShowFloorBanner() override { m_Calls.push_back("floor banner"); }
    bool GetIsBusy() override { return m_Busy; }
    void SetIsBusy(bool value) override
    {
        m_Busy = value;
        m_Calls.push_back(std::string("busy ") + (value ? "1" : "0"));
    }
    // The drawer's closing is the test's routine when it gives one.
    NuvraEngine::Coroutine* HideDrawerAndRunClosing() override
    {
        m_Calls.push_back("drawer closing");
        return m_DrawerClosing;
    }
    void NotifyFloorArrived() override { m_Calls.push_back("floor arrived"); }
    void SetCameraSequenceFlag(bool value) override
    {
        m_CameraSequence = value;
        m_Calls.push_back(std::string("camera sequence ") + (value ? "1" : "0"));
    }
    void SetCameraSequenceSeenFlag(bool value) override
    {
        m_Calls.push_back(std::string("camera sequence seen ") + (value ? "1" : "0"));
    }
    void FadeScreenTimed(bool fadeIn, float seconds) override;
    bool m_Busy = false;
    bool m_CameraSequence = false;
    NuvraEngine::Coroutine* m_DrawerClosing = nullptr;

    // --- The level exit's calls --------------------------------------------------
    // "create <name>", "overlay <r> <g> <b> <a>", "dialogue <panel> <text> <seconds>" in m_Calls.
    void CreatePanel(System::String* name) override;
    void SetOverlayColour(NuvraEngine::Color colour) override;
    void ShowDialogueText(System::String* panel, System::String* text, float seconds) override;

    // --- The developer console's character switch: the panel of the name
    // m_OpenPanel stands as an object of that name (made on the first ask);
    // "hud refresh <value>" in m_Calls.
    NuvraEngine::GameObject* FindAndActivatePanel(System::String* name) override;
    void RefreshHudPanel(bool value) override { m_Calls.push_back(std::string("hud refresh ") + (value ? "1" : "0")); }
    std::string m_OpenPanel;
    // --- The small scene components' calls ------------------------------------------
    // m_Companion answers every companion name; "show or create <name> <flag>" in m_Calls.
    NuvraEngine::GameObject* FindPanelCompanion(System::String*) override { return m_Companion; }
    void ShowOrCreatePanel(System::String* name, int32_t flag) override;
    NuvraEngine::GameObject* m_Companion = nullptr;
};

struct FakeCombat : CombatServices
{
    // "<name> <score>" per submitted score.
    void SubmitScore(System::String* name, int32_t score) override;
    std::vector<std::string> m_Submitted;
    // "drop <kind>" and "<role> yaw <degrees> <targeted|free>" in m_Spawns.
    void SpawnDrop(int32_t kind, float x, float y, float z) override;
    // "reward <factor>" and "bonus" in m_Spawns.
    void DropKindLoot(float factor, float x, float y, float z) override;
    void DropRandomItem(float x, float y, float z) override;
    void SpawnDashEffect(const char* role, float x, float y, float z, float yaw, NuvraEngine::Transform* target) override;
    std::vector<std::string> m_Spawns;
    // The target object's name of every targeted dash effect.
    std::vector<std::string> m_EffectTargets;
};

struct FakeCameraRig : CameraRigHooks
{
    void ReapplyCurrentPreset(GameCamera*) override { ++m_Reapplied; }
    int m_Reapplied = 0;
};

// An in-memory store: ints by key (bools as 0 and 1), and a spawn that
// makes one player object per character index, counted.
struct FakeProgression : ProgressionServices
{
    // --- The flow's sequences, in FlowCalls.
    void ReloadStatistics() override { RecordFlowCall("reload statistics"); }
    void ResetRunStatistics() override { RecordFlowCall("reset run statistics"); }
    void BeginCategory(int32_t category) override { RecordFlowCall("begin category " + std::to_string(category)); }
    void CommitCategory(int32_t category) override { RecordFlowCall("commit category " + std::to_string(category)); }
    void ReloadAchievementLevels() override { RecordFlowCall("reload achievement levels"); }
    void SetTrackValues(int32_t character, int32_t a, int32_t b) override;
    void ResetAchievementCounter() override { RecordFlowCall("achievement counter reset"); }
    void NoteAct(int32_t act) override { RecordFlowCall("note act " + std::to_string(act)); }

    bool GetBool(System::String* key, bool fallback, bool direct) override;
    void SetIntChecked(System::String* key, int32_t value, bool direct) override;
    int32_t GetInt(System::String* key, int32_t fallback, bool direct) override;
    void SetInt(System::String* key, int32_t value, bool direct) override;
    void SpawnPlayers(AchievementManager* manager, PlayerMap* players) override;
    int32_t GetStatValue(System::String*, int32_t, int32_t) override { return m_StatValue; }
    float GetFloat(System::String* key, float fallback, bool direct) override;
    void RefreshTrackerState() override { m_Calls.push_back("tracker refresh"); }
    void RefreshAchievementState(AchievementManager*) override { m_Calls.push_back("achievements refresh"); }
    void ApplyPlayerState(bool apply) override { m_Calls.push_back(apply ? "player state on" : "player state off"); }
    void RecordShot(PlayerCharacter*) override { ++m_Shots; }
    int m_Shots = 0;
    // The stage weapons' equips ("equip <object name> <value> <power>") and
    // put-aways ("put away <object name>") in order, the blast upgrade's
    // steps by step, and the registered shot owners.
    void EquipStageWeapon(StageWeapon* weapon, float value, float power) override;
    void PutAwayStageWeapon(StageWeapon* weapon) override;
    void BlastUpgradeStep(int32_t step) override { ++m_BlastSteps[step]; }
    void RegisterShotOwner(PlayerCharacter*) override { ++m_ShotOwners; }
    // The fire interval of each weapon set handed to the shots (-1 for none).
    void SetShotWeaponSet(WeaponSet* set) override;
    std::vector<float> m_ShotWeaponSets;
    std::vector<std::string> m_StageWeaponCalls;
    std::map<int32_t, int> m_BlastSteps;
    int m_ShotOwners = 0;
    // The companion weapon's fire steps and the shield relic's triggers, counted.
    void FireCompanionWeapon(CompanionWeapon*) override { ++m_CompanionWeaponFires; }
    void TriggerShieldRelic(ShieldRelicUpgrade*, PlayerCharacter*) override { ++m_ShieldRelicTriggers; }
    int m_CompanionWeaponFires = 0;
    int m_ShieldRelicTriggers = 0;

    std::map<std::string, float> m_Floats;
    std::vector<std::string> m_Calls;

    std::map<std::string, int32_t> m_Ints;
    int m_Spawns = 0;
    int m_CharactersToSpawn = 4;
    // Adds a character class's component to a spawned body in place of the
    // base character (null: the base).
    PlayerCharacter* (*m_AddCharacter)(NuvraEngine::GameObject* body, int32_t index) = nullptr;
    int32_t m_StatValue = 0;

    // --- Floor transitions -----------------------------------------------------
    void RefreshSlotDisplay() override { m_Calls.push_back("slot display"); }

    // --- The level exit's call: "orbiters <count>" in m_Calls ------------------------
    void SetOrbiterCount(PlayerCharacter*, int32_t count) override
    {
        m_Calls.push_back("orbiters " + std::to_string(count));
    }

    // --- Priced entries: the price cut, and the tier values by tier --------------------
    int32_t GetPriceCut() override { return m_PriceCut; }
    int32_t GetTierValue(int32_t tier) override { return m_TierValues[tier]; }
    int32_t m_PriceCut = 0;
    std::map<int32_t, int32_t> m_TierValues;

    // --- The player's clean starts ---------------------------------------------------
    void ResetRoomUpgradeState(PlayerCharacter*) override { m_Calls.push_back("room upgrades reset"); }
    void PrepareUpgradesForSequence(PlayerCharacter*) override { m_Calls.push_back("sequence upgrades prepared"); }

    // --- The pickup spawner (the developer console's drop keys): "drop <kind>
    // <a> <b> <c> <d>", "item <kind> <a> <b>", "upgrade pickup <id> <a> <b>"
    // in m_Pickups, each followed by " at <x> <y> <z>".
    void SpawnDrop(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, float x, float y, float z) override;
    void SpawnItemPickup(int32_t kind, bool a, bool b, float x, float y, float z) override;
    // A dead enemy's drops: "enemy drops <kind> <heavy> <effective kind> <tier>".
    void SpawnEnemyDrops(int32_t kind, bool heavy, int32_t effectiveKind, int32_t tier, float x, float y,
                         float z) override;
    void SpawnUpgradePickup(LeveledUpgrade* upgrade, int32_t a, int32_t b, float x, float y, float z) override;
    // "scatter <count>".
    void ScatterPickups(int32_t count, float x, float y, float z) override;
    std::vector<std::string> m_Pickups;
};

// The snapshot's contributors: each records its call and fills its block
// with known values, the game flow's level and the score from m_Stamp, so a
// test sees which moment a capture took.
struct FakeSnapshotContributors : RunSnapshotContributors
{
    void WriteGameFlow(RunSnapshot* snapshot) override;
    void WritePlayer(RunSnapshot* snapshot) override;
    void WriteCardState(RunSnapshot* snapshot) override;
    void WriteScore(RunSnapshot* snapshot) override;
    void WriteUpgrades(RunSnapshot* snapshot) override;
    void WriteProgress(RunSnapshot* snapshot) override;
    void WriteAchievements(RunSnapshot* snapshot) override;
    void WriteRunScreen(RunSnapshot* snapshot) override;
    void WriteFloorCards(RunSnapshot* snapshot) override;
    void SaveWalletBalance() override { m_Calls.push_back("wallet"); }

    int32_t m_Stamp = 0;
    std::vector<std::string> m_Calls;
};

// The token arrives once m_TokenAfterFrames calls of GetDeviceToken passed.
struct FakeNotifications : NotificationPort
{
    void RegisterForNotifications(int32_t types, bool remote) override;
    System::ArrayOf<uint8_t>* GetDeviceToken() override;
    // The local half: what the system would hold pending, in planning order.
    struct Planned
    {
        int64_t m_FireDateMs;
        std::string m_AlertBody;
    };
    void ScheduleLocalNotification(int64_t fireDateMs, System::String* alertBody) override;
    void CancelAllLocalNotifications() override { m_Pending.clear(); }
    std::vector<Planned> m_Pending;
    std::vector<std::string> m_Registrations;
    std::vector<uint8_t> m_Token;
    int m_TokenAfterFrames = 0;
    int m_Asked = 0;
};

// The audio manager's volumes, mute flags and focus calls, recorded.
struct FakePresentation : PresentationServices
{
    // --- The flow's sequences, in FlowCalls; a played cut-scene finishes
    // at once when m_FinishCutscenes is set.
    void StopAllSounds() override { RecordFlowCall("stop all sounds"); }
    void PauseAllSounds(bool pause) override { RecordFlowCall(pause ? "pause all sounds" : "resume all sounds"); }
    void StopRunSounds() override { RecordFlowCall("stop run sounds"); }
    void PlayEndMusic() override { RecordFlowCall("end music"); }
    void StopMusicAndAmbience() override { RecordFlowCall("stop music and ambience"); }
    void StopAmbience() override { RecordFlowCall("stop ambience"); }
    void PlayCutscene(bool skippable, int32_t number) override;
    bool m_FinishCutscenes = false;

    void OnAudioFocusChanged(bool focus) override { m_Calls.push_back(focus ? "focus 1" : "focus 0"); }
    float GetMusicVolume() override { return m_MusicVolume; }
    void SetMusicVolume(float value) override { m_MusicVolume = value; }
    float GetEffectsVolume() override { return m_EffectsVolume; }
    void SetEffectsVolume(float value) override { m_EffectsVolume = value; }
    // A player who stored nothing starts at these.
    float GetDefaultMusicVolume() override { return 0.8f; }
    float GetDefaultEffectsVolume() override { return 0.6f; }
    void SetMusicMuted(bool value) override { m_MusicMuted = value; }
    void SetEffectsMuted(bool value) override { m_EffectsMuted = value; }
    // The music's timeline: virtual time in milliseconds since the position
    // was last set; -1 while m_MusicPositionKnown is clear.
    int32_t GetMusicPositionMs() override;
    bool m_MusicPositionKnown = true;
    // "sound <name>" in m_Calls.
    // "tween <object> to <x> <y> <z> over <seconds> at <game time>" and
    // "stop tweens <object>".
    void TweenMoveTo(NuvraEngine::GameObject* target, TweenArgs* args) override;
    void TweenStopAll(NuvraEngine::GameObject* target) override;
    void PlaySound(System::String* name) override;
    // "stop <name>" in m_Calls.
    void StopSound(System::String* name) override;
    // "instance <path>", "event <path>", "end <path>" in m_Calls; an
    // instance is a new managed object.
    System::Object* CreateSoundInstance(SoundEvent* sound) override;
    void PlaySoundEvent(SoundEvent* sound, bool asMusic) override;
    void StopSoundEvent(SoundEvent* sound) override;
    // "pause <path>", "resume <path>" in m_Calls.
    void SetSoundEventPaused(SoundEvent* sound, bool paused) override;
    // "result sound <index>", "music <track>" in m_Calls.
    void PlayResultSound(int32_t index) override { m_Calls.push_back("result sound " + std::to_string(index)); }
    void PlayMusic(int32_t track) override { m_Calls.push_back("music " + std::to_string(track)); }
    // "numbered <id> at <volume>" and "reflection" in m_Calls.
    void PlayNumberedSound(int32_t id, int32_t unused, float volume) override;
    void PlayReflectionSound() override { m_Calls.push_back("reflection"); }

    float m_MusicVolume = 0.8f;
    float m_EffectsVolume = 0.6f;
    bool m_MusicMuted = false;
    bool m_EffectsMuted = false;
    std::vector<std::string> m_Calls;

    // --- One sound parameter: every instance valid while m_InstancesValid,
    // all sharing the one value; "parameter <name> <value>" in m_Calls on a write.
    bool IsSoundInstanceValid(System::Object*) override { return m_InstancesValid; }
    bool GetSoundParameter(System::Object*, System::String*, float& value) override;
    void SetSoundParameter(System::Object*, System::String* name, float value) override;
    bool m_InstancesValid = true;
    float m_SoundParameter = 0.0f;

    // --- The level exit's calls: "stop music", "global <value>", "refresh music" ---
    void StopAllMusic() override { m_Calls.push_back("stop music"); }
    // "music <track> <parameter> <value>" in m_Calls.
    void PlayMusicWithParameter(int32_t track, System::String* parameter, float value) override
    {
        m_Calls.push_back("music " + std::to_string(track) + " " +
                          std::string(Nuvra::Vorpex::StringToUtf8(parameter).c_str()) + " " +
                          std::to_string(static_cast<int>(value)));
    }
    void SetGlobalValue(float value) override;
    void RefreshMusic() override { m_Calls.push_back("refresh music"); }
    // The encounter's sounds and music: "level sound <name>", "boss music
    // <0|1>", "music request <0|1>", "announce <count>" in m_Calls.
    void PlaySoundWithLevel(System::String* name) override;
    void SetBossMusic(bool active) override { m_Calls.push_back(active ? "boss music 1" : "boss music 0"); }
    void PostMusicRequest(bool value) override { m_Calls.push_back(value ? "music request 1" : "music request 0"); }
    void AnnounceEncounter(System::Collections::Generic::List<EnemyCharacter*>* enemies) override;
};

// Achievement displays recorded as "<call> <id>" ("presenter <id>", "report <id>").
struct FakeWorld : WorldServices
{
    void RefreshTrackLevels() override { ++m_TrackRefreshes; }
    void UpdateAchievementPresenter(AchievementGoal* goal) override;
    void ReportAchievementCompletion(AchievementGoal* goal) override;
    int m_TrackRefreshes = 0;
    std::vector<std::string> m_Calls;

    // --- The developer console's room clearing: "hit world objects <room>
    // <damage> <first flag>" and "destroy world objects <room>" in m_Calls.
    void HitRoomWorldObjects(Room* room, const HitData& hit) override;
    void DestroyRoomWorldObjects(Room* room) override;
};

struct FakeAttribution : AttributionPort
{
    void Configure(System::String* developerKey, System::String* applicationId) override;
    void ReportLaunch() override { m_Calls.push_back("launch"); }
    std::vector<std::string> m_Calls;
};

// Signs the player in once m_AuthenticatedAfter IsAuthenticated asks passed.
struct FakeGameCenter : GameCenterPort
{
    void AuthenticateLocalPlayer() override { m_Calls.push_back("authenticate"); }
    bool IsAuthenticated() override;
    void AddAchievementReported(System::Delegate* handler) override;
    void ShowCompletionBanners(bool show) override { m_Calls.push_back(show ? "banners on" : "banners off"); }
    // "report <identifier> <percent>".
    void ReportAchievement(System::String* identifier, double percent) override;

    int m_AuthenticatedAfter = 0;
    int m_Asked = 0;
    System::Delegate* m_Reported = nullptr;
    std::vector<std::string> m_Calls;
};

class FakeServices
{
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    FakeRun m_Run;
    FakeAnalytics m_Analytics;
    FakeAchievements m_Achievements;
    FakeUi m_Ui;
    FakeCombat m_Combat;
    FakeCameraRig m_CameraRig;
    FakeProgression m_Progression;
    FakeNotifications m_Notifications;
    FakePresentation m_Presentation;
    FakeWorld m_World;
    FakeAttribution m_Attribution;
    FakeGameCenter m_GameCenter;
    FakeSnapshotContributors m_Snapshot;
};
} // namespace Game::Testing
