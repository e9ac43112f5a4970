/*
 * Draws a string placed by its game object's transform and reports the rectangle it covers.
 * RenderGUIElement and GetScreenRect both pick a font and material, falling back to the built-in
 * ones, request a cached generator for the current settings and place its block by the same anchor
 * offset. m_PixelCorrect chooses between whole-pixel placement and a 0 to 1 viewport scaled by the
 * transform. The placement arithmetic is written out in each of the two methods, so a change to
 * one needs its counterpart in the other, or hit tests stop matching the drawn text.
 */
#include "Runtime/Text/GUIText.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Containers/UTF16String.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kTextFieldMeta = 0x800;
constexpr uint32_t kPixelOffsetMeta = 0x200000;
// Viewport units per font unit at scale 1 and pixel scale 1.
constexpr float kViewportUnitsPerFontUnit = 0.05f;

// The colour's stored form: one packed word whose node carries the
// reference-field flag, as the stored text components write it.
struct StoredTextColor
{
    static constexpr const char* kTypeName = ColorRGBA32::kTypeName;
    ColorRGBA32& m_Color;

    // One body serves both directions: the colour is packed, handed to the transfer and unpacked
    // again, so a write leaves it unchanged and a read replaces it.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(ColorRGBA32::kTransferVersion);
        uint32_t rgba = m_Color.GetUInt32();
        transfer.Transfer(rgba, "rgba", kMetaReferenceField);
        m_Color = ColorRGBA32::FromUInt32(rgba);
    }
};

// Kept for the process once found; a failed look-up is tried again.
PPtr<Font> s_DefaultFont;
// Limits the missing-material error to one report, since GetFontAndMaterial runs for each draw and
// each rectangle query; ForgetDefaultFont re-arms it.
bool s_ReportedMissingMaterial = false;

Material* ResolveMaterial(const PPtr<Object>& reference)
{
    return dynamic_pptr_cast<Material>(reference.Dereference());
}

Font* FindDefaultFont()
{
    if (Font* font = s_DefaultFont)
        return font;
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceQuery().GetResource(Font::kClassID, "Arial.ttf"));
    if (font == nullptr)
    {
        LogString("Couldn't load default font!");
        return nullptr;
    }
    s_DefaultFont = PPtr<Font>(font);
    return font;
}

// The position, colour and first texture coordinate channels of the mesh,
// where the pass's vertex program reads them.
ChannelAssigns TextChannels(const Vornish::SubProgram& program)
{
    ChannelAssigns channels;
    for (int slot = 0; slot < Vornish::ParserSubProgram::kChannelTargetCount; ++slot)
    {
        const int channel = program.m_ChannelSources[slot];
        // Any other source the program reads stays unbound, matching the three channels
        // RenderGUIElement passes in its draw mask.
        if (channel == kShaderChannelVertex || channel == kShaderChannelColor || channel == kShaderChannelTexCoord0)
            channels.Bind(channel, slot);
    }
    return channels;
}

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, 0.0f));
    return m;
}

Matrix4x4f Scaling(float x, float y)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, 1.0f));
    return m;
}
} // namespace

