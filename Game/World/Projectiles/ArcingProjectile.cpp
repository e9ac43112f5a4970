/*
 * Steers a lobbed shot by turning its nose and leaving the movement to the base class. Start aims
 * it level at a target, pitches it up and turns enemy damage off; Update then pitches it before
 * Projectile::Update runs, so the base reads the new nose as this frame's heading. Flatten hands
 * over from the arc to homing, after which Update brings the nose back to level.
 */
#include "Game/World/Projectiles/ArcingProjectile.h"

#include "Game/Core/Registry/EntityRegistry.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

const Vector3 kUp(0.0f, 1.0f, 0.0f);
const Vector3 kRight(1.0f, 0.0f, 0.0f);
} // namespace

void ArcingProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    launchPitch = 45.0f;
    pitchRate = -5.0f;
    levelHeight = 1.0f;
    climbing = true;
}

void ArcingProjectile::Start()
{
    Projectile::Start();
    NuvraEngine::Transform* self = get_CachedTransform();
    const Vector3 at = self->get_position();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    set_Target(Alive(registry) ? registry->GetTargetNear(at.x, at.y, at.z) : nullptr);
    if (Alive(target))
    {
        const Vector3 aim = target->get_transform()->get_position();
        // Both ends are taken at the shot's own height, so this turn changes the heading and
        // leaves the pitch to the step below. A forward of (0, 0, 1) and a target towards (1, 0,
        // 0) give a dot of 0, a side of 1 and a 90 degree turn about up.
        const Vector3 d = (Vector3(aim.x, at.y, aim.z) - at).get_normalized();
        const Vector3 forward = self->get_forward();
        const float angle = std::acos(std::clamp(Vector3::Dot(forward, d), -1.0f, 1.0f));
        // The turn's sense is the side the target stands on; straight
        // ahead or behind there is no side and no turn.
        const float side = Vector3::Cross(forward, d).y;
        if (side != 0.0f)
            self->Rotate(kUp * (side > 0.0f ? 1.0f : -1.0f), angle * 57.29578f);
    }
    steeringMode = kSteerForward;
    self->Rotate(kRight, -launchPitch);
    hitsEnemies = false;
}

void ArcingProjectile::Update()
{
    NuvraEngine::Transform* self = get_CachedTransform();
    const float step = NuvraEngine::Time::get_deltaTime();
    if (climbing && Alive(target))
    {
        self->Rotate(kRight, pitchRate * step);
        const Vector3 at = self->get_position();
        if (self->get_forward().y < 0.0f && retargetOnDescent)
        {
            const Vector3 aim = target->get_transform()->get_position();
            TurnTowards(Vector3(aim.x, at.y, aim.z));
            hitsEnemies = true;
        }
        // Height alone decides, so a shot already at or below levelHeight flattens on its first
        // climbing update.
        if (at.y <= levelHeight)
            Flatten();
    }
    else if (levelling)
    {
        // Four times the arc's rate, the opposite way: a pitchRate of 5 becomes -20 degrees per
        // second.
        self->Rotate(kRight, pitchRate * -4.0f * step);
        const Vector3 forward = self->get_forward();
        if (forward.y > 0.0f)
        {
            // The nose has just passed level; dropping y removes the overshoot.
            self->set_forward(Vector3(forward.x, 0.0f, forward.z));
            levelling = false;
        }
    }
    Projectile::Update();
}

void ArcingProjectile::Flatten()
{
    climbing = false;
    steeringMode = kSteerHoming;
    hitsEnemies = true;
    levelling = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ArcingProjectile, "Game", "ArcingProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(launchPitch, kFieldPublic)
    VORPEX_FIELD(pitchRate, kFieldPublic)
    VORPEX_FIELD(levelHeight, kFieldPublic)
    VORPEX_FIELD(retargetOnDescent, kFieldPublic)
    VORPEX_FIELD(climbing, kFieldPublic)
    VORPEX_FIELD(levelling, kFieldPublic)
    VORPEX_METHOD(Flatten)
VORPEX_END_CLASS()
