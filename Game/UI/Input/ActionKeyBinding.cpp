/*
 * Lets a menu button answer to a key, a kit action or both, and keeps its glyph in step with the
 * joystick element bound to that action. Start caches the input controller and sets the first
 * glyph. Update then works in a fixed order: settle who owns the action, refresh the glyph, read
 * the press and release edges, then press, click or select. The pressing flag carries a press over
 * to its release, and submitSeen carries a submit from OnSubmit to the release after it.
 * exclusiveOwner is shared by these bindings, so one button can silence another.
 */
#include "Game/UI/Input/ActionKeyBinding.h"

#include "Game/Player/InputController.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/Input/UiInputSupport.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Manager/UiServices.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineTypes.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;

// Glyph sprites are named "pad_<element>_glyph": the kit's element names
// lose their "button" and "Stick" words ("buttonA" is "A", "leftStickX" is
// "leftX") and a generic element's space becomes the separator ("button 12"
// is "_12"). The plain glyph, "pad_<element>_plain", carries the name as text.
constexpr const char* kGlyphPrefix = "pad_";
constexpr const char* kGlyphSuffix = "glyph";
// Holds its own leading underscore, unlike kGlyphSuffix, which GlyphName joins with kSeparator.
constexpr const char* kPlainSuffix = "_plain";
constexpr const char* kSeparator = "_";
constexpr const char* kDroppedWords[] = {"button", "Stick"};
constexpr const char* kReplacedWord = " ";

constexpr int32_t kLabelFontSize = 40;
// Above every widget of the button, so the name reads over the plain glyph.
constexpr int32_t kLabelDepth = 1999;
// The transition's own duration.
constexpr float kDefaultTransition = -1.0f;

template <class T>
bool Alive(T* value)
{
    return value != nullptr && NuvraEngine::Object::op_Implicit(value);
}

// The search goes on after the inserted text, so a replacement is not replaced again. from must
// not be empty: an empty string is found at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Matching is by case, so "Button" would stay. Each space becomes one underscore, and a name of
// just "button" comes out empty.
std::string ElementPart(const std::string& elementName)
{
    std::string part = elementName;
    for (const char* word : kDroppedWords)
        ReplaceAll(part, word, "");
    ReplaceAll(part, kReplacedWord, kSeparator);
    return part;
}

