// The encounter of a combat room: its layout text becomes spawn groups
// under a container of the room, with the extra entries, bonus counts and
// group seeds drawn inside the record's seeded section; the room completes
// (its exit opens, or its reward comes) once every group has finished and
// no enemy the room registered lives.

#include "Game/World/Rooms/RoomEncounter.h"

#include "Game/Combat/HitData.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Sequences/LevelExitSequence.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Run/Rooms/RoomSeededSection.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Pickups/RefillDispenser.h"
#include "Game/World/Rooms/LayoutText.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/RoomExit.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Text/TextReader.h"

#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <functional>
#include <random>
#include <string>

namespace Game
{
namespace
{
// The room's refill dispensers watch the player only while its fight runs.
void SetRoomDispensersArmed(Room* room, bool on)
{
    // Safe to call with no room: a room or dispenser that fails the engine's object test is
    // skipped, and so is a null array.
    if (!NuvraEngine::Object::op_Implicit(room))
        return;
    System::ArrayOf<RefillDispenser*>* dispensers = room->GetComponentsInChildren<RefillDispenser>();
    for (int32_t i = 0; dispensers != nullptr && i < dispensers->GetLength(); ++i)
    {
        RefillDispenser* dispenser = (*dispensers)[i];
        if (!NuvraEngine::Object::op_Implicit(dispenser))
            continue;
        if (on)
            dispenser->Arm();
        else
            dispenser->Disarm();
    }
}
} // namespace

namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// Extra entries take a prefab of this number range (upper bound excluded).
constexpr int32_t kExtraFirst = 1;
constexpr int32_t kExtraEnd = 6;
// Exits and spawn groups are both placed with this turn about x; the level exit is placed without
// rotation.
constexpr float kPlacedTilt = 270.0f;
constexpr int32_t kHardDifficulty = 2;
constexpr int32_t kGuidedMode = 2;
// The guided challenge room, and the slot it falls back on without the override.
constexpr int32_t kChallengeRoomKind = 7;
constexpr int32_t kChallengeFallbackSlot = 3;

// Null becomes an empty string, so the log lines can join the result without a test of their own.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str();
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }

// Turns an instance that fails the object test into a plain null, so callers can test the pointer
// directly.
LevelDatabase* Database()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    return Object::op_Implicit(data) ? data : nullptr;
}

// Reads the layout's lines in order until its end or its end marker; a
// malformed line is an error entry naming the layout and line, and the
// rest of the layout is still read.
void ReadLayout(TextReader* reader, const std::string& path, const std::function<bool(const LayoutLine&)>& take)
{
    // Counts each line read, malformed ones too, so the number in an error matches the line's
    // place in the text.
    int32_t number = 0;
    while (System::String* raw = reader->ReadLine(false))
    {
        ++number;
        const LayoutLine line = ParseLayoutLine(Utf8(raw));
        if (line.m_Kind == LayoutLineKind::kEnd)
            return;
        if (line.m_Kind == LayoutLineKind::kMalformed)
        {
            NuvraEngine::Debug::LogError(NewString(("Room encounter: layout " + path + " line " +
                                                    std::to_string(number) + " skipped: " + line.m_Error)
                                                       .c_str()));
            continue;
        }
        // The callback steers the read: false ends it early, as when PlaceExitOnly has found its
        // exit line or LoadLayout has no usable group prefab.
        if (!take(line))
            return;
    }
}

// Null stands for a null path, a failed load and an asset of another class alike. The static_cast
// below relies on the class check before it.
NuvraEngine::TextAsset* LoadLayoutText(System::String* path)
{
    if (path == nullptr)
        return nullptr;
    Object* loaded = NuvraEngine::Resources::Load(path);
    if (loaded == nullptr || !loaded->GetScriptingClass()->IsSubclassOf(NuvraEngine::TextAsset::VorpexClass()))
        return nullptr;
    return static_cast<NuvraEngine::TextAsset*>(loaded);
}

PlacementEntry* NewEntry(System::String* name, Vector3 position, bool flag)
{
    PlacementEntry* entry = Nuvra::Vorpex::New<PlacementEntry>();
    entry->id = name;
    entry->position = position;
    entry->atLimit = flag;
    return entry;
}

