/*
 * Gives a station option its input, its prompts and its refusal flash. Update polls the controller
 * button and switches the click target off in controller mode, so at a given moment one of the two
 * input paths leads to the virtual Press. Start finds the station if none was given, then calls
 * the virtual Refresh, so a subclass's look is applied at that point too. The index ties the parts
 * together: it selects the input action, the visible prompt and the widget that Flash colours.
 */
#include "Game/World/Stations/OptionButton.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Player/InputController.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Game/World/Stations/InteractionStation.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void OptionButton::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    colourA = Color(1.0f, 1.0f, 1.0f, 1.0f);
    colourB = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void OptionButton::Start()
{
    // A station handed over through SetStation before Start is kept; the search is only the
    // fallback. If it finds nothing, station stays null and the rest of Start still runs, so users
    // of the field have to check it.
    if (!Obj<InteractionStation>(station))
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        GameObject* root = nullptr;
        if (Obj<EntityRegistry>(registry))
        {
            // A station of the character screen sits under the run's scratch
            // object; any other under the current room.
            GameFlowController* flow = GameFlowController::get_Instance();
            GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
            if (state != nullptr && TextIs(state->stateName, FlowNames::kCharacterScreenState))
                root = NuvraEngine::Object::op_Implicit(registry->get_RunScratchObject())
                           ? NuvraEngine::CheckedCastTo<GameObject>(registry->get_RunScratchObject())
                           : nullptr;
            else
                root = registry->GetCurrentRoomObject();
        }
        if (Obj<GameObject>(root))
            station = root->GetComponentInChildren<InteractionStation>(true);
    }
    clickTarget = GetComponent<Kite::KiteButton>();
    Refresh();
    // Set last, so that OnEnable does not refresh before the first set-up has finished.
    started = true;
}

void OptionButton::Update()
{
    ReadControllerButton();
    // Repeated each frame so that the click target follows a switch between gamepad and pointer
    // during play.
    if (NuvraEngine::Object::op_Implicit(clickTarget))
        clickTarget->set_enabled(!InControllerMode());
}

bool OptionButton::InControllerMode()
{
    InputController* input = InputController::get_Instance();
    // Without a live input controller this is false, which leaves the option clickable.
    return Obj<InputController>(input) && input->get_GamepadActive();
}

void OptionButton::ReadControllerButton()
{
    // The range check also protects the access to kOptionActions, which has four entries. The kit
    // is not asked for a player until it reports ready.
    if (index < 0 || index > 3 || !Joyline::JoylineKit::get_isReady())
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    if (player != nullptr && player->GetButtonDown(Nuvra::Vorpex::NewString(kOptionActions[index])))
        Press(true);
}

void OptionButton::OnEnable()
{
    // The first enabling comes before Start and is skipped. Later ones refresh, because the input
    // mode may have changed while the option was hidden.
    if (started)
        Refresh();
}

void OptionButton::OnClick()
{
    // Checked again here because a click can arrive after the mode changed but before Update has
    // disabled the click target.
    if (!InControllerMode())
        Press(false);
}

void OptionButton::Refresh()
{
    if (NuvraEngine::Object::op_Implicit(frameSprite))
        frameSprite->set_SpriteName(Nuvra::Vorpex::NewString(kFrameSprite));
    const bool controller = InControllerMode();
    GameObject* prompts[4] = {prompt0, prompt1, prompt2, prompt3};
    // At most one prompt is shown. With a gamepad and index 1 only prompt1 is active; without a
    // gamepad, or with index 7, all of them are switched off.
    for (int32_t at = 0; at < 4; ++at)
        if (Obj<GameObject>(prompts[at]))
            prompts[at]->SetActive(controller && at == index);
    if (Obj<GameObject>(controllerFrame))
        controllerFrame->SetActive(controller);
}

GameObject* OptionButton::GetPromptObject()
{
    switch (index)
    {
    case 0: return prompt0;
    case 1: return prompt1;
    case 2: return prompt2;
    case 3: return prompt3;
    default: return nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator OptionButton::Flash()
{
    GameObject* prompt = GetPromptObject();
    Kite::ToolkitWidget* widget = Obj<GameObject>(prompt) ? prompt->GetComponent<Kite::ToolkitWidget>() : nullptr;
    // An option without a prompt or widget ends here, before the first yield, so callers can start
    // the flash without checking.
    if (!Obj<Kite::ToolkitWidget>(widget))
        co_return;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    for (int phase = 0; phase < 2; ++phase)
    {
        // Unscaled time keeps the flash running while the game's time scale is 0. With frames of
        // 0.03 s a phase draws at t = 0, 0.03, 0.06 and 0.09, so its last blend is 0.9 and not 1.
        for (float t = 0.0f; t <= kFlashPhaseSeconds; t += NuvraEngine::Time::get_unscaledDeltaTime())
        {
            const float along = t / kFlashPhaseSeconds;
            widget->set_Color(phase == 0 ? Color::Lerp(white, red, along) : Color::Lerp(red, white, along));
            co_yield nullptr;
            // The widget may have been destroyed during the yield, so it is tested before it is
            // touched again.
            if (!Obj<Kite::ToolkitWidget>(widget))
                co_return;
        }
    }
    // The second phase can stop short of white, at 0.9 in the case above, so the exact colour is
    // restored here.
    widget->set_Color(white);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OptionButton, "Game", "OptionButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(station, kFieldPublic)
    VORPEX_FIELD(frameSprite, kFieldPublic)
    VORPEX_FIELD(colourA, kFieldPublic)
    VORPEX_FIELD(colourB, kFieldPublic)
    VORPEX_FIELD(prompt0, kFieldPublic)
    VORPEX_FIELD(prompt1, kFieldPublic)
    VORPEX_FIELD(prompt2, kFieldPublic)
    VORPEX_FIELD(prompt3, kFieldPublic)
    VORPEX_FIELD(controllerFrame, kFieldPublic)
    VORPEX_FIELD(clickTarget, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
