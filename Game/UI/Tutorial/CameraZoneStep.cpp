/*
 * Runs a walk through a zone in which trigger contacts, more than polling, move the step from
 * state to state. CameraZoneTrigger::OnTriggerEnter filters for the player's collider, calls
 * EnterZone, ExitZone or EndZoneWalk on its step, and then re-arms its siblings. The step's
 * progress lives in the visibility of the two markers and in ZoneVisited and HintShown, which
 * OnStepUpdate consults. References are tested before use, so a missing one skips its own effect
 * while the rest still runs. The delayed coroutines look at their target after the wait, because
 * it can go away meanwhile.
 */
#include "Game/UI/Tutorial/CameraZoneStep.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr float kColliderDelay = 4.0f;
constexpr float kRagdollDelay = 5.0f;
constexpr float kAdvanceDelay = 0.5f;

// Turns Obj's truth test into a plain pointer, so callers need a single null check for whatever
// Obj rejects.
template <class T>
T* Alive(T* object)
{
    return Obj<T>(object) ? object : nullptr;
}

void SetActive(GameObject* object, bool active)
{
    if (Alive(object) != nullptr)
        object->SetActive(active);
}

// Looked up afresh on each call instead of being cached; the result is null when either the
// registry or its camera is missing.
GameCamera* Camera()
{
    EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
    return registry != nullptr ? Alive(registry->get_GameCamera()) : nullptr;
}

// Destroys the listed objects but leaves the entries in the list, so the caller has to replace the
// list afterwards, as Close does. A null or empty list just logs emptyLog.
void DestroyAllOf(TutorialController::ObjectList* list, const char* emptyLog)
{
    if (list == nullptr || list->GetCount() == 0)
    {
        NuvraEngine::Debug::Log(NewString(emptyLog));
        return;
    }
    for (int32_t at = 0; at < list->GetCount(); ++at)
        if (GameObject* object = Alive((*list)[at]))
            NuvraEngine::Object::Destroy(object);
}
} // namespace

void CameraZoneStep::Open()
{
    TutorialStep::Open();
    SetActive(OutsideMarker, false);
    SetActive(InsideMarker, false);
    GameAudioManager::PlayPopupMusic(kOpenMusic);
}

// Until EnterZone sets ZoneVisited, an update with the player moving or the input in pointerMode
// shows OutsideMarker. Standing still does not hide it again.
void CameraZoneStep::OnStepUpdate()
{
    PlayerCharacter* player = Alive(Player);
    const bool playerFlag = player != nullptr && player->get_IsMoving();
    InputController* input = Alive(Input);
    if (!ZoneVisited && (playerFlag || (input != nullptr && input->pointerMode)))
        SetActive(OutsideMarker, true);
    if (!HintShown && playerFlag)
    {
        // Set before the lookups, so the panel is requested once even if the manager, panel or
        // script turns out to be missing; later updates do not retry.
        HintShown = true;
        if (UiManager* ui = Alive(UiManager::get_Instance()))
            if (Kite::ToolkitPanel* panel = Alive(ui->FindAndActivatePanel(NewString(kHintPanel))))
                if (TutorialPanel* script = Alive(panel->GetComponent<TutorialPanel>()))
                    script->highlightControlA = true;
    }
    TutorialStep::OnStepUpdate();
}