// The console's persistence switch off: nothing is written.
bool NoSaveSwitchOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return Object::op_Implicit(console) && !console->SaveProgress;
}

void Preload(System::String* name, Object* asker)
{
    if (LevelDatabase* data = Database())
        data->LoadPrefab(name, true, asker);
}
} // namespace

void LayoutReadyEvent::Invoke() { DynamicInvoke(nullptr); }

void RoomEncounter::PlayClearedSound()
{
    Log("Room encounter: cleared sound on level " + std::to_string(GameFlowController::get_CurrentLevel()));
    GameAudioManager::PlaySoundWithLevel(NewString(Names::kRoomClearedSound));
}

void RoomEncounter::add_LayoutReady(LayoutReadyEvent* handler) { Nuvra::Vorpex::CombineHandler(LayoutReady, handler); }
void RoomEncounter::remove_LayoutReady(LayoutReadyEvent* handler)
{
    Nuvra::Vorpex::RemoveHandler(LayoutReady, handler);
}

System::Collections::Generic::List<SpawnGroup*>* RoomEncounter::get_Groups()
{
    // Bound by reference, so a list made here is stored in the room itself. The encounter keeps no
    // copy; room and encounter share one list.
    Room::SpawnGroupList*& groups = Checked(room)->spawnGroups;
    if (groups == nullptr)
        groups = Nuvra::Vorpex::New<Room::SpawnGroupList>();
    return groups;
}

// Tests the room first because get_Groups passes it through Checked; without a room the count is
// 0.
int32_t RoomEncounter::get_GroupCount() { return Object::op_Implicit(room) ? get_Groups()->GetCount() : 0; }

// Binds the encounter to its room, moves the path graphs there and settles whether the room is
// already cleared. Begin must come last, since it reads that answer to choose between loading the
// layout and just arming.
void RoomEncounter::Init(Room* owner)
{
    room = Checked(owner);
    // CheckLayoutCleared does nothing without this flag. Setup, which fills rooms by kind, does
    // not set it.
    runsLayout = true;
    completed = false;
    roomNumber = owner->get_RoomIndex();
    roomKind = Checked(owner->get_Data())->Kind;
    // All graph centres move to the room's position before the one Scan, so the scan works from
    // the new centres.
    if (Waypath::WaypathCore* core = Waypath::WaypathCore::active; Object::op_Implicit(core) && core->graphs != nullptr)
    {
        const Vector3 centre = owner->get_transform()->get_position();
        for (int32_t i = 0; i < core->graphs->GetLength(); ++i)
            (*core->graphs)[i]->center = centre;
        core->Scan();
    }
    RoomData* data = owner->get_Data();
    if (CurrentGameMode() == kGuidedMode)
    {
        // A guided run counts a room kind done once the controller says so.
        GameUiController* gameUi = GameUiController::get_Instance();
        if (Object::op_Implicit(gameUi) && gameUi->IsRoomKindEnabled(roomKind))
        {
            // Any kind but 7 counts as cleared here. Kind 7 needs the override flag or, failing
            // that, slot 3 in use. So kind 4 gives true at once, while kind 7 with the flag off
            // gives whatever IsSlotUsed(3) says.
            cleared = roomKind != kChallengeRoomKind ? true
                      : gameUi->get_OverrideFlag() ? true
                                                   : gameUi->IsSlotUsed(kChallengeFallbackSlot);
            Begin();
            return;
        }
    }
    cleared = data->IsCleared;
    // A cleared room never reaches LoadLayout, which would place the exit, so it is placed here.
    // The test on exitObject prevents a second one.
    if (cleared && data->HasExit() && !Object::op_Implicit(exitObject))
        PlaceExitOnly();
    Begin();
}

// Loads the layout just for a room that is not held by an event, has no finished group and is not
// cleared. The others spawn nothing here and are merely unlocked and armed after a delay.
void RoomEncounter::Begin()
{
    SoundFacade::set_GlobalValue(2.0f);
    if (room->get_HeldByEvent() || finishedGroups > 0 || cleared)
        StartCoroutine(ArmLaterRoutine());
    else
        StartCoroutine(LoadLayoutRoutine());
}

