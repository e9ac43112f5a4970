/*
 * Draws the four buttons and, on a press, finds the matching preset on target by name and plays or
 * stops it. No state is kept between passes; captions and preset names are constants of the class.
 */
#include "Game/World/DevTools/TweenTestButtons.h"

#include "Game/Presentation/Tween/TweenPreset.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Drawing the button and asking for its press are one call, so a second call with the same caption
// would add a second button.
bool Pressed(const char* caption)
{
    return NuvraEngine::GUILayout::Button(Nuvra::Vorpex::NewString(caption), nullptr);
}

System::String* Name(const char* name)
{
    return Nuvra::Vorpex::NewString(name);
}
} // namespace

void TweenTestButtons::OnGUI()
{
    // Four checks, each on its own: every button is drawn every pass.
    if (Pressed(kPlayFirstCaption))
        TweenPreset::Find(target, Name(kFirstTween))->Play();
    if (Pressed(kStopFirstCaption))
        TweenPreset::Find(target, Name(kFirstTween))->Stop();
    if (Pressed(kPlaySecondCaption))
        TweenPreset::Find(target, Name(kSecondTween))->Play();
    if (Pressed(kStopSecondCaption))
        TweenPreset::Find(target, Name(kSecondTween))->Stop();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TweenTestButtons, "Game", "TweenTestButtons", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(OnGUI)
VORPEX_END_CLASS()
