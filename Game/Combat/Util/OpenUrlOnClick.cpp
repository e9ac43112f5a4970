/*
 * Turns a click into a link lookup on the label of the same object and passes a non-empty result
 * to the application to open.
 */
#include "Game/Combat/Util/OpenUrlOnClick.h"

#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void OpenUrlOnClick::OnClick()
{
    UILabel* label = GetComponent<UILabel>();
    // An object without a label ignores the click.
    if (!NuvraEngine::Obj<UILabel>(label))
        return;
    // The position is shared static state of UICamera, so it is read during the click itself.
    System::String* url = label->LinkAtPosition(UICamera::lastWorldPosition);
    if (url != nullptr && url->GetLength() > 0)
        NuvraEngine::Application::OpenURL(url);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OpenUrlOnClick, "Game", "OpenUrlOnClick", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
