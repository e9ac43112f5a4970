/*
 * Runs a burst of aimed shots as a single cast. BeginCast builds the pivot and emitters,
 * UpdateCast turns the pivot and waits for a completed aim, and FireAimedShot fires through Use,
 * then either asks for another aim or completes the burst. The counter shotsFired decides
 * readiness, the powered shot and the end of the burst, while bursting tells End whether a charge
 * is still owed. Shots report their damage later through ReportResult, on their own.
 */
#include "Game/Combat/Skills/Emitters/TwinEmitterSkill.h"

#include "Game/Combat/Skills/Emitters/SkillEmitter.h"
#include "Game/Combat/Skills/Emitters/SkillShot.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr int32_t kSkillResultKind = 0;

void GiveMaterial(GameObject* emitter, NuvraEngine::Material* material)
{
    auto* renderers = emitter->GetComponentsInChildren<NuvraEngine::Renderer>();
    for (int32_t index = 0; renderers != nullptr && index < renderers->GetLength(); ++index)
        (*renderers)[index]->set_material(material);
}

// Both tests are needed: an emitter may be gone, or may have no animator.
void SlowDown(SkillEmitter* emitter)
{
    if (NuvraEngine::Object::op_Implicit(emitter) && NuvraEngine::Object::op_Implicit(emitter->muzzleAnimator))
        emitter->muzzleAnimator->set_speed(TwinEmitterSkill::kSlowedEmitterSpeed);
}
} // namespace

void TwinEmitterSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    pivotLinger = 0.25f;
}

// With shotsPerBurst 3 and extraShotLevel 2, level 1 fires 3 shots and level 2 fires 4.
int32_t TwinEmitterSkill::GetBurstSize() { return shotsPerBurst + (level >= extraShotLevel ? 1 : 0); }

GameObject* TwinEmitterSkill::GetShotPrefab(bool powered) { return powered ? poweredShotPrefab : shotPrefab; }

int32_t TwinEmitterSkill::GetShotDamage()
{
    // For example, 30 damage at a multiplier of 1.25 is 37.5, which becomes 37.
    return static_cast<int32_t>(static_cast<float>(shotDamage) * player->GetAttackMultiplier());
}

void TwinEmitterSkill::BeginCast()
{
    LeveledUpgrade::BeginCast();
    NuvraEngine::Transform* body = Obj<PlayerCharacter>(player)->get_BodyTransform();
    const Vector3 at = body->get_position();
    const NuvraEngine::Quaternion rotation = body->get_rotation();
    // Both emitters are made before anything of the last cast is touched:
    // a bad prefab fails the cast with the skill as it was.
    GameObject* left = Place(emitterPrefab, at, rotation);
    SkillEmitter* leftAnim = RequireComponent<SkillEmitter>(left);
    GameObject* right = nullptr;
    SkillEmitter* rightAnim = nullptr;
    try
    {
        right = Place(emitterPrefab, at, rotation);
        rightAnim = RequireComponent<SkillEmitter>(right);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        // If the second emitter fails, the first is removed before the exception goes on, so it is
        // not left standing in the scene.
        NuvraEngine::Object::Destroy(left);
        throw;
    }
    player->isCasting = true;
    shotsFired = 0;
    bursting = false;
    // The last burst's pivot may still be lingering; destroying it takes its child emitters along.
    if (Obj<GameObject>(pivot))
        NuvraEngine::Object::Destroy(pivot);
    pivot = GameObject::New(NewString(kPivotName));
    pivot->get_transform()->set_position(at);
    pivot->get_transform()->set_rotation(rotation);
    leftEmitter = left;
    rightEmitter = right;
    leftEmitterAnim = leftAnim;
    rightEmitterAnim = rightAnim;
    left->get_transform()->set_parent(pivot->get_transform());
    right->get_transform()->set_parent(pivot->get_transform());
    // Set after parenting, so the offsets are local to the pivot: a spread of 0.6 puts the
    // emitters at -0.6 and 0.6 on its sideways axis, and they swing round as it turns.
    left->get_transform()->set_localPosition(Vector3(-emitterSpread, 0.0f, 0.0f));
    right->get_transform()->set_localPosition(Vector3(emitterSpread, 0.0f, 0.0f));
    if (level >= 2 && NuvraEngine::Object::op_Implicit(levels23Material))
    {
        GiveMaterial(left, levels23Material);
        GiveMaterial(right, levels23Material);
    }
}

void TwinEmitterSkill::UpdateCast()
{
    const float bodyY = player->get_BodyTransform()->get_position().y;
    if (!DebugOverlay::IsVisible() && Obj<GameObject>(pivot))
    {
        const Vector3 aim = input->CursorToGround(targetUsesAimHeight);
        GetUiServices().SetCursorMode(1);
        // The aim is taken at the player's height, so the pivot does not tilt towards the ground
        // point.
        pivot->get_transform()->LookAt(Vector3(aim.x, bodyY, aim.z));
    }
    // Runs even while the debug overlay is visible; the overlay only stops the turning above. The
    // first target point is the completed aim.
    if (input->UpdateDashTargeting(targetingKind, targetUsesAimHeight, targetChecksWalkable, true))
        FireAimedShot((*input->get_TargetPoints())[0]);
}

