/*
 * Runs a cast in stages: BeginCast creates a preview, UpdateCast turns it toward the cursor, and
 * Use sends it a message and launches the pod. HatchAt then starts a coroutine that waits, snaps
 * the point to the path graph and places an ally there. Hatched allies that are EnemyCharacters
 * are collected in a list, which End walks to remove them. The preview pointer and that list are
 * the state these stages share.
 */
#include "Game/Combat/Skills/Launched/SummonPodSkill.h"

#include "Game/Combat/HitData.h"
#include "Game/Combat/Skills/Devices/SummonPod.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/World/SummonedAlly.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

void SummonPodSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    // HatchRoutine and End use this list without a null check, so it must exist from construction
    // on.
    allies = Nuvra::Vorpex::New<System::Collections::Generic::List<EnemyCharacter*>>();
    hatchDelay = 0.5f;
}

float SummonPodSkill::GetAllyDamage()
{
    // The player is taken from the registry here and not from the skill's own field, and the
    // result stays a float, unlike the pod's damage.
    PlayerCharacter* owner = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return LevelValue(level, allyDamageLevel1, allyDamageLevel2, allyDamageLevel3) *
           NuvraEngine::Obj<PlayerCharacter>(owner)->GetAttackMultiplier();
}

int32_t SummonPodSkill::GetPodDamage()
{
    const int32_t damage = LevelValue(level, podDamageLevel1, podDamageLevel2, podDamageLevel3);
    // With the default rounding mode, halves go to the even number: 5 × 0.5 is 2.5 and gives 2,
    // while 7 × 0.5 is 3.5 and gives 4.
    return static_cast<int32_t>(std::nearbyint(static_cast<float>(damage) * player->GetAttackMultiplier()));
}

void SummonPodSkill::MakePreview()
{
    // Cleared first, so each early way out leaves no preview rather than an old pointer. The old
    // object is not destroyed here; a caller that may still have one must do that before.
    preview = nullptr;
    if (!NuvraEngine::Object::op_Implicit(previewPrefab))
        return;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(previewPrefab, body->get_position(), body->get_rotation());
    // Not a game object: no preview, the cast goes on without one.
    if (clone != nullptr && clone->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass()))
        preview = static_cast<GameObject*>(clone);
    else if (clone != nullptr)
        NuvraEngine::Object::Destroy(clone);
}

void SummonPodSkill::BeginCast()
{
    LeveledUpgrade::BeginCast();
    // A preview left from an earlier cast goes first, since MakePreview overwrites the only
    // pointer kept to it.
    if (Obj<GameObject>(preview))
        NuvraEngine::Object::Destroy(preview);
    MakePreview();
}

void SummonPodSkill::UpdateCast()
{
    // Target points from the input count as aiming already done; the cursor then no longer turns
    // the preview.
    const bool aimed = input->get_TargetPoints() != nullptr && input->get_TargetPoints()->GetCount() > 0;
    if (!DebugOverlay::IsVisible() && !aimed && NuvraEngine::Object::op_Implicit(preview))
    {
        const Vector3 aim = input->CursorToGround(targetUsesAimHeight);
        // The player's height replaces that of the ground point, so the preview turns toward the
        // cursor without tipping down to it.
        preview->get_transform()->LookAt(Vector3(aim.x, player->get_BodyTransform()->get_position().y, aim.z));
    }
    LeveledUpgrade::UpdateCast();
}

void SummonPodSkill::Use()
{
    LeveledUpgrade::Use();
    NuvraEngine::Transform* body = player->get_BodyTransform();
    // Covers a cast that has no live preview at this point. If the second try fails as well, the
    // pod is still launched.
    if (!NuvraEngine::Object::op_Implicit(preview))
        MakePreview();
    if (NuvraEngine::Object::op_Implicit(preview))
    {
        // The preview takes the same body rotation the pod is placed with below, so both point the
        // same way whatever the cursor did last.
        preview->get_transform()->set_rotation(body->get_rotation());
        // A preview prefab without a handler for this message is allowed, hence the option.
        preview->SendMessage(NewString(kPreviewMessage), nullptr, NuvraEngine::SendMessageOptions::DontRequireReceiver);
    }
    GameObject* placed = Place(podPrefab, CastPointOf(player)->get_position(), body->get_rotation());
    SummonPod* pod = RequireComponent<SummonPod>(placed);
    // The pod's own lifetime wins when it is positive: 3 stays 3, while 0 or less falls back to
    // kPodLifetime.
    pod->Launch(this, ShotData(this, GetPodDamage(), podSpeed, pod->data.lifetime > 0.0f ? pod->data.lifetime
                                                                                          : kPodLifetime));
    GameAudioManager::PlaySound(NewString(kLaunchSound));
}

