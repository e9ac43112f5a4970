// The console's keyboard: the unlock entry of debug builds, the debug key
// table while cheats are on, and the operations the keys (and the debug
// menu) run on the game's neighbours.

#include "Game/UI/Panels/Developer/DeveloperMenuButton.h"
#include "Game/Orchestration/Debug/DevConsole.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/HitData.h"
#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/EnemyNameFill.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Debug/UnlockEntry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/WorldObjectUpgrades.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/DevTools/LevelSelectButton.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/TrackLevelManager.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Engine key codes of the key table.
constexpr int32_t kKeyPause = 19;
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyEquals = 61;
constexpr int32_t kKeyL = 108;
constexpr int32_t kKeyPadPlus = 270;
constexpr int32_t kKeyPadMinus = 269;
constexpr int32_t kKeyPadDivide = 267;
constexpr int32_t kKeyPadMultiply = 268;
constexpr int32_t kKeyT = 116;
constexpr int32_t kKeyG = 103;
constexpr int32_t kKeyF11 = 292;
constexpr int32_t kKeyF12 = 293;
constexpr int32_t kKeyF10 = 291;
constexpr int32_t kKeyV = 118;
constexpr int32_t kKeyX = 120;
constexpr int32_t kKeyB = 98;
constexpr int32_t kKeyF9 = 290;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyDelete = 127;
constexpr int32_t kKeyPageUp = 280;
constexpr int32_t kKeyPageDown = 281;
constexpr int32_t kKeyI = 105;
constexpr int32_t kKeyF7 = 288;
constexpr int32_t kKeyF8 = 289;
constexpr int32_t kKeyRightShift = 303;
constexpr int32_t kKeyLeftShift = 304;
constexpr int32_t kKeyC = 99;
constexpr int32_t kKeyP = 112;
constexpr int32_t kKeyO = 111;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyHome = 278;
constexpr int32_t kKeyEnd = 279;
constexpr int32_t kKeyZ = 122;
// Keys 1 to 4 and the time scale each sets.
constexpr int32_t kKeyOne = 49;
// The index is the key's distance from kKeyOne, so key 3 (code 51) is entry 2 and sets 0.5. A
// fifth entry would make key 5 live as well, because the key loop runs over this array's size.
constexpr float kTimeScales[] = {0.0f, 0.1f, 0.5f, 1.0f};

constexpr int32_t kUpgradeLevelMin = 1;
constexpr int32_t kUpgradeLevelMax = 3;
// Flow state kinds in which Page Up and Down leave an inactive player alone.
constexpr int32_t kMenuStateKind = 4;
constexpr int32_t kOtherStateKind = 6;
constexpr float kGroundProbeHeight = 50.0f;
constexpr float kRoomClearEnemyDamage = 9999.0f;
constexpr float kRoomClearObjectDamage = 1000.0f;
constexpr float kAfflictionSeconds = 5.0f;
// The data-record kind an elite spawn takes (unless the difficulty is 2).
constexpr int32_t kEliteRecordKind = 3;
constexpr int32_t kEliteKeepingDifficulty = 2;
constexpr int32_t kCharacterCount = 4;
// The kind-3 upgrades whose bonuses Pause reports, by declared position.
constexpr int32_t kReportedUpgrades[] = {1, 2, 3};

