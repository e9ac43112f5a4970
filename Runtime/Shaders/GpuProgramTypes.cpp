/*
 * Turns a numeric program type into a GpuProgram through a per-family factory table, and extracts
 * #ifdef blocks from shader source text. Creation and skipping both start from the current
 * renderer kind and share one table of API level ranges, so a change to a range affects both. A
 * factory has to be registered before creation can succeed, because an empty slot yields null. The
 * text extraction is independent of the device and of the table.
 */
#include "Runtime/Shaders/GpuProgramTypes.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Zero-initialised, so a family without a registered factory reads as null; creation tests for
// that before calling.
GpuProgramFactory s_Factories[kGpuProgramFamilyCount] = {};

GfxDeviceRenderer CurrentDeviceKind()
{
    // Having no device counts as the null renderer, so callers need no separate check before
    // asking for the kind.
    return HasGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull;
}

bool IsGLESKind(GfxDeviceRenderer kind)
{
    // Desktop core OpenGL is included, since its programs go through the same GLSL family.
    return kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES3x || kind == kGfxRendererOpenGLCore;
}

// Whether the API level of the capability record suits a GLSL program type.
bool LevelFitsGLSLType(int32_t type, int32_t level)
{
    // Ranges overlap because a newer level also runs older program types. Level 3 takes GLES31,
    // GLES3 and GLES but not GLES31AEP; level 9 takes GLCore32 and GLCore41 but not GLCore43.
    // Level 5 fits none.
    switch (type)
    {
    case kGpuProgramGLES31AEP:
        return level == 4;
    case kGpuProgramGLES31:
        return level >= 3 && level <= 4;
    case kGpuProgramGLES3:
        return level >= 2 && level <= 4;
    case kGpuProgramGLES:
        return level >= 1 && level <= 4;
    case kGpuProgramGLCore32:
        return level >= 6 && level <= 13;
    case kGpuProgramGLCore41:
        return level >= 9 && level <= 13;
    case kGpuProgramGLCore43:
        return level >= 11 && level <= 13;
    default:
        return false;
    }
}

bool CompatibilityAllowsGLSLType(int32_t type, const GraphicsCaps& caps)
{
    // Only the ES types can be admitted by a capability flag; a core type has to pass the level
    // test.
    switch (type)
    {
    case kGpuProgramGLES31AEP:
    case kGpuProgramGLES31:
        return caps.es31CompatibilityPrograms;
    case kGpuProgramGLES3:
        return caps.es3CompatibilityPrograms;
    case kGpuProgramGLES:
        return caps.es2CompatibilityPrograms;
    default:
        return false;
    }
}

bool IsBlankOrControl(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

GpuProgramFactory SetGpuProgramFactory(GpuProgramFamily family, GpuProgramFactory factory)
{
    // Returning the old entry lets a caller restore it later. The family indexes the array
    // unchecked, so it must be below kGpuProgramFamilyCount.
    GpuProgramFactory previous = s_Factories[family];
    s_Factories[family] = factory;
    return previous;
}

GpuProgram* CreateGpuProgramForType(int32_t programType, const void* data, size_t size, void* output)
{
    const GfxDeviceRenderer kind = CurrentDeviceKind();
    // The range test relies on the GLSL enumerators being contiguous, from GLES31AEP to GLCore43.
    if (programType >= kGpuProgramGLES31AEP && programType <= kGpuProgramGLCore43)
    {
        if (!IsGLESKind(kind))
            return nullptr;
        const GraphicsCaps& caps = GetGraphicsCaps();
        if (!LevelFitsGLSLType(programType, caps.apiLevel) && !CompatibilityAllowsGLSLType(programType, caps))
            return nullptr;
        GpuProgramFactory factory = s_Factories[kGpuProgramFamilyGLSL];
        return factory != nullptr ? factory(programType, data, size, output) : nullptr;
    }
    if (programType == kGpuProgramMetalVS || programType == kGpuProgramMetalFS)
    {
        GpuProgramFactory factory = s_Factories[kGpuProgramFamilyMetal];
        return kind == kGfxRendererMetal && factory != nullptr ? factory(programType, data, size, output)
                                                               : nullptr;
    }
    // These types are recognised but have no factory here, so they give null without the warning
    // below.
    if (programType == 1 || (programType >= 9 && programType <= 22))
        return nullptr;
    WarningString(
        "GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
        "shader asset from an old Nuvra version.");
    return nullptr;
}

bool ShouldSkipProgramType(int32_t programType)
{
    const GfxDeviceRenderer kind = CurrentDeviceKind();
    // Outside 1 to 22, or with the null renderer, only a Metal type on a real non-Metal device is
    // skipped.
    if (kind == kGfxRendererNull || programType < 1 || programType > 22)
    {
        const bool metalType = programType == kGpuProgramMetalVS || programType == kGpuProgramMetalFS;
        return metalType && kind != kGfxRendererMetal && kind != kGfxRendererNull;
    }
    if (!IsGLESKind(kind))
        return true;
    return !LevelFitsGLSLType(programType, GetGraphicsCaps().apiLevel);
}

std::string ExtractDefineBlocks(const char* name, const std::string& source, std::string* rest)
{
    const std::string directive = std::string("#ifdef ") + name;
    std::string result;
    std::string remaining;
    size_t copiedUpTo = 0;
    size_t searchFrom = 0;
    while (true)
    {
        const size_t start = source.find(directive, searchFrom);
        if (start == std::string::npos)
            break;
        const size_t afterName = start + directive.size();
        // Rejects longer names: searching for FOO must not match "#ifdef FOOBAR". A directive that
        // ends the text is ignored too.
        if (afterName >= source.size() || !IsBlankOrControl(source[afterName]))
        {
            searchFrom = afterName;
            continue;
        }
        // The block's text starts on the line after the directive.
        size_t content = source.find('\n', afterName);
        content = content == std::string::npos ? source.size() : content + 1;
        // Nesting: "#if" also opens on "#ifdef" and "#ifndef". Without a
        // matching "#endif" the block runs to the end of the text.
        int depth = 1;
        // Scanning starts past the opening directive, which the initial depth of 1 already counts.
        size_t cursor = content;
        size_t blockEnd = source.size();
        size_t removeEnd = source.size();
        while (true)
        {
            const size_t hash = source.find('#', cursor);
            if (hash == std::string::npos)
                break;
            if (source.compare(hash, 3, "#if") == 0)
                ++depth;
            else if (source.compare(hash, 6, "#endif") == 0 && --depth == 0)
            {
                blockEnd = hash;
                removeEnd = hash + 6;
                break;
            }
            // Reached after a nested opener, an inner "#endif" or any other directive; stepping
            // one character guarantees progress.
            cursor = hash + 1;
        }
        result.append(source, content, blockEnd - content);
        // Must run before copiedUpTo moves, as it copies the text between the previous block and
        // this one. For name X, "A\n#ifdef X\nfoo\n#endif\nB" gives the result "foo\n" and the
        // rest "A\n\nB".
        remaining.append(source, copiedUpTo, start - copiedUpTo);
        copiedUpTo = removeEnd;
        // Resuming after the block keeps a nested block of the same name from being extracted
        // twice.
        searchFrom = removeEnd;
    }
    if (rest != nullptr)
    {
        // Zero means no block was found, since a removed block always ends beyond position 0.
        if (copiedUpTo == 0)
            *rest = source;
        else
            *rest = remaining + source.substr(copiedUpTo);
    }
    return result;
}
} // namespace Nuvra
