/*
 * Drives the capture views from one per-frame Update: key presses only flip flags, and later steps
 * act on them. The F1 and F2 views exclude each other, since each key clears the other's flag, and
 * each has an "applied" flag so that its undo runs once. On a floor the F1 view has two stages:
 * first the roots stay on and the UI is hidden, then the selected player's floor event makes
 * OnPlayerFloorEvent swap the two.
 */
#include "Game/Player/View/DeveloperViewControls.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using NuvraEngine::GameObject;

constexpr int32_t kKeyF1 = 282, kKeyF2 = 283, kKeyF3 = 284;
constexpr int32_t kKeypad1 = 257, kKeypad7 = 263;
// A floor of the run.
constexpr int32_t kFloorKind = 1;

template <class T>
bool Alive(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value);
}

bool Visible(GameObject* go)
{
    return Alive(go) && go->get_activeSelf();
}

System::String* OverlayName()
{
    return Nuvra::Vorpex::NewString(DeveloperViewControls::kOverlayPanelName);
}

// The run's own states and its floors (the run generation's states): the
// corner view belongs to them.
bool InRun()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr && (dynamic_cast<RunState*>(state) != nullptr || state->kind == kFloorKind);
}

NuvraEngine::Camera* CameraOf(GameObject* go)
{
    if (!Alive(go))
        return nullptr;
    NuvraEngine::Camera* camera = go->GetComponent<NuvraEngine::Camera>();
    return Alive(camera) ? camera : nullptr;
}

// Builds a new delegate on each call, so unsubscribing depends on delegates matching by target and
// method, not by identity. The method is looked up by its name as text: renaming
// OnPlayerFloorEvent means changing this string and the class registration too.
PlayerEvent* FloorArrivalHandler(DeveloperViewControls* view)
{
    return static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), view,
        DeveloperViewControls::VorpexClass()->FindMethod("OnPlayerFloorEvent", 0,
                                                         Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

void DeveloperViewControls::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    pipSize = 0.66f;
    pipResizeRate = 0.15f;
}

// The software cursor is out of the way while it is suspended; any other
// stored mode comes back on its own when the pointer is in use.
bool DeveloperViewControls::CursorShown(CursorController* cursor)
{
    return cursor->get_CursorMode() != kCursorHidden;
}

// Walks from registry to camera rig to cursor and gives null as soon as one link is missing, so
// callers need a single null test.
CursorController* DeveloperViewControls::Cursor()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* rig = Alive(registry) ? registry->get_GameCamera() : nullptr;
    CursorController* cursor = Alive(rig) ? rig->cursorController : nullptr;
    return Alive(cursor) ? cursor : nullptr;
}

// Called every frame while a view is on. Each layer is touched only if it still shows, so repeated
// calls change nothing, yet a layer shown again by other code is hidden on the next pass.
void DeveloperViewControls::HideAllUi()
{
    GameObject* indicators = GetUiServices().GetIndicatorsObject();
    if (Visible(indicators))
        indicators->SetActive(false);
    if (Visible(GetUiServices().FindPanelObject(OverlayName())))
        GetUiServices().HidePanel(OverlayName());
    if (CursorController* cursor = Cursor(); cursor != nullptr && CursorShown(cursor))
        cursor->SetCursorMode(kCursorHidden);
    GameObject* hud = GetUiServices().GetHudPanelObject();
    if (Visible(hud))
        hud->SetActive(false);
}

void DeveloperViewControls::RestoreAllUi()
{
    // The indicators come back on their own when the UI next places them.
    GameObject* overlay = GetUiServices().FindPanelObject(OverlayName());
    if (Alive(overlay) && !overlay->get_activeSelf())
        GetUiServices().ShowPanel(OverlayName());
    // Only a cursor still in kCursorHidden is changed; a mode set by other code in the meantime is
    // kept.
    if (CursorController* cursor = Cursor(); cursor != nullptr && !CursorShown(cursor))
        cursor->SetCursorMode(kCursorRestore);
    GameObject* hud = GetUiServices().GetHudPanelObject();
    if (Alive(hud) && !hud->get_activeSelf())
        hud->SetActive(true);
}

