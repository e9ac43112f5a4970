#pragma once
// ActionKeyBinding: a menu button's key binding that also answers to one
// of the input kit's actions, shows the gamepad glyph of the element bound
// to that action (or the element's name on a plain glyph when the atlas
// has none), and can take exclusive use of its action while its button is
// selected, so two buttons bound to one action do not both fire.
//
//   {"script": "Game.ActionKeyBinding", "fields": {"keyCode": 13, "kitAction": 7, "actionSprite": {"ref": "glyph"}}}

#include "Kits/Kite/Controls/ToolkitKeyBinding.h"

#include <cstdint>
#include <string>

namespace Kite
{
class KiteSprite;
}
namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class InputController;
class UILabel;

class ActionKeyBinding : public Kite::ToolkitKeyBinding
{
    VORPEX_CLASS(ActionKeyBinding, Kite::ToolkitKeyBinding)
public:
    // The action index that stands for none.
    static constexpr int32_t kNoAction = 21;
    // The glyph panel the UI manager keeps for controller prompts.
    static constexpr const char* kGlyphPanelName = "Controller Glyphs";

    void ManagedConstructor() override;

    void Start() override;
    void Update() override;
    void OnSubmit() override;
    void OnBindingClick() override;

    // Shows the glyph of the element bound to the action on the first
    // joystick; a missing glyph shows the plain one with the element's name.
    void RefreshActionSprite();
    void CreateKeyLabel();

    // The glyph sprite names for an element identifier name: the main
    // glyph, and the plain one the name is written on.
    static std::string GlyphName(const std::string& elementName);
    static std::string PlainGlyphName(const std::string& elementName);

    // Serialized, in this order (the action index as "kitAction": the
    // base's binding kind is stored as "action").
    int32_t action;
    Kite::KiteSprite* actionSprite;
    bool exclusiveWhileSelected;
    UILabel* keyLabel;
    bool spriteMissing;
    bool useSavedFocus;
    NuvraEngine::GameObject* savedFocus;
    bool submitSeen;
    bool ignoreReleaseAfterSubmit;
    bool pressing;
    InputController* input;

    // The button that holds exclusive use of its action.
    static inline NuvraEngine::GameObject* exclusiveOwner = nullptr;

private:
    bool IsSelected();
    bool GamepadActive();
};
} // namespace Game
