// What an enemy's touch does: contact damage to the player (measured in the
// ground plane, so a jump does not escape it) or to the decoy (measured in
// space), the contact flash, and the safety net that kills an enemy whose
// separate body strayed from its root or from the player.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyEvents.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
// The contact and hit sound.
constexpr int32_t kContactSound = 1;
// How far (in the ground plane) a separate body may stray from its root,
// and the body or root from the player.
constexpr float kMaxRootDistance = 10.0f;
constexpr float kMaxPlayerDistance = 40.0f;
constexpr float kForcedKillDamage = 10000.0f;
// Seconds a contact effect lives.
constexpr float kContactEffectLifetime = 1.0f;

void LogBoundsError(EnemyCharacter* enemy, const std::string& what)
{
    const std::string name(Nuvra::Vorpex::StringToUtf8(enemy->get_gameObject()->get_name()).c_str());
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString((name + ": " + what + ", killed").c_str()));
}

std::string Distance(float squared)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::sqrt(squared));
    return text;
}

void SetRenderersTo(System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers,
                    NuvraEngine::Material* material)
{
    for (int32_t at = 0; renderers != nullptr && at < renderers->GetCount(); ++at)
    {
        NuvraEngine::Renderer* renderer = (*renderers)[at];
        if (!Object::op_Implicit(renderer))
            continue;
        renderer->set_material(material);
        if (Object::op_Implicit(material))
            renderer->get_material()->set_color(NuvraEngine::Color::get_white());
    }
}
} // namespace

void EnemyCharacter::CheckContact()
{
    if (externalBody)
        return;
    PlayerCharacter* player = SelectedPlayer();
    NuvraEngine::Transform* root = Object::op_Implicit(settings->root) ? GetRootTransform() : nullptr;
    if (player == nullptr || root == nullptr)
        return;
    const Vector3 from = root->get_position();
    GameObject* playerObject = player->get_gameObject();
    if (FlatSqrDistance(from, playerObject->get_transform()->get_position()) < radius * radius)
        OnContact(playerObject);
    const Vector3 body = bodyTransform->get_position();
    GameObject* nearest = EntityRegistry::get_Instance()->GetTargetNear(body.x, body.y, body.z);
    if (Object::op_Implicit(nearest) && nearest != playerObject &&
        (from - nearest->get_transform()->get_position()).get_sqrMagnitude() < radius * radius)
        OnContact(nearest);
}

void EnemyCharacter::OnContact(GameObject* other)
{
    if (!Object::op_Implicit(other))
        return;
    if (PlayerCharacter* receiver = other->GetComponentInParent<PlayerCharacter>())
    {
        PlaySound(kContactSound);
        const int32_t damage = settings->get_Damage() + bonusDamage;
        const bool hurt = receiver->TakeHit(damage, get_gameObject()->get_name(), get_gameObject());
        EffectSpawner* spawner = EffectSpawner::get_Instance();
        if (hurt && movement->contactEffect && spawner != nullptr)
        {
            const Vector3 at = receiver->get_transform()->get_position() + Vector3(0.0f, movement->contactEffectHeight, 0.0f);
            spawner->Spawn(movement->contactEffectPrefab, nullptr, at, NuvraEngine::Quaternion::get_identity(),
                           kContactEffectLifetime);
        }
        if (movement->contactFlash)
            FlashMaterial(movement->contactMaterial, movement->contactFlashTime);
        return;
    }
    if (LootDropper* dropper = other->GetComponent<LootDropper>())
    {
        PlaySound(kContactSound);
        dropper->DropLoot();
    }
}

void EnemyCharacter::FlashMaterial(NuvraEngine::Material* material, float seconds)
{
    if (renderers == nullptr || renderers->GetCount() == 0)
        return;
    // A flash over a running flash keeps the material saved before the
    // first one: saving the flash look as the original would keep it for
    // good.
    if (!contactFlashing)
    {
        NuvraEngine::Renderer* first = (*renderers)[0];
        movement->savedMaterial = Object::op_Implicit(first) ? first->get_sharedMaterial() : nullptr;
        contactFlashing = true;
    }
    SetRenderersTo(renderers, material);
    ++flashGeneration;
    StartCoroutine(FlashMaterialRoutine(seconds, flashGeneration));
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::FlashMaterialRoutine(float seconds, int32_t generation)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    // A later flash restarted the wait: its own end puts the look back.
    if (!Object::op_Implicit(this) || generation != flashGeneration)
        co_return;
    SetRenderersTo(renderers, movement->savedMaterial);
    contactFlashing = false;
}

void EnemyCharacter::ForceKill()
{
    HitData hit{};
    hit.damage = kForcedKillDamage;
    TakeHit(hit);
}

void EnemyCharacter::CheckBounds()
{
    // Each check runs even after an earlier one killed the enemy; a check
    // whose objects are missing is skipped rather than read through.
    GameObject* rootObject = settings->root;
    const bool rootMissing = !Object::op_Implicit(rootObject) || rootObject == get_gameObject();
    if (rootMissing)
    {
        LogBoundsError(this, "root missing");
        ForceKill();
    }
    NuvraEngine::Rigidbody* body = movement->externalRigidbody;
    const bool hasBody = Object::op_Implicit(body);
    const bool hasRoot = Object::op_Implicit(rootObject);
    const Vector3 rootAt = hasRoot ? rootObject->get_transform()->get_position() : Vector3::get_zero();
    const Vector3 bodyAt = hasBody ? body->get_transform()->get_position() : Vector3::get_zero();
    if (hasRoot && hasBody)
    {
        const float apart = FlatSqrDistance(rootAt, bodyAt);
        if (apart > kMaxRootDistance * kMaxRootDistance)
        {
            LogBoundsError(this, "body " + Distance(apart) + " from its root");
            ForceKill();
        }
    }
    PlayerCharacter* player = SelectedPlayer();
    if (player == nullptr || !Object::op_Implicit(player->get_BodyTransform()))
        return;
    const Vector3 playerAt = player->get_BodyTransform()->get_position();
    const float limit = kMaxPlayerDistance * kMaxPlayerDistance;
    if (hasBody && FlatSqrDistance(bodyAt, playerAt) > limit)
    {
        LogBoundsError(this, "body " + Distance(FlatSqrDistance(bodyAt, playerAt)) + " from the player");
        ForceKill();
    }
    if (hasRoot && FlatSqrDistance(rootAt, playerAt) > limit)
    {
        LogBoundsError(this, "root " + Distance(FlatSqrDistance(rootAt, playerAt)) + " from the player");
        ForceKill();
    }
}

void EnemyCharacter::OnContactMessage(NuvraEngine::Collider* other)
{
    if (isDead || !Object::op_Implicit(other))
        return;
    if (onTrigger != nullptr)
    {
        EnemyCharacter* self = this;
        void* arguments[] = {&self, &other};
        onTrigger->DynamicInvoke(arguments);
    }
    if (movement->contactDamage && other->CompareTag(Nuvra::Vorpex::NewString("Player")))
        OnContact(other->get_gameObject());
}
} // namespace Game