void TwinEmitterSkill::FireAimedShot(Vector3 point)
{
    targetPoint = Vector3(point.x, player->get_BodyTransform()->get_position().y, point.z);
    if (Obj<GameObject>(pivot))
        pivot->get_transform()->LookAt(targetPoint);
    player->isCasting = false;
    player->StartCast(castAnimation, castSpeed);
    // Use must run before shotsFired is raised, since it compares the count of earlier shots to
    // find the last one. Setting bursting afterwards means that a first shot that throws leaves no
    // charge owed.
    Use();
    bursting = true;
    ++shotsFired;
    // In a burst of 3, the counts 1 and 2 start a new aim and 3 completes it. A burst size of 1 or
    // less completes after the first shot.
    if (shotsFired < GetBurstSize())
        input->BeginDashTargeting(1, false, 0);
    else
        CompleteBurst();
}

void TwinEmitterSkill::CompleteBurst()
{
    GetUiServices().SetCursorMode(0);
    GameAudioManager::StopSound(NewString(kAimLoopSound));
    player->aimingAbility = false;
    player->EndCast();
    player->ConsumeAbilityCharge();
    // Set again after EndCast, for the closing part of the cast; the EndOfCast coroutine gets the
    // slot table's cast duration, or zero without a table.
    player->isCasting = true;
    UpgradeSlotTable* slots = player->get_UpgradeSlots();
    player->StartCoroutine(EndOfCast(player, slots != nullptr ? slots->castDuration : 0.0f));
    input->UnlockControls();
    // The charge is already spent above, so clearing this keeps an End during the pivot's linger
    // from spending a second one.
    bursting = false;
    // The delay leaves the emitters visible for pivotLinger seconds, with their animation slowed
    // by the calls below.
    NuvraEngine::Object::Destroy(pivot, pivotLinger);
    SlowDown(leftEmitterAnim);
    SlowDown(rightEmitterAnim);
}

void TwinEmitterSkill::Use()
{
    NuvraEngine::Transform* turn = Obj<GameObject>(pivot)->get_transform();
    const Vector3 body = player->get_BodyTransform()->get_position();
    // The shot starts one unit ahead of the player along the pivot's heading, at the height of the
    // cast point. The pivot must exist here.
    const Vector3 from = Vector3(body.x, CastPointOf(player)->get_position().y, body.z) + turn->get_forward();
    // shotsFired does not yet count this shot, so in a burst of 3 the last one sees 2, which
    // equals 3 - 1.
    const bool powered = level >= poweredShotLevel && shotsFired == GetBurstSize() - 1;
    GameObject* shot = Place(GetShotPrefab(powered), from, turn->get_rotation());
    RequireComponent<SkillShot>(shot)->Setup(this, powered);
    SkillEmitter* firing = nextFromLeft ? leftEmitterAnim : rightEmitterAnim;
    if (NuvraEngine::Object::op_Implicit(firing))
        firing->Fire();
    // The side changes even if the emitter was gone and could not play its effect.
    nextFromLeft = !nextFromLeft;
    GameAudioManager::PlaySound(NewString(kShotSound));
}

void TwinEmitterSkill::End()
{
    LeveledUpgrade::End();
    // Without a pivot there is no cast to undo, so a second End stops here.
    if (!Obj<GameObject>(pivot))
        return;
    NuvraEngine::Object::Destroy(pivot);
    pivot = nullptr;
    if (!NuvraEngine::Object::op_Implicit(player))
        return;
    player->EndCast();
    // True only between the first shot and the completed burst: calling off the cast before any
    // shot costs nothing, and after one it costs the whole charge.
    if (bursting)
    {
        player->ConsumeAbilityCharge();
        bursting = false;
    }
}

void TwinEmitterSkill::ReportResult(SkillShot* shot)
{
    AnalyticsEventRecord* record = AnalyticsEventRecord::Create(id, level, kSkillResultKind);
    // Called from the shot's Finish before the base class ends it, so the damage total can still
    // be read. Each shot sends its own record; a null shot sends zero.
    record->usageValue = shot != nullptr ? shot->get_DamageDealt() : 0.0f;
    record->Send();
}
} // namespace Game

// The run-time state is registered as private and not serialized, while the tuning values are
// public.
VORPEX_BEGIN_CLASS(Game::TwinEmitterSkill, "Game", "TwinEmitterSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(pivot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leftEmitter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rightEmitter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(leftEmitterAnim, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rightEmitterAnim, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(levels23Material, kFieldPublic)
    VORPEX_FIELD(emitterPrefab, kFieldPublic)
    VORPEX_FIELD(shotPrefab, kFieldPublic)
    VORPEX_FIELD(poweredShotPrefab, kFieldPublic)
    VORPEX_FIELD(shotSpeed, kFieldPublic)
    VORPEX_FIELD(shotDamage, kFieldPublic)
    VORPEX_FIELD(shotsPerBurst, kFieldPublic)
    VORPEX_FIELD(extraShotLevel, kFieldPublic)
    VORPEX_FIELD(poweredShotLevel, kFieldPublic)
    VORPEX_FIELD(burstRadius, kFieldPublic)
    VORPEX_FIELD(emitterSpread, kFieldPublic)
    VORPEX_FIELD(pivotLinger, kFieldPublic)
    VORPEX_FIELD(shotsFired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(nextFromLeft, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bursting, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
