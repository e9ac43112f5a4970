#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace Nuvra::Testing
{
namespace
{
struct ProgramRun
{
    int m_ExitCode = -1;
    std::string m_Output;
};

ProgramRun RunDataWriter(const std::string& arguments)
{
    ProgramRun run;
    const std::string command = std::string("'") + NUVRA_DATAWRITER_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        run.m_Output += buffer;
    const int status = pclose(pipe);
    run.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(DataWriterProgram, PrintsEachFileWrittenAndFailsOnBadContent)
{
    TemporaryFolder output;
    const std::string destination = output.Path("Data");
    const ProgramRun built = RunDataWriter(std::string("'") + NUVRA_SAMPLE_CONTENT_DIR + "' '" + destination + "'");
    EXPECT_EQ(built.m_ExitCode, 0) << built.m_Output;
    // The sample's seventeen global managers: the seven start-up managers,
    // tags, delayed calls, the script assembly manager, 3D and 2D physics,
    // audio, the network manager and its master-server interface, the shader
    // name map the writer derives and the Resources catalogue (of the input
    // kit's data).
    EXPECT_NE(built.m_Output.find("globalgamemanagers: 17 objects\n"), std::string::npos) << built.m_Output;
    EXPECT_NE(built.m_Output.find("globalgamemanagers.assets: 1 objects\n"), std::string::npos);
    // The scene's objects (with the chime's source and script, the sound
    // test keys' script, the camera's listener, the sparks' system, the
    // input kit's manager, the menu's toolkit button, tween and script, the
    // render settings and the fog reporter's game object), its script
    // components and the script assets of their classes, the spinner's
    // mesh filter and renderer, and the sparks' renderer; the spinner's
    // legacy-animated child with its transform, Animation component and
    // reporter script (and that script's asset); the crate sprite's game
    // object with its transform and sprite renderer, the badge's with its
    // transform and screen texture, and the camera's GUI layer.
    // The lit floor's game object, transform, mesh filter and renderer, and
    // the sun's game object, transform and light: seven more.
    // The animated character's game object, transform, animator and driver
    // script (and that script's asset), its body's game object, transform,
    // mesh filter and renderer: nine more. The shadow post's game object,
    // transform, mesh filter and renderer: four more. The marble cube's game
    // object, transform, mesh filter and renderer: four more. The social
    // reporter script on the environment object and its script asset: two more.
    // The indirect points' game object, transform, script and its script
    // asset: four more.
    EXPECT_NE(built.m_Output.find("level0: 111 objects\n"), std::string::npos) << built.m_Output;
    // The preload list, the chime's clip, whose sound lies beside them, the
    // sparks' material and the animated child's clip; the sky's shader, its
    // three textures, whose pixels lie beside, and its material; the
    // animated character's three clips and its controller.
    EXPECT_NE(built.m_Output.find("sharedassets0.assets: 13 objects\n"), std::string::npos);
    EXPECT_NE(built.m_Output.find("sharedassets0.assets.resS: streamed data\n"), std::string::npos);
    EXPECT_NE(built.m_Output.find("sharedassets0.resource: streamed data\n"), std::string::npos);
    // The input kit's data, a Resources asset with its text from its file,
    // and the spinner's material with its texture, whose pixels lie beside,
    // and the crate sprite cut from that texture; the floor's lit material
    // and its texture; the marble archive and its two procedural materials
    // with two textures each; the procedural points' material and its shader.
    EXPECT_NE(built.m_Output.find("resources.assets: 15 objects\n"), std::string::npos);
    EXPECT_NE(built.m_Output.find("resources.assets.resS: streamed data\n"), std::string::npos);
    // The built-in resources: the eighteen shaders of the shader folder with a
    // table row, packed, the sprite material, the default font with its glyph
    // texture and text material, and the thirteen primitive meshes.
    EXPECT_NE(built.m_Output.find("nuvra default resources: 36 objects\n"), std::string::npos) << built.m_Output;
    // The sound banks its description makes, in the streaming-assets folder.
    EXPECT_NE(built.m_Output.find("Raw: 2 sound banks\n"), std::string::npos) << built.m_Output;
    const auto files = ReadFolder(destination);
    EXPECT_EQ(files.size(), 9u);

    // Bad content: the error on the log, exit code 1, the folder as it was.
    ContentFolder content;
    content.Write("project.json", R"({"scenes": ["scenes/Main.scene.json"]})");
    content.Write("scenes/Main.scene.json", R"({"objects": [{"id": "a", "class": "GameObject", "fields": {"m_Layer": -1}}]})");
    const ProgramRun failed = RunDataWriter("'" + content.Root() + "' '" + destination + "'");
    EXPECT_EQ(failed.m_ExitCode, 1);
    EXPECT_NE(failed.m_Output.find("scenes/Main.scene.json: object \"a\": field \"fields.m_Layer\": -1 does not fit"),
              std::string::npos)
        << failed.m_Output;
    EXPECT_EQ(ReadFolder(destination), files);

    EXPECT_EQ(RunDataWriter("only-one-argument").m_ExitCode, 2);
}

TEST(DataWriterProgram, CopiesTheRawFolderAsItIsAndRefusesABadSoundDescription)
{
    TemporaryFolder output;
    const std::string destination = output.Path("Data");
    ContentFolder content;
    content.Write("project.json", R"({"scenes": ["scenes/Main.scene.json"]})");
    content.Write("scenes/Main.scene.json", R"({"objects": []})");
    content.Write("Raw/Tables/drops.csv", "a,1\n");
    // A link inside the folder is not followed out of it.
    std::filesystem::create_symlink("/etc/hostname", content.Root() + "/Raw/Tables/outside.txt");
    const ProgramRun built = RunDataWriter("'" + content.Root() + "' '" + destination + "'");
    ASSERT_EQ(built.m_ExitCode, 0) << built.m_Output;
    EXPECT_NE(built.m_Output.find("Raw: 1 files copied\n"), std::string::npos) << built.m_Output;
    std::ifstream copied(destination + "/Raw/Tables/drops.csv");
    const std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a,1\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(destination + "/Raw/Tables/outside.txt")));

    // A sound description with a bad ID fails the build, naming its line.
    content.Write("Audio/banks.json", "{\"banks\": [\n  {\"name\": \"M\", \"id\": \"{1234}\"}]}\n");
    const ProgramRun failed = RunDataWriter("'" + content.Root() + "' '" + destination + "'");
    EXPECT_EQ(failed.m_ExitCode, 1);
    EXPECT_NE(failed.m_Output.find("Audio/banks.json: line 2: bad ID text \"{1234}\""), std::string::npos)
        << failed.m_Output;
}

// A scene of two game objects, each with a script component of the class
// and the fields given (JSON text).
void WriteScriptScene(const ContentFolder& content, const char* scriptClass, const char* fields)
{
    content.Write("project.json", R"({"managers": ["project/managers.json"], "scenes": ["scenes/Main.scene.json"]})");
    content.Write("project/managers.json", R"({"objects": [{"id": "scripts", "class": "ScriptAssemblyManager"}]})");
    std::string scene = R"({"objects": [)";
    for (const char* name : {"a", "b"})
    {
        if (name[0] == 'b')
            scene += ",";
        scene += std::string(R"({"id": ")") + name + R"(", "class": "GameObject", "components": [)" +
                 R"({"id": ")" + name + R"(Transform", "class": "Transform"},)" + R"({"id": ")" + name +
                 R"(Spin", "class": "ScriptBehaviour", "script": ")" + scriptClass + R"(", "fields": )" + fields + "}]}";
    }
    scene += "]}";
    content.Write("scenes/Main.scene.json", scene);
}

