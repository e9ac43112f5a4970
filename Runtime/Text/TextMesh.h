#pragma once
// TextMesh (class 102): 3D text. It asks the text generator for the glyph
// mesh of its text, copies it into a mesh of its own scaled to world units
// (the font's pixel scale times the character size, y up) and hands that
// mesh to the MeshRenderer of its game object, which draws it with the
// font's material when its first material is missing.
//
//   GameObject* go = CreateGameObject("Label", "Transform", "TextMesh", nullptr);  // adds a MeshRenderer
//   TextMesh* text = go->QueryComponent<TextMesh>();
//   text->SetText("Score: 10");        // rebuilds when the text differs
//
// Rebuilds happen when the component wakes up active, when its text
// changes and when dynamic fonts' textures are rebuilt; other fields set in
// code take effect at the next rebuild. Main thread only.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Font;
class Mesh;

class TextMesh : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(TextMesh, Component)
public:
    TextMesh(MemLabel label, ObjectCreationMode mode);
    // Registers the handler that gives a renderer added later the mesh.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void CleanupBeforeDestroy() override;

    // m_Font, else the built-in default font (null when that is missing too).
    Font* GetFont() const;
    void SetFont(Font* font) { m_Font = PPtr<Font>(font); }
    // The component's own mesh, made on first call.
    Mesh* GetMesh();
    // Gives the game object's MeshRenderer the mesh, and the font's material
    // when its first material slot is empty; nothing while inactive.
    void ApplyToMeshRenderer();
    // Builds the mesh again from the current fields.
    void Rebuild();

    const EngineString& GetText() const { return m_Text; }
    // UTF-8; an equal text does nothing.
    void SetText(const EngineString& text);

    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offsetZ) { m_OffsetZ = offsetZ; }
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size) { m_CharacterSize = size; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float tabSize) { m_TabSize = tabSize; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }

protected:
    ~TextMesh() override;

private:
    EngineString m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color = ColorRGBA32::FromUInt32(0xFFFFFFFFu);
    int32_t m_MeshID = 0; // not stored: the run-time mesh
};

// Every TextMesh active in the hierarchy builds again (the text generator
// cache is emptied first by the caller); inactive ones build when they wake.
void RebuildAllTextMeshComponents();
} // namespace Nuvra
