// The exit's trigger circle, its charge gauge and the walk to the stand
// point once the charge is complete.

#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Orchestration/Sequences/SequenceSupport.h"
#include "Game/Player/Characters/Companion/CompanionCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/DroneUpgrade.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/GaugeBar.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;
using Sequences::PlayerDeltaTime;
using Sequences::RequirePlayer;
using Sequences::SetObjectActive;

namespace
{
// The character whose companion stays behind during the walk.
constexpr int32_t kCompanionCharacter = 2;

Room* CurrentRoom()
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    return registry ? registry->get_CurrentRoom() : nullptr;
}

// Turns the body to face a point, in the ground plane.
void FacePoint(PlayerCharacter* player, Vector3 point)
{
    NuvraEngine::Transform* body = player->get_BodyTransform();
    Vector3 direction = point - body->get_position();
    direction.y = 0.0f;
    if (direction.get_sqrMagnitude() > 0.0f)
        body->set_rotation(NuvraEngine::Quaternion::LookRotation(direction));
}
} // namespace

bool LevelExitSequence::PlayerInCircle(PlayerCharacter* player)
{
    if (player->get_IsDead() || player->get_LastChanceActive())
        return false;
    const Vector3 centre = get_transform()->get_position();
    const Vector3 body = Obj<NuvraEngine::Transform>(player->get_BodyTransform())->get_position();
    const float dx = body.x - centre.x;
    const float dz = body.z - centre.z;
    return dx * dx + dz * dz <= TriggerRadius * TriggerRadius;
}

void LevelExitSequence::CheckTrigger()
{
    if (Charging)
        return;
    // Checked every frame: without a player there is nothing to trigger,
    // and no error to repeat each frame.
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    Obj<PlayerCharacter> player = registry ? registry->GetPlayer() : nullptr;
    if (!player || !PlayerInCircle(player.Get()))
        return;
    if (Obj<Room> room = CurrentRoom())
    {
        room->ReleaseHold(false, false);
        room->set_SequenceActive(true);
    }
    StartCoroutine(ChargeGauge());
}

void LevelExitSequence::ShowGauge()
{
    if (Obj<GameObject> gauge = GaugeInstance)
    {
        gauge->SetActive(true);
        return;
    }
    if (!Obj<GameObject>(GaugePrefab))
        return;
    const Vector3 position = get_transform()->get_position() + Vector3::get_up() * GaugeHeight;
    GaugeInstance = NuvraEngine::CheckedCast<GameObject>(
        NuvraEngine::Object::Instantiate(GaugePrefab, position, NuvraEngine::Quaternion::get_identity()));
    GaugeInstance->get_transform()->set_parent(get_transform());
}

