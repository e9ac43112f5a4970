/*
 * Turns a text and its settings into a mesh of glyph quads and keeps the result for later
 * requests. A request is first normalised (font, size, style, alignment), then searched for by
 * hash and full comparison; on a miss a new generator parses the tags, has the font prepare its
 * glyphs, runs the layout, derives the text rectangle and fills the mesh. The offset and cursor
 * functions read that rectangle and the stored cursor points, so they work without a new layout.
 * The generator list and the layout buffers are shared by the whole process, and glyph requests
 * can re-enter this code, which decides the order of several steps. Generators left unused for
 * some frames are destroyed by the collecting function.
 */
#include "Runtime/Text/TextMeshGenerator.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/RichTextTags.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Valid material numbers are 0 to 7; Generate moves tags outside that range to material 0.
constexpr int32_t kMaxMaterials = 8;
constexpr int32_t kUnusedFramesKept = 5;
constexpr uint32_t kMeshHideFlags = 61;
constexpr uint32_t kTextMeshChannels =
    VertexChannelMask(kShaderChannelVertex) | VertexChannelMask(kShaderChannelColor) |
    VertexChannelMask(kShaderChannelTexCoord0);
constexpr uint16_t kSpace = 32;

// A text needs (n + 1) × 4 vertices; past 65535 the indices would not fit.
size_t LaidOutLength(size_t length)
{
    // With the limit of 65535, 16382 characters need 65532 vertices and fit, while 16383 would
    // need 65536. GetCursorPosition applies the same cut, so that indices past it land on the last
    // position laid out.
    return length * 4 + 4 > Mesh::kMaxVertexCount ? kMaxGeneratedCharacters : length;
}

float Snap(float value, bool pixelCorrect, float scale)
{
    // Rounds to the nearest multiple of 1 / scale, halves upwards: 10.3 at scale 2 becomes
    // floor(21.1) / 2 = 10.5. The scale must not be 0 when pixelCorrect is set.
    return pixelCorrect ? std::floor(value * scale + 0.5f) / scale : value;
}

int32_t CurrentFrame()
{
    return GetTimeManagerInterface().GetFrameCount();
}

// Restores the previous setting when the glyph requests are done (they may
// run script callbacks, which must not destroy objects immediately).
class ImmediateDestroyForbiddenScope
{
public:
    ImmediateDestroyForbiddenScope() : m_Previous(IsImmediateDestroyForbidden()) { SetImmediateDestroyForbidden(true); }
    ~ImmediateDestroyForbiddenScope() { SetImmediateDestroyForbidden(m_Previous); }

private:
    // A generation nested in another's glyph requests saves true here, so its end does not lift
    // the ban the outer one still needs.
    bool m_Previous;
};

Mesh* MakeTextMesh()
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeAfterLoad(kAwakeInstantiated);
    mesh->SetHideFlags(kMeshHideFlags);
    return mesh;
}

// Copies the vertex records into the mesh's three channels and gives each
// used material its triangle list.
void FillMesh(Mesh& mesh, const TextVertex* vertices, uint32_t vertexCount, int32_t materialCount,
              const std::vector<TextMaterialIndices>& indices, const Rectf& bounds)
{
    // Must precede the iterators below, which point into the vertex storage this call sizes.
    mesh.ResizeVertices(vertexCount, kTextMeshChannels, kAllVertexChannelsMask & ~kTextMeshChannels,
                        kDefaultChannelFormats);
    const VertexData& data = mesh.GetVertexData();
    StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> colour = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    // Copied field by field because each mesh channel has its own stride, which need not match the
    // layout of TextVertex.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        position[v] = vertices[v].m_Position;
        colour[v] = vertices[v].m_Colour;
        uv[v] = vertices[v].m_UV;
    }
    mesh.SwizzleColorsIfNeeded();

    mesh.SetSubMeshCount(static_cast<uint32_t>(materialCount), false);
    // The shared lists keep their material numbers between generations, so an empty list here may
    // carry a number beyond this text's count. Skipping it keeps SetIndices within the submeshes
    // just made; a material without drawn characters leaves its submesh without indices.
    for (const TextMaterialIndices& list : indices)
        if (!list.m_Indices.empty() && list.m_Material >= 0 && list.m_Material < materialCount)
            mesh.SetIndices(list.m_Indices.data(), static_cast<uint32_t>(list.m_Indices.size()),
                            static_cast<uint32_t>(list.m_Material), kMeshTopologyTriangles, Mesh::kIndices16Bit);
    // The box is given as centre and half size, taken from the text rectangle and not from the
    // vertices. A rectangle at x = -20, y = 0 of 40 by 10 gives centre (0, 5) and half size (20,
    // 5), flat in z.
    mesh.SetLocalAABB(AABB(Vector3f(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f, 0.0f),
                           Vector3f(bounds.width * 0.5f, bounds.height * 0.5f, 0.0f)));
    mesh.SetChannelsDirty(kTextMeshChannels, true);
}

