/*
 * Shows the current key of one binding-table entry by polling: each frame Update runs Refresh and,
 * with mouseAware set, ShowMouseSprite. Both ask ResolveKey for the code again, so there is no
 * rebinding event to subscribe to. Start has to find the label and the sprite first, because each
 * method returns at once without its widget.
 */
#include "Game/World/Controls/KeyLabel.h"

#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cctype>
#include <string>

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void KeyLabel::Start()
{
    sprite = GetComponent<Kite::KiteSprite>();
    label = GetComponent<UILabel>();
    // The label may sit on a child object; the sprite is looked for on this object only.
    if (!Alive(label))
        label = GetComponentInChildren<UILabel>();
    Refresh();
}

void KeyLabel::Update()
{
    Refresh();
    if (mouseAware)
        ShowMouseSprite();
}

int32_t KeyLabel::ResolveKey(int32_t index)
{
    // The live table wins over the defaults. With neither table, an index outside it or a null
    // entry the answer is 0, so callers need no checks of their own.
    KeyCapture::Bindings* bindings = KeyCapture::current != nullptr ? KeyCapture::current : KeyCapture::defaults;
    if (bindings == nullptr || index < 0 || index >= bindings->get_Count())
        return 0;
    KeyBindingPair* pair = bindings->GetValueAt(index);
    return pair != nullptr ? pair->primary : 0;
}

void KeyLabel::Refresh()
{
    if (!Alive(label))
        return;
    const int32_t code = ResolveKey(keyIndex);
    // ShowMouseSprite draws these two codes, so the text is emptied and the picture stands alone.
    if (mouseAware && (code == kMouseLeft || code == kMouseRight))
    {
        label->set_text(Nuvra::Vorpex::NewString(""));
        return;
    }
    if (code == kSpaceKey)
    {
        label->set_text(Nuvra::Vorpex::NewString(kSpaceText));
        return;
    }
    System::String* name = Nuvra::Vorpex::NewString(KeyCapture::KeyName(code).c_str());
    if (lastText != nullptr && std::string(Nuvra::Vorpex::StringToUtf8(lastText).c_str()) ==
                                  std::string(Nuvra::Vorpex::StringToUtf8(name).c_str()))
        return;
    label->set_text(SplitWords(name));
    lastText = name;
}

void KeyLabel::ShowMouseSprite()
{
    if (!Alive(sprite))
        return;
    const int32_t code = ResolveKey(keyIndex);
    const char* name = code == kMouseRight ? kMouseRightSprite : code == kMouseLeft ? kMouseLeftSprite : kMouseOtherSprite;
    sprite->set_SpriteName(Nuvra::Vorpex::NewString(name));
}

System::String* KeyLabel::SplitWords(System::String* text)
{
    if (text == nullptr)
        return nullptr;
    const std::string source = Nuvra::Vorpex::StringToUtf8(text).c_str();
    std::string result;
    // Only a step from lower to upper case splits: PageUp becomes Page Up, while a run of
    // capitals, or a capital after a digit, stays joined.
    bool previousLower = false;
    for (char c : source)
    {
        // The cast matters for bytes of multi-byte UTF-8 characters: plain char can make them
        // negative, and std::isupper is undefined for such values.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        if (upper && previousLower)
            result += kWordSeparator;
        result += c;
        previousLower = std::islower(static_cast<unsigned char>(c)) != 0;
    }
    return Nuvra::Vorpex::NewString(result.c_str());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::KeyLabel, "Game", "KeyLabel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(keyIndex, kFieldPublic)
    VORPEX_FIELD(mouseAware, kFieldPublic)
    VORPEX_FIELD(label, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sprite, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastText, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(ShowMouseSprite)
    VORPEX_METHOD(ResolveKey)
    VORPEX_METHOD(SplitWords)
VORPEX_END_CLASS()
