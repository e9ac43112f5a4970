// Shaders built from their Vornish text in the content folder: packed with
// the GLSL sources beside it and loaded back under the name the text gives;
// a file that is missing, outside the content folder, naming a source
// outside its own folder, or not parsing fails the build with "source".

#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/ShaderSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

// A file that cannot be opened gives an empty text, not an error. In SetUp an empty shader text is
// then caught by the search for the shader's name.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test works in a content folder and an output folder of its own, so what one test writes
// cannot feed another's build.
class ShaderSourceBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The builder has to know this fixture's root before a test calls BuildDataFolder, since
        // the scenes give their "source" paths relative to it.
        RegisterShaderSourceBuilder(m_Content.Root());
        // The engine's unlit texture shader under another name, its sources beside it.
        std::string text = ReadText(std::string(NUVRA_SHADER_CONTENT) + "/Unlit-Texture.shader");
        // The quotes belong to the search, so the match is the whole quoted name and not part of a
        // longer one. Its 13 characters and two quotes make the 15 that the replace below takes
        // out.
        const size_t name = text.find("\"Unlit/Texture\"");
        ASSERT_NE(name, std::string::npos);
        text.replace(name, 15, "\"Sample/Glow\"");
        m_Content.Write("Shaders/Glow.shader", text);
        // Nothing but the name changes in the copied text, so the sources it refers to must keep
        // their file names and lie in the same folder.
        for (const char* source : {"UnlitTexture.gles.glsl", "UnlitTexture.gles3.glsl", "ShadowCaster.gles.glsl",
                                   "ShadowCaster.gles3.glsl"})
            m_Content.Write(std::string("Shaders/") + source, ReadText(std::string(NUVRA_SHADER_CONTENT) + "/" + source));
    }
    // The other suites build the sample, whose root the environment gave.
    void TearDown() override { RegisterShaderSourceBuilder(NUVRA_SAMPLE_CONTENT_DIR); }

    void WriteScene(const nlohmann::json& object)
    {
        nlohmann::json scene;
        scene["objects"] = nlohmann::json::array({object});
        WriteOneSceneProject(m_Content, scene);
    }

    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(ShaderSourceBuild, TheShaderLoadsBackUnderItsNameWithItsPrograms)
{
    WriteScene(nlohmann::json::parse(R"({"id": "glow", "class": "Shader", "source": "Shaders/Glow.shader"})"));
    const BuildResult result = BuildDataFolder(Options());
    ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
    const BuiltObject& built = FindBuilt(result, "glow");
    LoadedDataFolder loaded(m_Output.Path("Data"));
    // The cast gives null both when nothing was loaded and when the object is of another class, so
    // the one assertion covers both.
    auto* shader = dynamic_cast<Shader*>(loaded.Load(built.m_File, built.m_PathID));
    ASSERT_NE(shader, nullptr);
    // The expected name is the one written inside the shader text, not the scene's id "glow" or
    // the file name.
    EXPECT_EQ(ParsedShaderName(shader->GetScript().c_str()), "Sample/Glow");
    // The programs travel with the shader: the stored blob and its size.
    const Value* blob = FindField(built.m_Tree, built.m_Value, "m_SubProgramBlob");
    const Value* size = FindField(built.m_Tree, built.m_Value, "decompressedSize");
    ASSERT_NE(blob, nullptr);
    ASSERT_NE(size, nullptr);
    // The blob value wraps one inner value, and the items of that inner value are what the size
    // checks below count.
    ASSERT_EQ(blob->m_Items.size(), 1u);
    EXPECT_GT(blob->m_Items[0].m_Items.size(), 16u);
    // A recorded size larger than the number of stored items shows that the programs were
    // compressed.
    EXPECT_GT(GetUnsignedValue(built.m_Tree, *size), blob->m_Items[0].m_Items.size()) << "compressed";
}

TEST_F(ShaderSourceBuild, ASourceThatDoesNotPackOrParseFailsTheBuild)
{
    m_Content.Write("Shaders/Reaching.shader",
                    "Shader \"Bad\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles \" "
                    "{ $PROGRAM(gles, ../secret.glsl) } } } } }");
    // This file exists inside the content folder, one level above the shader. The case therefore
    // fails because the source lies outside the shader's own folder, not because it is missing.
    m_Content.Write("secret.glsl", "void main() {}");
    m_Content.Write("Shaders/Broken.shader", "Shader \"Broken\" { SubShader { Pass { ");
    // Written beside the content folder so that the path leads to a real file, which leaves its
    // location as the reason for the refusal.
    m_Content.Write("../outside.shader", "Shader \"Outside\" {}");
    // Each row gives the scene object, the field the error must name and a part of the message.
    // The last rows cover a source of the wrong type, a class that does not take the given field,
    // and both fields given at once.
    const struct
    {
        const char* m_Object;
        const char* m_Field;
        const char* m_Message;
    } cases[] = {
        {R"({"id": "s", "class": "Shader", "source": "Shaders/Missing.shader"})", "source",
         "the shader \"Shaders/Missing.shader\" does not pack: cannot read"},
        {R"({"id": "s", "class": "Shader", "source": "../outside.shader"})", "source", "leaves the content folder"},
        {R"({"id": "s", "class": "Shader", "source": "Shaders/Reaching.shader"})", "source",
         "names the program source '../secret.glsl', which is no file name of its folder"},
        {R"({"id": "s", "class": "Shader", "source": "Shaders/Broken.shader"})", "source",
         "the shader \"Shaders/Broken.shader\" does not parse"},
        {R"({"id": "s", "class": "Shader", "source": 3})", "source", "expects the shader text's path"},
        {R"({"id": "s", "class": "Mesh", "source": "Shaders/Glow.shader"})", "source", "Mesh is not built from source"},
        {R"({"id": "s", "class": "Shader", "geometry": {}})", "geometry", "Shader is not built from geometry"},
        {R"({"id": "s", "class": "Shader", "source": "Shaders/Glow.shader", "geometry": {}})", "source",
         "built from one of"},
    };
    for (const auto& bad : cases)
    {
        WriteScene(nlohmann::json::parse(bad.m_Object));
        const BuildResult result = BuildDataFolder(Options());
        // The checks below read the error of a failed build, so a case that builds ends the test
        // here.
        ASSERT_FALSE(result.Succeeded()) << bad.m_Object;
        EXPECT_EQ(result.m_Error.m_Object, "s") << bad.m_Object;
        EXPECT_EQ(result.m_Error.m_Field, bad.m_Field) << bad.m_Object;
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos)
            << bad.m_Object << ": " << result.m_Error.m_Message;
        // This can be asked after every case because no case is meant to succeed, so no earlier
        // round leaves a data folder behind.
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data")));
    }
}
} // namespace
} // namespace Nuvra::Testing