Nuvra::Vorpex::ManagedEnumerator RoomEncounter::ArmLater()
{
    co_yield NuvraEngine::WaitForSeconds::New(kArmLaterDelay);
    // Tested again because the room may have gone during the wait.
    if (Object::op_Implicit(room))
        room->ReleaseEntryLock();
    armed = true;
}

// Takes a world position. exitObject is set as the last step, so after a failure it keeps its
// former value; callers test exitObject, not a return value, to learn whether there is an exit.
void RoomEncounter::PlaceExit(Vector3 at, NuvraEngine::Transform* parent)
{
    LevelDatabase* data = Database();
    GameObject* prefab = data != nullptr ? data->SpawnPrefabB : nullptr;
    if (!Object::op_Implicit(prefab))
    {
        NuvraEngine::Debug::LogError(NewString("Room encounter: the level database has no exit prefab"));
        return;
    }
    Object* clone = Object::Instantiate(prefab, at, Quaternion::Euler(kPlacedTilt, 0.0f, 0.0f));
    GameObject* placed = NuvraEngine::CheckedCast<GameObject>(clone);
    placed->get_transform()->set_parent(parent);
    RoomExit* exit = placed->GetComponentInChildren<RoomExit>(true);
    if (!Object::op_Implicit(exit))
    {
        NuvraEngine::Debug::LogError(NewString("Room encounter: the exit prefab has no RoomExit"));
        return;
    }
    exit->set_Owner(this);
    exitObject = exit;
}

// Reads the layout for the exit's position alone and spawns no groups. The first exit line wins
// and ends the read; without one the last group's position serves, and with neither the room's
// origin. Groups at (4, 0, 2) and (10, 0, 6) with no exit line put the exit at origin + (10, 0,
// 6).
void RoomEncounter::PlaceExitOnly()
{
    System::String* path = Checked(room->get_Data())->GetDebugLabel();
    NuvraEngine::TextAsset* text = LoadLayoutText(path);
    if (text == nullptr)
        return;
    const Vector3 origin = room->get_transform()->get_position();
    Vector3 last = Vector3();
    bool exitLine = false;
    Vector3 exitAt;
    ReadLayout(TextReader::New(text), Utf8(path), [&](const LayoutLine& line) {
        if (line.m_Kind == LayoutLineKind::kGroup)
            last = line.m_Position;
        if (line.m_Kind != LayoutLineKind::kExit)
            return true;
        exitLine = true;
        exitAt = line.m_Position;
        return false;
    });
    PlaceExit(origin + (exitLine ? exitAt : last), room->get_transform());
}

// Can be called repeatedly: the exit is placed if there is none yet, and activated if it is not
// already active.
void RoomEncounter::OpenSideExit()
{
    if (!Object::op_Implicit(room))
        return;
    if (!Object::op_Implicit(exitObject))
    {
        const Vector3 middle = room->get_transform()->get_position();
        NuvraEngine::Transform* anchor = room->FindEntryAnchor();
        Vector3 at = middle;
        if (anchor != nullptr)
        {
            // Behind the anchor as seen from the middle; straight back along
            // -z when the anchor is the middle itself.
            const Vector3 entry = anchor->get_position();
            // Height is left out, so the setback runs level. With the middle at (10, 0, 10) and
            // the anchor at (13, 2, 14), the offset is (3, 0, 4), its length 5 and the direction
            // (0.6, 0, 0.8); the exit stands that way from (13, 0, 14), at the middle's height.
            Vector3 away(entry.x - middle.x, 0.0f, entry.z - middle.z);
            const float length = away.get_magnitude();
            // The threshold keeps a near-zero length out of the division.
            away = length > 0.01f ? away * (1.0f / length) : Vector3(0.0f, 0.0f, -1.0f);
            at = Vector3(entry.x, middle.y, entry.z) + away * kSideExitSetback;
        }
        PlaceExit(at, room->get_transform());
        if (!Object::op_Implicit(exitObject))
            return;
        const RoomData* data = room->get_Data();
        Log("Room encounter: side room " + std::to_string(data != nullptr ? data->Index : -1) + " exit at (" +
            std::to_string(static_cast<int>(at.x - middle.x)) + ", " + std::to_string(static_cast<int>(at.z - middle.z)) +
            ")");
    }
    if (!exitObject->get_Activated())
        exitObject->Activate();
}

