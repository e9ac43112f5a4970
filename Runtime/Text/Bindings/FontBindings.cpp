// Native bodies of NuvraEngine.Font. Each fetches the native font first: a
// null or destroyed receiver raises NullReferenceException with an empty
// message before anything runs.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/Font.h"

namespace Nuvra
{
namespace
{
using ManagedFont = NuvraEngine::Font;

NuvraEngine::Rect ToManaged(const FontRect& rect)
{
    return NuvraEngine::Rect(rect.x, rect.y, rect.width, rect.height);
}

NuvraEngine::Material* Font_get_material(ManagedFont* self)
{
    // The reference resolves to a plain Object, so the cast after wrapping is unchecked and rests
    // on the font's default material field holding a Material.
    Object* material = NativeReceiver<Font>(self).m_DefaultMaterial;
    return static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(material));
}

bool Font_HasCharacter(ManagedFont* self, char16_t c)
{
    // Size 0 and style 0 mean the font's own. A dynamic font answers by code alone, while a static
    // one looks in its glyph table.
    return NativeReceiver<Font>(self).HasCharacter(c, 0, 0);
}

System::ArrayOf<System::String*>* Font_get_fontNames(ManagedFont* self)
{
    // The array is made anew on each call, so a script that writes into it does not change the
    // font's own list.
    const std::vector<EngineString>& names = NativeReceiver<Font>(self).m_FontNames;
    auto* result = Vorpex::NewArray<System::String*>(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        (*result)[static_cast<int32_t>(i)] = Vorpex::NewString(names[i].c_str(), names[i].size());
    return result;
}

void Font_RequestCharactersInTexture(ManagedFont* self, System::String* characters, int32_t size,
                                     NuvraEngine::FontStyle style)
{
    // Fetched ahead of the null test on the text, so a dead receiver still raises when the text is
    // null too.
    Font& font = NativeReceiver<Font>(self);
    // A null text asks for nothing.
    if (characters == nullptr)
        return;
    static_assert(sizeof(char16_t) == sizeof(uint16_t));
    // Length counts UTF-16 units, as the font expects. The result is dropped: scripts are not told
    // here whether the glyphs fitted.
    font.RequestCharacters(reinterpret_cast<const uint16_t*>(characters->GetChars()),
                           static_cast<size_t>(characters->GetLength()), size, static_cast<uint32_t>(style), nullptr,
                           1.0f);
}

bool Font_GetCharacterInfo(ManagedFont* self, char16_t ch, NuvraEngine::CharacterInfo& info, int32_t size,
                           NuvraEngine::FontStyle style)
{
    Font& font = NativeReceiver<Font>(self);
    const uint32_t nativeStyle = static_cast<uint32_t>(style);
    // On false, info keeps what the caller had in it. On true, the query has also marked the glyph
    // as used this frame.
    if (!font.HasCharacterInTexture(ch, size, nativeStyle))
        return false;
    const FontCharacterRenderInfo glyph = font.GetCharacterRenderInfo(ch, size, nativeStyle);
    // This is the character code, not the font's glyph index: with a start offset of 32, 'A'
    // reports 65 although its record has index 33.
    info.index = ch;
    info.uv = ToManaged(glyph.m_UV);
    info.vert = ToManaged(glyph.m_Vert);
    // Tracking is already multiplied in: a record advance of 10 with tracking 1.5 gives 15.
    info.width = font.GetCharacterAdvance(ch, size, nativeStyle);
    // Size goes back as requested, not as looked up: a 16-pixel font asked for 16 searches under
    // size 0 but reports 16.
    info.size = size;
    info.style = style;
    info.flipped = glyph.m_Flipped;
    return true;
}
} // namespace

void RegisterFontBindings()
{
    // The bodies above are local to this file, so scripts reach one only once it is listed here
    // under its managed name.
    RegisterInternalCall("NuvraEngine.Font::get_material", &Font_get_material);
    RegisterInternalCall("NuvraEngine.Font::HasCharacter", &Font_HasCharacter);
    RegisterInternalCall("NuvraEngine.Font::get_fontNames", &Font_get_fontNames);
    RegisterInternalCall("NuvraEngine.Font::RequestCharactersInTexture", &Font_RequestCharactersInTexture);
    RegisterInternalCall("NuvraEngine.Font::GetCharacterInfo", &Font_GetCharacterInfo);
}
} // namespace Nuvra