// Limits the error to one report until CleanupTextGenerators clears it.
bool s_ReportedMissingDefaultFont = false;

// The layout's working buffers, kept between generations (main thread
// only). A generation started from inside another one's glyph requests
// (a texture rebuild makes text meshes build again) uses its own.
struct LayoutScratch
{
    dynamic_array<TextVertex> m_Vertices{kMemFont};
    dynamic_array<float> m_Advances{kMemFont};
    dynamic_array<float> m_Heights{kMemFont};
    std::vector<TextMaterialIndices> m_Indices;
};
LayoutScratch* s_Scratch = nullptr; // made on first use, freed at module shut-down
bool s_ScratchInUse = false;

// Marks the shared buffers as taken until the end of the scope. A claim made with false does
// nothing at either end, so a nested generation with its own buffers cannot release those of the
// outer one.
class ScratchClaim
{
public:
    explicit ScratchClaim(bool claims) : m_Claims(claims)
    {
        if (m_Claims)
            s_ScratchInUse = true;
    }
    ~ScratchClaim()
    {
        if (m_Claims)
            s_ScratchInUse = false;
    }

private:
    bool m_Claims;
};

// May return null when the built-in font is missing as well; the request then goes on with font ID
// 0 and ends in an empty mesh.
Font* ResolveRequestFont(Font* font)
{
    if (font != nullptr)
        return font;
    font = GetFontServices().GetBuiltinDefaultFont();
    if (font == nullptr && !s_ReportedMissingDefaultFont)
    {
        s_ReportedMissingDefaultFont = true;
        ErrorString("Text without a font cannot be drawn: the built-in font \"Arial.ttf\" is missing.");
    }
    return font;
}
} // namespace

// The process-wide list of generators, in creation order. Each entry keeps
// a hash of the settings an any-anchor request also compares (everything
// but anchor and alignment), so the walk skips unequal generators without
// touching them; equal hashes still compare every field.
class TextGeneratorCache
{
public:
    struct Entry
    {
        uint64_t m_Hash;
        TextMeshGenerator* m_Generator;
    };
    static std::vector<Entry>& List()
    {
        static std::vector<Entry> s_List;
        return s_List;
    }

