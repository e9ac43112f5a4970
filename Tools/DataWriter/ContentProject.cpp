/*
 * Loads a content folder into flat lists of documents and objects and refuses the first thing that
 * breaks a rule, with a BuildError naming document, object and field. Control starts at
 * ContentProject::Load, which reads project.json, loads its manager and scene documents, then adds
 * the documents found in Resources folders. A document's JSON is parsed once and kept, and its
 * objects are drained from a work list into records that refer to each other by index and point
 * into that kept JSON. The free functions hold the path rules that the loader shares with other
 * code. A failed load returns at once and leaves what was recorded before it in place.
 */
#include "Tools/DataWriter/ContentProject.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Nuvra::DataWriter
{
namespace
{
using nlohmann::json;

// Looked up in the content root by Load, and in folders below it by ProjectFolderOfDocument.
constexpr const char* kProjectFileName = "project.json";
// Content documents are small texts; anything larger is refused unread.
constexpr std::uintmax_t kMaxDocumentSize = 16u * 1024u * 1024u;
// Game objects nest children no deeper than this (objects are read
// recursively, so a document cannot exhaust the stack).
constexpr int kMaxNestingDepth = 1024;

bool ReadTextFile(const std::string& path, std::string& text, std::string& error)
{
    return ReadContentFile(path, kMaxDocumentSize, "is larger than a content document may be", text, error);
}

// Text that parses costs one pass. On failure parsed holds a discarded value, so callers must not
// read it, and error is a phrase meant to follow a document name.
bool ParseJson(const std::string& text, json& parsed, std::string& error)
{
    // The non-throwing parse; the error position comes from a second pass
    // through the SAX interface only when the text is broken.
    parsed = json::parse(text, nullptr, false);
    if (!parsed.is_discarded())
        return true;
    // The value callbacks do nothing but return true, which keeps the parser going until it
    // reaches the broken spot and reports it through parse_error.
    struct Locator : nlohmann::json_sax<json>
    {
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& exception) override
        {
            m_Message = "is not valid JSON at byte " + std::to_string(position) + ": " + exception.what();
            return false;
        }
        // Stands as the message when the second pass ends without calling parse_error.
        std::string m_Message = "is not valid JSON";
    } locator;
    json::sax_parse(text, &locator, json::input_format_t::json, false);
    error = locator.m_Message;
    return false;
}

BuildError MakeError(std::string document, std::string object, std::string field, std::string message)
{
    return BuildError{std::move(document), std::move(object), std::move(field), std::move(message)};
}

// Precondition: object is a JSON object, since key() is not available on other values, so callers
// test is_object first. It only refuses extra keys; a missing key passes and is left to the
// caller. The first unknown key met is reported, and the rest are not looked at.
bool CheckKeys(const json& object, std::initializer_list<const char*> allowed, std::string& unknown)
{
    for (auto entry = object.begin(); entry != object.end(); ++entry)
    {
        bool known = false;
        for (const char* key : allowed)
            known = known || entry.key() == key;
        if (!known)
        {
            unknown = entry.key();
            return false;
        }
    }
    return true;
}
} // namespace

// The size is asked of the file system first, so an oversized file is refused before any of it is
// held in memory; a file of exactly maxSize bytes is accepted. The errors leave out the path,
// because the caller puts them in a BuildError that names the document.
bool ReadContentFile(const std::string& path, std::uintmax_t maxSize, const char* tooLarge, std::string& text,
                     std::string& error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code)
    {
        error = "cannot be read (" + code.message() + ")";
        return false;
    }
    if (size > maxSize)
    {
        error = tooLarge;
        return false;
    }
    // Binary mode keeps the bytes as stored, so the byte position in a JSON error matches the file
    // on every platform.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        error = "cannot be opened";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad())
    {
        error = "cannot be read";
        return false;
    }
    return true;
}

