#pragma once
// Helpers of the data writer's tests: content folders written from JSON,
// the stand-in project most tests build, and a built Data folder loaded
// back through the persistent manager.
//
//   ContentFolder content;
//   StandInProject project;                      // edit project.m_Scene["objects"] ...
//   project.WriteTo(content);
//   BuildResult result = BuildDataFolder({content.Root(), output.Path("Data"), false});
//   LoadedDataFolder loaded(output.Path("Data"));
//   Object* filter = loaded.Load("level0", 5);

#include "Runtime/Objects/Object.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tools/DataWriter/DataFolderBuilder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// A temporary content folder.
class ContentFolder
{
public:
    std::string Root() const { return m_Folder.Path("content"); }
    // Writes text under the root, making the folders it needs.
    void Write(const std::string& relativePath, const std::string& text) const;

private:
    TemporaryFolder m_Folder;
};

// A plain folder build of the content into "<output>/Data".
DataWriter::BuildOptions PlainBuildOptions(const ContentFolder& content, const TemporaryFolder& output);
// A project without managers whose one scene, "scenes/Main.json", holds the scene document given.
void WriteOneSceneProject(const ContentFolder& content, const nlohmann::json& scene);

// The stand-in project: a managers document with the start-up managers, the
// tag and delayed-call managers and two assets, and one scene with a small
// hierarchy whose mesh filter references a mesh of the scene's shared assets,
// which references a texture of the global managers' assets.
struct StandInProject
{
    StandInProject();
    void WriteTo(const ContentFolder& folder) const;

    nlohmann::json m_Project;
    nlohmann::json m_Managers; // "project/managers.json"
    nlohmann::json m_Scene;    // "scenes/Arena.scene.json"
};

// Every file of a folder by name, with its bytes (sub-folders left out).
std::map<std::string, std::string> ReadFolder(const std::string& folder);

// A Data folder loaded through a persistent manager of its own: the files are
// known by their plain names ("level0"). Everything loaded is destroyed, the
// manager table emptied and the manager destroyed at the end.
class LoadedDataFolder
{
public:
    explicit LoadedDataFolder(const std::string& folder);
    ~LoadedDataFolder();
    LoadedDataFolder(const LoadedDataFolder&) = delete;
    LoadedDataFolder& operator=(const LoadedDataFolder&) = delete;

    Object* Load(const std::string& file, int64_t pathID);
    // The file name and path ID behind a loaded object's instance ID.
    bool Locate(int32_t instanceID, std::string& file, int64_t& pathID);
    std::vector<int64_t> PathIDs(const std::string& file);
};

// The loaded object's data as a value tree of its own class.
void DecodeObject(Object& object, TypeTree& tree, DataWriter::Value& value);

// The built object of a document id; fails the test when there is none.
const DataWriter::BuiltObject& FindBuilt(const DataWriter::BuildResult& result, const std::string& id);
} // namespace Nuvra::Testing