// A managed neighbour a key needs: missing, it raises the null-reference
// error that ends the frame's keys.
template <class T>
T* Required(T* object)
{
    if (object == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    return object;
}

// True only in the frame the key goes down, so a held key acts once. Held stays true while the key
// is pressed, and Released is true only in the frame it comes up.
bool Down(int32_t key) { return NuvraEngine::Input::GetKeyDownInt(key); }
bool Held(int32_t key) { return NuvraEngine::Input::GetKeyInt(key); }
bool Released(int32_t key) { return NuvraEngine::Input::GetKeyUpInt(key); }
bool ShiftHeld() { return Held(kKeyLeftShift) || Held(kKeyRightShift); }

// Null text becomes an empty string, so callers can join or test the result without a null check
// of their own. The bytes are copied, and the result does not depend on the managed string
// afterwards.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }

// The screen log is one of the services a key needs: missing, it raises.
void ScreenLine(const std::string& line)
{
    Obj<ScreenLogList>(ScreenLogList::get_Instance())->AddEntry(NewString(line.c_str()));
}

// Going through Obj's arrow makes a missing registry raise here instead of handing a null to the
// caller. Player() does the same for the player, so code using either helper needs no null test.
EntityRegistry* Registry() { return Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->(); }

PlayerCharacter* Player() { return Obj<PlayerCharacter>(Registry()->GetPlayer()).operator->(); }

Vector3 PlayerBodyPosition() { return Obj<NuvraEngine::Transform>(Player()->get_BodyTransform())->get_position(); }

// Holds 95 characters and the terminator; snprintf cuts off anything longer. With %g a value drops
// its trailing zeros, so 1.0 prints as 1 and 0.1 as 0.1.
std::string Format(const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The hit of the room-clearing key: only its first flag set.
HitData ClearingHit(float damage, Vector3 point)
{
    return HitData::Make(true, false, false, false, nullptr, nullptr, false, damage, point);
}

// Does nothing while no pathfinding core is active, so callers may ask for a rescan after any
// change to the room without testing first.
void RescanPathfinding()
{
    if (Obj<Waypath::WaypathCore>(Waypath::WaypathCore::active))
        Waypath::WaypathCore::active->Scan();
}

// N comes from the array's own type, so a name list can grow without a count to update. The
// integer Range excludes its upper bound: for four names it yields 0 to 3.
template <size_t N>
const char* RandomEntry(const char* const (&names)[N])
{
    return names[NuvraEngine::Random::Range(0, static_cast<int32_t>(N))];
}

// The level-select buttons open and close with the resource panel.
void ShowLevelPanel(bool shown)
{
    if (shown)
        GetUiServices().GetOrCreatePanel(NewString(LevelSelectButton::kPanelName));
    else
        GetUiServices().DestroyPanel(NewString(LevelSelectButton::kPanelName), 0);
}
} // namespace

// The B identifier is printed before the A one, and a null identifier shows as empty text. The
// room itself is dereferenced unchecked, so the caller tests it first, as the T key does.
System::String* DevConsole::RoomInfoText(Room* room)
{
    return NewString(("Room: " + Utf8(room->get_IdentifierB()) + " / " + Utf8(room->get_IdentifierA())).c_str());
}

// One handler runs per frame. The press that turns cheats on is therefore not also read as a debug
// key; the key table starts with the next update.
void DevConsole::Update()
{
    if (CheatsEnabled)
        HandleDebugKeys();
    else
        HandleUnlockKeys();
}

// Two ways in, both limited to debug builds: left Shift with C, or a key sequence closed by
// Return. Each listed key is folded into UnlockAccumulator by UnlockEntry::Apply, and Return
// compares the result with UnlockCode.
void DevConsole::HandleUnlockKeys()
{
    if (!NuvraEngine::Debug::get_isDebugBuild())
        return;
    if (Held(kKeyLeftShift) && Down(kKeyC))
        CheatsEnabled = true;
    // The list's order decides when several keys go down in one frame: the first one found is
    // handled and the break drops the others, so the accumulator takes at most one key per frame.
    for (const int32_t key : UnlockEntry::kKeys)
    {
        if (!Down(key))
            continue;
        if (key == UnlockEntry::kReturn)
        {
            if (UnlockAccumulator == UnlockCode)
                CheatsEnabled = true;
        }
        else
        {
            // The value is stored signed but handed to Apply as unsigned, where wraparound is well
            // defined; signed overflow would not be.
            UnlockAccumulator = static_cast<int32_t>(UnlockEntry::Apply(static_cast<uint32_t>(UnlockAccumulator), key));
        }
        break;
    }
}

// The blocks are independent tests run from top to bottom, so several keys can act in one frame. A
// missing neighbour raises out of the whole method, and the keys below that block are then not
// read in that frame. Where a block calls SuppressReporting, the call stands ahead of the change,
// so it has already run if a later lookup raises.
void DevConsole::HandleDebugKeys()
{
    if (Down(kKeyPause))
    {
        UpgradeManager* manager = Obj<UpgradeManager>(UpgradeManager::get_Instance()).operator->();
        PlayerCharacter* player = Player();
        // The collection here and the slot table below are both checked before the first line is
        // logged, so a missing one gives no half-written report.
        Kind3UpgradeCollection* upgrades = Required(manager->kind3Upgrades);
        ProgressionServices& progression = GetProgressionServices();
        const float first = progression.GetFactorBonus(upgrades->GetDeclared(kReportedUpgrades[0]), nullptr);
        const float second = progression.GetFactorBonus(upgrades->GetDeclared(kReportedUpgrades[1]), player);
        const float third = progression.GetFactorBonus(upgrades->GetDeclared(kReportedUpgrades[2]), nullptr);
        // Turns the level, counted from 1, into an index from 0 to 5: level 1 gives 0, level 9 is
        // held at 5, and a level of 0 gives 0 rather than -1.
        const int32_t levelIndex = std::clamp(GameFlowController::get_CurrentLevel() - 1, 0, 5);
        UpgradeSlotTable* slots = Required(manager->slotTable);
        Log("--- Damage factors ---");
        Log(Format("Base damage bonus: %g x 1.0", first));
        Log(Format("Room damage factor: %g", 1.0 + second));
        Log(Format("Extra damage factor: %g", 1.0 + third));
        // Bonuses are stored as the part above one, so adding 1.0 makes the factor: a scaling of
        // 0.25 is reported as 1.25. The base bonus above is printed without that addition.
        Log(Format("Level scaling: %g", 1.0 + slots->GetLevelScaling(levelIndex)));
        Log(Format("Attack multiplier: %g", player->GetAttackMultiplier()));
    }
    if (Down(kKeyBackspace))
        NuvraEngine::Debug::ClearDeveloperConsole();
    if (Down(kKeyF8))
        DeveloperMenuButton::OpenMenu();
    if (Down(kKeyEquals))
    {
        UpgradeManager* manager = Obj<UpgradeManager>(UpgradeManager::get_Instance()).operator->();
        UpgradeManager::CollectionList* collections = manager->GetCollections();
        // A null collection in the list raises at its turn: the ones before it are already logged,
        // while the rest and the slot table are not.
        for (int32_t i = 0; i < collections->GetCount(); ++i)
            Required((*collections)[i])->LogOwned();
        Required(manager->slotTable)->LogOwned();
    }
    if (Down(kKeyL))
        AfflictAllEnemies();
    // Both keys are tested, plus first. Pressed together at level 2 they go to 3 and back to 2,
    // but at level 3 the plus is clamped and the minus then leaves 2.
    for (const int32_t key : {kKeyPadPlus, kKeyPadMinus})
    {
        if (!Down(key))
            continue;
        AnalyticsReporter::SuppressReporting();
        UpgradeSlotTable* slots = Required(Player()->get_UpgradeSlots());
        LeveledUpgrade* current = Required(slots->get_Current());
        // The level is written into the current upgrade itself before Acquire receives it. At a
        // bound the level stays put, yet Acquire and the screen line still run.
        current->level = std::clamp(current->level + (key == kKeyPadPlus ? 1 : -1), kUpgradeLevelMin, kUpgradeLevelMax);
        slots->Acquire(current, true, kUpgradeLevelMin);
        ScreenLine("Upgrade level " + std::to_string(current->level));
    }
    for (const int32_t key : {kKeyPadDivide, kKeyPadMultiply})
    {
        if (!Down(key))
            continue;
        AnalyticsReporter::SuppressReporting();
        UpgradeSlotTable* slots = Required(Player()->get_UpgradeSlots());
        // Multiply passes true and divide false. The current upgrade is read again afterwards, so
        // the screen line names the one the cycle arrived at.
        slots->CycleCurrent(key == kKeyPadMultiply);
        ScreenLine("Upgrade: " + Utf8(Required(slots->get_Current())->id));
    }
    if (Down(kKeyT))
    {
        Room* room = Registry()->get_CurrentRoom();
        if (Obj<Room>(room))
            NuvraEngine::Debug::Log(RoomInfoText(room));
    }
    if (Down(kKeyG))
    {
        LogCombat = !LogCombat;
        Log(std::string("Combat log: ") + (LogCombat ? "on" : "off"));
    }
    if (Down(kKeyF7))
    {
        SkipFloors = !SkipFloors;
        Log(std::string("Skip floors: ") + (SkipFloors ? "on" : "off"));
    }
    // Reacts when a key comes up, unlike the other keys of this table. Letting go of both in the
    // same frame counts as one toggle.
    if (Released(kKeyF11) || Released(kKeyF12))
    {
        AnalyticsReporter::SuppressReporting();
        SpawnPanelOpen = !SpawnPanelOpen;
        // Set on closing as well as on opening, since the toggle above does not branch.
        FocusSpawnField = true;
    }
    if (Down(kKeyF10) || Down(kKeyV))
        SpawnEnemyByName(kSpawnEnemy);
    if (Down(kKeyX))
        SpawnEnemyByName(kSpawnElite);
    if (Down(kKeyB))
        SpawnEnemyByName(kSpawnBoss);
    if (Down(kKeyF9))
    {
        AnalyticsReporter::SuppressReporting();
        ResourcePanelOpen = !ResourcePanelOpen;
        ShowLevelPanel(ResourcePanelOpen);
    }
    if (Down(kKeyEscape))
    {
        SpawnPanelOpen = false;
        // The flag must be tested before it is cleared below, otherwise the level panel would stay
        // on screen after Escape. If the resource panel was not open, no panel is destroyed.
        if (ResourcePanelOpen)
            ShowLevelPanel(false);
        ResourcePanelOpen = false;
    }
    if (Down(kKeyDelete))
        ClearRoomStep();
    for (const int32_t key : {kKeyPageUp, kKeyPageDown})
    {
        if (!Down(key))
            continue;
        GameState* state = Obj<GameFlowController>(GameFlowController::get_Instance())->get_CurrentState();
        // Without a current state the kind counts as 0, which matches neither excluded kind, so
        // the health change goes through.
        const int32_t kind = state != nullptr ? state->kind : 0;
        const bool playerActive = Obj<GameObject>(Registry()->GetPlayerObject())->get_activeSelf();
        // Both conditions are needed to skip the key: an active player gains or loses the point in
        // every state, and an inactive one is passed over only in kinds 4 and 6.
        if (!playerActive && (kind == kMenuStateKind || kind == kOtherStateKind))
            continue;
        AnalyticsReporter::SuppressReporting();
        LevelDatabase::AddResource(LevelDatabase::kHealth, key == kKeyPageUp ? 1 : -1, false, 0.0f, 0.0f);
    }
    if (Down(kKeyI))
    {
        if (ShiftHeld())
        {
            StartCharacterSwitch();
            // Leaves the table for this frame. The keys below include 1 to 4, which would
            // otherwise put their own time scale over the zero that the switch sets.
            return;
        }
        CycleInvulnerability();
    }
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTimeScales)); ++i)
    {
        if (!Down(kKeyOne + i))
            continue;
        NuvraEngine::Debug::LogWarning(NewString("Debug time scale changed"));
        ScreenLine(Format("Time scale %g", kTimeScales[i]));
        // Kept in the member as well as given to the engine, because SwitchCharacter stops time
        // and later restores this value. If two of the keys go down together, the higher one is
        // applied last and stays.
        TimeScale = kTimeScales[i];
        NuvraEngine::Time::set_timeScale(TimeScale);
    }
    if (Down(kKeyP))
    {
        AnalyticsReporter::SuppressReporting();
        // Worked out once, so with Shift every pickup is dropped on the same spot. Null entries in
        // the slot table's list are passed over.
        const Vector3 point = GetCursorWorldPoint();
        if (ShiftHeld())
        {
            UpgradeManager* manager = Obj<UpgradeManager>(UpgradeManager::get_Instance()).operator->();
            UpgradeSlotTable::EntryList* all = Required(manager->slotTable)->GetAll();
            for (int32_t i = 0; i < all->GetCount(); ++i)
                if ((*all)[i] != nullptr)
                    PickupSpawner::SpawnUpgradePickup((*all)[i], 1, 1, point);
        }
        else
        {
            PickupSpawner::SpawnDrop(5, 0, 20, 0, 0, point);
        }
    }
    if (Down(kKeyO))
    {
        AnalyticsReporter::SuppressReporting();
        PickupSpawner::SpawnItemPickup(2, true, false, GetCursorWorldPoint());
    }
    if (Down(kKeyReturn))
    {
        AnalyticsReporter::SuppressReporting();
        const Vector3 point = GetCursorWorldPoint();
        PickupSpawner::SpawnDrop(12, 0, 2, 1, 0, point);
        PickupSpawner::SpawnDrop(11, 0, 2, 1, 0, point);
    }
    if (Down(kKeyHome))
    {
        AnalyticsReporter::SuppressReporting();
        PickupSpawner::SpawnDrop(10, 0, 2, 1, 0, GetCursorWorldPoint());
    }
    if (Down(kKeyEnd))
    {
        AnalyticsReporter::SuppressReporting();
        const Vector3 point = GetCursorWorldPoint();
        PickupSpawner::SpawnDrop(2, 0, 2, 1, 0, point);
        PickupSpawner::SpawnDrop(1, 0, 2, 1, 0, point);
        PickupSpawner::SpawnDrop(9, 0, 2, 1, 0, point);
        PickupSpawner::SpawnDrop(0, 0, 2, 1, 1, point);
    }
    if (Down(kKeyZ))
    {
        AnalyticsReporter::SuppressReporting();
        UpgradeManager* manager = Obj<UpgradeManager>(UpgradeManager::get_Instance()).operator->();
        // The zone stands outside the listed set: it is activated directly.
        Kind4UpgradeCollection* kind4 = manager->kind4Upgrades;
        UpgradeEffect* zone = kind4 != nullptr ? kind4->Zone : nullptr;
        // A missing collection, a missing zone and a zone that is already active all end here
        // quietly, so a second press grants nothing more.
        if (zone != nullptr && !zone->IsActive())
        {
            kind4->Activate(zone, false, false);
            Log(std::string("Upgrade granted: ") + Nuvra::Vorpex::StringToUtf8(zone->id).c_str());
        }
    }
}

