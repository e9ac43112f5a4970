/*
 * Takes over a player who touches the trigger, walks the character out, and then moves the
 * tutorial on. Both trigger callbacks lead to WalkOut, held back by isUsable, which Start and
 * SetEnabled set, and by busy, which WalkOut sets. WalkOut changes the player's movement state and
 * the layer collisions, waits, and puts them back before it touches the tutorial. OnDisable shares
 * layersIgnored with it and undoes the collision change when the routine is cut short.
 */
#include "Game/World/Flow/LevelPortal.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;
using ObjectList = System::Collections::Generic::List<GameObject*>;

// The player's state while the portal walks it: the walk-out pose, and the
// action request that sends it along its target points.
constexpr int32_t kWalkOutAnimState = 8;
constexpr int32_t kWalkRequest = 1;

// Goes by the collider's tag, so a collider without the player's tag does not set off the portal.
bool IsPlayer(NuvraEngine::Collider* other)
{
    if (!Obj<NuvraEngine::Collider>(other))
        return false;
    System::String* tag = other->get_tag();
    return tag != nullptr && Nuvra::Vorpex::StringToUtf8(tag) == Names::kPlayerTag;
}

bool IsTutorialLevelActive()
{
    System::String* scene = NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    return scene != nullptr && Nuvra::Vorpex::StringToUtf8(scene) == Names::kTutorialScene;
}
} // namespace

void LevelPortal::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Gives ShowObjects an empty list to walk from the start.
    shownObjects = Nuvra::Vorpex::New<ObjectList>();
}

void LevelPortal::Start()
{
    ownTransform = get_transform();
    // May find no player yet; WalkOut looks again when this one is not live.
    player = CurrentPlayerOrNone();
    isUsable = startsEnabled;
    // A portal that starts disabled hides its objects here, whereas a later SetEnabled(false)
    // leaves them shown.
    ShowObjects(isUsable);
}

void LevelPortal::ShowObjects(bool shown)
{
    if (shownObjects == nullptr)
        return;
    for (int32_t i = 0; i < shownObjects->GetCount(); ++i)
        if (GameObject* object = (*shownObjects)[i]; Obj<GameObject>(object))
            object->SetActive(shown);
}

void LevelPortal::SetEnabled(bool value)
{
    isUsable = value;
    // Shown whatever the value: a disabled portal still shows where it is.
    ShowObjects(true);
}

float LevelPortal::GetWalkDistance()
{
    if (!Obj<NuvraEngine::Transform>(destination))
        return 1.0f;
    // The extra 1 carries the walk past the destination: 4 units away gives 5.
    return Vector3::Distance(get_transform()->get_position(), destination->get_position()) + 1.0f;
}

void LevelPortal::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (isUsable && !busy && IsPlayer(other))
        StartCoroutine(WalkOut());
}

// Repeats the entry test while the player stays inside, so a portal enabled under a standing
// player still takes it.
void LevelPortal::OnTriggerStay(NuvraEngine::Collider* other) { OnTriggerEnter(other); }

void LevelPortal::SetLayersIgnored(bool ignored)
{
    // Recorded along with the switch, so that OnDisable knows whether there is something to undo.
    layersIgnored = ignored;
    NuvraEngine::Physics::IgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer5(), ignored);
}

void LevelPortal::OnDisable()
{
    // A scene change during the walk-out ends the routine early: the
    // layers would otherwise ignore each other for good.
    if (layersIgnored)
        SetLayersIgnored(false);
}

Nuvra::Vorpex::ManagedEnumerator LevelPortal::WalkOut()
{
    PlayerCharacter* walker = Obj<PlayerCharacter>(player) ? player : CurrentPlayerOrNone();
    // This routine does not clear it again, so the trigger calls that keep coming during and after
    // the walk start no second one.
    busy = true;
    if (!Obj<NuvraEngine::Transform>(destination) || !Obj<PlayerCharacter>(walker))
        co_return;
    NuvraEngine::Debug::Log(NewString("Portal: walk-out"));
    TutorialController* ui = TutorialController::get_Instance();
    if (ui != nullptr)
        TutorialController::ReshowPanelSeries();
    SetLayersIgnored(true);
    NuvraEngine::Transform* body = walker->get_BodyTransform();
    // Saved before the body is turned to 90 degrees below, and put back after the wait.
    const Vector3 heldAngles = Obj<NuvraEngine::Transform>(body) ? body->get_localEulerAngles() : Vector3(0, 0, 0);
    const Vector3 from = Obj<NuvraEngine::Transform>(body) ? body->get_position() : get_transform()->get_position();
    // The length is measured from the portal, but the walk starts at the body. From (2, 1, 0),
    // facing (1, 0, 0), with a distance of 5, this gives (7, 1, 0), and the next line drops it to
    // (7, 0, 0).
    exitPoint = from + get_transform()->get_forward() * GetWalkDistance();
    exitPoint.y = 0.0f;
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
    {
        // The target list must be in place before the walk request is pushed below, as the request
        // follows these points.
        auto* points = Nuvra::Vorpex::New<System::Collections::Generic::List<Vector3>>();
        points->Add(exitPoint);
        input->set_TargetPoints(points);
    }
    walker->SetExternallyMoved(true);
    walker->SetAnimState(kWalkOutAnimState, false);
    walker->PushActionRequest(kWalkRequest);
    walker->SetStrafe(true);
    if (Obj<NuvraEngine::Transform>(body))
        body->set_localEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    walker->ClearAnimFlags();
    co_yield NuvraEngine::WaitForSeconds::New(kWalkOutTime);
    // Tested again because the player may have been destroyed during the wait. The layers are
    // restored outside this test, so that happens either way.
    if (Obj<PlayerCharacter>(walker))
    {
        // Handed back: a player left in scripted movement would never move again.
        walker->SetExternallyMoved(false);
        if (Obj<NuvraEngine::Transform>(body))
            body->set_localEulerAngles(heldAngles);
    }
    ShowObjects(false);
    // Also clears layersIgnored, so a later OnDisable does nothing.
    SetLayersIgnored(false);
    NuvraEngine::Debug::Log(NewString("Portal: walked out"));
    // Fetched again, since the controller from before the wait may no longer be the live one.
    ui = TutorialController::get_Instance();
    if (ui != nullptr)
    {
        // Either the tutorial advances a step, or the step stays and only the two objects swap,
        // one on and the other off.
        if (advancesTutorial)
            ui->AdvanceStep();
        else
        {
            if (Obj<NuvraEngine::Component>(ui->ObjectOnWhenUnset))
                ui->ObjectOnWhenUnset->get_gameObject()->SetActive(true);
            if (Obj<NuvraEngine::Component>(ui->ObjectOnWhenSet))
                ui->ObjectOnWhenSet->get_gameObject()->SetActive(false);
        }
    }
    // The tutorial level's way out: the walk-out leads into the guided
    // first floor.
    if (IsTutorialLevelActive())
        RunLauncher::StartGuidedRun();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelPortal, "Game", "LevelPortal", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(startsEnabled, kFieldPublic)
    VORPEX_FIELD(destination, kFieldPublic)
    VORPEX_FIELD(shownObjects, kFieldPublic)
    VORPEX_FIELD(advancesTutorial, kFieldPublic)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isUsable, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerStay)
    VORPEX_METHOD(SetEnabled)
VORPEX_END_CLASS()
