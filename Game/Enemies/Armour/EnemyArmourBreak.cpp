/*
 * Polls an enemy until its shield bar is gone, then runs a single break sequence. Update is the
 * gate and the broken flag its latch; Break changes the animator, the visible armour, the speed
 * and the sounds, and hands over to two helpers. StaggerRoutine undoes the temporary part, the
 * stagger bool and the stun, over the following frames. ThrowPieces turns the armour pieces into
 * free physics objects.
 */
#include "Game/Enemies/Armour/EnemyArmourBreak.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Combat/Effects/ModifierEffects.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// An enemy without a live animator is passed over silently.
void SetBool(EnemyCharacter* enemy, System::String* name, bool value)
{
    if (Obj<NuvraEngine::Animator> animator = enemy->get_Animator())
        animator->SetBool(name, value);
}

void Show(GameObject* object, bool on)
{
    if (Obj<GameObject> live = object)
        live->SetActive(on);
}

// Where loose pieces go: under the room while rooms own what falls in
// them, else at the top of the scene.
NuvraEngine::Transform* LooseParent()
{
    // Each missing link, be it the flow controller, the registry or the room, leads to null, and a
    // null parent puts the piece at the scene root.
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow) || flow->roomParenting == 0)
        return nullptr;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* room = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomObject() : nullptr;
    return Obj<GameObject>(room) ? room->get_transform() : nullptr;
}
} // namespace

void EnemyArmourBreak::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    speedMultiplier = 2.0f;
}

void EnemyArmourBreak::Start()
{
    SetBool(Checked(enemy), staggerBool, false);
    Show(intactObject, true);
    Show(brokenObject, false);
}

void EnemyArmourBreak::Update()
{
    // A dead or disabled enemy does not break, but the latch stays open, so an enemy enabled later
    // can still do so.
    if (broken || Checked(enemy)->get_IsDead() || !enemy->isEnabled)
        return;
    // A missing bar counts the same as a destroyed one, so an enemy that has no shield bar breaks
    // on its first enabled update.
    if (Obj<GaugeBar>(enemy->health->shieldBar))
        return;
    Break();
}

void EnemyArmourBreak::Break()
{
    enemy->CancelAction(true);
    enemy->set_Stunned(true);
    // The general reset comes before the stagger bool is raised, so that it cannot wipe the bool
    // out again.
    enemy->SetAnimatorBools(false);
    SetBool(enemy, staggerBool, true);
    SetBool(enemy, NewString(kIntactBool), false);
    Show(intactObject, false);
    Show(brokenObject, true);
    // A coroutine runs up to its first yield at once. The stagger bool is already up by then and
    // stays up until the routine resumes.
    StartCoroutine(Stagger());
    broken = true;
    // The duration of 0 is what makes this effect permanent; the multiplier is 2 unless the field
    // holds another value.
    enemy->RegisterHitEffect(SpeedScaleEffect::New(NewString(kSpeedEffectName), speedMultiplier, 0.0f), false, false);
    enemy->sounds->sound1 = brokenSound1;
    enemy->sounds->sound6 = brokenSound6;
    ThrowPieces();
}

void EnemyArmourBreak::ThrowPieces()
{
    auto* pieces = enemy->health->extraBars;
    NuvraEngine::Transform* parent = LooseParent();
    NuvraEngine::Transform* body = Checked(enemy->get_BodyTransform());
    // The list may be null and may hold destroyed entries, and neither stops the remaining pieces
    // from being thrown.
    for (int32_t at = 0; pieces != nullptr && at < pieces->GetCount(); ++at)
    {
        Obj<GameObject> piece = (*pieces)[at];
        if (!piece)
            continue;
        // Detaching comes before the physics, so the piece stops following the enemy's body and is
        // moved by its own rigidbody.
        piece->get_transform()->set_parent(parent);
        // A trigger passes through other colliders, so it has to become solid for the piece to
        // land on anything.
        if (Obj<NuvraEngine::Collider> collider = piece->GetComponent<NuvraEngine::Collider>())
            collider->set_isTrigger(false);
        // Drawn separately for each piece, so they scatter unevenly. A range of 20 to 40 that
        // yields 30 gives a force of 300.
        const float force = NuvraEngine::Random::Range(throwForceRange.x, throwForceRange.y) * kThrowScale;
        if (Obj<NuvraEngine::Rigidbody> rigidbody = piece->GetComponent<NuvraEngine::Rigidbody>())
        {
            rigidbody->set_isKinematic(false);
            rigidbody->set_useGravity(true);
            // The blast centre lies one unit in front of the body, which drives the pieces away
            // from that point, largely towards the enemy's back. The rigidbody has to be
            // non-kinematic by now, as a kinematic one ignores forces.
            rigidbody->AddExplosionForce(force, body->get_position() + body->get_forward(), kThrowRadius,
                                         kThrowUpwards, NuvraEngine::ForceMode::Force);
        }
        enemy->PlaySound(kPieceSoundKind);
        char line[160];
        // Long object names are cut to fit the buffer, and the line stays terminated.
        std::snprintf(line, sizeof line, "Armour piece %s thrown off %s with force %.2f",
                      Nuvra::Vorpex::StringToUtf8(piece->get_name()).c_str(),
                      Nuvra::Vorpex::StringToUtf8(enemy->get_gameObject()->get_name()).c_str(), force);
        NuvraEngine::Debug::Log(NewString(line));
    }
}

Nuvra::Vorpex::ManagedEnumerator EnemyArmourBreak::StaggerRoutine()
{
    // Break raised the bool, so this single frame gives the animator time to see it before it
    // drops. The stun lasts longer: with a staggerTime of 1.5 it ends one frame and 1.5 seconds
    // after the break.
    co_yield nullptr;
    SetBool(enemy, staggerBool, false);
    co_yield NuvraEngine::WaitForSeconds::New(staggerTime);
    enemy->set_Stunned(false);
}
} // namespace Game

// The broken flag is left out of serialization, so it is run-time state and not a setting. Stagger
// is the wrapper that hands out StaggerRoutine as a plain enumerator.
VORPEX_BEGIN_CLASS(Game::EnemyArmourBreak, "Game", "EnemyArmourBreak", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(throwForceRange, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(staggerBool, kFieldPublic)
    VORPEX_FIELD(speedMultiplier, kFieldPublic)
    VORPEX_FIELD(staggerTime, kFieldPublic)
    VORPEX_FIELD(intactObject, kFieldPublic)
    VORPEX_FIELD(brokenObject, kFieldPublic)
    VORPEX_FIELD(brokenSound1, kFieldPublic)
    VORPEX_FIELD(brokenSound6, kFieldPublic)
    VORPEX_FIELD(broken, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Stagger)
VORPEX_END_CLASS()