    // Mixes field by field instead of hashing the struct as a whole, because padding bytes could
    // differ between equal requests. Expects the normalised request. Anchor and alignment stay out
    // so that an any-anchor request can find a generator made with whichever anchor; a field added
    // here must also be compared in Matches, even for such requests.
    static uint64_t Hash(const uint16_t* text, size_t length, int32_t fontID, const TextGenerationSettings& request)
    {
        uint64_t hash = 14695981039346656037ull;
        auto mix = [&hash](const void* bytes, size_t size) {
            const auto* p = static_cast<const uint8_t*>(bytes);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ p[i]) * 1099511628211ull;
        };
        // Floats by value: 0 and -0 compare equal, so they hash alike.
        auto mixFloat = [&mix](float value) {
            // Not a no-op: it replaces -0, whose sign bit would change the bytes mixed below.
            if (value == 0.0f)
                value = 0.0f;
            mix(&value, sizeof(value));
        };
        mix(&fontID, sizeof(fontID));
        mix(&length, sizeof(length));
        for (size_t i = 0; i < length; ++i)
            hash = (hash ^ text[i]) * 1099511628211ull;
        mixFloat(request.m_WrapWidth);
        mixFloat(request.m_TabSize);
        mixFloat(request.m_LineSpacing);
        mixFloat(request.m_Scale);
        const int32_t words[3] = {request.m_FontSize, request.m_FontStyle,
                                  static_cast<int32_t>(request.m_Colour.GetUInt32())};
        mix(words, sizeof(words));
        const uint8_t flags = static_cast<uint8_t>((request.m_RichText ? 1 : 0) | (request.m_PixelCorrect ? 2 : 0));
        mix(&flags, 1);
        return hash;
    }

    // Returns the first generator that matches, else makes one. The settings are normalised before
    // hashing, so requests that differ just in ignored values, such as a size override on a font
    // that is not dynamic, share one generator.
    static TextMeshGenerator* Get(const uint16_t* text, size_t length, const TextGenerationSettings& settings)
    {
        if (text == nullptr)
            length = 0;
        TextGenerationSettings request = settings;
        request.m_Font = ResolveRequestFont(settings.m_Font);
        bool overrideIgnored = false;
        if (request.m_Font != nullptr && request.m_Font->IsDynamic())
            request.m_FontSize = std::min(request.m_FontSize, kMaxFontSize);
        else
        {
            // Remembered here but reported after the search, so the warning comes when a generator
            // is made and not on each request that finds one. Without a font there is no warning.
            overrideIgnored = request.m_Font != nullptr && (request.m_FontSize != 0 || request.m_FontStyle != 0);
            request.m_FontSize = 0;
            request.m_FontStyle = 0;
        }
        // The remainder by 3 is the anchor's column, which is also the alignment value: an anchor
        // of 5 gives 2, right. An anchor outside the nine leaves the alignment as it is.
        if (request.m_Alignment == kTextAlignmentOfAnchor && request.m_Anchor >= kTextAnchorUpperLeft &&
            request.m_Anchor <= kTextAnchorLowerRight)
            request.m_Alignment = request.m_Anchor % 3;
        const int32_t fontID = request.m_Font != nullptr ? request.m_Font->GetInstanceID() : 0;

        const uint64_t hash = Hash(text, length, fontID, request);
        std::vector<Entry>& list = List();
        for (const Entry& entry : list)
            if (entry.m_Hash == hash && entry.m_Generator->Matches(text, length, fontID, request))
            {
                // Using a generator renews its stay; CollectUnusedTextGenerators counts the idle
                // frames from this number.
                entry.m_Generator->m_LastUsedFrame = CurrentFrame();
                return entry.m_Generator;
            }

        if (overrideIgnored)
            WarningString("Font size and style overrides are only supported for dynamic fonts.");
        TextMeshGenerator* generator = new TextMeshGenerator();
        generator->m_FontID = fontID;
        // An any-anchor request still needs a definite anchor for GetTextOffset, so upper left is
        // stored.
        generator->m_Anchor = request.m_Anchor == kTextAnchorAny ? kTextAnchorUpperLeft : request.m_Anchor;
        generator->m_PixelCorrect = request.m_PixelCorrect;
        generator->m_WrapWidth = request.m_WrapWidth;
        generator->m_Alignment = request.m_Alignment;
        generator->m_LineSpacing = request.m_LineSpacing;
        generator->m_TabSize = request.m_TabSize;
        generator->m_RichText = request.m_RichText;
        generator->m_FontSize = request.m_FontSize;
        generator->m_Scale = request.m_Scale;
        generator->m_FontStyle = request.m_FontStyle;
        generator->m_Colour = request.m_Colour;
        // The generator keeps its own copy, so the caller may free its text once this call
        // returns.
        generator->m_Text.assign(text, text + length);
        generator->Generate(request.m_Font);
        generator->m_LastUsedFrame = CurrentFrame();
        // Listed after generation has finished: a request made from inside the glyph requests can
        // add entries to the list, but cannot find this generator half built.
        List().push_back(Entry{hash, generator});
        return generator;
    }

    static void Destroy(TextMeshGenerator* generator) { delete generator; }
};

