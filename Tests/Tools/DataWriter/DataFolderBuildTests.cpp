/*
 * Runs whole content builds on small projects and checks both what the build reports and what it
 * leaves on disk. A StandInProject is written as documents into a ContentFolder, BuildDataFolder
 * turns that folder into a destination under a TemporaryFolder, and the result is read back as raw
 * bytes, as loaded objects or through a mounted archive. BuildResult links the two sides:
 * FindBuilt gives the path ID that an authored id such as "filter" received. Failure cases edit
 * the project before it is written, or write a document over it afterwards, and then look for the
 * expected error. The two ResourcesContent tests need no build and call the path helpers directly.
 */
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Tools/DataWriter/DataWriterStandIns.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/ContentProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

// Takes the content root as a path, so a test can build a folder other than the fixture's. Without
// the archive flag the destination receives loose files; with it, a single packed file.
BuildResult Build(const std::string& content, const std::string& destination, bool archive = false)
{
    BuildOptions options;
    options.m_ContentRoot = content;
    options.m_Destination = destination;
    options.m_Archive = archive;
    return BuildDataFolder(options);
}

// GoogleTest makes a new fixture object for each test, so content, project and output start fresh
// and nothing built by one test is seen by another.
class StandInProjectBuild : public ::testing::Test
{
protected:
    // Writes the project out again on each call, so changes made to m_Project beforehand reach the
    // build, and two calls without changes build the same content.
    BuildResult BuildProject(const std::string& destination, bool archive = false)
    {
        m_Project.WriteTo(m_Content);
        return Build(m_Content.Root(), destination, archive);
    }

    ContentFolder m_Content;
    StandInProject m_Project;
    TemporaryFolder m_Output;
};

