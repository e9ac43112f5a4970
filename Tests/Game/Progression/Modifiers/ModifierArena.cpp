/*
 * Builds the world that modifier tests play in and the helpers that read results back from it.
 * ModifierWorld sets up a fresh save, the tracker, a player, tuning, HUD, camera and upgrade
 * table, and must exist before PlaceRoom, which fills the floor lists of the tuning it made.
 * PlaceRoom returns a driver that stands in for the room's own frame: StartRoom creates the
 * modifier from the room's data, Update activates and ticks it, Complete and Destroyed finish it.
 * The modifier is held by the room and not by the driver, so each step looks it up there. Marks,
 * Statistics and TakeNeighbourCalls turn the outcome into text for comparison.
 */
#include "Tests/Game/Progression/Modifiers/ModifierArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <filesystem>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The names are joined to the statistic prefixes to form ids, so their spelling has to stay
// exactly as it is, "Chtulhu" included. A changed name would define a different statistic.
constexpr const char* kKindNames[] = {"InfiniteCharges", "NoCharges",     "GoldenEnemies", "IcyFloor",
                                      "HeavenOrHell",    "GlitchedRelic", "Vortex",        "ResourceSteal",
                                      "HellOrHell",      "Wind",          "NoUi",          "Chtulhu"};

LeveledUpgrade* Entry(const char* id)
{
    LeveledUpgrade* entry = New<LeveledUpgrade>();
    entry->id = NewString(id);
    entry->level = 1;
    return entry;
}

// Matches the name of the object that carries the renderer and takes the first hit. It returns the
// shared material, not a copy, or null when no renderer has that name.
NuvraEngine::Material* MaterialOf(GameObject* root, const char* child)
{
    auto* renderers = root->GetComponentsInChildren<NuvraEngine::Renderer>();
    for (int32_t at = 0; at < renderers->GetLength(); ++at)
    {
        if (Utf8((*renderers)[at]->get_gameObject()->get_name()) == child)
            return (*renderers)[at]->get_sharedMaterial();
    }
    return nullptr;
}

// A copy of a material under its own name.
NuvraEngine::Material* NamedCopy(NuvraEngine::Material* floor, const char* name)
{
    NuvraEngine::Material* icy = NuvraEngine::Material::New(floor);
    icy->set_name(NewString(name));
    return icy;
}

void MakeTracker()
{
    ProgressTracker* tracker = GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    // Each id becomes a definition of the kRun sort. With the two totals and two ids for each of
    // the twelve kinds, the tracker ends up with 2 + 12 * 2 = 26.
    auto add = [tracker](const std::string& id) { tracker->definitions->Add(Definition(id.c_str(), kRun)); };
    add(RunModifier::kActivatedTotalStat);
    add(RunModifier::kActivatedRoomsStat);
    for (const char* name : kKindNames)
    {
        add(std::string(RunModifier::kActivationStatPrefix) + name);
        add(std::string(RunModifier::kEndStatPrefix) + name);
    }
    // Loads only after the definitions are in the list, then resets category 1, the category that
    // Statistics reads, so the counts start afresh.
    tracker->Load();
    tracker->ResetCategory(1);
}
} // namespace

// Needs the room and its data, which PlaceRoom sets. The room holds the modifier before Setup
// runs, so it can already be found there. When the record yields no modifier, the room is given
// null and null is returned.
RunModifier* ModifierRoomDriver::StartRoom()
{
    RunModifier* modifier = RunModifier::CreateForRecord(room->get_Data());
    room->set_Modifier(modifier);
    if (modifier != nullptr)
        modifier->Setup(room);
    return modifier;
}

void ModifierRoomDriver::Update()
{
    RunModifier* modifier = get_Modifier();
    // Activates in the frame the countdown reaches 0, and once only, since a count of 0 is not
    // lowered further. With 2, the first frame leaves 1 and the second activates; with 0 from the
    // start, nothing is activated.
    if (framesToActivation > 0 && --framesToActivation == 0 && modifier != nullptr)
        modifier->Activate(room);
    // Runs after the activation, so the modifier gets its first active tick in the same frame.
    // Ticks stop once the room is completed, though the modifier stays on the room until
    // Destroyed.
    if (!completed && modifier != nullptr)
        modifier->Update();
}

