/*
 * Draws the cursor through one sprite: enabling or disabling this component does the same to the
 * sprite, and SetImage picks the sprite name it shows.
 */
#include "Game/UI/Panels/CursorDisplay.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
namespace
{
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void CursorDisplay::OnEnable()
{
    if (Live(sprite))
        sprite->set_enabled(true);
}

void CursorDisplay::OnDisable()
{
    if (Live(sprite))
        sprite->set_enabled(false);
}

void CursorDisplay::SetImage(System::Object* value)
{
    // Stored before the checks, so get_Image returns the last value handed over even when it was
    // null, not a string, or there was no sprite to take it.
    image = value;
    if (value != nullptr && value->GetScriptingClass() == System::String::VorpexClass() && Live(sprite))
        sprite->set_SpriteName(static_cast<System::String*>(value));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CursorDisplay, "Game", "CursorDisplay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sprite, kFieldPublic)
    VORPEX_FIELD(image, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(SetImage)
VORPEX_END_CLASS()
