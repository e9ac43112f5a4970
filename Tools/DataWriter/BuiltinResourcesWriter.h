#pragma once
// The built-in resources file of a Data folder ("nuvra default resources"):
// the rows of the built-in resource table whose content the tools can make
// today, each at the row's object identifier, so that the player's registry
// reads them on first request. Today those are the shaders packed from the
// engine's shader folder (the error and clear shaders among them) and the
// default font "Arial.ttf" (a dynamic font holding the given face file, with
// its glyph texture and text material); skins and meshes join as their
// classes land.
//
//   std::string error;
//   if (!WriteBuiltinResources("Content/Shaders", faceFile, "Data/nuvra default resources", error)) ...

#include "Tools/DataWriter/DataFolderBuilder.h"

#include <string>
#include <vector>

namespace Nuvra::DataWriter
{
constexpr const char* kBuiltinResourcesFileName = "nuvra default resources";

// The shader rows of the built-in resource table whose file the folder
// holds, in table order, named by their texts; false with the reason when
// a text cannot be packed or parsed.
bool ListBuiltinShaders(const std::string& shaderFolder, std::vector<BuiltinShaderReference>& shaders,
                        std::string& error);

// False with the reason when a shader of the folder cannot be packed, the
// face file cannot be read or the file cannot be written; the answer is the
// number of rows written otherwise. An empty face file writes no font rows.
bool WriteBuiltinResources(const std::string& shaderFolder, const std::string& fontFile, const std::string& path,
                           std::string& error, size_t* rowCount = nullptr);
} // namespace Nuvra::DataWriter