TEST_F(StandInProjectBuild, ManagersAndPreloadDataSitWhereThePlayerLooks)
{
    const BuildResult result = BuildProject(m_Output.Path("Data"));
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(m_Output.Path("Data"));

    // Managers at their table index + 1; PreloadData first in each ".assets"
    // file; every object table in path-ID order.
    EXPECT_EQ(loaded.PathIDs("globalgamemanagers"), (std::vector<int64_t>{1, 2, 3, 7, 9, 11, 12, 20}));
    // With the table index + 1 rule, path ID 3 is table index 2 and path ID 9 is table index 8.
    // The gaps in the list above are indices for which this project has no manager.
    EXPECT_EQ(loaded.Load("globalgamemanagers", 3)->GetClassID(), ClassIDs::TagManager);
    EXPECT_EQ(loaded.Load("globalgamemanagers", 9)->GetClassID(), ClassIDs::DelayedCallManager);
    EXPECT_EQ(loaded.PathIDs("globalgamemanagers.assets"), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(loaded.PathIDs("level0"), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(loaded.PathIDs("sharedassets0.assets"), (std::vector<int64_t>{1, 2, 3}));

    // The player's start-up accepts both files.
    EXPECT_EQ(LoadGlobalManagersFile("globalgamemanagers"), "");
    // One bit per manager table index, not per path ID: indices 2 and 8 give 4 + 256 = 260.
    const uint32_t tagsAndCalls = (1u << kTagManagerIndex) | (1u << kDelayedCallManagerIndex);
    // Both start-up calls return an error text, so the empty string means success. The managers
    // file goes first, as the table must hold the managers before their assets are loaded.
    EXPECT_EQ(LoadGlobalManagerAssets("globalgamemanagers", "globalgamemanagers.assets", tagsAndCalls), "");
    // Compares pointers: the table must hold the very object that the loader returns for path ID
    // 9, not a second copy of it.
    EXPECT_EQ(GetManagerFromTableRaw(kDelayedCallManagerIndex), loaded.Load("globalgamemanagers", 9));

    // Preload lists: exactly what the owner file references in other files,
    // through other assets too; the unreferenced mesh and the managers' spare
    // mesh are left out.
    const auto listed = [&](const char* file)
    {
        // PreloadData is expected at path ID 1. An object of another class, or none, makes the
        // cast null and the list empty, so an empty list alone does not prove that a PreloadData
        // exists.
        auto* preload = dynamic_cast<PreloadData*>(loaded.Load(file, 1));
        std::vector<std::pair<std::string, int64_t>> entries;
        if (preload == nullptr)
            return entries;
        dynamic_array<int32_t> ids(kMemTempAlloc);
        preload->GetAssetInstanceIDs(ids);
        for (int32_t id : ids)
        {
            // An instance ID does not show where its object is stored, so it is turned back into a
            // file name and path ID, which the expected lists can spell out.
            std::pair<std::string, int64_t> entry;
            EXPECT_TRUE(loaded.Locate(id, entry.first, entry.second));
            entries.push_back(entry);
        }
        return entries;
    };
    // Path ID 2 of sharedassets0.assets is the rock mesh that level0 uses, and path ID 2 of
    // globalgamemanagers.assets is the texture that the mesh uses in turn. Path ID 3 of either
    // file is a mesh that the scene does not reach. The comparison is of vectors, so the order
    // counts too.
    EXPECT_EQ(listed("sharedassets0.assets"),
              (std::vector<std::pair<std::string, int64_t>>{{"globalgamemanagers.assets", 2}, {"sharedassets0.assets", 2}}));
    // Checked apart from the list, because the helper returns an empty list for a missing
    // PreloadData as well.
    ASSERT_NE(dynamic_cast<PreloadData*>(loaded.Load("globalgamemanagers.assets", 1)), nullptr);
    EXPECT_TRUE(listed("globalgamemanagers.assets").empty());
}

TEST_F(StandInProjectBuild, SceneReferencesToSharedAssetsResolveAfterLoading)
{
    const BuildResult result = BuildProject(m_Output.Path("Data"));
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(m_Output.Path("Data"));

    // level0 -> sharedassets0.assets -> globalgamemanagers.assets, each
    // through the referencing file's external-reference table.
    auto* filter = dynamic_cast<StandInMeshFilter*>(loaded.Load("level0", FindBuilt(result, "filter").m_PathID));
    // Stops the test here on a null pointer, as the lines below read through it; the same holds
    // for the mesh.
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->m_Flags, 7);
    StandInMesh* rock = filter->m_Mesh;
    ASSERT_NE(rock, nullptr);
    EXPECT_STREQ(rock->GetName(), "Rock");
    // Pointer equality shows that the reference and the direct load lead to one object, so the
    // mesh is not loaded twice.
    EXPECT_EQ(rock, loaded.Load("sharedassets0.assets", 2));
    StandInTexture2D* texture = rock->m_Texture;
    EXPECT_NE(texture, nullptr);
    EXPECT_EQ(texture, loaded.Load("globalgamemanagers.assets", 2));
    // The content does not set this link itself: the build fills it from the component's place
    // inside the "child" game object.
    EXPECT_EQ(filter->GetGameObjectPtr(), loaded.Load("level0", FindBuilt(result, "child").m_PathID));
}

TEST_F(StandInProjectBuild, BuildingTheSameContentTwiceGivesTheSameBytes)
{
    ASSERT_TRUE(BuildProject(m_Output.Path("first")).Succeeded());
    // A previous folder is replaced as a whole (its stale file goes with it);
    // a destination written with a trailing "/" names the same folder.
    std::filesystem::create_directories(m_Output.Path("second"));
    { std::ofstream(m_Output.Path("second/level7")) << "stale"; }
    // The destination already exists and holds level7, so this build must replace a folder, while
    // the first one had none to replace.
    ASSERT_TRUE(BuildProject(m_Output.Path("second") + "/").Succeeded());
    const auto first = ReadFolder(m_Output.Path("first"));
    // The four files are globalgamemanagers, globalgamemanagers.assets, level0 and
    // sharedassets0.assets. Had level7 survived in the second folder, the comparison below would
    // fail on its extra name.
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first, ReadFolder(m_Output.Path("second")));
    // The two folders, and no build folder beside them.
    const auto entries = std::filesystem::directory_iterator(m_Output.Path(""));
    // A directory iterator skips "." and "..", so the count is just "first" and "second"; a
    // temporary build folder left behind would make it three.
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 2);
}