// The pointer is compared with the result of the look-up by ID and not followed before that, so a
// mesh already destroyed is not touched.
TextMeshGenerator::~TextMeshGenerator()
{
    // The mesh is hidden and kept from unloading, but a full object
    // clean-up may still have taken it.
    if (m_Mesh != nullptr && FindInObjectIDMap(m_MeshID) == m_Mesh)
        DestroySingleObject(m_Mesh);
}

// Null when the generator was made without a font or the font has since been destroyed, so callers
// must check it.
Font* TextMeshGenerator::GetFont() const
{
    return m_FontID != 0 ? dynamic_pptr_cast<Font>(FindInObjectIDMap(m_FontID)) : nullptr;
}

bool TextMeshGenerator::Matches(const uint16_t* text, size_t length, int32_t fontID,
                                const TextGenerationSettings& request) const
{
    if (m_FontID != fontID || m_Text.size() != length)
        return false;
    // An any-anchor request accepts each anchor and alignment; others need both to be equal, since
    // the alignment changes the vertices and the anchor changes GetTextOffset.
    if (request.m_Anchor != kTextAnchorAny && (m_Anchor != request.m_Anchor || m_Alignment != request.m_Alignment))
        return false;
    return m_WrapWidth == request.m_WrapWidth && m_TabSize == request.m_TabSize &&
           m_LineSpacing == request.m_LineSpacing && m_FontSize == request.m_FontSize &&
           m_FontStyle == request.m_FontStyle && m_Scale == request.m_Scale && m_RichText == request.m_RichText &&
           m_PixelCorrect == request.m_PixelCorrect && m_Colour == request.m_Colour &&
           (length == 0 || std::memcmp(m_Text.data(), text, length * sizeof(uint16_t)) == 0);
}

void TextMeshGenerator::GenerateEmpty()
{
    // No font to lay out with: only the end of the text, at the origin.
    const TextVertex end[4] = {};
    // The rectangle is reset before FillMesh, which takes the bounds from it. The one cursor point
    // gives GetCursorPosition a valid entry to clamp every index to.
    m_TextRect = Rectf();
    m_Cursors.clear();
    m_Cursors.push_back(Vector2f(0.0f, 0.0f));
    FillMesh(*m_Mesh, end, 4, 1, {}, m_TextRect);
}