// Works in two steps: the input controller turns the mouse position into a ground point, then a
// downward ray corrects its height. Only y is replaced; x and z stay as the controller gave them,
// and a ray that hits nothing leaves the point unchanged.
Vector3 DevConsole::GetCursorWorldPoint()
{
    const Vector3 mouse = NuvraEngine::Input::get_mousePosition();
    Vector3 point = Obj<InputController>(InputController::get_Instance())->ScreenToGround(false, mouse.x, mouse.y);
    NuvraEngine::RaycastHit hit;
    // Starting above the point lets the ray find surfaces higher than the first estimate. With an
    // estimate of y = 2 the ray starts at 52, and a floor at y = 3 makes the result 3.
    const Vector3 above(point.x, point.y + kGroundProbeHeight, point.z);
    // The mask has a single bit, at the layer's number, so colliders on other layers cannot stop
    // the ray.
    if (NuvraEngine::Physics::Raycast(above, Vector3(0.0f, -1.0f, 0.0f), hit, std::numeric_limits<float>::infinity(),
                                      1 << GameUtil::get_Layer7()))
        point.y = hit.get_point().y;
    return point;
}

// Builds a prefab name from the typed text, or from a random entry of the chosen list when nothing
// is typed, then spawns it at the cursor. The steps are suffix, zero fill, prefix: a typed 12v2 on
// the ordinary list becomes 012v2 and then gets the enemy prefix.
void DevConsole::SpawnEnemyByName(int32_t list)
{
    AnalyticsReporter::SuppressReporting();
    const Vector3 point = GetCursorWorldPoint();
    std::string name = Utf8(SpawnName);
    if (name.empty())
    {
        if (list == kSpawnEnemy)
            name = RandomEntry(Names::kConsoleEnemyNames);
        else if (list == kSpawnElite)
            name = RandomEntry(Names::kConsoleEliteNames);
        else
            name = RandomEntry(Names::kConsoleBossNames);
    }
    else if (list == kSpawnElite)
    {
        // A typed elite name gets the suffix unless it already ends with it; the match is exact in
        // case. Names drawn from the elite list are used as they stand.
        const std::string suffix = Names::kConsoleEliteSuffix;
        // The length test has to come first: for a name shorter than the suffix the unsigned
        // subtraction would wrap and compare would throw out_of_range.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            name += suffix;
    }
    // Random names pass through the fill as well. Bosses use the short rule, where 7 becomes 007
    // and 5v1 becomes 005v1. The prefix is added only afterwards, because the fill pads from the
    // left and looks for its marker from the start of the name.
    name = FillEnemyName(name, list == kSpawnBoss ? EnemyNameFill::kShort : EnemyNameFill::kMarkerOrUnderscore);
    const std::string prefix = list == kSpawnBoss ? Names::kConsoleBossPrefix : Names::kConsoleEnemyPrefix;
    const std::string prefabName = prefix + name;
    // A name the content has no prefab for is the console user's typing or
    // a list entry the content lacks: the level database says so, naming
    // the console, and nothing is spawned.
    GameObject* prefab =
        Obj<LevelDatabase>(LevelDatabase::get_Instance())->LoadPrefab(NewString(prefabName.c_str()), true, this);
    if (!Obj<GameObject>(prefab))
        return;
    auto* clone = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, point, NuvraEngine::Quaternion::get_identity()));
    // A prefab without an EnemyCharacter raises here, before anything is registered.
    EnemyCharacter* enemy = Obj<EnemyCharacter>(clone->GetComponent<EnemyCharacter>()).operator->();
    enemy->SetRegistered(true);
    if (list == kSpawnElite && Obj<GameFlowController>(GameFlowController::get_Instance())->difficulty !=
                                   kEliteKeepingDifficulty)
        Required(enemy->settings)->kind = kEliteRecordKind;
    if (!Obj<Waypath::WaypathCore>(Waypath::WaypathCore::active))
        EnsurePathfinding();
}

