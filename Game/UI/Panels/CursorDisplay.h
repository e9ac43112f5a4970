#pragma once
// CursorDisplay: what draws the software cursor. The cursor controller
// switches it on and off and hands it the image of the mode: here an image
// is the name of a sprite of the cursor sprite's atlas, and the display's
// own enable switch shows or hides that sprite.

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteSprite;
}

namespace Game
{
class CursorDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CursorDisplay, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();
    // The image to draw: a sprite name (a string); anything else is ignored.
    virtual void SetImage(System::Object* image);
    System::Object* get_Image() { return image; }

    // Serialized.
    Kite::KiteSprite* sprite;
    // Run time: the last image handed over.
    System::Object* image;
};
} // namespace Game