void ModifierRoomDriver::Complete()
{
    // Keeps OnRoomCleared to one call however often Complete is called. The flag is set even when
    // the room has no modifier.
    if (completed)
        return;
    if (RunModifier* modifier = get_Modifier())
        modifier->OnRoomCleared();
    completed = true;
}

void ModifierRoomDriver::Destroyed()
{
    // End comes before the room's reference is cleared, because get_Modifier reads that same
    // reference. A second call finds null and ends nothing.
    if (RunModifier* modifier = get_Modifier())
        modifier->End();
    room->set_Modifier(nullptr);
}

RunModifier* ModifierRoomDriver::get_Modifier() { return room->get_Modifier(); }

ModifierWorld::ModifierWorld(int32_t level)
{
    // Stored preferences and the save file go before the SaveStore is added below, so values left
    // by an earlier run cannot reach this world.
    NuvraEngine::PlayerPrefs::DeleteAll();
    std::filesystem::remove(SaveStore::GetSavePath());
    SetProgressClock(&m_Clock);
    // The count and the hook must both be set before the player is fetched further down, because
    // that code uses the player without a null check.
    m_Fakes.m_Progression.m_CharactersToSpawn = 1;
    // The body's character controller comes first, so the player finds it when it wakes.
    m_Fakes.m_Progression.m_AddCharacter = [](GameObject* body, int32_t) -> PlayerCharacter* {
        body->AddComponent<NuvraEngine::CharacterController>();
        return body->AddComponent<PlayerCharacter>();
    };
    GameObject* core = MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    DevConsole::get_Instance()->SaveGoals = true;
    core->AddComponent<SaveStore>();
    // The real store (and tracker) answers, in place of the store's fake.
    SaveStore::InstallService();
    MakeTracker();
    GameFlowController::get_Instance()->set_GameMode(0);
    GameFlowController::set_CurrentLevel(level);

    // The player with its health and charges.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    GameObject* body = player->get_gameObject();
    body->get_transform()->set_position(Vector3(0.0f, 1.0f, 0.0f));
    player->health = 5;
    player->maxHealth = 5;
    player->dashCharges = 2;
    player->abilityCharges = 1;

    // The modifier settings with quick gusts.
    RunTuning* settings = GameObject::New(S("Modifier Settings"))->AddComponent<RunTuning>();
    settings->gustEffect = LoadPrefab("Modifiers/Gust");
    // Falls in a straight line from 1 at time 0 to 0 at time 1, so time 0.25 gives 0.75.
    settings->gustCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    settings->firstGustDelay = 0.9f;
    settings->gustSpread = 0.0f;
    settings->goldenMaterial = NuvraEngine::Resources::Load<NuvraEngine::Material>(S("StatusIcons/SwapMaterial"));

    // The HUD on its UI manager; both stay inactive, only their calls matter.
    GameObject* uiObject = GameObject::New(S("UI Manager"));
    uiObject->SetActive(false);
    UiManager* ui = uiObject->AddComponent<UiManager>();
    HudPanel* hud = uiObject->AddComponent<HudPanel>();
    ui->hudScript = hud;
    // Set by hand, because the UI object is inactive and its components do not wake to do it
    // themselves.
    UiManager::Instance = ui;
    // The HUD's modifier effect: a named copy of an empty prefab at the anchor.
    GameObject* effect = GameObject::New(S("Modifier Effect"));
    effect->get_transform()->set_position(Vector3(0.0f, -40.0f, 0.0f));
    // The upgrade panel is used straight after the HudPanel is added, so the HudPanel has to bring
    // it along on its own.
    hud->upgradePanel->modifierEffectPrefab = effect;
    hud->upgradePanel->modifierEffectAnchor = GameObject::New(S("Modifier Effect Anchor"))->get_transform();

    // The camera rig: its vortex effect at full strength 1 and its cursor.
    GameObject* cameraObject = GameObject::New(S("Modifier Camera"));
    // Inactive while it is being wired, so that its components do not wake before their references
    // are set.
    cameraObject->SetActive(false);
    ImageEffect* vortex = cameraObject->AddComponent<ImageEffect>();
    vortex->strength = 1.0f;
    vortex->set_enabled(false);
    GameCamera* camera = cameraObject->AddComponent<GameCamera>();
    camera->fadeEffect = vortex;
    // The hit's and the last chance's overlays, hidden.
    camera->damageOverlay = GameObject::New(S("Damage Overlay"));
    camera->damageOverlay->SetActive(false);
    camera->criticalOverlay = GameObject::New(S("Critical Overlay"));
    camera->criticalOverlay->SetActive(false);
    // The debug overlay hidden, as the overlays ask it.
    if (DevConsole* console = DevConsole::get_Instance())
    {
        console->HideOverlay = true;
        console->ShowOverlay = false;
    }
    camera->cursorController = cameraObject->AddComponent<CursorController>();
    // The cursor keeps the mode it is given: its own frame (which follows the
    // pointer and the mouse) stays off.
    camera->cursorController->set_enabled(false);
    // Activated last: the components now wake with the fade effect, both overlays, the cursor
    // controller and the console flags in place.
    cameraObject->SetActive(true);
    EntityRegistry::get_Instance()->gameCameraCache = camera;

    // The slot table: the current entry and the override's one choice.
    UpgradeManager* manager = GameObject::New(S("Upgrade Manager"))->AddComponent<UpgradeManager>();
    manager->slotTable = New<UpgradeSlotTable>();
    manager->slotTable->entries = New<UpgradeSlotTable::EntryList>();
    // The current entry stands apart from the entries list, which stays empty. The override list
    // holds one entry, so a choice from it can only be "glitch" and needs no fixed random seed.
    manager->slotTable->current = Entry("steady");
    manager->slotTable->overrideEntries = New<UpgradeSlotTable::EntryList>();
    manager->slotTable->overrideEntries->Add(Entry("glitch"));

    // The three amounts differ, so a change to one resource cannot be mistaken for a change to
    // another.
    m_Fakes.m_Run.m_Resources = {{0, 7}, {2, 2}, {3, 1}};
}

