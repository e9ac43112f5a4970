#pragma once
// ControlGlyph: a sprite that shows the glyph of the controller element the
// input kit binds to one game action on the player's last active
// controller. An element the atlas has no glyph for shows the fallback
// sprite with the element's name written on it by a child label. Without
// a controller (or before the kit is ready) the sprite and label stay as
// they were.
//
//   {"script": "Game.ControlGlyph", "fields": {"actionIndex": 3}}   // on a KiteSprite

#include "ScriptingAPI/Component.h"

#include <cstdint>
#include <string>

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class InputController;
class UILabel;

class ControlGlyph : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlGlyph, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kLabelName = "Glyph Label";
    // Shown, with the element's name on the label, when the atlas has no glyph.
    static constexpr const char* kFallbackSprite = "pad_fallback";
    static constexpr int32_t kLabelFontSize = 40;
    static constexpr int32_t kLabelDepth = 20;

    void Start();
    void OnEnable();
    void Update();
    void CreateLabel();
    void Refresh();
    // Shows the glyph for an element name: the glyph, else the plain glyph,
    // else the fallback sprite with the name on the label.
    void ShowElement(const std::string& elementName);

    // Serialized.
    int32_t actionIndex;
    // Runtime.
    Kite::KiteSprite* sprite;
    InputController* input;
    UILabel* label;
    bool lastControllerMode;
};
} // namespace Game