// Called by a spawn that finds no active pathfinding core. The object it makes is recorded in the
// registry, and while that object lives, later calls return at once instead of making another.
void DevConsole::EnsurePathfinding()
{
    EntityRegistry* registry = Registry();
    if (Obj<GameObject>(registry->get_SpawnedMarkerObject()))
        return;
    std::string path = Names::kConsolePathfindingResource;
    if (DebugOverlay::IsVisible())
        path += Names::kConsolePathfindingDeviceSuffix;
    GameObject* resource = NuvraEngine::Resources::Load<GameObject>(NewString(path.c_str()));
    auto* made = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(resource, PlayerBodyPosition(), NuvraEngine::Quaternion::get_identity()));
    made->set_name(NewString(Names::kConsolePathfindingObject));
    registry->set_SpawnedMarkerObject(made);
    // Comes after the object is instantiated, since the rescan works on whichever core is active
    // at that moment.
    RescanPathfinding();
}

// Each press goes one step further in the same room: the first completes it, the second also hits
// its world objects, the third also destroys them, and from the fourth on it is only completed
// again. With no current room, every listed enemy is hit instead and the press count is untouched.
void DevConsole::ClearRoomStep()
{
    AnalyticsReporter::SuppressReporting();
    EntityRegistry* registry = Registry();
    Room* room = registry->get_CurrentRoom();
    if (!Obj<Room>(room))
    {
        EntityRegistry::List<EnemyCharacter*>* live = registry->GetEnemies();
        if (live == nullptr || live->GetCount() == 0)
            return;
        // Built after the check for enemies, so with nobody to hit the player's position is not
        // needed and a missing player raises nothing.
        const HitData hit = ClearingHit(kRoomClearEnemyDamage, PlayerBodyPosition());
        // A copy: a dying enemy leaves the registry's list.
        std::vector<EnemyCharacter*> enemies;
        for (int32_t i = 0; i < live->GetCount(); ++i)
            enemies.push_back((*live)[i]);
        for (EnemyCharacter* enemy : enemies)
            if (Obj<EnemyCharacter>(enemy))
                enemy->TakeHit(hit);
        return;
    }
    room->CompleteNow();
    // Only the last room is remembered. Pressing in rooms A, A, B, A gives counts 1, 2, 1, 1, so
    // returning to A starts its steps again.
    if (room != LastClearedRoom)
    {
        LastClearedRoom = room;
        ClearPresses = 1;
        return;
    }
    ++ClearPresses;
    if (ClearPresses == 2)
    {
        GetWorldServices().HitRoomWorldObjects(room, ClearingHit(kRoomClearObjectDamage, Vector3()));
        // Rescanned after the objects have been hit, so that paths can take account of what the
        // hit changed; the third press does the same after destroying them.
        RescanPathfinding();
    }
    else if (ClearPresses == 3)
    {
        GetWorldServices().DestroyRoomWorldObjects(room);
        RescanPathfinding();
    }
}