void CameraZoneStep::Close()
{
    // Closing before the wait in ReenableColliderBody has ended still leaves the collider enabled.
    if (Alive(BlockingCollider) != nullptr)
        BlockingCollider->set_enabled(true);
    if (AnchoredHintPanel* overlay = Alive(AnchoredHintPanel::Find()))
        overlay->SetSecondShown(false);
    if (TutorialController* tutorial = TutorialController::get_Instance())
    {
        DestroyAllOf(tutorial->SpawnedObjectsA, kNoSpawnedALog);
        // The fresh list drops the references to the objects just destroyed, so closing again
        // finds it empty and takes the logging path.
        tutorial->SpawnedObjectsA = Nuvra::Vorpex::New<TutorialController::ObjectList>();
        DestroyAllOf(tutorial->SpawnedObjectsB, kNoSpawnedBLog);
        tutorial->SpawnedObjectsB = Nuvra::Vorpex::New<TutorialController::ObjectList>();
    }
    if (GameObject* falling = Alive(FallingObject))
    {
        if (NuvraEngine::Collider* collider = Alive(falling->GetComponent<NuvraEngine::Collider>()))
            collider->set_enabled(false);
        if (NuvraEngine::Rigidbody* body = Alive(falling->GetComponent<NuvraEngine::Rigidbody>()))
        {
            // Both switches are needed, since gravity does not move a kinematic body. The collider
            // found above is already off by now and does not stop the fall.
            body->set_isKinematic(false);
            body->set_useGravity(true);
        }
    }
    TutorialStep::Close();
}

void CameraZoneStep::ReleaseInputBlocks() { ClearInputBlocks(); }

Nuvra::Vorpex::ManagedEnumerator CameraZoneStep::IntroRoutine()
{
    // Waits for ShowRoutine to finish, so the overlay's second part and the HUD sections appear
    // after it. Close hides that second part again.
    co_yield StartCoroutine(ShowRoutine(false));
    if (AnchoredHintPanel* overlay = Alive(AnchoredHintPanel::Find()))
        overlay->SetSecondShown(true);
    Busy = false;
    UiManager* ui = Alive(UiManager::get_Instance());
    HudPanel* hud = ui != nullptr ? Alive(ui->get_HudPanel()) : nullptr;
    if (hud != nullptr && hud->elements != nullptr)
    {
        SetActive(hud->elements->sectionObjects2, true);
        SetActive(hud->elements->sectionObjects3, true);
    }
}

void CameraZoneStep::EnterZone()
{
    // Stops OnStepUpdate from showing OutsideMarker while the player moves about inside; from here
    // on ExitZone brings that marker back.
    ZoneVisited = true;
    SetActive(OutsideMarker, false);
    SetActive(InsideMarker, true);
    if (GameCamera* camera = Camera())
        camera->SetExtraOffset(kFramingX, kFramingZ);
    NuvraEngine::Debug::Log(NewString("Camera zone: entered, the camera framed closer"));
}

void CameraZoneStep::ExitZone()
{
    // An active InsideMarker stands for "the player is inside". Leaving without having entered, or
    // after EndZoneWalk hid the marker, therefore changes neither the markers nor the camera.
    if (Alive(InsideMarker) == nullptr || !InsideMarker->get_activeInHierarchy())
        return;
    SetActive(OutsideMarker, true);
    SetActive(InsideMarker, false);
    if (GameCamera* camera = Camera())
        camera->ClearExtraOffset();
    NuvraEngine::Debug::Log(NewString("Camera zone: left, the camera's framing restored"));
}

// Unlike ExitZone, this has no inside check and leaves OutsideMarker as it is, so the walk ends
// with no marker switched on. The offset is cleared even if the entry was never touched.
void CameraZoneStep::EndZoneWalk()
{
    SetActive(InsideMarker, false);
    if (GameCamera* camera = Camera())
        camera->ClearExtraOffset();
    NuvraEngine::Debug::Log(NewString("Camera zone: the walk's end"));
}

Nuvra::Vorpex::ManagedEnumerator CameraZoneStep::ReenableColliderBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kColliderDelay);
    if (Alive(BlockingCollider) != nullptr)
        BlockingCollider->set_enabled(true);
}

// Sets the reverse of what Close gives the falling object: kinematic on and gravity off, for each
// rigidbody found under the target. The target is tested after the wait, so one destroyed within
// those five seconds ends the routine quietly.
Nuvra::Vorpex::ManagedEnumerator CameraZoneStep::FreezeRagdollBody(GameObject* target)
{
    co_yield NuvraEngine::WaitForSeconds::New(kRagdollDelay);
    if (Alive(target) == nullptr)
        co_return;
    auto* bodies = target->GetComponentsInChildren<NuvraEngine::Rigidbody>(true);
    for (int32_t at = 0; bodies != nullptr && at < bodies->GetLength(); ++at)
        if (NuvraEngine::Rigidbody* body = Alive((*bodies)[at]))
        {
            body->set_isKinematic(true);
            body->set_useGravity(false);
        }
}

