#pragma once
// Installed fonts, looked up through fontconfig by family and style, and the
// list of families the dynamic-font engine tries when a glyph is missing.

#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra
{
// The result of a font lookup; each text is empty when the font does not
// give it, and a lookup that finds nothing leaves everything empty/false.
struct SystemFontInfo
{
    EngineString m_FontName;   // the font's PostScript name
    EngineString m_FamilyName;
    EngineString m_StyleName;
    EngineString m_Path;       // the font file
    bool m_Bold = false;       // the traits the matched font really has
    bool m_Italic = false;
};

// The best installed font of the family, preferring the bold and italic
// faces when asked. Only the family must match: a family that is not
// installed gives an empty result rather than some other font. Safe to
// call from any thread.
SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic);

// The fallback families in the order they are tried, ending with nullptr.
const char* const* GetFallbackFontNames();
} // namespace Nuvra