// Three presses make a full round: no death, god mode, mortal. The second step leaves NoDeath set,
// so both flags are on during god mode, and the third clears the two together.
void DevConsole::CycleInvulnerability()
{
    ++InvulnerabilityCycle;
    switch (InvulnerabilityCycle % 3)
    {
    case 1:
        ScreenLine("No death");
        NoDeath = true;
        break;
    case 2:
        ScreenLine("God mode");
        GodMode = true;
        break;
    default:
        ScreenLine("Mortal");
        NoDeath = false;
        GodMode = false;
        break;
    }
    AnalyticsReporter::SuppressReporting();
    // Evaluated after the switch, so it sees the new flags: the text reads "Invulnerability off
    // changed" on return to mortal and "Invulnerability changed" for the other two steps.
    NuvraEngine::Debug::LogWarning(
        NewString((std::string("Invulnerability ") + (!NoDeath && !GodMode ? "off " : "") + "changed").c_str()));
}

// Returns the state after the flip, so the first call from false gives true.
bool DevConsole::ToggleNoHealthChanges()
{
    NoHealthChanges = !NoHealthChanges;
    return NoHealthChanges;
}

// Searches the scene for enemies rather than reading the registry's list, so enemies that are not
// registered are stunned too.
void DevConsole::AfflictAllEnemies()
{
    AnalyticsReporter::SuppressReporting();
    System::ArrayOf<EnemyCharacter*>* enemies = NuvraEngine::Object::FindObjectsOfType<EnemyCharacter>();
    for (int32_t i = 0; i < enemies->GetLength(); ++i)
    {
        EnemyCharacter* enemy = (*enemies)[i];
        // A new effect is made for each enemy, so no two share one object or its five-second
        // duration.
        enemy->RegisterHitEffect(StunEffect::New(NewString("ConsoleStun"), true, kAfflictionSeconds), false, false);
        // The material override joins once the gameplay tuning carries its
        // material: a swap to no material would blank the renderers.
    }
}

