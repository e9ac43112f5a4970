// Line of sight and lead prediction: whether a behaviour sees its target
// past the walls, and where a running player will be when a shot arrives.

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
const Vector3 kEyeLift(0.0f, 1.0f, 0.0f);
// Closer than this the target is seen whatever lies between.
constexpr float kTouchingDistance = 0.7f;
// The widest angle off the forward direction that counts as in view.
constexpr float kViewHalfAngle = 22.5f;
// Casts run this much past the target so a target at the cast's end is hit.
constexpr float kCastOvershoot = 0.25f;
// Leads are scaled down to what a shot's flight time gives in the game.
constexpr float kLeadScale = 0.117f;

int32_t WallMask() { return SumLayerBits({GameUtil::get_Layer9()}); }

GameObject* LivingDecoy()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->GetDecoyTarget() : nullptr;
}

Vector3 PlayerVelocity(PlayerCharacter* player)
{
    return Obj<NuvraEngine::CharacterController>(player->controller) ? player->controller->get_velocity()
                                                                      : Vector3(0.0f, 0.0f, 0.0f);
}
} // namespace

bool EnemyBehaviour::CanSeeTarget(bool checkAngle, float radius, float maxDistance)
{
    GameObject* seen = GetTargetObject();
    if (!Obj<GameObject>(seen))
        return false;
    const Vector3 from = ownTransform->get_position() + kEyeLift;
    const Vector3 to = seen->get_transform()->get_position() + kEyeLift;
    const Vector3 toTarget = to - from;
    const float distance = toTarget.get_magnitude();
    if (distance > maxDistance)
        return false;
    if (distance < kTouchingDistance)
        return true;
    if (checkAngle && Vector3::Angle(ownTransform->get_forward(), toTarget) > kViewHalfAngle)
        return false;
    // Standing inside a wall sees nothing: the cast would start past it.
    if (NuvraEngine::Physics::CheckSphere(from, radius, WallMask()))
        return false;
    NuvraEngine::RaycastHit hit{};
    const int32_t mask = SumLayerBits({GameUtil::get_Layer9(), seen->get_layer()});
    if (!NuvraEngine::Physics::SphereCast(from, radius, toTarget.get_normalized(), hit, distance + kCastOvershoot, mask))
        return false;
    NuvraEngine::Collider* collider = hit.get_collider();
    if (!Obj<NuvraEngine::Collider>(collider))
        return false;
    if (TextIs(collider->get_tag(), Names::kPlayerBodyTag))
        return true;
    return collider->get_gameObject() == seen;
}

bool EnemyBehaviour::IsSphereCastBlocked(int32_t mask, Vector3 from, Vector3 to, float radius, float maxDistance)
{
    from = from + kEyeLift;
    to = to + kEyeLift;
    const Vector3 along = to - from;
    const float distance = along.get_magnitude();
    if (distance > maxDistance)
        return false;
    NuvraEngine::RaycastHit hit{};
    return NuvraEngine::Physics::SphereCast(from, radius, along.get_normalized(), hit, distance + kCastOvershoot, mask);
}

Vector3 EnemyBehaviour::PredictPlayerPositionLinear(PlayerCharacter* player, float t)
{
    if (GameObject* decoy = LivingDecoy())
        return decoy->get_transform()->get_position();
    return player->get_BodyTransform()->get_position() + PlayerVelocity(player) * t * kLeadScale;
}

Vector3 EnemyBehaviour::PredictPlayerPosition(PlayerCharacter* player, float gain, float range)
{
    if (GameObject* decoy = LivingDecoy())
        return decoy->get_transform()->get_position();
    const Vector3 position = player->get_BodyTransform()->get_position();
    // Without a range there is nothing to scale the lead by: no lead, rather
    // than a position made of infinities.
    if (!(range > 0.0f))
        return position;
    // The farther the player, the longer the shot flies and the more it leads.
    const float sqrDistance = (position - ownTransform->get_position()).get_sqrMagnitude();
    const float lead = sqrDistance / (range * range) * gain;
    return position + PlayerVelocity(player) * lead * kLeadScale;
}
} // namespace Game