TEST_F(StandInProjectBuild, TheArchiveServesTheSameBytesAsTheFolder)
{
    const BuildResult plain = BuildProject(m_Output.Path("plain"));
    ASSERT_TRUE(plain.Succeeded()) << plain.m_Error.Format();
    const BuildResult packed = BuildProject(m_Output.Path("packed"), true);
    ASSERT_TRUE(packed.Succeeded()) << packed.m_Error.Format();
    const auto packedFiles = ReadFolder(m_Output.Path("packed"));
    // The archive must be the only file, or a lookup below could be answered by a loose file
    // instead of by the archive.
    ASSERT_EQ(packedFiles.size(), 1u);
    EXPECT_EQ(packedFiles.begin()->first, "data.nuvra3d");

    FileSystem fileSystem;
    const std::string data = m_Output.Path("packed");
    // The archive is mounted for the folder it lies in, so its contents answer to paths directly
    // below that folder, as loose files would.
    MountPlayerDataArchive(fileSystem, data.c_str(), (data + "/" + kPlayerDataArchiveName).c_str());
    ASSERT_NE(fileSystem.GetPlayerDataArchive(), nullptr);
    for (const auto& [name, bytes] : ReadFolder(m_Output.Path("plain")))
    {
        // The name comes from the plain build but the path points into the packed folder, where no
        // such file exists on disk. Finding a handler with the same bytes therefore proves that
        // the archive serves it.
        const std::string path = data + "/" + name;
        FileSystemHandler* handler = fileSystem.FindHandler(path.c_str());
        ASSERT_NE(handler, nullptr);
        // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message, which
        // shows the file name instead.
        EXPECT_TRUE(ReadThrough(*handler, path) == bytes) << name;
    }
}

