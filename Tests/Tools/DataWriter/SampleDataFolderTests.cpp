// The sample content built by the data writer's core and loaded back, in a
// binary that registers the classes the data writer program registers (the
// sample holds cameras, text, physics bodies and the modules' managers).

#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Platform/ProceduralKit/KitSubstanceBinding.h"
#include "Tools/ProceduralGen/ProceduralDescription.h"
#include "Tools/DataWriter/BuiltinResourcesWriter.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

// The file and path ID of the built object an instance ID of the build names.
bool LocateBuilt(const BuildResult& result, int32_t instanceID, std::string& file, int64_t& pathID)
{
    for (const BuiltObject& object : result.m_Objects)
    {
        if (object.m_InstanceID == instanceID)
        {
            file = object.m_File;
            pathID = object.m_PathID;
            return true;
        }
    }
    return false;
}

struct ReferenceMatch
{
    const BuildResult* m_Result;
    LoadedDataFolder* m_Loaded;
};

// A built reference and a loaded one are the same when they name the same
// (file, path ID), or are both null. A reference into the built-in
// resources file is no built object: it must load as one into that file
// (the test checks the rows it names itself).
bool SameReference(int32_t built, int32_t loaded, void* userData)
{
    auto* match = static_cast<ReferenceMatch*>(userData);
    if (built == 0 || loaded == 0)
        return built == loaded;
    std::string builtFile, loadedFile;
    int64_t builtPathID = 0, loadedPathID = 0;
    if (!match->m_Loaded->Locate(loaded, loadedFile, loadedPathID))
        return false;
    if (!LocateBuilt(*match->m_Result, built, builtFile, builtPathID))
        return loadedFile == BuiltinResourceRegistry::kResourceFilePath;
    return builtFile == loadedFile && builtPathID == loadedPathID;
}

// The build with the built-in resources file beside it, as the data writer
// program makes it (without the default font, which the sample does not name).
BuildResult BuildWithBuiltins(BuildOptions& options, const std::string& builtinFile)
{
    std::string error;
    EXPECT_TRUE(ListBuiltinShaders(NUVRA_SHADER_CONTENT, options.m_BuiltinShaders, error)) << error;
    options.m_BuiltinResourcesPath = BuiltinResourceRegistry::kResourceFilePath;
    options.m_BuiltinRows = ListBuiltinRows(NUVRA_SHADER_CONTENT, "", NUVRA_BUILTIN_MESH_CONTENT);
    BuildResult result = BuildDataFolder(options);
    if (result.Succeeded())
    {
        EXPECT_TRUE(WriteBuiltinResources(NUVRA_SHADER_CONTENT, "", NUVRA_BUILTIN_MESH_CONTENT, builtinFile, error))
            << error;
    }
    return result;
}

// Drops the script assembly manager and script components from a document's
// object lists, at every depth.
void StripScripts(nlohmann::json& node)
{
    if (!node.is_object())
        return;
    for (const char* list : {"objects", "components", "children"})
    {
        if (!node.contains(list) || !node[list].is_array())
            continue;
        nlohmann::json& items = node[list];
        for (size_t index = items.size(); index-- > 0;)
        {
            const nlohmann::json& item = items[index];
            if (item.contains("script") || item.value("class", "") == "ScriptAssemblyManager")
                items.erase(index);
            else
                StripScripts(items[index]);
        }
    }
}

// The sample's content without its script parts: script components need
// the script classes that the data writer program links (its own tests
// build them), which this binary does not.
std::string SampleWithoutScripts(const ContentFolder& content)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(NUVRA_SAMPLE_CONTENT_DIR))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        nlohmann::json document = nlohmann::json::parse(file);
        StripScripts(document);
        content.Write(fs::relative(entry.path(), NUVRA_SAMPLE_CONTENT_DIR).string(), document.dump(2));
    }
    return content.Root();
}

