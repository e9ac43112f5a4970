#include "Runtime/Core/Platform/Linux/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Nuvra
{
namespace
{
// The font file path is kept only when it fits a 256-byte buffer with its
// terminator; callers pass it on to fixed-size path fields.
constexpr size_t kFontPathCapacity = 256;

FcConfig* s_FontConfig = nullptr;

// fontconfig's own state is given back at exit, so that leak checks see only
// the engine's memory.
void ReleaseFontConfig()
{
    if (s_FontConfig != nullptr)
        FcConfigDestroy(s_FontConfig);
    s_FontConfig = nullptr;
    FcFini();
}

// The configuration with the installed fonts, loaded once for the process.
FcConfig* GetFontConfig()
{
    static std::once_flag once;
    std::call_once(once, [] {
        s_FontConfig = FcInitLoadConfigAndFonts();
        if (s_FontConfig != nullptr)
            std::atexit(&ReleaseFontConfig);
    });
    return s_FontConfig;
}

EngineString GetPatternText(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return EngineString();
    return EngineString(reinterpret_cast<const char*>(value));
}

// fontconfig always answers with some font; the lookup only counts when one
// of the matched font's family names is the one asked for.
bool HasFamily(FcPattern* pattern, const char* familyName)
{
    FcChar8* value = nullptr;
    for (int index = 0; FcPatternGetString(pattern, FC_FAMILY, index, &value) == FcResultMatch; ++index)
    {
        if (value != nullptr && FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(familyName)) == 0)
            return true;
    }
    return false;
}
} // namespace

SystemFontInfo FindSystemFont(const char* familyName, bool bold, bool italic)
{
    SystemFontInfo info;
    if (familyName == nullptr || *familyName == '\0')
        return info;
    FcConfig* config = GetFontConfig();
    if (config == nullptr)
        return info;

    FcPattern* request = FcPatternCreate();
    if (request == nullptr)
        return info;
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName));
    FcPatternAddInteger(request, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, request, FcMatchPattern);
    FcDefaultSubstitute(request);

    // The best font's own pattern, not the one prepared for rendering:
    // fontconfig fills that with synthetic bold and slant when the family has
    // no such face, and the traits reported are the ones the font really has.
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, request, FcFalse, nullptr, &result);
    FcPatternDestroy(request);
    if (sorted == nullptr)
        return info;
    FcPattern* match = sorted->nfont > 0 ? sorted->fonts[0] : nullptr;
    if (result == FcResultMatch && match != nullptr && HasFamily(match, familyName))
    {
        EngineString path = GetPatternText(match, FC_FILE);
        if (path.size() < kFontPathCapacity)
            info.m_Path = std::move(path);
        info.m_FamilyName = GetPatternText(match, FC_FAMILY);
        info.m_FontName = GetPatternText(match, FC_POSTSCRIPT_NAME);
        info.m_StyleName = GetPatternText(match, FC_STYLE);
        int weight = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
            info.m_Bold = weight >= FC_WEIGHT_BOLD;
        int slant = 0;
        if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
            info.m_Italic = slant != FC_SLANT_ROMAN;
    }
    FcFontSetDestroy(sorted);
    return info;
}

const char* const* GetFallbackFontNames()
{
    static const char* const kNames[] = {
        "Hiragino Kaku Gothic ProN",
        "Heiti TC",
        "Heiti SC",
        "AppleSDGothic Neo",
        "Apple SD Gothic Neo",
        ".Sukhumvit Set UI",
        "AppleGothic",
        "Noto Sans Yi",
        "Helvetica",
        "Helvetica Neue",
        "Arial Hebrew",
        "Kohinoor Devanagari",
        "Kohinoor Bangla",
        "Kohinoor Telugu",
        "Lao Sangam MN",
        ".LastResort",
        nullptr,
    };
    return kNames;
}
} // namespace Nuvra
