#pragma once
// GUITexture (class 131): a texture drawn on the screen by the camera's GUI
// layer, placed by its transform in viewport units (position the centre,
// scale the size) plus a pixel inset, optionally as a nine-slice with
// borders in pixels. It owns the material it draws with.
//
//   texture->SetTexture(icon);                 // the material follows
//   texture->SetPixelInset(Rectf(-32, -32, 64, 64));
//   texture->RenderGUIElement(camera->GetPixelRect());   // the GUI layer's call
//
// Main thread only.

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Objects/PPtr.h"

namespace Nuvra
{
class Material;
class Texture;

class GUITexture : public GUIElement
{
    NUVRA_DECLARE_OBJECT_CLASS(GUITexture, GUIElement)
public:
    GUITexture(MemLabel label, ObjectCreationMode mode);
    // Forgets the shared GUI material.
    static void CleanupClass();

    void ResetToDefaults() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    Material* GetMaterial() const;

protected:
    ~GUITexture() override;
    void CleanupBeforeDestroy() override;

private:
    void RebuildMaterial();

    PPtr<Texture> m_Texture;
    ColorRGBA m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    int32_t m_Material = 0;
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedMipShift = 0;
};
} // namespace Nuvra
