/*
 * Builds a player's Data folder from a content project. BuildDataFolder checks the request, loads
 * the project and runs a Build, which assigns each object a file and path ID, makes the engine
 * objects, applies their content and derives data from them. Those steps come in that order
 * because references resolve to live objects and derivations need filled ones. The files are then
 * written to a folder beside the destination, loaded back as a check, optionally packed into one
 * archive, and swapped into place. The steps share the record list, whose indices tie content,
 * files and objects together.
 */
#include "Tools/DataWriter/DataFolderBuilder.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/CopyBySerialization.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Tools/DataWriter/ContentProject.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/DataWriter/GameContentChecks.h"
#include "Tools/DataWriter/ObjectBuilders.h"
#include "Tools/DataWriter/FieldApplier.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace Nuvra::DataWriter
{
namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kGlobalManagersFile = "globalgamemanagers";
constexpr const char* kGlobalManagerAssetsFile = "globalgamemanagers.assets";
constexpr const char* kResourcesAssetsFile = "resources.assets";
// PreloadData takes the first path ID of its file, so other objects there start at 2.
constexpr int64_t kPreloadDataPathID = 1;
constexpr uint64_t kArchiveChunkSize = 128 * 1024;
// The fields the tool fills from the nesting of game objects.
constexpr const char* kLinkFields[] = {"m_Component", "m_GameObject", "m_Father", "m_Children"};

// One serialized file to be written. Its position in Build::m_Files is the file number used
// throughout, so files must not be reordered once records point at them.
struct OutputFile
{
    std::string m_Name;
    int32_t m_OwnerFile = -1; // the file whose references an ".assets" file's PreloadData lists
    // The next free path ID. It starts at 1 because 0 means "not assigned yet" in AssignFiles. The
    // managers file does not count with it: path IDs there come from the manager table.
    int64_t m_NextPathID = 1;
    // Indices into Build::m_Records, in order of assignment until WriteFiles sorts them by path
    // ID.
    std::vector<int32_t> m_Records;
};

// One object of the build, from its assignment to the result. Records are added in AssignFiles
// alone; later steps hold references and indices into the list, which stay valid because it no
// longer grows.
struct Record
{
    int32_t m_Content = -1; // -1: made by the tool
    int32_t m_ClassID = -1;
    int32_t m_File = -1;
    int64_t m_PathID = 0;
    // Made by MakeObjects and owned by the Build, which destroys it in DestroyObjects.
    Object* m_Object = nullptr;
    // The tree describes the layout of m_Value, whose nodes are numbers in this tree.
    // ReadStoredValue therefore replaces both together.
    TypeTree m_Tree;
    Value m_Value;
};

// Every reference an object holds, strong or not.
class ReferenceLister final : public GenerateIDFunctor
{
public:
    // Returning the ID unchanged makes the remapping a plain walk over the references: the object
    // keeps what it holds. Null references are left out, and an object referred to twice is listed
    // twice.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        if (instanceID != 0)
            m_IDs.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> m_IDs;
};

// Makes the numbered names: "level", 0 and "" give "level0", while "sharedassets", 1 and ".assets"
// give "sharedassets1.assets".
std::string FormatIndexName(const char* prefix, size_t index, const char* suffix)
{
    return prefix + std::to_string(index) + suffix;
}

// The resource file beside a written file: "sharedassets0.assets" ->
// "sharedassets0.resource", "level0" -> "level0.resource".
std::string ResourceFileNameOf(const std::string& fileName)
{
    constexpr std::string_view kAssets = ".assets";
    std::string stem = fileName;
    // The name must be longer than the suffix, so a file called just ".assets" would keep its name
    // rather than end up with an empty stem.
    if (stem.size() > kAssets.size() && stem.compare(stem.size() - kAssets.size(), kAssets.size(), kAssets) == 0)
        stem.resize(stem.size() - kAssets.size());
    return stem + ".resource";
}

// The streamed-pixels file beside a written file: "sharedassets0.assets" ->
// "sharedassets0.assets.resS", "level0" -> "level0.resS".
std::string StreamedPixelsFileNameOf(const std::string& fileName)
{
    return fileName + ".resS";
}

// Reads a whole file in binary. False means that it could not be opened or that the stream broke;
// an empty file succeeds with no bytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

// The built-in resources file's key among a written file's external files
// (the build's own files have indices from 0).
constexpr int32_t kBuiltinResourcesFile = -2;

// One run of the build, holding all its state. Run is meant to be called once per instance, since
// the lists are filled by appending. It also serves the field applier as its resolver, turning
// references in the JSON into instance IDs.
class Build final : public ReferenceResolver
{
public:
    // Project and result are held by reference and must outlive the Build. Records refer to
    // content by index, so the project must not change either.
    Build(const ContentProject& project, BuildResult& result) : m_Project(project), m_Result(result) {}
    ~Build() { DestroyObjects(); }

    bool Run(const BuildOptions& options);
    bool Resolve(const json& reference, int32_t& instanceID, int32_t& classID, std::string& error) override;
    bool IsScriptOfClass(int32_t instanceID, const std::string& managedClass) override;
    // {"builtin": "name"}: the one row of that name in the built-in resources file.
    bool ResolveBuiltin(const json& name, int32_t& instanceID, int32_t& classID, std::string& error) const;

private:
    bool Fail(int32_t content, std::string field, std::string message);
    int32_t AddRecord(int32_t content, int32_t classID, int32_t file, int64_t pathID);
    bool AssignFiles();
    bool MakeObjects();
    bool AttachScripts();
    bool ReadStoredValue(Record& record, std::string& error);
    bool ApplyContent(int32_t recordIndex);
    bool FillLinks(Record& record, const ContentObject& content);
    bool ReadBack(Record& record);
    bool Derive();
    bool WriteFiles(const std::string& folder);
    bool WriteResourceFiles(const std::string& folder);
    int16_t AddScriptType(SerializedFileWriter& writer, std::map<int32_t, int32_t>& externals, int32_t fileIndex,
                          const Record& component);
    bool Verify(const std::string& folder);
    bool PackArchive(const std::string& folder);
    bool ReplaceDestination(const std::string& staging, const std::string& destination);
    void FillResult();
    void DestroyObjects();
    int32_t FindTransformRecord(int32_t gameObjectContent) const;
    bool AddResourceManager();
    void CollectResourceEntries();

    const ContentProject& m_Project;
    BuildResult& m_Result;
    // Numbered as AssignFiles lays them out: 0 and 1 for the managers, then a level and a shared
    // assets file per scene, and the Resources file last if there is one.
    std::vector<OutputFile> m_Files;
    std::vector<Record> m_Records;
    // Parallel to the project's object list: entry i is the record of content object i. Records
    // made by the tool have no entry, so the two numberings differ.
    std::vector<int32_t> m_RecordOfContent;
    // Leads from an engine reference back to its record. An ID missing here belongs to no object
    // of this build.
    std::map<int32_t, int32_t> m_RecordOfInstanceID;
    // Script classes in order of first use: the asset record and the first component naming it.
    struct ScriptClassUse
    {
        std::string m_ClassName;
        int32_t m_AssetRecord;
        int32_t m_FirstContent;
    };
    std::vector<ScriptClassUse> m_ScriptClasses;
    // Per output file: the script asset record -> its script type index there.
    std::map<int32_t, std::map<int32_t, int16_t>> m_ScriptTypesOfFile;
    // The document whose fields are being applied. Resolve looks up a plain {"ref": "id"} in it,
    // so it has to be set before each object's fields are read.
    int32_t m_CurrentDocument = -1;
    // The Resources documents' file ("resources.assets") and the catalogue
    // made for them; -1 when the content has no Resources folder.
    int32_t m_ResourcesFile = -1;
    int32_t m_ResourceManagerRecord = -1;
    // Filled at the start of Derive and then handed to every derivation.
    std::vector<ResourceEntry> m_ResourceEntries;
    // Streamed bytes the derivations stored, by the file they sit beside.
    // By file name: resource files and streamed-pixels files.
    std::map<std::string, std::vector<uint8_t>> m_ResourceBytes;
    // References into the built-in resources file: its path, the named
    // shaders for the name map and each reference's path ID there.
    std::string m_BuiltinResourcesPath;
    // Pairs of instance ID and shader name, in the order of the options.
    std::vector<std::pair<int32_t, std::string>> m_BuiltinShaders;
    // Covers the built-in shaders as well as the named rows. WriteFiles uses it to recognise a
    // reference that leaves the build and to write the right path ID for it.
    std::map<int32_t, int64_t> m_BuiltinPathIDOfInstanceID;
    // The rows content may name, by row name: instance ID and class.
    std::multimap<std::string, std::pair<int32_t, int32_t>> m_BuiltinRows;
};

// Records the error and returns false, so callers can return it directly. With a content index the
// document and object ID are filled in from it. With -1 they keep what they had, which is why
// callers set m_Document themselves beforehand when a written file is to blame.
bool Build::Fail(int32_t content, std::string field, std::string message)
{
    BuildError& error = m_Result.m_Error;
    if (content >= 0)
    {
        const ContentObject& object = m_Project.GetObjects()[static_cast<size_t>(content)];
        error.m_Document = m_Project.GetDocuments()[static_cast<size_t>(object.m_Document)].m_Path;
        error.m_Object = object.m_ID;
    }
    error.m_Field = std::move(field);
    error.m_Message = std::move(message);
    return false;
}

// Adds a record to the global list and to its file's list, and returns its index. The list may
// move in memory as it grows, so hold on to the index, not to a reference.
int32_t Build::AddRecord(int32_t content, int32_t classID, int32_t file, int64_t pathID)
{
    Record record;
    record.m_Content = content;
    record.m_ClassID = classID;
    record.m_File = file;
    record.m_PathID = pathID;
    m_Records.push_back(std::move(record));
    const int32_t index = static_cast<int32_t>(m_Records.size() - 1);
    m_Files[static_cast<size_t>(file)].m_Records.push_back(index);
    return index;
}

// Decides for every object which file it goes to and under which path ID, before any object
// exists. The records come in three groups: PreloadData, script assets, then the content in
// project order. That order gives the first two groups the lowest path IDs of their files.
bool Build::AssignFiles()
{
    m_Files.push_back(OutputFile{kGlobalManagersFile, -1, 1, {}});
    m_Files.push_back(OutputFile{kGlobalManagerAssetsFile, 0, 1, {}});
    // Scene n gets the files 2 + 2n and 3 + 2n: scene 0 has 2 and 3, scene 1 has 4 and 5. The same
    // sums are used below to find a scene's files, so nothing may be inserted between them.
    for (size_t scene = 0; scene < m_Project.GetSceneCount(); ++scene)
    {
        const int32_t level = static_cast<int32_t>(m_Files.size());
        m_Files.push_back(OutputFile{FormatIndexName("level", scene, ""), -1, 1, {}});
        m_Files.push_back(OutputFile{FormatIndexName("sharedassets", scene, ".assets"), level, 1, {}});
    }
    const std::vector<ContentDocument>& documents = m_Project.GetDocuments();
    const bool hasResources = std::any_of(documents.begin(), documents.end(), [](const ContentDocument& document)
                                          { return document.m_Kind == DocumentKind::kResources; });
    if (hasResources)
    {
        // Loaded only when a script asks for one of its assets: no preload list.
        m_ResourcesFile = static_cast<int32_t>(m_Files.size());
        m_Files.push_back(OutputFile{kResourcesAssetsFile, -1, 1, {}});
    }
    // Every ".assets" file starts with its PreloadData.
    for (size_t file = 0; file < m_Files.size(); ++file)
    {
        // Files without an owner get no PreloadData: the managers file, the levels and the
        // Resources file.
        if (m_Files[file].m_OwnerFile < 0)
            continue;
        AddRecord(-1, ClassIDs::PreloadData, static_cast<int32_t>(file), kPreloadDataPathID);
        m_Files[file].m_NextPathID = kPreloadDataPathID + 1;
    }

    const std::vector<ContentObject>& objects = m_Project.GetObjects();
    // Sized up front, because the loop below fills it by content index.
    m_RecordOfContent.assign(objects.size(), -1);
    // One script asset per script class, however many components use it,
    // at the front of the first scene file that uses it: a file is read in
    // path-ID order, so the asset is in memory before the components that
    // name it are read and linked to it.
    for (size_t index = 0; index < objects.size(); ++index)
    {
        const std::string& className = objects[index].m_Script;
        if (className.empty())
            continue;
        const bool known = std::any_of(m_ScriptClasses.begin(), m_ScriptClasses.end(),
                                       [&className](const ScriptClassUse& use) { return use.m_ClassName == className; });
        if (known)
            continue;
        const ContentDocument& user = m_Project.GetDocuments()[static_cast<size_t>(objects[index].m_Document)];
        // For a scene this is its level file, not the shared assets: a script first used in scene
        // 1 lands in file 4. Later scenes that use the same class refer to it there.
        const int32_t file = user.m_Kind == DocumentKind::kResources ? m_ResourcesFile : 2 + 2 * user.m_SceneIndex;
        OutputFile& assets = m_Files[static_cast<size_t>(file)];
        // Taking the path ID from the file's counter before any content object does so puts the
        // script ahead of the components in that file.
        const int32_t record = AddRecord(-1, ClassIDs::ScriptAsset, file, assets.m_NextPathID++);
        m_ScriptClasses.push_back(ScriptClassUse{className, record, static_cast<int32_t>(index)});
    }
    std::map<int64_t, int32_t> managerPathIDs;
    for (size_t index = 0; index < objects.size(); ++index)
    {
        const ContentObject& object = objects[index];
        const int32_t content = static_cast<int32_t>(index);
        const ContentDocument& document = m_Project.GetDocuments()[static_cast<size_t>(object.m_Document)];
        const int32_t classID = object.m_ClassID;
        const bool globalManager = IsDerivedFrom(classID, ClassIDs::GlobalGameManager);
        int32_t file = -1;
        int64_t pathID = 0;
        // AddResourceManager claims this manager's path ID, so a second one from a document would
        // collide with it.
        if (globalManager && classID == GetManagerClassID(kResourceManagerIndex))
            return Fail(content, "class", "the ResourceManager is made from the Resources folders, never written by hand");
        if (document.m_Kind == DocumentKind::kResources)
        {
            // Global managers are found by their path ID in the first file, so one placed anywhere
            // else could not be found that way.
            if (globalManager)
                return Fail(content, "class", std::string(GetClassName(classID)) + " is a global manager: it belongs in a managers document");
            file = m_ResourcesFile;
        }
        else if (document.m_Kind == DocumentKind::kManagers)
        {
            // A manager goes where the player reads it: its manager-table
            // index + 1. Only the table's global managers have one.
            if (IsDerivedFrom(classID, ClassIDs::GameManager))
            {
                // Searches the part of the manager table before the level managers. The loop stops
                // at the first match, and a result still at -1 means that the class has no slot
                // there.
                int32_t tableIndex = -1;
                for (int32_t slot = 0; slot < kFirstLevelManagerIndex && tableIndex < 0; ++slot)
                {
                    if (GetManagerClassID(slot) == classID)
                        tableIndex = slot;
                }
                if (tableIndex < 0)
                    return Fail(content, "class", std::string(GetClassName(classID)) +
                                                      " has no index among the global managers of the manager table");
                // Slot 0 becomes path ID 1, slot 5 becomes 6. The shift keeps 0 free as the mark
                // for "not assigned". Slots are unique, so a path ID already taken means a second
                // manager of that class.
                pathID = tableIndex + 1;
                if (managerPathIDs.count(pathID) != 0)
                    return Fail(content, "class", std::string("a second ") + GetClassName(classID) + " manager");
                managerPathIDs[pathID] = content;
                file = 0;
            }
            else
            {
                // Other objects of a managers document are assets the managers refer to; they go
                // into the managers' assets file and are numbered from its counter.
                file = 1;
            }
        }
        else
        {
            if (globalManager)
                return Fail(content, "class", std::string(GetClassName(classID)) + " is a global manager: it belongs in a managers document");
            // Game objects, components and level managers make up the scene itself and go into the
            // level file. Everything else, such as a material or mesh, goes into the scene's
            // shared assets. In scene 1 that means file 4 or 5.
            const bool sceneObject = IsDerivedFrom(classID, ClassIDs::GameObject) ||
                                     IsDerivedFrom(classID, ClassIDs::Component) ||
                                     IsDerivedFrom(classID, ClassIDs::LevelGameManager);
            file = 2 + 2 * document.m_SceneIndex + (sceneObject ? 0 : 1);
        }
        // Managers already have their fixed path ID by now; the rest take the next number of their
        // file.
        if (pathID == 0)
            pathID = m_Files[static_cast<size_t>(file)].m_NextPathID++;
        m_RecordOfContent[index] = AddRecord(content, classID, file, pathID);
    }
    // The shader name map is derived from the built shaders; the managers
    // documents never need to hold one.
    const int32_t scriptMapper = GetManagerClassID(kScriptMapperIndex);
    // The map is added only if the class exists in the table, this program can derive it and no
    // document has given one. A handwritten map is therefore kept.
    if (scriptMapper >= 0 && FindDerivation(scriptMapper) != nullptr && managerPathIDs.count(kScriptMapperIndex + 1) == 0)
        AddRecord(-1, scriptMapper, 0, kScriptMapperIndex + 1);
    // The catalogue of Resources is made only when there are such documents, so content without
    // them does not need its derivation.
    return !hasResources || AddResourceManager();
}

// Adds the record of the ResourceManager; its content comes later from its derivation and the
// collected entries. Failing here is better than writing Resources assets that no script could
// find by key.
bool Build::AddResourceManager()
{
    const int32_t classID = GetManagerClassID(kResourceManagerIndex);
    if (classID < 0 || FindDerivation(classID) == nullptr)
    {
        // No content object can be blamed, so the folder's name stands in for the document, and
        // Fail with -1 leaves it in place.
        m_Result.m_Error.m_Document = kResourcesFolderName;
        return Fail(-1, "", "the content has Resources documents, but this program cannot make their catalogue");
    }
    m_ResourceManagerRecord = AddRecord(-1, classID, 0, kResourceManagerIndex + 1);
    return true;
}

void Build::CollectResourceEntries()
{
    // Only a document's top-level objects are assets of its key: components
    // and children come with their game object.
    const std::vector<ContentObject>& objects = m_Project.GetObjects();
    for (size_t index = 0; index < objects.size(); ++index)
    {
        const ContentObject& object = objects[index];
        const ContentDocument& document = m_Project.GetDocuments()[static_cast<size_t>(object.m_Document)];
        // A component has a game object and a child has a parent; objects with neither are the top
        // level of their document.
        if (document.m_Kind != DocumentKind::kResources || object.m_GameObject >= 0 || object.m_Parent >= 0)
            continue;
        const Record& record = m_Records[static_cast<size_t>(m_RecordOfContent[index])];
        // Takes the live object's instance ID, so this can run only after MakeObjects. Several
        // objects of one document share its key.
        m_ResourceEntries.push_back(ResourceEntry{document.m_ResourceKey, record.m_Object->GetInstanceID()});
    }
}

// Makes an engine object for every record before any content is applied. This lets a field refer
// to an object that stands later in the document or in another file, since its instance ID already
// exists.
bool Build::MakeObjects()
{
    for (Record& record : m_Records)
    {
        record.m_Object = ProduceObject(record.m_ClassID, 0, kMemBaseObject, kCreateObjectDefault);
        if (record.m_Object == nullptr)
            return Fail(record.m_Content, "class",
                        std::string(GetClassName(record.m_ClassID)) + " cannot be made (abstract, or not built into this program)");
        record.m_Object->ResetToDefaults();
        // The record's index is worked out from its address, which holds because the records lie
        // in one vector that does not change here.
        m_RecordOfInstanceID[record.m_Object->GetInstanceID()] = static_cast<int32_t>(&record - m_Records.data());
    }
    return AttachScripts();
}

// Links each script component to the asset of its class. It runs before the fields are applied, as
// ApplyContent takes the object's layout from the object itself. The work goes through hooks, so a
// program without scripting can still build content that uses none.
bool Build::AttachScripts()
{
    if (m_ScriptClasses.empty())
        return true;
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    // Checked after the early return, so missing hooks matter only when a script is used. The
    // error names the first component that uses one.
    if (hooks.m_DescribeScript == nullptr || hooks.m_AttachScript == nullptr)
        return Fail(m_ScriptClasses.front().m_FirstContent, "script", "this program links no script classes");
    const std::vector<ContentObject>& objects = m_Project.GetObjects();
    for (const ScriptClassUse& use : m_ScriptClasses)
    {
        Object& asset = *m_Records[static_cast<size_t>(use.m_AssetRecord)].m_Object;
        std::string error;
        // The asset has to describe its class before components are attached to it. A failure is
        // reported at the class's first user, as the asset itself stands in no document.
        if (!hooks.m_DescribeScript(asset, use.m_ClassName, error))
            return Fail(use.m_FirstContent, "script", error);
        for (size_t index = 0; index < objects.size(); ++index)
        {
            if (objects[index].m_Script != use.m_ClassName)
                continue;
            const int32_t content = static_cast<int32_t>(index);
            Object& component = *m_Records[static_cast<size_t>(m_RecordOfContent[index])].m_Object;
            if (!hooks.m_AttachScript(component, asset, error))
                return Fail(content, "script", error);
            // Outside a game object only a script object's class stands.
            if (objects[index].m_GameObject < 0 &&
                (hooks.m_IsScriptOfClass == nullptr || !hooks.m_IsScriptOfClass(component, "ScriptableObject")))
                return Fail(content, "script",
                            "\"" + use.m_ClassName + "\" is a component class, which belongs in a game object's \"components\"");
        }
    }
    return true;
}

// Takes a snapshot of the object as it would be stored: its type tree and its bytes decoded into a
// value. The tree is built anew every time because it is asked of the object and has to match the
// bytes just written. The old value is replaced, so edits not yet read back into the object are
// lost.
bool Build::ReadStoredValue(Record& record, std::string& error)
{
    record.m_Tree.Reset();
    BuildObjectTypeTree(*record.m_Object, record.m_Tree, kTransferNoFlags);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToBytes(*record.m_Object, bytes, kTransferNoFlags);
    return DecodeValue(record.m_Tree, bytes.data(), bytes.size(), record.m_Value, error);
}

// Turns a reference of the JSON into the instance ID and class of its target. "builtin" is tried
// first, then "ref", then "asset". All objects exist by now, so forward references and references
// between documents work alike.
bool Build::Resolve(const json& reference, int32_t& instanceID, int32_t& classID, std::string& error)
{
    // A plain "ref" stays in the document being applied; "asset" replaces this by the document it
    // names.
    int32_t document = m_CurrentDocument;
    std::string id;
    if (const auto builtin = reference.find("builtin"); builtin != reference.end())
        return ResolveBuiltin(*builtin, instanceID, classID, error);
    if (const auto local = reference.find("ref"); local != reference.end())
    {
        if (!local->is_string())
        {
            error = "expects {\"ref\": \"id\"}";
            return false;
        }
        id = local->get_ref<const std::string&>();
    }
    else
    {
        const auto asset = reference.find("asset");
        const std::string text = asset->is_string() ? asset->get_ref<const std::string&>() : std::string();
        // Splits at the last '#': "Scenes/Main.json#hero" gives the path "Scenes/Main.json" and
        // the ID "hero". A path may thus contain '#' but an ID used this way may not. An empty
        // path or ID is refused, as is a value that is no string, which arrives here as an empty
        // text.
        const size_t hash = text.rfind('#');
        if (hash == std::string::npos || hash == 0 || hash + 1 == text.size())
        {
            error = "expects {\"asset\": \"path#id\"}";
            return false;
        }
        const std::string path = text.substr(0, hash);
        if (!CheckContentPath(path, error))
            return false;
        // Only loaded documents count, so a file that exists on disk but is not part of the
        // project is refused.
        document = m_Project.FindDocument(path);
        if (document < 0)
        {
            error = "\"" + path + "\" is no document of the project";
            return false;
        }
        id = text.substr(hash + 1);
    }
    const int32_t content = m_Project.FindObject(document, id);
    if (content < 0)
    {
        error = "no object has the id \"" + id + "\" in " + m_Project.GetDocuments()[static_cast<size_t>(document)].m_Path;
        return false;
    }
    const Record& target = m_Records[static_cast<size_t>(m_RecordOfContent[static_cast<size_t>(content)])];
    instanceID = target.m_Object->GetInstanceID();
    classID = target.m_ClassID;
    return true;
}

// Answers for objects of this build. An unknown instance ID, such as a built-in one, and a program
// without the hook both give false.
bool Build::IsScriptOfClass(int32_t instanceID, const std::string& managedClass)
{
    const ScriptComponentHooks& hooks = GetScriptComponentHooks();
    const auto record = m_RecordOfInstanceID.find(instanceID);
    if (hooks.m_IsScriptOfClass == nullptr || record == m_RecordOfInstanceID.end())
        return false;
    Object* object = m_Records[static_cast<size_t>(record->second)].m_Object;
    return object != nullptr && hooks.m_IsScriptOfClass(*object, managedClass);
}

// Looks a name up among the rows the options listed for the built-in resources file. Run fills
// those rows before any content is applied. A null-like result is not given: an unknown name is an
// error with its reason.
bool Build::ResolveBuiltin(const json& name, int32_t& instanceID, int32_t& classID, std::string& error) const
{
    if (!name.is_string())
    {
        error = "expects {\"builtin\": \"name\"}";
        return false;
    }
    const std::string& text = name.get_ref<const std::string&>();
    const auto [first, last] = m_BuiltinRows.equal_range(text);
    if (first == last)
    {
        // An empty path means that the options named no built-in file, which deserves a different
        // message from a misspelt name.
        error = m_BuiltinResourcesPath.empty() ? "names a built-in resource, but this build writes no built-in resources file"
                                               : "\"" + text + "\" is no resource of the built-in resources file";
        return false;
    }
    // Names may repeat in the file. Picking one of them would depend on the order of the rows, so
    // an ambiguous name is refused.
    if (std::next(first) != last)
    {
        error = "\"" + text + "\" names several built-in resources";
        return false;
    }
    instanceID = first->second.first;
    classID = first->second.second;
    return true;
}

// Gives the record of a game object's first component whose class is Transform or derives from it,
// or -1 when it has none. Game objects are nested in the content, but the engine keeps the
// hierarchy in their transforms, so FillLinks has to go through here.
int32_t Build::FindTransformRecord(int32_t gameObjectContent) const
{
    for (int32_t component : m_Project.GetObjects()[static_cast<size_t>(gameObjectContent)].m_Components)
    {
        const int32_t record = m_RecordOfContent[static_cast<size_t>(component)];
        if (IsDerivedFrom(m_Records[static_cast<size_t>(record)].m_ClassID, ClassIDs::Transform))
            return record;
    }
    return -1;
}

// Writes the nesting of the content into the link fields of the decoded value: a game object's
// components, a component's game object, and a transform's father and children. Nothing reaches
// the object until ReadBack. It follows the fields so that the links come from the nesting alone.
bool Build::FillLinks(Record& record, const ContentObject& content)
{
    const TypeTree& tree = record.m_Tree;
    const auto instanceOf = [this](int32_t contentIndex)
    {
        return m_Records[static_cast<size_t>(m_RecordOfContent[static_cast<size_t>(contentIndex)])].m_Object->GetInstanceID();
    };
    const auto missing = [&](const char* field)
    { return Fail(record.m_Content, field, std::string(GetClassName(record.m_ClassID)) + " has no link field \"" + field + "\""); };

    if (!content.m_Components.empty())
    {
        // The list's value holds a single array node whose items are the entries. The shape is
        // checked first, so a class laid out differently gives an error instead of being filled
        // wrongly.
        Value* list = FindField(tree, record.m_Value, "m_Component");
        if (list == nullptr || list->m_Items.size() != 1 || !IsArrayNode(tree, list->m_Items[0].m_Node))
            return missing("m_Component");
        Value& array = list->m_Items[0];
        const uint32_t element = GetArrayElementNode(tree, array.m_Node);
        array.m_Items.clear();
        for (int32_t component : content.m_Components)
        {
            // An entry is a pair of class ID and reference. It starts at zero and has both parts
            // set, and entries keep the order in which the content lists the components.
            Value pair = MakeZeroValue(tree, element);
            Value* classID = FindField(tree, pair, "first");
            Value* reference = FindField(tree, pair, "second");
            if (classID == nullptr || reference == nullptr)
                return missing("m_Component");
            SetSignedValue(tree, *classID, m_Project.GetObjects()[static_cast<size_t>(component)].m_ClassID);
            SetReferenceInstanceID(tree, *reference, instanceOf(component));
            array.m_Items.push_back(std::move(pair));
        }
    }
    if (content.m_GameObject >= 0)
    {
        Value* owner = FindField(tree, record.m_Value, "m_GameObject");
        if (owner == nullptr)
            return missing("m_GameObject");
        SetReferenceInstanceID(tree, *owner, instanceOf(content.m_GameObject));
    }
    // Transforms alone carry the hierarchy, and only when they sit in a game object. Parent and
    // children are read from that game object's record in the content.
    if (content.m_GameObject >= 0 && IsDerivedFrom(record.m_ClassID, ClassIDs::Transform))
    {
        const ContentObject& gameObject = m_Project.GetObjects()[static_cast<size_t>(content.m_GameObject)];
        Value* father = FindField(tree, record.m_Value, "m_Father");
        Value* children = FindField(tree, record.m_Value, "m_Children");
        if (father == nullptr)
            return missing("m_Father");
        if (children == nullptr || children->m_Items.size() != 1)
            return missing("m_Children");
        // 0 is the null reference, which marks the transform of a root game object.
        int32_t fatherID = 0;
        if (gameObject.m_Parent >= 0)
        {
            // The error is reported at the parent, because that is the object whose "components"
            // must gain a Transform.
            const int32_t fatherRecord = FindTransformRecord(gameObject.m_Parent);
            if (fatherRecord < 0)
                return Fail(gameObject.m_Parent, "components", "a game object with children needs a Transform component");
            fatherID = m_Records[static_cast<size_t>(fatherRecord)].m_Object->GetInstanceID();
        }
        SetReferenceInstanceID(tree, *father, fatherID);
        Value& array = children->m_Items[0];
        const uint32_t element = GetArrayElementNode(tree, array.m_Node);
        // Cleared before filling, so children left by an earlier snapshot do not stay. A game
        // object without children ends up with an empty list.
        array.m_Items.clear();
        for (int32_t child : gameObject.m_Children)
        {
            const int32_t childRecord = FindTransformRecord(child);
            if (childRecord < 0)
                return Fail(child, "components", "a child game object needs a Transform component");
            Value reference = MakeZeroValue(tree, element);
            SetReferenceInstanceID(tree, reference, m_Records[static_cast<size_t>(childRecord)].m_Object->GetInstanceID());
            array.m_Items.push_back(std::move(reference));
        }
    }
    return true;
}

// Pushes the edited value into the engine object and proves that it arrived. The value is encoded,
// read into the object and written out again, and the two values must be equal. Afterwards the
// record's tree and value describe the object as it will be stored.
bool Build::ReadBack(Record& record)
{
    // Some classes are written in content differently from how they are stored. For those, the
    // value is turned into the authored form first and the object is turned to the stored form
    // after the comparison; the token carries what the first step tells the second.
    const AuthoredForm* form = FindAuthoredForm(record.m_ClassID);
    int32_t token = 0;
    if (form != nullptr && form->m_ToAuthored != nullptr)
        form->m_ToAuthored(record.m_Tree, record.m_Value, token);
    std::vector<uint8_t> encoded;
    EncodeValue(record.m_Tree, record.m_Value, encoded);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(encoded.begin(), encoded.end());
    ReadObjectFromBytes(*record.m_Object, bytes, kTransferNoFlags);

    // The object must hold what was given: written again, it gives the same tree.
    const Value expected = record.m_Value;
    std::string error;
    // Replaces record.m_Value, which is why the expected value was copied just before.
    if (!ReadStoredValue(record, error))
        return Fail(record.m_Content, "fields", "the object's data no longer matches its type tree: " + error);
    std::string difference;
    // The difference names the field that changed, so a value the class clamps or drops is
    // reported by its path rather than written altered.
    if (!ValuesEqual(record.m_Tree, expected, record.m_Value, difference))
        return Fail(record.m_Content, "fields." + difference,
                    std::string("the value does not survive reading it into ") + GetClassName(record.m_ClassID));
    if (form != nullptr && form->m_ToStored != nullptr)
    {
        form->m_ToStored(*record.m_Object, token);
        // The conversion changed the object after the last snapshot, so tree and value are taken
        // again.
        if (!ReadStoredValue(record, error))
            return Fail(record.m_Content, "", std::string("the stored form of ") + GetClassName(record.m_ClassID) +
                                                  " cannot be decoded: " + error);
    }
    return true;
}

// Applies one content object in a fixed order: builder input, name, fields, links, read-back. The
// builder works on the object itself, so it must come before the snapshot; the later steps edit
// the snapshot, which ReadBack then writes to the object.
bool Build::ApplyContent(int32_t recordIndex)
{
    Record& record = m_Records[static_cast<size_t>(recordIndex)];
    const ContentObject& content = m_Project.GetObjects()[static_cast<size_t>(record.m_Content)];
    m_CurrentDocument = content.m_Document;
    std::string error;
    if (content.m_BuilderInput != nullptr)
    {
        const char* key = nullptr;
        const ObjectBuilder builder = FindObjectBuilder(record.m_ClassID, &key);
        // A class has one builder with one key. Giving "geometry" to a class that is built from
        // "controller" is refused here, at the key that was used.
        if (builder == nullptr || std::string(key) != content.m_BuilderKey)
            return Fail(record.m_Content, content.m_BuilderKey,
                        std::string(GetClassName(record.m_ClassID)) + " is not built from " + content.m_BuilderKey);
        // The path starts with the key and the builder appends to it, so an error may read
        // "controller.layers[0].name".
        std::string path = content.m_BuilderKey;
        if (!builder(*record.m_Object, *content.m_BuilderInput, path, error))
            return Fail(record.m_Content, path, error);
    }
    if (!ReadStoredValue(record, error))
        return Fail(record.m_Content, "", std::string("the stored form of ") + GetClassName(record.m_ClassID) + " cannot be decoded: " + error);

    if (content.m_Name != nullptr)
    {
        Value* name = FindField(record.m_Tree, record.m_Value, "m_Name");
        // Not every class has a name field; giving "name" to one without it is an error rather
        // than being ignored.
        if (name == nullptr || !IsStringNode(record.m_Tree, name->m_Node))
            return Fail(record.m_Content, "name", std::string(GetClassName(record.m_ClassID)) + " has no name");
        if (!content.m_Name->is_string())
            return Fail(record.m_Content, "name", "expects a string");
        SetStringValue(record.m_Tree, *name, content.m_Name->get_ref<const std::string&>());
    }
    if (content.m_Fields != nullptr)
    {
        for (const char* link : kLinkFields)
        {
            // Applies to objects inside a game object and to game objects with components. Their
            // links would be overwritten by FillLinks, so a handwritten value is refused instead
            // of vanishing.
            if (content.m_Fields->contains(link) && (content.m_GameObject >= 0 || !content.m_Components.empty()))
                return Fail(record.m_Content, std::string("fields.") + link, "is filled from the nesting of game objects");
        }
        std::string path = "fields";
        // Passing this object as the resolver brings references in the fields back to Resolve. The
        // path grows to the field that failed.
        if (!ApplyJsonToValue(record.m_Tree, record.m_Value, *content.m_Fields, *this, path, error))
            return Fail(record.m_Content, path, error);
    }
    if (!FillLinks(record, content))
        return false;
    return ReadBack(record);
}

// Lets every class that has a derivation compute data from the finished objects, such as the
// catalogue of Resources or the preload lists. It runs after all content was applied, because a
// derivation may look at other objects. The records' values are refreshed afterwards so that the
// result shows the derived data.
bool Build::Derive()
{
    // Must precede the loop, as each context points at this list.
    CollectResourceEntries();
    for (Record& record : m_Records)
    {
        const Derivation derivation = FindDerivation(record.m_ClassID);
        if (derivation == nullptr)
            continue;
        DerivationContext context;
        context.m_Object = record.m_Object;
        if (record.m_Content >= 0)
        {
            const ContentObject& content = m_Project.GetObjects()[static_cast<size_t>(record.m_Content)];
            const std::string& document = m_Project.GetDocuments()[static_cast<size_t>(content.m_Document)].m_Path;
            const std::string folder = ProjectFolderOfDocument(m_Project.GetRoot(), document);
            // Set only when the document lies in a nested project folder, so that files it names
            // are looked up there. Otherwise, and for records made by the tool, the context keeps
            // its default.
            if (!folder.empty())
                context.m_ContentRoot = m_Project.GetRoot() + "/" + folder;
        }
        context.m_File = record.m_File;
        // Below 0 for files without an owner, and the owner's objects then stay an empty list. For
        // "sharedassets0.assets", file 3, the owner is "level0", file 2.
        context.m_OwnerFile = m_Files[static_cast<size_t>(record.m_File)].m_OwnerFile;
        context.m_Resources = &m_ResourceEntries;
        if (!m_BuiltinResourcesPath.empty())
            context.m_BuiltinShaders = &m_BuiltinShaders;
        if (context.m_OwnerFile >= 0)
        {
            for (int32_t owner : m_Files[static_cast<size_t>(context.m_OwnerFile)].m_Records)
                context.m_OwnerObjects.push_back(m_Records[static_cast<size_t>(owner)].m_Object);
        }
        // Tells a derivation where an object will be stored. It answers false for an ID outside
        // the build, including built-in resources, and leaves file and path ID untouched.
        context.m_Locate = [this](int32_t instanceID, int32_t& file, int64_t& pathID)
        {
            const auto found = m_RecordOfInstanceID.find(instanceID);
            if (found == m_RecordOfInstanceID.end())
                return false;
            file = m_Records[static_cast<size_t>(found->second)].m_File;
            pathID = m_Records[static_cast<size_t>(found->second)].m_PathID;
            return true;
        };
        const std::string& ownerName = m_Files[static_cast<size_t>(record.m_File)].m_Name;
        // Makes a function that appends bytes to one named file held in memory. The name is copied
        // into the inner function, because the parameter is gone by the time a derivation calls
        // it.
        auto storeIn = [this](const std::string& name)
        {
            return [this, name](const std::vector<uint8_t>& bytes, std::string& fileName, uint64_t& offset)
            {
                // Creates the entry on first use, so a file for which no derivation stores bytes
                // is not written at all. With 20 bytes stored already, the next piece is padded to
                // offset 32.
                std::vector<uint8_t>& stored = m_ResourceBytes[name];
                // Each piece starts on a 16-byte boundary, as readers that map
                // the file may expect of sample data.
                stored.resize((stored.size() + 15) & ~size_t(15));
                offset = stored.size();
                stored.insert(stored.end(), bytes.begin(), bytes.end());
                fileName = name;
            };
        };
        context.m_StoreResource = storeIn(ResourceFileNameOf(ownerName));
        context.m_StoreStreamedPixels = storeIn(StreamedPixelsFileNameOf(ownerName));
        std::string error;
        // A derivation changes the object directly, so the snapshot is taken again after it.
        if (!derivation(context, error) || !ReadStoredValue(record, error))
        {
            // Fail replaces this by the content document when the record has one; the file name
            // remains just for records the tool made, which have no document to point at.
            m_Result.m_Error.m_Document = m_Files[static_cast<size_t>(record.m_File)].m_Name;
            return Fail(record.m_Content, "", std::string("deriving ") + GetClassName(record.m_ClassID) + ": " + error);
        }
    }
    return true;
}

// Gives the index of a component's script in this file's script type table, adding the script on
// first use. The externals map is the one WriteFiles uses for object references, so a file named
// by both gets a single entry.
int16_t Build::AddScriptType(SerializedFileWriter& writer, std::map<int32_t, int32_t>& externals, int32_t fileIndex,
                             const Record& component)
{
    const std::string& className = m_Project.GetObjects()[static_cast<size_t>(component.m_Content)].m_Script;
    // The search finds an entry for any component with a script, since AssignFiles went through
    // all content objects and listed their classes.
    const auto use = std::find_if(m_ScriptClasses.begin(), m_ScriptClasses.end(),
                                  [&className](const ScriptClassUse& entry) { return entry.m_ClassName == className; });
    const Record& script = m_Records[static_cast<size_t>(use->m_AssetRecord)];
    // 0 stays for a script in the file being written; one from another file takes that file's
    // external index.
    int32_t localFile = 0;
    if (script.m_File != fileIndex)
    {
        auto external = externals.find(script.m_File);
        if (external == externals.end())
        {
            const int32_t local = writer.AddExternalReference(m_Files[static_cast<size_t>(script.m_File)].m_Name.c_str());
            external = externals.emplace(script.m_File, local).first;
        }
        localFile = external->second;
    }
    // Kept per output file because the index counts within one file: the same script may be number
    // 0 in one level and 3 in another.
    auto& types = m_ScriptTypesOfFile[fileIndex];
    const auto known = types.find(use->m_AssetRecord);
    if (known != types.end())
        return known->second;
    const int16_t index = writer.AddScriptType(localFile, script.m_PathID);
    types.emplace(use->m_AssetRecord, index);
    return index;
}

// Writes every output file into the given folder. For each object it first lists all references
// and tells the writer where those leading out of the file go, then adds the object. A reference
// to something that is neither in the build nor a known built-in resource stops the build, as it
// could not be found again by the player.
bool Build::WriteFiles(const std::string& folder)
{
    for (size_t fileIndex = 0; fileIndex < m_Files.size(); ++fileIndex)
    {
        OutputFile& file = m_Files[fileIndex];
        // Puts the objects in path-ID order, on which the early place of script assets depends.
        // The sorted list is kept and used by Verify and FillResult too.
        std::sort(file.m_Records.begin(), file.m_Records.end(), [this](int32_t a, int32_t b)
                  { return m_Records[static_cast<size_t>(a)].m_PathID < m_Records[static_cast<size_t>(b)].m_PathID; });
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        // Starts empty for every file, because external indices count within one file. The
        // built-in file's key is negative and so cannot meet a file number.
        std::map<int32_t, int32_t> externals; // file -> index in this file's external table
        for (int32_t recordIndex : file.m_Records)
        {
            Record& record = m_Records[static_cast<size_t>(recordIndex)];
            ReferenceLister lister;
            ReferenceRemapper remapper(kTransferNoFlags, false);
            remapper.SetGenerateIDFunctor(&lister);
            record.m_Object->VirtualTransferRemap(remapper);
            for (int32_t instanceID : lister.m_IDs)
            {
                // The build's own objects come first: the built-in table is used only when the ID
                // belongs to no record.
                const auto found = m_RecordOfInstanceID.find(instanceID);
                const auto builtin = m_BuiltinPathIDOfInstanceID.find(instanceID);
                if (found == m_RecordOfInstanceID.end() && builtin != m_BuiltinPathIDOfInstanceID.end())
                {
                    // The built-in resources file is no file of the build:
                    // it is found by the path the player knows it under.
                    auto external = externals.find(kBuiltinResourcesFile);
                    if (external == externals.end())
                        external =
                            externals.emplace(kBuiltinResourcesFile, writer.AddExternalReference(m_BuiltinResourcesPath.c_str()))
                                .first;
                    writer.MapExternalObject(instanceID, external->second, builtin->second);
                    continue;
                }
                if (found == m_RecordOfInstanceID.end())
                    return Fail(record.m_Content, "", "holds a reference to an object outside the build");
                const Record& target = m_Records[static_cast<size_t>(found->second)];
                // A target in the same file needs no external entry and no mapping.
                if (target.m_File == static_cast<int32_t>(fileIndex))
                    continue;
                auto external = externals.find(target.m_File);
                if (external == externals.end())
                {
                    const int32_t local = writer.AddExternalReference(m_Files[static_cast<size_t>(target.m_File)].m_Name.c_str());
                    external = externals.emplace(target.m_File, local).first;
                }
                writer.MapExternalObject(instanceID, external->second, target.m_PathID);
            }
            // A script component's file names its script, so that loading can
            // link the two before the component's data is read.
            int16_t scriptType = -1;
            if (record.m_Content >= 0 && !m_Project.GetObjects()[static_cast<size_t>(record.m_Content)].m_Script.empty())
                scriptType = AddScriptType(writer, externals, static_cast<int32_t>(fileIndex), record);
            // All mappings for this object have to be in place by now, since its references are
            // resolved through them. A script type of -1 marks an object without a script.
            writer.AddObject(*record.m_Object, record.m_PathID, -1, scriptType);
        }
        const std::string path = (fs::path(folder) / file.m_Name).string();
        if (!writer.WriteToFile(path.c_str()))
        {
            m_Result.m_Error.m_Document = file.m_Name;
            return Fail(-1, "", "the file cannot be written to " + path);
        }
        // The order of this list is the order of writing, with the resource files added after it.
        m_Result.m_Files.push_back(BuiltFile{file.m_Name, file.m_Records.size()});
    }
    return true;
}

// Writes the bytes the derivations stored, one file per name, beside the serialized files. The
// offsets already kept in the objects count from the start of these files, so the bytes must go
// out unchanged.
bool Build::WriteResourceFiles(const std::string& folder)
{
    for (const auto& [name, bytes] : m_ResourceBytes)
    {
        const std::string path = (fs::path(folder) / name).string();
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the last bytes, so the test below also catches a disk that filled up at
        // the end.
        stream.close();
        if (!stream)
        {
            m_Result.m_Error.m_Document = name;
            return Fail(-1, "", "the file cannot be written to " + path);
        }
        // Listed with 0 objects, as it holds raw bytes.
        m_Result.m_Files.push_back(BuiltFile{name, 0});
    }
    return true;
}

// Loads the written files back through the persistent manager and checks that every record returns
// with its class. The field values are not compared here; ReadBack did that on the objects.
// Failures leave the loops instead of returning, so that the clean-up below runs in every case.
bool Build::Verify(const std::string& folder)
{
    PersistentManager& manager = GetPersistentManager();
    std::vector<Object*> loaded;
    bool succeeded = true;
    std::error_code code;
    const fs::path absoluteFolder = fs::absolute(folder, code);
    // Points the plain names the files use for one another at the staging folder. All of them are
    // set before the first file is opened, because loading an object may open another file by
    // name. The path is made absolute so that it does not depend on the working directory.
    for (const OutputFile& file : m_Files)
        manager.SetPathRemap(file.m_Name.c_str(), (absoluteFolder / file.m_Name).string().c_str());
    for (const OutputFile& file : m_Files)
    {
        if (!succeeded)
            break;
        const char* name = file.m_Name.c_str();
        if (manager.GetSerializedFile(name) == nullptr)
        {
            m_Result.m_Error.m_Document = file.m_Name;
            succeeded = Fail(-1, "", "the written file cannot be opened: " + std::string(manager.GetStreamLoadError(name).c_str()));
            break;
        }
        dynamic_array<int64_t> stored(kMemTempAlloc);
        manager.GetLoadablePathIDs(name, stored);
        // WriteFiles adds one object per record, so a different count means that something was
        // lost or added in writing.
        if (stored.size() != file.m_Records.size())
        {
            m_Result.m_Error.m_Document = file.m_Name;
            succeeded = Fail(-1, "", "the written file lists " + std::to_string(stored.size()) + " objects, not " +
                                         std::to_string(file.m_Records.size()));
            break;
        }
        for (int32_t recordIndex : file.m_Records)
        {
            const Record& record = m_Records[static_cast<size_t>(recordIndex)];
            // Goes from name and path ID to a new instance, a second copy beside the build's own
            // object.
            Object* object = ResolveInstanceId(manager.PathAndPathIDToInstanceID(name, record.m_PathID));
            if (object == nullptr || object->GetClassID() != record.m_ClassID)
            {
                m_Result.m_Error.m_Document = file.m_Name;
                succeeded = Fail(record.m_Content, "",
                                 "path ID " + std::to_string(record.m_PathID) + " does not load back as " + GetClassName(record.m_ClassID));
                // Leaves just the inner loop; the test at the head of the outer one then ends the
                // check.
                break;
            }
            // The list decides what is destroyed below, so an object must not be in it twice.
            if (std::find(loaded.begin(), loaded.end(), object) == loaded.end())
                loaded.push_back(object);
        }
    }
    // The check's objects and files leave the persistent manager again.
    for (Object* object : loaded)
        DestroySingleObject(object);
    // Taking back the remaps matters as much as freeing the objects: the staging folder is about
    // to be moved or emptied, and the caller may go on using the same manager.
    for (const OutputFile& file : m_Files)
    {
        manager.UnloadStream(file.m_Name.c_str(), true);
        manager.ForgetInstanceIDsOfFile(file.m_Name.c_str());
        manager.SetPathRemap(file.m_Name.c_str(), nullptr);
    }
    return succeeded;
}

// Packs all written files into one LZ4 archive in the same folder and then deletes them. The
// serialized files are read back from disk, while the resource bytes are still in memory. Nothing
// is deleted until the archive has been completed.
bool Build::PackArchive(const std::string& folder)
{
    const std::string archivePath = (fs::path(folder) / kPlayerDataArchiveName).string();
    ArchiveStorageWriter writer;
    bool packed = writer.Begin(archivePath.c_str(), false, false) &&
                  writer.BeginBlock(kCompressionLz4, ArchiveStorageWriter::kDefaultLevel, kArchiveChunkSize);
    // The place of the next file in the data as it was before compression. With files of 100 and
    // 50 bytes, the nodes start at 0 and 100, and the next at 150.
    uint64_t offset = 0;
    for (const OutputFile& file : m_Files)
    {
        std::vector<uint8_t> bytes;
        const std::string path = (fs::path(folder) / file.m_Name).string();
        // Once a step has failed, packed stays false and the remaining calls are skipped, so one
        // test after the loops is enough.
        packed = packed && ReadFileBytes(path, bytes) && writer.AddData(bytes.data(), bytes.size()) &&
                 writer.AddNode(file.m_Name.c_str(), kArchiveNodeSerializedFile, offset, bytes.size());
        offset += bytes.size();
    }
    for (const auto& [name, bytes] : m_ResourceBytes)
    {
        // The resource files carry no flags: unlike the files above, they are not serialized
        // files.
        packed = packed && writer.AddData(bytes.data(), bytes.size()) && writer.AddNode(name.c_str(), 0, offset, bytes.size());
        offset += bytes.size();
    }
    packed = packed && writer.End(nullptr);
    if (!packed)
    {
        m_Result.m_Error.m_Document = kPlayerDataArchiveName;
        return Fail(-1, "", "the archive cannot be written to " + archivePath);
    }
    // The archive serves every file: the folder holds nothing else.
    std::error_code code;
    for (const OutputFile& file : m_Files)
        fs::remove(fs::path(folder) / file.m_Name, code);
    for (const auto& entry : m_ResourceBytes)
        fs::remove(fs::path(folder) / entry.first, code);
    return true;
}

// Puts the finished folder in the destination's place. Where an atomic exchange is not possible,
// the old folder is renamed aside, the new one is moved in, and the old one is put back if that
// fails.
bool Build::ReplaceDestination(const std::string& staging, const std::string& destination)
{
    std::error_code code;
    const fs::path target(destination);
    // A hidden name beside the destination, so moving there is a rename within one folder.
    // "out/Data" in process 42 gives "out/.Data.previous-42", and the process ID keeps builds that
    // run side by side apart.
    const fs::path previous = target.parent_path() / ("." + target.filename().string() + ".previous-" + std::to_string(getpid()));
    const bool hadPrevious = fs::exists(target, code);
    // One atomic exchange where the file system offers it: the destination
    // holds either the whole old folder or the whole new one at every moment.
    if (hadPrevious && renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0)
    {
        // After the exchange the staging path holds the old folder, so this deletes the previous
        // build, not the new one.
        fs::remove_all(staging, code);
        return true;
    }
    if (hadPrevious)
    {
        // A folder of this name left by an earlier process with the same ID would block the
        // rename.
        fs::remove_all(previous, code);
        fs::rename(target, previous, code);
        if (code)
            return Fail(-1, "", "the previous Data folder " + destination + " cannot be moved aside: " + code.message());
    }
    fs::rename(staging, target, code);
    if (code)
    {
        // Taken before the rename below, which overwrites code with its own outcome.
        const std::string message = code.message();
        if (hadPrevious)
            fs::rename(previous, target, code);
        return Fail(-1, "", "the new Data folder cannot be moved to " + destination + ": " + message);
    }
    // The old folder goes last, once the new one stands in its place.
    if (hadPrevious)
        fs::remove_all(previous, code);
    return true;
}

// Copies what callers may want to inspect, file by file in path-ID order. The copies are needed
// because the records and their objects end with the Build.
void Build::FillResult()
{
    for (const OutputFile& file : m_Files)
    {
        for (int32_t recordIndex : file.m_Records)
        {
            Record& record = m_Records[static_cast<size_t>(recordIndex)];
            BuiltObject built;
            if (record.m_Content >= 0)
            {
                const ContentObject& content = m_Project.GetObjects()[static_cast<size_t>(record.m_Content)];
                built.m_Document = m_Project.GetDocuments()[static_cast<size_t>(content.m_Document)].m_Path;
                built.m_ID = content.m_ID;
            }
            built.m_File = file.m_Name;
            built.m_PathID = record.m_PathID;
            built.m_ClassID = record.m_ClassID;
            // Identifies an object that is destroyed soon after, so it serves to match references
            // among the result's values and not to reach the object.
            built.m_InstanceID = record.m_Object->GetInstanceID();
            built.m_Tree = record.m_Tree;
            built.m_Value = record.m_Value;
            m_Result.m_Objects.push_back(std::move(built));
        }
    }
}

void Build::DestroyObjects()
{
    for (Record& record : m_Records)
    {
        DestroySingleObject(record.m_Object);
        record.m_Object = nullptr;
    }
}

// Runs the whole build and answers whether it succeeded; the error is in the result otherwise.
// Everything up to Derive works in memory, so bad content is found before a file or folder is
// touched.
bool Build::Run(const BuildOptions& options)
{
    if (!AssignFiles() || !MakeObjects())
        return false;
    // The built-in resources are registered before the content is applied, since fields may name
    // them. Each gets an instance ID from the persistent manager by path and identifier, without
    // being loaded here.
    if (!options.m_BuiltinResourcesPath.empty())
    {
        m_BuiltinResourcesPath = options.m_BuiltinResourcesPath;
        PersistentManager& manager = GetPersistentManager();
        for (const BuiltinShaderReference& shader : options.m_BuiltinShaders)
        {
            const int32_t instanceID =
                manager.PathAndPathIDToInstanceID(m_BuiltinResourcesPath.c_str(), shader.m_ObjectIdentifier);
            m_BuiltinShaders.emplace_back(instanceID, shader.m_Name);
            m_BuiltinPathIDOfInstanceID[instanceID] = shader.m_ObjectIdentifier;
        }
        for (const BuiltinRowReference& row : options.m_BuiltinRows)
        {
            const int32_t instanceID =
                manager.PathAndPathIDToInstanceID(m_BuiltinResourcesPath.c_str(), row.m_ObjectIdentifier);
            // The class comes from the options, so the resolver can report a target's class
            // without the object.
            m_BuiltinRows.emplace(row.m_Name, std::pair(instanceID, row.m_ClassID));
            m_BuiltinPathIDOfInstanceID[instanceID] = row.m_ObjectIdentifier;
        }
    }
    // Records made by the tool have no content to apply; scripts were described earlier, and
    // derivations fill the others.
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        if (m_Records[index].m_Content >= 0 && !ApplyContent(static_cast<int32_t>(index)))
            return false;
    }
    if (!Derive())
        return false;

    std::error_code code;
    const fs::path destination(options.m_Destination);
    // A bare name such as "Data" has no parent path, and the staging folder then goes into the
    // current directory.
    const fs::path parent = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
    fs::create_directories(parent, code);
    // Built beside the destination, so that the final move is a rename. "out/Data" in process 42
    // is built in "out/.Data.building-42".
    const fs::path staging = parent / ("." + destination.filename().string() + ".building-" + std::to_string(getpid()));
    fs::remove_all(staging, code);
    if (!fs::create_directory(staging, code))
        return Fail(-1, "", "the build folder " + staging.string() + " cannot be made: " + code.message());

    // Each step runs only if the one before it succeeded. Verify needs the loose files, so it must
    // come before PackArchive deletes them, and the destination is touched last.
    const bool built = WriteFiles(staging.string()) && WriteResourceFiles(staging.string()) && Verify(staging.string()) &&
                       (!options.m_Archive || PackArchive(staging.string())) &&
                       ReplaceDestination(staging.string(), options.m_Destination);
    if (!built)
    {
        // Removes the unfinished folder, so a failed build leaves no partial output beside the
        // destination.
        fs::remove_all(staging, code);
        return false;
    }
    FillResult();
    return true;
}
} // namespace

