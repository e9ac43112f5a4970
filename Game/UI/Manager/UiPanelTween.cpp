// The panel tween: every toolkit tween on the object plays in the shown
// state's direction.

#include "Game/UI/Manager/UiPanelTween.h"

#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void UiPanelTween::SetShown(bool value)
{
    shown = value;
    if (value)
        get_gameObject()->SetActive(true);
    System::ArrayOf<Kite::KiteTweener*>* tweens = GetComponents<Kite::KiteTweener>();
    for (int32_t index = 0; tweens != nullptr && index < tweens->GetLength(); ++index)
        if (NuvraEngine::Object::op_Implicit((*tweens)[index]))
            (*tweens)[index]->Play(value);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UiPanelTween, "Game", "UiPanelTween", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(get_Shown)
VORPEX_END_CLASS()
