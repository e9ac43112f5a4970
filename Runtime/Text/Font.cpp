#include "Runtime/Text/Font.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFontFieldMeta = kMetaReferenceField;

// Reads give the array exactly the stored count: a shorter array is copied
// into a buffer of that size, a longer one grows in place when its capacity
// is the count. Surviving elements keep the members no transfer touches.
template <class Array> void FitExactly(Array& data)
{
    if (data.capacity() != data.size())
        data.shrink_to_fit();
}
} // namespace

int32_t FontSizeFromStored(float stored)
{
    if (std::isnan(stored))
        return 0;
    if (stored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (stored <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(stored); // truncates toward zero
}

Font::Font(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_FontData(label) {}

template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.TransferWithTypeName(m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>");

    // A dynamic font's rectangles are made at run time: written empty, read
    // into a temporary that is dropped.
    if constexpr (TransferFunction::kIsReading)
    {
        std::vector<CharacterInfo> dropped;
        std::vector<CharacterInfo>& target = IsDynamic() ? dropped : m_CharacterRects;
        transfer.Transfer(target, "m_CharacterRects");
        FitExactly(target);
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(IsDynamic() ? none : m_CharacterRects, "m_CharacterRects");
    }
    else
    {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }

    transfer.TransferWithTypeName(m_Texture, "m_Texture", "PPtr<Texture>", kFontFieldMeta);
    transfer.TransferWithTypeName(m_KerningValues, "m_KerningValues", "map", kFontFieldMeta);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kFontFieldMeta);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kFontFieldMeta);
    transfer.Align();

    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kFontFieldMeta);
    if constexpr (TransferFunction::kIsReading)
        m_FontSize = FontSizeFromStored(fontSize);

    transfer.Transfer(m_Ascent, "m_Ascent", kFontFieldMeta);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kFontFieldMeta);
    transfer.Transfer(m_FontNames, "m_FontNames", kFontFieldMeta);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kFontFieldMeta);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        FitExactly(m_FontNames);
        FitExactly(m_FallbackFonts);
    }
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Font)
} // namespace Nuvra