// The clock is a member, so the pointer to it has to be withdrawn here, before the member is
// destroyed and the pointer left dangling.
ModifierWorld::~ModifierWorld() { SetProgressClock(nullptr); }

ModifierRoomDriver* ModifierWorld::PlaceRoom(int32_t kind)
{
    GameObject* object = InstantiatePrefab("Modifiers/ModifierRoom", Vector3(0.0f, 0.0f, 0.0f));
    Room* room = object->GetComponent<Room>();
    // StartRoom creates the modifier from this record, so the flag and the kind must be set before
    // it is called.
    room->data = RoomData::New(room->roomIndex);
    room->data->HasModifier = true;
    room->data->ModifierKind = kind;
    // The room's groups stand untriggered for these tests: a group with
    // nothing to spawn would clear itself in its first frame.
    for (int32_t group = 0; group < room->GetSpawnGroups()->GetCount(); ++group)
        (*room->GetSpawnGroups())[group]->set_enabled(false);

    // Floors 1 and 6 are the room's; no renderer of the room carries the
    // other levels' floors.
    RunTuning* settings = RunTuning::get_Instance();
    // Both lookups rely on the prefab's object names. A renamed floor would give null, and floor 1
    // is also the source of the copies for levels 2 to 5.
    NuvraEngine::Material* floor1 = MaterialOf(object, "Floor Level 1");
    NuvraEngine::Material* floor6 = MaterialOf(object, "Floor Level 6");
    for (int32_t level = 1; level <= 6; ++level)
    {
        const std::string floorName = "Floor Level " + std::to_string(level);
        // Levels 1 and 6 use the room's own materials, the others a renamed copy of floor 1. Level
        // 3, for example, gets a copy called "Floor Level 3", and the icy one is copied from that
        // as "Icy Floor 3". Both lists grow in step, so for the first room placed, level n stands
        // at index n - 1 in each.
        NuvraEngine::Material* floor = level == 1 ? floor1 : level == 6 ? floor6 : NamedCopy(floor1, floorName.c_str());
        settings->floorMaterials->Add(floor);
        const std::string icyName = "Icy Floor " + std::to_string(level);
        settings->icyFloorMaterials->Add(NamedCopy(floor, icyName.c_str()));
    }

    // The driver runs the modifier's life cycle in the room's place; the
    // room's own frame would tick the modifier a second time.
    room->set_enabled(false);
    ModifierRoomDriver* driver = object->AddComponent<ModifierRoomDriver>();
    // Must be set before the next frame, since the driver's Update goes through the room at once.
    // The modifier itself does not exist until StartRoom is called.
    driver->room = room;
    return driver;
}

