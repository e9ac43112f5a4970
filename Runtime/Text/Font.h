#pragma once
// Font (class 128): a font asset's stored record. Its character lookup, its
// load-time processing and text drawing belong to the text module; this is
// the record every transfer backend moves through one field list.
//
//   Font* font = ...;                 // loaded from a file
//   font->IsDynamic();                // m_ConvertCase == -2: glyphs made at run time
//
// A dynamic font never stores its character rectangles: they are written
// as an empty array and, read, dropped. Reads give the rectangle, name and
// fallback arrays exactly the stored count (no spare capacity); rectangles
// that stay keep the members no transfer touches.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Nuvra
{
struct FontRect
{
    static constexpr const char* kTypeName = "Rectf";
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};

// One glyph.
struct CharacterInfo
{
    static constexpr const char* kTypeName = "CharacterInfo";
    // index, two rectangles, advance and flipped.
    static constexpr uint64_t kMinimumStoredSize = 4 + 16 + 16 + 4 + 1;

    uint32_t m_Index = 0xFFFFFFFFu;
    FontRect m_UV;
    FontRect m_Vert;
    float m_Advance = 0.0f;
    int32_t m_Size = 0;          // not stored
    int32_t m_Style = 0;         // not stored
    int32_t m_LastUsedFrame = 0; // not stored
    bool m_Flipped = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Index, "index");
        transfer.Transfer(m_UV, "uv");
        transfer.Transfer(m_Vert, "vert");
        transfer.Transfer(m_Advance, "advance");
        transfer.Transfer(m_Flipped, "flipped");
        transfer.Align();
    }
};

template <> struct SerializeTraits<CharacterInfo, void>
{
    static constexpr TransferKind kKind = TransferKind::kStruct;
    static constexpr uint64_t kMinimumStoredSize = CharacterInfo::kMinimumStoredSize;
    static const char* GetTypeString() { return CharacterInfo::kTypeName; }
    static constexpr bool AcceptsAnyStoredType() { return false; }
};

// A kerning entry: (preceding, following) character and the offset.
using KerningEntry = std::pair<std::pair<uint16_t, uint16_t>, float>;

class Font : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Font, NamedObject)
public:
    static constexpr int32_t kDynamicConvertCase = -2;

    Font(MemLabel label, ObjectCreationMode mode);

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    int32_t m_AsciiStartOffset = 0;
    float m_Tracking = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Object> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Object> m_Texture;
    std::vector<KerningEntry> m_KerningValues; // in stored order
    float m_PixelScale = 0.1f;
    dynamic_array<char> m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    std::vector<EngineString> m_FontNames;
    std::vector<PPtr<Object>> m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

protected:
    ~Font() override = default;
};

// A stored size: truncated toward zero, saturated to the int range, NaN 0.
int32_t FontSizeFromStored(float stored);
} // namespace Nuvra