// True means a level exit stands in the room and the room's own exit must stay shut; false tells
// Finish to activate exitObject instead. It applies to marked rooms below the boss arena level
// that already have an exit.
bool RoomEncounter::OpenLevelExit()
{
    const RoomData* data = room->get_Data();
    if (data == nullptr || !data->IsMarked || GameFlowController::get_CurrentLevel() >= Names::kBossArenaLevel ||
        !Object::op_Implicit(exitObject))
        return false;
    // A room's clear can be reported more than once; the floor keeps the
    // one level exit the first report placed.
    if (Object::op_Implicit(room->GetComponentInChildren<LevelExitSequence>(true)))
        return true;
    Object* resource = NuvraEngine::Resources::Load(NewString(kLevelExitResource));
    if (!Object::op_Implicit(resource))
    {
        NuvraEngine::Debug::LogError(NewString((std::string("Room encounter: room ") + std::to_string(data->Index) +
                                                " found no level exit at " + kLevelExitResource +
                                                "; its map exit opens instead")
                                                   .c_str()));
        return false;
    }
    NuvraEngine::Transform* stand = exitObject->get_transform();
    Object* clone = Object::Instantiate(resource, stand->get_position(), Quaternion::get_identity());
    auto* placed = NuvraEngine::CheckedCast<GameObject>(clone);
    // Parented to the room and not to the exit whose place it takes, because that exit's object is
    // deactivated below and would take its children with it.
    placed->get_transform()->set_parent(room->get_transform());
    LevelExitSequence* exit = placed->GetComponentInChildren<LevelExitSequence>(true);
    if (!Object::op_Implicit(exit))
    {
        // Removes the useless clone. The map exit has not been hidden yet, so Finish can still
        // open it after the false return.
        Object::Destroy(placed);
        NuvraEngine::Debug::LogError(NewString((std::string("Room encounter: ") + kLevelExitResource +
                                                " has no level exit sequence; room " + std::to_string(data->Index) +
                                                "'s map exit opens instead")
                                                   .c_str()));
        return false;
    }
    // Hidden only once the replacement is known to have its sequence; earlier, a failure would
    // leave the room with no way out.
    exitObject->get_gameObject()->SetActive(false);
    Log("Room encounter: room " + std::to_string(data->Index) + " opens the level exit");
    StartCoroutine(ActivateLevelExit(exit));
    return true;
}

// Activates the sequence after a yield, not in the same step that instantiated it, and tests it
// again in case it has gone meanwhile. The cast relies on the caller passing a LevelExitSequence.
Nuvra::Vorpex::ManagedEnumerator RoomEncounter::ActivateLevelExit(NuvraEngine::Component* exit)
{
    co_yield nullptr;
    if (Object::op_Implicit(exit))
        static_cast<LevelExitSequence*>(exit)->Activate();
}