// Builds mesh, text rectangle and cursor points from the fields Get has filled in. Both exits
// without a font leave a valid mesh with one empty quad.
void TextMeshGenerator::Generate(Font* font)
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = MakeTextMesh();
        m_MeshID = m_Mesh->GetInstanceID();
    }
    else
        m_Mesh->Clear(false);

    if (font == nullptr)
    {
        GenerateEmpty();
        return;
    }

    const uint16_t* text = m_Text.data();
    const size_t fullLength = m_Text.size();
    // A font size of 0 means the font's own size, rounded to the nearest whole number: 12.5
    // becomes floor(13.0) = 13.
    const int32_t pixelSize =
        static_cast<int32_t>(std::floor(static_cast<float>(m_FontSize != 0 ? m_FontSize : font->m_FontSize) + 0.5f));

    // With rich text off the list stays empty, and markup is laid out as ordinary characters.
    RichTextTagList tags;
    if (m_RichText)
        ParseRichTextTags(text, fullLength, tags);
    int32_t materialCount = 1;
    // The tags are corrected before the glyph requests and the layout, which both read them. A
    // size of 0 becomes the base size. The highest material used sets the number of submeshes, so
    // material 2 alone gives three.
    for (RichTextTag& tag : tags)
    {
        if ((tag.m_Kind & kRichTextSize) != 0 && tag.m_Size == 0)
            tag.m_Size = pixelSize;
        if ((tag.m_Kind & (kRichTextMaterial | kRichTextQuad)) != 0)
        {
            if (tag.m_Material < 0 || tag.m_Material >= kMaxMaterials)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
                tag.m_Material = 0;
            }
            materialCount = std::max(materialCount, tag.m_Material + 1);
        }
    }

    const uint32_t style = static_cast<uint32_t>(m_FontStyle);
    {
        // A texture-rebuilt script callback may still destroy the font (an
        // asset, which the scope does not cover): it is found again by ID
        // after each request.
        ImmediateDestroyForbiddenScope noImmediateDestroy;
        // Read before the first request, while the pointer is known to be good.
        const int32_t fontID = font->GetInstanceID();
        const uint16_t space = kSpace;
        // The space is asked for by itself because its advance sets the tab width below, even when
        // the text contains no space.
        font->RequestCharacters(&space, 1, pixelSize, style, nullptr, m_Scale);
        font = dynamic_pptr_cast<Font>(FindInObjectIDMap(fontID));
        if (font != nullptr)
            font->RequestCharacters(text, fullLength, pixelSize, style, &tags, m_Scale);
        font = dynamic_pptr_cast<Font>(FindInObjectIDMap(fontID));
    }
    if (font == nullptr)
    {
        GenerateEmpty();
        return;
    }

    // A space without an advance counts as 4 units, so that tabs keep a width.
    float spaceAdvance = font->GetCharacterAdvance(kSpace, pixelSize, style);
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    TextLayoutSettings settings;
    settings.m_Alignment = m_Alignment;
    settings.m_WrapWidth = m_WrapWidth;
    settings.m_PixelSize = pixelSize;
    settings.m_LineHeight = TextHeightOfSize(*font, pixelSize);
    // Spacing is a factor on the line height: a height of 20 with spacing 1.5 adds 10 between
    // lines, 1 adds nothing and a value below 1 pulls the lines together.
    settings.m_ExtraSpacing = settings.m_LineHeight * (m_LineSpacing - 1.0f);
    // Both the number of spaces and the product lose their fraction: a tab size of 4.9 with an
    // advance of 5.3 gives 4 * 5.3 = 21.2, stored as 21.
    settings.m_TabWidth = static_cast<int32_t>(std::trunc(m_TabSize) * spaceAdvance);
    settings.m_PixelCorrect = m_PixelCorrect;
    settings.m_Scale = m_Scale;

    // The cut applies to the layout alone. m_Text stays whole, so Matches still finds this
    // generator for the full text.
    size_t length = fullLength;
    if (LaidOutLength(length) != length)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        length = LaidOutLength(length);
    }

    // The extra position stands for the end of the text, where a cursor can be placed after the
    // last character.
    const size_t positions = length + 1;
    if (s_Scratch == nullptr)
        s_Scratch = new LayoutScratch();
    LayoutScratch localScratch;
    LayoutScratch& scratch = s_ScratchInUse ? localScratch : *s_Scratch;
    // Held to the end of the function because FillMesh still reads these buffers. The comparison
    // is false for the local ones, which need no claim.
    ScratchClaim claim(&scratch == s_Scratch);
    // The contents are left undefined, so the layout has to write each position: FillMesh copies
    // all of them, including those of characters that draw nothing.
    scratch.m_Vertices.resize_uninitialized(positions * 4);
    scratch.m_Advances.resize_uninitialized(positions);
    scratch.m_Heights.resize_uninitialized(positions);
    // Kept in the generator and not in the shared buffers, since cursor queries read the points
    // long after the layout.
    m_Cursors.resize_uninitialized(positions);
    std::vector<TextMaterialIndices>& indices = scratch.m_Indices;
    // Clearing the inner lists, not the outer one, keeps their memory and material numbers for the
    // next text.
    for (TextMaterialIndices& list : indices)
        list.m_Indices.clear();
    if (indices.empty())
        indices.push_back(TextMaterialIndices{0, {}});
    indices.front().m_Indices.reserve(length * 6);

    TextFormatStack formats(static_cast<int32_t>(m_Colour.GetUInt32()), pixelSize, m_FontStyle);
    TextLayoutBuffers buffers{scratch.m_Vertices.data(), scratch.m_Advances.data(), m_Cursors.data(),
                              scratch.m_Heights.data(), &indices};
    const TextLayoutResult result = RunTextLayout(*font, text, length, settings, formats, tags, buffers);

    const float widest = Snap(result.m_WidestLine, m_PixelCorrect, m_Scale);
    m_TextRect = Rectf();
    // The pen ends below the extra spacing of the last line, which is not part of the text. Two
    // lines of 20 with 10 extra leave it at 60, and the height becomes 50.
    m_TextRect.height = result.m_PenY - Snap(settings.m_ExtraSpacing, m_PixelCorrect, m_Scale);
    // The rectangle follows the shift given to the lines: with a widest line of 40, x is 0 for
    // left, -20 for centre and -40 for right.
    switch (m_Alignment)
    {
    case 0: m_TextRect.width = widest; break;
    case 1:
        m_TextRect.x = -Snap(result.m_WidestLine * 0.5f, m_PixelCorrect, m_Scale);
        m_TextRect.width = widest;
        break;
    case 2:
        m_TextRect.x = -widest;
        m_TextRect.width = std::fabs(widest);
        break;
    default: break;
    }
    FillMesh(*m_Mesh, scratch.m_Vertices.data(), static_cast<uint32_t>(positions * 4), materialCount, indices,
             m_TextRect);
}

