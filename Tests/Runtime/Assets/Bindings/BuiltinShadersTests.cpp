// Where the registry meets the shaders: the built-in resources file the data
// writer packs is served through the engine's built-in resource query, so
// the shader module's error and clear shaders come from that file.

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tools/DataWriter/BuiltinResourcesWriter.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, "", path, error, &rows)) << error;
    EXPECT_EQ(rows, 8u) << "error, clear, text, the three GUI shaders, the blit copy and the depth-normals shader";

    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    manager.SetPathRemap("library/nuvra default resources", path.c_str());
    BuiltinResourceRegistry registry;
    registry.RegisterBuiltinResources();
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(&registry);

    Shader* errorShader = Shader::GetErrorShader();
    Shader* clearShader = Shader::GetClearShader();
    ASSERT_NE(errorShader, nullptr);
    ASSERT_NE(clearShader, nullptr);
    EXPECT_EQ(errorShader->GetInstanceID(), registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-ErrorShader.shader"));
    EXPECT_EQ(clearShader->GetInstanceID(), registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-Clear.shader"));
    EXPECT_EQ(errorShader->GetHideFlags() & 61u, 61u) << "the written flags survive the read";
    for (const char* gui : {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader",
                            "Internal-GUITextureBlit.shader", "Internal-BlitCopy.shader",
                            "Camera-DepthNormalTexture.shader"})
        EXPECT_NE(registry.GetResource(ClassIDs::Shader, gui), nullptr) << gui;

    SetBuiltinResourceQuery(previous);
    registry.UnloadAllResources();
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
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, NUVRA_DEFAULT_FONT_FACE, path, error, &rows))
        << error;
    EXPECT_EQ(rows, 11u) << "the eight shaders, then the font, its texture and its material";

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
    EXPECT_EQ(std::string(font->m_FontData.data(), 4), std::string("\0\1\0\0", 4));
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
    EXPECT_FALSE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, folder.Path("missing.ttf"), path, error));
    EXPECT_NE(error.find("missing.ttf"), std::string::npos) << error;
}
} // namespace
} // namespace Nuvra