// One error per case: the document, the object and the field path, and the
// previous Data folder left as it was.
TEST_F(StandInProjectBuild, BadContentStopsWithOneClearErrorAndLeavesTheDestination)
{
    using nlohmann::json;
    // One way to break the project and the place where the build must report it. The object is
    // empty when the error lies in project.json, which is no object's own document. Document,
    // object and field are compared in full.
    struct Case
    {
        const char* m_What;
        std::function<void(StandInProject&)> m_Edit;
        const char* m_Document;
        const char* m_Object;
        const char* m_Field;
        const char* m_Message; // a part of the message
    };
    // The json& return type matters: without it the lambda would return a copy, and an edit would
    // never reach the project. Index 0 is "root" and index 1 is "rock".
    auto sceneObject = [](StandInProject& project, int index) -> json& { return project.m_Scene["objects"][index]; };
    // The second component of the root's first child, the object with the id "filter". It depends
    // on the order in which StandInProject lists children and components.
    auto filter = [](StandInProject& project) -> json& { return project.m_Scene["objects"][0]["children"][0]["components"][1]; };
    // An upgrade pool whose layout (under the field) has the given nodes.
    auto pool = [](StandInProject& project, const char* field, json nodes)
    {
        // The field name is a parameter, so the same holder serves each layout field, and the
        // expected field path changes with it.
        json fields = {{field, {{"kind", 3}, {"nodes", std::move(nodes)}}}};
        project.m_Scene["objects"].push_back(
            {{"id", "poolHolder"},
             {"class", "GameObject"},
             {"components", json::array({{{"id", "pool"}, {"class", "ScriptBehaviour"}, {"script", "Game.UpgradePool"},
                                          {"fields", fields}}})}});
    };
    // Twenty slots in rows of four make five complete rows, 0 to 19, so slot 20 is the first one
    // missing from the sixth. A row's first slot has no links; slot 5, for example, links to 4 and
    // 0. No link points forward, so the order check has nothing to report and the missing row is
    // the error found.
    json rows = json::array();
    for (int slot = 0; slot < 20; ++slot)
        rows.push_back(slot % 4 == 0 ? json{{"slot", slot}} : json{{"slot", slot}, {"links", {slot - 1, 0}}});
    // Each edit brings in a single error, since the build reports one and a second could hide the
    // one meant. Values are picked to miss narrowly where a range is involved: 300 is a valid
    // integer but exceeds the 255 that a UInt8 holds.
    const Case cases[] = {
        {"unknown class", [&](StandInProject& p) { sceneObject(p, 1)["class"] = "Boulder"; },
         "scenes/Arena.scene.json", "rock", "class", "\"Boulder\" is no class"},
        {"unknown field", [&](StandInProject& p) { filter(p)["fields"]["m_Mesh2"] = 1; },
         "scenes/Arena.scene.json", "filter", "fields.m_Mesh2", "has no field \"m_Mesh2\""},
        {"wrong kind", [&](StandInProject& p) { sceneObject(p, 0)["fields"]["m_IsActive"] = "yes"; },
         "scenes/Arena.scene.json", "root", "fields.m_IsActive", "expects true or false"},
        {"wrong kind in an array", [&](StandInProject& p) { p.m_Managers["objects"][6]["fields"]["tags"][0] = 5; },
         "project/managers.json", "tags", "fields.tags[0]", "expects a string"},
        {"number outside its stored type", [&](StandInProject& p) { filter(p)["fields"]["m_Flags"] = 300; },
         "scenes/Arena.scene.json", "filter", "fields.m_Flags", "300 does not fit the field's stored type \"UInt8\""},
        {"unknown reference id", [&](StandInProject& p) { filter(p)["fields"]["m_Mesh"] = {{"ref", "pebble"}}; },
         "scenes/Arena.scene.json", "filter", "fields.m_Mesh", "no object has the id \"pebble\""},
        {"reference of the wrong class", [&](StandInProject& p) { filter(p)["fields"]["m_Mesh"] = {{"ref", "root"}}; },
         "scenes/Arena.scene.json", "filter", "fields.m_Mesh", "refers to a GameObject where the field holds Mesh"},
        {"duplicate id", [&](StandInProject& p) { sceneObject(p, 2)["id"] = "rock"; },
         "scenes/Arena.scene.json", "rock", "id", "is used by an earlier object"},
        {"manager class with no table index", [&](StandInProject& p) { p.m_Managers["objects"].push_back({{"id", "render"}, {"class", "RenderSettings"}}); },
         "project/managers.json", "render", "class", "RenderSettings has no index among the global managers of the manager table"},
        {"manager given twice", [&](StandInProject& p) { p.m_Managers["objects"].push_back({{"id", "tags2"}, {"class", "TagManager"}}); },
         "project/managers.json", "tags2", "class", "a second TagManager manager"},
        {"global manager in a scene", [&](StandInProject& p) { p.m_Scene["objects"].push_back({{"id", "time"}, {"class", "TimeManager"}}); },
         "scenes/Arena.scene.json", "time", "class", "belongs in a managers document"},
        {"document path leaving the content folder", [&](StandInProject& p) { p.m_Project["scenes"][0] = "../Arena.scene.json"; },
         "project.json", "", "scenes[0]", "leaves the content folder"},
        {"absolute document path", [&](StandInProject& p) { p.m_Project["managers"][0] = "/etc/hostname"; },
         "project.json", "", "managers[0]", "is not a relative content path"},
        {"asset path leaving the content folder",
         [&](StandInProject& p) { sceneObject(p, 1)["fields"]["m_Texture"] = {{"asset", "../project/managers.json#sharedTexture"}}; },
         "scenes/Arena.scene.json", "rock", "fields.m_Texture", "leaves the content folder"},
        {"game objects nested deeper than the limit",
         [&](StandInProject& p)
         {
             // deep0 holds deep1, which holds deep2 ... deep1100.
             json chain = {{"id", "deep1100"}, {"class", "GameObject"}};
             // Built from the inside out: each pass wraps the chain so far in a new parent, so
             // deep0 ends up outermost. Counted from deep0 as level 0, deep1024 is the last one
             // allowed and deep1025 is the first too deep, which is why the error names it and not
             // the innermost object.
             for (int level = 1099; level >= 0; --level)
                 chain = {{"id", "deep" + std::to_string(level)}, {"class", "GameObject"}, {"children", json::array({chain})}};
             p.m_Scene["objects"].push_back(chain);
         },
         "scenes/Arena.scene.json", "deep1025", "children", "game objects nest deeper than 1024 levels"},
        {"link field set by hand", [&](StandInProject& p) { filter(p)["fields"]["m_GameObject"] = nullptr; },
         "scenes/Arena.scene.json", "filter", "fields.m_GameObject", "is filled from the nesting"},
        {"upgrade layout with a prerequisite placed after its dependant",
         [&](StandInProject& p)
         { pool(p, "kind3Layout", {{{"slot", 0}}, {{"slot", 2}, {"links", {3, 0}}}, {{"slot", 3}, {"links", {0, 0}}}}); },
         "scenes/Arena.scene.json", "pool", "fields.kind3Layout.nodes", "slot 2 names prerequisite slot 3, which comes after it"},
        {"upgrade layout naming a slot it lacks",
         [&](StandInProject& p) { pool(p, "kind4Layout", {{{"slot", 0}}, {{"slot", 1}, {"links", {7}}}}); },
         "scenes/Arena.scene.json", "pool", "fields.kind4Layout.nodes", "prerequisite slot 7, which the layout lacks"},
        {"grouped upgrade grid short of its six rows", [&](StandInProject& p) { pool(p, "kind2Layout", rows); },
         "scenes/Arena.scene.json", "pool", "fields.kind2Layout.nodes", "lacks slot 20"},
    };

    // Shared by all cases and by the broken document after the loop, so that the final count can
    // expect this one entry in the output folder.
    const std::string destination = m_Output.Path("Data");
    for (const Case& test : cases)
    {
        // Adds the case's name to any failure reported in this pass, since the checks below are
        // the same for each case.
        SCOPED_TRACE(test.m_What);
        // A previous build's folder, which must survive the failed one.
        std::filesystem::remove_all(destination);
        std::filesystem::create_directories(destination);
        { std::ofstream(destination + "/level0") << "previous"; }

        // A new project and a new content folder for each case, so that an edit does not carry
        // over into the next one.
        StandInProject project;
        test.m_Edit(project);
        ContentFolder content;
        project.WriteTo(content);
        const BuildResult result = Build(content.Root(), destination);

        // Ends the whole test, not just this case: without an error the comparisons below would
        // have nothing to compare.
        ASSERT_FALSE(result.Succeeded());
        EXPECT_EQ(result.m_Error.m_Document, test.m_Document);
        EXPECT_EQ(result.m_Error.m_Object, test.m_Object);
        EXPECT_EQ(result.m_Error.m_Field, test.m_Field);
        EXPECT_NE(result.m_Error.m_Message.find(test.m_Message), std::string::npos) << result.m_Error.m_Message;
        // Compares the folder's full contents, so a changed byte, a missing file and a newly
        // written file are all noticed.
        EXPECT_EQ(ReadFolder(destination), (std::map<std::string, std::string>{{"level0", "previous"}}));
        // The list of built files must be empty too, so a caller cannot take files of a failed
        // build for written ones.
        EXPECT_TRUE(result.m_Files.empty());
    }

    // A document that is no JSON at all.
    ContentFolder content;
    // Must come before the broken text is written, or the project's own scene document would
    // replace it. The text breaks off where the value of "id" should follow.
    m_Project.WriteTo(content);
    content.Write("scenes/Arena.scene.json", "{\"objects\": [ {\"id\": ");
    const BuildResult broken = Build(content.Root(), destination);
    EXPECT_EQ(broken.m_Error.m_Document, "scenes/Arena.scene.json");
    EXPECT_NE(broken.m_Error.m_Message.find("is not valid JSON"), std::string::npos) << broken.m_Error.m_Message;
    // The "previous" file is the one that the loop's last case put there; this failed build must
    // leave it as well.
    EXPECT_EQ(ReadFolder(destination), (std::map<std::string, std::string>{{"level0", "previous"}}));
    // No build folder is left beside the destination.
    const auto entries = std::filesystem::directory_iterator(m_Output.Path(""));
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}
// A Resources document's key: its path below the first Resources folder,
// without ".json", in lower case; other paths have none.
TEST(ResourcesContent, KeysComeFromThePathBelowTheResourcesFolder)
{
    // Only the final ".json" is cut, so "a.b.json" keeps its inner dot. The first Resources folder
    // decides, and a second one below it becomes part of the key. The folder name must match as a
    // whole, which rules out MyResources and Resources2, and a file named just ".json" leaves no
    // key at all.
    const std::pair<const char*, const char*> cases[] = {
        {"Resources/Sprites/Hero.json", "sprites/hero"},
        {"Art/Resources/Meshes/Quad.json", "meshes/quad"},
        {"Resources/a.b.json", "a.b"},
        {"Resources/Inner/Resources/x.json", "inner/resources/x"},
        {"MyResources/x.json", ""},
        {"Resources2/x.json", ""},
        {"Resources/x.txt", ""},
        {"Resources/.json", ""},
        {"scenes/Main.scene.json", ""},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(DataWriter::ResourceKeyOfPath(path), key) << path;
}

// Resources documents that cannot be built stop the build with their error.
TEST_F(StandInProjectBuild, ResourcesDocumentsThatCannotBeBuiltAreRefused)
{
    // The flag says whether project.json names the document too; the text is the document itself.
    struct Case
    {
        const char* m_What;
        bool m_ListInProject;
        const char* m_Text;
        const char* m_Message;
    };
    // The first and last cases use the same document. Only the listing in project.json differs, so
    // it alone decides which error comes up.
    const Case cases[] = {
        {"also named by project.json", true, R"({"objects": [{"id": "a", "class": "Texture2D"}]})",
         "lies in a Resources folder and is also named by project.json"},
        {"a global manager", false, R"({"objects": [{"id": "t", "class": "TimeManager"}]})",
         "belongs in a managers document"},
        // This program links no catalogue class: the player's data writer does.
        {"no catalogue class", false, R"({"objects": [{"id": "a", "class": "Texture2D"}]})",
         "this program cannot make their catalogue"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_What);
        StandInProject project;
        if (test.m_ListInProject)
            project.m_Project["managers"].push_back("Resources/a.json");
        // Written after the project list was changed, because WriteTo is what puts project.json
        // into the folder.
        ContentFolder content;
        project.WriteTo(content);
        content.Write("Resources/a.json", test.m_Text);
        const BuildResult result = Build(content.Root(), m_Output.Path("Data"));
        ASSERT_FALSE(result.Succeeded());
        EXPECT_NE(result.m_Error.m_Message.find(test.m_Message), std::string::npos) << result.m_Error.m_Message;
    }
}
// A document belongs to the nearest folder above it with a project file of
// its own: a project nested in the built one resolves its files itself.
TEST(ResourcesContent, ADocumentBelongsToTheNearestProjectAboveIt)
{
    // Three projects, one inside the other. Tests/Deeper gets no project file of its own, so it is
    // a plain folder of the Tests project.
    ContentFolder content;
    content.Write("project.json", R"({"scenes": []})");
    content.Write("Tests/project.json", R"({"scenes": []})");
    content.Write("Tests/Deeper/Inner/project.json", R"({"scenes": []})");
    // The empty string stands for the content root's own project. Tests/Deeper/Resources/b.json
    // passes Tests/Deeper, finds no project file there and goes up to Tests. Testsuite merely
    // begins with the same letters as Tests, so a comparison of text prefixes would give the wrong
    // owner. The listed documents are not created; the project files decide.
    const std::pair<const char*, const char*> cases[] = {
        {"Resources/a.json", ""},
        {"scenes/Main.json", ""},
        {"Tests/Resources/Tween/Speaker.json", "Tests"},
        {"Tests/Deeper/Resources/b.json", "Tests"},
        {"Tests/Deeper/Inner/Resources/c.json", "Tests/Deeper/Inner"},
        {"Testsuite/Resources/d.json", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(DataWriter::ProjectFolderOfDocument(content.Root(), path), folder) << path;
}
} // namespace
} // namespace Nuvra::Testing
