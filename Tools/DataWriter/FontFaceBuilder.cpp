#include "Tools/DataWriter/FontFaceBuilder.h"

#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/ObjectBuilders.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Nuvra::DataWriter
{
namespace
{
constexpr std::uintmax_t kMaxFaceFileSize = 32 * 1024 * 1024;
constexpr const char* kInstalledKey = "installed";

// Set at start-up, before any build, on the one thread that builds.
std::string s_ContentRoot;
std::string s_InstalledRoot;

// The family name of the face in bytes; false when FreeType does not open it.
// On the text module's library when it runs, else on one of FreeType's own
// for the check (the engine's library record is one per process).
bool ReadFamilyName(const std::string& bytes, std::string& family)
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Library own = nullptr;
    if (library == nullptr)
    {
        if (FT_Init_FreeType(&own) != 0 || own == nullptr)
            return false;
        library = own;
    }
    FT_Face face = nullptr;
    const bool opened = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                           static_cast<FT_Long>(bytes.size()), 0, &face) == 0 &&
                        face != nullptr;
    if (opened)
    {
        family = face->family_name != nullptr ? face->family_name : "";
        FT_Done_Face(face);
    }
    if (own != nullptr)
        FT_Done_FreeType(own);
    return opened;
}
} // namespace

bool BuildFontFace(Object& object, const nlohmann::json& json, std::string& path, std::string& error)
{
    auto* font = dynamic_cast<Font*>(&object);
    if (font == nullptr)
    {
        error = "only fonts are built from a face file";
        return false;
    }
    // Either a content path or {"installed": path below the system's font folder}.
    const bool installed = json.is_object() && json.size() == 1 && json.contains(kInstalledKey) &&
                           json[kInstalledKey].is_string();
    if (!json.is_string() && !installed)
    {
        error = "expects the font file's path under the content folder or {\"installed\": path}";
        return false;
    }
    const std::string& source =
        installed ? json[kInstalledKey].get_ref<const std::string&>() : json.get_ref<const std::string&>();
    if (installed)
        path += std::string(".") + kInstalledKey;
    std::string resolved;
    std::string message;
    if (!ResolveContentPath(installed ? s_InstalledRoot : s_ContentRoot, source, resolved, message))
    {
        error = message;
        return false;
    }
    std::string bytes;
    if (!ReadContentFile(resolved, kMaxFaceFileSize, "is larger than 32 MB", bytes, message))
    {
        error = "the font file \"" + source + "\" " + message;
        return false;
    }
    std::string family;
    if (bytes.empty() || !ReadFamilyName(bytes, family))
    {
        error = "the font file \"" + source + "\" is no font face";
        return false;
    }
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_ConvertCase = Font::kDynamicConvertCase;
    // Dynamic fonts keep no glyph records: their glyphs come from the face.
    font->m_CharacterRects.clear();
    font->m_FontNames.clear();
    if (!family.empty())
        font->m_FontNames.emplace_back(family.c_str());
    return true;
}

void RegisterFontFaceBuilder(const std::string& contentRoot, const std::string& installedRoot)
{
    s_ContentRoot = contentRoot;
    s_InstalledRoot = installedRoot;
    RegisterObjectBuilder(Font::kClassID, &BuildFontFace, kFaceKey);
}
} // namespace Nuvra::DataWriter