// Works in stages: the lines become groups, spots and perhaps an exit; the seeded block adds
// extras, bonuses, a fallback exit and group seeds; then the counter and listeners are told. After
// a second wait the encounter is armed. Until then CheckLayoutCleared holds back, as a half-read
// layout could look finished.
Nuvra::Vorpex::ManagedEnumerator RoomEncounter::LoadLayout()
{
    // Static, so shared by all spawn groups; it is reset before this room places its first.
    SpawnGroup::ActiveCount = 0;
    co_yield NuvraEngine::WaitForSeconds::New(kLoadDelay);
    RoomData* data = Checked(room->get_Data());
    System::String* path = data->GetDebugLabel();
    NuvraEngine::TextAsset* text = LoadLayoutText(path);
    if (text == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString((std::string(Names::kMissingLayoutMessage) + Utf8(path)).c_str()));
        // Without a layout there is nothing to fight, so the room completes directly. Finish is
        // bypassed, and with it the reward, the exit and the save.
        room->Complete();
        co_return;
    }
    GameObject* roomObject = room->get_gameObject();
    GameObject* container = GameObject::New(NewString(Names::kGroupContainerName));
    container->get_transform()->set_parent(roomObject->get_transform());
    container->get_transform()->set_localPosition(Vector3());
    const Vector3 origin = roomObject->get_transform()->get_position();
    Nuvra::Vorpex::GCVector<System::Object*> keep;
    std::vector<Vector3> spots;
    // Already a world position, unlike the room-relative one PlaceExitOnly keeps. It starts at the
    // room's origin, the fallback for a layout without groups.
    Vector3 lastGroup = origin;
    bool exitPlaced = false;
    auto* groups = get_Groups();
    // The list belongs to the room and may hold earlier groups; clearing it makes groupIndex start
    // at 0 again.
    groups->Clear();
    LevelDatabase* database = Database();
    GameObject* groupPrefab = database != nullptr ? database->SpawnPrefabA : nullptr;
    layoutReader = TextReader::New(text);
    ReadLayout(layoutReader, Utf8(path), [&](const LayoutLine& line) {
        switch (line.m_Kind)
        {
        case LayoutLineKind::kSpot:
            // Just collected for now: the shuffle below needs the full set, and the extras go to
            // group 0, which may not have been read yet.
            spots.push_back(line.m_Position);
            break;
        case LayoutLineKind::kExit:
            if (data->HasExit())
            {
                Log("Room encounter: exit line at (" + std::to_string(static_cast<int>(line.m_Position.x)) + ", " +
                    std::to_string(static_cast<int>(line.m_Position.z)) + ") in " + Utf8(path));
                PlaceExit(origin + line.m_Position, container->get_transform());
                // Taken from exitObject because PlaceExit can fail; if there is still no exit, the
                // fallback after the read tries again.
                exitPlaced = Object::op_Implicit(exitObject);
            }
            break;
        case LayoutLineKind::kGroup:
        {
            const Vector3 at = origin + line.m_Position;
            // Recorded before the prefab checks, so the fallback exit has this position even when
            // the group cannot be made.
            lastGroup = at;
            if (!Object::op_Implicit(groupPrefab))
            {
                NuvraEngine::Debug::LogError(NewString("Room encounter: the level database has no spawn-group prefab"));
                // Ends the read, not the routine: later lines are ignored, and the rest runs with
                // the groups made so far.
                return false;
            }
            Object* clone = Object::Instantiate(groupPrefab, at, Quaternion::Euler(kPlacedTilt, 0.0f, 0.0f));
            GameObject* placed = NuvraEngine::CheckedCast<GameObject>(clone);
            SpawnGroup* group = placed->GetComponent<SpawnGroup>();
            if (!Object::op_Implicit(group))
            {
                NuvraEngine::Debug::LogError(NewString("Room encounter: the spawn-group prefab has no SpawnGroup"));
                Object::Destroy(placed);
                return false;
            }
            group->pendingEntries = Nuvra::Vorpex::New<SpawnGroup::EntryList>();
            // The count before this group is added, so the first group gets 0 and the index
            // matches its place in the list.
            group->groupIndex = groups->GetCount();
            for (const LayoutEntryLine& entry : line.m_Entries)
            {
                System::String* name = NewString(entry.m_Name.c_str());
                Preload(name, this);
                group->pendingEntries->Add(NewEntry(name, entry.m_Position, false));
            }
            group->pendingCount = group->pendingEntries->GetCount();
            placed->get_transform()->set_parent(container->get_transform());
            // Comes after the entries, count, index and parent are set, so the group is complete
            // when it is activated. Its seed follows later, in the seeded block.
            placed->SetActive(true);
            groups->Add(group);
            Log("Room encounter: group " + std::to_string(group->groupIndex) + " with " +
                std::to_string(line.m_Entries.size()) + " entries at (" + std::to_string(static_cast<int>(at.x)) +
                ", " + std::to_string(static_cast<int>(at.z)) + ")");
            break;
        }
        default:
            break;
        }
        return true;
    });
    layoutReader = nullptr;

    {
        // Lives to the end of this block. The draws inside run in a fixed order of extras,
        // bonuses, then group seeds; adding, dropping or moving one changes what the same record
        // yields.
        const RoomSeededSection section(data);
        const int32_t difficulty = CurrentDifficulty();
        // Either way at most two extras are added: 1 + 1 on hard, 0 + 2 otherwise. The first ones
        // get atLimit false and the rest true, so hard gives one of each and the other
        // difficulties two with true.
        const int32_t first = difficulty == kHardDifficulty ? 1 : 0;
        const int32_t second = difficulty == kHardDifficulty ? 1 : 2;
        // The spots' order does not follow the room's seed.
        std::mt19937 shuffle(static_cast<uint32_t>(SpawnGroup::NextTickSeed()));
        // Shuffles from the back with its own generator, leaving the engine's random sequence
        // untouched. With three spots, index 2 swaps with one of 0 to 2, then index 1 with 0 or 1.
        // The size is cast to signed before the subtraction, so an empty list gives -1 and the
        // loop does not run.
        for (int32_t i = static_cast<int32_t>(spots.size()) - 1; i >= 1; --i)
            std::swap(spots[static_cast<size_t>(i)],
                      spots[static_cast<size_t>(std::uniform_int_distribution<int32_t>(0, i)(shuffle))]);
        // Stops at the spots available, so one spot gives one extra. All extras join group 0,
        // hence the test for a group, and its pendingCount is refreshed to match its list.
        for (int32_t k = 0; k < static_cast<int32_t>(spots.size()) && groups->GetCount() > 0 && k < first + second;
             ++k)
        {
            // Draws 1 to 5; a draw of 3 names the prefix followed by 3.
            const int32_t number = NuvraEngine::Random::Range(kExtraFirst, kExtraEnd);
            System::String* name = NewString((std::string(Names::kExtraEntryPrefix) + std::to_string(number)).c_str());
            (*groups)[0]->pendingEntries->Add(NewEntry(name, spots[static_cast<size_t>(k)], k >= first));
            (*groups)[0]->pendingCount = (*groups)[0]->pendingEntries->GetCount();
            Preload(name, this);
        }
        // Rooms with an exit or the special flag get no bonus, nor does a room without a database
        // to roll it.
        const int32_t bonus =
            (data->HasExit() || data->SpecialFlag || database == nullptr) ? 0 : database->RollPromotionCount(data);
        for (int32_t n = 0; n < bonus && groups->GetCount() > 0; ++n)
        {
            // Each bonus draws its group anew, so one group may collect several: with two groups
            // and a bonus of 3, a split of 3 and 0 is possible.
            SpawnGroup* group = (*groups)[NuvraEngine::Random::Range(0, groups->GetCount())];
            group->set_BonusCount(group->get_BonusCount() + 1);
        }
        if (data->HasExit() && !exitPlaced)
        {
            PlaceExit(lastGroup, container->get_transform());
            Log(std::string(Names::kExitAtLastGroupMessage) + Utf8(path));
        }
        for (int32_t i = 0; i < groups->GetCount(); ++i)
        {
            // The drawn value is dropped on purpose; the draw moves the generator on before its
            // seed is read for the next group.
            NuvraEngine::Random::Range(0.0f, 1.0f);
            (*groups)[i]->seed = NuvraEngine::Random::get_seed();
        }
    }
    if (WaveCounter* counter = WaveCounter::Open())
        counter->Show(groups->GetCount());
    // Raised after the seeded block has closed, so draws made by listeners fall outside it. The
    // groups are complete by now, but the encounter is not yet armed.
    if (LayoutReady != nullptr)
        LayoutReady->Invoke();
    co_yield NuvraEngine::WaitForSeconds::New(kArmDelay);
    if (Object::op_Implicit(room))
        room->ReleaseEntryLock();
    armed = true;
    SetRoomDispensersArmed(room, true);
}

