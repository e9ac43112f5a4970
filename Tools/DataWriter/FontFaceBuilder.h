#pragma once
// Fonts in content hold a TrueType or OpenType file as their face and so
// are dynamic fonts, rasterised on demand in the player:
//
//   {"id": "body", "class": "Font", "name": "Body", "face": "Fonts/Body.ttf",
//    "fields": {"m_FontSize": 16, "m_Texture": {"ref": "bodyTexture"},
//               "m_DefaultMaterial": {"ref": "bodyMaterial"}}}
//
// A face is a path under the content folder, or a font the system's font
// packages installed, named below their folder:
//
//   "face": {"installed": "dejavu/DejaVuSans.ttf"}
//
// The build reads the file (at most 32 MB), refuses one FreeType does not
// open, and stores its bytes with the face's family name first among the
// font's names. The glyph texture and the text material the font draws with
// are objects of their own, given in "fields" as any reference is.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Nuvra
{
class Object;
}

namespace Nuvra::DataWriter
{
constexpr const char* kFaceKey = "face";
// Where the system's font packages install their TrueType files.
constexpr const char* kInstalledFontFolder = "/usr/share/fonts/truetype";

bool BuildFontFace(Object& object, const nlohmann::json& json, std::string& path, std::string& error);
// Registers BuildFontFace as the fonts' object builder. contentRoot: the
// folder holding "project.json"; installedRoot: the system's font folder.
void RegisterFontFaceBuilder(const std::string& contentRoot, const std::string& installedRoot);
} // namespace Nuvra::DataWriter
