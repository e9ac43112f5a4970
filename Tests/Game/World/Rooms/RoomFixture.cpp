/*
 * Builds rooms and level data for tests and turns what happens in a room into text lines that can
 * be compared. A room comes either from code, piece by piece, or from a loaded prefab, and both
 * ways end by making it the registry's current room, so the room made last is the current one. The
 * fakes' growing lists are read through file-wide counters, which the room watcher shares with
 * direct callers: a line goes to whoever takes it first.
 */
#include "Tests/Game/World/Rooms/RoomFixture.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomMarkers.h"
#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/FakeServices.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 at)
{
    GameObject* child = GameObject::New(NewString(name.c_str()));
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_position(at);
    return child;
}

// The lines a list gained since it was last taken.
std::vector<std::string> TakeNew(const std::vector<std::string>& all, size_t& taken)
{
    // The clamp covers a list shorter than the count: with 5 taken and 3 lines present, the result
    // is empty and counting goes on from 3.
    std::vector<std::string> lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(taken, all.size())), all.end());
    taken = all.size();
    return lines;
}

// %g drops trailing zeros, so (2.0, 0.0, 3.0) reads "2 0 3".
std::string Position(Vector3 at)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g %g %g", static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(at.z));
    return text;
}

size_t s_PickupsTaken = 0;
size_t s_CallsTaken = 0;
} // namespace

// The entity registry's instance must exist before this call, since it is used without a check.
Room* MakeRoomObject(const RoomShape& shape)
{
    GameObject* object = GameObject::New(NewString(shape.m_Name));
    Room* room = object->AddComponent<Room>();
    room->data = Nuvra::Vorpex::New<RoomData>();
    room->data->Kind = shape.m_Kind;
    Child(object, "Drop Point", shape.m_DropPoint)->AddComponent<RoomDropPoint>();
    if (shape.m_Barrier)
        Child(object, "Barrier", Vector3(0.0f, 0.0f, 6.0f))->AddComponent<RoomBarrier>();
    // Contents stand one unit apart along x: a count of 3 puts them at x 0, 1 and 2, while 0 adds
    // none.
    for (int32_t i = 0; i < shape.m_Contents; ++i)
        Child(object, "Content " + std::to_string(i), Vector3(static_cast<float>(i), 0.0f, 1.0f))
            ->AddComponent<RoomPickupContent>();
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    return room;
}

LevelDatabase* MakeLevelData()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    // Level data found here keeps the tables it already holds until SetWeights replaces them.
    if (!NuvraEngine::Object::op_Implicit(data))
        data = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    return data;
}

// Replaces both tables outright, adding nothing to earlier rows. Weights {1, 2} with rewards {{3},
// {4, 5}} give one weight row of two values and two reward rows of lengths 1 and 2.
void SetWeights(LevelDatabase* data, std::initializer_list<int32_t> bundleWeights,
                std::vector<std::vector<int32_t>> rewardRows)
{
    const auto toArray = [](const std::vector<int32_t>& values) {
        LevelDatabase::IntArray* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            (*array)[static_cast<int32_t>(i)] = values[i];
        return array;
    };
    data->ModifierWeightRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    data->ModifierWeightRows->Add(toArray(bundleWeights));
    data->ModifierRows = Nuvra::Vorpex::New<LevelDatabase::RowList>();
    for (const std::vector<int32_t>& row : rewardRows)
        data->ModifierRows->Add(toArray(row));
}

std::vector<std::string> TakePickups(FakeServices& fakes)
{
    return TakeNew(fakes.m_Progression.m_Pickups, s_PickupsTaken);
}

// Returns every new line of the run fake's calls without filtering, so a caller after one
// completion has to match its text.
std::vector<std::string> TakeCompletions(FakeServices& fakes)
{
    return TakeNew(fakes.m_Run.m_Calls, s_CallsTaken);
}
Room* PlaceRoom(const char* prefab, Vector3 at, int32_t index, int32_t kind, bool modified)
{
    const std::string path = std::string("Rooms/") + prefab;
    GameObject* source = NuvraEngine::Resources::Load<GameObject>(NewString(path.c_str()));
    GameObject* object = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(source, at, NuvraEngine::Quaternion::get_identity()));
    // Replaces the clone's own name, so traces show the plain prefab name.
    object->set_name(NewString(prefab));
    Room* room = object->AddComponent<Room>();
    room->roomIndex = index;
    room->data = RoomData::New(index);
    room->data->Kind = kind;
    room->data->CardFlag = modified;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    return room;
}

// Children present now form the baseline and are not traced, so construct this before the spawns
// of interest. Enemies count from zero, so those already listed appear in the first Frame.
RoomWatch::RoomWatch(FakeServices& fakes, Room* room, RoomEncounter* encounter)
    : m_Fakes(fakes), m_Room(room), m_Encounter(encounter)
{
    RoomBarrier* barrier = room->GetComponentInChildren<RoomBarrier>();
    m_Barrier = NuvraEngine::Object::op_Implicit(barrier) ? barrier->get_gameObject() : nullptr;
    m_Children = room->get_transform()->get_childCount();
}

// Lines are grouped by kind in a fixed order, which is not necessarily the order of events within
// the frame.
void RoomWatch::Frame()
{
    for (const std::string& line : TakePickups(m_Fakes))
        Trace("%s", line.c_str());
    NuvraEngine::Transform* root = m_Room->get_transform();
    // Relies on new children being appended: with 3 at construction and 5 now, indexes 3 and 4 are
    // reported.
    for (; m_Children < root->get_childCount(); ++m_Children)
    {
        NuvraEngine::Transform* child = root->GetChild(m_Children);
        Trace("spawned %s at %s", Utf8(child->get_gameObject()->get_name()).c_str(),
              Position(child->get_position()).c_str());
    }
    for (; m_Enemies < m_Encounter->spawnedEnemyObjects->GetCount(); ++m_Enemies)
    {
        GameObject* enemy = (*m_Encounter->spawnedEnemyObjects)[m_Enemies];
        Trace("enemy %s at %s", Utf8(enemy->get_name()).c_str(), Position(enemy->get_transform()->get_position()).c_str());
    }
    // The latch reports the lowering once, even if the barrier object is later activated and
    // lowered again.
    if (!m_Lowered && m_Barrier != nullptr && !m_Barrier->get_activeSelf())
    {
        m_Lowered = true;
        Trace("barrier lowered in %s", Utf8(root->get_gameObject()->get_name()).c_str());
    }
    for (const std::string& line : TakeCompletions(m_Fakes))
        Trace("%s", line.c_str());
}
} // namespace Game::Testing
