#pragma once
// The dash tests' course in the running arena: a player with an input
// controller over a floor away from the arena's own ground (around
// x = kCourseX), a camera above it, an upgrade manager with an empty kind-2
// collection and a current combat room; with the helpers that aim at a
// course point, print where the body is and add owned upgrades and enemies.

#include "Tests/Game/Core/CoreArena.h"

#include "ScriptingAPI/Math/Vectors.h"

#include "Platform/Vorpex/ObjectAllocation.h"

#include <string>
#include <vector>

namespace NuvraEngine
{
class Collider;
class Component;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;
class InputController;
class Kind2UpgradeCollection;
class PlayerCharacter;
class RoomData;
} // namespace Game

namespace Game::Testing
{
constexpr float kCourseX = 200.0f;

struct DashCourse
{
    PlayerCharacter* m_Player = nullptr;
    InputController* m_Input = nullptr;
    Kind2UpgradeCollection* m_Dash = nullptr;
    RoomData* m_Room = nullptr;
};

DashCourse MakeCourse(FakeServices& fakes);
// The cursor on a course point (x relative to the course), through the camera.
void PointAt(InputController* input, NuvraEngine::Vector3 point);
// The body's course position, "x z" with two decimals.
std::string Where(PlayerCharacter* player);
// The lines from `from` on, comma-separated; "none" without any.
std::string Joined(const std::vector<std::string>& lines, size_t from);
// How often the line stands in the lines from `from` on.
int32_t Count(const std::vector<std::string>& lines, size_t from, const std::string& line);
// An enemy component on a new object at a course point, registered.
EnemyCharacter* AddEnemy(const char* name, NuvraEngine::Vector3 offset);
// An enemy made by the test moved to a course point and registered.
EnemyCharacter* PlaceEnemy(EnemyCharacter* enemy, NuvraEngine::Vector3 offset);
// A stand-in enemy at a world point: a trigger body of the enemy tag (radius
// 0.5) that triggers meet, 100 health, registered.
EnemyCharacter* AddTriggerEnemy(const char* name, NuvraEngine::Vector3 at);
// The component's first collider (null without one).
NuvraEngine::Collider* BodyOf(NuvraEngine::Component* component);
// The course's player with a body of the player tag that triggers meet.
PlayerCharacter* TagPlayerBody(const DashCourse& course);

// A new upgrade of that type, owned (state 3).
template <class T>
T* Owned()
{
    T* upgrade = Nuvra::Vorpex::New<T>();
    upgrade->set_State(3);
    return upgrade;
}
} // namespace Game::Testing
