// Text assets whose text comes from a file of the content folder: the
// file's bytes become the asset's text; a file outside the folder, a
// missing or oversized one, or a text given twice fails the build with
// the asset named.

#include "Runtime/Objects/TextAsset.h"
#include "Tests/Tools/DataWriter/DataWriterTestSupport.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/DataWriter/TextAssetDerivation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Nuvra::Testing
{
namespace
{
using namespace DataWriter;

class TextAssetBuild : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTextAssetDerivation(m_Content.Root()); }
    // Takes back what SetUp registered, because that derivation was given the root of this
    // fixture's own folder, and other suites in the binary build text assets too.
    void TearDown() override { RegisterDerivation(TextAsset::kClassID, nullptr); }

    // The id and the name stay the same for every case; only the fields that decide where the text
    // comes from differ.
    void WriteScene(const nlohmann::json& fields)
    {
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"id": "data", "class": "TextAsset", "name": "InputData"}]})");
        scene["objects"][0]["fields"] = fields;
        WriteOneSceneProject(m_Content, scene);
    }
    BuildOptions Options() const { return PlainBuildOptions(m_Content, m_Output); }

    ContentFolder m_Content;
    TemporaryFolder m_Output;
};

TEST_F(TextAssetBuild, TheNamedFileBecomesTheTextAndTheWrittenOutTextStays)
{
    // The two bytes of a non-ASCII character and the final newline show that the text arrives byte
    // for byte, without conversion or trimming.
    const std::string text = "action 0 button 0 Fire\n\xc3\xa9\n";
    m_Content.Write("Input/Game.joyline", text);
    const struct
    {
        // A braced list of pairs that each start with a string becomes a JSON object, so
        // {{"m_Script", "written out"}} is an object with one key.
        nlohmann::json m_Fields;
        std::string m_Text;
    } cases[] = {
        {{{"m_PathName", "Input/Game.joyline"}}, text},
        {{{"m_Script", "written out"}}, "written out"},
    };
    for (const auto& c : cases)
    {
        WriteScene(c.m_Fields);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_TRUE(result.Succeeded()) << result.m_Error.Format();
        LoadedDataFolder loaded(m_Output.Path("Data"));
        auto* asset = dynamic_cast<TextAsset*>(loaded.Load("sharedassets0.assets", FindBuilt(result, "data").m_PathID));
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(std::string(asset->GetScript().c_str()), c.m_Text);
        // Clears the output so that the next case loads what its own build wrote and cannot pass
        // on files of the round before.
        std::filesystem::remove_all(m_Output.Path("Data"));
    }
}

TEST_F(TextAssetBuild, AFileItCannotTakeFailsTheBuildNamingTheAsset)
{
    // 1024 * 1024 + 1 is 1048577 bytes, a single byte over the limit, so the case tests the
    // boundary itself.
    m_Content.Write("Input/Big.joyline", std::string(1024 * 1024 + 1, 'x'));
    // A readable file, so the case that uses it can fail only because m_Script is given as well.
    m_Content.Write("Input/Good.joyline", "text");
    // The file is really there, outside the root, so the refusal is about where it lies and not
    // about reading it.
    m_Content.Write("../outside.joyline", "text");
    const struct
    {
        nlohmann::json m_Fields;
        const char* m_Message;
    } cases[] = {
        {{{"m_PathName", "Input/Missing.joyline"}}, "the text file \"Input/Missing.joyline\" cannot be read"},
        {{{"m_PathName", "Input/Big.joyline"}}, "the text file \"Input/Big.joyline\" is larger than 1 MB"},
        {{{"m_PathName", "../outside.joyline"}}, "leaves the content folder"},
        {{{"m_PathName", "Input/Good.joyline"}, {"m_Script", "also"}}, "m_Script and m_PathName are both given"},
    };
    // The scene is written anew for each case, and the message is matched in part, so the wording
    // around it may change.
    for (const auto& bad : cases)
    {
        WriteScene(bad.m_Fields);
        const BuildResult result = BuildDataFolder(Options());
        ASSERT_FALSE(result.Succeeded()) << bad.m_Message;
        EXPECT_EQ(result.m_Error.m_Object, "data");
        EXPECT_NE(result.m_Error.m_Message.find(bad.m_Message), std::string::npos) << result.m_Error.m_Message;
        EXPECT_FALSE(std::filesystem::exists(m_Output.Path("Data"))) << "a failed build writes nothing";
    }
}
} // namespace
} // namespace Nuvra::Testing