// Adding an enemy twice keeps one entry. The check is for a null pointer and not the object test,
// so an enemy whose object is already gone can still be taken off the list.
void RoomEncounter::RegisterEnemy(EnemyCharacter* enemy, bool add)
{
    if (enemy == nullptr)
        return;
    if (add)
    {
        if (!ListContains(liveEnemies, enemy))
            liveEnemies->Add(enemy);
        return;
    }
    ListRemove(liveEnemies, enemy);
}

namespace
{
// The arena fight a room holds (its core), or null in any other room.
ArenaCore* RoomArenaCore(Room* room)
{
    // The search includes inactive children, so a core that is not switched on yet still marks the
    // room as an arena.
    ArenaCore* core = Object::op_Implicit(room) ? room->GetComponentInChildren<ArenaCore>(true) : nullptr;
    return Object::op_Implicit(core) ? core : nullptr;
}
} // namespace

void RoomEncounter::CheckLayoutCleared()
{
    // With no groups the count test passes at once (0 < 0 is false), so armed is what stops a room
    // from being won while its layout loads. Finish drops armed, which makes repeated calls
    // harmless.
    if (!runsLayout || !armed || finishedGroups < get_GroupCount())
        return;
    // An arena's layout spawns no group of its own: the room is won with
    // its fight, when the core is destroyed.
    if (ArenaCore* core = RoomArenaCore(room); core != nullptr && !core->isDead)
        return;
    // The step back after a removal tests the entry that slid into the gap. In [A, gone, gone, B],
    // removing index 1 moves the second gone entry there, and index 1 is looked at again.
    for (int32_t i = 0; i < liveEnemies->GetCount(); ++i)
        if (!Object::op_Implicit((*liveEnemies)[i]))
            ListRemoveAt(liveEnemies, i--);
    if (liveEnemies->GetCount() > 0)
        return;
    RoomData* data = room->get_Data();
    // A pending room is left out because Finish plays the sound for it; otherwise it would be
    // heard twice.
    if (!data->get_IsPending() && !data->IsCleared)
        PlayClearedSound();
    // A room with an exit hands the music over to the way out.
    if (data->HasExit())
    {
        GameAudioManager::StopAllMusic();
        GameAudioManager::PostMusicRequest(true);
    }
    else
        SoundFacade::set_GlobalValue(1.0f);
    Finish();
    cleared = true;
}

