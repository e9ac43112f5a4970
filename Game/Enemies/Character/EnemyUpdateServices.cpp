// The enemy's small services and animation events: the strike at its
// target, the relays to the running behaviour, its feet, its sounds'
// pause, the graph and stun switches, and the pose it keeps when a run
// ends.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundFacade.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kHitSound = 1;
// The animator state and bool of the pose a run's end leaves enemies in.
constexpr const char* kEndPose = "Victory";
// The animator state in which an enemy is not stunned.
constexpr const char* kUnstunnedState = "Move";

bool TextIs(System::String* text, const char* expected)
{
    return text != nullptr && std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) == expected;
}
} // namespace

void EnemyCharacter::StrikeTarget()
{
    if (isDead)
        return;
    GameObject* target = GetTarget(nullptr);
    if (!Object::op_Implicit(target))
        return;
    if (PlayerCharacter* player = target->GetComponent<PlayerCharacter>())
    {
        if (player->get_IsInvulnerable())
            return;
        PlaySound(kHitSound);
        player->TakeHit(bonusDamage + settings->get_Damage(), get_gameObject()->get_name(), get_gameObject());
        return;
    }
    if (LootDropper* dropper = target->GetComponent<LootDropper>())
    {
        PlaySound(kHitSound);
        dropper->DropLoot();
    }
}

void EnemyCharacter::RelayHitEvent()
{
    if (Object::op_Implicit(currentBehaviour))
        currentBehaviour->OnOwnerHitEvent();
}

void EnemyCharacter::RelayHitEventLogged()
{
    const std::string name(Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(("Hit event on " + name + " relayed").c_str()));
    RelayHitEvent();
}

void EnemyCharacter::RelayHoldMovementStart()
{
    if (Object::op_Implicit(currentBehaviour))
        currentBehaviour->OnHoldMovementStart();
}

void EnemyCharacter::RelayHoldMovementEnd()
{
    if (Object::op_Implicit(currentBehaviour))
        currentBehaviour->OnHoldMovementEnd();
}

void EnemyCharacter::KillSelf()
{
    Die(true, HitData{});
}

Vector3 EnemyCharacter::GetFeetPosition()
{
    if (externalBody && Object::op_Implicit(movement->externalRigidbody))
    {
        Vector3 feet = movement->externalRigidbody->get_transform()->get_position();
        feet.y = 0.0f;
        return feet;
    }
    return bodyTransform->get_position();
}

void EnemyCharacter::SetSoundsPaused(bool paused)
{
    for (int32_t kind = 0; kind < EnemySounds::kKindCount; ++kind)
    {
        if (SoundEvent* sound = sounds->ForKind(kind))
            SoundFacade::SetPaused(sound, paused);
    }
}

void EnemyCharacter::StopForGameEnd()
{
    if (Object::op_Implicit(animator))
    {
        SetAnimatorBools(false);
        animator->SetBool(Nuvra::Vorpex::NewString(kEndPose), true);
        animator->PlayByName(Nuvra::Vorpex::NewString(kEndPose));
    }
    stunned = true;
    // The enemy stays as a posed object, thinking no more.
    Object::Destroy(this);
}

void EnemyCharacter::UseGraph0()
{
    pathConstraint->graphMask = 1;
}

void EnemyCharacter::UseGraph1()
{
    pathConstraint->graphMask = 2;
}

void EnemyCharacter::SetStunnedByState(System::String* stateName)
{
    stunned = !TextIs(stateName, kUnstunnedState);
}
} // namespace Game