TEST(DataWriterProgram, ScriptComponentsShareOneScriptAssetPerClass)
{
    TemporaryFolder output;
    ContentFolder content;
    WriteScriptScene(content, "Game.Spinner", R"({"logEvery": 7})");
    const ProgramRun built = RunDataWriter("'" + content.Root() + "' '" + output.Path("Data") + "'");
    EXPECT_EQ(built.m_ExitCode, 0) << built.m_Output;
    // Two game objects, two transforms, two script components, one script asset.
    EXPECT_NE(built.m_Output.find("level0: 7 objects\n"), std::string::npos) << built.m_Output;
}

TEST(DataWriterProgram, UnknownScriptClassOrFieldNamesTheDocument)
{
    const struct
    {
        const char* m_Class;
        const char* m_Fields;
        const char* m_Error;
    } cases[] = {
        {"Game.Nope", "{}", "scenes/Main.scene.json: object \"aSpin\": field \"script\": \"Game.Nope\" is no script class"},
        {"Game.Spinner", R"({"speed": 1})", "scenes/Main.scene.json: object \"aSpin\": field \"fields"},
        {"Spinner", "{}", "scenes/Main.scene.json: object \"aSpin\": field \"script\": expects the script class"},
    };
    for (const auto& test : cases)
    {
        TemporaryFolder output;
        ContentFolder content;
        WriteScriptScene(content, test.m_Class, test.m_Fields);
        const ProgramRun failed = RunDataWriter("'" + content.Root() + "' '" + output.Path("Data") + "'");
        EXPECT_EQ(failed.m_ExitCode, 1) << test.m_Class;
        EXPECT_NE(failed.m_Output.find(test.m_Error), std::string::npos) << failed.m_Output;
    }
}
// A script field holding a script class takes a script component of that
// class, and refuses a script component of another class.
TEST(DataWriterProgram, AScriptFieldHoldsAScriptComponentOfItsClassOnly)
{
    const struct
    {
        const char* m_Target;
        int m_ExitCode;
        const char* m_Output;
    } cases[] = {
        {"fog", 0, "level0: 6 objects\n"},
        {"rig", 1,
         "scenes/Main.scene.json: object \"rig\": field \"fields.fogEffect\": refers to a ScriptBehaviour where the "
         "field holds $ImageEffect"},
    };
    for (const auto& test : cases)
    {
        TemporaryFolder output;
        ContentFolder content;
        content.Write("project.json", R"({"managers": ["project/managers.json"], "scenes": ["scenes/Main.scene.json"]})");
        content.Write("project/managers.json", R"({"objects": [{"id": "scripts", "class": "ScriptAssemblyManager"}]})");
        content.Write("scenes/Main.scene.json",
                      std::string(R"({"objects": [{"id": "camera", "class": "GameObject", "components": [)") +
                          R"({"id": "cameraTransform", "class": "Transform"},)" +
                          R"({"id": "rig", "class": "ScriptBehaviour", "script": "Game.GameCamera", )" +
                          R"("fields": {"fogEffect": {"ref": ")" + test.m_Target + R"("}}},)" +
                          R"({"id": "fog", "class": "ScriptBehaviour", "script": "Game.ImageEffect", "fields": {}}]}]})");
        const ProgramRun run = RunDataWriter("'" + content.Root() + "' '" + output.Path("Data") + "'");
        EXPECT_EQ(run.m_ExitCode, test.m_ExitCode) << run.m_Output;
        EXPECT_NE(run.m_Output.find(test.m_Output), std::string::npos) << run.m_Output;
    }
}
// A script object stands alone in a document, and a script field of its
// class takes it; a script component's class does not stand alone.
TEST(DataWriterProgram, AScriptObjectStandsAloneWhereAScriptComponentMayNot)
{
    const struct
    {
        const char* m_Class;
        int m_ExitCode;
        const char* m_Output;
    } cases[] = {
        {"Game.ShakeProfile", 0, "level0: 6 objects\n"},
        {"Game.ImageEffect", 1,
         "scenes/Main.scene.json: object \"alone\": field \"script\": \"Game.ImageEffect\" is a component class, "
         "which belongs in a game object's \"components\""},
    };
    for (const auto& test : cases)
    {
        TemporaryFolder output;
        ContentFolder content;
        content.Write("project.json", R"({"managers": ["project/managers.json"], "scenes": ["scenes/Main.scene.json"]})");
        content.Write("project/managers.json", R"({"objects": [{"id": "scripts", "class": "ScriptAssemblyManager"}]})");
        const std::string holder = std::string(test.m_Class) == "Game.ShakeProfile"
                                       ? R"(, "fields": {"normalShakePreset": {"ref": "alone"}})"
                                       : R"(, "fields": {})";
        content.Write("scenes/Main.scene.json",
                      std::string(R"({"objects": [{"id": "alone", "class": "ScriptBehaviour", "script": ")") +
                          test.m_Class + R"(", "fields": {}},)" +
                          R"({"id": "camera", "class": "GameObject", "components": [)" +
                          R"({"id": "cameraTransform", "class": "Transform"},)" +
                          R"({"id": "rig", "class": "ScriptBehaviour", "script": "Game.GameCamera")" + holder +
                          "}]}]}");
        const ProgramRun run = RunDataWriter("'" + content.Root() + "' '" + output.Path("Data") + "'");
        EXPECT_EQ(run.m_ExitCode, test.m_ExitCode) << run.m_Output;
        EXPECT_NE(run.m_Output.find(test.m_Output), std::string::npos) << run.m_Output;
    }
}
} // namespace
} // namespace Nuvra::Testing