TEST(DataFolderBuild, EverySampleObjectLoadsBackAsItsDocumentSays)
{
    TemporaryFolder output;
    ContentFolder content;
    BuildOptions options;
    options.m_ContentRoot = SampleWithoutScripts(content);
    options.m_Destination = output.Path("Data");
    const std::string builtinFile = output.Path("Data") + "/" + kBuiltinResourcesFileName;
    const BuildResult result = BuildWithBuiltins(options, builtinFile);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    LoadedDataFolder loaded(output.Path("Data"));
    GetPersistentManager().SetPathRemap(BuiltinResourceRegistry::kResourceFilePath, builtinFile.c_str());

    // Each object as loaded by the persistent manager holds what the build
    // gave it, references included (compared by the file and path ID they name).
    ReferenceMatch match{&result, &loaded};
    for (const BuiltObject& built : result.m_Objects)
    {
        Object* object = loaded.Load(built.m_File, built.m_PathID);
        ASSERT_NE(object, nullptr) << built.m_File << " #" << built.m_PathID;
        EXPECT_EQ(object->GetClassID(), built.m_ClassID);
        // A loaded shader keeps its programs only in their parsed form, so
        // its stored form cannot be read back from it: it must parse under
        // the name its text gives.
        if (const auto* shader = dynamic_cast<const Shader*>(object))
        {
            EXPECT_TRUE(shader->IsSupported()) << built.m_ID;
            const std::string name = shader->GetName();
            EXPECT_TRUE(name == "Skybox/6 Sided" || name == "Sample/Procedural Points") << built.m_ID << ": " << name;
            continue;
        }
        TypeTree tree;
        Value value;
        DecodeObject(*object, tree, value);
        std::string difference;
        EXPECT_TRUE(ValuesEqual(tree, built.m_Value, value, difference, &SameReference, &match))
            << built.m_Document << " " << built.m_ID << ": " << difference;
    }

    // What the documents say, checked on the live objects: names, layers,
    // Euler angles, arrays of numbers; left-out fields keep their reset values.
    auto& player = *static_cast<GameObject*>(loaded.Load("level0", FindBuilt(result, "player").m_PathID));
    EXPECT_STREQ(player.GetName(), "Player");
    EXPECT_EQ(player.GetLayer(), 8u);
    EXPECT_TRUE(player.IsActive());
    auto& playerTransform = *static_cast<Transform*>(loaded.Load("level0", FindBuilt(result, "playerTransform").m_PathID));
    EXPECT_EQ(playerTransform.GetLocalPosition(), Vector3f(0.0f, 0.5f, -2.0f));
    EXPECT_NEAR(playerTransform.GetLocalRotation().y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(playerTransform.GetLocalRotation().w, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(playerTransform.GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    auto& hudRect = *static_cast<RectTransform*>(loaded.Load("level0", FindBuilt(result, "hudRect").m_PathID));
    EXPECT_EQ(hudRect.GetAnchorMax(), Vector2f(1.0f, 1.0f));
    EXPECT_EQ(hudRect.GetSizeDelta(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(hudRect.GetPivot(), Vector2f(0.5f, 0.5f));

    // The hierarchy's links form cycles (father and children) and survive.
    auto& world = *static_cast<Transform*>(loaded.Load("level0", FindBuilt(result, "worldTransform").m_PathID));
    ASSERT_EQ(world.GetChildrenCount(), 2u);
    EXPECT_EQ(&world.GetChild(0), &playerTransform);
    EXPECT_EQ(playerTransform.GetParent(), &world);
    EXPECT_EQ(playerTransform.GetGameObjectPtr(), &player);
    EXPECT_EQ(player.QueryComponentDerivedFrom(ClassIDs::Transform), &playerTransform);

    auto& tags = *static_cast<TagManager*>(loaded.Load("globalgamemanagers", 3));
    EXPECT_EQ(tags.StringToTag("Pickup"), 20001);
    EXPECT_STREQ(tags.LayerToString(9), "Enemies");
    EXPECT_STREQ(tags.LayerToString(4), "Water");

    // The spinner's cube: the built-in cube mesh, and a Resources material
    // on the built-in unlit texture shader drawing the sample's PNG, decoded
    // at its size with its mip chain.
    auto& filter = *static_cast<MeshFilter*>(loaded.Load("level0", FindBuilt(result, "playerMesh").m_PathID));
    std::string file;
    int64_t pathID = 0;
    ASSERT_TRUE(loaded.Locate(filter.GetSharedMeshID(), file, pathID));
    EXPECT_EQ(file, BuiltinResourceRegistry::kResourceFilePath);
    EXPECT_EQ(pathID, 10202) << "the row of Cube.fbx";
    auto& material = *static_cast<Material*>(loaded.Load("resources.assets", FindBuilt(result, "crateMaterial").m_PathID));
    ASSERT_TRUE(material.GetShader() != nullptr && loaded.Locate(material.GetShader()->GetInstanceID(), file, pathID));
    EXPECT_EQ(pathID, 10755) << "the row of Unlit-Texture.shader";
    auto* texture = dynamic_cast<Texture2D*>(material.GetTexture(GetShaderPropertyId("_MainTex")));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 64);
    EXPECT_EQ(texture->GetMipmapCount(), 7);
    GetPersistentManager().SetPathRemap(BuiltinResourceRegistry::kResourceFilePath, nullptr);
}

// Content names a row of the built-in resources file by its name; the name
// must be one written row whose class fits the field.
TEST(DataFolderBuild, ABuiltinReferenceNamesOneWrittenRowOfAFittingClass)
{
    const std::vector<BuiltinRowReference> rows = {{10202, "Cube.fbx", ClassIDs::Mesh},
                                                   {10100, "Arial.ttf", ClassIDs::Material},
                                                   {10102, "Arial.ttf", ClassIDs::Font},
                                                   {10755, "Unlit-Texture.shader", ClassIDs::Shader}};
    const struct
    {
        const char* m_Reference;
        bool m_WithFile;
        const char* m_Error; // null: builds
    } cases[] = {
        {R"({"builtin": "Cube.fbx"})", true, nullptr},
        {R"({"builtin": "Sphere.fbx"})", true, "\"Sphere.fbx\" is no resource of the built-in resources file"},
        {R"({"builtin": "Arial.ttf"})", true, "\"Arial.ttf\" names several built-in resources"},
        {R"({"builtin": "Unlit-Texture.shader"})", true, "refers to a Shader where the field holds Mesh"},
        {R"({"builtin": 5})", true, "expects {\"builtin\": \"name\"}"},
        {R"({"builtin": "Cube.fbx"})", false, "this build writes no built-in resources file"},
    };
    for (const auto& c : cases)
    {
        ContentFolder content;
        content.Write("project.json", R"({"scenes": ["scenes/Main.json"]})");
        content.Write("scenes/Main.json", std::string(R"({"objects": [{"id": "box", "class": "GameObject",
            "components": [{"id": "boxTransform", "class": "Transform"},
                           {"id": "boxMesh", "class": "MeshFilter", "fields": {"m_Mesh": )") +
                                              c.m_Reference + "}}]}]}");
        TemporaryFolder output;
        BuildOptions options;
        options.m_ContentRoot = content.Root();
        options.m_Destination = output.Path("Data");
        if (c.m_WithFile)
        {
            options.m_BuiltinResourcesPath = BuiltinResourceRegistry::kResourceFilePath;
            options.m_BuiltinRows = rows;
        }
        const BuildResult result = BuildDataFolder(options);
        if (c.m_Error == nullptr)
        {
            EXPECT_TRUE(result.Succeeded()) << c.m_Reference << ": " << result.m_Error.Format();
            continue;
        }
        ASSERT_FALSE(result.Succeeded()) << c.m_Reference;
        EXPECT_EQ(result.m_Error.m_Object, "boxMesh") << c.m_Reference;
        EXPECT_EQ(result.m_Error.m_Field, "fields.m_Mesh") << c.m_Reference;
        EXPECT_NE(result.m_Error.m_Message.find(c.m_Error), std::string::npos)
            << c.m_Reference << ": " << result.m_Error.m_Message;
    }
}

// Stored axes name their keys; each name must reach the player as its code,
// which needs the key table at build time as well.
TEST(DataFolderBuild, CustomInputAxesReachThePlayerWithTheirKeys)
{
    TemporaryFolder output;
    ContentFolder content;
    BuildOptions options;
    options.m_ContentRoot = SampleWithoutScripts(content);
    options.m_Destination = output.Path("Data");
    const std::string managersPath = options.m_ContentRoot + "/project/managers.json";
    nlohmann::json managers = nlohmann::json::parse(std::ifstream(managersPath));
    for (nlohmann::json& object : managers["objects"])
    {
        if (object["class"] != "InputManager")
            continue;
        object["fields"]["m_Axes"] = nlohmann::json::array(
            {{{"m_Name", "Strafe"}, {"negativeButton", "left"}, {"positiveButton", "joystick 2 button 5"},
              {"altNegativeButton", "a"}, {"altPositiveButton", ""}, {"gravity", 3}, {"sensitivity", 3}}});
    }
    content.Write("project/managers.json", managers.dump(2));
    const BuildResult result = BuildWithBuiltins(options, output.Path("Data") + "/" + kBuiltinResourcesFileName);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    auto* input = dynamic_cast<InputManager*>(loaded.Load("globalgamemanagers", kInputManagerIndex + 1));
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GetAxes().size(), 1u);
    const InputAxis& axis = input->GetAxes()[0];
    EXPECT_STREQ(axis.GetName().c_str(), "Strafe");
    EXPECT_EQ(axis.m_NegativeButton, KeyNameToCode("left"));
    EXPECT_EQ(axis.m_NegativeButton, 276);
    EXPECT_STREQ(KeyCodeToName(axis.m_PositiveButton), "joystick 2 button 5");
    EXPECT_EQ(axis.m_AltNegativeButton, KeyNameToCode("a"));
    EXPECT_EQ(axis.m_AltPositiveButton, 0);
    EXPECT_EQ(axis.m_Gravity, 3.0f);
}

TEST(DataFolderBuild, TheShaderNameMapFindsTheBuiltinShadersInTheirOwnFile)
{
    TemporaryFolder output;
    ContentFolder content;
    BuildOptions options;
    options.m_ContentRoot = SampleWithoutScripts(content);
    options.m_Destination = output.Path("Data");
    const std::string builtinFile = output.Path("Data") + "/" + kBuiltinResourcesFileName;
    const BuildResult result = BuildWithBuiltins(options, builtinFile);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    GetPersistentManager().SetPathRemap(BuiltinResourceRegistry::kResourceFilePath, builtinFile.c_str());
    auto* mapper = dynamic_cast<ScriptMapper*>(loaded.Load("globalgamemanagers", kScriptMapperIndex + 1));
    ASSERT_NE(mapper, nullptr);
    // The built-in shaders, the scene's own sky shader and the procedural
    // points' shader.
    EXPECT_EQ(mapper->GetShaders().GetObjectToName().size(), options.m_BuiltinShaders.size() + 2);
    // Each name loads its shader from the built-in resources file on lookup.
    for (const char* name : {"Hidden/InternalClear", "Hidden/InternalErrorShader", "GUI/Text Shader"})
    {
        Shader* shader = mapper->FindShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_STREQ(shader->GetName(), name);
        std::string file;
        int64_t pathID = 0;
        EXPECT_TRUE(loaded.Locate(shader->GetInstanceID(), file, pathID));
        EXPECT_EQ(file, BuiltinResourceRegistry::kResourceFilePath);
    }
    GetPersistentManager().SetPathRemap(BuiltinResourceRegistry::kResourceFilePath, nullptr);
}

// The marble archive holds its description packed, and a marble material
// loaded from the built folder links and generates through the kit.
TEST(DataFolderBuild, TheMarbleMaterialLoadsWithItsPackedArchiveAndGenerates)
{
    TemporaryFolder output;
    ContentFolder content;
    BuildOptions options;
    options.m_ContentRoot = SampleWithoutScripts(content);
    options.m_Destination = output.Path("Data");
    const BuildResult result = BuildWithBuiltins(options, output.Path("Data") + "/" + kBuiltinResourcesFileName);
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();

    LoadedDataFolder loaded(output.Path("Data"));
    SubstanceArchive* archive = nullptr;
    ProceduralMaterial* marble = nullptr;
    for (int64_t pathID : loaded.PathIDs("resources.assets"))
    {
        Object* object = loaded.Load("resources.assets", pathID);
        if (auto* found = dynamic_cast<SubstanceArchive*>(object))
            archive = found;
        if (auto* found = dynamic_cast<ProceduralMaterial*>(object); found != nullptr && found->GetLoadingBehaviour() == 1)
            marble = found;
    }
    ASSERT_NE(archive, nullptr);
    ASSERT_NE(marble, nullptr);
    std::ifstream in(std::string(NUVRA_SAMPLE_CONTENT_DIR) + "/Procedural/Marble.json", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> assembly;
    std::string error;
    ASSERT_TRUE(ProceduralTools::BuildAssembly(text, assembly, error)) << error;
    EXPECT_EQ(archive->GetAssembly(), assembly);
    EXPECT_EQ(marble->GetData().m_PrototypeName, "Marble");
    EXPECT_EQ(marble->GetData().m_Inputs.size(), 4u);
    EXPECT_NE(marble->GetFlags() & kProceduralApplyAll, 0u);
    ASSERT_EQ(marble->GetTextures().size(), 2u);
    ProceduralTexture* diffuse = marble->GetTextures()[0];
    ASSERT_NE(diffuse, nullptr);
    EXPECT_EQ(diffuse->GetOutput().ArchiveUid(), 10u);

    SubstanceSystem* system = CreateSubstanceSystemForTests(ProceduralKit::GetSubstanceKitBinding());
    marble->RebuildTextures();
    ASSERT_TRUE(system->WaitForAll(nullptr));
    EXPECT_FALSE(marble->IsBroken());
    EXPECT_EQ(diffuse->GetUploadState(), kProceduralUploadGenerated);
    EXPECT_EQ(diffuse->GetDataWidth(), 256);
    DestroySubstanceSystem();
}
} // namespace
} // namespace Nuvra::Testing
