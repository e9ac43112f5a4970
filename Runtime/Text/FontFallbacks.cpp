/*
 * Builds one shared list of fallback font families on request and holds the slot through which the
 * installed fonts are reached. The platform's names come from whichever source is installed when
 * the list is filled, so a source set later leaves the list as it is until
 * CleanupFallbackFontNames drops it.
 */
#include "Runtime/Text/FontFallbacks.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
constexpr const char* kEngineFallbackNames[] = {"Arial",         "Arial Unicode MS", "Microsoft Sans Serif",
                                                "Microsoft YaHei", "Gulim",          "Malgun Gothic",
                                                "MS Gothic",     "Nirmala UI"};
constexpr const char* kLastFallbackName = "LastResort";

FontNameList* s_FallbackNames = nullptr;

InstalledFonts s_MachineFonts;
constinit ServiceSlot<InstalledFonts> s_InstalledFonts(s_MachineFonts);
} // namespace

const FontNameList& TextRendering::GetFallbackFontNames()
{
    if (s_FallbackNames == nullptr)
        s_FallbackNames = new FontNameList();
    if (s_FallbackNames->empty())
    {
        // Never reordered or deduplicated: a platform family that repeats an
        // engine one is tried twice.
        for (const char* name : kEngineFallbackNames)
            s_FallbackNames->emplace_back(name);
        if (const char* const* platform = GetInstalledFonts().GetPlatformFallbackNames())
            for (; *platform != nullptr; ++platform)
                s_FallbackNames->emplace_back(*platform);
        s_FallbackNames->emplace_back(kLastFallbackName);
    }
    return *s_FallbackNames;
}

void CleanupFallbackFontNames()
{
    // References handed out by GetFallbackFontNames dangle from here on; the null pointer makes
    // the next call allocate a new list.
    delete s_FallbackNames;
    s_FallbackNames = nullptr;
}

InstalledFonts& GetInstalledFonts()
{
    return s_InstalledFonts.Get();
}

InstalledFonts* SetInstalledFonts(InstalledFonts* fonts)
{
    return s_InstalledFonts.Install(fonts);
}
} // namespace Nuvra
