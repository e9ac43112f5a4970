/*
 * Small independent scene scripts: a hint pinned to a world object, a model viewer turned by keys,
 * and helpers for a debug collider, a panel toggle, lifecycle logging and a pair of colours. They
 * reach the interface, camera and input through global instances and test that these are alive
 * before use, so most actions quietly do nothing when one is absent. The hint keeps its own shown
 * flag beside the interface's state, and the viewer holds the controls locked from Start to
 * OnDestroy.
 */
#include "Game/World/Behaviours/SceneTools.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// Turns an instance that is no longer alive into a plain null, so callers need only a pointer
// test.
UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// Null when the registry, the camera rig or the rig's camera is missing; callers must expect that.
NuvraEngine::Camera* GameLens()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* rig = Obj<EntityRegistry>(registry) ? registry->get_GameCamera() : nullptr;
    if (!Obj<GameCamera>(rig) || !Obj<NuvraEngine::Component>(rig->get_Camera()))
        return nullptr;
    return NuvraEngine::CheckedCastTo<NuvraEngine::Camera>(rig->get_Camera());
}
} // namespace

void WorldHintAnchor::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    hintDuration = -1.0f;
}

// Projects the object's world position to the screen. Without a game camera the last position is
// kept.
void WorldHintAnchor::RefreshScreenPosition()
{
    if (NuvraEngine::Camera* lens = GameLens())
        screenPosition = lens->WorldToScreenPoint(get_transform()->get_position());
}

void WorldHintAnchor::SetShown(bool show)
{
    // A disabled anchor ignores hiding as well as showing; HideNow and HideUnlessKept do not make
    // this test.
    if (!get_enabled())
        return;
    UiManager* ui = LiveUi();
    if (!show)
    {
        // Cleared even when no interface is there, so a later call can show the hint again.
        shown = false;
        if (ui != nullptr)
            ui->HideWorldHint();
        return;
    }
    // Shown again while up only to follow the object on the device overlay.
    if (shown && !DebugOverlay::IsVisible())
        return;
    shown = true;
    // The projection overwrites screenPosition, so the offset has to be added after it: a point at
    // (400, 300) with offset (0, 50) puts the hint at (400, 350).
    RefreshScreenPosition();
    screenPosition = screenPosition + screenOffset;
    if (ui != nullptr)
        ui->ShowWorldHint(hintText, hintFlagB, hintFlagA, screenPosition, hintDuration);
}

// Lets callers pass an anchor that may be null or already destroyed.
void WorldHintAnchor::SetShown(WorldHintAnchor* anchor, bool show)
{
    if (Obj<WorldHintAnchor>(anchor))
        anchor->SetShown(show);
}

void WorldHintAnchor::HideNow()
{
    // Unlike SetShown(false), this hides through the delayed call with a delay of 0.
    shown = false;
    if (UiManager* ui = LiveUi())
        ui->HideWorldHintAfter(0.0f);
}

void WorldHintAnchor::HideUnlessKept(bool keep)
{
    if (keep)
        return;
    shown = false;
    if (UiManager* ui = LiveUi())
        ui->HideWorldHint();
}

void InspectView::Start()
{
    if (UiManager* ui = LiveUi())
        ui->DestroyPanel(NewString(kDroppedPanel), 1);
    animator = GetComponentInChildren<NuvraEngine::Animator>();
    // Paired with the unlock in OnDestroy; any new way of ending the view must still pass through
    // there, or the controls stay locked.
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->LockControls();
    // The rig the viewer turns; without one in the scene the model turns itself.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    NuvraEngine::GameObject* rigObject =
        Obj<EntityRegistry>(registry) ? registry->FindNamedObject(NewString(kRigObject)) : nullptr;
    rig = Obj<NuvraEngine::GameObject>(rigObject) ? rigObject->get_transform() : get_transform();
    // Skipped when the model is its own rig, as it cannot be aimed at itself.
    if (rig != get_transform())
        rig->LookAt(get_transform());
    // Read after LookAt, which changes the rotation, so the first key press turns on from the
    // current view without a jump.
    angle = rig->get_localEulerAngles().y;
}

