#pragma once
// The families a dynamic font tries, after its own names, for a character
// its faces lack; and the seam to the machine's installed fonts, which the
// face search asks for families it has no face of.
//
//   for (const EngineString& name : TextRendering::GetFallbackFontNames()) ...
//
// Main thread only (fonts search faces on the main thread).

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Platform/Linux/SystemFonts.h"

#include <vector>

namespace Nuvra
{
using FontNameList = std::vector<EngineString, STLAllocator<EngineString, kMemFont>>;

namespace TextRendering
{
// Eight engine families, the platform's fallback families in their order,
// then "LastResort"; filled on the first call, the same list afterwards.
const FontNameList& GetFallbackFontNames();
} // namespace TextRendering
// Frees the list (the font class's clean-up); the next call fills it again.
void CleanupFallbackFontNames();

// The installed fonts: by default the machine's (fontconfig); tests wrap it.
class InstalledFonts
{
public:
    virtual ~InstalledFonts() = default;
    virtual SystemFontInfo Find(const char* familyName, bool bold, bool italic)
    {
        return FindSystemFont(familyName, bold, italic);
    }
    // Ends with nullptr.
    virtual const char* const* GetPlatformFallbackNames() { return Nuvra::GetFallbackFontNames(); }
};
InstalledFonts& GetInstalledFonts();
// Installs a source (null: the machine's); answers the previous one.
InstalledFonts* SetInstalledFonts(InstalledFonts* fonts);
} // namespace Nuvra