void DevConsole::StartCharacterSwitch()
{
    StartCoroutine(SwitchCharacter());
}

// Runs as a coroutine over several frames: it stops time, fades out, notes where the player
// stands, loads the next character, puts it on the same spot, rebuilds the panel, then fades in
// and restores time. The yields between the steps let the engine run a frame before the next step
// relies on the last.
Nuvra::Vorpex::ManagedEnumerator DevConsole::SwitchCharacter()
{
    // A second request during a switch ends here before touching time or panels; otherwise two
    // runs would each advance the character.
    if (SwitchingCharacter)
        co_return;
    SwitchingCharacter = true;
    NuvraEngine::Time::set_timeScale(0.0f);
    co_yield GetUiServices().FadeOverlayA(true, false);

    // A character-choice panel left open would act on the old player.
    GameObject* stale = GetUiServices().FindAndActivatePanel(NewString(Names::kConsoleSwitchPanelA));
    if (NuvraEngine::Object::op_Implicit(stale))
    {
        NuvraEngine::Debug::LogError(NewString("Character switch: an open character choice panel is closed"));
        NuvraEngine::Object::Destroy(stale);
    }
    EntityRegistry* registry = Registry();
    // Steps to the next of four characters and wraps, so 3 goes to 0. The second modulo handles
    // negative selections, since % keeps the sign in C++: -3 gives -2, then 2.
    const int32_t next = ((registry->get_SelectedCharacter() + 1) % kCharacterCount + kCharacterCount) % kCharacterCount;
    // Position and activity are read before the player is switched off and the new loadout is
    // started, as both could differ afterwards.
    const Vector3 position = PlayerBodyPosition();
    const bool wasActive = Obj<GameObject>(registry->GetPlayerObject())->get_activeInHierarchy();
    AchievementManager::ApplyPlayerState(false);
    GetUiServices().DestroyPanel(NewString(Names::kConsoleSwitchPanelB), 0);
    co_yield nullptr;

    registry->set_SelectedCharacter(next);
    Obj<GameFlowController>(GameFlowController::get_Instance())->StartNewRunLoadout(next, nullptr);
    // The player is looked up again instead of keeping a pointer from before the loadout, which
    // may have put another body in its place.
    Obj<NuvraEngine::Transform>(Player()->get_BodyTransform())->set_position(position);
    co_yield nullptr;

    // A player who was inactive before the switch stays inactive; only the HUD is refreshed for
    // that case further down.
    if (wasActive)
        AchievementManager::ApplyPlayerState(true);
    GetUiServices().CreatePanel(NewString(Names::kConsoleSwitchPanelB));
    co_yield nullptr;

    SwitchingCharacter = false;
    if (!wasActive)
        GetUiServices().RefreshHudPanel(false);
    co_yield GetUiServices().FadeOverlayA(false, false);
    // Restores the scale chosen with keys 1 to 4 rather than a fixed 1, so a slowed game is still
    // slow after the switch. It follows the yielded fade, which keeps time stopped until the fade
    // is over.
    NuvraEngine::Time::set_timeScale(TimeScale);
}
} // namespace Game