// Judges the text alone and never touches the disk, so a path that passes may still not exist.
// "Scenes/Main.json" passes; "/Main.json", "a//b.json", "a/../b.json" and "a/" are refused.
bool CheckContentPath(const std::string& path, std::string& error)
{
    // A backslash is refused because some platforms treat it as a separator, which the split at
    // '/' below would not see. A zero byte would end the path early once it is handed to the
    // system as a C string.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
    {
        error = "the path \"" + path + "\" is not a relative content path";
        return false;
    }
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');)
    {
        if (part.empty() || part == "." || part == "..")
        {
            error = "the path \"" + path + "\" leaves the content folder or has empty parts";
            return false;
        }
    }
    // The loop above cannot catch this case: getline yields "a" and "b" for "a/b/" and no empty
    // part after the last slash. Calling back() is valid because an empty path was refused at the
    // top.
    if (path.back() == '/')
    {
        error = "the path \"" + path + "\" names a folder";
        return false;
    }
    return true;
}

// Adds to the textual check what only the disk can tell: where the path ends up once links are
// followed. The target need not exist, as weakly_canonical resolves the part that does and appends
// the rest. resolved is written only on success.
bool ResolveContentPath(const std::string& root, const std::string& path, std::string& resolved, std::string& error)
{
    if (!CheckContentPath(path, error))
        return false;
    // Links inside the content folder may not lead out of it either.
    std::error_code code;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, code);
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::path(root) / path, code);
    // The trailing slash makes the prefix test stop at a folder boundary. Without it a target in
    // "/data/content2" would count as inside "/data/content".
    const std::string baseText = base.string() + "/";
    if (code || target.string().compare(0, baseText.size(), baseText) != 0)
    {
        error = "the path \"" + path + "\" leads outside the content folder";
        return false;
    }
    resolved = target.string();
    return true;
}

// Call it on a fresh project: nothing loaded earlier is cleared, so a second call would meet its
// own documents as duplicates. Either list may be absent from project.json, and an empty object is
// valid too.
bool ContentProject::Load(const std::string& contentRoot, BuildError& error)
{
    m_Root = contentRoot;
    const std::string projectPath = (std::filesystem::path(contentRoot) / kProjectFileName).string();
    std::string text;
    std::string message;
    json project;
    if (!ReadTextFile(projectPath, text, message) || !ParseJson(text, project, message))
    {
        error = MakeError(kProjectFileName, "", "", message);
        return false;
    }
    if (!project.is_object())
    {
        error = MakeError(kProjectFileName, "", "", "expects an object with \"managers\" and \"scenes\"");
        return false;
    }
    std::string unknown;
    if (!CheckKeys(project, {"managers", "scenes"}, unknown))
    {
        error = MakeError(kProjectFileName, "", unknown, "is no project key (\"managers\", \"scenes\")");
        return false;
    }
    // The order is fixed here and not taken from the file, so manager documents get lower document
    // indices than scenes however project.json arranges its keys.
    for (const char* key : {"managers", "scenes"})
    {
        const auto list = project.find(key);
        if (list == project.end())
            continue;
        if (!list->is_array())
        {
            error = MakeError(kProjectFileName, "", key, "expects an array of document paths");
            return false;
        }
        const bool scenes = std::string(key) == "scenes";
        for (size_t index = 0; index < list->size(); ++index)
        {
            const json& path = (*list)[index];
            const std::string field = std::string(key) + "[" + std::to_string(index) + "]";
            if (!path.is_string())
            {
                error = MakeError(kProjectFileName, "", field, "expects a document path");
                return false;
            }
            const std::string& relative = path.get_ref<const std::string&>();
            // Paths are compared as written and across both lists, so one document cannot be both
            // a manager and a scene document.
            if (FindDocument(relative) >= 0)
            {
                error = MakeError(kProjectFileName, "", field, "names \"" + relative + "\" a second time");
                return false;
            }
            std::string resolved;
            // Only the verdict matters here. LoadDocument takes the relative path, which is also
            // the name used in errors and lookups, and resolves it again for reading.
            if (!ResolveContentPath(m_Root, relative, resolved, message))
            {
                error = MakeError(kProjectFileName, "", field, message);
                return false;
            }
            // Scenes are numbered from 0 in list order, and the count grows only after a scene has
            // loaded. With two scenes the documents carry 0 and 1; manager documents carry -1.
            if (!LoadDocument(relative, scenes ? DocumentKind::kScene : DocumentKind::kManagers,
                              scenes ? static_cast<int32_t>(m_SceneCount) : -1, error))
                return false;
            if (scenes)
                ++m_SceneCount;
        }
    }
    // Runs last because it relies on the documents of project.json being registered already: that
    // is how it notices a file that is both listed there and found in a Resources folder.
    return LoadResourcesDocuments(error);
}

