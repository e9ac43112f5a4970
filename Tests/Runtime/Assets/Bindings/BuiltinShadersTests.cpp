// Where the registry meets the shaders: the built-in resources file the data
// writer packs is served through the engine's built-in resource query, so
// the shader module's error and clear shaders come from that file, and the
// primitive meshes built from their documents load from it.

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tools/DataWriter/BuiltinResourcesWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Nuvra
{
namespace
{
TEST(BuiltinShaders, TheWrittenFileAnswersTheShaderModulesBuiltinRequests)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("nuvra default resources");
    std::string error;
    size_t rows = 0;
    // The empty font and mesh arguments leave those rows out, so only the shaders and the sprite
    // material are written.
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, "", "", path, error, &rows)) << error;
    // Nineteen shaders and one material. Adding a built-in shader changes this number and also the
    // 23 in the font test.
    EXPECT_EQ(rows, 20u) << "error, clear, text, the three GUI shaders, the blit copy, the depth-normals, the "
                            "deferred depth-normals combine, the screen-space shadow collector, the unlit and lit "
                            "texture shaders, the sprite, screen texture, halo and flare shaders, the two deferred "
                            "lighting shaders, the deferred reflections shader and the sprite material";

    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    // The registry asks for the file by this library path, so the remap must be in place before
    // the first resource is loaded.
    manager.SetPathRemap("library/nuvra default resources", path.c_str());
    BuiltinResourceRegistry registry;
    registry.RegisterBuiltinResources();
    // The query is global while the registry is a local of this test, so the earlier query is kept
    // here and put back before the registry goes out of scope.
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&registry);

    // Asked for only after the query is installed, since the shader module finds its built-in
    // shaders through it.
    Shader* errorShader = Shader::GetErrorShader();
    Shader* clearShader = Shader::GetClearShader();
    ASSERT_NE(errorShader, nullptr);
    ASSERT_NE(clearShader, nullptr);
    // Equal instance IDs show that the shader module was given the file's row and not some other
    // shader.
    EXPECT_EQ(errorShader->GetInstanceID(), registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-ErrorShader.shader"));
    EXPECT_EQ(clearShader->GetInstanceID(), registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-Clear.shader"));
    // The mask demands every bit of 61 but lets other flags be set as well.
    EXPECT_EQ(errorShader->GetHideFlags() & 61u, 61u) << "the written flags survive the read";
    for (const char* gui : {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                            "Internal-GUITextureBlit.shader", "Internal-BlitCopy.shader",
                            "Camera-DepthNormalTexture.shader", "Unlit-Texture.shader", "Lit-Texture.shader", "Sprites-Default.shader",
                            "Internal-GUITexture.shader", "Internal-Halo.shader", "Internal-Flare.shader"})
        EXPECT_NE(registry.GetResource(ClassIDs::Shader, gui), nullptr) << gui;
    // The sprite renderer's default material, on the sprite shader.
    auto* spriteMaterial = static_cast<Material*>(registry.GetResource(ClassIDs::Material, "Sprites-Default.mat"));
    ASSERT_NE(spriteMaterial, nullptr);
    // Comparing pointers checks that the material's stored reference leads to the very shader the
    // registry serves, not to a second copy.
    EXPECT_EQ(spriteMaterial->GetShader(), registry.GetResource(ClassIDs::Shader, "Sprites-Default.shader"));

    SetBuiltinResourceQuery(previous);
    registry.UnloadAllResources();
    // The registry can still name the ID after unloading, but no live object may have it. The
    // shader and material pointers above must not be used from here on.
    EXPECT_EQ(FindInObjectIDMap(registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-Clear.shader")), nullptr);
}
// Text without a font of its own draws with the built-in "Arial.ttf": the
// font row holds a face, and its texture and material rows come with it.
TEST(BuiltinShaders, TheDefaultFontIsWrittenWithItsFaceTextureAndMaterial)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("nuvra default resources");
    std::string error;
    size_t rows = 0;
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, NUVRA_DEFAULT_FONT_FACE, "", path, error, &rows))
        << error;
    // The 20 rows of the run without a font, plus three that the face brings: 20 + 3 = 23.
    EXPECT_EQ(rows, 23u) << "the nineteen shaders, the sprite material, then the font, its texture and its material";

    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    manager.SetPathRemap("library/nuvra default resources", path.c_str());
    BuiltinResourceRegistry registry;
    registry.RegisterBuiltinResources();
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&registry);

    Font* font = dynamic_pptr_cast<Font>(registry.GetResource(ClassIDs::Font, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    // The face is the whole TrueType file: it opens with the format's version word.
    ASSERT_GT(font->m_FontData.size(), 4u);
    // The explicit length of 4 is needed because the literal starts with a zero byte; without it
    // the expected string would be empty.
    EXPECT_EQ(std::string(font->m_FontData.data(), 4), std::string("\0\1\0\0", 4));
    // Font, texture and material share the name "Arial.ttf", so the class ID is what tells the
    // three rows apart.
    Object* texture = registry.GetResource(ClassIDs::Texture2D, "Arial.ttf");
    Object* material = registry.GetResource(ClassIDs::Material, "Arial.ttf");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(font->m_Texture.GetInstanceID(), texture->GetInstanceID());
    EXPECT_EQ(font->m_DefaultMaterial.GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(static_cast<Material*>(material)->GetShader(), registry.GetResource(ClassIDs::Shader, "Font.shader"));

    SetBuiltinResourceQuery(previous);
    registry.UnloadAllResources();
}

TEST(BuiltinShaders, AMissingFaceFileFailsWithItsName)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("nuvra default resources");
    std::string error;
    // The folder is new and nothing creates this face file, so the write has to fail and report
    // which file it wanted.
    EXPECT_FALSE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, folder.Path("missing.ttf"), "", path, error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}

// The primitive meshes: every mesh row of the table has a document, the
// "New-" rows share their plain forms' shapes, and every triangle winds
// clockwise seen from outside, which is what the renderer draws as front.
TEST(BuiltinShaders, EveryPrimitiveMeshLoadsWithItsTrianglesFacingOutward)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("nuvra default resources");
    std::string error;
    size_t rows = 0;
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, "", NUVRA_BUILTIN_MESH_CONTENT, path, error,
                                                  &rows))
        << error;
    // Given the same content arguments as the write, so that both calls cover the same set of
    // rows.
    const std::vector<DataWriter::BuiltinRowReference> listed =
        DataWriter::ListBuiltinRows(NUVRA_SHADER_CONTENT, "", NUVRA_BUILTIN_MESH_CONTENT);
    EXPECT_EQ(listed.size(), rows) << "the listed rows are the written ones";

    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    manager.SetPathRemap("library/nuvra default resources", path.c_str());
    BuiltinResourceRegistry registry;
    registry.RegisterBuiltinResources();
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&registry);

    // A zero vector can't be a direction, so it marks the closed shapes, whose outward direction
    // is worked out for each triangle.
    const Vector3f kFromCentre(0, 0, 0);
    const struct
    {
        // The name the registry is asked for. It differs from the stored object name below:
        // "New-Sphere.fbx" loads a mesh named "Sphere".
        const char* m_Row;
        const char* m_Name;
        uint32_t m_Vertices; // 0: not checked
        Vector3f m_Outward;  // zero: away from the bounds' centre
    } meshes[] = {
        {"Cube.fbx", "Cube", 24, kFromCentre},
        {"Sphere.fbx", "Sphere", 0, kFromCentre},
        {"New-Sphere.fbx", "Sphere", 0, kFromCentre},
        {"Cylinder.fbx", "Cylinder", 0, kFromCentre},
        {"New-Cylinder.fbx", "Cylinder", 0, kFromCentre},
        {"Capsule.fbx", "Capsule", 0, kFromCentre},
        {"New-Capsule.fbx", "Capsule", 0, kFromCentre},
        {"Plane.fbx", "Plane", 121, Vector3f(0, 1, 0)},
        {"New-Plane.fbx", "Plane", 121, Vector3f(0, 1, 0)},
        {"Quad.fbx", "Quad", 4, Vector3f(0, 0, -1)},
        {"icosahedron.fbx", "icosahedron", 12, kFromCentre},
        {"icosphere.fbx", "icosphere", 162, kFromCentre},
        {"pyramid.fbx", "pyramid", 5, kFromCentre},
    };
    for (const auto& expected : meshes)
    {
        Mesh* mesh = dynamic_pptr_cast<Mesh>(registry.GetResource(ClassIDs::Mesh, expected.m_Row));
        ASSERT_NE(mesh, nullptr) << expected.m_Row;
        EXPECT_STREQ(mesh->GetName(), expected.m_Name) << expected.m_Row;
        EXPECT_EQ(mesh->GetHideFlags() & 61u, 61u) << expected.m_Row;
        if (expected.m_Vertices != 0)
        {
            EXPECT_EQ(mesh->GetVertexCount(), expected.m_Vertices) << expected.m_Row;
        }
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        mesh->GetVertices(vertices);
        mesh->GetTriangles(triangles, 0);
        ASSERT_GT(triangles.size(), 0u) << expected.m_Row;
        // The shapes are symmetric about their vertices' mean, but for the
        // pyramid, whose apex sits at the origin and inside lies along +z.
        Vector3f centre(0, 0, 0);
        for (const Vector3f& vertex : vertices)
            centre += vertex / static_cast<float>(vertices.size());
        if (std::string(expected.m_Row) == "pyramid.fbx")
            centre = Vector3f(0, 0, 0.6f);
        // Counted over the whole mesh instead of failing at the first triangle, so a failure shows
        // how much of the shape is wrong.
        int inward = 0;
        // Three indices make one triangle, and the bound i + 2 keeps the last read inside the
        // array.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        {
            const Vector3f a = vertices[triangles[i]], b = vertices[triangles[i + 1]], c = vertices[triangles[i + 2]];
            // A closed shape uses the direction from its centre to the triangle's middle. Plane
            // and Quad need a fixed direction: their centre lies in their own surface, so that
            // vector would be at right angles to the normal and each dot product would be zero.
            const Vector3f outward = expected.m_Outward == kFromCentre ? (a + b + c) / 3.0f - centre : expected.m_Outward;
            // With a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1), and its
            // dot product with the quad's outward (0,0,-1) is 1, so it passes. Swapping b and c
            // gives -1. A triangle without area gives 0 and is counted as inward too.
            if (Dot(Cross(b - a, c - a), outward) <= 0.0f)
                ++inward;
        }
        EXPECT_EQ(inward, 0) << expected.m_Row << " has triangles facing inward";
    }

    SetBuiltinResourceQuery(previous);
    registry.UnloadAllResources();
}

TEST(BuiltinShaders, ABadMeshDocumentFailsNamingTheRowAndField)
{
    TemporaryFolder folder;
    // The stream below doesn't create directories, so the folder has to exist first.
    std::filesystem::create_directories(folder.Path("Meshes"));
    // Three vertices allow indices 0 to 2, so the 3 at position 2 is out of range, and that
    // position is what the error must name. The stream is a temporary, closed at the end of the
    // statement, so the document is complete on disk before the writer reads it.
    std::ofstream(folder.Path("Meshes/Quad.json"))
        << R"({"name": "Quad", "geometry": {"vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1, 3]}})";
    std::string error;
    EXPECT_FALSE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, "", folder.Path("Meshes"),
                                                   folder.Path("nuvra default resources"), error));
    // The error names the table's row, "Quad.fbx", although the document that was read is
    // Quad.json.
    EXPECT_NE(error.find("built-in mesh 'Quad.fbx'"), std::string::npos) << error;
    EXPECT_NE(error.find("geometry.indices[2]"), std::string::npos) << error;
    // A failed write must not leave an output file that a later load could take for a complete
    // one.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("nuvra default resources")));
}
} // namespace
} // namespace Nuvra