std::string Utf8(System::String* text)
{
    // A null managed string becomes an empty one, so callers can search and join the result
    // without a test.
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

// "leftStickX" gives "pad_leftX_glyph"; "button 12" gives "pad__12_glyph", with one underscore
// from the prefix and one from the replaced space.
std::string ActionKeyBinding::GlyphName(const std::string& elementName)
{
    return kGlyphPrefix + ElementPart(elementName) + kSeparator + kGlyphSuffix;
}

// "buttonA" gives "pad_A_plain". RefreshActionSprite sets this name without looking it up in the
// atlas.
std::string ActionKeyBinding::PlainGlyphName(const std::string& elementName)
{
    return kGlyphPrefix + ElementPart(elementName) + kPlainSuffix;
}

void ActionKeyBinding::ManagedConstructor()
{
    Kite::ToolkitKeyBinding::ManagedConstructor();
    // This class's own action, which hides the base member of the same name. None is 21 and not 0,
    // so it has to be set; a zeroed field would mean the action with index 0.
    action = kNoAction;
}

bool ActionKeyBinding::IsSelected()
{
    return Kite::GetKiteEventSystem().GetSelectedObject() == get_gameObject();
}

bool ActionKeyBinding::GamepadActive()
{
    // Also false without a live input controller, which then hides the glyph.
    return Alive(input) && input->gamepadActive;
}

void ActionKeyBinding::Start()
{
    Kite::ToolkitKeyBinding::Start();
    // Fetched before the glyph is set up, because GamepadActive and RefreshActionSprite both read
    // it.
    input = InputController::get_Instance();
    if (Alive(actionSprite))
    {
        actionSprite->get_gameObject()->SetActive(GamepadActive());
        RefreshActionSprite();
    }
    if (useSavedFocus)
    {
        GameObject* focus = GetUiServices().GetSavedFocus();
        if (Alive(focus))
            savedFocus = focus;
    }
}

// Turns the name of the bound element into a sprite name and searches the atlas for it. Each early
// return leaves sprite and label as they are, so without a ready kit, a joystick or a binding the
// last glyph stays.
void ActionKeyBinding::RefreshActionSprite()
{
    if (!Joyline::JoylineKit::get_isReady() || !Alive(input) || !Alive(actionSprite))
        return;
    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    if (player == nullptr)
        return;
    System::ArrayOf<Joyline::JoystickController*>* joysticks = player->get_controllers()->get_joysticks();
    if (joysticks == nullptr || joysticks->GetLength() == 0)
        return;
    // The binding on that joystick: a keyboard binding listed first in map
    // order would name a key, not a pad element.
    System::String* actionName = InputController::GetActionName(action);
    Joyline::ActionElementMap* binding =
        actionName != nullptr && actionName->GetLength() != 0
            ? player->get_maps()->GetFirstElementMapWithAction(Nuvra::Joyline::kControllerJoystick,
                                                               (*joysticks)[0]->get_id(), actionName, true)
            : nullptr;
    if (binding == nullptr)
        return;

    const std::string element = Utf8(binding->get_elementIdentifierName());
    const std::string glyph = GlyphName(element);
    System::String* found = nullptr;
    if (Kite::KiteAtlas* atlas = actionSprite->get_Atlas(); Alive(atlas))
    {
        System::Collections::Generic::List<System::String*>* names = atlas->GetSpriteNames();
        // A sprite matches when its name contains the glyph name, and the first in atlas order
        // wins. Prefix and suffix keep short names apart: "pad__1_glyph" is not found inside
        // "pad__12_glyph".
        for (int32_t i = 0; names != nullptr && i < names->GetCount() && found == nullptr; ++i)
            if (Utf8((*names)[i]).find(glyph) != std::string::npos)
                found = (*names)[i];
    }
    if (found != nullptr)
    {
        actionSprite->set_SpriteName(found);
    }
    else
    {
        actionSprite->set_SpriteName(Nuvra::Vorpex::NewString(PlainGlyphName(element).c_str()));
        spriteMissing = true;
    }
    if (spriteMissing)
    {
        // The label is made when first needed and then reused; it is made again only if it has
        // been destroyed.
        if (!Alive(keyLabel))
            CreateKeyLabel();
        keyLabel->set_text(binding->get_elementIdentifierName());
    }
}

// Needs a live actionSprite, which RefreshActionSprite has checked. The label becomes a sibling of
// the sprite with the same place, size and layer, and stays empty until the caller writes the
// name.
void ActionKeyBinding::CreateKeyLabel()
{
    NuvraEngine::Transform* spriteTransform = actionSprite->get_transform();
    GameObject* go = GameObject::New(Nuvra::Vorpex::NewString("Key Label"));
    go->set_layer(actionSprite->get_gameObject()->get_layer());
    NuvraEngine::Transform* transform = go->get_transform();
    transform->set_parent(spriteTransform->get_parent());
    transform->set_position(spriteTransform->get_position());
    // Scale is relative to the parent, so it is set after the parent.
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    keyLabel = go->AddComponent<UILabel>();
    BalanceSettings* balance = BalanceSettings::get_Instance();
    if (Alive(balance) && balance->gameFont != nullptr)
        keyLabel->set_ambiguousFont(balance->gameFont);
    keyLabel->SetIntSetting(0);
    keyLabel->SetIntSettingLogged(0);
    keyLabel->SetFontSize(kLabelFontSize);
    keyLabel->set_Depth(kLabelDepth);
    keyLabel->SetDimensions(actionSprite->get_Width(), actionSprite->get_Height());
    keyLabel->set_text(Nuvra::Vorpex::NewString(""));
    keyLabel->MarkAsChanged();
}

void ActionKeyBinding::Update()
{
    Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
    if (events.GetInputHasFocus() || (keyCode == 0 && action == kNoAction) || !IsModifierActive() ||
        !Joyline::JoylineKit::get_isReady())
        return;

    // Exclusive use: the selected button of an action takes it; the others
    // stand aside until it loses the selection.
    GameObject* self = get_gameObject();
    const bool selected = IsSelected();
    // The selected button takes ownership even from another holder.
    if (exclusiveWhileSelected && selected)
        exclusiveOwner = self;
    if (exclusiveOwner == self && !selected)
    {
        // The button that lost the selection gives the action up and sits this update out.
        exclusiveOwner = nullptr;
        return;
    }
    if (exclusiveWhileSelected && !selected)
        return;
    // An owner destroyed while it held the action fails the Alive test; without it, the stale
    // pointer would keep blocking the other bindings.
    if (!exclusiveWhileSelected && Alive(exclusiveOwner) && exclusiveOwner != self)
        return;

    if (Alive(actionSprite))
    {
        GameObject* glyphPanel = GetUiServices().FindAndActivatePanel(Nuvra::Vorpex::NewString(kGlyphPanelName));
        GameObject* spriteObject = actionSprite->get_gameObject();
        // Refreshes when the gamepad state no longer matches the sprite's, and on each update that
        // finds the glyph panel, which picks up a binding changed meanwhile.
        if (spriteObject->get_activeSelf() != GamepadActive() || Alive(glyphPanel))
        {
            spriteObject->SetActive(GamepadActive());
            RefreshActionSprite();
        }
    }

    Joyline::KitPlayer* player = Joyline::JoylineKit::GetPlayer(0);
    System::String* actionName = InputController::GetActionName(action);
    const bool kitAction = player != nullptr && actionName != nullptr && actionName->GetLength() != 0;
    const bool keyBound = keyCode != 0;
    // Key and action are equal sources: a press on one and a release on the other still make a
    // click, since pressing does not record where it came from.
    const bool pressed = (keyBound && events.GetKeyDown(keyCode)) || (kitAction && player->GetButtonDown(actionName));
    const bool released = (keyBound && events.GetKeyUp(keyCode)) || (kitAction && player->GetButtonUp(actionName));
    // The panel is checked only on a frame with an edge.
    if ((pressed || released) && !GetUiServices().IsPanelInteractive(PanelObjectOf(self)))
        return;
    if (pressed)
        pressing = true;

    // The qualified name reads the base's binding kind. Plain action is the kit action index here,
    // and the cast would turn it into an unrelated kind.
    const Kite::KeyBindingAction kind = static_cast<Kite::KeyBindingAction>(this->Kite::ToolkitKeyBinding::action);
    if (kind == Kite::KeyBindingAction::PressAndClick || kind == Kite::KeyBindingAction::All)
    {
        // The press and click travel as the controller's pointer on this button.
        UICamera::currentTouchID = UICamera::kPointerNone;
        UICamera::currentTouch = UICamera::controller;
        if (UICamera::controller != nullptr)
            UICamera::controller->current = self;
        if (pressed)
            OnBindingPress(true);
        // A press and release in one frame still click: pressing was set just above, so press,
        // release and click run in turn. A release without an earlier press does nothing.
        if (pressing && released)
        {
            OnBindingPress(false);
            OnBindingClick();
        }
        if (UICamera::controller != nullptr)
            UICamera::controller->current = nullptr;
    }
    if ((kind == Kite::KeyBindingAction::Select || kind == Kite::KeyBindingAction::All) && released)
    {
        // The release that follows a submit seen by OnSubmit does not select the button; it only
        // clears submitSeen, and the next one counts again.
        if (ignoreReleaseAfterSubmit)
        {
            if (!submitSeen && !events.GetInputHasFocus() && pressing)
                events.SetSelectedObject(self, events.GetCurrentScheme());
            submitSeen = false;
        }
        else if (pressing)
        {
            events.SetSelectedObject(self, events.GetCurrentScheme());
        }
    }
    // Cleared last, because the click and the selection above both depend on it.
    if (released)
        pressing = false;
}

void ActionKeyBinding::OnSubmit()
{
    Kite::ToolkitKeyBinding::OnSubmit();
    // A submit made with another key leaves the next release free to select.
    if (Kite::GetKiteEventSystem().GetCurrentKey() == keyCode && IsModifierActive())
        submitSeen = true;
}

void ActionKeyBinding::OnBindingClick()
{
    // For an exclusive button a refused transition swallows the click: neither the focus move nor
    // the base's click happens.
    if (exclusiveWhileSelected && !GetUiServices().TryStartScreenTransition(kDefaultTransition))
        return;
    GameObject* self = get_gameObject();
    if (GetUiServices().IsPanelInteractive(PanelObjectOf(self)) && Kite::KiteTools::GetActive(this) &&
        Kite::KiteTools::GetActive(savedFocus))
    {
        Kite::KiteEventSystem& events = Kite::GetKiteEventSystem();
        // Hover goes off before the selection and on after it, so the target ends with a hover-on
        // message whatever its state was.
        events.Notify(savedFocus, kHoverMessage, BoxBool(false));
        events.SetSelectedObject(savedFocus, events.GetCurrentScheme());
        events.Notify(savedFocus, kHoverMessage, BoxBool(true));
    }
    // Runs whether or not the focus moved, and after the move, so the base's click already finds
    // the new selection.
    Kite::ToolkitKeyBinding::OnBindingClick();
}
} // namespace Game

// Fields marked not serialized are run-time state, such as the label, the press flags and the
// cached controller; the others are settings stored with the button.
VORPEX_BEGIN_CLASS(Game::ActionKeyBinding, "Game", "ActionKeyBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    // The base's binding kind already stores as "action": the action index
    // stores under a name of its own.
    builder.template AddField<>("kitAction", &Self::action, kFieldPublic);
    VORPEX_FIELD(actionSprite, kFieldPublic)
    VORPEX_FIELD(exclusiveWhileSelected, kFieldPublic)
    VORPEX_FIELD(keyLabel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spriteMissing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(useSavedFocus, kFieldPublic)
    VORPEX_FIELD(savedFocus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(submitSeen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ignoreReleaseAfterSubmit, kFieldPublic)
    VORPEX_FIELD(pressing, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Start, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("Update", &Self::Update, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnSubmit", &Self::OnSubmit, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("RefreshActionSprite", &Self::RefreshActionSprite, kMethodPublic)
VORPEX_END_CLASS()
