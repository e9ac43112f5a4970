#pragma once
// ContentProject: the content documents of a build, read and checked before
// any engine object is made. Documents are outside input: every shape error
// is reported with the document, the object and the field path, and paths
// are resolved only under the content root.
//
//   ContentProject project;
//   BuildError error;
//   if (!project.Load("Content/Sample", error)) ...
//   for (const ContentObject& object : project.GetObjects()) ...
//
// Objects are listed per document in document order, a game object before
// its components and those before its children ("components" and "children"
// of a game object); links between them are recorded as record indices.
//
// Besides the documents "project.json" names, every ".json" document below a
// folder named "Resources" (at any depth of the content folder) is loaded as
// a Resources document: its top-level objects are the assets scripts load
// by the document's key, its path below that folder without ".json", in
// lower case ("Art/Resources/Sprites/Hero.json" -> "sprites/hero"). Such a
// document may not also be named by "project.json".

#include "Tools/DataWriter/BuildError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::DataWriter
{
enum class DocumentKind
{
    kManagers,
    kScene,
    kResources,
};

constexpr const char* kResourcesFolderName = "Resources";

struct ContentDocument
{
    std::string m_Path; // relative to the content root, "/"-separated
    DocumentKind m_Kind = DocumentKind::kManagers;
    int32_t m_SceneIndex = -1;
    std::string m_ResourceKey; // Resources documents: the key of their assets
    std::unique_ptr<nlohmann::json> m_Json;
};

struct ContentObject
{
    int32_t m_Document = -1;
    std::string m_ID;
    int32_t m_ClassID = -1;
    const nlohmann::json* m_Name = nullptr;   // null when absent
    const nlohmann::json* m_Fields = nullptr; // null when absent
    // Classes with a builder (ObjectBuilders.h): what the object gives under
    // "geometry", "source" or "controller", and which key; null when absent.
    const nlohmann::json* m_BuilderInput = nullptr;
    const char* m_BuilderKey = nullptr;
    std::string m_Script;                     // script components: "Namespace.Class" of their script
    int32_t m_GameObject = -1;                // components: their game object's record
    std::vector<int32_t> m_Components;        // game objects: their component records
    int32_t m_Parent = -1;                    // game objects: the parent game object's record
    std::vector<int32_t> m_Children;          // game objects: child game object records
};

class ContentProject
{
public:
    bool Load(const std::string& contentRoot, BuildError& error);

    const std::vector<ContentDocument>& GetDocuments() const { return m_Documents; }
    const std::vector<ContentObject>& GetObjects() const { return m_Objects; }
    size_t GetSceneCount() const { return m_SceneCount; }
    // The record of an id in a document; -1 when none.
    int32_t FindObject(int32_t document, const std::string& id) const;
    // The document of a path relative to the root; -1 when the project has none.
    int32_t FindDocument(const std::string& path) const;
    const std::string& GetRoot() const { return m_Root; }

private:
    bool LoadDocument(const std::string& path, DocumentKind kind, int32_t sceneIndex, BuildError& error);
    bool LoadResourcesDocuments(BuildError& error);
    // An object still to be read: where it sits in its document, its game
    // object (components) or parent game object (children), its nesting depth.
    struct PendingObject
    {
        const nlohmann::json* m_Json;
        std::string m_Where;
        int32_t m_GameObject;
        int32_t m_Parent;
        int m_Depth;
    };
    // Records one object and appends its nested objects to pending.
    bool AddObject(int32_t document, const PendingObject& object, std::vector<PendingObject>& pending, BuildError& error);

    std::string m_Root;
    std::vector<ContentDocument> m_Documents;
    std::vector<ContentObject> m_Objects;
    std::map<std::pair<int32_t, std::string>, int32_t> m_IDs;
    size_t m_SceneCount = 0;
};

// Whether a document path has the form of one: relative, "/"-separated,
// without "..", "." or empty parts. False with a message otherwise.
bool CheckContentPath(const std::string& path, std::string& error);
// Checks the path and joins it to the root; it must still lie under the root
// once links are followed. False with a message otherwise.
bool ResolveContentPath(const std::string& root, const std::string& path, std::string& resolved, std::string& error);
// The content project a document belongs to: the nearest folder above the
// document path (relative to the root) that holds a project file of its
// own, as a path below the root ("" for the root itself). A test project
// kept inside the game's content folder is built on its own and also read
// by the game's build (its Resources documents), so the files such a
// document names resolve against its own project in both builds.
std::string ProjectFolderOfDocument(const std::string& root, const std::string& documentPath);
// A file's whole text; false with a message ("cannot be read (...)", the
// tooLarge text past maxSize bytes) otherwise.
bool ReadContentFile(const std::string& path, std::uintmax_t maxSize, const char* tooLarge, std::string& text,
                     std::string& error);
// The Resources key of a content path: the part after its first "Resources"
// folder without ".json", in ASCII lower case; empty when the path is no
// ".json" document inside a Resources folder.
std::string ResourceKeyOfPath(const std::string& path);
} // namespace Nuvra::DataWriter