// Completes the room once: disarms it, lets the guide hold it back, then pays the reward or opens
// the exit. The guide's early returns come before completed is set, so a later call can still
// complete the room.
void RoomEncounter::Finish()
{
    armed = false;
    SetRoomDispensersArmed(room, false);
    if (CurrentGameMode() == kGuidedMode && GameUiController::get_ModeFlag())
    {
        // The guided run's guide holds the room until it may go on.
        HudPresenter* hud = HudPresenter::get_Instance();
        if (Object::op_Implicit(hud))
        {
            if (!hud->get_GuideActive())
                return;
            if (!hud->get_GuideAdvanceAllowed())
            {
                hud->AdvanceGuide();
                return;
            }
            hud->CloseGuidePopups();
            hud->EndGuideStep();
        }
    }
    if (completed)
        return;
    completed = true;
    RoomData* data = Checked(room->get_Data());
    Log("Room encounter: room " + std::to_string(data->Index) + " cleared");
    // A combat room's first clear pays out a choice of upgrade cards; an
    // arena pays with its core's reward instead.
    if (!data->IsCleared && RoomArenaCore(room) == nullptr)
        UpgradePanel::OfferForRoom(room);
    // Three ways on: a pending room gets its reward after a yield, a room with an exit opens it,
    // and the rest get their reward at once. Room::Complete follows in each case.
    if (data->get_IsPending())
    {
        PlayClearedSound();
        StartCoroutine(WaitThenReward());
    }
    else if (Object::op_Implicit(exitObject))
    {
        // False means no level exit took over, so the room's own exit opens.
        if (!OpenLevelExit())
            exitObject->Activate();
        // Must stay below the upgrade offer, which goes to rooms whose record is not yet cleared.
        data->IsCleared = true;
        room->RecordContents();
        // The switch stops the write alone; the record is marked and its contents recorded either
        // way.
        if (!NoSaveSwitchOn())
            SaveStore::ScheduleWriteAfterFrames(kSaveDelayFrames);
    }
    else
        room->StartClearReward();
    room->Complete();
}

