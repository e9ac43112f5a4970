// Fonts built from a face file, in the content folder or one the system's
// font packages installed: they load back as dynamic fonts whose face
// renders glyphs; a file that is missing, empty, no font or outside its
// folder fails the build with the field path "face".

#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/FontFaceBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

// The path is relative to kInstalledFontFolder, which SetUp puts in front of it. The JSON in both
// tests spells the same path out again, so a change here has to be made there too.
constexpr const char* kInstalledFace = "dejavu/DejaVuSans.ttf";

// Returns the whole file, unchanged by text translation because it is opened as binary. A file
// that cannot be opened gives an empty string instead of an error, which the size check in SetUp
// catches.
std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class FontFaceBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registration is shared by the whole process, and it must name this fixture's content
        // root before a test builds, so that a plain "face" path is looked up there.
        RegisterFontFaceBuilder(m_Content.Root(), kInstalledFontFolder);
        m_FaceBytes = ReadBytes(std::string(kInstalledFontFolder) + "/" + kInstalledFace);
        // A fatal failure here skips the test body, but TearDown still runs. The flag is still
        // false then, so TearDown leaves the FreeType library alone.
        ASSERT_GT(m_FaceBytes.size(), 1000u) << "fonts-dejavu-core is installed";
        // The writer checks faces with a library of its own; loaded fonts
        // open theirs on the text module's, as in the player.
        m_StartedFreeType = GetFreeTypeLibrary() == nullptr;
        if (m_StartedFreeType)
            InitializeFreeTypeLibrary();
    }
    // The other suites build the sample, whose root the environment gave.
    void TearDown() override
    {
        // The registration outlives the fixture while m_Content does not, so the root has to be
        // replaced even when the test failed.
        RegisterFontFaceBuilder(NUVRA_SAMPLE_CONTENT_DIR, kInstalledFontFolder);
        if (m_StartedFreeType)
        {
            // FreeType faces belong to the library that opened them, so the face state is released
            // before the library goes.
            CleanupFontFaceState();
            CleanupFreeTypeLibrary();
        }
    }

    // Makes the given object the only entry of the scene's list. The font thus stands at the top
    // level, with no game object or reference leading to it.
    void WriteScene(const nlohmann::json& object)
    {
        nlohmann::json scene;
        scene["objects"] = nlohmann::json::array({object});
        WriteOneSceneProject(m_Content, scene);
    }

    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
    std::string m_FaceBytes;
    bool m_StartedFreeType = false;
};

TEST_F(FontFaceBuild, TheFontLoadsBackDynamicWithItsFaceFromEitherFolder)
{
    // The content folder gets a copy of the installed face, so both passes can expect the same
    // bytes and the same family name.
    m_Content.Write("Fonts/Body.ttf", m_FaceBytes);
    // Each entry is a JSON fragment spliced in as the value of "face": a plain string means the
    // content folder, an object with "installed" the system's font folder.
    for (const char* face : {R"("Fonts/Body.ttf")", R"({"installed": "dejavu/DejaVuSans.ttf"})"})
    {
        WriteScene(nlohmann::json::parse(std::string(R"({"id": "body", "class": "Font", "name": "Body", "face": )") +
                                         face + R"(, "fields": {"m_FontSize": 20}})"));
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_TRUE(result.Succeeded()) << face << ": " << result.m_Error.Format();
        const BuiltObject& built = FindBuilt(result, "body");
        LoadedDataFolder loaded(m_Output.Path("Data"));
        auto* font = dynamic_cast<Font*>(loaded.Load(built.m_File, built.m_PathID));
        ASSERT_NE(font, nullptr) << face;
        EXPECT_TRUE(font->IsDynamic()) << face;
        // The string is made from pointer and size because font data holds zero bytes, at which a
        // plain C string would end.
        EXPECT_EQ(std::string(font->m_FontData.data(), font->m_FontData.size()), m_FaceBytes) << face;
        ASSERT_FALSE(font->m_FontNames.empty()) << face;
        EXPECT_EQ(std::string(font->m_FontNames.front().c_str()), "DejaVu Sans") << face;
        EXPECT_EQ(font->m_FontSize, 20) << "fields apply over the face: " << face;
        // The stored face opens and rasterises in the player.
        FontGlyphRender glyph;
        ASSERT_TRUE(font->RenderGlyph('A', 20, 0, 1.0f, glyph)) << face;
        EXPECT_GT(glyph.m_Width, 5) << face;
        EXPECT_GT(glyph.m_Rows, 5) << face;
        EXPECT_GT(glyph.m_Advance, 5.0f) << face;
        // Both passes build to the same path. Clearing it keeps files of the first pass from
        // standing in for output the second one failed to write.
        std::filesystem::remove_all(m_Output.Path("Data"));
    }
}

