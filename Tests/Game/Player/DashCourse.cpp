/*
 * Builds the scene the dash tests run in and supplies the helpers that drive it and read it back.
 * MakeCourse comes first: PointAt needs its camera, and the enemy helpers register with the
 * EntityRegistry it fills in. Course and world coordinates differ by kCourseX along x: PointAt and
 * PlaceEnemy add it and Where takes it off, while AddTriggerEnemy uses its point as given. Joined
 * and Count read a list of lines from an index on, so a test can skip what came before its step.
 */
#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Camera/CameraLens.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::Testing
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

DashCourse MakeCourse(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    DashCourse course;
    course.m_Input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    course.m_Player = EntityRegistry::get_Instance()->GetPlayer();
    // The debug overlay, hidden: the actions ask it.
    GameObject::Find(NewString(Names::kGameManagerObject))->AddComponent<DebugOverlay>();
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    GameObject* floor = GameObject::New(NewString("Floor"));
    // A box one unit high centred at y = -0.5 has its top at y = 0; at 40 units a side it spans x
    // = 180 to 220 and z = -20 to 20.
    floor->get_transform()->set_position(Vector3(kCourseX, -0.5f, 0.0f));
    floor->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(40.0f, 1.0f, 40.0f));
    floor->set_layer(GameUtil::get_Layer7());
    floor->set_tag(NewString(Names::kFloorTag));
    GameObject* camera = GameObject::New(NewString(Names::kCameraObject));
    camera->get_transform()->set_position(Vector3(kCourseX, 30.0f, -10.0f));
    camera->get_transform()->LookAt(Vector3(kCourseX, 0.0f, 5.0f));
    GameObject* upgrades = GameObject::New(NewString("Upgrades"));
    UpgradeManager* manager = upgrades->AddComponent<UpgradeManager>();
    // The manager and the course share this one collection, so a change made through m_Dash is a
    // change to what the manager holds.
    course.m_Dash = Nuvra::Vorpex::New<Kind2UpgradeCollection>();
    manager->kind2Upgrades = course.m_Dash;
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->data = course.m_Room = Nuvra::Vorpex::New<RoomData>();
    // A combat room, where the player's actions are open.
    course.m_Room->Category = 0;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    PlayerCharacter* player = course.m_Player;
    player->dashSpeed = 20.0f;
    player->dashReleaseTime = 0.05f;
    player->baseDashCharges = 1;
    // Runs after baseDashCharges is set, so that the charges follow the new base of 1.
    player->RecomputeCharges();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // The body keeps the height it already has; only x and z are moved to the course's origin.
    body->set_position(Vector3(kCourseX, body->get_position().y, 0.0f));
    return course;
}

void PointAt(InputController* input, Vector3 point)
{
    point.x += kCourseX;
    const Vector3 screen =
        CameraLens::WorldToScreenPoint(EntityRegistry::get_Instance()->FindCameraObject(), point);
    input->cursorPosition = NuvraEngine::Vector2(screen.x, screen.y);
}

namespace
{
// A coordinate that prints as zero prints without the sign a rounding
// error of the camera's projection leaves on it.
float Unsigned(float value)
{
    // The limit is half of the last printed digit: -0.004 would print as "-0.00" and becomes 0,
    // while -0.006 prints as "-0.01" and is kept.
    return std::fabs(value) < 0.005f ? 0.0f : value;
}
} // namespace

std::string Where(PlayerCharacter* player)
{
    // A body at world x = 203.5, z = 2 gives "3.50 2.00"; the height is left out.
    const Vector3 p = player->get_BodyTransform()->get_position();
    char text[48];
    std::snprintf(text, sizeof(text), "%.2f %.2f", Unsigned(p.x - kCourseX), Unsigned(p.z));
    return text;
}

std::string Joined(const std::vector<std::string>& lines, size_t from)
{
    std::string text;
    // An index at or past the end skips the loop and gives "none"; {"a", "b", "c"} from 1 gives
    // "b, c".
    for (size_t index = from; index < lines.size(); ++index)
        text += (text.empty() ? "" : ", ") + lines[index];
    return text.empty() ? "none" : text;
}

int32_t Count(const std::vector<std::string>& lines, size_t from, const std::string& line)
{
    // Whole lines are compared, not parts of them. Here `from` may be at most lines.size(), which
    // counts 0; the iterator must not go beyond the end.
    return static_cast<int32_t>(std::count(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), line));
}

EnemyCharacter* AddEnemy(const char* name, Vector3 offset)
{
    return PlaceEnemy(GameObject::New(NewString(name))->AddComponent<EnemyCharacter>(), offset);
}

EnemyCharacter* PlaceEnemy(EnemyCharacter* enemy, Vector3 offset)
{
    GameObject* object = enemy->get_gameObject();
    // An offset of x = 3 lands at world x = 203. The enemy's settings must already exist, since
    // root is written through them below.
    object->get_transform()->set_position(offset + Vector3(kCourseX, 0.0f, 0.0f));
    enemy->bodyTransform = object->get_transform();
    enemy->settings->root = object;
    enemy->radius = 0.5f;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

EnemyCharacter* AddTriggerEnemy(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_tag(NewString(Names::kEnemyTag));
    // No kCourseX is added here, so for course x = 3 the caller passes 203.
    object->get_transform()->set_position(at);
    auto* body = object->AddComponent<NuvraEngine::SphereCollider>();
    body->set_isTrigger(true);
    body->set_radius(0.5f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->bodyTransform = object->get_transform();
    enemy->settings->root = object;
    enemy->radius = 0.5f;
    enemy->health->current = 100.0f;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

NuvraEngine::Collider* BodyOf(NuvraEngine::Component* component)
{
    return component->GetComponent<NuvraEngine::Collider>();
}

PlayerCharacter* TagPlayerBody(const DashCourse& course)
{
    PlayerCharacter* player = course.m_Player;
    player->get_gameObject()->set_tag(NewString(Names::kPlayerTag));
    // The capsule is added only when the player has no collider yet, so a second call adds no
    // second body.
    if (!NuvraEngine::Object::op_Implicit(BodyOf(player)))
        player->get_gameObject()->AddComponent<NuvraEngine::CapsuleCollider>();
    return player;
}
} // namespace Game::Testing