// Gives the shift that places the text at the anchor point of the rectangle. Vertically the text
// height counts: in a rectangle at y = 10 of height 100, a text of height 40 goes to (10 + 110 -
// 40) / 2 = 40 for middle and 70 for lower. Horizontally the width of the text plays no part,
// because the alignment has already placed the lines relative to x = 0.
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& rect) const
{
    const float height = m_TextRect.height;
    const float middleY = (rect.y + (rect.y + rect.height) - height) / 2.0f;
    const float lowerY = rect.y + rect.height - height;
    Vector2f offset(0.0f, 0.0f);
    switch (m_Anchor)
    {
    case kTextAnchorUpperLeft: offset = Vector2f(rect.x, rect.y); break;
    case kTextAnchorUpperCenter: offset = Vector2f(rect.x + rect.width / 2.0f, rect.y); break;
    case kTextAnchorUpperRight: offset = Vector2f(rect.x + rect.width, rect.y); break;
    case kTextAnchorMiddleLeft: offset = Vector2f(rect.x, middleY); break;
    case kTextAnchorMiddleCenter: offset = Vector2f(rect.x + rect.width / 2.0f, middleY); break;
    case kTextAnchorMiddleRight: offset = Vector2f(rect.x + rect.width, middleY); break;
    case kTextAnchorLowerLeft: offset = Vector2f(rect.x, lowerY); break;
    case kTextAnchorLowerCenter: offset = Vector2f(rect.x + rect.width / 2.0f, lowerY); break;
    case kTextAnchorLowerRight: offset = Vector2f(rect.x + rect.width, lowerY); break;
    default: break;
    }
    if (m_PixelCorrect)
        offset = Vector2f(std::floor(offset.x + 0.5f), std::floor(offset.y + 0.5f));
    return offset;
}

// The cache owns the result. The pointer holds until the generators are freed or this one is
// collected as unused, so callers should ask again and not store it.
TextMeshGenerator* GetCachedTextGenerator(const uint16_t* text, size_t length, const TextGenerationSettings& settings)
{
    return TextGeneratorCache::Get(text, length, settings);
}

Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int index)
{
    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    // A negative index means the start, and one past the text means its end.
    size_t clamped = index < 0 ? 0 : std::min(static_cast<size_t>(index), generator.GetTextLength());
    clamped = LaidOutLength(clamped);
    // Checked before the size is lowered by one, which would wrap round for an empty list.
    if (cursors.empty())
        return generator.GetTextOffset(rect);
    clamped = std::min(clamped, cursors.size() - 1);
    const Vector2f offset = generator.GetTextOffset(rect);
    return Vector2f(cursors[clamped].x + offset.x, cursors[clamped].y + offset.y);
}

