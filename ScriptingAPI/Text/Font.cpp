/*
 * Connects the script classes for fonts and text to the engine. Most methods forward straight to
 * an engine function, found by its name and signature, and keep nothing themselves. The logic that
 * lives here is the texture-rebuilt notice: handlers for all fonts sit in one static delegate,
 * each font can hold one more callback, and InvokeTextureRebuilt_Internal calls the static ones
 * first. The class tables and RegisterTextApiClasses at the end make the types known to the
 * scripting runtime.
 */
#include "ScriptingAPI/Text/Font.h"

#include "ScriptingAPI/Graphics/Material.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
} // namespace

// Null while nobody is subscribed, which the notice checks before invoking.
Font::TextureChangedHandler* Font::s_TextureChanged = nullptr;

void Font::FontTextureChangedCallback::Invoke()
{
    // Null stands for an empty argument list, as this callback takes none.
    DynamicInvoke(nullptr);
}

void Font::TextureChangedHandler::Invoke(Font* font)
{
    // The array holds the address of each argument, not the argument itself. Here that is the
    // address of the local pointer, which stays valid until the call returns.
    void* arguments[] = {&font};
    DynamicInvoke(arguments);
}

void Font::add_textureChanged(TextureChangedHandler* value)
{
    System::Delegate* combined = System::Delegate::Combine(s_TextureChanged, value);
    // Combining two nulls gives null, so the null test has to precede the class lookup. The class
    // is compared because the cast below does not check it; a mismatch raises before the
    // assignment and leaves the subscriptions as they were.
    if (combined != nullptr && combined->GetScriptingClass() != TextureChangedHandler::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(), nullptr);
    s_TextureChanged = static_cast<TextureChangedHandler*>(combined);
}

void Font::remove_textureChanged(TextureChangedHandler* value)
{
    // Removing the last handler gives null again, and removing one that was never added leaves the
    // list unchanged.
    s_TextureChanged = static_cast<TextureChangedHandler*>(System::Delegate::Remove(s_TextureChanged, value));
}

void Font::InvokeTextureRebuilt_Internal(Font* font)
{
    // Runs before the null check, so static handlers are called even for a null font and must be
    // ready for one. The exception follows afterwards.
    if (s_TextureChanged != nullptr)
        s_TextureChanged->Invoke(font);
    if (font == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // Read after the static handlers have run, so a callback one of them sets or clears on this
    // font takes effect in the same notice.
    if (font->m_TextureChangedCallback != nullptr)
        font->m_TextureChangedCallback->Invoke();
}

Material* Font::get_material()
{
    // The text and the signature together select the engine function, and this is passed as the
    // explicit first argument. Both must agree with the engine's side; the forwards below work the
    // same way.
    return InstanceInternalCall<"NuvraEngine.Font::get_material", Material*(Font*)>::Invoke(this);
}

// Tests one UTF-16 unit. A character beyond U+FFFF, such as U+1F600, takes two units and cannot be
// asked for as a whole.
bool Font::HasCharacter(char16_t c)
{
    return InstanceInternalCall<"NuvraEngine.Font::HasCharacter", bool(Font*, char16_t)>::Invoke(this, c);
}

System::ArrayOf<System::String*>* Font::get_fontNames()
{
    return InstanceInternalCall<"NuvraEngine.Font::get_fontNames", System::ArrayOf<System::String*>*(Font*)>::Invoke(
        this);
}

void Font::RequestCharactersInTexture(System::String* characters, int32_t size, FontStyle style)
{
    InstanceInternalCall<"NuvraEngine.Font::RequestCharactersInTexture",
                         void(Font*, System::String*, int32_t, FontStyle)>::Invoke(this, characters, size, style);
}

bool Font::GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style)
{
    // info travels by reference, so the engine writes the metrics into the caller's structure and
    // reports through the bool. Test the result before using info.
    return InstanceInternalCall<"NuvraEngine.Font::GetCharacterInfo",
                                bool(Font*, char16_t, CharacterInfo&, int32_t, FontStyle)>::Invoke(this, ch, info,
                                                                                                   size, style);
}

System::String* GUIText::get_text()
{
    return InstanceInternalCall<"NuvraEngine.GUIText::get_text", System::String*(GUIText*)>::Invoke(this);
}

void GUIText::set_text(System::String* value)
{
    InstanceInternalCall<"NuvraEngine.GUIText::set_text", void(GUIText*, System::String*)>::Invoke(this, value);
}

Material* GUIText::get_material()
{
    return InstanceInternalCall<"NuvraEngine.GUIText::get_material", Material*(GUIText*)>::Invoke(this);
}

void TextMesh::set_text(System::String* value)
{
    InstanceInternalCall<"NuvraEngine.TextMesh::set_text", void(TextMesh*, System::String*)>::Invoke(this, value);
}

VORPEX_BEGIN_VALUE_TYPE(CharacterInfo, "NuvraEngine", "CharacterInfo", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_FIELD(uv, kFieldPublic)
    VORPEX_FIELD(vert, kFieldPublic)
    VORPEX_FIELD(width, kFieldPublic)
    VORPEX_FIELD(size, kFieldPublic)
    VORPEX_FIELD(style, kFieldPublic)
    VORPEX_FIELD(flipped, kFieldPublic)
    VORPEX_METHOD(get_advance)
    VORPEX_METHOD(get_minX)
    VORPEX_METHOD(get_maxX)
    VORPEX_METHOD(get_minY)
    VORPEX_METHOD(get_maxY)
    VORPEX_METHOD(get_uvBottomLeft)
    VORPEX_METHOD(get_uvBottomRight)
    VORPEX_METHOD(get_uvTopRight)
    VORPEX_METHOD(get_uvTopLeft)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Font, "NuvraEngine", "Font", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_TextureChangedCallback, kFieldPrivate)
    VORPEX_METHOD_EX("InvokeTextureRebuilt_Internal", &Self::InvokeTextureRebuilt_Internal,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD(add_textureChanged)
    VORPEX_METHOD(remove_textureChanged)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Font::FontTextureChangedCallback, "NuvraEngine", "FontTextureChangedCallback", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(Font)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Font::TextureChangedHandler, "NuvraEngine", "TextureChangedHandler", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_DECLARED_IN(Font)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(GUIText, "NuvraEngine", "GUIText", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TextMesh, "NuvraEngine", "TextMesh", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterTextApiClasses()
{
    // These calls are made for their effect, and the returned classes are ignored. A type added to
    // this file needs a line here too.
    Nuvra::Vorpex::ClassOf<FontStyle>();
    CharacterInfo::VorpexClass();
    Font::VorpexClass();
    Font::FontTextureChangedCallback::VorpexClass();
    Font::TextureChangedHandler::VorpexClass();
    GUIElement::VorpexClass();
    GUIText::VorpexClass();
    TextMesh::VorpexClass();
    // The array type that get_fontNames returns needs its own entry, separate from that of its
    // string elements.
    System::ArrayOf<System::String*>::VorpexClass();
}
} // namespace NuvraEngine