// Applies the inspector switches. For the overlay, cursor and HUD a HiddenByView flag records that
// the hiding was done here, and clearing a switch brings the layer back only if that flag is set,
// so a layer hidden by something else stays hidden. The indicators have no such flag and are not
// shown again here.
void DeveloperViewControls::KeepInspectorLayers()
{
    GameObject* indicators = GetUiServices().GetIndicatorsObject();
    if (hideIndicators && Visible(indicators))
        indicators->SetActive(false);

    GameObject* overlay = GetUiServices().FindPanelObject(OverlayName());
    if (Alive(overlay))
    {
        if (hideUiPanel && overlay->get_activeSelf())
        {
            GetUiServices().HidePanel(OverlayName());
            uiPanelHiddenByView = true;
        }
        else if (!hideUiPanel && uiPanelHiddenByView && !overlay->get_activeSelf())
        {
            GetUiServices().ShowPanel(OverlayName());
            uiPanelHiddenByView = false;
        }
    }

    if (CursorController* cursor = Cursor())
    {
        if (hideCursor && CursorShown(cursor))
        {
            cursor->SetCursorMode(kCursorHidden);
            cursorHiddenByView = true;
        }
        else if (!hideCursor && cursorHiddenByView && !CursorShown(cursor))
        {
            cursor->SetCursorMode(kCursorRestore);
            cursorHiddenByView = false;
        }
    }

    GameObject* hud = GetUiServices().GetHudPanelObject();
    if (Alive(hud))
    {
        if (hideHudPanel && hud->get_activeSelf())
        {
            hud->SetActive(false);
            hudPanelHiddenByView = true;
        }
        else if (!hideHudPanel && hudPanelHiddenByView && !hud->get_activeSelf())
        {
            hud->SetActive(true);
            hudPanelHiddenByView = false;
        }
    }
}

void DeveloperViewControls::SetRootsActive(bool active)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    for (GameObject* root : {registry->gameplayRootA, registry->gameplayRootB, registry->gameplayRootC})
        if (Alive(root))
            root->SetActive(active);
}

