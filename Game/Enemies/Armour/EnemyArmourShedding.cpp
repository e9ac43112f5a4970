/*
 * Tracks which of three armour pieces an enemy still wears and throws those off when it dies.
 * Start shows the pieces and sets one active flag for each; these flags, not the objects'
 * visibility, decide what is shed later. Update watches the guard for an armour break, which
 * clears flags, and the death, which starts DeathShedRoutine once. That routine gathers the
 * flagged pieces and starts a ThrowRoutine for each. The remaining methods serve animation events:
 * pushing the player, revealing the held-back piece and resetting the break bools.
 */
#include "Game/Enemies/Armour/EnemyArmourShedding.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Tutorial/TutorialController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
void Show(GameObject* piece, bool on)
{
    if (Obj<GameObject> live = piece)
        live->SetActive(on);
}

// Without a live flow controller the answer is no, so the tutorial is left alone.
bool InGuidedMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) && flow->get_GameMode() == EnemyArmourShedding::kGuidedGameMode;
}
} // namespace

void EnemyArmourShedding::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    pieceForce = 200.0f;
    pieceRadius = 2.5f;
    pieceUpwards = 0.25f;
}

void EnemyArmourShedding::Awake()
{
    // Both references are fetched in Awake, ahead of Start and Update, which rely on the enemy.
    enemy = GetComponent<EnemyCharacter>();
    cachedTransform = get_transform();
}

void EnemyArmourShedding::Start()
{
    // Piece B is settled before piece A because A's visibility depends on B's flag. With both
    // present, A starts hidden and inactive; with A alone, it is shown and worn from the start.
    if (Obj<GameObject>(pieceB))
    {
        Show(pieceB, true);
        pieceBActive = true;
    }
    if (Obj<GameObject>(pieceC))
    {
        Show(pieceC, true);
        pieceCActive = true;
    }
    if (Obj<GameObject>(pieceA))
    {
        // With a middle piece the first one is held back until an
        // animation reveals it.
        Show(pieceA, !pieceBActive);
        pieceAActive = !pieceBActive;
    }
    if (mode == 3)
        StartCoroutine(TwitchRoutine());
}

Nuvra::Vorpex::ManagedEnumerator EnemyArmourShedding::TwitchRoutine()
{
    NuvraEngine::Animator* animator = Checked(Checked(enemy)->get_Animator());
    // The integer range leaves out its upper bound, so the speed is a whole number from 2 to 19.
    // After a short random burst it settles between 0.9 and 1.1, which puts enemies of this kind
    // out of step with each other.
    animator->set_speed(static_cast<float>(NuvraEngine::Random::Range(2, 20)));
    co_yield NuvraEngine::WaitForSeconds::New(NuvraEngine::Random::Range(0.2f, 0.8f));
    animator->set_speed(NuvraEngine::Random::Range(0.9f, 1.1f));
}

void EnemyArmourShedding::Update()
{
    // While the enemy is disabled neither the break nor the death shed can start; both are checked
    // again once it is enabled.
    if (!Checked(enemy)->isEnabled)
        return;
    // The latch is needed because the enemy stays dead in later frames, and each of them would
    // start another shed.
    if (enemy->get_IsDead() && !shedStarted)
    {
        StartCoroutine(DeathShedRoutine());
        shedStarted = true;
    }
    // The guard is polled rather than reported, so the broken flag has to keep a lowered guard
    // from breaking the armour again every frame.
    if ((mode == 0 || mode == 3) && !enemy->guard->up && !broken && !enemy->get_IsDead())
    {
        BreakArmour();
        // Clearing a flag keeps that piece out of the death shed. In mode 3 piece B keeps its flag
        // and can still fly off at death; in mode 0 only piece A can.
        if (mode == 3)
            pieceCActive = false;
        else
        {
            pieceBActive = false;
            pieceCActive = false;
        }
    }
}

void EnemyArmourShedding::BreakArmour()
{
    if (enemy->get_IsDead())
        return;
    enemy->set_Stunned(true);
    enemy->CancelAction(true);
    // The enemy supplies the coroutine, but it runs on this component. ClearBreakBools is the
    // counterpart that lowers the bool again.
    StartCoroutine(enemy->RaiseAnimatorBool(NewString(kBreakBool)));
    broken = true;
    ProgressTracker::AddToStat(NewString(kBreakStat), 1);
}

Nuvra::Vorpex::ManagedEnumerator EnemyArmourShedding::DeathShedRoutine()
{
    // Waiting for the end of the frame lets the other updates of the death frame finish before the
    // flags are read.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    GameObject* collected[3] = {};
    int32_t count = 0;
    // The order is C, B, A, and with three entries the count cannot pass the size of the collected
    // array.
    const std::pair<bool, GameObject*> worn[] = {{pieceCActive, pieceC}, {pieceBActive, pieceB}, {pieceAActive, pieceA}};
    for (const auto& [active, piece] : worn)
    {
        if (!active)
            continue;
        ShedPiece(piece);
        collected[count++] = piece;
        // In the guided mode the tutorial is given piece B as an object to track, and only when
        // mode 3 sheds it.
        if (piece == pieceB && mode == 3 && InGuidedMode())
        {
            if (TutorialController* tutorial = TutorialController::get_Instance(); Obj<TutorialController>(tutorial))
                tutorial->trackedObjects->Add(piece);
        }
    }
    // The throws start after all the worn pieces have been shown and moved to their layer. Each
    // has its own coroutine, so one lost piece does not hold up the others.
    for (int32_t at = 0; at < count; ++at)
        StartCoroutine(ThrowRoutine(collected[at]));
}