void InspectView::OnDestroy()
{
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->UnlockControls();
}

void InspectView::Update()
{
    using NuvraEngine::Input;
    if (Input::GetKeyDownInt(kPlayKey) && Obj<NuvraEngine::Animator>(animator))
        animator->SetTrigger(NewString(kPlayTrigger));
    // Unscaled time keeps the turning independent of the game's time scale. The left key is tested
    // last and wins when both are held. Half a second on a key changes the angle by half of
    // kTurnRate.
    float turn = 0.0f;
    if (Input::GetKeyInt(kRightKey))
        turn = NuvraEngine::Time::get_unscaledDeltaTime() * -kTurnRate;
    if (Input::GetKeyInt(kLeftKey))
        turn = NuvraEngine::Time::get_unscaledDeltaTime() * kTurnRate;
    if (Input::GetKeyDownInt(kLeaveKey))
        Destroy(get_gameObject());
    if (turn == 0.0f || !Obj<NuvraEngine::Transform>(rig))
        return;
    // The angle is accumulated here instead of being read back from the rig, since Euler angles
    // read from a rotation may come back in another equivalent form. Only y is replaced; x and z
    // stay as the rig has them.
    angle += turn;
    Vector3 euler = rig->get_localEulerAngles();
    euler.y = angle;
    rig->set_localEulerAngles(euler);
}

// Copies the overlay's visibility on every frame, so a change made to the collider's enabled state
// elsewhere does not last.
void DebugOverlayCollider::Update()
{
    if (Obj<NuvraEngine::Collider>(collider))
        collider->set_enabled(DebugOverlay::IsVisible());
}

// Forwards the call to the panel, and ignores it once the panel is gone.
void PanelToggleRelay::Toggle()
{
    if (Obj<DrawerToggle>(panel))
        panel->Toggle();
}

void LifecycleLogger::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // These two messages are on by default; values set on the object decide about the rest.
    log2 = true;
    log5 = true;
}

// Builds one line from the fixed prefix, the object's name and the caller's suffix. The flag is
// tested first, so a switched-off message costs no string work.
void LifecycleLogger::LogIf(bool on, const char* suffix)
{
    if (!on)
        return;
    const std::string line = std::string(kPrefix) + Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str() + suffix;
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

// Defaults to opaque white and opaque red.
void ColourPair::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    first = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    second = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}
} // namespace Game

// screenPosition and shown are run-time state and marked as not serialized, so a saved scene does
// not carry over a hint that was up.
VORPEX_BEGIN_CLASS(Game::WorldHintAnchor, "Game", "WorldHintAnchor", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hintFlagA, kFieldPublic)
    VORPEX_FIELD(hintFlagB, kFieldPublic)
    VORPEX_FIELD(hintText, kFieldPublic)
    VORPEX_FIELD(hintDuration, kFieldPublic)
    VORPEX_FIELD(screenOffset, kFieldPublic)
    VORPEX_FIELD(screenPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(RefreshScreenPosition)
    VORPEX_METHOD(HideNow)
    VORPEX_METHOD(HideUnlessKept)
    VORPEX_METHOD(OnDisable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InspectView, "Game", "InspectView", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DebugOverlayCollider, "Game", "DebugOverlayCollider", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(collider, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanelToggleRelay, "Game", "PanelToggleRelay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_METHOD(Toggle)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LifecycleLogger, "Game", "LifecycleLogger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(log1, kFieldPublic)
    VORPEX_FIELD(log2, kFieldPublic)
    VORPEX_FIELD(log3, kFieldPublic)
    VORPEX_FIELD(log4, kFieldPublic)
    VORPEX_FIELD(log5, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ColourPair, "Game", "ColourPair", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(first, kFieldPublic)
    VORPEX_FIELD(second, kFieldPublic)
VORPEX_END_CLASS()