// The registry is not tested here: Update, the one caller, has already returned if it was not
// alive.
void DeveloperViewControls::ApplyCornerView()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameObject* second = registry->sceneObjectA;
    if (Alive(second))
        second->SetActive(pictureInPicture);
    GameCamera* rig = registry->get_GameCamera();
    NuvraEngine::Camera* main = Alive(rig) ? CameraOf(rig->get_gameObject()) : nullptr;
    // Both rectangles come from pipSize and meet in one point. With 0.66, rest is 0.34: the main
    // camera gets 0.34 by 0.34 from the origin, and the second camera starts at (0.34, 0.34) and
    // fills the other 0.66 each way.
    const float rest = 1.0f - pipSize;
    if (pictureInPicture)
    {
        if (main != nullptr)
            main->set_rect(NuvraEngine::Rect(0.0f, 0.0f, rest, rest));
        if (NuvraEngine::Camera* corner = CameraOf(second))
            corner->set_rect(NuvraEngine::Rect(rest, rest, pipSize, pipSize));
    }
    else if (main != nullptr)
    {
        main->set_rect(NuvraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

void DeveloperViewControls::SubscribeFloorArrival(bool subscribe)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Before the players are made there is no floor arrival to follow.
    if (!Alive(registry) || registry->get_Players() == nullptr)
        return;
    PlayerCharacter* player = registry->get_Players()->GetValueOrDefault(registry->get_SelectedCharacter(), nullptr);
    if (!Alive(player))
        return;
    if (subscribe)
        player->add_onFloorArrived(FloorArrivalHandler(this));
    else
        player->remove_onFloorArrived(FloorArrivalHandler(this));
}

void DeveloperViewControls::Update()
{
    DevConsole* console = DevConsole::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // With cheats off nothing below runs, the inspector switches included, and the flags keep
    // their values.
    if (!Alive(console) || !console->CheatsEnabled || !Alive(registry))
        return;

    if (NuvraEngine::Input::GetKeyDownInt(kKeyF1))
    {
        hudHidden = !hudHidden;
        cleanView = false;
        if (CursorController* cursor = Cursor())
            cursor->set_ShowSystemCursor(hudHidden);
    }
    // If F1 and F2 go down in the same frame the clean view wins: F1 has cleared cleanView, then
    // this flips it on and clears hudHidden.
    if (NuvraEngine::Input::GetKeyDownInt(kKeyF2))
    {
        cleanView = !cleanView;
        hudHidden = false;
        if (CursorController* cursor = Cursor())
            cursor->set_ShowSystemCursor(cleanView);
    }
    // Outside a run the flag still flips, and ApplyCornerView picks it up once a run state is
    // current.
    if (NuvraEngine::Input::GetKeyDownInt(kKeyF3))
        pictureInPicture = !pictureInPicture;

    // Keypad 1 wins when both are held.
    const float step = pipResizeRate * NuvraEngine::Time::get_unscaledDeltaTime();
    float change = 0.0f;
    if (NuvraEngine::Input::GetKeyInt(kKeypad1))
        change = -step;
    else if (NuvraEngine::Input::GetKeyInt(kKeypad7))
        change = step;
    // At the default rate of 0.15 per unscaled second, growing from 0.66 to 1 takes about 2.3
    // seconds. The clamp keeps both camera rectangles inside the screen.
    pipSize = std::clamp(pipSize + change, 0.0f, 1.0f);

    if (InRun())
        ApplyCornerView();

    // The roots are switched only on a change. This also brings them back when F2 cleared
    // hudHidden earlier in the same frame.
    if (hudHidden != hudHiddenApplied)
    {
        SetRootsActive(!hudHidden);
        hudHiddenApplied = hudHidden;
    }

    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Alive(flow) ? flow->get_CurrentState() : nullptr;
    // Has to come after the block above, which switches the roots off: on a floor they must be on
    // again until the player arrives. Setting floorViewActive stops this from subscribing again on
    // every frame.
    if (hudHidden && state != nullptr && state->kind == kFloorKind && !floorViewActive)
    {
        SetRootsActive(true);
        HideAllUi();
        floorViewActive = true;
        SubscribeFloorArrival(true);
    }
    if (floorViewActive)
        HideAllUi();

    if (cleanView)
    {
        HideAllUi();
        cleanViewApplied = true;
    }
    else if (cleanViewApplied)
    {
        RestoreAllUi();
        cleanViewApplied = false;
    }

    // Runs last because RestoreAllUi may just have shown a layer whose inspector switch is on; it
    // is hidden again within the same frame.
    KeepInspectorLayers();
}

void DeveloperViewControls::OnPlayerFloorEvent()
{
    // Unsubscribes first, so one arrival ends one floor view; the next view subscribes afresh in
    // Update.
    SubscribeFloorArrival(false);
    SetRootsActive(false);
    RestoreAllUi();
    floorViewActive = false;
}
} // namespace Game

// The fields follow the header's declaration order, which is the serialized order, so keep both
// lists in step. OnPlayerFloorEvent is registered because FloorArrivalHandler finds it by name.
VORPEX_BEGIN_CLASS(Game::DeveloperViewControls, "Game", "DeveloperViewControls", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hudHidden, kFieldPublic)
    VORPEX_FIELD(cleanView, kFieldPublic)
    VORPEX_FIELD(pictureInPicture, kFieldPublic)
    VORPEX_FIELD(hudHiddenApplied, kFieldPublic)
    VORPEX_FIELD(uiPanelHiddenByView, kFieldPublic)
    VORPEX_FIELD(cursorHiddenByView, kFieldPublic)
    VORPEX_FIELD(hudPanelHiddenByView, kFieldPublic)
    VORPEX_FIELD(pipSize, kFieldPublic)
    VORPEX_FIELD(pipResizeRate, kFieldPublic)
    VORPEX_FIELD(hideIndicators, kFieldPublic)
    VORPEX_FIELD(hideUiPanel, kFieldPublic)
    VORPEX_FIELD(hideCursor, kFieldPublic)
    VORPEX_FIELD(hideHudPanel, kFieldPublic)
    VORPEX_FIELD(floorViewActive, kFieldPublic)
    VORPEX_FIELD(cleanViewApplied, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnPlayerFloorEvent)
VORPEX_END_CLASS()
