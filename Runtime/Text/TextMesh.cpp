/*
 * Shows a string as a mesh on the MeshRenderer of its game object. Rebuild is the centre: it
 * converts the text to UTF-16, asks the generator cache for a laid-out mesh in font units and
 * copies that, moved by the anchor offset and scaled with y flipped, into a mesh the component
 * owns. Waking up active, a changed text and the rebuild of all text meshes lead there, while a
 * component added later leads to ApplyToMeshRenderer, which hands over the mesh and, if needed, a
 * material. The owned mesh is held by instance ID and looked up again at each use.
 */
#include "Runtime/Text/TextMesh.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/UnicodeConversion.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

#include <vector>

namespace Nuvra
{
namespace
{
constexpr uint32_t kMeshHideFlags = 61;

// The colour as stored: one RGBA word whose field is flagged for the inspector.
struct StoredTextColour
{
    static constexpr const char* kTypeName = "ColorRGBA";
    uint32_t m_Rgba = 0xFFFFFFFFu;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Rgba, "rgba", 1);
    }
};

// Does not look at which component was added, so it may run when the renderer already has the
// mesh; it then sets the same mesh again.
void HandleDidAddComponent(Object& receiver, int32_t, const MessageData&)
{
    static_cast<TextMesh&>(receiver).ApplyToMeshRenderer();
}

MeshRenderer* RendererOf(const TextMesh& text)
{
    GameObject* gameObject = text.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(ClassIDs::MeshRenderer))
                                 : nullptr;
}
} // namespace

TextMesh::TextMesh(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh() = default;

void TextMesh::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::TextMesh, kOnDidAddComponent, &HandleDidAddComponent, ClassIDs::Component);
}

void TextMesh::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!IsActive())
        return;
    // The renderer gets its mesh and material first; Rebuild then fills that mesh and sets no
    // material itself.
    ApplyToMeshRenderer();
    Rebuild();
}

void TextMesh::CleanupBeforeDestroy()
{
    // Looked up by ID because the mesh may already have been destroyed elsewhere, and a stored
    // pointer would then dangle.
    if (m_MeshID != 0)
        if (Object* mesh = FindInObjectIDMap(m_MeshID))
            DestroySingleObject(mesh);
    m_MeshID = 0;
    Super::CleanupBeforeDestroy();
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font.Dereference())
        return font;
    return GetFontServices().GetBuiltinDefaultFont();
}

Mesh* TextMesh::GetMesh()
{
    // If the mesh was destroyed from outside, the look-up fails and a new one takes its place
    // under a new ID.
    if (Mesh* mesh = m_MeshID != 0 ? dynamic_pptr_cast<Mesh>(FindInObjectIDMap(m_MeshID)) : nullptr)
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeAfterLoad(kAwakeInstantiated);
    mesh->SetHideFlags(kMeshHideFlags);
    m_MeshID = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::ApplyToMeshRenderer()
{
    if (!IsActive())
        return;
    MeshRenderer* renderer = RendererOf(*this);
    if (renderer == nullptr)
        return;
    renderer->SetSharedMesh(GetMesh()->GetInstanceID());
    // Fills a slot that exists but whose material does not resolve, so a material already assigned
    // stays. A renderer without slots gets none.
    if (renderer->GetMaterialCount() > 0 && renderer->GetMaterial(0).Dereference() == nullptr)
        if (const Font* font = GetFont())
            renderer->SetMaterialAt(font->m_DefaultMaterial.GetInstanceID(), 0);
}

void TextMesh::Rebuild()
{
    // UTF-16 never needs more units than UTF-8 has bytes (a 3-byte character takes one unit, a
    // 4-byte one two), so the byte count is room enough.
    std::vector<char16_t> text(m_Text.size());
    size_t length = 0;
    if (!m_Text.empty() && !ConvertUTF8toUTF16(m_Text.data(), m_Text.size(), text.data(), length))
        ErrorStringObject("The text of a TextMesh is not valid UTF-8; it shows nothing.", GetInstanceID());

    Font* font = GetFont();
    TextGenerationSettings settings;
    settings.m_Font = font;
    settings.m_Anchor = m_Anchor;
    settings.m_Alignment = m_Alignment;
    settings.m_RichText = m_RichText;
    settings.m_PixelCorrect = false;
    settings.m_Colour = m_Color;
    settings.m_WrapWidth = 0.0f;
    settings.m_TabSize = m_TabSize;
    settings.m_LineSpacing = m_LineSpacing;
    settings.m_Scale = 1.0f;
    settings.m_FontSize = m_FontSize;
    settings.m_FontStyle = m_FontStyle;
    // The generator belongs to the cache, which may free it in a later frame; its mesh is
    // therefore copied below and the pointer is not kept.
    TextMeshGenerator* generator =
        GetCachedTextGenerator(reinterpret_cast<const uint16_t*>(text.data()), length, settings);

    const float width = generator->GetTextRect().width;
    const float height = generator->GetTextRect().height;
    // The negative width and doubled height make the anchor cases return the shift that puts the
    // anchor point at the origin once y is flipped. With width 40 and height 10, lower right gives
    // (-40, 20 - 10 = 10) and middle centre (-20, 5).
    Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    // Centred lines lie around x = 0 and right-aligned ones end there, while the offset above
    // counts on text that starts at 0. Centred text 40 wide spans -20 to 20 and so moves by 20.
    if (m_Alignment == 1)
        offset.x += width * 0.5f;
    else if (m_Alignment == 2)
        offset.x += width;

    // Font units to world units, y up.
    // Generation may run scripts that destroy a font made at run time: the
    // generator's own look-up by ID tells whether it is still there.
    font = generator->GetFont();
    const float scale = (font != nullptr ? font->m_PixelScale : 1.0f) * m_CharacterSize;
    Matrix4x4f transform;
    transform.SetTranslate(Vector3f(offset.x * scale, offset.y * scale, m_OffsetZ));
    transform.Scale(Vector3f(scale, -scale, scale));

    Mesh& mesh = *GetMesh();
    const Mesh& generated = *generator->GetMesh();
    mesh.CopyTransformed(generated, transform);
    // The bounds are the text rectangle the generator stored, carried through the same matrix as
    // the vertices.
    AABB bounds;
    TransformAABB(generated.GetLocalAABB(), transform, bounds);
    mesh.SetLocalAABB(bounds);

    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(mesh.GetInstanceID());
}

void TextMesh::SetText(const EngineString& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    Rebuild();
}

template <class TransferFunction> void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The order of the calls and the places of Align are part of the stored layout; moving one
    // would misread binary data saved before.
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    // One path serves reading and writing: the word starts as the current colour, so writing
    // stores it, and a read that leaves it untouched keeps the colour.
    StoredTextColour colour{m_Color.GetUInt32()};
    transfer.Transfer(colour, "m_Color");
    m_Color = ColorRGBA32::FromUInt32(colour.m_Rgba);
}

void RebuildAllTextMeshComponents()
{
    dynamic_array<Object*> texts(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::TextMesh, texts, false);
    for (Object* object : texts)
    {
        TextMesh& text = static_cast<TextMesh&>(*object);
        if (text.IsActive())
            text.Rebuild();
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(TextMesh)
} // namespace Nuvra
