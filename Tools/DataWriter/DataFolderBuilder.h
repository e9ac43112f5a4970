#pragma once
// The data writer's core: builds a Data folder from a content folder of JSON
// documents with the engine's own classes and writers.
//
//   DataWriter::BuildOptions options;
//   options.m_ContentRoot = "Content/Sample";        // holds "project.json"
//   options.m_Destination = "build/default/Classes/Data";
//   DataWriter::BuildResult result = DataWriter::BuildDataFolder(options);
//   if (!result.Succeeded()) puts(result.m_Error.Format().c_str());
//
// "project.json" names the manager documents and the scenes in build order:
//
//   {"managers": ["project/managers.json"], "scenes": ["scenes/Main.scene.json"]}
//
// and every document holds objects {"id", "class", "name", "fields"}; a game
// object may nest "components" and "children" (ContentProject.h). Each object
// is made through its class factory, reset, written, decoded along its
// generated type tree, given the document's fields by name and read back, so
// the tool knows every class only through the class table and its field list.
//
// Files and path IDs: global managers go to "globalgamemanagers" under their
// manager-table index + 1; the managers documents' other objects to
// "globalgamemanagers.assets"; a scene's game objects and components to
// "level<n>" from path ID 1, its other objects to "sharedassets<n>.assets".
// Every ".assets" file holds a PreloadData at path ID 1 and its other objects
// from 2, in document order. Resources documents (ContentProject.h) go to
// "resources.assets" from path ID 1, without a PreloadData (they load when a
// script asks), and their catalogue, a ResourceManager the tool makes, to
// "globalgamemanagers" under its table index + 1 (13); a content folder with
// Resources documents needs a program that registers that class and its
// derivation. Derived data (DerivedData.h) is computed after every object
// holds its document's values; bytes a derivation stores for streaming (an
// audio clip's sound) go to a resource file beside the object's file
// ("sharedassets0.resource" for "sharedassets0.assets"), a texture's
// streamed pixels to the ".resS" file beside it ("sharedassets0.assets.resS"),
// both listed in the result's files with no objects.
//
// Output goes to a folder beside the destination; every file is then opened
// with the engine's reader and every object loaded through the persistent
// manager, and only then does the new folder replace the destination, so a
// failed build leaves the previous Data folder as it was. With m_Archive the
// files are packed into "data.nuvra3d", the folder's only file.
//
// Needs the runtime started and the classes registered as the player does
// them (RegisterEngineClasses, InitializeClasses, InitializeManagerTableClassIDs),
// and a file system. Creates the persistent manager (and the asynchronous
// reader) when there is none, and leaves both as it found them. Main thread.

#include "Runtime/Serialize/TypeTree.h"
#include "Tools/DataWriter/BuildError.h"
#include "Tools/DataWriter/ValueTree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::DataWriter
{
// A shader of the built-in resources file: its object identifier there and
// the name its text gives it.
struct BuiltinShaderReference
{
    int64_t m_ObjectIdentifier = 0;
    std::string m_Name;
};

// A row of the built-in resources table that the file beside the data holds.
struct BuiltinRowReference
{
    int64_t m_ObjectIdentifier = 0;
    std::string m_Name; // the row's name ("Cube.fbx", "Unlit-Texture.shader")
    int32_t m_ClassID = -1;
};

struct BuildOptions
{
    std::string m_ContentRoot;
    std::string m_Destination;
    bool m_Archive = false;
    // The built-in resources file beside the data, by the path the player
    // knows it under, and its shaders: the shader name map lists them too,
    // as references into that file. Empty: content shaders only.
    std::string m_BuiltinResourcesPath;
    std::vector<BuiltinShaderReference> m_BuiltinShaders;
    // Every row that file holds: content names one as {"builtin": "name"}.
    std::vector<BuiltinRowReference> m_BuiltinRows;
};

struct BuiltFile
{
    std::string m_Name;
    size_t m_ObjectCount = 0; // 0 for resource files
};

// One written object as the build left it (references in m_Value hold the
// build's instance IDs, those of m_InstanceID of other built objects).
struct BuiltObject
{
    std::string m_Document; // empty for derived objects
    std::string m_ID;
    std::string m_File;
    int64_t m_PathID = 0;
    int32_t m_ClassID = -1;
    int32_t m_InstanceID = 0;
    TypeTree m_Tree;
    Value m_Value;
};

struct BuildResult
{
    BuildError m_Error;
    std::vector<BuiltFile> m_Files;     // in writing order
    std::vector<BuiltObject> m_Objects; // by file, then path ID

    bool Succeeded() const { return !m_Error.IsSet(); }
};

BuildResult BuildDataFolder(const BuildOptions& options);
} // namespace Nuvra::DataWriter