TEST_F(FontFaceBuild, AFaceThatIsMissingEmptyNoFontOrOutsideItsFolderFailsTheBuild)
{
    m_Content.Write("Fonts/Empty.ttf", "");
    m_Content.Write("Fonts/Text.ttf", "this is no font at all, only text");
    // Twelve bytes hold just the header of a TrueType file, without the table records that follow
    // it. The start looks right, yet no face can be opened from it.
    m_Content.Write("Fonts/Cut.ttf", m_FaceBytes.substr(0, 12));
    // This is a real font placed beside the content root, so the build can refuse it only for its
    // path and not for its bytes.
    m_Content.Write("../outside.ttf", m_FaceBytes);
    // The last two rows name Text.ttf, which is no font either, but expect errors about the class
    // and the competing keys. Those checks therefore have to come before the face is opened.
    const struct
    {
        const char* m_Object;
        // Compared in full, whereas m_Message need only occur somewhere in the error. A bad path
        // under "installed" is reported as "face.installed", a value of the wrong shape as "face".
        const char* m_Field;
        const char* m_Message;
    } cases[] = {
        {R"({"id": "f", "class": "Font", "face": "Fonts/Missing.ttf"})", "face",
         "the font file \"Fonts/Missing.ttf\" cannot be read"},
        {R"({"id": "f", "class": "Font", "face": "Fonts/Empty.ttf"})", "face",
         "the font file \"Fonts/Empty.ttf\" is no font face"},
        {R"({"id": "f", "class": "Font", "face": "Fonts/Text.ttf"})", "face",
         "the font file \"Fonts/Text.ttf\" is no font face"},
        {R"({"id": "f", "class": "Font", "face": "Fonts/Cut.ttf"})", "face",
         "the font file \"Fonts/Cut.ttf\" is no font face"},
        {R"({"id": "f", "class": "Font", "face": "../outside.ttf"})", "face", "leaves the content folder"},
        {R"({"id": "f", "class": "Font", "face": {"installed": "../../../etc/passwd"}})", "face.installed",
         "leaves the content folder"},
        {R"({"id": "f", "class": "Font", "face": {"installed": "/etc/passwd"}})", "face.installed",
         "is not a relative content path"},
        {R"({"id": "f", "class": "Font", "face": 3})", "face", "expects the font file's path"},
        {R"({"id": "f", "class": "Font", "face": {"installed": "dejavu/DejaVuSans.ttf", "x": 1}})", "face",
         "expects the font file's path"},
        {R"({"id": "f", "class": "Shader", "face": "Fonts/Text.ttf"})", "face", "Shader is not built from face"},
        {R"({"id": "f", "class": "Font", "face": "Fonts/Text.ttf", "source": "x"})", "face", "built from one of"},
    };
    for (const auto& bad : cases)
    {
        WriteScene(nlohmann::json::parse(bad.m_Object));
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_FALSE(result.Succeeded()) << bad.m_Object;
        EXPECT_EQ(result.m_Error.m_Object, "f") << bad.m_Object;
        EXPECT_EQ(result.m_Error.m_Field, bad.m_Field) << bad.m_Object;
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos)
            << bad.m_Object << ": " << result.m_Error.m_Message;
        // A failed build must not leave a Data folder. The cases share one output folder, so a
        // folder left by one case would also fail the cases after it.
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data")));
    }
}
} // namespace
} // namespace Nuvra::Testing
