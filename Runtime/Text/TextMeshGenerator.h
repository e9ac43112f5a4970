#pragma once
// Text generation: a string, a font and a handful of settings become a mesh
// of textured quads, one per UTF-16 code unit plus one for the end of the
// text, with one sub-mesh per material and the cursor point of every
// character. Results stay in a process-wide cache: the same request returns
// the same generator without layout work, and a generator nobody asked for
// during more than five frames is released by the per-frame pass.
//
//   TextGenerationSettings settings;
//   settings.m_Font = font;                          // null: the built-in default font
//   settings.m_Anchor = kTextAnchorMiddleCenter;
//   TextMeshGenerator* generator = GetCachedTextGenerator(text, length, settings);
//   Mesh* mesh = generator->GetMesh();               // use it at once; ask again next time
//   Vector2f cursor = GetCursorPosition(*generator, rect, 3);
//
// The cache owns its generators: a caller keeps a pointer only until the
// next per-frame release pass may run. Meshes have 16-bit indices, so texts
// are cut to 16,382 code units. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Font;
class Mesh;

enum TextAnchor : int32_t
{
    kTextAnchorUpperLeft = 0,
    kTextAnchorUpperCenter = 1,
    kTextAnchorUpperRight = 2,
    kTextAnchorMiddleLeft = 3,
    kTextAnchorMiddleCenter = 4,
    kTextAnchorMiddleRight = 5,
    kTextAnchorLowerLeft = 6,
    kTextAnchorLowerCenter = 7,
    kTextAnchorLowerRight = 8,
    // In a request: any cached anchor and alignment will do.
    kTextAnchorAny = 9,
};

// Alignment 3 in a request: the column of the anchor (left, centre, right).
constexpr int32_t kTextAlignmentOfAnchor = 3;
// 16,382 × 4 + 4 vertices still fit 16-bit indices.
constexpr size_t kMaxGeneratedCharacters = 16382;

struct TextGenerationSettings
{
    Font* m_Font = nullptr;
    int32_t m_Anchor = kTextAnchorUpperLeft;
    int32_t m_Alignment = 0; // 0 left, 1 centre, 2 right, 3 the anchor's column
    bool m_RichText = false;
    bool m_PixelCorrect = false;
    ColorRGBA32 m_Colour = ColorRGBA32::FromUInt32(0xFFFFFFFFu);
    float m_WrapWidth = 0.0f;   // 0 or less: no wrapping
    float m_TabSize = 4.0f;     // in space advances; only the whole part counts
    float m_LineSpacing = 1.0f; // factor on the distance between lines
    float m_Scale = 1.0f;       // pixel density: snapping and glyph requests
    int32_t m_FontSize = 0;     // 0: the font's own; dynamic fonts only
    int32_t m_FontStyle = 0;    // FontStyle bits; dynamic fonts only
};

class TextMeshGenerator
{
public:
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Null only when generation has not run.
    Mesh* GetMesh() const { return m_Mesh; }
    int32_t GetFontInstanceID() const { return m_FontID; }
    Font* GetFont() const;
    // Bounds of the laid-out text in layout coordinates (x right, y down, y 0).
    const Rectf& GetTextRect() const { return m_TextRect; }
    // One pen point (line top) per laid-out character plus the end of the text.
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_Cursors; }
    int32_t GetAnchor() const { return m_Anchor; }
    int32_t GetAlignment() const { return m_Alignment; }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    bool IsPixelCorrect() const { return m_PixelCorrect; }
    size_t GetTextLength() const { return m_Text.size(); }
    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }

    // Where the text's layout origin goes when it is anchored inside rect.
    Vector2f GetTextOffset(const Rectf& rect) const;

private:
    friend class TextGeneratorCache;
    TextMeshGenerator() = default;
    bool Matches(const uint16_t* text, size_t length, int32_t fontID, const TextGenerationSettings& request) const;
    // A null font gives the empty text's mesh.
    void Generate(Font* font);
    // The mesh of a text without a font: only its end, at the origin.
    void GenerateEmpty();

    Mesh* m_Mesh = nullptr;
    int32_t m_MeshID = 0;
    int32_t m_FontID = 0;
    Rectf m_TextRect;
    int32_t m_Anchor = 0;
    bool m_PixelCorrect = false;
    float m_WrapWidth = 0.0f;
    int32_t m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_RichText = false;
    int32_t m_FontSize = 0;
    float m_Scale = 1.0f;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Colour;
    dynamic_array<uint16_t> m_Text{kMemUTF16String};
    dynamic_array<Vector2f> m_Cursors{kMemDynamicArray};
    int32_t m_LastUsedFrame = 0;
};

// The generator of the request: a cached one with equal settings (any
// anchor and alignment when the anchor is kTextAnchorAny), else a new one.
// Never null. A request without a font uses the built-in default font; when
// that is missing too, it logs once and gives an empty mesh.
TextMeshGenerator* GetCachedTextGenerator(const uint16_t* text, size_t length, const TextGenerationSettings& settings);
// The cursor point of a character index (clamped to the text) inside rect.
Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int index);
// The character index under a point inside rect.
int GetCharacterIndexAtPosition(const TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point);
// Destroys every cached generator.
void FreeCachedTextGenerators();
// The per-frame release pass: destroys generators unused for more than five frames.
void CollectUnusedTextGenerators();
size_t GetCachedTextGeneratorCount();
// Module shut-down: frees the cache and the layout's working buffers and
// forgets the missing-default-font notice.
void CleanupTextGenerators();
} // namespace Nuvra
