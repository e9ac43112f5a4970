/*
 * Keeps the touch layout for the whole run, moves it between the save store and the input layer,
 * and resets it to defaults. currentLayout is the shared state: loading, saving and the one-time
 * defaults replace it, while ResetLayout edits it in place and so needs one to exist. Reading and
 * writing the stored layout depends on PersistenceEnabled. ApplyLayout pushes a layout to the
 * input layer and both sticks, and LiveInput supplies that layer.
 */
#include "Game/World/TouchControls/TouchControlsConfig.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchLayout.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

void TouchControlsConfig::Awake()
{
    // A second copy destroys its whole game object and returns before it can replace the instance.
    if (NuvraEngine::Obj<TouchControlsConfig>(get_Instance()))
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void TouchControlsConfig::Start()
{
    input = InputController::get_Instance();
}

void TouchControlsConfig::ToggleControlsLock()
{
    // Flipped first, so the player is handed the new value.
    controlsLocked = !controlsLocked;
    NuvraEngine::Obj<PlayerCharacter>(NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer())
        ->SetControlsLocked(controlsLocked, false);
}

// Without a live console persistence is off, and layouts are neither read nor stored.
bool TouchControlsConfig::PersistenceEnabled()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->SaveProgress;
}

// Looks the layer up again when the cached one is missing or destroyed, and raises if there is
// still none, so callers use the result without a check.
InputController* TouchControlsConfig::LiveInput()
{
    if (!NuvraEngine::Obj<InputController>(input))
        input = InputController::get_Instance();
    if (!NuvraEngine::Obj<InputController>(input))
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "TouchControlsConfig: there is no input layer to apply the layout to");
    return input;
}

void TouchControlsConfig::LoadLayout()
{
    TouchLayout* layout = TouchLayout::Make();
    // Filled from the live input first, so the layout has usable values when nothing is stored.
    layout->ResetFromInput(LiveInput());
    if (!PersistenceEnabled())
    {
        // Not applied, as its values have just come from the input layer.
        currentLayout = layout;
        return;
    }
    if (JsonObjectNode* stored = SaveStore::GetJson(NewString(Names::kTouchLayoutKey)))
    {
        // Reading can stop halfway; only the local layout is then half filled, because
        // currentLayout is assigned after it.
        try
        {
            layout->ReadJson(stored);
        }
        catch (const Nuvra::Vorpex::ManagedException&)
        {
            // The JSON library has logged the missing member; the layout in
            // use stays as it was and nothing is applied.
            return;
        }
    }
    currentLayout = layout;
    ApplyLayout(layout, true);
}

// With persistence off or a null layout this does nothing at all: the layout is neither made
// current nor applied.
void TouchControlsConfig::SaveLayout(TouchLayout* layout)
{
    if (!PersistenceEnabled() || layout == nullptr)
        return;
    SaveStore::SetJson(NewString(Names::kTouchLayoutKey), layout->ToJson());
    currentLayout = layout;
    ApplyLayout(layout, false);
}

void TouchControlsConfig::ApplyLayout(TouchLayout* layout, bool keepSticks)
{
    if (layout == nullptr)
        return;
    InputController* live = LiveInput();
    // The device kind goes first, because SetHomeHeight picks each stick's home by it.
    live->set_InputDeviceKind(layout->controlScheme);
    live->SetZoneBlend(layout->zoneBlend);
    for (OnScreenControl* stick : {live->get_PrimaryTouchControls(), live->get_SecondaryTouchControls()})
        if (NuvraEngine::Obj<OnScreenControl>(stick))
            stick->SetHomeHeight(layout->homeHeight);
    live->ApplyTouchLayout(layout, keepSticks);
}

void TouchControlsConfig::ApplyCurrentLayout(bool keepSticks)
{
    // The first call without a loaded layout builds one from the input layer's present values.
    if (currentLayout == nullptr)
    {
        currentLayout = TouchLayout::Make();
        currentLayout->ResetFromInput(LiveInput());
    }
    ApplyLayout(currentLayout, keepSticks);
}

void TouchControlsConfig::ResetLayout(bool useFixedDefaults)
{
    if (currentLayout == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "TouchControlsConfig: there is no layout to reset");
    if (useFixedDefaults)
        currentLayout->ResetToFixedDefaults();
    else
        currentLayout->ResetFromInput(LiveInput());
    InputController* live = LiveInput();
    // Applied here as well because SaveLayout returns without applying when persistence is off.
    live->ApplyTouchLayout(currentLayout, true);
    for (OnScreenControl* stick : {live->get_PrimaryTouchControls(), live->get_SecondaryTouchControls()})
        if (NuvraEngine::Obj<OnScreenControl>(stick))
            stick->PlaceAtSchemeHome(0);
    SaveLayout(currentLayout);
}

// Gives the fixed defaults a single time, and only with the overlay's switch on and in game mode
// 0. Leaving early for either reason writes no marker, so a later call can still do it.
void TouchControlsConfig::ApplyNewDefaultsOnce()
{
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    if (!NuvraEngine::Obj<DebugOverlay>(overlay) || !overlay->AlternativeTouchDefaults)
        return;
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Obj<GameFlowController>(flow) || flow->get_GameMode() != 0)
        return;
    System::String* key = NewString(Names::kTouchDefaultsAppliedKey);
    if (SaveStore::GetBool(key, false, false))
        return;
    // The marker is written before the layout changes, so an exception further down does not make
    // the defaults apply again.
    SaveStore::SetIntChecked(key, 1, false);
    currentLayout = TouchLayout::Make();
    currentLayout->ResetToFixedDefaults();
    SaveLayout(currentLayout);
    // Covers the case where SaveLayout did nothing; otherwise it applies the layout a second time,
    // now with keepSticks true.
    ApplyLayout(currentLayout, true);
}
} // namespace Game

// currentLayout is not serialized, so each run has to load or build it again.
VORPEX_BEGIN_CLASS(Game::TouchControlsConfig, "Game", "TouchControlsConfig", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controlsLocked, kFieldPublic)
    VORPEX_FIELD(currentLayout, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnApplicationQuit)
VORPEX_END_CLASS()