// Starts the hatching on the player character, so the coroutine does not depend on the object that
// asked for it. If the skill's own player is gone, the registry's player carries it instead.
void SummonPodSkill::HatchAt(Vector3 position)
{
    PlayerCharacter* caster = NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
    if (caster == nullptr)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        caster = Obj<EntityRegistry>(registry)->GetPlayer();
    }
    caster->StartCoroutine(HatchRoutine(position));
}

// Moves a point to the nearest graph node's position. With no active path core, or no node found,
// the point comes back unchanged, so an ally can still hatch there.
Vector3 SummonPodSkill::SnapToNodeCentre(Vector3 position)
{
    Waypath::WaypathCore* core = Waypath::WaypathCore::active;
    if (!NuvraEngine::Object::op_Implicit(core))
        return position;
    Waypath::NearestNodeConstraint* constraint = Waypath::NearestNodeConstraint::New();
    constraint->graphMask = 1;
    const Waypath::NNInfo found = core->GetNearest(position, constraint);
    return found.node != nullptr ? found.node->position.ToVector3() : position;
}

Nuvra::Vorpex::ManagedEnumerator SummonPodSkill::HatchRoutine(Vector3 position)
{
    co_yield ScreenTimeUtil::WaitGameSeconds(hatchDelay);
    // Snapping comes after the wait, so the graph counts as it is when the ally appears and not as
    // it was when the pod landed.
    const Vector3 at = SnapToNodeCentre(position);
    GameObject* ally = Place(allyPrefab, at, NuvraEngine::Quaternion::get_identity());
    // Initialise runs before the ally joins the list, so End does not meet one that was never set
    // up.
    RequireComponent<SummonedAlly>(ally)->Initialise(this);
    // An ally without this component still hatches, but it is not tracked and End will not remove
    // it.
    EnemyCharacter* character = ally->GetComponent<EnemyCharacter>();
    if (NuvraEngine::Object::op_Implicit(character))
        allies->Add(character);
    GameAudioManager::PlaySound(NewString(kHatchSound));
}

void SummonPodSkill::End()
{
    LeveledUpgrade::End();
    for (int32_t index = 0; index < allies->GetCount(); ++index)
    {
        EnemyCharacter* ally = (*allies)[index];
        // Allies destroyed earlier stay in the list until End, so dead entries are expected here.
        if (!NuvraEngine::Object::op_Implicit(ally))
            continue;
        ally->Die(false, HitData::Make(false, false, false, false, nullptr, nullptr, false, 0.0f, Vector3(0.0f, 0.0f, 0.0f)));
        // Die may leave the ally not dead; it is then destroyed at once so that it does not
        // outlast the skill.
        if (!ally->get_IsDead())
            NuvraEngine::Object::DestroyImmediate(ally->get_gameObject());
    }
    // Emptying the list keeps a second End from going over the same allies again.
    allies->Clear();
}
} // namespace Game

// The preview and the ally list exist only at run time, so both are registered as not serialized,
// while the tuning values and prefabs are public.
VORPEX_BEGIN_CLASS(Game::SummonPodSkill, "Game", "SummonPodSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(allyKnockback, kFieldPublic)
    VORPEX_FIELD(allyHeavy, kFieldPublic)
    VORPEX_FIELD(allyBigShake, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel1, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel2, kFieldPublic)
    VORPEX_FIELD(allyDamageLevel3, kFieldPublic)
    VORPEX_FIELD(previewPrefab, kFieldPublic)
    VORPEX_FIELD(preview, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(podPrefab, kFieldPublic)
    VORPEX_FIELD(podSpeed, kFieldPublic)
    VORPEX_FIELD(podDamageLevel1, kFieldPublic)
    VORPEX_FIELD(podDamageLevel2, kFieldPublic)
    VORPEX_FIELD(podDamageLevel3, kFieldPublic)
    VORPEX_FIELD(allyPrefab, kFieldPublic)
    VORPEX_FIELD(allies, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hatchDelay, kFieldPublic)
VORPEX_END_CLASS()
