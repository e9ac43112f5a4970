/*
 * Keeps one process-wide table from keyword names to small indices and converts keyword sets to
 * and from text. Indices are handed out in order of registration, the built-in names first, and
 * stay fixed until Cleanup. Parsing a text registers names it has not met, so FromString can use
 * up table space, while ToNames and ToString only look names up. The table is made at start-up or
 * on first use, and no lock guards it.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace Nuvra
{
namespace
{
// A name's position is its index, so reordering or inserting shifts the later ones. "SPOT" is 0
// and "ETC1_EXTERNAL_ALPHA" is 31, which leaves 96 of the 128 places for other names.
const char* const kBuiltinKeywords[] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2",
    "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON", "ENABLE_LOD_FADE",
    "NUVRA_HDR_ON", "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE", "ETC1_EXTERNAL_ALPHA",
};

// Pieces of a keyword text at most this long are cut into a stack buffer.
constexpr size_t kStackPieceLength = 1983;

// The keys are pointers; without this the map would order them by address and miss equal texts.
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using KeywordMap =
    std::map<const char*, int, NameLess, STLAllocator<std::pair<const char* const, int>, kMemShader>>;
KeywordMap* s_Keywords = nullptr;

// Covers calls made before the start-up callback has run or after Cleanup.
void EnsureMap()
{
    if (s_Keywords == nullptr)
        ShaderKeywordMap::Initialize();
}

void InitializeAtStartup(void*)
{
    ShaderKeywordMap::Initialize();
}

void CleanupAtShutdown(void*)
{
    ShaderKeywordMap::Cleanup();
}

InitCleanupRegistration s_ShaderSystemRegistration(&InitializeAtStartup, &CleanupAtShutdown, 0, nullptr);
} // namespace

void ShaderKeywordMap::Initialize()
{
    if (s_Keywords != nullptr)
        return;
    // The pointer must be set before the loop, because Create calls EnsureMap and would otherwise
    // enter Initialize again without end.
    s_Keywords = NUVRA_NEW(KeywordMap, kMemShader)();
    for (const char* name : kBuiltinKeywords)
        Create(name);
}

void ShaderKeywordMap::Cleanup()
{
    if (s_Keywords == nullptr)
        return;
    // The map owns the copied names but does not free them itself. Deleting it afterwards compares
    // no keys, so the freed pointers are not read.
    for (auto& entry : *s_Keywords)
        NUVRA_FREE(kMemShader, const_cast<char*>(entry.first));
    NUVRA_DELETE(s_Keywords, kMemShader);
    s_Keywords = nullptr;
}

int ShaderKeywordMap::Create(const char* name)
{
    if (name == nullptr)
        return kInvalidShaderKeyword;
    EnsureMap();
    const auto found = s_Keywords->find(name);
    if (found != s_Keywords->end())
        return found->second;
    // Entries are not removed singly, so the size is also the next free index.
    const int count = static_cast<int>(s_Keywords->size());
    if (count < kMaxShaderKeywords)
    {
        // The name is copied because the caller's text may be short-lived, like the piece buffer
        // in FromString.
        const size_t length = std::strlen(name);
        char* copy = static_cast<char*>(NUVRA_MALLOC(kMemShader, length + 1));
        std::memcpy(copy, name, length + 1);
        s_Keywords->emplace(copy, count);
        return count;
    }
    EngineString message = FormatString(
        "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete some "
        "shaders or make them use less keywords.\nKeywords used in project now:",
        kMaxShaderKeywords, name);
    for (const auto& entry : *s_Keywords)
    {
        message += " ";
        message += entry.first;
    }
    LogMessageOnce(message, kLogModeError, 0);
    return kInvalidShaderKeyword;
}

// The map is keyed by name, so finding an index takes a walk over the entries. The returned text
// belongs to the map and lasts until Cleanup.
const char* ShaderKeywordMap::GetName(int index)
{
    EnsureMap();
    for (const auto& entry : *s_Keywords)
    {
        if (entry.second == index)
            return entry.first;
    }
    return "";
}

int ShaderKeywordMap::GetCount()
{
    return s_Keywords != nullptr ? static_cast<int>(s_Keywords->size()) : 0;
}

int ShaderKeywordSet::Count(const ShaderKeywordSet& set)
{
    return std::popcount(set.m_Bits[0]) + std::popcount(set.m_Bits[1]);
}

void ShaderKeywordSet::FromString(const char* text, ShaderKeywordSet& set)
{
    set.Reset();
    if (text == nullptr)
        return;
    const size_t length = std::strlen(text);
    char stackPiece[kStackPieceLength + 1];
    std::string heapPiece;
    char* piece = stackPiece;
    // No piece is longer than the whole text, so its length decides. A piece filling the heap
    // string puts its terminator at data()[length], where the string already keeps one.
    if (length > kStackPieceLength)
    {
        heapPiece.resize(length);
        piece = heapPiece.data();
    }
    size_t start = 0;
    while (start < length)
    {
        size_t end = start;
        while (end < length && text[end] != ' ')
            ++end;
        // Leading or repeated spaces give empty pieces, which are skipped: "A  B" enables two
        // keywords.
        if (end > start)
        {
            std::memcpy(piece, text + start, end - start);
            piece[end - start] = '\0';
            set.Enable(ShaderKeywordMap::Create(piece));
        }
        start = end + 1;
    }
}

void ShaderKeywordSet::ToNames(const ShaderKeywordSet& set, std::vector<std::string>& names)
{
    names.clear();
    names.reserve(static_cast<size_t>(Count(set)));
    for (int index = 0; index < kMaxShaderKeywords; ++index)
    {
        if (set.IsEnabled(index))
            names.emplace_back(ShaderKeywordMap::GetName(index));
    }
    // Sorting makes the result independent of the order in which names were registered.
    std::sort(names.begin(), names.end());
}

void ShaderKeywordSet::ToString(const ShaderKeywordSet& set, std::string& text)
{
    std::vector<std::string> names;
    ToNames(set, names);
    size_t length = 0;
    for (const std::string& name : names)
        length += name.size();
    // One space between neighbours: names of 4 and 8 characters need 4 + 8 + 1 = 13.
    if (!names.empty())
        length += names.size() - 1;
    text.clear();
    text.reserve(length);
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i != 0)
            text += ' ';
        text += names[i];
    }
}
} // namespace Nuvra
