/*
 * Chooses a key, looks it up through Localization and puts the result on the widget of the same
 * object. Start and OnEnable both lead to Localize, which settles the key and passes the text on
 * to set_value, where the widget's type decides how it is applied. The overlay state and the
 * language are read at that moment, so a later change shows once Localize runs again.
 */
#include "Game/UI/Toolkit/LocalizePlatformDependent.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}
} // namespace

void LocalizePlatformDependent::Start()
{
    started = true;
    Localize();
}

void LocalizePlatformDependent::OnEnable()
{
    // Until Start has run, enabling does nothing, so the first look-up belongs to Start; later
    // enables look the key up again.
    if (started)
        Localize();
}

void LocalizePlatformDependent::Localize()
{
    System::String* key = DebugOverlay::IsVisible() ? keyWhenVisible : keyOtherwise;
    // Only a label has text to fall back on; a sprite with an empty key keeps its present image.
    if (IsEmpty(key))
        if (UILabel* label = GetComponent<UILabel>(); label != nullptr && NuvraEngine::Object::op_Implicit(label))
            key = label->get_text();
    if (IsEmpty(key))
        return;
    set_value(Localization::Get(key));
}

void LocalizePlatformDependent::set_value(System::String* text)
{
    if (IsEmpty(text))
        return;
    Kite::ToolkitWidget* widget = GetComponent<Kite::ToolkitWidget>();
    if (widget == nullptr || !NuvraEngine::Object::op_Implicit(widget))
        return;
    if (auto* label = dynamic_cast<UILabel*>(widget))
    {
        // A label that an input field types into shows the text as the
        // field's default text, so typing still replaces it.
        Kite::ToolkitTextInput* input = Kite::KiteTools::FindInParents<Kite::ToolkitTextInput>(get_transform());
        // An input field further up may type into another label, so the match is checked before
        // its default text is replaced.
        if (input != nullptr && input->label == label)
            input->set_defaultText(text);
        else
            label->SetText(text);
    }
    else if (auto* sprite = dynamic_cast<Kite::KiteSprite*>(widget))
    {
        sprite->set_SpriteName(text);
        sprite->MakePixelPerfect();
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LocalizePlatformDependent, "Game", "LocalizePlatformDependent",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(keyWhenVisible, kFieldPublic)
    VORPEX_FIELD(keyOtherwise, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Localize)
    VORPEX_METHOD(set_value)
VORPEX_END_CLASS()
