/*
 * Keeps a sprite showing the pad element bound to one action. Start and OnEnable look up the
 * sprite and the input, Update decides when the picture may be out of date, Refresh goes from the
 * active controller to the binding's element name, and ShowElement turns that name into an atlas
 * sprite or a text label. The label exists only after Start has created it, so ShowElement tests
 * it before use. When no binding is found, the current picture stays.
 */
#include "Game/World/Controls/ControlGlyph.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/Input/ActionKeyBinding.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Util/ControlModeSwitch.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The overlay's switch lives on the developer console; no console, no overlay.
bool OverlayVisible()
{
    return Alive(DevConsole::get_Instance()) && DebugOverlay::IsVisible();
}

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

void ControlGlyph::Start()
{
    sprite = GetComponent<Kite::KiteSprite>();
    input = InputController::get_Instance();
    CreateLabel();
    Refresh();
}

void ControlGlyph::OnEnable()
{
    sprite = GetComponent<Kite::KiteSprite>();
    input = InputController::get_Instance();
    Refresh();
}

void ControlGlyph::Update()
{
    // Leaving before lastControllerMode is updated means that a switch to the controller made
    // under the overlay is still noticed once it closes.
    if (OverlayVisible())
        return;
    UiManager* ui = UiManager::get_Instance();
    const bool panelShown =
        Alive(ui) && Alive(ui->FindPanel(Nuvra::Vorpex::NewString(ActionKeyBinding::kGlyphPanelName)));
    const bool controllerMode = ControlModeSwitch::IsNonTouchInput();
    // Refreshes on each frame the panel is up, and otherwise only on the frame where the mode
    // turns to controller: false then true refreshes once, while true to true or true to false
    // does not.
    if (lastControllerMode ? panelShown : (controllerMode || panelShown))
        Refresh();
    lastControllerMode = controllerMode;
}

void ControlGlyph::CreateLabel()
{
    // The label takes its size and colour from the sprite, so without one there is nothing to
    // build from.
    if (OverlayVisible() || !Alive(sprite))
        return;
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(kLabelName));
    object->set_layer(get_gameObject()->get_layer());
    NuvraEngine::Transform* transform = object->get_transform();
    transform->set_parent(get_transform());
    transform->set_position(get_transform()->get_position());
    // Local scale is relative to the parent, so 1 keeps the label at the glyph's own scale.
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    label = object->AddComponent<UILabel>();
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (Alive(balance) && balance->gameFont != nullptr)
        label->set_ambiguousFont(balance->gameFont);
    label->SetFontSize(kLabelFontSize);
    label->SetIntSetting(0);
    label->SetIntSettingLogged(0);
    label->set_Depth(kLabelDepth);
    label->SetDimensions(sprite->get_Width(), sprite->get_Height());
    label->set_text(Nuvra::Vorpex::NewString(""));
    label->set_color(sprite->get_Color());
}

void ControlGlyph::Refresh()
{
    // The kit has to be ready before its players and controllers are asked for.
    if (!Joyline::JoylineKit::get_isReady() || !Alive(sprite))
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    if (player == nullptr)
        return;
    Joyline::KitController* controller = Joyline::JoylineKit::get_controllers()->get_lastActiveController();
    System::String* actionName = InputController::GetActionName(actionIndex);
    // Glyphs are a pad's: a keyboard or mouse in use leaves the sprite alone.
    if (controller == nullptr || controller->get_type() != Nuvra::Joyline::kControllerJoystick || actionName == nullptr)
        return;
    // Passing the active pad's type and id asks for that pad's own binding, so with two connected
    // the glyph follows the one used last.
    Joyline::ActionElementMap* binding = player->get_maps()->GetFirstElementMapWithAction(
        controller->get_type(), controller->get_id(), actionName, true);
    if (binding == nullptr)
        return;
    ShowElement(Utf8(binding->get_elementIdentifierName()));
}

void ControlGlyph::ShowElement(const std::string& elementName)
{
    Kite::KiteAtlas* atlas = sprite->get_Atlas();
    // The name from GlyphName is tried before the plain one, and the first that the atlas holds
    // wins. Without a live atlas both miss and the fallback is used.
    for (const std::string& name : {ActionKeyBinding::GlyphName(elementName), ActionKeyBinding::PlainGlyphName(elementName)})
    {
        if (Alive(atlas) && atlas->GetSprite(name.c_str()) != nullptr)
        {
            sprite->set_SpriteName(Nuvra::Vorpex::NewString(name.c_str()));
            // Clears the text of an earlier fallback, which would otherwise stay on top of the new
            // picture.
            if (Alive(label))
                label->set_text(Nuvra::Vorpex::NewString(""));
            return;
        }
    }
    // With no picture for the element, the fallback sprite carries the element's name as text, so
    // the input can still be read.
    sprite->set_SpriteName(Nuvra::Vorpex::NewString(kFallbackSprite));
    if (Alive(label))
        label->set_text(Nuvra::Vorpex::NewString(elementName.c_str()));
}
} // namespace Game

// Only actionIndex is kept with the object; the other fields are marked as not serialized and are
// found or built again at run time.
VORPEX_BEGIN_CLASS(Game::ControlGlyph, "Game", "ControlGlyph", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(actionIndex, kFieldPublic)
    VORPEX_FIELD(sprite, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(label, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastControllerMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(CreateLabel)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