GUIText::GUIText(MemLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUIText::~GUIText() = default;

template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kTextFieldMeta);
    // The string before this has a variable length, so the stream is realigned before the
    // fixed-size fields. The order of these calls is the stored layout.
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kTextFieldMeta);
    transfer.Transfer(m_Alignment, "m_Alignment", kTextFieldMeta);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", kPixelOffsetMeta);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    StoredTextColor color{m_Color};
    transfer.Transfer(color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

void GUIText::ResetToDefaults()
{
    // The fields not set below, such as the text, font, material and colour, are not touched by
    // this class's part of the reset.
    Super::ResetToDefaults();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelCorrect = true;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

void GUIText::ForgetDefaultFont()
{
    s_DefaultFont = PPtr<Font>();
    s_ReportedMissingMaterial = false;
}

// Gives either two non-null pointers or two nulls. The text's own material wins over its font's
// default, and each missing half is filled separately: a font without a usable material keeps its
// glyphs and borrows the built-in font's material, while a material without a font is paired with
// the built-in font.
std::pair<Font*, Material*> GUIText::GetFontAndMaterial()
{
    Font* font = m_Font;
    Material* material = m_Material;
    if (font != nullptr && material == nullptr)
        material = ResolveMaterial(font->m_DefaultMaterial);
    if (font != nullptr && material != nullptr)
        return {font, material};

    Font* defaultFont = FindDefaultFont();
    if (defaultFont == nullptr)
        return {nullptr, nullptr};
    Material* defaultMaterial = ResolveMaterial(defaultFont->m_DefaultMaterial);
    if (defaultMaterial == nullptr)
    {
        if (!s_ReportedMissingMaterial)
            ErrorString("Couldn't load default font material!");
        s_ReportedMissingMaterial = true;
        return {nullptr, nullptr};
    }
    return {font != nullptr ? font : defaultFont, material != nullptr ? material : defaultMaterial};
}

void GUIText::SetMaterial(Material* material)
{
    // Null is accepted: GetFontAndMaterial then goes back to the font's default material.
    m_Material = PPtr<Material>(material);
}

TextMeshGenerator* GUIText::RequestGenerator(Font& font)
{
    const UTF16String text(m_Text.c_str());
    TextGenerationSettings settings;
    settings.m_Font = &font;
    settings.m_Anchor = m_Anchor;
    settings.m_Alignment = m_Alignment;
    settings.m_RichText = m_RichText;
    settings.m_PixelCorrect = m_PixelCorrect;
    settings.m_Colour = m_Color;
    settings.m_WrapWidth = 0.0f;
    settings.m_TabSize = m_TabSize;
    settings.m_LineSpacing = m_LineSpacing;
    // The mesh is generated unscaled; the transform's scale and the font's pixel scale enter
    // later, through sx and sy, and only when m_PixelCorrect is off.
    settings.m_Scale = 1.0f;
    settings.m_FontSize = m_FontSize;
    settings.m_FontStyle = m_FontStyle;
    return GetCachedTextGenerator(reinterpret_cast<const uint16_t*>(text.GetText()),
                                  static_cast<size_t>(text.GetLength()), settings);
}

Vector2f GUIText::AnchorOffset(const TextMeshGenerator& generator)
{
    const Rectf& rect = generator.GetTextRect();
    return generator.GetTextOffset(Rectf(0.0f, 0.0f, -rect.width, 2.0f * rect.height));
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty() || GetGameObjectPtr() == nullptr)
        return;
    const auto [font, material] = GetFontAndMaterial();
    if (font == nullptr || material == nullptr)
        return;
    TextMeshGenerator* generator = RequestGenerator(*font);
    Mesh* mesh = generator->GetMesh();
    if (mesh == nullptr || mesh->GetVertexCount() == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    DeviceMatricesScope keep(device);

    // The generator centres or right-aligns lines on x = 0: this puts the
    // block back on its left edge.
    const float width = generator->GetTextRect().width;
    Vector2f offset = AnchorOffset(*generator);
    // Pixel-correct centring rounds the half width to keep glyphs on whole pixels: a width of 101
    // shifts by 51, where the other mode shifts by 50.5.
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? std::floor(width * 0.5f + 0.5f) : width * 0.5f;
    else if (m_Alignment == 2)
        offset.x += width;

    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, false);
        // Adding 0.5 before the floor rounds to the nearest pixel: position.x 0.25 on a 642 pixel
        // wide camera with no pixel offset gives 160.5, then 161.
        const float x0 = std::floor(position.x * cameraRect.width + m_PixelOffset.x + 0.5f);
        const float y0 = std::floor(position.y * cameraRect.height + m_PixelOffset.y + 0.5f);
        // Read from right to left: shift by the offset, flip y because the text's y runs
        // downwards, then move to the anchor. With y0 100 and offset.y 10, a vertex at y 4 becomes
        // -6, then 6, and lands at 106.
        view = Translation(x0, y0) * Scaling(1.0f, -1.0f) * Translation(offset.x, -offset.y);
    }
    else
    {
        Matrix4x4f projection;
        // The projection spans 0 to 1 on both axes, so the transform's position is a fraction of
        // the viewport and m_PixelOffset plays no part in this branch.
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        const Vector3f scale = transform.GetWorldScaleLossy();
        const float sx = scale.x * font->m_PixelScale * kViewportUnitsPerFontUnit;
        const float sy = scale.y * font->m_PixelScale * -kViewportUnitsPerFontUnit;
        // The translation is applied after the scaling, so the offset must be multiplied by sx and
        // sy here. With both scales 1, sx is 0.05 and an offset.x of -10 moves the text left by
        // half the viewport. For a positive scale sy is negative, so subtracting offset.y * sy
        // raises the text for a positive offset, as in the pixel branch.
        view = Translation(position.x + offset.x * sx, position.y - offset.y * sy) * Scaling(sx, sy);
    }
    device.SetViewMatrix(view);
    Matrix4x4f identity;
    // The view matrix already holds the whole placement, built from position and scale alone; the
    // transform's rotation has no effect on the text.
    device.SetWorldMatrix(identity.SetIdentity());

    for (int pass = 0, count = material->GetPassCount(); pass < count; ++pass)
    {
        const Vornish::SubProgram* vertex = material->SetPass(pass, GlobalShaderState::Get(), 0);
        if (vertex == nullptr)
            continue;
        // Channels are worked out again for each pass, because each pass may have a vertex program
        // that reads them from different slots.
        DrawMeshSubMeshZero(TextChannels(*vertex), *mesh,
                            VertexChannelMask(kShaderChannelVertex) | VertexChannelMask(kShaderChannelColor) |
                                VertexChannelMask(kShaderChannelTexCoord0));
    }
}

