// Where the registry meets the shaders: the built-in resources file the data
// writer packs is served through the engine's built-in resource query, so
// the shader module's error and clear shaders come from that file.

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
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
    ASSERT_TRUE(DataWriter::WriteBuiltinResources(NUVRA_SHADER_CONTENT, path, error, &rows)) << error;
    EXPECT_EQ(rows, 6u) << "error, clear, text and the three GUI shaders";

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
                            "Internal-GUITextureBlit.shader"})
        EXPECT_NE(registry.GetResource(ClassIDs::Shader, gui), nullptr) << gui;

    SetBuiltinResourceQuery(previous);
    registry.UnloadAllResources();
    EXPECT_EQ(FindInObjectIDMap(registry.GetResourceInstanceID(ClassIDs::Shader, "Internal-Clear.shader")), nullptr);
}
} // namespace
} // namespace Nuvra
