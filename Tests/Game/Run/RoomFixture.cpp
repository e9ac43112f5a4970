/*
 * Sets up the world that room tests run in and turns a room's outgoing calls into text. RoomWorld
 * starts the core, then installs its own run services and neighbours globally; its destructor
 * removes them. A run-service call about a room passes through RoomRun to FakeRun and then back
 * into that room's Apply method. Neighbour calls become lines that a test collects with Take. The
 * Place functions return rooms already bound to a record, while Position and Intensities give
 * fixed two-decimal text for traces.
 */
#include "Tests/Game/Run/RoomFixture.h"

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/World/MarkerComponent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>

namespace Game::Testing
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
std::string NameOf(Room* room)
{
    return Utf8(room->get_gameObject()->get_name());
}
} // namespace

// The base call goes first, so FakeRun has dealt with the call before the room's own body makes
// further ones. The two completion calls below keep the same order.
void RoomRun::ReleaseRoomHold(Room* room, bool flag, bool force)
{
    FakeRun::ReleaseRoomHold(room, flag, force);
    room->ApplyReopen(flag, force);
}

void RoomRun::CompleteRoom(Room* room)
{
    FakeRun::CompleteRoom(room);
    room->ApplyComplete();
}

void RoomRun::CompleteRoomNow(Room* room)
{
    FakeRun::CompleteRoomNow(room);
    room->ApplyCompleteNow();
}

// The position is dropped and the feedback flag survives only in the recorded line, because the
// base overload called here takes just kind and amount. An amount of 5 without feedback gives
// "money 5 feedback 0".
void RoomRun::AddResource(int32_t kind, int32_t amount, bool showFeedback, float x, float y)
{
    if (kind == 3)
        m_Calls.push_back("money " + std::to_string(amount) + " feedback " + std::to_string(showFeedback));
    FakeRun::AddResource(kind, amount);
}

void RecordingRoomNeighbours::SubscribeToPlayerEntry(Room*, bool forChallenge)
{
    Record(forChallenge ? "subscribe challenge entry" : "subscribe entry");
}

void RecordingRoomNeighbours::UnsubscribeFromPlayerEntry(Room*, bool forChallenge)
{
    Record(forChallenge ? "unsubscribe challenge entry" : "unsubscribe entry");
}

NuvraEngine::Component* RecordingRoomNeighbours::SetUpSpawner(Room* room)
{
    Record("set up spawner " + NameOf(room));
    return m_Spawner;
}

void RecordingRoomNeighbours::HandClearToSpawner(Room* room)
{
    Record("clear to spawner " + NameOf(room));
    room->Complete();
}

// Kinds 0 to 4 give a text object; for others the result is null and nothing is recorded.
// BeginChallenge and EndChallenge cast the object back to a string unchecked, so they must be
// given one made here.
System::Object* RecordingRoomNeighbours::CreateChallenge(int32_t kind)
{
    if (kind < 0 || kind > 4)
        return nullptr;
    Record("create challenge " + std::to_string(kind));
    return NewString(("challenge " + std::to_string(kind)).c_str());
}

void RecordingRoomNeighbours::BeginChallenge(System::Object* challenge, Room*)
{
    Record("begin " + Utf8(static_cast<System::String*>(challenge)));
}

bool RecordingRoomNeighbours::TickChallenge(System::Object*)
{
    ++m_Ticks;
    return m_Ticks >= m_TicksToEnd;
}

void RecordingRoomNeighbours::EndChallenge(System::Object* challenge)
{
    Record("end " + Utf8(static_cast<System::String*>(challenge)));
}

// The swap leaves m_Calls empty, so the next Take holds just the calls made after this one.
std::vector<std::string> RecordingRoomNeighbours::Take()
{
    std::vector<std::string> calls;
    calls.swap(m_Calls);
    return calls;
}

