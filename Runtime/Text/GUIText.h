#pragma once
// GUIText (class 132): one string drawn on the screen, placed by its game
// object's transform in viewport units (0..1 across the screen). Each draw
// and each rectangle query asks the cached text generators again, so a
// changed field shows on the next frame and an unchanged one costs a cache
// look-up.
//
//   GUIText* label = gameObject->QueryComponent<GUIText>();
//   label->SetText("Score 10");
//   label->RenderGUIElement(Rectf(0, 0, 640, 480));   // the GUI layer's call
//   Rectf hit = label->GetScreenRect(cameraRect);      // for mouse hit tests
//
// Without a font the process-wide default font ("Arial.ttf" among the
// built-in resources) draws; without a material the font's material does.
// Main thread only.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Camera/GUIElement.h"

#include <string>
#include <utility>

namespace Nuvra
{
class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
    NUVRA_DECLARE_OBJECT_CLASS(GUIText, GUIElement)
public:
    GUIText(MemLabel label, ObjectCreationMode mode);

    void ResetToDefaults() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material that draw; either may be null.
    std::pair<Font*, Material*> GetFontAndMaterial();
    Material* GetMaterial() { return GetFontAndMaterial().second; }
    void SetMaterial(Material* material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }

    // The process keeps the default font once found; tests start over.
    static void ForgetDefaultFont();

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0.0f, 0.0f};
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;

protected:
    ~GUIText() override;

private:
    TextMeshGenerator* RequestGenerator(Font& font);
    // Where the block's layout origin goes for the anchor: left, centre or
    // right edge, top, middle or bottom.
    static Vector2f AnchorOffset(const TextMeshGenerator& generator);
};
} // namespace Nuvra