// Raises the group's spawn event by hand, so its listeners meet an enemy although PlaceRoom
// switched the groups off. The enemy is placed inactive below the floor, and the group index must
// be within the room's list.
EnemyCharacter* SpawnThroughGroup(Room* room, int32_t group, const char* name)
{
    EnemyCharacter* enemy = PlaceInactive(name, Vector3(0.0f, -20.0f, 0.0f), 0.5f);
    (*room->GetSpawnGroups())[group]->RaiseSpawned(enemy);
    return enemy;
}

// Reads the enemy's state from its settings, timed effects, movement and health into one line, so
// a single comparison shows which marks a modifier set and which it left alone.
std::string Marks(EnemyCharacter* enemy)
{
    char line[160];
    std::snprintf(line, sizeof line, "golden %d, golden effect %d, sliding %d, one hit %d, bars hidden %d",
                  enemy->settings->get_Golden() ? 1 : 0,
                  enemy->FindTimedEffect(NewString("GoldenMaterial")) != nullptr ? 1 : 0,
                  enemy->movement->sliding ? 1 : 0, enemy->health->get_OneHit() ? 1 : 0,
                  enemy->health->get_BarsHidden() ? 1 : 0);
    return line;
}

// The name must be spelled as in kKindNames, because the ids are built with the same prefixes as
// the definitions. The two totals are shared by all kinds, so they also count activations of other
// ones.
std::string Statistics(const char* name)
{
    auto value = [](const std::string& id) { return ProgressTracker::GetStatValue(S(id.c_str()), 1, -1); };
    char line[160];
    std::snprintf(line, sizeof line, "activated %d, totals %d %d, ended %d",
                  value(std::string(RunModifier::kActivationStatPrefix) + name),
                  value(RunModifier::kActivatedTotalStat), value(RunModifier::kActivatedRoomsStat),
                  value(std::string(RunModifier::kEndStatPrefix) + name));
    return line;
}

// Interface calls come first, then presentation calls, so the order between the two groups is not
// kept. Both lists are emptied, and the next call returns only what has happened since.
std::vector<std::string> TakeNeighbourCalls(ModifierWorld& world)
{
    std::vector<std::string> calls;
    for (std::vector<std::string>* list : {&world.m_Fakes.m_Ui.m_Calls, &world.m_Fakes.m_Presentation.m_Calls})
    {
        calls.insert(calls.end(), list->begin(), list->end());
        list->clear();
    }
    return calls;
}

// A test that calls PlaceRoom needs this registration, because the driver is added there as a
// component.
void RegisterModifierTestClasses()
{
    RegisterArenaScripts();
    ModifierRoomDriver::VorpexClass();
}
} // namespace Game::Testing

// Update is listed so that the engine can call it each frame. StartRoom, Complete and Destroyed
// are not, so the engine's frame does not run them.
VORPEX_BEGIN_CLASS(Game::Testing::ModifierRoomDriver, "Game.Testing", "ModifierRoomDriver",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(room, kFieldPublic)
    VORPEX_FIELD(framesToActivation, kFieldPublic)
    VORPEX_FIELD(completed, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
