/*
 * Resolves the text once, when the object starts, and hands it to the label; a key changed later
 * shows only after Begin runs again.
 */
#include "Game/UI/Panels/Stats/LocalizedLabel.h"

#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void LocalizedLabel::Begin()
{
    // The label is written without a further check below, so a missing one has to end the method
    // here.
    if (!NuvraEngine::Object::op_Implicit(label))
    {
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString("LocalizedLabel: no label to write the text into"));
        return;
    }
    label->set_text(rawText ? textKey : Localization::Get(textKey));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LocalizedLabel, "Game", "LocalizedLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rawText, kFieldPublic)
    VORPEX_FIELD(textKey, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