// --- The zone's triggers --------------------------------------------------------------------

void CameraZoneTrigger::ClearSibling(int32_t index)
{
    // A short array is tolerated: with two siblings, ClearSibling(2) does nothing while indices 0
    // and 1 still work.
    if (Siblings != nullptr && index < Siblings->GetLength())
        if (CameraZoneTrigger* sibling = Alive((*Siblings)[index]))
            sibling->set_Fired(false);
}

// Each trigger acts once and then stays silent until a sibling re-arms it. After an entry,
// touching the entry again does nothing; touching the exit clears index 1, and the entry can fire
// once more.
void CameraZoneTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (Fired || Alive(other) == nullptr)
        return;
    System::String* tag = other->get_tag();
    if (tag == nullptr || Nuvra::Vorpex::StringToUtf8(tag) != TutorialController::kPlayerTag)
        return;
    CameraZoneStep* step = Alive(Step);
    switch (Mode)
    {
    case kEntry:
        if (step != nullptr)
            step->EnterZone();
        ClearSibling(0);
        ClearSibling(2);
        break;
    case kExit:
        if (step != nullptr)
            step->ExitZone();
        ClearSibling(1);
        ClearSibling(2);
        break;
    case kEnd:
    {
        if (step != nullptr)
            step->EndZoneWalk();
        EntityRegistry* registry = Alive(EntityRegistry::get_Instance());
        if (PlayerCharacter* player = registry != nullptr ? Alive(registry->GetPlayer()) : nullptr)
            player->SetExternallyMoved(false);
        // Advancing comes after the markers, the camera and the player's movement flag have been
        // put back, so the next step starts from the restored state.
        if (TutorialController* tutorial = TutorialController::get_Instance())
            tutorial->AdvanceStep();
        ClearSibling(0);
        ClearSibling(1);
        break;
    }
    default:
        break;
    }
    // Reached for an unknown Mode and for a missing Step too, so such a trigger also goes silent
    // after its first player contact. The cases above leave out their own index, which keeps this
    // flag from being cleared by the trigger itself.
    Fired = true;
}

// Advances the tutorial without looking at Mode or Fired, and fetches the controller after the
// wait so that it uses the one present at that moment.
Nuvra::Vorpex::ManagedEnumerator CameraZoneTrigger::AdvanceLaterBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kAdvanceDelay);
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->AdvanceStep();
}
} // namespace Game

// The coroutine wrappers are registered, not their private bodies, so starting by name depends on
// the wrapper names. ZoneVisited and HintShown are marked as not serialized, being progress rather
// than setup.
VORPEX_BEGIN_CLASS(Game::CameraZoneStep, "Game", "CameraZoneStep", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(OutsideMarker, kFieldPublic)
    VORPEX_FIELD(InsideMarker, kFieldPublic)
    VORPEX_FIELD(FallingObject, kFieldPublic)
    VORPEX_FIELD(BlockingCollider, kFieldPublic)
    VORPEX_FIELD(ZoneVisited, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HintShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(EnterZone)
    VORPEX_METHOD(ExitZone)
    VORPEX_METHOD(EndZoneWalk)
    VORPEX_METHOD(ReenableColliderLater)
    VORPEX_METHOD(FreezeRagdollLater)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CameraZoneTrigger, "Game", "CameraZoneTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Step, kFieldPublic)
    VORPEX_FIELD(Siblings, kFieldPublic)
    VORPEX_FIELD(Mode, kFieldPublic)
    VORPEX_FIELD(Fired, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(AdvanceLater)
    VORPEX_METHOD(get_Fired)
    VORPEX_METHOD(set_Fired)
VORPEX_END_CLASS()