Nuvra::Vorpex::ManagedEnumerator RoomEncounter::WaitThenReward()
{
    // Yields first, so the reward starts after Finish has gone on to call Room::Complete.
    co_yield nullptr;
    room->StartClearReward();
}

namespace
{
constexpr float kClearingDamage = 1000.0f;

// Two lethal hits from the player's position; true when the enemy died of them.
bool StrikeDown(EnemyCharacter* enemy)
{
    // Without a registry or player the hit comes from the enemy's own position, so the strike
    // still works.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    const NuvraEngine::Vector3 at = Object::op_Implicit(player) ? player->get_transform()->get_position()
                                                                 : enemy->get_transform()->get_position();
    const HitData hit = HitData::Make(true, true, true, true, nullptr, nullptr, false, kClearingDamage, at);
    // Both marks are set before the first hit, so whatever runs on the enemy's death can already
    // read them.
    enemy->clearedByRoom = true;
    enemy->clearedByRoomHit = true;
    // The second hit falls only if the enemy outlived the first; the object test covers one
    // destroyed by it.
    for (int strike = 0; strike < 2 && Object::op_Implicit(enemy) && !enemy->get_IsDead(); ++strike)
        enemy->TakeHit(hit);
    return !Object::op_Implicit(enemy) || enemy->get_IsDead();
}
} // namespace

// Forces the room to its won state: completes it, kills or removes the registered enemies, then
// empties and destroys the groups. An object that outlasts its hits is destroyed outright, so
// nothing can hold the room open.
void RoomEncounter::ClearRoom()
{
    Finish();
    // Finish has just dropped armed, so it is raised again here.
    armed = true;
    cleared = true;
    liveEnemies = Nuvra::Vorpex::New<EnemyList>();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = Object::op_Implicit(registry) ? registry->GetEnemies() : nullptr;
    // A copy, because the loop below takes enemies off the registry, and its list must not change
    // while it is walked.
    Nuvra::Vorpex::GCVector<EnemyCharacter*> living;
    for (int32_t i = 0; enemies != nullptr && i < enemies->GetCount(); ++i)
        living.push_back((*enemies)[i]);
    for (EnemyCharacter* enemy : living)
    {
        if (!Object::op_Implicit(enemy) || enemy->get_IsDead() || StrikeDown(enemy))
            continue;
        // A hit it shrugs off (immune, invulnerable) does not keep the room open.
        Object::Destroy(enemy->get_gameObject());
        // Destroying the object is not relied on to unregister it. The registry is valid here,
        // since living would be empty without one.
        registry->RemoveEnemy(enemy);
    }
    auto* groups = get_Groups();
    for (int32_t i = 0; i < groups->GetCount(); ++i)
    {
        SpawnGroup* group = (*groups)[i];
        if (!Object::op_Implicit(group))
            continue;
        // Copied for the same reason: strikes and deaths may alter the group's own list.
        Nuvra::Vorpex::GCVector<NuvraEngine::GameObject*> spawned;
        for (int32_t k = 0; k < group->spawnedObjects->GetCount(); ++k)
            spawned.push_back((*group->spawnedObjects)[k]);
        for (NuvraEngine::GameObject* object : spawned)
        {
            if (!Object::op_Implicit(object))
                continue;
            EnemyCharacter* enemy = object->GetComponent<EnemyCharacter>();
            if (Object::op_Implicit(enemy) && !enemy->get_IsDead())
            {
                // The object may still be inactive, so it is switched on before it is struck.
                object->SetActive(true);
                if (StrikeDown(enemy))
                    continue;
            }
            else if (Object::op_Implicit(enemy))
                continue;
            // Reached by living enemies that withstood both hits and by spawned objects that are
            // no enemies. Those already dead or struck down are skipped and left to their own
            // death handling.
            Object::Destroy(object);
        }
        Object::Destroy(group->get_gameObject());
    }
    // The destroyed groups stay in the list and still count, so finishedGroups equals
    // get_GroupCount and the test in CheckLayoutCleared passes.
    finishedGroups = groups->GetCount();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LayoutReadyEvent, "Game", "LayoutReadyEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
