#pragma once
// Text as scripts see it: NuvraEngine.Font (glyph requests, glyph records,
// the texture-rebuilt notice), the glyph record CharacterInfo, and the two
// text components, GUIText (screen text) and TextMesh (3D text).
//
//   font->RequestCharactersInTexture(NewString("Score"), 24, FontStyle::Bold);
//   CharacterInfo info;
//   if (font->GetCharacterInfo(u'S', info, 24, FontStyle::Bold))
//       Place(info.get_minX(), info.get_maxY(), info.get_advance());
//   Font::add_textureChanged(onRebuilt);   // a dynamic font's texture started over
//
// Every member that reaches the engine is an internal call on the native
// object; a destroyed receiver raises NullReferenceException with an empty
// message.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstddef>
#include <cstdint>

namespace NuvraEngine
{
class Material;
// Style bits of a glyph request; values other than these pass through.
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};
VORPEX_ENUM(FontStyle, "NuvraEngine", "FontStyle", kEngineImageName)
VORPEX_MANAGED_NAME(FontStyle, "NuvraEngine.FontStyle")

// One glyph's metrics and texture rectangle: 52 bytes, written in place by
// Font::GetCharacterInfo.
struct CharacterInfo
{
    VORPEX_VALUE_TYPE(CharacterInfo)

    int32_t index;   // the character code
    Rect uv;         // rectangle in the font texture, texture coordinates
    Rect vert;       // quad relative to the pen; its height is negative
    float width;     // the advance
    int32_t size;    // as requested (0: the font's own)
    FontStyle style; // as requested
    bool flipped;    // stored rotated in the texture

    // Float to int truncates toward zero.
    int32_t get_advance() const { return static_cast<int32_t>(width); }
    int32_t get_minX() const { return static_cast<int32_t>(vert.m_XMin); }
    int32_t get_maxX() const { return static_cast<int32_t>(vert.m_XMin + vert.m_Width); }
    int32_t get_minY() const { return static_cast<int32_t>(vert.m_YMin + vert.m_Height); }
    int32_t get_maxY() const { return static_cast<int32_t>(vert.m_YMin); }

    // Corners that stay right whichever way the glyph is stored.
    Vector2 get_uvBottomLeft() const { return get_rawUvBottomLeft(); }
    Vector2 get_uvBottomRight() const { return flipped ? get_rawUvTopLeft() : get_rawUvBottomRight(); }
    Vector2 get_uvTopRight() const { return get_rawUvTopRight(); }
    Vector2 get_uvTopLeft() const { return flipped ? get_rawUvBottomRight() : get_rawUvTopLeft(); }

private:
    Vector2 get_rawUvBottomLeft() const { return Vector2(uv.m_XMin, uv.m_YMin); }
    Vector2 get_rawUvBottomRight() const { return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin); }
    Vector2 get_rawUvTopRight() const { return Vector2(uv.m_XMin + uv.m_Width, uv.m_YMin + uv.m_Height); }
    Vector2 get_rawUvTopLeft() const { return Vector2(uv.m_XMin, uv.m_YMin + uv.m_Height); }
};
VORPEX_MANAGED_NAME(CharacterInfo, "NuvraEngine.CharacterInfo")
static_assert(sizeof(CharacterInfo) == 52 && offsetof(CharacterInfo, uv) == 4 && offsetof(CharacterInfo, vert) == 20 &&
                  offsetof(CharacterInfo, width) == 36 && offsetof(CharacterInfo, size) == 40 &&
                  offsetof(CharacterInfo, style) == 44 && offsetof(CharacterInfo, flipped) == 48,
              "CharacterInfo is written in place by the engine");

class Font : public Object
{
    VORPEX_CLASS(Font, Object)

    // The per-font callback: no arguments, no result.
    class FontTextureChangedCallback : public System::MulticastDelegate
    {
        VORPEX_CLASS(FontTextureChangedCallback, System::MulticastDelegate)
        void Invoke();
    };
    // The process-wide handlers: one Font, no result.
    class TextureChangedHandler : public System::MulticastDelegate
    {
        VORPEX_CLASS(TextureChangedHandler, System::MulticastDelegate)
        void Invoke(Font* font);
    };

    static void add_textureChanged(TextureChangedHandler* value);
    static void remove_textureChanged(TextureChangedHandler* value);
    // Called by the engine by name after a dynamic font's texture started
    // over: the static handlers, then the font's own callback. A null font
    // raises NullReferenceException after the static handlers ran.
    static void InvokeTextureRebuilt_Internal(Font* font);

    // --- Internal calls -----------------------------------------------------
    // The font's material, null when it has none.
    Material* get_material();
    // Whether the font can give the character at its own size, normal style.
    bool HasCharacter(char16_t c);
    // The family names, in order; empty for a font without names.
    System::ArrayOf<System::String*>* get_fontNames();
    // Every character of the text into the font texture at the size and
    // style; a dynamic font renders what is missing.
    void RequestCharactersInTexture(System::String* characters, int32_t size, FontStyle style);
    // False, info untouched, when the glyph is not in the texture at that
    // size and style; else info filled and true.
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size, FontStyle style);

    // --- Defaults ---------------------------------------------------------------
    void RequestCharactersInTexture(System::String* characters, int32_t size)
    {
        RequestCharactersInTexture(characters, size, FontStyle::Normal);
    }
    void RequestCharactersInTexture(System::String* characters)
    {
        RequestCharactersInTexture(characters, 0, FontStyle::Normal);
    }
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info, int32_t size)
    {
        return GetCharacterInfo(ch, info, size, FontStyle::Normal);
    }
    bool GetCharacterInfo(char16_t ch, CharacterInfo& info) { return GetCharacterInfo(ch, info, 0, FontStyle::Normal); }

    // Never assigned by this API; run after the static handlers.
    FontTextureChangedCallback* m_TextureChangedCallback;

    static TextureChangedHandler* s_TextureChanged;
};
VORPEX_MANAGED_NAME(Font, "NuvraEngine.Font")
VORPEX_MANAGED_NAME(Font::FontTextureChangedCallback, "NuvraEngine.Font/FontTextureChangedCallback")
VORPEX_MANAGED_NAME(Font::TextureChangedHandler, "NuvraEngine.Font/TextureChangedHandler")

// Screen text.
class GUIText : public GUIElement
{
    VORPEX_CLASS(GUIText, GUIElement)

    System::String* get_text();
    // Stored as UTF-8; the next draw uses it.
    void set_text(System::String* value);
    // The text's own instance of its material (or of the built-in font
    // material), made on first access and kept by the text.
    Material* get_material();
};
VORPEX_MANAGED_NAME(GUIText, "NuvraEngine.GUIText")

// 3D text drawn by the game object's mesh renderer.
class TextMesh : public Component
{
    VORPEX_CLASS(TextMesh, Component)

    // A different text rebuilds the mesh; the same text does nothing.
    void set_text(System::String* value);
};
VORPEX_MANAGED_NAME(TextMesh, "NuvraEngine.TextMesh")

void RegisterTextApiClasses();
} // namespace NuvraEngine