// The entry point: checks the options, loads the project, sets up the engine services the build
// needs and runs it. Errors come back in the result; a failed build lists no files.
BuildResult BuildDataFolder(const BuildOptions& given)
{
    BuildResult result;
    BuildOptions options = given;
    // "Data/" names the folder "Data": the build folder goes beside it, never inside.
    while (options.m_Destination.size() > 1 && options.m_Destination.back() == '/')
        options.m_Destination.pop_back();
    const std::string leaf = fs::path(options.m_Destination).filename().string();
    // The names of the staging and previous folders are made from the destination's last part,
    // which "." and ".." cannot supply. A destination of "/" has no last part and is refused as
    // well.
    if (options.m_ContentRoot.empty() || leaf.empty() || leaf == "." || leaf == "..")
    {
        result.m_Error.m_Message = "a content folder and a destination folder of its own name are needed";
        return result;
    }
    std::error_code code;
    // A destination that does not exist yet is fine; a plain file there is refused before any work
    // is done.
    if (fs::exists(options.m_Destination, code) && !fs::is_directory(options.m_Destination, code))
    {
        result.m_Error.m_Message = "the destination " + options.m_Destination + " is no folder";
        return result;
    }
    ContentProject project;
    // The game's own checks see a fully loaded project, and both steps finish before an engine
    // object is made.
    if (!project.Load(options.m_ContentRoot, result.m_Error) || !CheckGameContent(project, result.m_Error))
        return result;

    // Destroying the persistent manager takes the asynchronous reader with
    // it; the caller's reader is made again.
    const bool hadReader = GetAsyncReadManager() != nullptr;
    // A persistent manager the caller already has is used and left standing; one made here is
    // destroyed again at the end.
    const bool ownsManager = GetPersistentManagerPtr() == nullptr;
    if (ownsManager)
        CreatePersistentManager();
    CreateAsyncReadManager();
    {
        // The inner scope ends the Build, and with it its objects, before the persistent manager
        // may be destroyed below.
        Build build(project, result);
        // WriteFiles lists files as it goes, so a later failure would otherwise leave names in the
        // result that are no longer on disk.
        if (!build.Run(options))
            result.m_Files.clear();
    }
    if (ownsManager)
        DestroyPersistentManager();
    if (hadReader)
        CreateAsyncReadManager();
    return result;
}
} // namespace Nuvra::DataWriter