// The camera rectangle is ignored; the screen manager's size is used instead. No alignment shift
// is added, since the one in RenderGUIElement only brings the lines back to the block's left edge.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty() || GetGameObjectPtr() == nullptr)
        return Rectf();
    Font* font = GetFontAndMaterial().first;
    // Testing the font is enough, as GetFontAndMaterial never returns one without a material.
    if (font == nullptr)
        return Rectf();
    TextMeshGenerator* generator = RequestGenerator(*font);
    const float width = generator->GetTextRect().width;
    const float height = generator->GetTextRect().height;
    const Vector2f offset = AnchorOffset(*generator);

    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return Rectf();
    const float screenWidth = static_cast<float>(screen->GetWidth());
    const float screenHeight = static_cast<float>(screen->GetHeight());
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    Rectf rect;
    if (m_PixelCorrect)
    {
        const float x0 = std::floor(screenWidth * position.x + m_PixelOffset.x + 0.5f);
        const float y0 = std::floor(screenHeight * position.y + m_PixelOffset.y + 0.5f);
        // The block hangs down from its top edge, hence the negative height, which is turned round
        // below.
        rect = Rectf(x0 + offset.x, y0 + offset.y, width, -height);
    }
    else
    {
        const Vector3f scale = transform.GetWorldScaleLossy();
        const float sx = scale.x * font->m_PixelScale * kViewportUnitsPerFontUnit;
        const float sy = scale.y * font->m_PixelScale * -kViewportUnitsPerFontUnit;
        // Viewport fractions become pixels: a height of 4 with sy -0.05 on a 600 pixel high screen
        // gives -120.
        rect = Rectf((position.x + offset.x * sx) * screenWidth, (position.y - offset.y * sy) * screenHeight,
                     width * sx * screenWidth, height * sy * screenHeight);
    }
    // Moves the origin to the opposite edge so the same area has a positive height: y 106 with
    // height -20 becomes y 86 with height 20.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GUIText)
} // namespace Nuvra