RoomWorld::RoomWorld(int32_t level, int32_t gameMode)
{
    // The core comes first because the lines below already use the flow controller and the entity
    // registry.
    MakeCore({.m_PersistentRoot = false, .m_FlowController = true});
    GameFlowController::get_Instance()->set_GameMode(gameMode);
    GameFlowController::set_CurrentLevel(level);
    SetRunServices(&m_Run);
    SetRoomNeighbours(&m_Neighbours);
    BalanceSettings* balance = GameObject::New(NewString("Balance"))->AddComponent<BalanceSettings>();
    balance->ClearedLightByLevel = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    for (float intensity : kClearedLight)
        balance->ClearedLightByLevel->Add(intensity);
    // The camera only collects the factor here: its own frame stays off.
    GameObject* cameraObject = GameObject::New(NewString("Room Camera"));
    // Switched off before the component is added, so the camera never becomes active with it.
    cameraObject->SetActive(false);
    m_Camera = cameraObject->AddComponent<GameCamera>();
    m_Camera->cookieScale = 1.0f;
    EntityRegistry::get_Instance()->gameCameraCache = m_Camera;
    // The clear time is a run statistic that keeps its lowest value.
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(Room::kClearTimeStat, kRun | kLowerIsBetter));
    tracker->Load();
    tracker->ResetCategory(1);
}

int32_t RoomWorld::ClearSeconds()
{
    return ProgressTracker::ReadStatValue(NewString(Room::kClearTimeStat), 1, -1);
}

// The globals point at members of this object. The destructor's body runs before the members are
// destroyed, so they are cleared while still valid.
RoomWorld::~RoomWorld()
{
    SetRoomNeighbours(nullptr);
    SetRunServices(nullptr);
}

// The room comes back inactive, so a test can still change the record or list placed objects
// before it activates the room.
Room* RoomWorld::PlaceCombatRoom(Vector3 at, int32_t category)
{
    GameObject* object = InstantiatePrefab("Rooms/CombatRoom", at);
    object->set_name(NewString("Combat Room"));
    Room* room = object->GetComponent<Room>();
    RoomData* record = RoomData::New(1);
    record->Category = category;
    record->PrefabPath = NewString("Rooms/");
    record->PrefabName = NewString("Combat 1");
    room->Init(record);
    return room;
}

Room* RoomWorld::PlaceWideRoom(Vector3 at, int32_t category)
{
    GameObject* object = GameObject::New(NewString("Wide Room"));
    object->get_transform()->set_position(at);
    Room* room = object->AddComponent<Room>();
    GameObject* floor = GameObject::New(NewString("Floor"));
    floor->AddComponent<NuvraEngine::BoxCollider>();
    floor->set_layer(GameUtil::get_Layer7());
    floor->set_tag(NewString(Room::kFloorTag));
    // A unit box scaled to 0.2 high and centred 0.1 below the room has its top at -0.1 + 0.1 = 0,
    // level with the room's position and the entry anchor.
    floor->get_transform()->set_position(at + Vector3(0.0f, -0.1f, 0.0f));
    floor->get_transform()->set_localScale(Vector3(80.0f, 0.2f, 80.0f));
    floor->get_transform()->set_parent(object->get_transform());
    GameObject* entry = GameObject::New(NewString(Room::kEntryAnchorName));
    entry->AddComponent<MarkerComponent>();
    entry->get_transform()->set_position(at);
    entry->get_transform()->set_parent(object->get_transform());
    RoomData* record = RoomData::New(2);
    record->Category = category;
    room->Init(record);
    return room;
}

float RoomWorld::TakeCookieFactor()
{
    const float factor = m_Camera->cookieScale;
    m_Camera->cookieScale = 1.0f;
    return factor;
}

// Rounded to two decimals: (0, -0.1, 5) gives "(0.00, -0.10, 5.00)". A tiny negative value prints
// as "-0.00", which differs from "0.00" in a compared trace.
std::string Position(Vector3 at)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(at.z));
    return text;
}

// Lights of 0.5 and 0.45 give "0.50/0.45", and a room without lights gives an empty text.
// Scenarios compare these texts to notice a fade, so a change too small to alter the second
// decimal goes unseen.
std::string Intensities(Room* room)
{
    std::string text;
    for (int32_t i = 0; i < room->lights->GetCount(); ++i)
    {
        char value[16];
        std::snprintf(value, sizeof value, "%s%.2f", i == 0 ? "" : "/",
                      static_cast<double>((*room->lights)[i]->get_intensity()));
        text += value;
    }
    return text;
}
} // namespace Game::Testing
