#pragma once
// The built-in resources file of a Data folder ("nuvra default resources"):
// the rows of the built-in resource table whose content the tools can make
// today, each at the row's object identifier, so that the player's registry
// reads them on first request. Today those are the shaders packed from the
// engine's shader folder (the error and clear shaders among them), the
// default font "Arial.ttf" (a dynamic font holding the given face file, with
// its glyph texture and text material) and the primitive meshes, each built
// from the vertex arrays of its document in the mesh folder ("Cube.fbx" from
// "Cube.json", the "New-" rows from the plain name's document when they have
// none of their own); skins join as their class lands.
//
//   std::string error;
//   if (!WriteBuiltinResources("Content/Shaders", faceFile, "Content/BuiltinMeshes",
//                              "Data/nuvra default resources", error)) ...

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

// The rows WriteBuiltinResources writes from the same sources, in table
// order: what content may name with {"builtin": "name"}.
std::vector<BuiltinRowReference> ListBuiltinRows(const std::string& shaderFolder, const std::string& fontFile,
                                                 const std::string& meshFolder);

// False with the reason when a shader of the folder cannot be packed, the
// face file cannot be read, a mesh document does not build or the file
// cannot be written; the answer is the number of rows written otherwise. An
// empty face file writes no font rows, an empty mesh folder no meshes.
bool WriteBuiltinResources(const std::string& shaderFolder, const std::string& fontFile,
                           const std::string& meshFolder, const std::string& path, std::string& error,
                           size_t* rowCount = nullptr);
} // namespace Nuvra::DataWriter
