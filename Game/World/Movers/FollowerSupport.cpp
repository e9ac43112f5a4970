#include "Game/World/Movers/FollowerSupport.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Vector3;

bool IsLive(PlayerCharacter* player)
{
    return Object::op_Implicit(player) && !player->get_IsDead() && Object::op_Implicit(player->get_BodyTransform());
}

PlayerCharacter* FindPlayer()
{
    // Before the registry has made its players there is no player to
    // follow, which is not an error of the follower's.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Object::op_Implicit(registry) || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    return registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player) ? player : nullptr;
}

PlayerCharacter* FindLivePlayer()
{
    PlayerCharacter* player = FindPlayer();
    return IsLive(player) ? player : nullptr;
}

void FaceCameraDirection(NuvraEngine::Transform* transform)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Object::op_Implicit(registry))
        return;
    GameCamera* camera = registry->get_GameCamera();
    if (Object::op_Implicit(camera))
        transform->set_forward(camera->get_BaseOffset());
}

Vector3 TurnAboutUp(Vector3 offset, float degrees)
{
    Vector3 turned = NuvraEngine::Quaternion::AngleAxis(degrees, Vector3::get_up()) * offset;
    turned.y = offset.y;
    return turned;
}

Vector3 FollowPoint(Vector3 target, Vector3 offset, Vector3 own, bool keepOwnHeight)
{
    Vector3 point = target + offset;
    // The own height stays as it is: adding a vertical offset to it again
    // every frame would lift the object away.
    if (keepOwnHeight)
        point.y = own.y;
    return point;
}
} // namespace Game