// A binary search over the cursor points, which relies on their order: y rises from line to line,
// and x rises within a line. The point is first brought into the text's own space by taking off
// the offset.
int GetCharacterIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point)
{
    const Vector2f offset = generator.GetTextOffset(rect);
    const float px = point.x - offset.x;
    const float py = point.y - offset.y;
    const Font* font = generator.GetFont();
    float lineHeight = font != nullptr ? TextHeightOfSize(*font, generator.GetFontSize()) : 0.0f;
    if (generator.IsPixelCorrect())
        lineHeight = std::floor(lineHeight + 0.5f);
    // A line matches when its y lies above top and not beyond py. With height 20, lines at 0 and
    // 20 and py = 25, top is 5: the first line is passed over and the second matches. Without a
    // font the height is 0, no line matches, and the result comes from the fallback at the end.
    const float top = py - lineHeight;

    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    const int count = static_cast<int>(cursors.size());
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f& cursor = cursors[static_cast<size_t>(mid)];
        if (cursor.y <= top)
            lo = mid + 1;
        else if (cursor.y > py)
            hi = mid - 1;
        else
        {
            const Vector2f& next = cursors[static_cast<size_t>(mid + 1 < count ? mid + 1 : mid)];
            const Vector2f& previous = cursors[static_cast<size_t>(mid > 0 ? mid - 1 : mid)];
            // Each cursor owns the stretch up to halfway to its neighbours on the line: with
            // points at 0, 10 and 20, the middle one takes 5 to 15. A neighbour on another line is
            // replaced by a far value, so the first and last cursors of a line also take points
            // well outside it.
            const float right = (cursor.x + (next.y == cursor.y ? next.x : 10000.0f)) / 2.0f;
            const float left = (cursor.x + (previous.y == cursor.y ? previous.x : -10000.0f)) / 2.0f;
            if (right < px)
                lo = mid + 1;
            else if (left > px)
                hi = mid - 1;
            else
                return mid;
        }
    }
    // Without a direct hit, hi is the last cursor ordered before the point: the end for a point
    // below the text, and -1, returned as 0, for one above it or for an empty list.
    return hi < 0 ? 0 : hi;
}

void FreeCachedTextGenerators()
{
    // Taken out first: destroying a mesh may run callbacks that ask again.
    std::vector<TextGeneratorCache::Entry> freed;
    freed.swap(TextGeneratorCache::List());
    // Walks the local list, so generators that callbacks add to the emptied cache neither disturb
    // the loop nor get destroyed by it.
    for (auto entry = freed.rbegin(); entry != freed.rend(); ++entry)
        TextGeneratorCache::Destroy(entry->m_Generator);
}

void CollectUnusedTextGenerators()
{
    std::vector<TextGeneratorCache::Entry>& list = TextGeneratorCache::List();
    const int32_t frame = CurrentFrame();
    // Goes from the back, so an erase moves entries that were already visited.
    for (size_t i = list.size(); i-- > 0;)
    {
        TextMeshGenerator* generator = list[i].m_Generator;
        // A generator last used in frame 100 stays through frame 105 and goes in frame 106.
        if (frame - generator->GetLastUsedFrame() > kUnusedFramesKept)
        {
            // Taken out of the list before it is destroyed, so a request made during the
            // destruction cannot find it.
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
            TextGeneratorCache::Destroy(generator);
        }
    }
}

size_t GetCachedTextGeneratorCount()
{
    return TextGeneratorCache::List().size();
}

// Must not run during a generation, which may be working in the shared buffers freed here.
// Afterwards the cache can be used again: Generate makes new buffers when they are missing.
void CleanupTextGenerators()
{
    FreeCachedTextGenerators();
    delete s_Scratch;
    s_Scratch = nullptr;
    s_ReportedMissingDefaultFont = false;
}
} // namespace Nuvra