// Walks up from the document and returns the nearest folder that holds a project.json. For
// "Demo/Scenes/Main.json" it tries "Demo/Scenes", then "Demo". The content root itself is not
// tried for such a relative path, so an empty answer means that no folder below the root claims
// the document.
std::string ProjectFolderOfDocument(const std::string& root, const std::string& documentPath)
{
    namespace fs = std::filesystem;
    std::string folder = documentPath;
    for (size_t slash = folder.rfind('/'); slash != std::string::npos; slash = folder.rfind('/'))
    {
        folder.resize(slash);
        std::error_code code;
        if (fs::is_regular_file(fs::path(root) / folder / kProjectFileName, code))
            return folder;
    }
    return std::string();
}

// Gives the part after the Resources folder, without the extension and in lower case:
// "UI/Resources/Icons/Play.json" becomes "icons/play". An empty answer means the path is no
// Resources document, which LoadResourcesDocuments uses as its filter. With nested Resources
// folders the outermost one counts, and the inner name stays in the key.
std::string ResourceKeyOfPath(const std::string& path)
{
    constexpr std::string_view kExtension = ".json";
    const std::string folder = std::string(kResourcesFolderName) + "/";
    size_t start = std::string::npos;
    if (path.compare(0, folder.size(), folder) == 0)
        start = folder.size();
    else if (const size_t inner = path.find("/" + folder); inner != std::string::npos)
        start = inner + 1 + folder.size();
    // The length test demands at least one character between folder and extension.
    // "Resources/.json" has 15 characters, exactly start 10 plus 5, and is refused;
    // "Resources/A.json" has 16 and passes. It also keeps the subtraction in substr from wrapping.
    if (start == std::string::npos || path.size() <= start + kExtension.size() ||
        path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return std::string();
    std::string key = path.substr(start, path.size() - start - kExtension.size());
    // Only ASCII letters are folded, byte by byte, so multi-byte characters pass through unchanged
    // and the result does not depend on the locale.
    for (char& c : key)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

// Collects the paths first and loads them after sorting, since document and object indices follow
// the load order. Folders that may not be read are passed over without an error, while other
// listing failures stop the load.
bool ContentProject::LoadResourcesDocuments(BuildError& error)
{
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code code;
    // Links are not followed: a Resources folder is content the project
    // holds, never a way out of the content folder.
    for (fs::recursive_directory_iterator entry(m_Root, fs::directory_options::skip_permission_denied, code), end;
         !code && entry != end; entry.increment(code))
    {
        if (!entry->is_regular_file(code) || entry->is_symlink(code))
            continue;
        // The generic form uses '/' on every platform, which both ResourceKeyOfPath and the
        // comparison with paths from project.json depend on.
        const std::string relative = fs::path(entry->path()).lexically_relative(m_Root).generic_string();
        if (!ResourceKeyOfPath(relative).empty())
            paths.push_back(relative);
    }
    if (code)
    {
        error = MakeError("", "", "", "the content folder cannot be listed for Resources documents: " + code.message());
        return false;
    }
    // One order whatever the directory listing gives: keys of one path keep
    // the order of their documents' paths.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths)
    {
        std::string message;
        if (!CheckContentPath(path, message))
        {
            error = MakeError(path, "", "", message);
            return false;
        }
        if (FindDocument(path) >= 0)
        {
            error = MakeError(path, "", "", "lies in a Resources folder and is also named by project.json");
            return false;
        }
        if (!LoadDocument(path, DocumentKind::kResources, -1, error))
            return false;
        // LoadDocument appends exactly one document on success, so back() is the one just loaded.
        // Keys need not be unique: "A/Resources/x.json" and "B/Resources/x.json" both get "x".
        m_Documents.back().m_ResourceKey = ResourceKeyOfPath(path);
    }
    return true;
}

// Registers the document, then its objects. Callers check the path and rule out duplicates
// beforehand. sceneIndex is -1 for anything but a scene.
bool ContentProject::LoadDocument(const std::string& path, DocumentKind kind, int32_t sceneIndex, BuildError& error)
{
    std::string resolved;
    std::string message;
    ResolveContentPath(m_Root, path, resolved, message);
    auto parsed = std::make_unique<json>();
    std::string text;
    if (!ReadTextFile(resolved, text, message) || !ParseJson(text, *parsed, message))
    {
        error = MakeError(path, "", "", message);
        return false;
    }
    std::string unknown;
    // The order of the tests matters: CheckKeys needs an object, and operator[] on a mutable value
    // would insert a missing "objects" key if contains did not guard it. unknown stays empty
    // unless an extra key is the cause.
    if (!parsed->is_object() || !CheckKeys(*parsed, {"objects"}, unknown) || !parsed->contains("objects") ||
        !(*parsed)["objects"].is_array())
    {
        error = MakeError(path, "", unknown, "expects a document {\"objects\": [...]}");
        return false;
    }
    const int32_t document = static_cast<int32_t>(m_Documents.size());
    // Must come before the objects are added, because AddObject reads the path from this entry.
    // The JSON tree lives on the heap, so pointers into it stay valid when m_Documents grows and
    // moves its entries.
    m_Documents.push_back(ContentDocument{path, kind, sceneIndex, std::string(), std::move(parsed)});
    const json& objects = (*m_Documents.back().m_Json)["objects"];
    // A work list instead of recursion, so nesting cannot exhaust the stack;
    // it yields the objects in document order, each game object before its
    // components and those before its children.
    std::vector<PendingObject> pending;
    // The list is taken from its back, so pushing the last object first makes objects[0] come off
    // first. Both owner indices are -1 and the depth is 0 for these top-level objects.
    for (size_t index = objects.size(); index-- > 0;)
        pending.push_back(PendingObject{&objects[index], "objects[" + std::to_string(index) + "]", -1, -1, 0});
    while (!pending.empty())
    {
        // Moved out rather than referenced, since AddObject pushes into the same vector and may
        // reallocate it.
        const PendingObject next = std::move(pending.back());
        pending.pop_back();
        if (!AddObject(document, next, pending, error))
            return false;
    }
    return true;
}

// Checks one object, records it and queues what it contains. The pending entry tells its role:
// m_GameObject of 0 or more marks a component of that record, m_Parent of 0 or more a child of
// that record, and -1 in both a top-level object. The two are never set together.
bool ContentProject::AddObject(int32_t document, const PendingObject& pendingObject, std::vector<PendingObject>& pending,
                               BuildError& error)
{
    const json& object = *pendingObject.m_Json;
    const std::string& where = pendingObject.m_Where;
    const int32_t gameObject = pendingObject.m_GameObject;
    const int32_t parent = pendingObject.m_Parent;
    const int depth = pendingObject.m_Depth;
    const std::string& path = m_Documents[static_cast<size_t>(document)].m_Path;
    if (!object.is_object())
    {
        error = MakeError(path, "", where, "expects an object {\"id\", \"class\", \"name\", \"fields\"}");
        return false;
    }
    // The id is checked before the remaining rules so that later errors can name the object; until
    // then only its position, such as "objects[2].children[0]", identifies it.
    const auto id = object.find("id");
    if (id == object.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
    {
        error = MakeError(path, "", where + ".id", "expects a non-empty string");
        return false;
    }
    const std::string& name = id->get_ref<const std::string&>();
    // Top-level objects have depth 0, so depth 1024 is still accepted and 1025 is refused.
    // Components count one level deeper than their game object, just as children do.
    if (depth > kMaxNestingDepth)
    {
        error = MakeError(path, name, "children", "game objects nest deeper than " + std::to_string(kMaxNestingDepth) + " levels");
        return false;
    }
    std::string unknown;
    if (!CheckKeys(object, {"id", "class", "name", "fields", "geometry", "source", "controller", "face", "components",
                            "children", "script"},
                   unknown))
    {
        error = MakeError(path, name, unknown, "is no object key (\"id\", \"class\", \"name\", \"fields\", "
                                               "\"geometry\", \"source\", \"controller\", \"face\", \"components\", "
                                               "\"children\", \"script\")");
        return false;
    }
    // secondKey is the second match in the order of this array, not of the document: an object
    // with "face" and "source" is reported at "face".
    const char* const builderKeys[] = {"geometry", "source", "controller", "face"};
    int builderKeyCount = 0;
    const char* secondKey = nullptr;
    for (const char* key : builderKeys)
        if (object.contains(key) && ++builderKeyCount == 2)
            secondKey = key;
    if (builderKeyCount > 1)
    {
        error = MakeError(path, name, secondKey,
                          "an object is built from one of \"geometry\", \"source\", \"controller\" or \"face\"");
        return false;
    }
    // Ids are unique within one document only; two documents may use the same id, as the index is
    // part of the key.
    if (m_IDs.count({document, name}) != 0)
    {
        error = MakeError(path, name, "id", "is used by an earlier object of the document");
        return false;
    }
    const auto className = object.find("class");
    if (className == object.end() || !className->is_string())
    {
        error = MakeError(path, name, "class", "expects a class name");
        return false;
    }
    const int32_t classID = ClassIDFromName(className->get_ref<const std::string&>().c_str());
    if (classID < 0)
    {
        error = MakeError(path, name, "class", "\"" + className->get_ref<const std::string&>() + "\" is no class");
        return false;
    }
    const auto fields = object.find("fields");
    if (fields != object.end() && !fields->is_object())
    {
        error = MakeError(path, name, "fields", "expects an object of field values");
        return false;
    }
    // A script component names the class of its script; nothing else does.
    const auto script = object.find("script");
    const bool isScriptComponent = classID == ClassIDs::ScriptBehaviour;
    if (script != object.end() && !isScriptComponent)
    {
        error = MakeError(path, name, "script", "only a ScriptBehaviour names a script class");
        return false;
    }
    // Only the presence of a dot is tested here: "Game.Door" passes and "Door" does not.
    if (isScriptComponent && (script == object.end() || !script->is_string() ||
                              script->get_ref<const std::string&>().find('.') == std::string::npos))
    {
        error = MakeError(path, name, "script", "expects the script class as \"Namespace.Class\"");
        return false;
    }
    // The role decides which classes are allowed. Entries of "components" must derive from
    // Component, entries of "children" from GameObject, and at top level a component is refused
    // unless it is a ScriptBehaviour.
    const bool isGameObject = IsDerivedFrom(classID, ClassIDs::GameObject);
    if (gameObject >= 0 && !IsDerivedFrom(classID, ClassIDs::Component))
    {
        error = MakeError(path, name, "class", "a game object's component must be a component class");
        return false;
    }
    if (parent >= 0 && !isGameObject)
    {
        error = MakeError(path, name, "class", "a game object's child must be a game object");
        return false;
    }
    // A script object (a script class that is no component) stands alone;
    // the build checks its class when it attaches the script.
    if (gameObject < 0 && parent < 0 && IsDerivedFrom(classID, ClassIDs::Component) && !isScriptComponent)
    {
        error = MakeError(path, name, "class", "a component belongs in a game object's \"components\"");
        return false;
    }

    // The index the new record will have. Owners are referred to by index and not by pointer
    // because m_Objects reallocates as it grows.
    const int32_t record = static_cast<int32_t>(m_Objects.size());
    ContentObject entry;
    entry.m_Document = document;
    entry.m_ID = name;
    entry.m_ClassID = classID;
    const auto nameValue = object.find("name");
    // Name, fields and builder input are pointers into the document's JSON, null when the key is
    // absent, so they live only as long as the document does. The type of the name is not checked
    // here.
    entry.m_Name = nameValue != object.end() ? &*nameValue : nullptr;
    entry.m_Fields = fields != object.end() ? &*fields : nullptr;
    // At most one key can match, since objects with several were refused above; otherwise the last
    // match would win.
    for (const char* key : {"geometry", "source", "controller", "face"})
    {
        if (const auto input = object.find(key); input != object.end())
        {
            entry.m_BuilderInput = &*input;
            entry.m_BuilderKey = key;
        }
    }
    if (isScriptComponent)
        entry.m_Script = script->get<std::string>();
    entry.m_GameObject = gameObject;
    entry.m_Parent = parent;
    m_Objects.push_back(std::move(entry));
    m_IDs[{document, name}] = record;
    // The owner is always recorded already, because its contents are queued only after its own
    // record exists. As the list yields them in document order, m_Components and m_Children keep
    // that order too.
    if (gameObject >= 0)
        m_Objects[static_cast<size_t>(gameObject)].m_Components.push_back(record);
    if (parent >= 0)
        m_Objects[static_cast<size_t>(parent)].m_Children.push_back(record);

    const auto components = object.find("components");
    const auto children = object.find("children");
    // Even an empty "components" or "children" array is refused on an object that is no game
    // object. Both lists are checked before either is queued, so the loops below can rely on
    // arrays.
    for (const auto& [key, list] : {std::pair{"components", components}, std::pair{"children", children}})
    {
        if (list != object.end() && (!isGameObject || !list->is_array()))
        {
            error = MakeError(path, name, key, isGameObject ? "expects an array of objects" : "only game objects have it");
            return false;
        }
    }
    // Pushed in reverse: the components come off the list first, in order,
    // then the children.
    if (children != object.end())
    {
        // Counting down with index-- > 0 suits the unsigned index: an empty array pushes nothing
        // and index 0 is still visited.
        for (size_t index = children->size(); index-- > 0;)
            pending.push_back(PendingObject{&(*children)[index], where + ".children[" + std::to_string(index) + "]", -1,
                                            record, depth + 1});
    }
    if (components != object.end())
    {
        for (size_t index = components->size(); index-- > 0;)
            pending.push_back(PendingObject{&(*components)[index], where + ".components[" + std::to_string(index) + "]",
                                            record, -1, depth + 1});
    }
    return true;
}

// Answers the index into m_Objects, or -1 when that document has no such id; an id from another
// document is not found.
int32_t ContentProject::FindObject(int32_t document, const std::string& id) const
{
    const auto found = m_IDs.find({document, id});
    return found == m_IDs.end() ? -1 : found->second;
}

// Compares the relative path exactly as it was registered, so callers must pass the same spelling.
// -1 means not loaded, and 0 is a valid document, hence the tests with >= 0.
int32_t ContentProject::FindDocument(const std::string& path) const
{
    for (size_t index = 0; index < m_Documents.size(); ++index)
    {
        if (m_Documents[index].m_Path == path)
            return static_cast<int32_t>(index);
    }
    return -1;
}
} // namespace Nuvra::DataWriter