void LevelExitSequence::UpdateGauge()
{
    Obj<GameObject> gauge = GaugeInstance;
    if (!gauge)
        return;
    Obj<GaugeBar> bar = gauge->GetComponentInChildren<GaugeBar>(true);
    if (!bar)
        return;
    const float fill = ChargeTime > 0.0f ? (ChargeTime - ChargeProgress) / ChargeTime : 0.0f;
    bar->SetFill(NuvraEngine::Mathf::Clamp01(fill));
    bar->get_transform()->set_localScale(Vector3::get_one() * GaugeScale);
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ChargeGauge()
{
    Charging = true;
    ShowGauge();
    if (Obj<NuvraEngine::ParticleSystem> particles = IdleParticles)
        particles->Stop(true);
    UpdateGauge();
    PlayerCharacter* player = RequirePlayer();
    player->PushActionRequest(kChargeRequest);
    while (PlayerInCircle(player) && ChargeProgress < ChargeTime)
    {
        ChargeProgress += PlayerDeltaTime(player);
        UpdateGauge();
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    if (ChargeProgress >= ChargeTime)
    {
        CompleteCharge(player);
        co_return;
    }
    // Left the circle, died or entered the last chance: the room gets its
    // hold back and the gauge drains at the rate it filled.
    player->RemoveRequest(kChargeRequest);
    if (Obj<Room> room = CurrentRoom())
    {
        room->Complete();
        room->set_SequenceActive(false);
    }
    Charging = false;
    while (ChargeProgress > 0.0f)
    {
        co_yield nullptr;
        // A new charge took over from the progress left.
        if (Charging)
            co_return;
        ChargeProgress = NuvraEngine::Mathf::Max(0.0f, ChargeProgress - PlayerDeltaTime(player));
        UpdateGauge();
    }
    if (Obj<NuvraEngine::ParticleSystem> particles = IdleParticles)
        particles->Play(true);
    SetObjectActive(GaugeInstance, false);
}

void LevelExitSequence::CompleteCharge(PlayerCharacter* player)
{
    ChargeProgress = 0.0f;
    Charging = false;
    SetObjectActive(GaugeInstance, false);
    GameAudioManager::StopSound(NewString(kPortalLoopSound));
    GameAudioManager::PlaySound(NewString(kChargeCompleteSound));
    NuvraEngine::Debug::Log(NewString("The level exit's charge is complete."));
    StartCoroutine(WalkToStandPoint());
    player->Reinitialize();
    player->SetControlsLocked(true, false);
    player->PushActionRequest(kSequenceRequest);
    player->PrepareForSequence();
    if (GameFlowController::get_CurrentLevel() != kFloorExitLevel)
    {
        SoundFacade::set_GlobalValue(0.0f);
        SoundFacade::RefreshMusic();
    }
    // Without a database the conversation still has its default line.
    Obj<ConversationDatabase> database = ConversationDatabase::get_Instance();
    CurrentLine = database ? database->PickForCurrentRun() : ConversationDatabase::MakeDefaultLine();
    // A repeating exit stays on its floor.
    if (!Repeat)
        GetRunServices().PrepareNextFloor();
    StartApproach();
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::WalkToStandPoint()
{
    PlayerCharacter* player = RequirePlayer();
    DroneUpgrade::SetOrbiterCount(player, 0);
    if (Obj<EntityRegistry>(EntityRegistry::get_Instance())->get_SelectedCharacter() == kCompanionCharacter)
    {
        if (CompanionCharacter* companion = dynamic_cast<CompanionCharacter*>(player))
            SetObjectActive(companion->companion, false);
    }
    if (GameFlowController::get_CurrentLevel() == kFloorExitLevel)
        co_return;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const Vector3 from = body->get_position();
    const Vector3 stand = Obj<GameObject>(StandPoint)->get_transform()->get_position();
    const Vector3 target(stand.x, from.y, stand.z);
    const float duration = (target - from).get_magnitude() / WalkSpeed;
    FacePoint(player, target);
    // A short walk, or no walking speed at all, places the player at once.
    if (WalkSpeed <= 0.0f || !(duration > kInstantWalkTime))
    {
        body->set_position(target);
        player->SetExternallyMoved(false);
        player->SetControlsLocked(true, false);
        player->SetAnimState(kStandState, false);
        co_return;
    }
    if (Obj<NuvraEngine::Animator> animator = player->animator)
        animator->PlayByName(NewString(kWalkState));
    const Vector3 direction = target - from;
    player->SetDirectionalState(false, player->SignedAngleToFacing(direction));
    float t = 0.0f;
    while (true)
    {
        co_yield nullptr;
        // The walk keeps the scene's pace whatever the player's time factor.
        t += NuvraEngine::Time::get_deltaTime() / duration;
        if (t >= 1.0f)
            break;
        body->set_position(Vector3::Lerp(from, target, t));
        FacePoint(player, target);
        player->SetDirectionalState(false, player->SignedAngleToFacing(direction));
    }
    body->set_position(target);
    player->SetExternallyMoved(false);
    player->SetControlsLocked(true, true);
    player->SetAnimState(kStandState, false);
}
} // namespace Game
