/*
 * Writes JSON content for the data writer to build, then reads the results back for checking.
 * ContentFolder and StandInProject supply the input, and ReadFolder compares output as raw bytes.
 * LoadedDataFolder instead loads the output through the engine's global persistent manager, which
 * lives from its constructor to its destructor. DecodeObject and FindBuilt inspect single objects.
 */
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Nuvra::Testing
{
namespace
{
using nlohmann::json;

// A built file whose name is not listed here gets no path remap from LoadedDataFolder; the level
// and sharedassets pairs cover two scenes.
const char* const kDataFileNames[] = {"globalgamemanagers", "globalgamemanagers.assets", "level0",
                                      "sharedassets0.assets", "level1", "sharedassets1.assets",
                                      "resources.assets"};
} // namespace

// Creates the parent folders first, so nested paths such as "Raw/Tables/drops.csv" need no setup.
// Binary mode keeps the text byte for byte. A failed assertion returns from this function only;
// the calling test runs on.
void ContentFolder::Write(const std::string& relativePath, const std::string& text) const
{
    const std::filesystem::path path = std::filesystem::path(Root()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream stream(path, std::ios::binary);
    stream << text;
    ASSERT_TRUE(stream.good()) << path;
}

DataWriter::BuildOptions PlainBuildOptions(const ContentFolder& content, const TemporaryFolder& output)
{
    DataWriter::BuildOptions options;
    options.m_ContentRoot = content.Root();
    options.m_Destination = output.Path("Data");
    return options;
}

void WriteOneSceneProject(const ContentFolder& content, const nlohmann::json& scene)
{
    content.Write("project.json", R"({"managers": [], "scenes": ["scenes/Main.json"]})");
    content.Write("scenes/Main.json", scene.dump());
}

// Covers both reference forms: spareMesh names sharedTexture by "ref" within its own document,
// while rock reaches it from the scene by "asset", as document path, "#" and ID. The mesh "unused"
// has nothing in these documents referring to it.
StandInProject::StandInProject()
{
    m_Project = json::parse(R"({"managers": ["project/managers.json"], "scenes": ["scenes/Arena.scene.json"]})");
    m_Managers = json::parse(R"({"objects": [
        {"id": "player", "class": "PlayerSettings"},
        {"id": "input", "class": "InputManager"},
        {"id": "build", "class": "BuildSettings"},
        {"id": "graphics", "class": "GraphicsSettings"},
        {"id": "quality", "class": "QualitySettings"},
        {"id": "runtimeInitialize", "class": "RuntimeInitializeOnLoadManager"},
        {"id": "tags", "class": "TagManager", "fields": {"tags": ["Enemy"]}},
        {"id": "calls", "class": "DelayedCallManager"},
        {"id": "sharedTexture", "class": "Texture2D"},
        {"id": "spareMesh", "class": "Mesh", "name": "Spare", "fields": {"m_Texture": {"ref": "sharedTexture"}}}
    ]})");
    m_Scene = json::parse(R"({"objects": [
        {"id": "root", "class": "GameObject", "name": "Root", "fields": {"m_IsActive": true},
         "components": [{"id": "rootTransform", "class": "Transform"}],
         "children": [
            {"id": "child", "class": "GameObject", "name": "Child",
             "components": [
                {"id": "childTransform", "class": "Transform", "fields": {"m_LocalPosition": [1, 2, 3]}},
                {"id": "filter", "class": "MeshFilter", "fields": {"m_Mesh": {"ref": "rock"}, "m_Flags": 7}}
             ]}
         ]},
        {"id": "rock", "class": "Mesh", "name": "Rock",
         "fields": {"m_Texture": {"asset": "project/managers.json#sharedTexture"}}},
        {"id": "unused", "class": "Mesh", "name": "Unused"}
    ]})");
}

// The last two paths must match those listed in m_Project, or the project would name documents
// that were not written.
void StandInProject::WriteTo(const ContentFolder& folder) const
{
    folder.Write("project.json", m_Project.dump(2));
    folder.Write("project/managers.json", m_Managers.dump(2));
    folder.Write("scenes/Arena.scene.json", m_Scene.dump(2));
}

// Reads the top level only: a subfolder such as Raw is skipped, so its contents do not count. A
// folder that cannot be opened gives an empty map, because the error code keeps the iterator from
// throwing.
std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    return files;
}

LoadedDataFolder::LoadedDataFolder(const std::string& folder)
{
    CreatePersistentManager();
    // Maps each bare name to its full path, so Load("level0", id) reads from the given folder.
    for (const char* name : kDataFileNames)
        GetPersistentManager().SetPathRemap(name, (std::filesystem::path(folder) / name).c_str());
}

// Order matters: the manager table is cleared before the objects it may point to are destroyed,
// and the objects go before the persistent manager. They are gathered into an array first, so
// destruction does not disturb the search.
LoadedDataFolder::~LoadedDataFolder()
{
    ClearManagerTable();
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Object, objects, true);
    for (Object* object : objects)
    {
        // Objects a test created without making them persistent are left for that test to destroy.
        if (object->IsPersistent())
            DestroySingleObject(object);
    }
    // The manager takes the asynchronous reader with it; the binary keeps one.
    DestroyPersistentManager();
    CreateAsyncReadManager();
}

Object* LoadedDataFolder::Load(const std::string& file, int64_t pathID)
{
    return ResolveInstanceId(GetPersistentManager().PathAndPathIDToInstanceID(file.c_str(), pathID));
}

// On failure, returns false and leaves file unchanged.
bool LoadedDataFolder::Locate(int32_t instanceID, std::string& file, int64_t& pathID)
{
    int32_t fileIndex = -1;
    if (!GetPersistentManager().InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
        return false;
    file = GetPersistentManager().GetPathName(fileIndex).c_str();
    return true;
}

std::vector<int64_t> LoadedDataFolder::PathIDs(const std::string& file)
{
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    GetPersistentManager().GetLoadablePathIDs(file.c_str(), pathIDs);
    return std::vector<int64_t>(pathIDs.begin(), pathIDs.end());
}

// The type tree and the bytes must be produced with the same flags, since the tree is what tells
// DecodeValue how to read the bytes. Resetting the tree lets a caller reuse it.
void DecodeObject(Object& object, TypeTree& tree, DataWriter::Value& value)
{
    tree.Reset();
    BuildObjectTypeTree(object, tree, kTransferNoFlags);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBytes(object, bytes, kTransferNoFlags);
    std::string error;
    ASSERT_TRUE(DataWriter::DecodeValue(tree, bytes.data(), bytes.size(), value, error)) << error;
}

// Returns a reference into result, which must outlive it. An unknown ID records a test failure
// without stopping the test and yields the first object, so the list must not be empty.
const DataWriter::BuiltObject& FindBuilt(const DataWriter::BuildResult& result, const std::string& id)
{
    for (const DataWriter::BuiltObject& object : result.m_Objects)
    {
        if (object.m_ID == id)
            return object;
    }
    ADD_FAILURE() << "no built object \"" << id << "\"";
    return result.m_Objects.front();
}
} // namespace Nuvra::Testing