void EnemyArmourShedding::ShedPiece(GameObject* piece)
{
    if (!Obj<GameObject>(piece))
        return;
    // Activated first, because a piece may be flagged as worn and yet be hidden at the moment of
    // death.
    piece->SetActive(true);
    if (Obj<NuvraEngine::Renderer> renderer = piece->GetComponent<NuvraEngine::Renderer>())
        renderer->set_enabled(true);
    piece->set_layer(GameUtil::get_Layer11());
}

Nuvra::Vorpex::ManagedEnumerator EnemyArmourShedding::ThrowRoutine(GameObject* piece)
{
    co_yield NuvraEngine::WaitForSeconds::New(kThrowDelay);
    // Worked out after the wait, so the blast starts from where the enemy is now, 0.75 above its
    // origin.
    const Vector3 centre = cachedTransform->get_position() + Vector3(0.0f, kThrowLift, 0.0f);
    // Checked again here because the piece may have been destroyed during the wait.
    if (!Obj<GameObject>(piece))
        co_return;
    if (Obj<NuvraEngine::Renderer> renderer = piece->GetComponentInChildren<NuvraEngine::Renderer>())
        renderer->set_material(pieceMaterial);
    // The piece moves up beside the enemy in the hierarchy, so it neither follows the enemy nor
    // disappears along with it.
    piece->get_transform()->set_parent(get_transform()->get_parent());
    if (Obj<NuvraEngine::Collider> collider = piece->GetComponent<NuvraEngine::Collider>())
        collider->set_isTrigger(false);
    if (Obj<NuvraEngine::Rigidbody> body = piece->GetComponent<NuvraEngine::Rigidbody>())
    {
        // Gravity and free movement are switched on before the push, since a kinematic body would
        // ignore the force.
        body->set_useGravity(true);
        body->set_isKinematic(false);
        body->AddExplosionForce(pieceForce, centre, pieceRadius, pieceUpwards, NuvraEngine::ForceMode::Force);
    }
    // An enemy that is alive at this point gathers its renderers again, now that the piece has
    // left its hierarchy.
    if (!enemy->get_IsDead())
        enemy->CollectRenderers();
}

void EnemyArmourShedding::PushPlayer()
{
    EnemyBehaviour* current = Checked(enemy)->get_CurrentBehaviour();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!Obj<EnemyBehaviour>(current) || !Obj<EntityRegistry>(registry))
        return;
    GameObject* player = registry->GetPlayerObject();
    GameObject* aimed = current->GetTargetObject();
    // The push applies only while the enemy's current behaviour is aimed at the player; an enemy
    // busy with another target pushes nobody.
    if (!Obj<GameObject>(player) || aimed != player)
        return;
    if (PlayerCharacter* character = registry->GetPlayer(); Obj<PlayerCharacter>(character))
        character->PushAway(pushSteps, cachedTransform->get_position(), pushSpeed);
}

void EnemyArmourShedding::RevealPieceA()
{
    // Works once, in mode 0, on a living enemy. From then on piece A counts as worn and is shed at
    // death.
    if (Checked(enemy)->get_IsDead() || mode != 0 || pieceAActive)
        return;
    Show(pieceA, true);
    pieceAActive = true;
}

void EnemyArmourShedding::ClearBreakBools()
{
    NuvraEngine::Animator* animator = Checked(Checked(enemy)->get_Animator());
    // Both bools are lowered together, so neither stage of the break is left set in the animator.
    animator->SetBool(NewString(kBreakBool), false);
    animator->SetBool(NewString(kBreakEndBool), false);
}
} // namespace Game

// PushPlayer, RevealPieceA and ClearBreakBools are listed because they are called by name. The
// routines are started directly from the code above and need no entry.
VORPEX_BEGIN_CLASS(Game::EnemyArmourShedding, "Game", "EnemyArmourShedding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(pieceA, kFieldPublic)
    VORPEX_FIELD(pieceB, kFieldPublic)
    VORPEX_FIELD(pieceC, kFieldPublic)
    VORPEX_FIELD(pieceMaterial, kFieldPublic)
    VORPEX_FIELD(pieceForce, kFieldPublic)
    VORPEX_FIELD(pieceRadius, kFieldPublic)
    VORPEX_FIELD(pieceUpwards, kFieldPublic)
    VORPEX_FIELD(pushSpeed, kFieldPublic)
    VORPEX_FIELD(pushSteps, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(broken, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shedStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pieceAActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pieceBActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pieceCActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(PushPlayer)
    VORPEX_METHOD(RevealPieceA)
    VORPEX_METHOD(ClearBreakBools)
VORPEX_END_CLASS()
